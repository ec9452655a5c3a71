// The reaction trainer on the stage: the countdown, the measured time from "GO" gone to the first
// lower-half tap, the taps that must not count, the flying marker, the result box and its buttons.

#include <gtest/gtest.h>

#include <string>

#include "duel/GameTraining.h"
#include "duel/StartGame.h"
#include "duel_stage.h"

using eng::Vec2;

namespace {

// Either side of 512, the middle of the default 768x1024 frame.
const Vec2 kLower(384, 200), kUpper(384, 800);

struct TrainingFixture : ::testing::Test {
    duel_test::DuelStage stage;
    GameTraining* trainer = nullptr;

    // The script is set before the scene is made, so the wait comes from it. The wait is the draw
    // mod 10: 12 gives 2 s. A single draw repeats for every later wait.
    void open(long draw) {
        stage.scriptDraws({draw});
        stage.run(GameTraining::createScene());
        trainer = stage.findType<GameTraining>();
        ASSERT_NE(trainer, nullptr);
        stage.step();
    }
    /// Frames until "GO" has gone and the clock runs.
    void untilArmed() {
        // The longest wait is 9 s, so READY, START and GO take about 9.6 s and fit in the 15 s
        // limit. Reaching the limit is not reported here; the caller's checks have to catch it.
        for (int frames = 0; !trainer->clock().armed() && frames < 60 * 15; ++frames) stage.step();
    }
    /// A finger lands (and lifts a frame later).
    void tap(Vec2 p) {
        // Takes two frames, one with the finger down and one after it lifts. Tests that add up
        // times must count them.
        stage.touchDown(p);
        stage.step();
        stage.touchUp(p);
        stage.step();
    }
    /// The text of the result box, empty while there is none.
    std::string result() const {
        eng::Sprite* plate = stage.sprite("btn_label.png");
        if (!plate || plate->getChildren().empty()) return "";
        return static_cast<eng::Label*>(plate->getChildren().front())->getString();
    }
};

using Training = TrainingFixture;

TEST_F(Training, TheCountdownArmsTheClockAPointOneSecondAfterGo) {
    open(12);  // a wait of 2 s
    const uint64_t opened = stage.director()->getFrameCount();
    EXPECT_TRUE(stage.logged("our value is 2"));
    ASSERT_NE(stage.label("READY"), nullptr);
    EXPECT_EQ(stage.label("READY")->getPosition(), Vec2(384, 512));
    // The checks fall at about 0.4, 0.6, 2.4 and 2.55 s. READY lasts 0.5 s, START the drawn 2 s
    // and GO 0.1 s, so each check lands inside its own text.
    stage.advance(0.4);
    EXPECT_EQ(stage.label("READY")->getScale(), 1.0f) << "no animation";
    stage.advance(0.2);
    EXPECT_EQ(stage.label("READY"), nullptr);
    EXPECT_NE(stage.label("START"), nullptr);
    stage.advance(1.8);
    EXPECT_NE(stage.label("START"), nullptr);
    stage.advance(0.15);
    EXPECT_NE(stage.label("GO"), nullptr);
    EXPECT_FALSE(trainer->clock().armed());
    untilArmed();
    EXPECT_NEAR(double(stage.director()->getFrameCount() - opened) / 60.0, 0.5 + 2 + 0.1, 2 / 60.0);
    EXPECT_EQ(stage.label("GO"), nullptr);

    // The figure and the hidden marker in the lower part of the screen.
    eng::Sprite* marker = stage.sprite("life.png");
    eng::Sprite* figure = stage.sprite("spr4.png");
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(marker->getPosition(), Vec2(384, 0.1f * 1024));
    // The marker lies on the figure with opacity 0 and a higher z-order, so it is ready to appear
    // in front of it.
    EXPECT_EQ(figure->getPosition(), marker->getPosition());
    EXPECT_EQ(marker->getOpacity(), 0);
    EXPECT_GT(marker->getLocalZOrder(), figure->getLocalZOrder());
}

TEST_F(Training, TheTimeRunsFromGoGoneToTheFirstLowerHalfTap) {
    struct Case {
        const char* name;
        double upperTapAt;  // < 0: none
        double lowerTapAt;
        const char* shows;
    } cases[] = {
        {"half a second", -1, 0.5, "0.500000"},
        {"an upper-half tap on the way", 0.25, 0.5, "0.500000"},
        {"a quick one", -1, 0.2, "0.200000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a new trainer on the same stage, and `trainer` follows it.
        open(0);
        untilArmed();
        if (c.upperTapAt >= 0) {
            stage.advance(c.upperTapAt);
            stage.touchDown(kUpper);
            stage.step();
            stage.touchUp(kUpper);
            // The upper tap has used one frame, which is taken off here, so the lower tap still
            // lands 0.5 s after arming: 0.25 + 1/60 + (0.25 - 1/60).
            stage.advance(c.lowerTapAt - c.upperTapAt - 1 / 60.0);
        } else {
            stage.advance(c.lowerTapAt);
        }
        tap(kLower);
        EXPECT_FALSE(trainer->clock().running());
        // The box appears about 2 s after the tap, so its text cannot be read sooner.
        stage.advance(2.1);
        EXPECT_EQ(result(), c.shows);
    }
}

TEST_F(Training, LowerHalfTapsBeforeTheClockRunsChangeNothing) {
    open(1);
    // READY lasts 0.5 s, so 0.3 s is still inside it.
    stage.advance(0.3);
    tap(kLower);  // during READY
    while (!stage.label("GO")) stage.step();
    tap(kLower);  // during the 0.1 s of GO
    EXPECT_FALSE(trainer->clock().armed());
    untilArmed();
    EXPECT_TRUE(trainer->clock().running()) << "the clock still starts after GO";
    stage.advance(1.0);
    tap(kLower);
    stage.advance(2.1);
    // Exactly the second waited after arming: neither early tap stopped the clock or shifted its
    // start.
    EXPECT_EQ(result(), "1.000000");
}

TEST_F(Training, UpperHalfTapsNeverStopTheClock) {
    open(0);
    untilArmed();
    for (int i = 0; i < 5; ++i) tap(kUpper);
    EXPECT_TRUE(trainer->clock().running());
    stage.advance(3);
    // A stopped clock would have brought up the box by now, about 2 s after the tap.
    EXPECT_EQ(result(), "");
    // Five taps of two frames each add 10/60 s to the 3 s, so about 3.1667 s.
    EXPECT_NEAR(trainer->clock().elapsed(), 3 + 10 / 60.0, 1e-3);
}

TEST_F(Training, TheMarkerFliesOffTheTopAndTheResultBoxComesDown) {
    open(0);
    untilArmed();
    stage.advance(0.4);
    stage.touchDown(kLower);
    stage.step();
    stage.touchUp(kLower);
    eng::Sprite* marker = stage.sprite("life.png");
    stage.advance(0.04);
    EXPECT_EQ(marker->getOpacity(), 255);
    EXPECT_EQ(marker->getPosition(), Vec2(384, 0.1f * 1024)) << "waits a moment before it flies";
    stage.advance(1.0);
    EXPECT_GT(marker->getPosition().y, 0.4f * 1024);
    stage.advance(0.95);
    // About 2 s after the tap the marker is still short of its end at 1034.24 and there is no box;
    // 0.1 s later the marker has arrived and the box exists.
    EXPECT_LT(marker->getPosition().y, 1.01f * 1024);
    EXPECT_EQ(stage.button("LEARN AGAIN"), nullptr);
    stage.advance(0.1);
    EXPECT_EQ(marker->getPosition(), Vec2(384, 1.01f * 1024));
    eng::MenuItem* again = stage.button("LEARN AGAIN");
    ASSERT_NE(again, nullptr);
    eng::Node* box = again->getParent()->getParent();
    EXPECT_EQ(box->getContentSize(), eng::Size(540, 400));
    EXPECT_GT(box->getPosition().y, 1024) << "starts above the screen";
    EXPECT_EQ(stage.label(result())->getFontSize(), 20);
    stage.advance(1.0);
    // One second takes the box from above the screen to its resting place at (153.6, 307.2).
    EXPECT_EQ(box->getPosition(), Vec2(0.2f * 768, 0.3f * 1024));
    EXPECT_NE(stage.button("BACK"), nullptr);

    // A second lower-half tap after the result shows no second box.
    tap(kLower);
    stage.advance(2.5);
    EXPECT_EQ(stage.sprites("btn_label.png").size(), 1u);
}

TEST_F(Training, LearnAgainDrawsANewWaitAndBackLeavesForTheStartScreen) {
    // The first screen draws 4 and the next one 7, so a restart that kept the old wait would never
    // log 7.
    stage.scriptDraws({4, 7});
    stage.run(GameTraining::createScene());
    trainer = stage.findType<GameTraining>();
    stage.step();
    untilArmed();
    tap(kLower);
    // About 2 s until the box appears and 1 s for its drop, so the button is at rest when it is
    // pressed.
    stage.advance(3.2);
    ASSERT_TRUE(stage.press("LEARN AGAIN"));
    stage.step();
    auto* fresh = stage.findType<GameTraining>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, trainer);
    EXPECT_TRUE(stage.logged("our value is 4"));
    EXPECT_TRUE(stage.logged("our value is 7"));
    EXPECT_EQ(stage.sprite("btn_label.png"), nullptr);
    EXPECT_FALSE(fresh->clock().armed());

    // untilArmed() reads `trainer`, which still points to the replaced screen until this line.
    trainer = fresh;
    untilArmed();
    tap(kLower);
    stage.advance(3.2);
    ASSERT_TRUE(stage.press("BACK"));
    stage.step();
    EXPECT_NE(stage.findType<StartGame>(), nullptr);
    EXPECT_EQ(stage.findType<GameTraining>(), nullptr);
}

// The middle line belongs to the lower half, and it is the middle of what the frame shows.
TEST(TrainingSplit, TheLowerHalfIsTheLowerHalfOfTheVisibleArea) {
    // The tall frame shows heights 0 to 1024 and the wide one 296 to 728, so the middle is 512 in
    // both. On the wide frame 400 is more than half the visible height of 432, yet still below the
    // middle.
    struct Case {
        eng::Size frame;
        float y;
        bool stops;
    } cases[] = {
        {{1080, 1920}, 512, true},  {{1080, 1920}, 512.5f, false}, {{1080, 1920}, 100, true},
        {{1920, 1080}, 400, true},  {{1920, 1080}, 600, false},    {{1920, 1080}, 512, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.frame.width)) + "x" + std::to_string(int(c.frame.height)) +
                     " y=" + std::to_string(c.y));
        duel_test::DuelStage framed(c.frame);
        framed.scriptDraws({0});
        framed.run(GameTraining::createScene());
        auto* screen = framed.findType<GameTraining>();
        ASSERT_NE(screen, nullptr);
        // With no wait the clock arms after about 0.6 s, well within these 2 s; the assertion
        // after the loop reports a countdown that never ends.
        for (int i = 0; i < 60 * 2 && !screen->clock().armed(); ++i) framed.step();
        ASSERT_TRUE(screen->clock().armed());
        framed.touchDown(Vec2(384, c.y));
        framed.step();
        // The finger is still down here, so landing alone has to stop the clock.
        EXPECT_EQ(!screen->clock().running(), c.stops);
    }
}

}  // namespace
