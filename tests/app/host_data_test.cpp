// What the host pushes and grants: comma lists, purchase goods, and the natives' store writes,
// which land on the engine thread at the next frame.

#include <gtest/gtest.h>

#include <climits>

#include "app/HostCallbacks.h"
#include "app/HostData.h"
#include "support/stage.h"

using Ints = std::vector<int>;

// values is the complete expected list, so a surplus zero from an empty piece fails just like a
// wrong number.
struct ListCase {
    const char* text;
    Ints values;
};

class CommaListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(CommaListTest, EmptyPiecesDroppedLeadingDigitsRead) {
    EXPECT_EQ(hostdata::readList(GetParam().text), GetParam().values) << GetParam().text;
}

// "abc" has no leading digits and yields 0 instead of vanishing; only empty pieces vanish. "-3"
// also yields 0, because the minus sign is not a digit and stops the reading at once.
INSTANTIATE_TEST_SUITE_P(Lists, CommaListTest,
                         ::testing::Values(ListCase{"", {}}, ListCase{"3,,4", {3, 4}}, ListCase{"5,,7", {5, 7}},
                                           ListCase{",1,", {1}}, ListCase{"abc", {0}}, ListCase{"12x,7", {12, 7}},
                                           ListCase{"-3", {0}},
                                           // Digit runs saturate at the int range instead of overflowing.
                                           ListCase{"99999999999,2", {INT_MAX, 2}}));

// The goods are increases over the starting stock, not final totals.
struct GrantCase {
    int item;
    int coins, bomb, hammer, hr, vr, both, sameNum;
};

class PurchaseGrantTest : public ::testing::TestWithParam<GrantCase> {};

TEST_P(PurchaseGrantTest, AddsTheItemsGoods) {
    eng::test::Stage stage;
    const GrantCase& c = GetParam();
    // A starting stock above zero tells adding from overwriting: item 0 must end at 100 + 1500 =
    // 1600 coins and 1 + 3 = 4 hammers.
    stage.store()->setIntegerForKey("total_count_coin", 100);
    stage.store()->setIntegerForKey("power_hammer", 1);
    // Only items 0 to 7 exist. For 8 and -1 the grant reports false, and their all-zero rows make
    // the checks below demand an unchanged stock.
    EXPECT_EQ(hostdata::grantPurchase(c.item), c.item >= 0 && c.item <= 7);
    EXPECT_EQ(stage.store()->getIntegerForKey("total_count_coin"), 100 + c.coins);
    EXPECT_EQ(stage.store()->getIntegerForKey("power_bomb"), c.bomb);
    EXPECT_EQ(stage.store()->getIntegerForKey("power_hammer"), 1 + c.hammer);
    EXPECT_EQ(stage.store()->getIntegerForKey("power_hr"), c.hr);
    EXPECT_EQ(stage.store()->getIntegerForKey("power_vr"), c.vr);
    EXPECT_EQ(stage.store()->getIntegerForKey("power_both"), c.both);
    EXPECT_EQ(stage.store()->getIntegerForKey("power_sameNum"), c.sameNum);
}

// Items 5 to 7 bring coins alone, and the last two cases sit just outside the valid range on
// either side.
INSTANTIATE_TEST_SUITE_P(Items, PurchaseGrantTest,
                         ::testing::Values(GrantCase{0, 1500, 0, 3, 0, 0, 0, 0}, GrantCase{1, 2000, 1, 3, 0, 0, 0, 1},
                                           GrantCase{2, 5000, 0, 4, 0, 4, 2, 3}, GrantCase{3, 12000, 0, 8, 4, 4, 4, 5},
                                           GrantCase{4, 30000, 10, 10, 10, 10, 10, 10},
                                           GrantCase{5, 5000, 0, 0, 0, 0, 0, 0}, GrantCase{6, 15000, 0, 0, 0, 0, 0, 0},
                                           GrantCase{7, 50000, 0, 0, 0, 0, 0, 0}, GrantCase{8, 0, 0, 0, 0, 0, 0, 0},
                                           GrantCase{-1, 0, 0, 0, 0, 0, 0, 0}));

TEST(PurchaseGrant, TotalsCloseToTheIntRangeStopAtItsEnd) {
    // The host's gold push may leave any total; a grant on top never wraps it negative.
    eng::test::Stage stage;
    // Item 4 adds 30000 coins and 10 of each power, so both this total and the hammers would pass
    // INT_MAX.
    stage.store()->setIntegerForKey("total_count_coin", INT_MAX - 100);
    stage.store()->setIntegerForKey("power_hammer", INT_MAX - 1);
    // A negative total is added to as it stands, not raised to zero first: -5 + 10 gives 5.
    stage.store()->setIntegerForKey("power_bomb", -5);
    EXPECT_TRUE(hostdata::grantPurchase(4));
    EXPECT_EQ(stage.store()->getIntegerForKey("total_count_coin"), INT_MAX);
    EXPECT_EQ(stage.store()->getIntegerForKey("power_hammer"), INT_MAX);
    EXPECT_EQ(stage.store()->getIntegerForKey("power_bomb"), 5);
}

namespace {
// GoogleTest builds a new fixture for each test, so no stored value carries over from one test to
// the next.
struct CallbackFixture : ::testing::Test {
    eng::test::Stage stage;
    // A plain scene runs before any callback fires, so that stage.step() has a frame to drive.
    void SetUp() override { stage.run(eng::Scene::create()); }
    // The default of -1 tells a key that was never written from one that holds 0.
    int get(const std::string& key, int def = -1) { return stage.store()->getIntegerForKey(key, def); }
};
}  // namespace

using HostPushTest = CallbackFixture;

TEST_F(HostPushTest, NativesActOnTheEngineThreadAtTheNextFrame) {
    HostCallbacks::saveScore("abc", "10,20,30");
    // Nothing may be stored before the frame runs; a callback that wrote at once would fail here.
    EXPECT_FALSE(stage.store()->hasKey("abc_score"));
    stage.step();
    EXPECT_EQ(stage.store()->getStringForKey("abc_score"), "10,20,30");
}

TEST_F(HostPushTest, AccountIdTextIsOpaqueKeyData) {
    // The quote and semicolon must stay part of the key. The second save, under a plain id, shows
    // that the store still takes writes afterwards.
    const std::string id = "x'; DROP TABLE settings; --";
    HostCallbacks::saveScore(id, "1");
    stage.step();
    EXPECT_EQ(stage.store()->getStringForKey(id + "_score"), "1");
    HostCallbacks::saveScore("abc", "2");
    stage.step();
    EXPECT_EQ(stage.store()->getStringForKey("abc_score"), "2");
}

TEST_F(HostPushTest, StatusListStoresAtMostNineInOrder) {
    // Seeds a key that must end up overwritten by the list's ninth value.
    stage.store()->setIntegerForKey("without power level key", 77);
    HostCallbacks::saveAchievementStatus("1,2,3,4,5,6,7,8,9,10,11,12");
    stage.step();
    const auto& keys = hostdata::statusKeys();
    // Values 10, 11 and 12 have no key and are dropped.
    ASSERT_EQ(keys.size(), 9u);
    // Position decides the key: the value at index 0 is 1, the one at index 8 is 9.
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(get(keys[i]), int(i) + 1) << keys[i];
    HostCallbacks::saveAchievementStatus("5,6");  // fewer values leave the other keys as they were
    stage.step();
    EXPECT_EQ(get("star"), 5);
    EXPECT_EQ(get("without power level key"), 9);
}

TEST_F(HostPushTest, PowersAndGoldReplaceTheLocalValues) {
    stage.store()->setIntegerForKey("total_count_coin", 900);
    stage.store()->setIntegerForKey("power_hr", 4);
    // The empty piece is dropped and does not hold a place, so 7 goes to the second power, the
    // hammer. No third value remains, so power_hr keeps its 4. The gold replaces 900 and is not
    // added to it.
    HostCallbacks::savePowersAndGoldEgg("5,,7", 1234);
    stage.step();
    EXPECT_EQ(get("power_bomb"), 5);
    EXPECT_EQ(get("power_hammer"), 7);
    EXPECT_EQ(get("power_hr"), 4);
    EXPECT_EQ(get("total_count_coin"), 1234);
}

TEST_F(HostPushTest, AchievementsStoreEveryValueByIndex) {
    // The index comes first in the key, and a 0 is stored like any other value. Index 3 was not
    // sent, so its key stays missing and reads as -1.
    HostCallbacks::saveAchievement("2,0,3");
    stage.step();
    EXPECT_EQ(get("0savedAchievement"), 2);
    EXPECT_EQ(get("1savedAchievement"), 0);
    EXPECT_EQ(get("2savedAchievement"), 3);
    EXPECT_EQ(get("3savedAchievement"), -1);
}

TEST_F(HostPushTest, APurchaseWithNoMatchingScreenStillGrants) {
    // The running scene is a bare one with no purchase handling, so the 15000 coins of item 6 must
    // come from the callback itself.
    HostCallbacks::purchaseCompleted(6);
    stage.step();
    EXPECT_EQ(get("total_count_coin", 0), 15000);
}
