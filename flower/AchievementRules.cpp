/*
 * Holds the achievement tables and the functions that read them and decide on claims. Goals and
 * gold lie in flat arrays with three cells per category, and lookups check their indices first, so
 * one out of range gives 0, null or a fallback text instead of a bad read. No progress is kept
 * here; callers pass in the tier and the counted value.
 */
#include "flower/AchievementRules.h"

#include <algorithm>

namespace flower {
namespace {

// The position in kCategories is the category number, and texts run by tier. A null valueKey tells
// the caller that the value does not come from the store.
struct Category {
    const char* name;
    const char* valueKey;
    const char* badge;
    const char* texts[kAchievementTiers];
};

// The order must match the goal and gold arrays, and the numbers in the texts repeat the goals, so
// a changed goal needs both edits.
const Category kCategories[kAchievementCategories] = {
    {"Rising Star", nullptr, "achievement star.png", {"Collect 20 stars", "Collect 60 stars", "Collect 150 stars"}},
    {"Orchid Hero", "levels_in_a_day", "achievement daily.png",
     {"Unlock 5 levels in a day", "Unlock 10 levels in a day", "Unlock 15 levels in a day"}},
    {"Busy Buyer", "shop_key", "achievement shop.png", {"Shop 1 power", "Shop 10 powers", "Shop 50 powers"}},
    {"Gardener", "power hammer key", "achievement hammer.png",
     {"Use Watering Jug 5 times", "Use Watering Jug 15 times", "Use Watering Jug 30 times"}},
    {"Fountain Lover", "power bomb key", "achievement bomb.png",
     {"Use Fountain 2 times", "Use Fountain 10 times", "Use Fountain 25 times"}},
    {"Heroic Florist", "power missile key", "achievement missile.png",
     {"Use 1 Sunflower", "Use 10 Sunflower", "Use 40 Sunflower"}},
};

// Category 3 at tier 2 gives cell 11, with goal 30 and gold 2000.
int cell(int category, int tier) { return kAchievementTiers * category + tier; }

bool inTable(int category, int tier) {
    return category >= 0 && category < kAchievementCategories && tier >= 0 && tier < kAchievementTiers;
}
bool known(int category) { return category >= 0 && category < kAchievementCategories; }

}  // namespace

const int kAchievementTargets[kAchievementCells] = {20, 60, 150, 5, 10, 15, 1, 10, 50, 5, 15, 30, 2, 10, 25, 1, 10, 40};
const int kAchievementGold[kAchievementCells] = {50,  200,  800,  40,  200,  1200, 150, 1000, 8000,
                                                 500, 1000, 2000, 300, 1000, 2000, 200, 2000, 10000};

int achievementTarget(int category, int tier) { return inTable(category, tier) ? kAchievementTargets[cell(category, tier)] : 0; }

int achievementGold(int category, int tier) { return inTable(category, tier) ? kAchievementGold[cell(category, tier)] : 0; }

const char* achievementName(int category) { return known(category) ? kCategories[category].name : ""; }

const char* achievementText(int category, int tier) {
    if (!known(category)) return "";
    // A known category with a tier outside 0 to 2 counts as completed, not only tier 3.
    return tier >= 0 && tier < kAchievementTiers ? kCategories[category].texts[tier] : "Completed!";
}

const char* achievementValueKey(int category) { return known(category) ? kCategories[category].valueKey : nullptr; }

const char* achievementBadge(int category) { return known(category) ? kCategories[category].badge : ""; }

int clampTier(int stored) { return std::clamp(stored, 0, kAchievementDone); }

bool achievementClaimable(int tier, int value, int target, bool allTiersCollected) {
    // The target check keeps out a goal of 0, as lookups outside the table return, which a
    // positive value would otherwise meet.
    return tier >= 0 && tier < kAchievementTiers && target > 0 && value >= target && value != 0 && !allTiersCollected;
}

int achievementPercent(int value, int target) {
    if (target <= 0) return 100;
    // 100 times the value would overflow 32 bits above about 21 million. 59 of 60 gives 98, so the
    // bar reads 100 only once the goal is reached.
    const long long percent = 100LL * value / target;
    return int(std::clamp(percent, 0LL, 100LL));
}

}  // namespace flower
