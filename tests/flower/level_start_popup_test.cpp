// The level-start popup on the level map: its title and target, Play spending a life and stamping
// the lives clock, close, and the friend strip.

#include <gtest/gtest.h>

#include <string>

#include "app/CustomMenuItemImage.h"
#include "engine/jni_bridge.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "flower/BoardModel.h"
#include "flower/Egg.h"
#include "flower/GameScene.h"
#include "level_map_stage.h"

using flower_test::LevelMapStage;

namespace {

// Opens the popup without a tap by calling the map's own handler, so a level can be tested
// wherever its button is. The unlocked level must be stored before the map is built, and the
// current level set before the handler runs, as the popup takes its level from there. Gives null
// if no popup opened.
LevelStartPopup* openStartPopup(LevelMapStage& stage, int level, int lastUnlocked = 50) {
    stage.store()->setIntegerForKey("last_unlock_Level_flower", lastUnlocked);
    stage.openFromWorldMap();
    Common::currentLevel = level;
    stage.levelMap()->gameSceneCall();
    stage.step();
    return stage.popup<LevelStartPopup>();
}

// Keeps the order in which the labels are found. The tests below rely on it, taking the last text
// as a flower's count and reading the friend strip as name, score, name, score.
std::vector<std::string> labelTexts(const eng::Node* root, LevelMapStage& stage) {
    std::vector<std::string> out;
    for (eng::Label* l : stage.findAllType<eng::Label>(root)) out.push_back(l->getString());
    return out;
}

}  // namespace

TEST(LevelStartPopupTest, PlaySpendsALifeAndStampsTheClockWhenAFullSetIsBroken) {
    // The clock is stamped only when a full set of 5 is broken. With 3 lives it is already
    // running, and a new stamp would throw away the time waited so far. With none left the count
    // stays at 0 and does not go negative.
    const struct {
        int lives;
        int after;
        bool stamped;
    } cases[] = {{5, 4, true}, {3, 2, false}, {1, 0, false}, {0, 0, false}};
    for (const auto& c : cases) {
        LevelMapStage stage;
        stage.store()->setIntegerForKey("lives", c.lives);
        stage.store()->setStringForKey("last_life_time", "227772:0:0");
        LevelStartPopup* popup = openStartPopup(stage, 3);
        ASSERT_NE(popup, nullptr);
        // The 125 seconds are 2 minutes and 5 seconds, which turns 0:0 into the 2:5 expected
        // below. The stamp therefore takes the moment Play is tapped, not the moment the popup
        // opened.
        stage.away(125);  // the popup was read for two minutes
        stage.tapNode(popup->playButton);
        stage.advance(0.4);
        // The fallback of -1 keeps a missing key from passing as the 0 that two of the cases
        // expect.
        EXPECT_EQ(stage.stored("lives", -1), c.after) << c.lives;
        EXPECT_EQ(stage.store()->getStringForKey("last_life_time", ""), c.stamped ? "227772:2:5" : "227772:0:0")
            << c.lives;
        EXPECT_FALSE(LevelStartPopup::isLevelPopupShow);
        EXPECT_NE(stage.findType<GameScene>(), nullptr) << "the level starts, lives or not";
        EXPECT_EQ(stage.levelMap(), nullptr);
        EXPECT_EQ(Common::currentLevel, 3);
    }
}

TEST(LevelStartPopupTest, CloseLeavesThePlayerOnTheMapWithNothingSpent) {
    LevelMapStage stage;
    stage.store()->setIntegerForKey("lives", 5);
    LevelSelectionScene* map = stage.openFromWorldMap();
    stage.tapLevel(1);
    LevelStartPopup* popup = stage.popup<LevelStartPopup>();
    ASSERT_NE(popup, nullptr);
    // Drops the host calls made while the map and popup opened, so the last call found below comes
    // from closing.
    eng::JniBridge::clearCallLog();
    stage.tapNode(popup->closeButton);
    stage.advance(0.4);
    EXPECT_EQ(stage.popup<LevelStartPopup>(), nullptr);
    // The same map object is still running, so closing removes the popup without building the map
    // again.
    EXPECT_EQ(stage.levelMap(), map);
    EXPECT_EQ(stage.stored("lives"), 5);
    EXPECT_FALSE(LevelStartPopup::isLevelPopupShow);
    EXPECT_FALSE(LevelSelectionScene::isLevelClick);
    ASSERT_FALSE(eng::JniBridge::callLog().empty());
    EXPECT_EQ(eng::JniBridge::callLog().back().method, "hideRectAd");
    // Opening the popup has already played sounds, so only the last one is compared. The check for
    // an empty list comes first because back() on an empty vector is undefined.
    const std::vector<std::string> sounds = LevelMapStage::effects();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back(), "map entry click.mp3");
}

TEST(LevelStartPopupTest, TheTitleRightAlignsTheLevelNumberInTwoPlaces) {
    // A one-digit number is padded with a space to two places, so 7 gives two spaces after "Level"
    // and 12 gives one.
    for (const auto& [level, title] : {std::pair<int, const char*>{7, "Level  7"}, {12, "Level 12"}}) {
        LevelMapStage stage;
        LevelStartPopup* popup = openStartPopup(stage, level);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(stage.text(popup->titleLabel), title);
        EXPECT_EQ(stage.text(popup->targetLabel), "Target");
    }
}

TEST(LevelStartPopupTest, AScoreLevelShowsItsTargetNumberOnly) {
    LevelMapStage stage;
    LevelStartPopup* popup = openStartPopup(stage, 1);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(stage.text(popup->scoreTargetLabel), "25000");
    EXPECT_TRUE(popup->targetFlowers.empty()) << "level 1 lists counts but is a score level";
}

TEST(LevelStartPopupTest, ACollectLevelShowsItsFlowersInARowWithoutGaps) {
    LevelMapStage stage;
    LevelStartPopup* popup = openStartPopup(stage, 26);  // kinds 0, 1, 3 and the hard flower of hardness 1
    ASSERT_NE(popup, nullptr);
    // A collect level creates no score label at all, so the pointer is null rather than a label
    // with empty text.
    EXPECT_EQ(popup->scoreTargetLabel, nullptr);
    ASSERT_EQ(popup->targetFlowers.size(), 4u);
    const float bgWidth = popup->background->getContentSize().width;
    const float bgHeight = popup->background->getContentSize().height;
    // The four places are 0.13 of the background's width apart and centred on its middle, since
    // (0.305 + 0.695) / 2 = 0.5.
    const float xs[] = {0.305f, 0.435f, 0.565f, 0.695f};
    const char* counts[] = {"3", "3", "3", "5"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(popup->targetFlowers[i]->getPositionX(), xs[i] * bgWidth, 0.01f) << i;
        EXPECT_NEAR(popup->targetFlowers[i]->getPositionY(), 0.68f * bgHeight, 0.01f) << i;
        EXPECT_EQ(labelTexts(popup->targetFlowers[i], stage).back(), counts[i]) << i;
    }
    auto* first = dynamic_cast<Egg*>(popup->targetFlowers[0]);
    auto* third = dynamic_cast<Egg*>(popup->targetFlowers[2]);
    auto* hard = dynamic_cast<Egg*>(popup->targetFlowers[3]);
    // The casts give null for any other node type, so this stops the test before the pointers are
    // used.
    ASSERT_TRUE(first && third && hard);
    // Egg numbers count from 1 and kinds from 0, so kind 0 shows as egg 1 and kind 3 as egg 4.
    EXPECT_EQ(first->getEggNumber(), 1);
    EXPECT_EQ(third->getEggNumber(), 4) << "kind 2 has no count and leaves no gap";
    EXPECT_EQ(hard->getEggType(), flower::kHardEgg);
    EXPECT_EQ(hard->getHardnessLevel(), 1);
}

TEST(LevelStartPopupTest, TheStarsOfTheBestScoreAreWorkedOutButNotShown) {
    LevelMapStage stage;
    stage.store()->setIntegerForKey("1levelScore", 31250);  // 1.25 x 25000: two stars
    LevelStartPopup* popup = openStartPopup(stage, 1);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->levelStars, 2);
    // The pictures are indexed from 0, so with two stars index 1 is the last one lit and index 2
    // the first one dark.
    EXPECT_EQ(popup->starPictures[1], "star on.png");
    EXPECT_EQ(popup->starPictures[2], "star off.png");
    // Searches the whole running scene, not just the popup, so the stars can't be hiding under
    // another parent.
    const auto shown = stage.findAll([](const eng::Node* n) {
        auto* s = dynamic_cast<const eng::Sprite*>(n);
        return s && (s->getFileName() == "star on.png" || s->getFileName() == "star off.png");
    });
    EXPECT_TRUE(shown.empty());
}

TEST(LevelStartPopupTest, TheFriendStripShowsWhoReachedTheLevelBestFirst) {
    LevelMapStage stage;
    eng::UserDefault* store = stage.store();
    store->setStringForKey("UserInfo", R"({"id":"me","name":"Me"})");
    store->setStringForKey("FriendsInfo",
                           R"({"data":[{"id":"f1","name":"Fay"},{"id":"../../x","name":"Sneaky"},{"id":"f2","name":"Gus"}]})");
    // For level 2 the second number counts: "10,300" gives 300, while "10" has no second number
    // and leaves that friend out.
    store->setStringForKey("f1_score", "10,300");
    store->setStringForKey("f2_score", "10");
    store->setStringForKey("../../x_score", "1,999");
    // The player's own score comes from the same best-score key the map uses, not from a "_score"
    // entry like the friends'.
    store->setIntegerForKey("2levelScore", 120);
    LevelStartPopup* popup = openStartPopup(stage, 2);
    ASSERT_NE(popup, nullptr);
    popup->attachFacebookFriendsList();
    // The entry whose id contains a path is left out although its 999 would have come first. The
    // remaining two are ordered by score, 300 before 120.
    ASSERT_EQ(popup->levelFriends.size(), 2u);
    EXPECT_EQ(popup->levelFriends[0].name, "Fay");
    EXPECT_EQ(popup->levelFriends[1].name, "Me");
    ASSERT_NE(popup->friendsScroll, nullptr);
    // The view keeps its fixed size whatever the number of friends. Two frames need 376 + 15.8 =
    // 391.8, which still just fits into its 395.
    EXPECT_EQ(popup->friendsScroll->getViewSize(), eng::Size(395, 153));
    const std::vector<std::string> texts = labelTexts(popup->friendsScroll, stage);
    EXPECT_EQ(texts, (std::vector<std::string>{"Fay", "300", "Me", "120"}));
    // Two frames of 200: the content is 2 x 0.94 x 200 plus 4 % of the strip.
    EXPECT_NEAR(popup->friendsScroll->getContainerSize().width, 2 * 188 + 0.04f * 395, 0.01f);
}
