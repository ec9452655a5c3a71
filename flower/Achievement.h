#pragma once
// The flower achievements: the claimed tiers of the six categories and the count of categories
// ready to be claimed, which the level map shows on its achievement button.

#include "engine/layer.h"
#include "flower/AchievementRules.h"

class Achievement : public eng::Layer {
public:
    /// Claimed tiers per category, 0..3 (the next tier to claim), loaded from "%dsavedAchievement".
    static int arr_savedAchievement[flower::kAchievementCategories];

    /// Reloads the claimed tiers and counts the categories that can be claimed now, with the star
    /// total as `ScoreBoardLayer::totalStar` holds it.
    static int getAvailableAchievement();
    /// Reads the claimed tiers from the store; host-written values outside 0..3 read into range.
    static void loadSavedAchievements();
    /// The value category c counts now.
    static int achievementValue(int category);
    /// Category c's three tiers were all claimed in this process.
    static bool allTiersCollected(int category);
};

class AchievementCell : public eng::Layer {
public:
    static const int (&arr_AchivementTarget)[flower::kAchievementCells];
    static const int (&arr_CollectGoldEgg)[flower::kAchievementCells];
    /// 1 for a tier claimed since the process started; never stored.
    static int arr_AchivementCollect[flower::kAchievementCells];
};
