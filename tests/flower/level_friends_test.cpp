// The friends of a level from the host's JSON texts: well-formed, malformed and wrongly typed
// fixtures, the ordering by score, and ids that may not name a file or key.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "flower/FriendPhoto.h"
#include "flower/LevelFriends.h"
#include "support/stage.h"

using friends::LevelFriend;
using friends::levelFriends;

namespace {

const char* kMe = R"({"id":"me","name":"Me"})";

// Stands in for the stored score lists and notes each id it is asked for, so a test can prove that
// an id was never looked up. An unknown id gives an empty text, the same answer as for a friend
// without scores. The returned function holds this object's address, so the Lookup must outlive
// it.
struct Lookup {
    std::map<std::string, std::string> lists;
    std::set<std::string> asked;
    std::function<std::string(const std::string&)> fn() {
        return [this](const std::string& id) {
            asked.insert(id);
            auto it = lists.find(id);
            return it == lists.end() ? std::string() : it->second;
        };
    }
};

// Flattens the list to text such as "Bob=200 Ann=200", so one comparison checks names, scores and
// order together. It prints the score text; scoreValue is checked separately.
std::string names(const std::vector<LevelFriend>& list) {
    std::string out;
    for (const LevelFriend& e : list) out += (out.empty() ? "" : " ") + e.name + "=" + e.score;
    return out;
}

}  // namespace

TEST(LevelFriendsTest, EntriesAboveZeroInScoreOrderLaterEqualsFirst) {
    Lookup scores{{{"a1", "100,200,300"}, {"b2", "50,200"}, {"c3", ""}, {"d4", "9"}, {"e5", "1,,250"}}, {}};
    const char* friends = R"({"data":[{"id":"a1","name":"Ann"},{"id":"b2","name":"Bob"},{"id":"c3","name":"Cid"},
                                     {"id":"d4","name":"Dee"},{"id":"e5","name":"Eve"}]})";
    // Level 2: Ann 200, Bob 200, Cid has no list, Dee's list is too short, Eve's empty piece is dropped.
    auto list = levelFriends(kMe, friends, 2, 3, "150", scores.fn());
    // Ann and Bob tie at 200 and Ann comes first in the JSON, so Bob standing before her shows
    // that a later equal goes in front.
    EXPECT_EQ(names(list), "Eve=250 Bob=200 Ann=200 Me=150");
    // A level past the last unlocked one: the player's own score counts as 0.
    list = levelFriends(kMe, friends, 3, 2, "150", scores.fn());
    EXPECT_EQ(names(list), "Ann=300");
    EXPECT_EQ(list[0].id, "a1");
    EXPECT_EQ(list[0].scoreValue, 300);
}

TEST(LevelFriendsTest, MalformedAndWronglyTypedTextsAddNothingAndSkipOnlyTheirEntries) {
    // The list for "7" is there on purpose: if the numeric id 7 were turned into text, the entry
    // Num would show up with 900. The last case uses the same list with a proper string id.
    Lookup scores{{{"ok", "700"}, {"7", "900"}}, {}};
    const struct {
        const char* what;
        const char* user;
        const char* friends;
        const char* shown;
    } cases[] = {
        {"not JSON", "{oops", "[[[", ""},
        {"empty texts", "", "", ""},
        {"user an array", R"([{"id":"me","name":"Me"}])", R"({"data":[]})", ""},
        {"user id a number", R"({"id":7,"name":"Me"})", "", ""},
        {"user without a name", R"({"id":"me"})", "", ""},
        {"friends an array", kMe, R"([{"id":"ok","name":"Ok"}])", "Me=5"},
        {"data an object", kMe, R"({"data":{"id":"ok","name":"Ok"}})", "Me=5"},
        {"data a string", kMe, R"({"data":"ok"})", "Me=5"},
        {"entries of every wrong type", kMe,
         R"({"data":[1,"ok",null,[],{"id":7,"name":"Num"},{"id":"ok","name":false},{"name":"NoId"},
                     {"id":"ok","name":"Ok"}]})",
         "Ok=700 Me=5"},
        {"a string id of digits", kMe, R"({"data":[{"id":"7","name":"Seven"}]})", "Seven=900 Me=5"},
    };
    // The player's own score is 5 throughout, so "Me=5" shows that damaged friends data leaves the
    // player's entry alone, and an empty result shows that the user text was refused.
    for (const auto& c : cases) EXPECT_EQ(names(levelFriends(c.user, c.friends, 1, 1, "5", scores.fn())), c.shown) << c.what;
}

TEST(LevelFriendsTest, AnIdThatMayNotNameAFileIsNeitherLookedUpNorShown) {
    // The two ids with a path have scores of 500 and would head the list if they were let through.
    Lookup scores{{{"../x", "500"}, {"a/b", "500"}, {"good_id-9", "40"}}, {}};
    // The two lengths mark the limit: 64 characters are accepted and 65 refused.
    const std::string tooLong(65, 'a');
    const std::string longest(64, 'b');
    scores.lists[longest] = "60";
    const std::string friends = R"({"data":[{"id":"../x","name":"Dots"},{"id":"a/b","name":"Slash"},)"
                                R"({"id":"","name":"Empty"},{"id":"a b","name":"Blank"},{"id":")" +
                                tooLong + R"(","name":"Long"},{"id":"good_id-9","name":"Good"},{"id":")" + longest +
                                R"(","name":"Longest"}]})";
    const auto list = levelFriends("", friends, 1, 1, "0", scores.fn());
    EXPECT_EQ(names(list), "Longest=60 Good=40");
    // The list alone could hide a lookup whose result was thrown away. The recorded ids show that
    // the refused ones, among them the empty id and the one with a blank, never reached the score
    // source.
    EXPECT_EQ(scores.asked, (std::set<std::string>{"good_id-9", longest}));
}

TEST(LevelFriendsTest, DeeplyNestedTextsAddNothingAndDoNotExhaustTheStack) {
    Lookup scores{{{"ok", "700"}}, {}};
    // 200,000 open brackets would exhaust the stack of a parser that recurses once per level
    // without a limit.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    const std::string deepData = R"({"data":)" + deep + "}";
    const std::string deepMember = R"({"data":[{"id":"ok","name":"Ok","x":)" + deep + "}]}";
    EXPECT_EQ(names(levelFriends(deep, deepData, 1, 1, "5", scores.fn())), "");
    EXPECT_EQ(names(levelFriends(kMe, deepData, 1, 1, "5", scores.fn())), "Me=5");
    // The deep value sits in a member the list does not need, so the entry around it still counts.
    EXPECT_EQ(names(levelFriends(kMe, deepMember, 1, 1, "5", scores.fn())), "Ok=700 Me=5");
}
