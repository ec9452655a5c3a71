// The level map's gates: a won gate level waits for its stars (30, 58, 80), a tap opens it and
// unlocks the next level, and an opening asked for at any other moment does nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/platform.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "flower/MapUnlockPopUp.h"
#include "level_map_stage.h"

using flower_test::LevelMapStage;
using flower_test::picture;

namespace {

// Best scores that earn `total` stars on the first levels, three a level.
void earnStars(eng::UserDefault* store, int total) {
    // Levels are filled from the first with three stars each and the last one takes what is left.
    // For 29, levels 1 to 9 get three stars and level 10 gets two; for 90, levels 1 to 30 get
    // three. A total of 0 stores nothing.
    for (int level = 1; total > 0; ++level) {
        const int stars = std::min(3, total);
        total -= stars;
        // A score level is measured against its own target, the other kinds of level against
        // 100000.
        const bool score = LevelTables::goal(level) == flower::kScoreGoal;
        const int t = score ? LevelTables::scoreTarget(level) : 100000;
        // The lowest score for each number of stars: the target itself for one, 1.25 times it for
        // two, 1.5 times for three. With a target of 25000 these are 25000, 31250 and 37500.
        const int best = stars == 3 ? int(1.5 * t) : stars == 2 ? int(1.25 * t) : t;
        store->setIntegerForKey(std::to_string(level) + "levelScore", best);
    }
}

// The heart effects now on the stage, told from other skeleton animations by the file they were
// loaded from.
std::vector<eng::SkeletonAnimation*> hearts(const LevelMapStage& stage) {
    std::vector<eng::SkeletonAnimation*> out;
    for (eng::SkeletonAnimation* s : stage.findAllType<eng::SkeletonAnimation>())
        if (s->getJsonFile() == "Heart Effect.json") out.push_back(s);
    return out;
}

struct GateCase {
    int gate;
    int stars;
    bool opens;
};

// GoogleTest finds this by the argument's type and uses it to name the case in its output, in
// place of the raw bytes of the struct.
void PrintTo(const GateCase& c, std::ostream* os) { *os << "gate " << c.gate << " with " << c.stars << " stars"; }

class GateTapTest : public ::testing::TestWithParam<GateCase> {};

}  // namespace

TEST_P(GateTapTest, AWaitingGateOpensWithEnoughStars) {
    const GateCase& c = GetParam();
    const int gateLevel = 15 * c.gate;
    LevelMapStage stage;
    stage.store()->setIntegerForKey("last_unlock_Level_flower", gateLevel);
    // As many maps cleared as the gate's number means that its level has been won. With the last
    // unlocked level still at the gate level, the gate is waiting to be opened.
    stage.store()->setIntegerForKey("maps_cleared", c.gate);
    // The scores must be stored before the map opens, because the total checked below is summed up
    // from them then.
    earnStars(stage.store(), c.stars);
    LevelSelectionScene* map = stage.openFromWorldMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(LevelTables::totalStar, c.stars);
    // Gates count from 1 and the buttons from 0, so gate 1 is gateButtons[0].
    eng::MenuItemImage* gate = map->gateButtons[size_t(c.gate - 1)];
    ASSERT_TRUE(gate->isEnabled());
    auto* plate = dynamic_cast<eng::Sprite*>(gate->getChildByTag(LevelSelectionScene::TAG_GATE_PLATE));
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->getFileName(), "stars_num_plate.png");

    // The gate is off screen unless the map is scrolled to it; the player's tap reaches it there.
    map->levelGateClicked(gate);
    stage.advance(1.0);
    if (!c.opens) {
        ASSERT_EQ(eng::getMessageBoxes().size(), 1u);
        EXPECT_EQ(eng::getMessageBoxes()[0].text, "Collect more stars to unlock gate.");
        EXPECT_EQ(eng::getMessageBoxes()[0].title, "Message");
        EXPECT_EQ(stage.stored("last_unlock_Level_flower"), gateLevel);
        // A refusal leaves the gate enabled, so it can be tapped again once more stars are earned.
        EXPECT_TRUE(gate->isEnabled());
        return;
    }
    EXPECT_TRUE(eng::getMessageBoxes().empty());
    EXPECT_EQ(stage.stored("last_unlock_Level_flower"), gateLevel + 1);
    EXPECT_FALSE(gate->isEnabled());
    EXPECT_EQ(gate->getChildByTag(LevelSelectionScene::TAG_GATE_PLATE), nullptr);
    EXPECT_EQ(picture(gate), "stars_achieved.png");
    // The buttons count from 0, so index gateLevel is the level after the gate: for gate 1,
    // levelButtons[15] is level 16 and levelButtons[14] the gate level itself.
    eng::MenuItemImage* next = map->levelButtons[size_t(gateLevel)];
    EXPECT_TRUE(next->isEnabled());
    EXPECT_EQ(picture(next), "current level.png");
    EXPECT_EQ(picture(map->levelButtons[size_t(gateLevel - 1)]), "enable level.png");
    // The gate's heart is gone; the new level's plays at the same half speed, then goes too.
    const std::vector<eng::SkeletonAnimation*> shown = hearts(stage);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getPosition(), next->getPosition());
    EXPECT_FLOAT_EQ(shown[0]->getTimeScale(), 0.5f);
    stage.advance(1.3);
    EXPECT_TRUE(hearts(stage).empty());
    // The next build shows the gate passed and the new level current.
    map = stage.rebuild();
    EXPECT_EQ(picture(map->levelButtons[size_t(gateLevel)]), "current level.png");
    EXPECT_FALSE(map->gateButtons[size_t(c.gate - 1)]->isEnabled());
    EXPECT_EQ(picture(map->gateButtons[size_t(c.gate - 1)]), "stars_achieved.png");
}

// Each gate is tried with one star too few and with exactly enough, so a comparison that is off by
// one fails.
INSTANTIATE_TEST_SUITE_P(Thresholds, GateTapTest,
                         ::testing::Values(GateCase{1, 29, false}, GateCase{1, 30, true}, GateCase{2, 57, false},
                                           GateCase{2, 58, true}, GateCase{3, 79, false}, GateCase{3, 80, true}));

TEST(GatesTest, AGateLevelNotYetWonLeavesItsGateShut) {
    LevelMapStage stage;
    stage.store()->setIntegerForKey("last_unlock_Level_flower", 30);
    // Level 30 belongs to gate 2. It is reached but not won, since winning it would have made the
    // cleared maps 2.
    stage.store()->setIntegerForKey("maps_cleared", 1);
    LevelSelectionScene* map = stage.openFromWorldMap();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->gateButtons[1]->isEnabled());
    auto* plate = dynamic_cast<eng::Sprite*>(map->gateButtons[1]->getChildByTag(LevelSelectionScene::TAG_GATE_PLATE));
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->getFileName(), "stars_num_plate_red.png");
    EXPECT_EQ(picture(map->gateButtons[0]), "stars_achieved.png") << "gate 1 is long open";
    EXPECT_EQ(map->gateButtons[0]->getChildByTag(LevelSelectionScene::TAG_GATE_PLATE), nullptr);
}

TEST(GatesTest, AnOpeningAskedForAtAnyOtherMomentDoesNothing) {
    // The map-unlock and gate-pass popups may call openGate whenever they like.
    const struct {
        // Among the pairs, 15/0 and 30/1 stand at a gate whose level isn't won, 16/1 is past an
        // opened gate, 50/3 is at the last level with no gate ahead, and 0/0 and 73/4 lie outside
        // the range of levels.
        int last, cleared;
    } cases[] = {{1, 0}, {14, 0}, {15, 0}, {16, 1}, {30, 1}, {50, 3}, {0, 0}, {73, 4}};
    for (const auto& c : cases) {
        LevelMapStage stage;
        stage.store()->setIntegerForKey("last_unlock_Level_flower", c.last);
        stage.store()->setIntegerForKey("maps_cleared", c.cleared);
        // 90 stars are more than the 80 of the last gate, so a lack of stars can't be what keeps
        // the gates shut here.
        earnStars(stage.store(), 90);
        LevelSelectionScene* map = stage.openFromWorldMap();
        ASSERT_NE(map, nullptr);
        map->openGate();
        // The tap handler is given no sender, so it too has to manage without a button.
        map->levelGateClicked(nullptr);
        stage.advance(1.0);
        EXPECT_EQ(stage.stored("last_unlock_Level_flower"), c.last) << c.last << "/" << c.cleared;
    }
}

TEST(GatesTest, AGateOpensOnceWhateverAsksAgainDuringItsEffect) {
    LevelMapStage stage;
    stage.store()->setIntegerForKey("last_unlock_Level_flower", 15);
    stage.store()->setIntegerForKey("maps_cleared", 1);
    earnStars(stage.store(), 30);
    LevelSelectionScene* map = stage.openFromWorldMap();
    ASSERT_NE(map, nullptr);
    map->openGate();
    // The second request comes 0.3 s in, while the first opening's effect is still running.
    stage.advance(0.3);
    map->openGate();
    stage.advance(2.0);
    EXPECT_EQ(stage.stored("last_unlock_Level_flower"), 16);
    // By now the last unlocked level is 16 and no gate is waiting, so a late request must not
    // carry it on to 17.
    map->openGate();
    stage.advance(2.0);
    EXPECT_EQ(stage.stored("last_unlock_Level_flower"), 16);
}

TEST(GatesTest, TheMapUnlockPopupOpensOnlyAGateInTheTable) {
    // The number of cleared maps picks the next gate counting from 0, so only 0 to 2 name one of
    // the three. The values here lie just below that range, just above it and further out.
    for (int cleared : {-1, 3, 4}) {
        LevelMapStage stage;
        stage.store()->setIntegerForKey("last_unlock_Level_flower", 45);
        stage.store()->setIntegerForKey("maps_cleared", cleared);
        earnStars(stage.store(), 90);
        LevelSelectionScene* map = stage.openFromWorldMap();
        ASSERT_NE(map, nullptr);
        MapUnlockPopUp* popup = MapUnlockPopUp::create();
        ASSERT_NE(popup, nullptr);
        map->addChild(popup, 20);
        popup->unlockGate(nullptr);
        stage.advance(1.0);
        EXPECT_EQ(stage.stored("last_unlock_Level_flower"), 45) << cleared;
        EXPECT_TRUE(eng::getMessageBoxes().empty()) << cleared;
    }
    // Within the table it asks for the stars it lacks.
    LevelMapStage stage;
    stage.store()->setIntegerForKey("maps_cleared", 1);
    LevelSelectionScene* map = stage.openFromWorldMap();
    MapUnlockPopUp* popup = MapUnlockPopUp::create();
    map->addChild(popup, 20);
    // Set after the map is open, because opening it works out the total from the stored scores.
    // One cleared map makes gate 2 the next, and 58 - 50 gives the 8 in the message.
    LevelTables::totalStar = 50;
    popup->unlockGate(nullptr);
    ASSERT_EQ(eng::getMessageBoxes().size(), 1u);
    EXPECT_EQ(eng::getMessageBoxes()[0].text, "You need 8 more stars to unlock next map");
    EXPECT_EQ(eng::getMessageBoxes()[0].title, "Alert");
}
