#pragma once
// The six achievement categories of the flower game with their three tiers: what each counts, its
// goals, the gold it pays and when a tier can be claimed.

namespace flower {

constexpr int kAchievementCategories = 6;
constexpr int kAchievementTiers = 3;
/// The claimed tier of a category whose three tiers are claimed.
constexpr int kAchievementDone = 3;
constexpr int kAchievementCells = kAchievementCategories * kAchievementTiers;

/// Goals and gold by cell 3 c + t.
extern const int kAchievementTargets[kAchievementCells];
extern const int kAchievementGold[kAchievementCells];

/// Goal of category c (0..5) at tier t (0..2); 0 outside the table.
int achievementTarget(int category, int tier);
/// Gold tier t of category c pays; 0 outside the table.
int achievementGold(int category, int tier);
/// "Rising Star", "Orchid Hero", ...; empty outside 0..5.
const char* achievementName(int category);
/// The goal text of a tier, or "Completed!" at tier 3.
const char* achievementText(int category, int tier);
/// The store key of the counted value; null for category 0, which counts the map's star total.
const char* achievementValueKey(int category);
/// "achievement star.png", ... the row's badge.
const char* achievementBadge(int category);

/// A stored or host-written tier read into 0..3.
int clampTier(int stored);
/// A tier can be claimed: tiers are left, the value has reached the goal (a value of 0 never
/// has), and this process has not claimed all three tiers of the category already.
bool achievementClaimable(int tier, int value, int target, bool allTiersCollected);
/// The bar's percent, floor(100 v / target) in 64 bits within 0..100; a full bar without a goal.
int achievementPercent(int value, int target);

}  // namespace flower
