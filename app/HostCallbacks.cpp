#include "app/HostCallbacks.h"

#include "app/Common.h"
#include "engine/director.h"
#include "engine/jni_bridge.h"
#include "engine/log.h"
#include "engine/store.h"

// Each callback may arrive on a host thread: it only posts its work to the engine thread, and logs
// once the work is posted, so a reader of the log knows the next frame runs it.

namespace HostCallbacks {
namespace {
void onEngineThread(std::function<void()> work) { eng::Director::getInstance()->runOnEngineThread(std::move(work)); }
}  // namespace

void saveScore(const std::string& accountId, const std::string& scoreList) {
    onEngineThread([accountId, scoreList] {
        // The key is built from host text; the store binds keys as parameters, so it stays data.
        eng::UserDefault* store = eng::UserDefault::getInstance();
        store->setStringForKey(accountId + "_score", scoreList);
        store->flush();
    });
    eng::JniBridge::traceCallback("saveScore", {accountId, scoreList});
    eng::log("host callback saveScore: account \"%s\", scores \"%s\"", accountId.c_str(), scoreList.c_str());
}

void saveAchievement(const std::string& achievementList) {
    onEngineThread([achievementList] { Common::onAchievementsFetched(achievementList); });
    eng::JniBridge::traceCallback("saveAchievement", {achievementList});
    eng::log("host callback saveAchievement: \"%s\"", achievementList.c_str());
}

void saveAchievementStatus(const std::string& statusList) {
    onEngineThread([statusList] { Common::onAchievementStatusFetched(statusList); });
    eng::JniBridge::traceCallback("saveAchievementStatus", {statusList});
    eng::log("host callback saveAchievementStatus: \"%s\"", statusList.c_str());
}

void savePowersAndGoldEgg(const std::string& powerList, int gold) {
    onEngineThread([powerList, gold] { Common::onPowersAndGoldEggFetched(powerList, gold); });
    eng::JniBridge::traceCallback("savePowersAndGoldEgg", {powerList, gold});
    eng::log("host callback savePowersAndGoldEgg: powers \"%s\", gold %d", powerList.c_str(), gold);
}

void setLoggedIn(bool loggedIn) {
    onEngineThread([loggedIn] { Common::setGoogleLoggedIn(loggedIn); });
    eng::JniBridge::traceCallback("nativeSetLoggedIn", {loggedIn ? 1 : 0});
    eng::log("host callback nativeSetLoggedIn: %s", loggedIn ? "true" : "false");
}

void rewardVideoCompleted() {
    onEngineThread([] { Common::onRewardVideoCompleted(); });
    eng::JniBridge::traceCallback("onRewardVideoCompleted");
    eng::log("host callback onRewardVideoCompleted");
}

void purchaseCompleted(int item) {
    onEngineThread([item] { Common::onItemPurchased(item); });
    eng::JniBridge::traceCallback("nativeUpdateGoldOrGemsOnPurchase", {item});
    eng::log("host callback nativeUpdateGoldOrGemsOnPurchase: item %d", item);
}

}  // namespace HostCallbacks
