// The level map's rules: lives caught up from the stamp, the one-second tick, the daily gold box's
// fill, the gates and where the map scrolls.

#include <gtest/gtest.h>

#include "app/TimeStamp.h"
#include "flower/LevelMapRules.h"

using namespace flower;

namespace {
// 12:00:00 on some day, in stamp hours.
const Time_HMS kNow{227772, 0, 0};

Time_HMS secondsBefore(long long seconds) {
    const long long total = (long long)kNow.hours * 3600 - seconds;
    const long long hours = total >= 0 ? total / 3600 : -((-total + 3599) / 3600);
    const long long rest = total - hours * 3600;
    return Time_HMS{int(hours), int(rest / 60), int(rest % 60)};
}
}  // namespace

TEST(LivesClockTest, LivesComeBackOnePer1800SecondsAndAllAfter8999) {
    const struct {
        int stored;
        long long since;
        int lives, toNext;
    } cases[] = {
        {2, 0, 2, 1800},
        {2, 1799, 2, 1},
        {2, 1800, 3, 1800},
        {2, 3599, 3, 1},
        {0, 5 * 1800 - 1, 4, 1},   // 8,999 s: four lives back
        {0, 5 * 1800, 5, 1800},     // 9,000 s: all five
        {4, 7200, 5, 1800},         // at most five
        {0, 200000000, 5, 1800 - 200000000 % 1800},
        {6, 0, 5, 1800},            // a win on a full set left six
        {-3, 1800, 1, 1800},        // a damaged count reads as none
    };
    for (const auto& c : cases) {
        const LivesClock clock = catchUpLives(c.stored, secondsBefore(c.since), kNow);
        EXPECT_EQ(clock.lives, c.lives) << c.stored << " lives, " << c.since << " s";
        EXPECT_EQ(clock.secondsToNextLife, c.toNext) << c.stored << " lives, " << c.since << " s";
        // The new stamp lies the part of a life already counted before now.
        EXPECT_EQ(stamp::format(clock.stamp), stamp::format(secondsBefore(1800 - c.toNext)));
    }
}

TEST(LivesClockTest, AStampAheadOfTheClockTakesNoLifeAndRestartsTheCountdown) {
    // A clock set back by an hour, a daylight-saving fall-back, the day after a leap year's 31
    // December (23 hours back) and a stamp written far ahead.
    for (long long ahead : {1LL, 3600LL, 23 * 3600LL, 400LL * 24 * 3600}) {
        const LivesClock clock = catchUpLives(3, secondsBefore(-ahead), kNow);
        EXPECT_EQ(clock.lives, 3) << ahead;
        EXPECT_EQ(clock.secondsToNextLife, 1800) << ahead;
        EXPECT_EQ(stamp::format(clock.stamp), stamp::format(kNow)) << ahead;
    }
    EXPECT_EQ(catchUpLives(0, secondsBefore(-3 * 3600), kNow).lives, 0);
}

TEST(LivesClockTest, AnUnwrittenStampGivesEveryLifeBack) {
    const LivesClock clock = catchUpLives(1, stamp::parse(""), kNow);
    EXPECT_EQ(clock.lives, 5);
    EXPECT_TRUE(clock.full());
}

TEST(LivesClockTest, TheTickBringsALifeBackWhenTheCountdownEnds) {
    LivesClock clock;
    clock.lives = 3;
    clock.secondsToNextLife = 2;
    EXPECT_FALSE(tickLives(clock));
    EXPECT_EQ(clock.secondsToNextLife, 1);
    EXPECT_TRUE(tickLives(clock));
    EXPECT_EQ(clock.lives, 4);
    EXPECT_EQ(clock.secondsToNextLife, 1800);
    for (int s = 0; s < 1799; ++s) EXPECT_FALSE(tickLives(clock));
    EXPECT_TRUE(tickLives(clock));
    EXPECT_EQ(clock.lives, 5);
    EXPECT_FALSE(tickLives(clock)) << "a full set gains nothing";
    EXPECT_EQ(clock.lives, 5);
}

TEST(LivesClockTest, StampsMoveBackWithBorrowing) {
    EXPECT_EQ(stamp::format(stampBefore({100, 10, 30}, 20)), "100:10:10");
    EXPECT_EQ(stamp::format(stampBefore({100, 10, 30}, 45)), "100:9:45");
    EXPECT_EQ(stamp::format(stampBefore({100, 0, 5}, 1799)), "99:30:6");
    EXPECT_EQ(countdownText(1), "00:01");
    EXPECT_EQ(countdownText(1800), "30:00");
    EXPECT_EQ(countdownText(754), "12:34");
}

TEST(GoldBoxTest, FillsFiftyADayUpTo250AndNeverAddsTheSameDaysTwice) {
    const struct {
        int stored, days, fill, picture;
    } cases[] = {
        {0, 0, 0, 0},     {0, 1, 50, 1},     {50, 1, 50, 1},  // a second build on the same day adds nothing
        {100, 1, 100, 2}, {50, 2, 100, 2},   {230, 1, 230, 4}, {230, 5, 250, 5},
        {0, 9, 250, 5},   {0, -4, 0, 0},     {900, 0, 250, 5}, {-20, 1, 50, 1},
        {0, 2147483647, 250, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(goldBoxFill(c.stored, c.days), c.fill) << c.stored << " stored, " << c.days << " days";
        EXPECT_EQ(goldBoxPicture(goldBoxFill(c.stored, c.days)), c.picture);
    }
    // Five builds on day two stay at 100.
    int box = 0;
    for (int build = 0; build < 5; ++build) box = goldBoxFill(box, 2);
    EXPECT_EQ(box, 100);
}

TEST(GateRulesTest, AGateWaitsAfterItsLevelIsWonAndIsPassedOnceALevelBeyondOpens) {
    const struct {
        int last, cleared;
        int waiting;  // the gate that can be tapped, 0 for none
        int passed;   // gates already open
    } cases[] = {
        {1, 0, 0, 0},  {15, 0, 0, 0}, {15, 1, 1, 0}, {16, 1, 0, 1},  {30, 1, 0, 1},
        {30, 2, 2, 1}, {45, 3, 3, 2}, {46, 3, 0, 3}, {50, 3, 0, 3},  {14, 1, 0, 0},
    };
    for (const auto& c : cases) {
        int passed = 0;
        for (int gate = 1; gate <= 3; ++gate) {
            EXPECT_EQ(gateWaiting(gate, c.last, c.cleared), gate == c.waiting) << c.last << "/" << c.cleared;
            passed += gatePassed(gate, c.last);
        }
        EXPECT_EQ(passed, c.passed) << c.last;
        EXPECT_EQ(gateToOpen(c.last, c.cleared), c.waiting) << c.last << "/" << c.cleared;
    }
    // Outside the gate levels (a popup calling at the wrong time) nothing may open.
    for (int last : {-15, 0, 1, 14, 60, 75, 900}) EXPECT_EQ(gateToOpen(last, last / 15), 0) << last;
    EXPECT_EQ(starsForGate(1), 30);
    EXPECT_EQ(starsForGate(2), 58);
    EXPECT_EQ(starsForGate(3), 80);
    EXPECT_EQ(starsForGate(0), 0);
    EXPECT_EQ(starsForGate(4), 0);
}

TEST(LevelMapLayoutTest, TheCurrentButtonIsCentredWithoutScrollingBelowTheMap) {
    EXPECT_EQ(scrollOffsetFor(222, 3122, 1024), 0);          // level 1: the map's bottom
    EXPECT_EQ(scrollOffsetFor(936, 3122, 1024), -424);       // level 17 at the view's middle
    EXPECT_EQ(scrollOffsetFor(5000, 3122, 1024), -2610);     // clamped to the content height
    EXPECT_EQ(bottomStripY(0), 0);
    EXPECT_EQ(bottomStripY(-150), -50);
    EXPECT_EQ(bottomStripY(-2000), -300);
    EXPECT_EQ(bottomStripY(80), 0);
    EXPECT_EQ(lastMapLevel(73), 50);
    EXPECT_EQ(lastMapLevel(0), 1);
}

TEST(LevelMapLayoutTest, EveryFourthBuildAsksForAnInterstitial) {
    int count = 1;
    std::vector<int> due;
    for (int build = 1; build <= 9; ++build) {
        int next = 0;
        if (interstitialDue(count, next)) due.push_back(build);
        count = next;
    }
    EXPECT_EQ(due, (std::vector<int>{4, 8}));
}
