/*
 * Checks the command line parser: each test hands parseOptions a list of arguments, then looks at
 * the Options it fills or at the error text it leaves. The tests cover the values that hold with
 * no flags, long command lines that must be read whole, and a table of refused ones. Clock text is
 * also read directly through parseClockText. The fixture sets the zone to UTC first, so the
 * expected epoch seconds can be fixed numbers on every machine.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "options.h"

namespace runner {
namespace {

class OptionsTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        // setenv changes only the environment; tzset makes the C library take the new zone up
        // before any time is converted.
        tzset();
    }
};

TEST_F(OptionsTest, DefaultsWithoutFlags) {
    Options o;
    std::string err;
    ASSERT_TRUE(parseOptions({}, o, err)) << err;
    EXPECT_EQ(o.width, 768);
    EXPECT_EQ(o.height, 1024);
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.shotsDir, "shots");
    EXPECT_TRUE(o.store.empty());
    EXPECT_TRUE(o.script.empty());
    // Without their flags these must all read as false, so a caller can tell "not given" from a
    // value that was given.
    EXPECT_FALSE(o.seed || o.clock || o.frames || o.hostVersion || o.hostDays);
    EXPECT_FALSE(o.fresh || o.dumpStore || o.noHost || o.hostLog || o.help);
}

TEST_F(OptionsTest, EveryFlagIsRead) {
    Options o;
    std::string err;
    // "-42" begins with a dash but follows --seed, so it must be taken as its value and not as
    // another flag.
    ASSERT_TRUE(parseOptions({"--size", "1080x1920", "--headless", "--script", "s.txt", "--shots", "out/d",
                              "--store", "/tmp/x.sqlite", "--fresh", "--assets", "mine", "--seed", "-42",
                              "--clock", "2026-03-01 08:30:15", "--frames", "120", "--dump-store", "--no-host",
                              "--host-version", "27", "--host-days", "3", "--host-log", "--open", "catch=3"},
                             o, err))
        << err;
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 1920);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.shotsDir, "out/d");
    EXPECT_EQ(o.store, "/tmp/x.sqlite");
    EXPECT_TRUE(o.fresh);
    EXPECT_EQ(o.assets, "mine");
    EXPECT_EQ(o.seed, -42);
    // A fatal check, because the next line dereferences the clock.
    ASSERT_TRUE(o.clock);
    EXPECT_DOUBLE_EQ(*o.clock, 1772353815.0);  // 2026-03-01 08:30:15 UTC
    EXPECT_EQ(o.frames, 120);
    EXPECT_TRUE(o.dumpStore);
    EXPECT_TRUE(o.noHost);
    EXPECT_EQ(o.hostVersion, 27);
    EXPECT_EQ(o.hostDays, 3);
    EXPECT_TRUE(o.hostLog);
    EXPECT_EQ(o.open, "catch=3");

    Options h;
    ASSERT_TRUE(parseOptions({"--help"}, h, err));
    EXPECT_TRUE(h.help);
    EXPECT_NE(helpText().find("--dump-store"), std::string::npos);
}

TEST_F(OptionsTest, BadFlagsAreRefusedWithWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each message is only a part of the expected error. "0x100" is refused for its zero width,
    // and "2026-02-30" must not roll over into March.
    const Case cases[] = {
        {{"--bogus"}, "unknown flag \"--bogus\""},
        {{"--size"}, "--size: missing value"},
        {{"--size", "768"}, "--size: expected WxH"},
        {{"--size", "0x100"}, "--size: expected WxH"},
        {{"--size", "100x-5"}, "--size: expected WxH"},
        {{"--size", "axb"}, "--size: expected WxH"},
        {{"--seed", "12a"}, "--seed: expected a whole number, got \"12a\""},
        {{"--frames", "0"}, "--frames: expected a frame count"},
        {{"--frames", "-3"}, "--frames: expected a frame count"},
        {{"--clock", "2026-01-01"}, "--clock: expected \"YYYY-MM-DD HH:MM:SS\""},
        {{"--clock", "2026-02-30 10:00:00"}, "--clock: expected"},
        {{"--clock", "2026-13-01 10:00:00"}, "--clock: expected"},
        {{"--clock", "2026-01-01 24:00:00"}, "--clock: expected"},
        {{"--clock", "2026-01-01 10:00:00 extra"}, "--clock: expected"},
        {{"--host-days", "-1"}, "--host-days: expected"},
        {{"--host-version", "x"}, "--host-version: expected a whole number"},
        {{"--script", ""}, "--script: expected a script file"},
        {{"--headless", "--store"}, "--store: missing value"},
        // The engine demo and the effect layers open by name now.
        {{"--demo"}, "unknown flag \"--demo\""},
        {{"--demo-effect", "2"}, "unknown flag \"--demo-effect\""},
    };
    for (const Case& c : cases) {
        Options o;
        // 1 is neither the default width nor one named in the table, so a reset or a half-applied
        // --size would show.
        o.width = 1;  // untouched on failure
        std::string err;
        EXPECT_FALSE(parseOptions(c.args, o, err)) << c.args[0];
        EXPECT_NE(err.find(c.message), std::string::npos) << c.args[0] << " -> " << err;
        EXPECT_EQ(o.width, 1);
    }
}

TEST_F(OptionsTest, ClockTextReadsInTheProcessZone) {
    double t = 0;
    ASSERT_TRUE(parseClockText("1970-01-01 00:00:00", t));
    EXPECT_DOUBLE_EQ(t, 0);
    ASSERT_TRUE(parseClockText("2024-02-29 23:59:59", t));  // a leap day
    // One second before 2024-03-01 00:00:00 UTC.
    EXPECT_DOUBLE_EQ(t, 1709251199.0);
    EXPECT_FALSE(parseClockText("2023-02-29 12:00:00", t));
    // Fields without their leading zeros are refused, even though the date itself exists.
    EXPECT_FALSE(parseClockText("2026-1-1 1:2:3", t));
}

}  // namespace
}  // namespace runner
