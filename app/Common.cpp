/*
 * Offers the screens static services with no object behind them: sound under one flag, calls to
 * the host activity, helpers for node trees, time stamps and the player's saved progress. Host
 * calls go through JniBridge by method name and signature; answers that come later enter through
 * the callbacks, which write lists of values to the settings store. Callbacks, clearing and
 * uploading build the same keys separately, such as "2savedAchievement", so a changed key has to
 * be changed in each of them. Some members only log or return a fixed answer, and the login check
 * is one of those.
 */
#include "app/Common.h"

#include <climits>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/HostData.h"
#include "app/HostRouting.h"
#include "engine/audio.h"
#include "engine/store.h"

#include "engine/jni_bridge.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/sys.h"

using eng::JniBridge;

namespace {
// JNI signatures list the parameter types in the brackets and the result after them, V for none.
// Each must match the host method exactly, or the lookup fails.
constexpr char kString[] = "(Ljava/lang/String;)V";
constexpr char kThreeStrings[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

void callVoid(const char* method) { JniBridge::callStaticVoid(AppActivityClassName, method, "()V"); }

// Visits the node before its children, depth first. The visitor must not add or remove children,
// since the loop is walking their list; a child added later is not reached until the next call.
template <typename Visit>
void forSubtree(eng::Node* node, const Visit& visit) {
    visit(node);
    for (eng::Node* child : node->getChildren()) forSubtree(child, visit);
}
}  // namespace

int Common::currentLevel = 1;
int Common::dailyLevelCount = 0;
bool Common::isNewLevelUnlocked = false;
bool Common::isComeFromMapScreen = false;
bool Common::isWelcomePopUpShow = false;
bool Common::isPauseGame = false;
bool Common::hasComeFromThemeScreen = false;
bool Common::isExitPopUpShown = false;
bool Common::isPausePopUpShown = false;
// Holds the start value until setAutoSelectSound loads the stored choice, so sounds played before
// that ignore it.
bool Common::isSoundOn = true;

// ---- the older sound set ----

void Common::setAutoSelectSound() { isSoundOn = eng::UserDefault::getInstance()->getBoolForKey("isSound", true); }

void Common::playEffectSound(const std::string& file) {
    if (isSoundOn) eng::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void Common::playBackGroundMusic(const std::string& file) {
    if (isSoundOn) eng::AudioEngine::getInstance()->playBackgroundMusic(file, true);
}

// Not tied to isSoundOn: the flag is looked at only when a sound starts, so switching it off
// leaves running music on until this is called.
void Common::stopBackGroundMusic() { eng::AudioEngine::getInstance()->stopBackgroundMusic(); }

// ---- host calls ----

void Common::hideRectangleAd() { callVoid("hideRectAd"); }

void Common::updateScreenName(const std::string& name) {
    JniBridge::callStaticVoid(AppActivityClassName, "changeScreenName", kString, {name});
}

void Common::showRectangleAd(float x, float y) {
    JniBridge::callStaticVoid(AppActivityClassName, "showRectAd", "(FF)V", {x, y});
}

void Common::showAdBanner() { callVoid("showAdBanner"); }

void Common::showRewardVideo() { callVoid("showRewardedVideo"); }

void Common::vibrationCall() { callVoid("startVibration"); }

void Common::setEvent(const std::string& category, const std::string& action, const std::string& label) {
    JniBridge::callStaticVoid(AppActivityClassName, "setEvent", kThreeStrings, {category, action, label});
}

bool Common::isRewardVideoAvailable() {
    // The signature asks for an int, not a boolean, so the answer has to be compared; 2 would
    // count as no.
    return JniBridge::callStaticInt(AppActivityClassName, "isRewardVideoAvailable", "()I") == 1;
}

void Common::hideAdBanner() { callVoid("hideAdBanner"); }

void Common::openAdGameLink(int) {
    JniBridge::callStaticVoid(AppActivityClassName, "openAdGameLink", kString, {""});
}

void Common::openUrl(const std::string& url) {
    JniBridge::callStaticVoid(AppActivityClassName, "openUrl", kString, {url});
}

void Common::openRateUsLink() { callVoid("openRateUsLink"); }

void Common::openFacebookLikePage() { callVoid("openFacebookLikePage"); }

void Common::fetchProfilePicture(const std::string& id) {
    JniBridge::callStaticVoid(AppActivityClassName, "fetchProfilePicture", kString, {id});
}

int Common::getCurrentVersion() {
    bool found = false;
    const int version = JniBridge::callStaticInt(AppActivityClassName, "getCurrentVersion", "()I", {}, &found);
    if (!found) return 0;
    eng::log("#################current version ::  %d", version);
    return version;
}

void Common::buyInappItem(int item) {
    JniBridge::callStaticVoid(AppActivityClassName, "startInAppPurchaseWithSku", "(I)V", {item});
}

int Common::getDaysSpentSinceLastEgg(bool reset) {
    return JniBridge::callStaticInt(AppActivityClassName, "getDaysSpentSinceLastEgg", "(I)I", {reset ? 1 : 0});
}

void Common::signInToGoogle() { callVoid("gameServicesSignIn"); }

void Common::openGooglePlusLink() { callVoid("openGooglePlusLink"); }

// ---- no host call ----

void Common::showInterstitialAd(int) { eng::log("calling showRewardVideo from common"); }

void Common::submitLeaderboardScore(const std::string&, int) {
    JniBridge::lookUp(AppActivityClassName, "updateTopScoreLeaderboard", "(Ljava/lang/String;I)V");
}

void Common::showLeaderboard(const std::string&) {}

void Common::setGoogleLoggedIn(bool) {}

bool Common::isAdmobShowing() { return false; }

bool Common::isUserLoggedIn() { return false; }

void Common::setNotification(const std::string&, const std::string&, int, int, int, int, int, int) {}

void Common::showChartBoost() { eng::log("calling show chartboost from common"); }

void Common::loginToFacebook() { eng::log("calling google plus from common"); }

void Common::postScore(const std::string&, const std::string&, const std::string&, const std::string&,
                       const std::string&, int) {
    eng::log("********** Parse ::Save Score Common Called");
}

void Common::getFacebokScoreForAllLevel(const std::string& id) { eng::log("Get Facebook Scores :: %s", id.c_str()); }

void Common::postOnFacebookFirstTime() {}

// ---- generic operations ----

eng::Label* Common::getLabel(const std::string& text, const std::string& fontFile, float size,
                             const eng::Vec2& position, const eng::Color3B& colour) {
    eng::Label* label = eng::Label::createWithTTF(text, fontFile, size);
    label->setColor(colour);
    label->setPosition(position);
    return label;
}

int Common::getRandomNumber(int a, int b) {
    // Also keeps the modulo below away from a range of zero or less. The upper bound is left out:
    // for 3 and 7 the range is 4 and the results are 3 to 6.
    if (b <= a) return a;
    const long long range = static_cast<long long>(b) - a;  // b - a may not fit an int
    return static_cast<int>(a + eng::sys::lrand48() % range);
}

float Common::getRandomFloatNumber(float a, float b) {
    // The quotient runs from 0 to just below 1: for 2 and 4, a draw of 1073741824 gives 0.5 and so
    // 3. Rounding to float can still reach b.
    return a + static_cast<float>(static_cast<double>(eng::sys::lrand48()) / 2147483648.0 * (b - a));
}

void Common::stopAllSchedulerAndAction(eng::Node* node) {
    if (!node) {
        eng::log("Common::stopAllSchedulerAndAction: no node");
        return;
    }
    // Acts on this node alone, not on its children. On a node with the star sparkle it ends the
    // chain, and on an AddAnimation holder it drops the rocket removals still waiting.
    node->stopAllActions();
    node->unscheduleAllCallbacks();
}

void Common::pauseAllSchedulerAndAction(eng::Node* node) {
    if (!node) {
        eng::log("Common::pauseAllSchedulerAndAction: no node");
        return;
    }
    forSubtree(node, [](eng::Node* n) { n->pause(); });
}

void Common::resumeAllSchedulerAndAction(eng::Node* node) {
    if (!node) {
        eng::log("Common::resumeAllSchedulerAndAction: no node");
        return;
    }
    // Resumes every descendant, including one that had been paused by itself before the whole tree
    // was.
    forSubtree(node, [](eng::Node* n) { n->resume(); });
}

void Common::setGlobalZOrder(eng::Node* node, float z) {
    if (!node) {
        eng::log("Common::setGlobalZOrder: no node");
        return;
    }
    forSubtree(node, [z](eng::Node* n) { n->setGlobalZOrder(z); });
}

// ---------------------------------------------------------------- time stamps

Time_HMS Common::getCurrentTime() {
    // tm_year counts from 1900, hence the 876000 = 100 x 8760 taken off below. 1 January 2001,
    // 05:00 gives 101 x 8760 + 5 - 876000 = 8765 hours.
    std::tm tm = eng::sys::localtime(eng::sys::time());
    // 365-day years: tm_year x 8760 + tm_yday x 24 + tm_hour - 876000 (hours since 2000).
    long long hours = (long long)tm.tm_year * 8760 + (long long)tm.tm_yday * 24 + tm.tm_hour - 876000;
    Time_HMS t;
    t.hours = int(hours);
    t.minutes = tm.tm_min;
    t.seconds = tm.tm_sec;
    return t;
}

int Common::getTimeDiffInSeconds(Time_HMS a, Time_HMS b) {
    // The parts may have different signs and need no borrowing: 10:05:00 minus 9:50:30 is 3600 -
    // 2700 - 30 = 870 s. The sum is made in long long because hours x 3600 can exceed an int.
    long long d = ((long long)a.hours - b.hours) * 3600 + ((long long)a.minutes - b.minutes) * 60 +
                  ((long long)a.seconds - b.seconds);
    if (d > INT_MAX) return INT_MAX;
    if (d < INT_MIN) return INT_MIN;
    return int(d);
}

// ---------------------------------------------------------------- host callbacks

void Common::onAchievementStatusFetched(const std::string& list) {
    const auto values = hostdata::readList(list);
    const auto& keys = hostdata::statusKeys();
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // The shorter list decides: values beyond the keys are dropped, and keys without a value keep
    // what they had.
    for (size_t i = 0; i < values.size() && i < keys.size(); ++i) store->setIntegerForKey(keys[i], values[i]);
}

void Common::onPowersAndGoldEggFetched(const std::string& list, int gold) {
    const auto values = hostdata::readList(list);
    const auto& keys = hostdata::powerKeys();
    eng::UserDefault* store = eng::UserDefault::getInstance();
    for (size_t i = 0; i < values.size() && i < keys.size(); ++i) store->setIntegerForKey(keys[i], values[i]);
    // The host's gold replaces the local coins: it is the host's sync contract.
    store->setIntegerForKey("total_count_coin", gold);
}

void Common::onAchievementsFetched(const std::string& list) {
    const auto values = hostdata::readList(list);
    eng::UserDefault* store = eng::UserDefault::getInstance();
    char key[32];
    for (size_t i = 0; i < values.size(); ++i) {
        // The key comes from the position, starting at 0: the third value goes to
        // "2savedAchievement". Clearing and uploading use positions 0 to 8.
        std::snprintf(key, sizeof key, "%dsavedAchievement", int(i));
        store->setIntegerForKey(key, values[i]);
    }
}

void Common::onItemPurchased(int item) {
    // The grant comes first, so that the refreshed screen can show the new amounts.
    hostdata::grantPurchase(item);
    routing::purchase();
}

void Common::onRewardVideoCompleted() { routing::rewardVideo(); }

void Common::clearAllLevels() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // Scores are numbered from 1 up to the last unlocked level. Only the scores are set to 0; the
    // unlocked level itself stays as it is.
    const int last = store->getIntegerForKey("last_unlock_Level_flower", 1);
    char key[32];
    for (int level = 1; level <= last; ++level) {
        std::snprintf(key, sizeof key, "%dlevelScore", level);
        store->setIntegerForKey(key, 0);
    }
}

void Common::clearPreviousUserData() {
    clearAllLevels();
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setStringForKey(store->getStringForKey("current_fb_id", "") + "_score", "0");
    char key[32];
    for (int i = 0; i <= 8; ++i) {
        std::snprintf(key, sizeof key, "%dsavedAchievement", i);
        store->setIntegerForKey(key, 0);
    }
    // A cleared user gets starting amounts here, not zeros: two for the hammer, one for the other
    // powers listed, and 50 coins.
    store->setIntegerForKey("power_bomb", 1);
    store->setIntegerForKey("power_hammer", 2);
    store->setIntegerForKey("power_hr", 1);
    store->setIntegerForKey("power_both", 1);
    store->setIntegerForKey("power_sameNum", 1);
    store->setIntegerForKey("power_vr", 1);
    store->setIntegerForKey("total_count_coin", 50);
    for (const auto& k : hostdata::statusKeys()) store->setIntegerForKey(k, 0);
}

// Collects the lists by position, in the order they are read back: score 0 is level 1, achievement
// i is key i, and powers and status follow the hostdata keys. A missing key counts as 0, so later
// entries do not shift.
void Common::uploadFacebookScore() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    const std::string id = store->getStringForKey("current_fb_id", "");
    const int last = store->getIntegerForKey("last_unlock_Level_flower", 1);
    std::vector<int> scores, achievements, powers, status;
    char key[32];
    for (int level = 1; level <= last; ++level) {
        std::snprintf(key, sizeof key, "%dlevelScore", level);
        scores.push_back(store->getIntegerForKey(key, 0));
    }
    for (int i = 0; i <= 8; ++i) {
        std::snprintf(key, sizeof key, "%dsavedAchievement", i);
        achievements.push_back(store->getIntegerForKey(key, 0));
    }
    for (const auto& k : hostdata::powerKeys()) powers.push_back(store->getIntegerForKey(k, 0));
    for (const auto& k : hostdata::statusKeys()) status.push_back(store->getIntegerForKey(k, 0));
    store->flush();
    postScore(id, hostdata::writeList(scores), hostdata::writeList(achievements), hostdata::writeList(powers),
              hostdata::writeList(status), store->getIntegerForKey("total_count_coin", 0));
}

void Common::updateScoreFromFacebook() {
    if (!isUserLoggedIn()) return;
    eng::UserDefault* store = eng::UserDefault::getInstance();
    const auto values = hostdata::readList(store->getStringForKey(store->getStringForKey("current_fb_id", "") + "_score", "0"));
    char key[32];
    for (size_t i = 0; i < values.size(); ++i) {
        std::snprintf(key, sizeof key, "%dlevelScore", int(i) + 1);
        // The better score wins: 250 from the list leaves a local 300 alone, 350 replaces it.
        if (store->getIntegerForKey(key, 0) < values[i]) store->setIntegerForKey(key, values[i]);
    }
    // The unlocked level only rises: a list of 12 scores lifts a stored 7 to 12, a list of 5
    // changes nothing.
    if (store->getIntegerForKey("last_unlock_Level_flower", 1) < int(values.size()))
        store->setIntegerForKey("last_unlock_Level_flower", int(values.size()));
}
