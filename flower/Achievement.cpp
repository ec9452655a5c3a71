#include "flower/Achievement.h"

#include <string>

#include "engine/store.h"
#include "flower/LevelTables.h"

using namespace flower;

int Achievement::arr_savedAchievement[kAchievementCategories] = {};
const int (&AchievementCell::arr_AchivementTarget)[kAchievementCells] = kAchievementTargets;
const int (&AchievementCell::arr_CollectGoldEgg)[kAchievementCells] = kAchievementGold;
int AchievementCell::arr_AchivementCollect[kAchievementCells] = {};

void Achievement::loadSavedAchievements() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    for (int c = 0; c < kAchievementCategories; ++c)
        arr_savedAchievement[c] = clampTier(store->getIntegerForKey(std::to_string(c) + "savedAchievement", 0));
}

int Achievement::achievementValue(int category) {
    const char* key = achievementValueKey(category);
    if (!key) return LevelTables::totalStar;
    return eng::UserDefault::getInstance()->getIntegerForKey(key, 0);
}

bool Achievement::allTiersCollected(int category) {
    for (int t = 0; t < kAchievementTiers; ++t)
        if (AchievementCell::arr_AchivementCollect[kAchievementTiers * category + t] != 1) return false;
    return true;
}

int Achievement::getAvailableAchievement() {
    loadSavedAchievements();
    int ready = 0;
    for (int c = 0; c < kAchievementCategories; ++c) {
        const int t = arr_savedAchievement[c];
        if (achievementClaimable(t, achievementValue(c), achievementTarget(c, t), allTiersCollected(c))) ++ready;
    }
    return ready;
}
