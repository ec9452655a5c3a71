// The play scene on the stage, played through its touches and keys: a drop by a finger, the power
// buttons with their confirmation and stocks, the drop gate of a power's cascade, and the pause popup
// with the back key.

#include <gtest/gtest.h>

#include "app/CustomMenuItemImage.h"
#include "app/TimeStamp.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "flower/Board.h"
#include "flower/Egg.h"
#include "flower/GamePausePopup.h"
#include "flower/GameScene.h"
#include "flower/LevelTables.h"
#include "flower/ScoreBoardLayer.h"
#include "flower_stage.h"
#include "flower/LevelSelectionScene.h"

using namespace flower;

namespace {

// Plays small drawn boards through touches, button taps and the back key, then compares the model,
// the nodes on screen and the stored stocks. `play` registers the board, starts the scene and
// waits until a flower can be dropped. A power takes two steps: its button picks a target and
// shows the confirmation, then YES spends one from the stock and starts a cascade, while NO or
// back cancels without spending. Buttons and popups act after a delay, so the length of each
// `advance` decides which stage of this a test looks at.
class GameSceneTest : public testing::Test {
protected:
    flower_test::FlowerStage stage;
    GameScene* game = nullptr;

    /// Level 1's rules on a drawn board; the level runs until its first flower waits.
    void play(const std::vector<std::string>& rows, int level = 1) {
        // Has to come before the scene is created: it sets the current level and puts the drawn
        // board in place of the level's file.
        stage.useBoard(level, rows);
        // The flag is static, so a pause popup left open by an earlier scene would still count as
        // open in this one.
        GamePausePopup::isGamePausePopupShow = false;
        stage.run(GameScene::createScene());
        game = stage.findType<GameScene>();
        ASSERT_NE(game, nullptr);
        waitForInput();
    }
    // Also used in mid-test to wait for the end of a turn. The 600 frames bound the wait, so a
    // turn that never ends fails the assertion.
    void waitForInput() {
        for (int i = 0; i < 600 && !game->model.isInputEnabled(); ++i) stage.step();
        ASSERT_TRUE(game->model.isInputEnabled());
        stage.advance(0.6);  // the next flowers settle above the board
    }
    /// The world point over column c, in the middle of the board.
    eng::Vec2 over(int column) const {
        // Cells are 70 wide and 35 reaches the middle of one: column 3 gives 70 * 3 + 35 = 245 in
        // the board's own space, which is then turned into world space.
        return game->board->convertToWorldSpace(eng::Vec2(70.0f * column + 35, 320));
    }
    // A whole touch in one place. The frame between press and release lets the scene handle them
    // separately; the flower drops on the release.
    void lift(int column) {
        stage.touchDown(over(column));
        stage.step();
        stage.touchUp(over(column));
        stage.step();
    }
    // The default of -99 tells a key that was never written from a stored 0.
    int stored(const char* key) const { return stage.store()->getIntegerForKey(key, -99); }
};

// No two neighbours in the drawn row are alike.
const std::vector<std::string> kSparse = flower_test::emptyAbove({"1 2 3 4 5 1 2 3"});

}  // namespace

TEST_F(GameSceneTest, AFingerLiftedOverAColumnDropsTheFlowerThere) {
    play(kSparse);
    const int id = game->model.currentEgg();
    Egg* egg = game->eggOf(id);
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->getPosition(), eng::Vec2(game->board->getBoundingBox().minX() + 245, 0.8f * 1024)) << "over column 3";
    const int moves = game->model.score().budgetLeft;
    // Read before the drop, because the flower itself fills this cell and the answer would then
    // change.
    const int landing = game->model.board().getBottomMostEmptyCell(8, 6);

    stage.touchDown(over(6));
    stage.step();
    EXPECT_TRUE(game->board->getHighlightSprite()->isVisible());
    stage.advance(0.35);
    EXPECT_FLOAT_EQ(egg->getPositionX(), game->board->convertToWorldSpace(eng::Vec2(6 * 70 + 35, 0)).x)
        << "the flower follows the finger in 0.3 s";
    stage.touchUp(over(6));
    stage.step();
    EXPECT_FALSE(game->model.isInputEnabled());
    // The fall takes 0.07 s a row, so the wait depends on the landing row: for row 1 it is 0.1 + 7
    // * 0.07 + 0.08 + 0.05 = 0.72 s.
    stage.advance(0.1 + (8 - landing) * 0.07 + 0.08 + 0.05);
    // Model and view are checked apart: the model's cell holds the flower's id, the board's cell
    // the same `Egg` node that hung above it.
    EXPECT_EQ(game->model.board().cell(landing, 6).flower, id);
    EXPECT_EQ(game->board->getCell(landing, 6)->getEgg(), egg);
    EXPECT_EQ(eng::test::Stage::worldCenter(egg), game->board->convertToWorldSpace(Board::cellCentre(landing, 6)));
    EXPECT_EQ(game->model.score().budgetLeft, moves - 1);
    EXPECT_EQ(game->scoreBoard->budgetLabel->getString(), std::to_string(moves - 1));
    EXPECT_FALSE(game->board->getHighlightSprite()->isVisible());
}

TEST_F(GameSceneTest, TheFlowerSetOverTheBoardIsMirroredAndNarrowed) {
    play(kSparse);
    const auto* set = static_cast<const eng::Sprite*>(stage.find([](const eng::Node* n) {
        const auto* s = dynamic_cast<const eng::Sprite*>(n);
        return s && s->getFileName() == "flower set bg.png";
    }));
    ASSERT_NE(set, nullptr);
    const eng::Size size = set->getContentSize();
    // Two opposite corners taken to world space show the scale in effect, parents included.
    // Mirroring puts the local left edge on the right, so the width below is left minus right.
    const eng::Vec2 left = set->convertToWorldSpace(eng::Vec2(0, 0)), right = set->convertToWorldSpace(eng::Vec2(size.width, size.height));
    EXPECT_GT(left.x, right.x) << "mirrored";
    EXPECT_FLOAT_EQ(left.x - right.x, 0.7f * size.width);
    EXPECT_FLOAT_EQ(right.y - left.y, size.height) << "its full height";
    EXPECT_EQ(eng::test::Stage::worldCenter(set), eng::Vec2(0.69f * 768, 0.89f * 1024));
}

TEST_F(GameSceneTest, ThePowerButtonsOfTheLevelShowTheirStocks) {
    stage.store()->setIntegerForKey("power_hammer", 3);
    stage.store()->setIntegerForKey("power_hr", 0);
    play(kSparse);
    // Level 1: 5 2 3 1 6 in slots 0..4.
    ASSERT_NE(game->crossButton, nullptr);
    ASSERT_NE(game->hammerButton, nullptr);
    EXPECT_EQ(game->bombButton, nullptr);
    // Slot 0 is at 0.25 and slot 3 at 0.625 of the screen width, which fits a step of 0.125 a
    // slot: 0.25 + 3 * 0.125 = 0.625.
    EXPECT_FLOAT_EQ(game->crossButton->getPositionX(), 0.25f * 768);
    EXPECT_FLOAT_EQ(game->hammerButton->getPositionX(), 0.625f * 768);
    EXPECT_EQ(game->hammerLabel->getString(), "3");
    EXPECT_TRUE(game->hammerButton->isEnabled());
    EXPECT_EQ(game->rowLabel->getString(), "0");
    // A power of the level with an empty stock keeps its button, disabled; one that is not in the
    // level has no button at all, as with the bomb.
    EXPECT_FALSE(game->rowButton->isEnabled());
    EXPECT_TRUE(game->powerMenu->isEnabled()) << "between turns";
}

TEST_F(GameSceneTest, SpendingAPowerReadsItsStockAgainAndWritesItBack) {
    stage.store()->setIntegerForKey("power_hammer", 2);
    stage.store()->setIntegerForKey("power hammer key", 0);
    play(kSparse);
    // A watering jug bought during the level (or pushed by the host) counts.
    stage.store()->setIntegerForKey("power_hammer", 5);
    stage.tapNode(game->hammerButton);
    // Covers the button's 0.3 s, the popup's wait of 0.2 s and its way onto the screen, so that
    // YES can be tapped.
    stage.advance(0.8);
    ASSERT_TRUE(game->isConfirmShown);
    stage.tapNode(game->yesButton);
    stage.advance(0.5);
    EXPECT_EQ(stored("power_hammer"), 4) << "5 - 1, not the 2 read when the level began";
    // This second key counts uses: it goes up by one as the stock goes down by one.
    EXPECT_EQ(stored("power hammer key"), 1);
    EXPECT_EQ(game->hammerLabel->getString(), "4");
}

TEST_F(GameSceneTest, AJugBoughtWithNoneOwnedIsSpentToZeroNeverBelow) {
    stage.store()->setIntegerForKey("power_hammer", 0);
    play(kSparse);
    ASSERT_FALSE(game->hammerButton->isEnabled());
    // As the game-over popup's jug offer does.
    stage.store()->setIntegerForKey("power_hammer", 1);
    // The button was disabled when the scene began with no jug, so a tap would do nothing; the
    // calls are made directly instead.
    game->firstPowerArrowPos();
    game->powerHammerCall();
    stage.advance(0.8);
    stage.tapNode(game->yesButton);
    stage.advance(0.5);
    EXPECT_EQ(stored("power_hammer"), 0);
    // The second round starts from a stock of 0, where a plain subtraction would store -1.
    game->powerHammerCall();
    stage.advance(0.8);
    stage.tapNode(game->yesButton);
    stage.advance(0.5);
    EXPECT_EQ(stored("power_hammer"), 0) << "an empty stock is not spent again";
}

TEST_F(GameSceneTest, NoPowerCanBeSpentOnATargetThatIsGone) {
    stage.store()->setIntegerForKey("power_vr", 2);
    play(kSparse);
    stage.tapNode(game->columnButton);
    stage.advance(0.8);
    ASSERT_NE(game->targetCell, nullptr);
    // The target's flower leaves before YES.
    const int row = game->targetCell->getRow(), column = game->targetCell->getCollumn();
    // Only the model loses the flower; `targetCell` still points to a cell. YES therefore has to
    // look at the model, not just at the pointer.
    game->model.board().cell(row, column).flower = -1;
    stage.tapNode(game->yesButton);
    stage.advance(1.0);
    EXPECT_EQ(stored("power_vr"), 2) << "YES acted as NO";
    EXPECT_FALSE(game->isConfirmShown);
    EXPECT_FALSE(game->model.isPowerCascade());
}

TEST_F(GameSceneTest, FingersDropNothingWhileAPowersCascadeRuns) {
    stage.store()->setIntegerForKey("power_vr", 2);
    play(kSparse);
    const int waiting = game->model.currentEgg();
    const int moves = game->model.score().budgetLeft;
    stage.tapNode(game->columnButton);
    stage.advance(0.8);
    stage.tapNode(game->yesButton);
    stage.advance(0.35);  // the button fires 0.3 s after release
    ASSERT_TRUE(game->model.isPowerCascade());
    EXPECT_FALSE(game->powerMenu->isEnabled());
    lift(6);
    stage.advance(0.5);
    // The touch was ignored as a whole: the same flower still waits and no move was counted.
    EXPECT_EQ(game->model.currentEgg(), waiting);
    EXPECT_EQ(game->model.score().budgetLeft, moves);
    // When the cascade ends without a new flower, the waiting one can be dropped again.
    for (int i = 0; i < 600 && game->model.isBusy(); ++i) stage.step();
    EXPECT_TRUE(game->powerMenu->isEnabled());
    lift(6);
    stage.advance(1.5);
    EXPECT_EQ(game->model.score().budgetLeft, moves - 1);
}

TEST_F(GameSceneTest, APowerPressedAsAFlowerIsDroppedWaitsForTheNextTurn) {
    stage.store()->setIntegerForKey("power_hammer", 2);
    play(kSparse);
    const int moves = game->model.score().budgetLeft;
    stage.tapNode(game->hammerButton);  // the button fires 0.3 s after release
    lift(6);                            // a drop meanwhile starts a turn
    // Longer than the button's 0.3 s, so its action comes due while the dropped flower's turn is
    // running.
    stage.advance(0.5);
    EXPECT_EQ(game->model.score().budgetLeft, moves - 1) << "the drop went on";
    EXPECT_FALSE(game->isPowerChosen);
    EXPECT_FALSE(game->isConfirmShown) << "no confirmation over a running turn";
    EXPECT_FALSE(game->board->getCellMenu()->isEnabled());
    waitForInput();
    stage.tapNode(game->hammerButton);
    stage.advance(0.8);
    EXPECT_TRUE(game->isConfirmShown) << "between turns the button works";
    // Neither the press that was turned away nor the open confirmation costs a jug; only YES
    // would.
    EXPECT_EQ(stored("power_hammer"), 2);
}

TEST_F(GameSceneTest, NoRightAfterAPowerButtonLeavesTheConfirmationAway) {
    stage.store()->setIntegerForKey("power_hammer", 2);
    play(kSparse);
    stage.tapNode(game->hammerButton);
    // 0.4 s falls between the button firing at 0.3 s and the popup starting to move at 0.3 + 0.2 =
    // 0.5 s. The confirmation already counts as shown but is still off screen.
    stage.advance(0.4);  // the button fires 0.3 s after release; the popup waits 0.2 s to move
    ASSERT_TRUE(game->isConfirmShown);
    stage.back();  // NO within those 0.2 s
    // Runs well past the moment the popup was due to move in, so a pending move that NO failed to
    // stop would show up here.
    stage.advance(1.5);
    EXPECT_FALSE(game->isConfirmShown);
    // The same buttons serve the next power, so cancelling must leave them usable.
    EXPECT_TRUE(game->yesButton->isEnabled());
    EXPECT_TRUE(game->noButton->isEnabled());
    EXPECT_FLOAT_EQ(game->confirmPopup->getPositionY(), -game->confirmPopup->getContentSize().height / 2)
        << "the confirmation ends out of sight";
    EXPECT_EQ(stored("power_hammer"), 2) << "NO spends nothing";
    EXPECT_FALSE(game->powerArrowSprite->isVisible());
}

TEST_F(GameSceneTest, OneBackPressClosesOnlyTheTopmostPopup) {
    stage.store()->setIntegerForKey("power_hammer", 2);
    enum Up { kNothing, kPause, kConfirmation };
    const struct {
        Up up;
        bool pauseAfter, confirmationAfter;
    } cases[] = {
        {kNothing, true, false},       // the play scene opens its pause popup
        {kPause, false, false},        // the popup closes and the scene opens no other
        {kConfirmation, false, false}, // the power is cancelled, nothing opens
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.up));
        // Each case gets a new scene with nothing open, so what one case leaves behind does not
        // reach the next.
        play(kSparse);
        if (c.up == kPause) {
            game->backCall(nullptr);
            stage.step();
            ASSERT_EQ(stage.findAllType<GamePausePopup>().size(), 1u);
        } else if (c.up == kConfirmation) {
            stage.tapNode(game->hammerButton);
            stage.advance(0.8);
            ASSERT_TRUE(game->isConfirmShown);
        }
        stage.back();
        stage.advance(0.6);
        EXPECT_EQ(stage.findAllType<GamePausePopup>().size(), c.pauseAfter ? 1u : 0u);
        // The static flag has to agree with the popup actually found: set while it is open,
        // cleared once back has closed it.
        EXPECT_EQ(GamePausePopup::isGamePausePopupShow, c.pauseAfter);
        EXPECT_EQ(game->isConfirmShown, c.confirmationAfter);
        EXPECT_EQ(stored("power_hammer"), 2);
    }
    // The pause button opens no second popup while one is open.
    game->backCall(nullptr);
    stage.step();
    EXPECT_EQ(stage.findAllType<GamePausePopup>().size(), 1u);
}

TEST_F(GameSceneTest, ThePausePopupsYesLeavesForTheLevelMapWithoutTouchingLives) {
    stage.store()->setIntegerForKey("lives", 4);
    stamp::writeNow("last_life_time");  // the level map's lives clock starts now: it gives nothing back yet
    play(kSparse);
    game->backCall(nullptr);
    stage.step();
    GamePausePopup* pause = stage.findType<GamePausePopup>();
    ASSERT_NE(pause, nullptr);
    stage.tapNode(pause->yesButton);
    stage.advance(0.5);
    EXPECT_NE(stage.findType<LevelSelectionScene>(), nullptr);
    // The flag outlives the scene, so leaving through YES has to clear it for the next level
    // played.
    EXPECT_FALSE(GamePausePopup::isGamePausePopupShow);
    EXPECT_EQ(stored("lives"), 4);
}

TEST_F(GameSceneTest, ThePausePopupStopsATimeLevelsClockAndItsNoStartsItAgain) {
    Common::currentLevel = 61;  // a time level of 180 s
    // Not started through `play`, which would swap in a drawn board: this test runs the level's
    // own file.
    stage.run(GameScene::createScene());
    game = stage.findType<GameScene>();
    stage.advance(5);  // the watch flies away; the clock starts after 1.5 s more
    const int running = game->model.score().budgetLeft;
    ASSERT_LT(running, 180);
    game->backCall(nullptr);
    stage.step();
    // Four seconds would take several ticks off a running clock, so an unchanged count shows that
    // it stands still.
    stage.advance(4);
    EXPECT_EQ(game->model.score().budgetLeft, running) << "paused";
    GamePausePopup* pause = stage.findType<GamePausePopup>();
    ASSERT_NE(pause, nullptr);
    stage.tapNode(pause->noButton);
    // Leaves room for the button to act and for at least one tick. Only a lower count is asked
    // for, since the exact number depends on when the clock starts again.
    stage.advance(2.5);
    EXPECT_LT(game->model.score().budgetLeft, running) << "the clock goes on after No";
}
