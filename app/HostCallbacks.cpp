#include "app/HostCallbacks.h"

#include "app/Common.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/store.h"

// Each callback may arrive on a host thread: it only posts its work to the engine thread.

namespace HostCallbacks {
namespace {
void onEngineThread(std::function<void()> work) { eng::Director::getInstance()->runOnEngineThread(std::move(work)); }
}  // namespace

void saveScore(const std::string& accountId, const std::string& scoreList) {
    eng::log("host callback saveScore: account \"%s\", scores \"%s\"", accountId.c_str(), scoreList.c_str());
    onEngineThread([accountId, scoreList] {
        // The key is built from host text; the store binds keys as parameters, so it stays data.
        eng::UserDefault* store = eng::UserDefault::getInstance();
        store->setStringForKey(accountId + "_score", scoreList);
        store->flush();
    });
}

void saveAchievement(const std::string& achievementList) {
    eng::log("host callback saveAchievement: \"%s\"", achievementList.c_str());
    onEngineThread([achievementList] { Common::onAchievementsFetched(achievementList); });
}

void saveAchievementStatus(const std::string& statusList) {
    eng::log("host callback saveAchievementStatus: \"%s\"", statusList.c_str());
    onEngineThread([statusList] { Common::onAchievementStatusFetched(statusList); });
}

void savePowersAndGoldEgg(const std::string& powerList, int gold) {
    eng::log("host callback savePowersAndGoldEgg: powers \"%s\", gold %d", powerList.c_str(), gold);
    onEngineThread([powerList, gold] { Common::onPowersAndGoldEggFetched(powerList, gold); });
}

void setLoggedIn(bool loggedIn) {
    eng::log("host callback nativeSetLoggedIn: %s", loggedIn ? "true" : "false");
    onEngineThread([loggedIn] { Common::setGoogleLoggedIn(loggedIn); });
}

void rewardVideoCompleted() {
    eng::log("host callback onRewardVideoCompleted");
    onEngineThread([] { Common::onRewardVideoCompleted(); });
}

void purchaseCompleted(int item) {
    eng::log("host callback nativeUpdateGoldOrGemsOnPurchase: item %d", item);
    onEngineThread([item] { Common::onItemPurchased(item); });
}

}  // namespace HostCallbacks
