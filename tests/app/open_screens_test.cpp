/*
 * Splits screen requests into a name and an argument, checks number arguments against a range and
 * looks screens up in a registry. The functions are called directly, without a stage. The registry
 * is shared, so the zz-test entry stays for later tests.
 */
#include <gtest/gtest.h>

#include "app/OpenScreens.h"

namespace {

TEST(OpenScreens, NamesAndArgumentsSplitAtTheFirstEquals) {
    struct Case {
        const char* text;
        const char* name;
        const char* arg;
    } cases[] = {{"map", "map", ""}, {"catch=3", "catch", "3"}, {"x=a=b", "x", "a=b"}, {"flower-level=", "flower-level", ""}};
    for (const Case& c : cases) {
        std::string name, arg;
        // "x=a=b" gives x and a=b; without an equals sign the argument comes back empty.
        open_screens::split(c.text, name, arg);
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(arg, c.arg) << c.text;
    }
}

TEST(OpenScreens, NumberArgumentsAreWholeAndInRange) {
    int v = -1;
    std::string error;
    EXPECT_TRUE(open_screens::parseNumberArg("catch", "15", 1, 15, v, error));
    EXPECT_EQ(v, 15);
    // 0 and 16 lie just outside the range, 99999999999 does not fit an int, and "3x" and " 3" show
    // that the whole text must be the number.
    for (const char* bad : {"", "0", "16", "3x", "-1", " 3", "99999999999"}) {
        error.clear();
        EXPECT_FALSE(open_screens::parseNumberArg("catch", bad, 1, 15, v, error)) << bad;
        EXPECT_NE(error.find("catch: expected a number from 1 to 15"), std::string::npos) << error;
    }
}

TEST(OpenScreens, TheHubRegistersItsScreensAndALaterEntryReplacesAnEarlierOne) {
    ASSERT_NE(open_screens::find("map"), nullptr);
    ASSERT_NE(open_screens::find("collection"), nullptr);
    EXPECT_EQ(open_screens::find("no-such-screen"), nullptr);

    open_screens::add({"zz-test", "", "first", nullptr});
    open_screens::add({"zz-test", "N", "second", nullptr});
    ASSERT_NE(open_screens::find("zz-test"), nullptr);
    EXPECT_EQ(open_screens::find("zz-test")->what, "second");
    const auto all = open_screens::all();
    // Strictly rising names prove both sorting and uniqueness, so the replaced entry is not listed
    // twice.
    for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].name, all[i].name);
}

}  // namespace
