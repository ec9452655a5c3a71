// The flower win popup: the move bonus ticking into the count-up, the best score kept only when
// higher, the stars of the total, the next level unlocked once and the day's count, Next and Replay.

#include <gtest/gtest.h>

#include "app/OpenScreens.h"
#include "engine/label.h"
#include "engine/platform.h"
#include "engine/sprite.h"
#include "flower/GameScene.h"
#include "flower/GameWinLayer.h"
#include "flower/LevelStartPopup.h"
#include "flower/LevelTables.h"
#include "flower_stage.h"
#include "flower/LevelSelectionScene.h"

namespace {

// Each test starts on an empty scene that SetUp runs. showWin opens the popup there for a chosen
// level, score and number of moves left, and steps one frame. A test then reads what the opening
// wrote to the store, and advances the stage's clock to see the labels count and the stars light.
// What a test needs in the store beforehand, such as the last unlocked level or the lives, has to
// be set before showWin.
class GameWinTest : public testing::Test {
protected:
    flower_test::FlowerStage stage;
    // The popup of the latest showWin. Tests that open another on the same scene take this one off
    // its parent first, and use the pointer again only after showWin has replaced it.
    GameWinLayer* win = nullptr;

    void SetUp() override { stage.run(eng::Scene::create()); }
    // The level travels through Common::currentLevel, because initComponents is given only the
    // score and the moves. It is set before the popup is created, so nothing in the popup can see
    // the previous test's level.
    GameWinLayer* showWin(int level, int score, int movesLeft) {
        Common::currentLevel = level;
        win = GameWinLayer::create();
        win->initComponents(score, movesLeft);
        stage.scene()->addChild(win, 6);
        stage.step();
        return win;
    }
    // A key that was never written reads as -1, which tells it apart from a stored 0.
    int stored(const std::string& key) const { return stage.store()->getIntegerForKey(key, -1); }
    // A star is lit when one of its direct children is a sprite showing "star on.png". Children
    // that aren't sprites are skipped by the cast.
    static bool lit(const eng::Sprite* star) {
        for (const eng::Node* n : star->getChildren())
            if (auto* s = dynamic_cast<const eng::Sprite*>(n); s && s->getFileName() == "star on.png") return true;
        return false;
    }
};

}  // namespace

TEST_F(GameWinTest, TheMoveBonusTicksInWhileTheScoreCountsUp) {
    // Score 30000 on level 1 (target 25000) with 3 moves left: bonus 1000 + 1500 + 2000 = 4500.
    showWin(1, 30000, 3);
    // The total is in the store after a single frame, while both labels are still near their
    // start, so the saved score doesn't wait for the count-up.
    EXPECT_EQ(stored("1levelScore"), 34500);
    EXPECT_EQ(win->scoreLabel->getString(), "28000") << "the count-up starts 2000 below";
    EXPECT_EQ(win->moveBonusLabel->getString(), "Move Bonus : 0");
    stage.advance(0.16);
    EXPECT_EQ(win->moveBonusLabel->getString(), "Move Bonus : 1000") << "the first tick after 0.15 s";
    // By now 0.46 s have passed, enough for three ticks 0.15 s apart, so the whole bonus of the 3
    // moves is in.
    stage.advance(0.3);
    EXPECT_EQ(win->moveBonusLabel->getString(), "Move Bonus : 4500");
    EXPECT_EQ(win->totalScore, 34500);
    stage.advance(3);
    EXPECT_EQ(win->scoreLabel->getString(), "34500");
    EXPECT_EQ(win->moveBonusLabel->getString(), "Move Bonus : 4500") << "three ticks and one that adds nothing";
    // 34500 reaches 25000 and 31250 but not 37500.
    EXPECT_TRUE(lit(win->star1));
    // The second star needs 1.25 times the target, 25000 * 1.25 = 31250, and the third 1.5 times,
    // 37500.
    EXPECT_TRUE(lit(win->star2));
    EXPECT_FALSE(lit(win->star3));
    EXPECT_TRUE(LevelStartPopup::isLevelPopupShow);
}

TEST_F(GameWinTest, TheBestScoreIsKeptOnlyWhenBeaten) {
    // 40000 would earn all three stars on level 1, so the dark third star below proves that the
    // stars don't come from the stored best.
    stage.store()->setIntegerForKey("1levelScore", 40000);
    showWin(1, 30000, 3);
    EXPECT_EQ(stored("1levelScore"), 40000);
    stage.advance(4);
    EXPECT_FALSE(lit(win->star3)) << "the stars are those of this win, 34500";
}

TEST_F(GameWinTest, NoMovesLeftGiveNoBonusAndACollectLevelCountsFrom100000) {
    showWin(4, 100000, 0);
    EXPECT_EQ(stored("4levelScore"), 100000);
    stage.advance(4);
    EXPECT_EQ(win->moveBonusLabel->getString(), "Move Bonus : 0");
    EXPECT_EQ(win->scoreLabel->getString(), "100000");
    EXPECT_TRUE(lit(win->star1));
    // The second star of a collect level would need 1.25 * 100000 = 125000.
    EXPECT_FALSE(lit(win->star2));
}

TEST_F(GameWinTest, AWinUnlocksTheNextLevelOnceAndCountsTheDaysUnlocks) {
    // The level about to be won is also the last unlocked one, which is what makes the win unlock
    // level 17.
    stage.store()->setIntegerForKey("last_unlock_Level_flower", 16);
    stage.store()->setIntegerForKey("lives", 5);
    showWin(16, 100000, 2);
    EXPECT_EQ(stored("last_unlock_Level_flower"), 17);
    EXPECT_TRUE(Common::isNewLevelUnlocked);
    // The date is kept as years since 1900 and the day of the year counted from 0, so 2026-01-01
    // gives 126 and 0, and the next day gives 126 and 1.
    EXPECT_EQ(stage.store()->getStringForKey("saved_date"), "126:0") << "2026-01-01";
    EXPECT_EQ(stored("levels_in_a_day"), 1);
    EXPECT_EQ(stored("user current level"), 17);
    EXPECT_EQ(stored("lives"), 6) << "a life back, over five";

    // Won again, the level is below the last unlocked one: nothing more.
    win->removeFromParent();
    showWin(16, 100000, 2);
    EXPECT_EQ(stored("last_unlock_Level_flower"), 17);
    EXPECT_FALSE(Common::isNewLevelUnlocked);
    EXPECT_EQ(stored("levels_in_a_day"), 1);

    // The next unlocking win that day counts 2; a new day starts from 1.
    win->removeFromParent();
    showWin(17, 100000, 2);
    EXPECT_EQ(stored("levels_in_a_day"), 2);
    // A full day later the date no longer equals the saved one, which is what restarts the count.
    stage.away(24 * 3600);
    win->removeFromParent();
    // The win of level 17 raised the last unlocked level to 18, so this win unlocks too and is
    // counted.
    showWin(18, 100000, 2);
    EXPECT_EQ(stored("levels_in_a_day"), 1);
    EXPECT_EQ(stage.store()->getStringForKey("saved_date"), "126:1");
}

TEST_F(GameWinTest, AGateLevelClearsItsMapOnceAndItsReplaysUnlockNothing) {
    stage.store()->setIntegerForKey("last_unlock_Level_flower", 15);
    showWin(15, 100000, 0);
    EXPECT_EQ(stored("maps_cleared"), 1);
    EXPECT_EQ(stored("last_unlock_Level_flower"), 15) << "the gate opening raises it, not the win";
    EXPECT_EQ(stored("levels_in_a_day"), 1);
    // The gate still shut, the level is played again: no count for the day's achievements.
    for (int i = 0; i < 3; ++i) {
        // The last unlocked level is still 15 after the win, so comparing the level with it would
        // not be enough to tell a replay from a first win.
        win->removeFromParent();
        showWin(15, 100000, 0);
    }
    EXPECT_EQ(stored("levels_in_a_day"), 1);
    EXPECT_EQ(stored("maps_cleared"), 1);
    EXPECT_TRUE(Common::isNewLevelUnlocked) << "the rest of the block stays";
}

TEST_F(GameWinTest, TheLastLevelsUnlockNothingBeyondFifty) {
    stage.store()->setIntegerForKey("last_unlock_Level_flower", 50);
    showWin(49, 100000, 0);
    EXPECT_EQ(stored("user current level"), 50);
    EXPECT_EQ(stored("last_unlock_Level_flower"), 50);
    win->removeFromParent();
    showWin(50, 100000, 0);
    EXPECT_EQ(stored("user current level"), 50);
    EXPECT_EQ(stored("last_unlock_Level_flower"), 50);
    // The -1 means the key was never written: neither of the two wins unlocked a level, so neither
    // was counted for the day.
    EXPECT_EQ(stored("levels_in_a_day"), -1);
}

TEST_F(GameWinTest, NextLeavesForTheLevelMapAndReplayPlaysTheLevelAgain) {
    // A value other than 0, so that the reset by clickNext can be seen.
    LevelTables::levelStar = 2;
    showWin(3, 30000, 0);
    win->clickNext();
    stage.step();
    EXPECT_EQ(Common::currentLevel, 4);
    EXPECT_EQ(LevelTables::levelStar, 0);
    EXPECT_NE(stage.findType<LevelSelectionScene>(), nullptr) << "back on the level map";

    Common::currentLevel = 3;
    // From 4 lives the win makes 5. A replay that cost a life would bring it back to 4.
    stage.store()->setIntegerForKey("lives", 4);
    showWin(3, 30000, 0);
    win->clickReplay();
    stage.step();
    GameScene* again = stage.findType<GameScene>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->model.level, 3);
    EXPECT_EQ(stored("lives"), 5) << "the win gave one back and the replay spent none";
}

TEST_F(GameWinTest, TheFriendsStripAsksToConnectOrListsTheFriendsOfTheLevel) {
    showWin(3, 30000, 0);
    eng::SocialPlugin::getInstance()->setLoggedIn(false);
    win->attachFriendsPhoto();
    ASSERT_NE(win->connectLabel, nullptr);
    EXPECT_EQ(win->connectLabel->getString(), "Connect to facebook");

    eng::SocialPlugin::getInstance()->setLoggedIn(true);
    stage.store()->setIntegerForKey("last_unlock_Level_flower", 5);
    stage.store()->setStringForKey("UserInfo", R"({"id": "me1", "name": "Me"})");
    stage.store()->setStringForKey("FriendsInfo", R"({"data": [{"id": "ann", "name": "Ann"}, {"id": "../x", "name": "X"}]})");
    // A friend's scores are one comma-separated list in level order, so the third entry, 50000, is
    // the one for level 3.
    stage.store()->setStringForKey("ann_score", "1,2,50000");
    // With 90000 X would lead the list if this key were ever read.
    stage.store()->setStringForKey("../x_score", "1,2,90000");
    win->attachFriendsPhoto();
    EXPECT_EQ(win->connectLabel->getString(), "Connected");
    std::vector<std::string> names;
    // The labels are gathered in the order they are found under the background, so the comparison
    // below checks the ranking as well as who is listed.
    for (eng::Label* l : stage.findAllType<eng::Label>(win->background))
        if (l->getString() == "Ann" || l->getString() == "Me" || l->getString() == "X") names.push_back(l->getString());
    // Ann's 50000 before the player's 31500 (30000 and the bonus of 0 moves: the stored best); the
    // id that could name a path is never looked up, so X scores 0 and is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Me"}));
    // The plugin is one shared instance, so it is put back to logged out for the tests that
    // follow.
    eng::SocialPlugin::getInstance()->setLoggedIn(false);
}

TEST_F(GameWinTest, TheRunnersWinOfLevelTwoIsItsOnlyWin) {
    // A run in the file: the level's first check removes it while the popup is being opened.
    stage.useBoard(2, flower_test::emptyAbove({"3 3 3 . . . . ."}));
    stage.store()->setIntegerForKey("lives", 3);
    const open_screens::Entry* entry = open_screens::find("flower-win");
    ASSERT_NE(entry, nullptr);
    std::string error;
    ASSERT_TRUE(entry->open("", error)) << error;
    // Long enough for the level's own check to run as well as the popup. A second win would show
    // as another GameWinLayer or as a fifth life.
    stage.advance(8);
    EXPECT_EQ(stage.findAllType<GameWinLayer>().size(), 1u);
    EXPECT_EQ(stored("lives"), 4) << "one life back";
    EXPECT_EQ(stored("2levelScore"), 34500) << "30000 and the bonus of 3 moves";
}
