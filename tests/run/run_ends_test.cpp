// The run play screen's ends: the clocks, the Classic win, time up, the result popup and the
// continue after a reward video, reached through the host's callback.

#include <gtest/gtest.h>

#include "app/CustomMenuItemImage.h"
#include "app/HostCallbacks.h"
#include "engine/jni_bridge.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/progress.h"
#include "engine/skeleton.h"
#include "run/GameOverPopupRun.h"
#include "run/GamePausePopUpRun.h"
#include "support/run_stage.h"

namespace {

using eng::test::RunStage;

// Each test gets a fresh stage and must call start() before it uses screen. Popups are looked up
// anew each time, since they come and go during a test and a kept pointer could outlive its node.
struct RunEndsTest : ::testing::Test {
    RunStage stage;
    GameScreenRun* screen = nullptr;

    void start(int mode, int difficulty = 1) {
        // The difficulty and the ice columns are set before play() builds the screen that is to
        // use them.
        stage.store()->setIntegerForKey(run::difficultyKey(mode), difficulty);
        RunStage::iceColumns({}, 2);  // every ice block in the middle column
        screen = stage.play(mode);
    }
    GameOverPopupRun* popup() const { return stage.findType<GameOverPopupRun>(); }
    /// Good taps on the coming row's ice block, each with its row cycle.
    void goodTaps(int n) {
        for (int i = 0; i < n; ++i) {
            TileSprite* ice = stage.coming(2);
            // A failed ASSERT in a helper leaves only the helper, not the test that called it.
            ASSERT_NE(ice, nullptr);
            stage.tapTile(ice);
            // Lets the row cycle finish, so the next coming(2) finds the following row; n taps
            // take n * 0.15 s of play.
            stage.advance(0.15);
        }
    }
    /// A tap on the coming row's empty left tile, then the failed row and its popup.
    void failOnEmptyTile() {
        // start() puts the ice in column 2, so column 1 is empty and the tap is a wrong one.
        stage.tapTile(stage.coming(1));
        stage.advance(1.5);
        ASSERT_TRUE(screen->isGameOver());
        ASSERT_NE(popup(), nullptr);
    }
    void videoCompletes() {
        HostCallbacks::rewardVideoCompleted();
        stage.step(2);
    }
    void pressContinue() {
        ASSERT_NE(popup()->continueButton, nullptr);
        stage.tapNode(popup()->continueButton);
        // Gives the button time to act; no video has completed yet, so a test must still call
        // videoCompletes() to get its continue.
        stage.advance(0.35);
    }
};

TEST_F(RunEndsTest, AContinueAfterTheVideoGivesTheTapBackOnceAndTheNextTapResumes) {
    start(CLASSIC);
    goodTaps(3);
    failOnEmptyTile();
    // Classic counts down from 50: three good taps leave 47, and the wrong one takes it to 46.
    EXPECT_EQ(screen->scoreLabel->getString(), "46");
    // A completion nobody asked for, sent while the popup with its continue button is showing.
    videoCompletes();
    EXPECT_TRUE(screen->isGameOver()) << "no continue before the popup's button asked for one";
    EXPECT_NE(popup(), nullptr);

    pressContinue();
    EXPECT_EQ(eng::JniBridge::callLog().back().method, "showRewardedVideo");
    videoCompletes();
    EXPECT_EQ(popup(), nullptr) << "the continue removes the popup";
    EXPECT_FALSE(screen->isGameOver());
    EXPECT_TRUE(screen->isPaused());
    EXPECT_TRUE(screen->controller()->continued);
    EXPECT_EQ(screen->scoreLabel->getString(), "47") << "the wrong tap is given back";
    TileSprite* again = stage.coming(2);
    EXPECT_EQ(again->caption->getString(), "Continue");
    EXPECT_EQ(screen->difficultyBackground->getFileName(), "continue_tile.png");
    // The popup has gone and the continue is used up, so this second completion finds nothing to
    // act on.
    videoCompletes();
    EXPECT_FALSE(screen->isGameOver()) << "a repeated completion changes nothing";

    stage.back();
    stage.step(2);
    EXPECT_EQ(stage.screen(), screen) << "after a continue the back key waits for the next tap";
    // Copied before the tap, so that the later comparison shows the clock moving on from where it
    // had stopped.
    const float clock = screen->model().clock;
    stage.tapTile(again);
    EXPECT_FALSE(screen->isPaused());
    EXPECT_EQ(screen->scoreLabel->getString(), "46");
    stage.advance(0.3);
    EXPECT_GT(screen->model().clock, clock) << "the clock runs again";
    EXPECT_FALSE(screen->isGameOver());

    failOnEmptyTile();
    EXPECT_EQ(popup()->continueButton, nullptr) << "a continued game has no second continue";
    videoCompletes();
    EXPECT_TRUE(screen->isGameOver());
    EXPECT_NE(popup(), nullptr);
}

TEST_F(RunEndsTest, ALateCompletionAfterThePopupWentChangesNothing) {
    start(ZEN);
    goodTaps(2);
    failOnEmptyTile();
    pressContinue();
    videoCompletes();
    ASSERT_FALSE(screen->isGameOver());
    // The resumed game fails again with its new popup; a late completion of the first video
    // now meets a popup that never asked for one.
    stage.tapTile(stage.coming(2));
    // One row cycle after the tap that resumes the game, so that the next wrong tap falls on a new
    // row.
    stage.advance(0.15);
    failOnEmptyTile();
    videoCompletes();
    EXPECT_TRUE(screen->isGameOver());
    EXPECT_NE(popup(), nullptr);
    // Two completions were sent but the line is logged once: only the first was acted on.
    EXPECT_EQ(stage.countLogged("Game screen On Video Completed"), 1u);
}

TEST_F(RunEndsTest, ZenTimeUpEndsWithoutAContinue) {
    start(ZEN, 1);
    // The first tap sets the clock going, so the 14.9 s below are counted from here.
    stage.tapTile(stage.coming(2));
    stage.advance(14.9);
    EXPECT_FALSE(screen->isGameOver());
    // After 14.9 of 15 s a tenth of a second is left, about 0.67 % of the bar; the tolerance
    // allows for the size of a frame.
    EXPECT_NEAR(screen->timeBar->getPercentage(), 0.1 / 15 * 100, 0.5);
    stage.advance(0.2);
    EXPECT_TRUE(screen->isGameOver());
    EXPECT_EQ(screen->timeLabel->getString(), "0.000");
    EXPECT_FALSE(screen->isPaused());
    EXPECT_NE(stage.find([](const eng::Node* n) {
                  auto* s = dynamic_cast<const eng::Sprite*>(n);
                  return s && s->getFileName() == "time up.png";
              }),
              nullptr);
    EXPECT_EQ(popup(), nullptr);
    stage.advance(2.1);
    ASSERT_NE(popup(), nullptr) << "the result follows 2 s after time up";
    EXPECT_EQ(popup()->continueButton, nullptr);
    // Even a completion the host sends on its own does not bring back a game without a clock.
    videoCompletes();
    EXPECT_TRUE(screen->isGameOver());
}

TEST_F(RunEndsTest, ClassicWinsAtItsTargetWithStarsAndNoContinue) {
    start(CLASSIC, 1);
    // 49 of the 50 tiles, which leaves 1 on the label; the tap after the checks is the winning
    // one.
    goodTaps(49);
    EXPECT_EQ(screen->scoreLabel->getString(), "1");
    EXPECT_FALSE(screen->isGameOver());
    stage.tapTile(stage.coming(2));
    stage.advance(0.2);
    EXPECT_TRUE(screen->isGameOver());
    EXPECT_EQ(screen->scoreLabel->getString(), "0");
    // Kept to compare twice: with the clock half a second later and with the stored best score.
    const float time = screen->controller()->time;
    EXPECT_GT(time, 0);
    EXPECT_EQ(stage.findAllType<eng::ParticleSystem>().size(), 2u) << "two bursts of stars";
    stage.advance(0.5);
    EXPECT_EQ(screen->controller()->time, time) << "the clock stopped at the win";
    // Together with the waits above, 0.2 + 0.5 + 1.1 = 1.8 s have passed since the winning tap.
    stage.advance(1.1);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->continueButton, nullptr);
    EXPECT_FLOAT_EQ(stage.store()->getFloatForKey("best_score_2_1"), time) << "a first finish is a best";
    videoCompletes();
    EXPECT_TRUE(screen->isGameOver());
}

TEST_F(RunEndsTest, RelayEarnsTenSecondsAtItsTargetAndDrawsTheBarFull) {
    start(RELAY, 1);
    // 40 taps at 0.15 s each use about 6 s, less than the 10 s the bonus gives back.
    goodTaps(40);
    stage.step();
    EXPECT_EQ(screen->bonusLabel->getString(), "+ 10 Sec");
    EXPECT_GT(screen->model().clock, 10) << "40 quick jumps leave more than 10 s after the bonus";
    EXPECT_FLOAT_EQ(screen->timeBar->getPercentage(), 100) << "above 100 % the bar is drawn full";
    EXPECT_FALSE(screen->isGameOver());
}

TEST_F(RunEndsTest, TheBackKeyClosesThePausePopupAndTheGameStaysPaused) {
    start(ARCADE);
    stage.tapTile(stage.coming(2));
    screen->showPausePopUp();
    ASSERT_TRUE(GamePausePopUpRun::isPopupOpen);
    GamePausePopUpRun* pause = stage.findType<GamePausePopUpRun>();
    ASSERT_NE(pause, nullptr);
    stage.advance(0.6);
    EXPECT_EQ(pause->panel->getPosition(), eng::Vec2(384, 512)) << "dropped in to the middle";
    // Read while the popup is open, so an equal value after it has closed shows that the rows did
    // not move in between.
    const float y = stage.tile(3)->getPositionY();

    // Two presses while it leaves: the second runs the same way out, and nothing is left behind.
    stage.back();
    // Three frames are too few for the popup to be gone, so the second press meets it on its way
    // out.
    stage.step(3);
    stage.back();
    stage.advance(0.7);
    EXPECT_EQ(stage.findType<GamePausePopUpRun>(), nullptr);
    EXPECT_FALSE(GamePausePopUpRun::isPopupOpen);
    EXPECT_EQ(stage.screen(), screen) << "the key closed the popup, it did not leave";
    EXPECT_TRUE(screen->isPaused());
    EXPECT_EQ(stage.tile(3)->getPositionY(), y) << "the rows stand still";
    stage.back();
    stage.step(2);
    EXPECT_EQ(stage.screen(), screen) << "paused, the back key does nothing";
}

TEST_F(RunEndsTest, AVideoWhileTheRunIsGoingChangesNothing) {
    start(ARCADE);
    stage.tapTile(stage.coming(2));
    ASSERT_FALSE(screen->isGameOver());
    // The run is still going and no popup has asked for a video, so this completion must leave it
    // as it is.
    videoCompletes();
    EXPECT_FALSE(screen->isGameOver());
    EXPECT_FALSE(screen->controller()->continued);
    EXPECT_FALSE(stage.logged("Game screen: no continue is waiting for this video")) << "not even asked";
}

}  // namespace
