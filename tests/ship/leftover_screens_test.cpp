// The template's leftover test screens: the mock title panel and its hidden test buttons (clocks
// whose ring and seconds label are missing at first, the egg row, the falling coin, the counter),
// the number board and the picture grid.

#include <gtest/gtest.h>

#include <string>

#include "ship/LeaderBoard.h"
#include "ship/MyHelloWorld.h"
#include "ship/Test.h"
#include "ship_stage.h"

using eng::Vec2;
using shiptest::ShipStage;

namespace {

// Drives the title panel, the number board and the picture grid on a ShipStage, mostly by calling
// the panel's handlers directly, since all but two of its buttons are hidden. Time is advanced by
// hand, and the results are read from the panel's fields, its labels and the store. openHello()
// must run before anything that uses hello or rings(), because both refer to the panel opened
// last. The number board passes its choice to the picture grid through the stored key image_show.
class LeftoverScreens : public testing::Test {
protected:
    MyHelloWorld* openHello() {
        hello = stage.open<MyHelloWorld>();
        return hello;
    }
    // The tree is searched anew on each call because the clock replaces its ring every minute, so
    // a pointer kept from an earlier call may no longer be valid.
    std::vector<eng::ProgressTimer*> rings() const { return stage.findAllType<eng::ProgressTimer>(hello); }

    ShipStage stage;
    MyHelloWorld* hello = nullptr;
};

TEST_F(LeftoverScreens, OnlyTheStartAndCloseButtonsShowAndStartOpensTheBoard) {
    openHello();
    int shown = 0;
    // Each visible item adds 1 and each hidden one adds 0.
    for (eng::MenuItem* item : stage.findAllType<eng::MenuItem>(hello)) shown += item->isVisible();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(hello->valueLabel->getString(), "200");
    EXPECT_EQ(hello->captionLabel->getString(), "ORLEVA -261");
    stage.tapNode(hello->startButton);
    stage.step();
    EXPECT_NE(stage.screen<LeaderBoard>(), nullptr);
}

TEST_F(LeftoverScreens, TheCloseButtonQuits) {
    openHello();
    eng::MenuItemImage* close = stage.buttonOf("CloseNormal.png");
    ASSERT_NE(close, nullptr);
    const eng::Rect box = close->getBoundingBox();
    // The right edge at 768 and the bottom edge at 0 put the button in the lower right corner of
    // the screen.
    EXPECT_FLOAT_EQ(box.maxX(), 768);
    EXPECT_FLOAT_EQ(box.minY(), 0);
    stage.tapNode(close);
    stage.step();
    EXPECT_TRUE(stage.director()->isQuitRequested());
}

TEST_F(LeftoverScreens, ThePlainClockTicksWithoutItsMissingRingAndLabel) {
    openHello();
    hello->timestarting(nullptr);
    // The clock ticks once a second, and the extra half second keeps the check well away from the
    // next tick.
    stage.advance(59.5);  // 59 ticks: no ring yet, and no seconds label ever
    EXPECT_EQ(hello->clockSeconds, 59);
    EXPECT_TRUE(rings().empty());
    EXPECT_EQ(hello->captionLabel->getString(), "ORLEVA -261");
    // The 60th tick turns the seconds back to 0 and the minutes to 1, and only then is the first
    // ring made.
    stage.advance(1.0);
    EXPECT_EQ(hello->clockSeconds, 0);
    EXPECT_EQ(hello->captionLabel->getString(), "1:");
    ASSERT_EQ(rings().size(), 1u);
    EXPECT_EQ(rings()[0]->getSprite()->getFileName(), "AB.png");
    EXPECT_EQ(rings()[0]->getPosition(), Vec2(0.7f * 768, 0.9f * 1024));

    // Paused, the clock stands; started again it goes on from there.
    hello->timepauseing(nullptr);
    stage.advance(5.0);
    EXPECT_EQ(hello->clockSeconds, 0);
    EXPECT_TRUE(hello->clockPaused);
    hello->timestarting(nullptr);
    stage.advance(2.05);
    EXPECT_EQ(hello->clockSeconds, 2);
    EXPECT_FALSE(hello->clockPaused);
    // This clock lives in the panel's fields alone; key_sec belongs to the stored clock tested
    // next.
    EXPECT_FALSE(stage.store()->hasKey("key_sec"));
}

TEST_F(LeftoverScreens, TheStoredClockKeepsItsTimeAndItsRingEmptiesOverAMinute) {
    openHello();
    hello->timestarting_default(nullptr);
    stage.advance(3.05);
    EXPECT_EQ(stage.stored("key_sec"), 3);
    EXPECT_TRUE(rings().empty());
    // 60.05 seconds in all, just past the tick that completes the first minute.
    stage.advance(57.0);
    EXPECT_EQ(stage.stored("key_sec"), 0);
    EXPECT_EQ(stage.stored("key_min"), 1);
    EXPECT_EQ(hello->captionLabel->getString(), "1:");
    ASSERT_EQ(rings().size(), 1u);
    eng::ProgressTimer* ring = rings()[0];
    EXPECT_NEAR(ring->getPercentage(), 100, 2);
    // Half a minute later it is half empty: each tick runs it down over the seconds left.
    stage.advance(30.0);
    EXPECT_NEAR(ring->getPercentage(), 50, 3);
    stage.advance(30.0);  // the next minute: the old ring goes, a full one comes
    EXPECT_EQ(stage.stored("key_min"), 2);
    // Exactly one ring shows that the old one was removed and not left beneath the new one.
    ASSERT_EQ(rings().size(), 1u);
    EXPECT_NEAR(rings()[0]->getPercentage(), 100, 2);
}

TEST_F(LeftoverScreens, TheStoredClockRollsOverItsHoursAndDay) {
    openHello();
    // At 23:59:59 a single tick carries through seconds, minutes and hours, and the hour goes back
    // to 0 instead of 24.
    hello->clockMinutes = 59;
    hello->clockSeconds = 59;
    hello->clockHours = 23;
    hello->timestarting_default(nullptr);
    stage.advance(1.05);
    EXPECT_EQ(stage.stored("key_min"), 0);
    EXPECT_EQ(stage.stored("key_hour"), 0);
    EXPECT_EQ(hello->captionLabel->getString(), "0:");
    EXPECT_EQ(hello->valueLabel->getString(), "0");
    // The fields are changed while the clock runs, and the next tick counts on from them, taking
    // the hour from 0 to 1. The caption shows the minutes and the value label shows the hours.
    hello->clockMinutes = 59;
    hello->clockSeconds = 59;
    stage.advance(1.0);
    EXPECT_EQ(stage.stored("key_hour"), 1);
    EXPECT_EQ(hello->valueLabel->getString(), "1");
}

TEST_F(LeftoverScreens, TheEggRowLaysFourEggsThenClearsThem) {
    openHello();
    hello->LeftButton(nullptr);
    auto eggs = [this] { return stage.spritesOf("collect egg.png", hello).size() - 5u; };  // 5: the hidden buttons
    std::vector<size_t> counts;
    for (int s = 1; s <= 26; ++s) {
        stage.advance(1.0);
        counts.push_back(eggs());
    }
    // An egg every sixth tick, at 0.2, 0.4, 0.6 and 0.8 of the width; the tick after the fourth clears them.
    EXPECT_EQ(counts[5], 1u);
    EXPECT_EQ(counts[11], 2u);
    EXPECT_EQ(counts[17], 3u);
    EXPECT_EQ(counts[23], 4u);
    EXPECT_EQ(counts[24], 0u);
    hello->BottomButton(nullptr);
    // Longer than the six ticks between eggs, so a row that was still running would have laid one.
    stage.advance(10.0);
    EXPECT_EQ(eggs(), 0u);
}

// The position is the last digit of the draw in tenths of the width: 13 gives 0.3. Draws of 0 and
// 1 would fall near the left edge and give 0.4 instead.
TEST_F(LeftoverScreens, TheFallingCoinKeepsToTheMiddleOfTheScreen) {
    const struct {
        long draw;
        float x;
    } cases[] = {{5, 0.5f}, {13, 0.3f}, {9, 0.9f}, {1, 0.4f}, {0, 0.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        // A constant source makes the position predictable. The draw is copied into the lambda, so
        // it does not depend on the loop variable.
        eng::sys::setRandomSource([draw = c.draw] { return draw; });
        openHello();
        const std::string before = hello->valueLabel->getString();
        hello->randonButton1(nullptr);
        stage.advance(2.05);
        ASSERT_TRUE(hello->fallingCoin);
        EXPECT_FLOAT_EQ(hello->fallingCoin->getPositionX(), c.x * 768);
        // The start button stays disabled while a coin falls, which keeps it to one coin at a
        // time.
        EXPECT_FALSE(hello->coinStartButton->isEnabled());
        stage.advance(1.3);
        EXPECT_FALSE(hello->fallingCoin);
        EXPECT_EQ(hello->valueLabel->getString(), "1");
        EXPECT_TRUE(hello->coinStartButton->isEnabled());
    }
}

// The label shows 200 when the panel opens, yet two presses give 2, so the count comes from the
// stored value and not from the label.
TEST_F(LeftoverScreens, TheCounterStoresEachPress) {
    openHello();
    hello->levelupdate_func(nullptr);
    hello->levelupdate_func(nullptr);
    EXPECT_EQ(stage.stored("scene_label_value"), 2);
    EXPECT_EQ(hello->valueLabel->getString(), "2");
}

TEST_F(LeftoverScreens, NumberSevenShowsNinePicturesAndTheBackButtonDoesNothing) {
    LeaderBoard* board = stage.open<LeaderBoard>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(stage.findAllType<eng::Menu>(board->grid).size(), 60u);
    EXPECT_NE(stage.labelWith("60", board->grid), nullptr);
    stage.tapNode(board->backButton);
    stage.step();
    EXPECT_EQ(stage.screen<LeaderBoard>(), board);

    eng::Node* seven = stage.findByTag(7, board->grid);
    ASSERT_NE(seven, nullptr);
    // The numbers run three to a row, so 7 = 2 * 3 + 1 opens the third row.
    EXPECT_NEAR(seven->getPositionX(), 0.15 * 768, 1e-3);  // row 3, column 1
    EXPECT_NEAR(seven->getPositionY(), 0.45 * 1024, 1e-3);
    stage.tapNode(seven);
    stage.step();
    EXPECT_EQ(stage.stored("image_show"), 7);
    ::Test* pictures = stage.screen<::Test>();
    ASSERT_NE(pictures, nullptr);
    // The grid fills whole rows of three, so 7 is rounded up to 9 pictures.
    EXPECT_EQ(stage.spritesOf("spr3.png").size(), 9u);
}

// The stored count is rounded up to full rows and kept between 0 and 60: 4 shows 6, 100000 shows
// 60 and -4 shows none. A value outside that range is also logged once under its key.
TEST_F(LeftoverScreens, ThePictureCountComesFromTheStoreWithinTheGrid) {
    const struct {
        int stored;
        size_t shown;
    } cases[] = {{0, 0}, {3, 3}, {4, 6}, {60, 60}, {100000, 60}, {-4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        stage.store()->setIntegerForKey("image_show", c.stored);
        // Without this, lines logged for an earlier case would be counted again.
        stage.clearLog();
        // The leading :: is needed because the fixture derives from testing::Test, so a plain Test
        // here would name that base class and not the screen.
        stage.open<::Test>();
        EXPECT_EQ(stage.spritesOf("spr3.png").size(), c.shown);
        EXPECT_EQ(stage.countLogged("image_show"), c.stored < 0 || c.stored > 60 ? 1u : 0u);
    }
}

}  // namespace
