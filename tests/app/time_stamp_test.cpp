// Stored times: the hours formula, elapsed seconds across year ends, and the stamp text reader.

#include <gtest/gtest.h>

#include <climits>

#include "app/Common.h"
#include "app/TimeStamp.h"
#include "support/stage.h"

namespace {
// Pins the engine clock to a written time and reads it back through Common::getCurrentTime(),
// which gives hours, minutes and seconds counted from 2000. The tests feed such stamps to the
// difference function, the text writer and reader, and the stored-key helpers. The clock is
// shared, so each call moves it for whatever reads the time next. The hour count takes a year as
// 365 days, which explains the odd results expected around leap years.
Time_HMS at(const char* clock) {
    eng::sys::setFixedClock(eng::test::Stage::parseClock(clock));
    return Common::getCurrentTime();
}
}  // namespace

TEST(TimeStampTest, HoursSince2000In365DayYears) {
    eng::test::Stage stage;
    Time_HMS t = at("2001-01-01 00:00:00");
    // One year is 365 * 24 = 8760 hours. Minutes and seconds are written without padding, "0" and
    // not "00".
    EXPECT_EQ(stamp::format(t), "8760:0:0");
    t = at("2026-03-04 05:06:07");
    EXPECT_EQ(t.minutes, 6);
    EXPECT_EQ(t.seconds, 7);
    // 126 is 2026 counted from 1900, 62 is the zero-based day of 4 March (31 + 28 + 3), and 876000
    // is the 100 years of 8760 hours up to 2000. The result is 229253.
    EXPECT_EQ(t.hours, 126 * 8760 + 62 * 24 + 5 - 876000);
}

struct Elapsed {
    const char* from;
    const char* to;
    int seconds;
};

class ElapsedTest : public ::testing::TestWithParam<Elapsed> {};

TEST_P(ElapsedTest, SecondsFromTheStampToNow) {
    eng::test::Stage stage;
    Time_HMS from = at(GetParam().from);
    Time_HMS to = at(GetParam().to);
    EXPECT_EQ(Common::getTimeDiffInSeconds(to, from), GetParam().seconds);
}

// The first row is two days plus 1:30:15, which is 5415 seconds. In the second, 364 * 24 + 23
// hours into 2025 is one hour short of the 8760 at which 2026 begins.
INSTANTIATE_TEST_SUITE_P(
    Clock, ElapsedTest,
    ::testing::Values(Elapsed{"2026-05-01 10:00:00", "2026-05-03 11:30:15", 2 * 86400 + 5415},
                      Elapsed{"2025-12-31 23:00:00", "2026-01-01 00:00:00", 3600},
                      // A leap year's 31 December has yday 365 and runs into the next 1 January.
                      Elapsed{"2024-12-31 23:00:00", "2025-01-01 00:00:00", -23 * 3600},
                      Elapsed{"2024-12-31 00:00:00", "2025-01-01 00:00:00", 0},
                      // A clock set back gives a negative time, unchanged.
                      Elapsed{"2026-05-01 10:00:00", "2026-05-01 09:00:00", -3600}));

TEST(TimeStampTest, DifferenceBorrowsAndGoesNegative) {
    // One hour less 59 minutes less 45 seconds: 3600 - 3540 - 45 = 15.
    EXPECT_EQ(Common::getTimeDiffInSeconds({10, 0, 5}, {9, 59, 50}), 15);
    EXPECT_EQ(Common::getTimeDiffInSeconds({9, 59, 50}, {10, 0, 5}), -15);
    // Far-apart stamps saturate instead of overflowing.
    EXPECT_EQ(Common::getTimeDiffInSeconds({INT_MAX, 0, 0}, {0, 0, 0}), INT_MAX);
    EXPECT_EQ(Common::getTimeDiffInSeconds({0, 0, 0}, {INT_MAX, 59, 59}), INT_MIN);
}

struct Parsed {
    const char* text;
    Time_HMS t;
};

class StampParseTest : public ::testing::TestWithParam<Parsed> {};

TEST_P(StampParseTest, LeadingDigitsOfTheFirstThreePieces) {
    Time_HMS t = stamp::parse(GetParam().text);
    EXPECT_EQ(t.hours, GetParam().t.hours) << GetParam().text;
    EXPECT_EQ(t.minutes, GetParam().t.minutes) << GetParam().text;
    EXPECT_EQ(t.seconds, GetParam().t.seconds) << GetParam().text;
}

// A piece without a leading digit reads as 0, so "abc" and "-5" both do, while "5x" gives 5. A
// number too large for an int becomes INT_MAX, and a fourth piece is ignored.
INSTANTIATE_TEST_SUITE_P(Texts, StampParseTest,
                         ::testing::Values(Parsed{"", {0, 0, 0}}, Parsed{"8760:0:0", {8760, 0, 0}},
                                           Parsed{"230000:59:7", {230000, 59, 7}},
                                           Parsed{"12:34", {12, 34, 0}},  // missing parts read as 0
                                           Parsed{"12", {12, 0, 0}}, Parsed{"abc:5x:9", {0, 5, 9}},
                                           Parsed{"1:2:3:4", {1, 2, 3}},
                                           // Every ':' separates: an empty piece is a 0 in its place.
                                           Parsed{"8760::5", {8760, 0, 5}}, Parsed{"::7", {0, 0, 7}},
                                           Parsed{"1::", {1, 0, 0}},
                                           Parsed{"99999999999999:1:1", {INT_MAX, 1, 1}},
                                           Parsed{"-5:3:2", {0, 3, 2}}));

TEST(TimeStampTest, WriterAndReaderShareTheStoreKey) {
    eng::test::Stage stage;
    stage.setClock("2026-07-01 08:30:00");
    stamp::writeNow("TIME_FOR_LAST_HELTH");
    // The clock has not moved since the write, so formatting the current time again must give the
    // same text.
    EXPECT_EQ(stage.store()->getStringForKey("TIME_FOR_LAST_HELTH"), stamp::format(Common::getCurrentTime()));
    stage.away(125);
    EXPECT_EQ(stamp::secondsSince("TIME_FOR_LAST_HELTH"), 125);
    // A key never written reads as the start of 2000: many years ago.
    EXPECT_GT(stamp::secondsSince("TIME_FOR_SPIN_START"), 26 * 365 * 86400);
}
