// The flower game-over popup over a real play scene: each offer with enough and too little gold,
// the jug reaching the play scene under it, the target summary, MENU and REPLAY.

#include <gtest/gtest.h>

#include "app/CustomMenuItemImage.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "flower/Egg.h"
#include "flower/GameOverLayer.h"
#include "flower/GamePausePopup.h"
#include "flower/GameScene.h"
#include "flower/LevelStartPopup.h"
#include "flower/ScoreBoardLayer.h"
#include "flower_stage.h"
#include "flower/LevelSelectionScene.h"

namespace {

// Plays a level until input opens, loses it, and buys or fails to buy the offer of the popup that
// follows. A test starts the scene, ends the level through `lose` or by the scene's own course,
// opens the confirmation and accepts it. Gold and jug stocks live in the stage's store, so the
// tests set them there and read them back, while moves, time and the chosen power are read from
// the scene under the popup. `play` has to run before `lose`, which works on the scene kept in
// `game`.
class GameOverTest : public testing::Test {
protected:
    flower_test::FlowerStage stage;
    GameScene* game = nullptr;

    void play(int level) {
        Common::currentLevel = level;
        stage.run(GameScene::createScene());
        game = stage.findType<GameScene>();
        // ASSERT_ macros need a function returning void, so the scene is handed to the test
        // through the member `game`.
        ASSERT_NE(game, nullptr);
        // At most 600 frames: a scene that never opens input fails at the assertion below instead
        // of looping forever.
        for (int i = 0; i < 600 && !game->model.isInputEnabled(); ++i) stage.step();
        ASSERT_TRUE(game->model.isInputEnabled());
    }
    /// The level lost the way the scene loses it, with its popup.
    GameOverLayer* lose(int reason) {
        // The flag is static and outlives popup and scene, so each loss made here starts with it
        // cleared.
        LevelStartPopup::isLevelPopupShow = false;
        game->levelLost(reason);
        stage.step();
        return stage.findType<GameOverLayer>();
    }
    void confirm(GameOverLayer* popup) {
        ASSERT_NE(popup->offerButton, nullptr);
        stage.tapNode(popup->offerButton);
        // Gives the tap time to act and build the confirmation, whose text `message` reads next.
        stage.advance(0.4);
    }
    // Without a confirmation label the text is empty, so a comparison fails as a mismatch and no
    // null is followed.
    std::string message(GameOverLayer* popup) const { return popup->confirmMessage ? popup->confirmMessage->getString() : ""; }
    int gold() const { return ScoreBoardLayer::getGoldEgg(); }
};

}  // namespace

TEST_F(GameOverTest, FiveMoreMovesForEightHundredGold) {
    play(2);
    stage.store()->setIntegerForKey("total_count_coin", 800);
    game->setBudgetLeft(0);
    game->setNewDropEgg();  // out of moves: the level ends
    stage.step();
    GameOverLayer* popup = stage.findType<GameOverLayer>();
    ASSERT_NE(popup, nullptr);
    // Reason 1 is running out of moves; 2 goes with the time offer and 3 with the jug, as the
    // texts in the next test show.
    EXPECT_EQ(popup->reason, 1);
    EXPECT_TRUE(LevelStartPopup::isLevelPopupShow);
    confirm(popup);
    EXPECT_EQ(message(popup), "Are you sure you want to buy 5 EXTRA MOVES for 800 GOLD");
    EXPECT_TRUE(popup->confirmClose->isVisible());
    popup->popupOkCall();
    stage.step();
    // A balance equal to the price is enough: 800 - 800 = 0.
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(game->model.score().budgetLeft, 5) << "set to 5, not raised by 5";
    EXPECT_EQ(game->scoreBoard->budgetLabel->getString(), "5");
    EXPECT_FALSE(game->model.isGameOver);
    EXPECT_TRUE(game->model.isInputEnabled()) << "the next flower waits";
    EXPECT_TRUE(stage.findAllType<GameOverLayer>().empty());
}

// Two of the cases stop one short of the price, 799 of 800 and 599 of 600, to pin the limit from
// below. OK then only dismisses the message: nothing is charged, and the game-over popup stays for
// another choice.
TEST_F(GameOverTest, TooLittleGoldOnlyCloses) {
    const struct {
        int reason, gold;
        const char* text;
    } cases[] = {
        {1, 799, "You need 800 gold to get extra Moves"},
        {2, 0, "You need 800 gold to get extra Time"},
        {3, 599, "You need 600 gold to get a Smasher"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new scene for each case, since the one before still has its popup open.
        play(1);
        stage.store()->setIntegerForKey("total_count_coin", c.gold);
        GameOverLayer* popup = lose(c.reason);
        ASSERT_NE(popup, nullptr);
        confirm(popup);
        EXPECT_EQ(message(popup), c.text);
        EXPECT_FALSE(popup->confirmClose->isVisible());
        popup->popupOkCall();
        stage.step();
        EXPECT_EQ(gold(), c.gold);
        EXPECT_EQ(popup->confirmation, nullptr);
        EXPECT_EQ(stage.findAllType<GameOverLayer>().size(), 1u) << "the game-over popup stays";
    }
}

TEST_F(GameOverTest, TheJugOfferSelectsTheWateringJugOnThePlaySceneUnderIt) {
    // Level 1 in the ordinary play scene, as the level-start popup opens it.
    play(1);
    stage.store()->setIntegerForKey("total_count_coin", 650);
    stage.store()->setIntegerForKey("power_hammer", 2);
    GameOverLayer* popup = lose(3);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(game->noButton->isEnabled()) << "out of room: a chosen power must be confirmed";
    confirm(popup);
    EXPECT_EQ(message(popup), "Are you sure you want to buy a WATERING JUG for 600 GOLD");
    popup->popupOkCall();
    stage.step();
    // 650 - 600 = 50. The jug is added to the stock, 2 + 1 = 3, and is not yet used: that takes
    // YES in the confirmation.
    EXPECT_EQ(gold(), 50);
    EXPECT_EQ(stage.store()->getIntegerForKey("power_hammer"), 3);
    EXPECT_TRUE(game->isPowerChosen);
    EXPECT_EQ(game->selectedPower, 1);
    EXPECT_TRUE(game->isConfirmShown);
    EXPECT_NE(game->targetCell, nullptr);
    EXPECT_FALSE(game->model.isGameOver);
}

TEST_F(GameOverTest, TheJugBoughtForAFlowerOverTheTopIsNotCancelledByBack) {
    // One column of eight: the rows of the start push it over the top before the first flower.
    std::vector<std::string> rows;
    // Even rows hold 2 and odd rows 1, so no two flowers above each other are alike and the column
    // does not shrink by a match of neighbours.
    for (int r = 0; r < 8; ++r) rows.push_back(std::string(r % 2 ? "1" : "2") + " # # # # # # #");
    stage.useBoard(3, rows);
    stage.store()->setIntegerForKey("total_count_coin", 650);
    stage.store()->setIntegerForKey("power_hammer", 0);
    // Not started through `play`, which asserts that input opens: here the level is lost before
    // the first flower waits.
    stage.run(GameScene::createScene());
    game = stage.findType<GameScene>();
    ASSERT_NE(game, nullptr);
    stage.advance(1.0);
    GameOverLayer* popup = stage.findType<GameOverLayer>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->reason, 3);
    confirm(popup);
    popup->popupOkCall();
    stage.advance(0.8);
    ASSERT_TRUE(game->isConfirmShown);
    // Cleared so that a flag left set cannot be the reason why no pause popup is found below.
    GamePausePopup::isGamePausePopupShow = false;
    stage.back();
    stage.advance(1.0);
    EXPECT_TRUE(game->isConfirmShown) << "the confirmation has no NO to give back";
    EXPECT_TRUE(game->isPowerChosen);
    EXPECT_GT(game->confirmPopup->getPositionY(), 0) << "on screen";
    EXPECT_TRUE(stage.findAllType<GamePausePopup>().empty());
    stage.tapNode(game->yesButton);
    // YES sets off the jug and the fall of the flower; input opens again only when that has
    // settled, hence the longer limit of 900 frames.
    for (int i = 0; i < 900 && !game->model.isInputEnabled(); ++i) stage.step();
    EXPECT_TRUE(game->model.isInputEnabled()) << "the flower over the top fell in and the level goes on";
    EXPECT_EQ(stage.store()->getIntegerForKey("power_hammer"), 0) << "the jug bought was used";
    EXPECT_EQ(gold(), 50);
}

TEST_F(GameOverTest, FifteenMoreSecondsRestartTheClock) {
    play(61);  // a time level: the level map opens none, the play scene runs them all the same
    stage.advance(3);  // the watch flies away and the clock starts
    stage.store()->setIntegerForKey("total_count_coin", 900);
    // `lose` only reports the loss, so the state of a clock that ran out is set by hand first; the
    // offer has to undo both parts.
    game->model.stopTimer();
    game->model.isTimeUp = true;
    GameOverLayer* popup = lose(2);
    ASSERT_NE(popup, nullptr);
    confirm(popup);
    popup->popupOkCall();
    stage.step();
    EXPECT_EQ(gold(), 100);
    EXPECT_EQ(game->model.score().budgetLeft, 15);
    EXPECT_FALSE(game->model.isTimeUp);
    // Just over one second lets exactly one tick through: 15 - 1 = 14.
    stage.advance(1.05);
    EXPECT_EQ(game->model.score().budgetLeft, 14) << "the tick runs again every second";
}

TEST_F(GameOverTest, TheCollectSummaryShowsWhatIsStillMissing) {
    play(14);  // 0: 3, 1: 3, 3: 3, 4: 3
    // Progress is kept by slot, not by flower kind: slot 2 belongs to kind 3 here. With 3 wanted
    // of each, slot 1 is complete and shows a mark without a number, while slot 2 has 1 and shows
    // 3 - 1 = 2.
    for (int i = 0; i < 4; ++i) game->scoreBoard->slotCollected[i] = 0;
    game->scoreBoard->slotCollected[1] = 3;
    game->scoreBoard->slotCollected[2] = 1;
    GameOverLayer* popup = lose(1);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->badges.size(), 4u);
    EXPECT_EQ(popup->shownKinds, (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(popup->badges[1]->getFileName(), "lose green mark.png");
    EXPECT_EQ(popup->badgeLabels[1]->getString(), "");
    EXPECT_EQ(popup->badges[2]->getFileName(), "red button.png");
    EXPECT_EQ(popup->badgeLabels[2]->getString(), "2");
    EXPECT_EQ(popup->targetEggs[2]->getPositionX(), (0.305f + 0.26f) * popup->bgWidth);
}

TEST_F(GameOverTest, MenuGoesBackAndReplayPlaysAgainWithoutALife) {
    play(2);
    stage.store()->setIntegerForKey("lives", 3);
    GameOverLayer* popup = lose(1);
    popup->clickReplay();
    stage.step();
    GameScene* again = stage.findType<GameScene>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, game);
    EXPECT_EQ(stage.store()->getIntegerForKey("lives"), 3);

    // `lose` works on the member, which still points to the scene that the replay replaced.
    game = again;
    for (int i = 0; i < 600 && !game->model.isInputEnabled(); ++i) stage.step();
    popup = lose(1);
    popup->clickBack();
    stage.step();
    EXPECT_NE(stage.findType<LevelSelectionScene>(), nullptr);
    EXPECT_TRUE(LevelStartPopup::isLevelPopupShow) << "left set for the level map's first back press";
}
