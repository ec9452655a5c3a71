#include "app/HostCallbacks.h"

#include "engine/log.h"

// For now each callback only reports what arrived; nothing is queued yet.

namespace HostCallbacks {

void saveScore(const std::string& accountId, const std::string& scoreList) {
    eng::log("host callback saveScore: account \"%s\", scores \"%s\"", accountId.c_str(), scoreList.c_str());
}

void saveAchievement(const std::string& achievementList) {
    eng::log("host callback saveAchievement: \"%s\"", achievementList.c_str());
}

void saveAchievementStatus(const std::string& statusList) {
    eng::log("host callback saveAchievementStatus: \"%s\"", statusList.c_str());
}

void savePowersAndGoldEgg(const std::string& powerList, int gold) {
    eng::log("host callback savePowersAndGoldEgg: powers \"%s\", gold %d", powerList.c_str(), gold);
}

void setLoggedIn(bool loggedIn) { eng::log("host callback nativeSetLoggedIn: %s", loggedIn ? "true" : "false"); }

void rewardVideoCompleted() { eng::log("host callback onRewardVideoCompleted"); }

void purchaseCompleted(int item) { eng::log("host callback nativeUpdateGoldOrGemsOnPurchase: item %d", item); }

}  // namespace HostCallbacks
