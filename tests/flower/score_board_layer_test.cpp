// The score board as the player sees it: the budget, the target and the score, the collect slots
// with their counts and ticks, the stars and the star bar; and the gold.

#include <gtest/gtest.h>

#include "engine/label.h"
#include "engine/progress.h"
#include "engine/sprite.h"
#include "flower/BoardModel.h"
#include "flower/Egg.h"
#include "flower/ScoreBoardLayer.h"
#include "flower_stage.h"

using namespace flower;

namespace {

// Puts a real score board into a running scene. Each test calls build first, since scene and board
// are null until then, and afterwards feeds the board directly and reads its labels, bar and
// slots.
class ScoreBoardTest : public testing::Test {
protected:
    flower_test::FlowerStage stage;
    eng::Scene* scene = nullptr;
    ScoreBoardLayer* board = nullptr;

    // The level is set before addScoreBoard because the labels and collect slots are made for that
    // level. The star sprites are supplied from outside and hang on the scene, not on the board.
    void build(int level) {
        scene = eng::Scene::create();
        board = ScoreBoardLayer::create();
        board->setCurrentLavel(level);
        board->addScoreBoard();
        for (int i = 0; i < 3; ++i) {
            board->starSlots[i] = eng::Sprite::create("power down star.png");
            scene->addChild(board->starSlots[i], 2);
        }
        scene->addChild(board);
        stage.run(scene);
    }
    // Gathers the text of the labels below the board, so a test can ask what is shown without
    // knowing which member holds it.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (eng::Label* l : stage.findAllType<eng::Label>(board)) out.push_back(l->getString());
        return out;
    }
    bool shows(const std::string& text) const {
        const auto t = texts();
        return std::find(t.begin(), t.end(), text) != t.end();
    }
    // The flower is added to the scene, which keeps it alive while the board counts it.
    Egg* plain(int n) {
        Egg* e = Egg::create();
        e->setEggType(kPlainEgg);
        e->setEggNumber(n);
        scene->addChild(e);
        return e;
    }
};

}  // namespace

TEST_F(ScoreBoardTest, AScoreLevelShowsItsMovesTargetAndScore) {
    build(1);
    EXPECT_TRUE(shows("20")) << "moves";
    EXPECT_TRUE(shows("MOVE"));
    EXPECT_TRUE(shows("Target : 25000"));
    EXPECT_TRUE(shows("0"));
    EXPECT_EQ(board->getContentSize(), eng::Sprite::create("score bg.png")->getContentSize());
    EXPECT_FLOAT_EQ(board->starBar->getPercentage(), 40);

    // Chain 0 with counts 1, 2 and 3 gives 350 + 700 + 1050, and chain 1 with a count of 3 adds
    // 1500, in all 3600.
    for (int n = 1; n <= 3; ++n) board->setCurrentScore(0, n);
    board->setCurrentScore(1, 3);
    EXPECT_EQ(board->scoreLabel->getString(), "3600");
    EXPECT_EQ(board->getCurrentScore(), 3600);
    // 3600 / 25000 is 0.144, times 46 / 1.5 is about 4.42, so the bar ends near 44.42. At 5 points
    // a second that takes about 0.88 s, and the one second below is enough.
    const float p = float(3600.0f / 25000.0f * 46.0f / 1.5 + 40);
    stage.advance(1.0);
    EXPECT_NEAR(board->starBar->getPercentage(), p, 0.01) << "the bar runs there in (p - 40) / 5 s";

    board->setScoreTimer(19);
    EXPECT_EQ(board->budgetLabel->getString(), "19");
}

// On a time level setScoreTimer leaves the label alone, so it still reads 180 after the call with
// 12.
TEST_F(ScoreBoardTest, ATimeLevelLeavesItsLabelToThePlayScene) {
    build(61);
    EXPECT_TRUE(shows("TIME"));
    EXPECT_TRUE(shows("180"));
    board->setScoreTimer(12);
    EXPECT_EQ(board->budgetLabel->getString(), "180");
}

TEST_F(ScoreBoardTest, CollectSlotsCountTickAndLightTheStars) {
    build(8);  // 0: 5, 2: 5, 3: 5, 4: 5
    ASSERT_EQ(board->slotLabels.size(), 4u);
    EXPECT_EQ(board->slotLabels[0]->getString(), "0/5");
    EXPECT_EQ(board->targetKinds, (std::vector<int>{0, 2, 3, 4}));
    // Kinds count from 0 and flower numbers from 1, so a flower's kind is its number less one.
    EXPECT_EQ(board->slotEggs[1]->getSkeleton()->getJsonFile(), "3egg.json") << "kind 2 is the flower numbered 3";
    // Slots stand 0.15 of the visible width apart from 0.315.
    const float x0 = board->slotEggs[0]->getParent()->getPositionX();
    const float x1 = board->slotEggs[1]->getParent()->getPositionX();
    // The visible width is 768 here.
    EXPECT_FLOAT_EQ(x0, 0.315f * 768);
    EXPECT_FLOAT_EQ(x1 - x0, 0.15f * 768);
    EXPECT_FALSE(shows("Target : 0"));

    for (int i = 0; i < 5; ++i) board->updteEggScore(plain(1));
    EXPECT_EQ(board->slotLabels[0]->getString(), "5/5");
    EXPECT_TRUE(board->slotTicks[0]->isVisible());
    EXPECT_FALSE(board->slotTicks[1]->isVisible());
    // A sixth flower for a target of five raises the slot's count and the total, but not the
    // tally, which takes at most the target from each slot.
    board->updteEggScore(plain(1));
    EXPECT_EQ(board->slotLabels[0]->getString(), "6/5");
    EXPECT_EQ(board->collectedTally, 5);
    EXPECT_EQ(board->collectedTotal, 6);
    EXPECT_EQ(board->slotCollected[0], 6);

    // Fifteen more flowers complete the tally at 20 and bring the total to 21. The first star
    // needs the full tally; the second needs 1.25 times the target, which is 25.
    for (int n : {3, 4, 5})
        for (int i = 0; i < 5; ++i) board->updteEggScore(plain(n));
    EXPECT_EQ(board->starSlots[0]->getFileName(), "power up star.png");
    EXPECT_EQ(board->starSlots[1]->getFileName(), "power down star.png") << "21 of 20: no second star";
    EXPECT_EQ(ScoreBoardLayer::levelStar, 1);
    EXPECT_TRUE(board->model().targetMet());
}

// Gold is read from and written to the store with no board built, and a missing key reads as 0.
TEST_F(ScoreBoardTest, GoldIsTheHubsCoinCount) {
    build(1);
    stage.store()->setIntegerForKey("total_count_coin", 740);
    EXPECT_EQ(ScoreBoardLayer::getGoldEgg(), 740);
    ScoreBoardLayer::setGoldEgg(140);
    EXPECT_EQ(stage.store()->getIntegerForKey("total_count_coin"), 140);
    stage.store()->deleteValueForKey("total_count_coin");
    EXPECT_EQ(ScoreBoardLayer::getGoldEgg(), 0);
}
