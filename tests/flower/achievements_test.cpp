// The flower achievements: each category's row and claim at tiers 0..3, host-written tiers out of
// range, values past every goal, the Busy Buyer counter, the gold counter and the map's badge.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/CustomMenuItemImage.h"
#include "engine/label.h"
#include "engine/progress.h"
#include "flower/Achievement.h"
#include "level_map_stage.h"

using flower_test::LevelMapStage;
using namespace flower;

namespace {

// c counts from 0, as in the store's keys: category 3 at tier 1 is stored as 3savedAchievement =
// 1. Tests that read a row set this before they open the screen.
void setTier(LevelMapStage& stage, int c, int tier) {
    stage.store()->setIntegerForKey(std::to_string(c) + "savedAchievement", tier);
}

// Each call starts a new scene, so a row taken from an earlier call belongs to the earlier screen;
// take it again after reopening.
Achievement* openScreen(LevelMapStage& stage) {
    stage.run(Achievement::createScene());
    return stage.findType<Achievement>();
}

// The "+N" of the egg flying to the gold counter, or empty.
std::string flyingAmount(LevelMapStage& stage, Achievement* screen) {
    // Searches below each child for the first label starting with '+', so the caller gets one
    // amount even if two eggs are in flight.
    for (eng::Node* child : screen->getChildren())
        for (eng::Label* l : stage.findAllType<eng::Label>(child))
            if (!l->getString().empty() && l->getString()[0] == '+') return l->getString();
    return "";
}

// The six categories as the player reads them, with what each counts, its goals and its gold.
struct Category {
    const char* name;
    const char* key;  // null: the map's star total
    // Indexed by the number of tiers already claimed: entry 0 is the first goal, entry 2 the last.
    // A category at tier 3 is finished and has no entry, so check t < 3 before reading.
    const char* texts[3];
    int targets[3];
    int gold[3];
    const char* badge;
};
const Category kCategories[] = {
    {"Rising Star", nullptr, {"Collect 20 stars", "Collect 60 stars", "Collect 150 stars"},
     {20, 60, 150}, {50, 200, 800}, "achievement star.png"},
    {"Orchid Hero", "levels_in_a_day",
     {"Unlock 5 levels in a day", "Unlock 10 levels in a day", "Unlock 15 levels in a day"},
     {5, 10, 15}, {40, 200, 1200}, "achievement daily.png"},
    {"Busy Buyer", "shop_key", {"Shop 1 power", "Shop 10 powers", "Shop 50 powers"},
     {1, 10, 50}, {150, 1000, 8000}, "achievement shop.png"},
    {"Gardener", "power hammer key",
     {"Use Watering Jug 5 times", "Use Watering Jug 15 times", "Use Watering Jug 30 times"},
     {5, 15, 30}, {500, 1000, 2000}, "achievement hammer.png"},
    {"Fountain Lover", "power bomb key", {"Use Fountain 2 times", "Use Fountain 10 times", "Use Fountain 25 times"},
     {2, 10, 25}, {300, 1000, 2000}, "achievement bomb.png"},
    {"Heroic Florist", "power missile key", {"Use 1 Sunflower", "Use 10 Sunflower", "Use 40 Sunflower"},
     {1, 10, 40}, {200, 2000, 10000}, "achievement missile.png"},
};

// Sets the value category c counts.
void setValue(LevelMapStage& stage, int c, int value) {
    if (const char* key = kCategories[c].key) stage.store()->setIntegerForKey(key, value);
    else LevelTables::totalStar = value;
}

struct TierCase {
    int category, tier;
};
// gtest finds this by argument lookup and names the failing case, such as Gardener tier 2, instead
// of dumping its bytes.
void PrintTo(const TierCase& c, std::ostream* os) { *os << kCategories[c.category].name << " tier " << c.tier; }

class AchievementTierTest : public ::testing::TestWithParam<TierCase> {};

}  // namespace

// Opens the screen one short of the goal, then again with the goal met, claims, and claims a
// second time. At tier 3 the first step is skipped and both claims must pay nothing.
TEST_P(AchievementTierTest, ARowShowsItsTierAndPaysItsGoldOnce) {
    const auto [c, t] = GetParam();
    const Category& category = kCategories[c];
    LevelMapStage stage;
    stage.store()->setIntegerForKey("total_count_coin", 1000);
    setTier(stage, c, t);
    if (t < 3) {
        // One short of the goal: the progress shows and nothing can be claimed.
        const int target = category.targets[t];
        // Rising Star at tier 1 gets 59 and its row reads 59/60; Busy Buyer at tier 0 gets 0 and
        // reads 0/1.
        setValue(stage, c, target - 1);
        AchievementCell* row = openScreen(stage)->rows[size_t(c)];
        EXPECT_FALSE(row->claimButton->isEnabled());
        ASSERT_NE(row->progressText, nullptr);
        EXPECT_EQ(row->progressText->getString(), std::to_string(target - 1) + "/" + std::to_string(target));
        setValue(stage, c, target);
    } else {
        // 999 is past every goal in the table, the highest being 150, so only the finished tier
        // can stop the payment.
        setValue(stage, c, 999);
    }
    Achievement* screen = openScreen(stage);
    ASSERT_NE(screen, nullptr);
    AchievementCell* row = screen->rows[size_t(c)];
    EXPECT_EQ(row->nameLabel->getString(), category.name);
    EXPECT_EQ(row->badge->getFileName(), category.badge);
    if (t == 3) {
        EXPECT_EQ(row->descriptionLabel->getString(), "Completed!");
        EXPECT_FALSE(row->claimButton->isVisible());
        EXPECT_FALSE(row->rewardEgg->isVisible());
        EXPECT_FLOAT_EQ(row->progress->getPercentage(), 100);
        EXPECT_EQ(row->progressText, nullptr);
    } else {
        EXPECT_EQ(row->descriptionLabel->getString(), category.texts[t]);
        EXPECT_TRUE(row->claimButton->isEnabled()) << "the goal is met";
        EXPECT_EQ(row->rewardLabel->getString(), std::to_string(category.gold[t]));
        EXPECT_FLOAT_EQ(row->progress->getPercentage(), 100);
    }

    // The collect call numbers categories from 1, while rows, keys and tiers here count from 0.
    screen->achievementCollectCall(c + 1);
    const int paid = t < 3 ? category.gold[t] : 0;
    EXPECT_EQ(stage.stored("total_count_coin"), 1000 + paid);
    EXPECT_EQ(stage.stored(std::to_string(c) + "savedAchievement"), t < 3 ? t + 1 : 3);
    EXPECT_EQ(flyingAmount(stage, screen), "+" + std::to_string(paid));
    EXPECT_FALSE(row->claimButton->isEnabled());
    // The next tier's goal is higher: a second claim pays nothing more.
    screen->achievementCollectCall(c + 1);
    // Rising Star at tier 0 ends at 1050: 20 stars fall short of the next 60. After a claim at
    // tier 2 no tier is left to pay.
    EXPECT_EQ(stage.stored("total_count_coin"), 1000 + paid);
}

INSTANTIATE_TEST_SUITE_P(EveryCategoryAndTier, AchievementTierTest, ::testing::ValuesIn([] {
                             std::vector<TierCase> cases;
                             // Six categories by four tiers make 24 cases. Each c indexes
                             // kCategories, so a category added to the game needs a row in that
                             // table too.
                             for (int c = 0; c < kAchievementCategories; ++c)
                                 for (int t = 0; t <= 3; ++t) cases.push_back({c, t});
                             return cases;
                         }()));

TEST(AchievementsTest, AGoalNotYetMetShowsItsProgressAndCannotBeClaimed) {
    LevelMapStage stage;
    stage.store()->setIntegerForKey("total_count_coin", 10);
    setTier(stage, 3, 1);        // Gardener: 15 uses of the watering jug
    setValue(stage, 3, 7);
    setValue(stage, 5, 0);       // Heroic Florist: none yet
    Achievement* screen = openScreen(stage);
    AchievementCell* row = screen->rows[3];
    EXPECT_FALSE(row->claimButton->isEnabled());
    ASSERT_NE(row->progressText, nullptr);
    EXPECT_EQ(row->progressText->getString(), "7/15");
    EXPECT_FLOAT_EQ(row->progress->getPercentage(), 46);  // 700 / 15, rounded down
    EXPECT_EQ(screen->rows[5]->progressText->getString(), "0/1");
    screen->achievementCollectCall(4);
    EXPECT_EQ(stage.stored("total_count_coin"), 10);
    EXPECT_EQ(stage.stored("3savedAchievement"), 1);
    EXPECT_EQ(flyingAmount(stage, screen), "+0") << "the egg flies even when nothing is paid";
}

TEST(AchievementsTest, HostWrittenTiersAndValuesOutOfRangeReadSafely) {
    LevelMapStage stage;
    Common::onAchievementsFetched("4,99,2147483647,0,1,2");  // as the host's saveAchievement stores it
    // Written after the fetch, so it replaces the 1 that the list gave category 4.
    stage.store()->setIntegerForKey("4savedAchievement", -7);
    // Multiplying this by 100 for the percentage would overflow an int; the bar must still read
    // 100.
    setValue(stage, 3, INT_MAX);  // far past the goal
    setValue(stage, 4, -50);
    Achievement* screen = openScreen(stage);
    ASSERT_NE(screen, nullptr);
    // Tiers are held to 0..3: 4, 99 and 2147483647 become 3, and -7 becomes 0.
    const int expected[] = {3, 3, 3, 0, 0, 2};
    for (int c = 0; c < kAchievementCategories; ++c) EXPECT_EQ(Achievement::arr_savedAchievement[c], expected[c]) << c;
    EXPECT_EQ(screen->rows[0]->descriptionLabel->getString(), "Completed!");
    EXPECT_FLOAT_EQ(screen->rows[3]->progress->getPercentage(), 100);
    EXPECT_TRUE(screen->rows[3]->claimButton->isEnabled());
    EXPECT_FLOAT_EQ(screen->rows[4]->progress->getPercentage(), 0);
    // Only the bar is clamped at 0; the text keeps the raw value.
    EXPECT_EQ(screen->rows[4]->progressText->getString(), "-50/2");
    screen->achievementCollectCall(1);  // a completed category pays nothing
    EXPECT_EQ(stage.stored("0savedAchievement"), 4) << "left as the host wrote it";
}

TEST(AchievementsTest, BusyBuyerCountsAgainFromItsClaim) {
    LevelMapStage stage;
    // Three purchases meet the tier 0 goal of 1. The claim sets the counter to 0, so the two extra
    // ones are not carried over.
    setValue(stage, 2, 3);
    Achievement* screen = openScreen(stage);
    screen->achievementCollectCall(3);
    EXPECT_EQ(stage.stored("2savedAchievement"), 1);
    EXPECT_EQ(stage.stored("shop_key"), 0);
    setValue(stage, 2, 9);
    // isClaimable counts categories from 0, and sees the new value without the screen being
    // reopened.
    EXPECT_FALSE(Achievement::isClaimable(2)) << "tier 1 needs ten purchases after the claim";
    setValue(stage, 2, 10);
    EXPECT_TRUE(Achievement::isClaimable(2));
}

TEST(AchievementsTest, AllThreeTiersClaimedInThisRunStayClaimedWhateverTheStoreSays) {
    LevelMapStage stage;
    setValue(stage, 0, 150);
    Achievement* screen = openScreen(stage);
    // 150 stars meet the goals 20, 60 and 150 in turn, so each pass claims the next tier.
    for (int tier = 0; tier < 3; ++tier) screen->achievementCollectCall(1);
    EXPECT_EQ(stage.stored("0savedAchievement"), 3);
    setTier(stage, 0, 0);  // the host writes tier 0 back
    // Tier 0 with 150 stars would count as ready if only the store were read; the tiers claimed
    // since the start of the run must win.
    EXPECT_EQ(Achievement::getAvailableAchievement(), 0);
}

TEST(AchievementsTest, TheGoldCounterJumpsTo50BelowAndCountsUpByFive) {
    LevelMapStage stage;
    stage.store()->setIntegerForKey("total_count_coin", 700);
    Achievement* screen = openScreen(stage);
    ASSERT_EQ(stage.text(screen->goldLabel), "700");
    stage.store()->setIntegerForKey("total_count_coin", 1000);
    // For a total of 1000 the count starts at 1000 - 50 = 950, whatever the label showed before,
    // so most of the way from 700 is skipped.
    screen->startGoldCounting();
    EXPECT_EQ(stage.text(screen->goldLabel), "950");
    stage.advance(0.1);
    EXPECT_EQ(stage.text(screen->goldLabel), "955");
    // At 60 frames a second the 0.07 s tick comes every fifth frame: ten steps take 50 frames.
    stage.advance(0.5);
    // 36 frames since the start hold seven ticks: 950 + 7 * 5 = 985.
    EXPECT_EQ(stage.text(screen->goldLabel), "985");
    stage.advance(0.25);
    EXPECT_EQ(stage.text(screen->goldLabel), "1000");
    // Time beyond the tenth tick shows that the count stops at the total.
    stage.advance(0.5);
    EXPECT_EQ(stage.text(screen->goldLabel), "1000");
}

TEST(AchievementsTest, TheClaimedGoldFliesToTheCounter) {
    LevelMapStage stage;
    stage.store()->setIntegerForKey("total_count_coin", 0);
    setValue(stage, 0, 20);
    Achievement* screen = openScreen(stage);
    screen->rows[0]->claimButton->activate();
    stage.advance(0.4);
    EXPECT_EQ(stage.stored("total_count_coin"), 50);
    EXPECT_EQ(flyingAmount(stage, screen), "+50");
    stage.advance(0.6);
    EXPECT_EQ(flyingAmount(stage, screen), "") << "the egg is gone once it reached the counter";
    // The count runs from 50 - 50 = 0 in ten ticks, about 0.83 s, which fits in this second.
    stage.advance(1.0);
    EXPECT_EQ(stage.text(screen->goldLabel), "50");
}

TEST(AchievementsTest, TheLevelMapBadgeCountsTheCategoriesReadyToClaim) {
    const struct {
        bool ready;
        int badge;
    } cases[] = {{false, 0}, {true, 6}};
    for (const auto& c : cases) {
        LevelMapStage stage;
        if (c.ready) {
            stage.store()->setIntegerForKey("last_unlock_Level_flower", 8);
            // Seven levels at three stars give 21, enough for Rising Star's first goal of 20.
            for (int level = 1; level < 8; ++level)
                stage.store()->setIntegerForKey(std::to_string(level) + "levelScore", 200000);  // three stars each
            // Starts at 1 because category 0 takes its stars from the scores above. 60 passes the
            // first goal of each of the other five, so with Rising Star the badge shows 6.
            for (int cat = 1; cat < kAchievementCategories; ++cat) setValue(stage, cat, 60);
        }
        LevelSelectionScene* map = stage.openFromWorldMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(stage.text(map->achievementBadgeLabel), std::to_string(c.badge));
    }
}

TEST(AchievementsTest, BackReturnsToTheLevelMapAndTheBackKeyDoesNothing) {
    LevelMapStage stage;
    LevelSelectionScene* map = stage.openFromWorldMap();
    stage.tapNode(map->achievementButton);
    stage.advance(0.4);
    stage.step();
    Achievement* screen = stage.findType<Achievement>();
    ASSERT_NE(screen, nullptr);
    stage.back();
    stage.step();
    // The same screen is still there after the back key; its own button is what leaves it.
    EXPECT_EQ(stage.findType<Achievement>(), screen);
    stage.tapNode(screen->backButton);
    stage.advance(0.4);
    stage.step();
    EXPECT_NE(stage.levelMap(), nullptr);
}
