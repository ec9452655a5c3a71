// The friend data the host leaves in the store, read as plain rules: lists, entries, ids fit for a
// file name, accepted passes, and where friends stand on the level map.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flower/FriendLists.h"

namespace {

using Pieces = std::vector<std::string>;

TEST(FriendLists, ListsDropEmptyPieces) {
    struct Case {
        const char* text;
        Pieces pieces;
    };
    const Case cases[] = {{"", {}},          {",", {}},
                          {",,a,,b,", {"a", "b"}}, {"a", {"a"}},
                          {"1:Ann,2:Ben", {"1:Ann", "2:Ben"}}};
    for (const Case& c : cases) EXPECT_EQ(friends::split(c.text, ','), c.pieces) << c.text;
}

TEST(FriendLists, AnEntryIsUsedOnlyWithExactlyTwoParts) {
    struct Case {
        const char* text;
        bool valid;
        const char* id;
        const char* name;
    };
    const Case cases[] = {{"101:Ann", true, "101", "Ann"}, {"101::Ann", true, "101", "Ann"},
                          {"101", false, "", ""},          {"101:Ann:x", false, "", ""},
                          {":Ann", false, "", ""},         {"", false, "", ""}};
    for (const Case& c : cases) {
        const friends::Entry e = friends::parseEntry(c.text);
        EXPECT_EQ(e.valid, c.valid) << c.text;
        EXPECT_EQ(e.id, c.id) << c.text;
        EXPECT_EQ(e.name, c.name) << c.text;
    }
}

TEST(FriendLists, OnlyPlainIdsNameAFileOrAStoreKey) {
    struct Case {
        std::string id;
        bool safe;
    };
    const Case cases[] = {
        {"1234567890", true}, {"abc_DEF-09", true}, {std::string(64, 'a'), true},
        {"", false},          {std::string(65, 'a'), false}, {"../x", false},
        {"a/b", false},       {"a.b", false},     {"a b", false}, {"\xc3\xa9", false}, {"a\\b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(friends::isSafeId(c.id), c.safe);
        EXPECT_EQ(friends::scoreKey(c.id), c.safe ? c.id + "_score" : "");
        EXPECT_EQ(friends::photoPath("/data/", c.id), c.safe ? "/data/" + c.id + ".jpg" : "");
    }
}

TEST(FriendLists, TheFifthAcceptedPassOpensTheGateAndEmptiesTheList) {
    struct Case {
        const char* stored;
        Pieces listed;
        bool opens;
        const char* after;
    };
    const Case cases[] = {
        {"1,2,3", {"4", "5"}, true, ""},
        {"1,2,3,4", {"5", "6"}, false, "1,2,3,4,5,6"},  // past five: the gate stays shut
        {"", {"1", "2", "3", "4", "5"}, true, ""},
        {",1,,2,", {"3"}, false, "1,2,3"},
        {"1,2,3,4", {"", "5"}, true, ""},  // a pass without an id adds nothing
        {"", {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const friends::Accepted a = friends::acceptPasses(c.stored, c.listed);
        EXPECT_EQ(a.opensGate, c.opens);
        EXPECT_EQ(a.stored, c.after);
    }
}

TEST(FriendLists, FriendsStandOnTheLevelOfTheirScoreCount) {
    std::vector<std::string> looked;
    auto scores = [&looked](const std::string& id) -> std::string {
        looked.push_back(id);
        if (id == "a") return "5,6,7";
        if (id == "c") return ",";
        if (id == "d") return "9";
        return "";
    };
    std::string many;
    for (int i = 0; i < 60; ++i) many += "100,";
    auto scoresWithMany = [&](const std::string& id) { return id == "b" ? many : scores(id); };

    const auto users = friends::levelUsers(12, "me", "a,b,c,../x,d,", scoresWithMany);
    EXPECT_EQ(users[11], "me,");
    EXPECT_EQ(users[2], "a,");
    EXPECT_EQ(users[49], "b,");  // 60 scores: level 50
    EXPECT_EQ(users[0], "d,");
    size_t placed = 0;
    for (const std::string& u : users) placed += friends::split(u, ',').size();
    EXPECT_EQ(placed, 4u);  // c has no score, ../x is never looked up
    for (const std::string& id : looked) EXPECT_TRUE(friends::isSafeId(id)) << id;

    // The player stands on level 50 at most, and on level 1 for a stored value below 1.
    EXPECT_EQ(friends::levelUsers(77, "me", "", scores)[49], "me,");
    EXPECT_EQ(friends::levelUsers(0, "me", "", scores)[0], "me,");
    // Several on one level keep their order.
    EXPECT_EQ(friends::levelUsers(3, "me", "a", scores)[2], "me,a,");
}

}  // namespace
