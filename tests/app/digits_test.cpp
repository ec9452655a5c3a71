// The one reader of numbers in outside text: exact within the int range, saturating past it.

#include <gtest/gtest.h>

#include <climits>

#include "app/Digits.h"

namespace {

struct Case {
    const char* text;
    int leading;  // readLeadingInt
    int signedValue;  // readSignedInt
};

TEST(Digits, LeadingDigitsAndTheSignedFormReadExactlyAndSaturate) {
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"7", 7, 7},
        {"42abc", 42, 42},
        {"12 34", 12, 12},
        {"0000000000000000000000042", 42, 42},  // a long run of zeros is still a small value
        {"2147483647", INT_MAX, INT_MAX},
        {"2147483646x", INT_MAX - 1, INT_MAX - 1},
        {"2147483648", INT_MAX, INT_MAX},
        {"99999999999999999999999999", INT_MAX, INT_MAX},
        {"-5", 0, -5},
        {"-2147483648", 0, INT_MIN},
        {"-2147483649", 0, INT_MIN},
        {"-99999999999999999999999999", 0, INT_MIN},
        {"+7", 0, 7},
        {" \t\r\n12", 0, 12},  // only the signed form skips blanks
        {"-", 0, 0},
        {"+-3", 0, 0},
        {"- 3", 0, 0},
        {"3\r", 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(digits::readLeadingInt(c.text), c.leading) << '"' << c.text << '"';
        EXPECT_EQ(digits::readSignedInt(c.text), c.signedValue) << '"' << c.text << '"';
    }
}

TEST(Digits, AViewReadsOnlyItsOwnCharacters) {
    const std::string_view list = "12,34";
    EXPECT_EQ(digits::readLeadingInt(list.substr(3)), 34);
    EXPECT_EQ(digits::readLeadingInt(list.substr(0, 1)), 1);
}

}  // namespace
