// The friends strip's entries from the host's JSON texts: well-formed, malformed and wrongly typed
// fixtures, the ordering, and ids that could reach outside the photo folder.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/files.h"
#include "flower/FriendList.h"
#include "flower_stage.h"

using flower::friendEntries;
using flower::FriendEntry;

namespace {

class FriendListTest : public testing::Test {
protected:
    flower_test::FlowerStage stage;
    void SetUp() override {
        stage.store()->setIntegerForKey("last_unlock_Level_flower", 5);
        stage.store()->setIntegerForKey("3levelScore", 4000);
    }
    static std::vector<std::string> names(const std::vector<FriendEntry>& list) {
        std::vector<std::string> out;
        for (const FriendEntry& e : list) out.push_back(e.name + ":" + std::to_string(e.score));
        return out;
    }
};

const char* const kMe = R"({"id": "me01", "name": "Me"})";

}  // namespace

TEST_F(FriendListTest, EntriesComeBestFirstWithTheirScoreOfTheLevel) {
    stage.store()->setStringForKey("ann_score", "100,200,9000,4");
    stage.store()->setStringForKey("bob_score", "1,,2,4000");  // empty pieces drop: part 3 is 4000
    stage.store()->setStringForKey("cy_score", "5,5");          // no part 3: 0, left out
    const auto list = friendEntries(
        kMe, R"({"data": [{"id": "ann", "name": "Ann"}, {"id": "bob", "name": "Bob"}, {"id": "cy", "name": "Cy"}]})", 3);
    // Bob's 4000 equals the player's and was listed after it: it goes before.
    EXPECT_EQ(names(list), (std::vector<std::string>{"Ann:9000", "Bob:4000", "Me:4000"}));
}

TEST_F(FriendListTest, ALevelBeyondTheLastUnlockedScoresZeroForThePlayer) {
    stage.store()->setIntegerForKey("7levelScore", 5000);
    EXPECT_TRUE(friendEntries(kMe, "", 7).empty());
    EXPECT_EQ(names(friendEntries(kMe, "", 5)).size(), 0u) << "no score stored for level 5";
}

TEST_F(FriendListTest, MalformedAndWronglyTypedTextsAddNoEntries) {
    stage.store()->setStringForKey("ann_score", "1,2,3000");
    const struct {
        const char* user;
        const char* friends;
        size_t entries;
    } cases[] = {
        {"not json", "{also not", 0},
        {"[1, 2]", R"({"data": "ann"})", 0},                          // not an object; data not an array
        {R"({"id": 7, "name": "Me"})", R"({"data": [5, "x", null]})", 0},  // id not a text; entries not objects
        {R"({"name": "Me"})", R"({"data": [{"id": ["ann"]}, {"name": "Ann"}]})", 0},
        {kMe, R"({"data": [{"id": "ann", "name": 3}, {"id": "ann"}]})", 3},  // a name of the wrong type is left empty
        {"", R"([{"id": "ann"}])", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " / " + c.friends);
        EXPECT_EQ(friendEntries(c.user, c.friends, 3).size(), c.entries);
    }
}

TEST_F(FriendListTest, IdsThatCouldNameAPathOutsideAreNeverLookedUp) {
    const struct {
        const char* id;
        bool safe;
    } ids[] = {
        {"1234567890", true}, {"a_b-C", true}, {"../x", false}, {"a/b", false}, {"a.b", false},
        {"", false}, {"x y", false}, {"%s%s", false}, {"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijkl", true},
        {"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklm", false},  // 65 characters
    };
    for (const auto& i : ids) EXPECT_EQ(flower::isSafeFriendId(i.id), i.safe) << '"' << i.id << '"';

    // A score stored under the unsafe id's key is not read; its photo is the default one.
    stage.store()->setStringForKey("../x_score", "1,2,9999");
    EXPECT_TRUE(friendEntries("", R"({"data": [{"id": "../x", "name": "X"}]})", 3).empty());
    FriendEntry bad;
    bad.id = "../x";
    EXPECT_EQ(flower::friendPhoto(bad), "default_fb_photo.png");

    FriendEntry good;
    good.id = "ann";
    good.safeId = true;
    EXPECT_EQ(flower::friendPhoto(good), "default_fb_photo.png") << "no photo saved yet";
    const std::string path = eng::FileUtils::getInstance()->getWritablePath() + "ann.jpg";
    std::ofstream(path) << "jpeg";
    EXPECT_EQ(flower::friendPhoto(good), path);
}
