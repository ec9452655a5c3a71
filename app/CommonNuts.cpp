/*
 * Passes static calls on to three places: the audio engine, the host activity through the JNI
 * bridge, and Common for the generic node, label and random helpers. There is no instance; the
 * statics below are shared by the whole process and start from fixed values, so isSoundOn follows
 * the saved setting only after setAutoSelectSound has run. Host calls name a method and a JNI
 * descriptor as text, so a wrong spelling shows up at run time and not when compiling.
 */
#include "app/CommonNuts.h"

#include "app/Common.h"
#include "engine/audio.h"
#include "engine/jni_bridge.h"
#include "engine/store.h"
#include "engine/log.h"
#include "engine/node.h"

using eng::JniBridge;

namespace {
// JNI descriptor of a method that takes one Java String and returns void; the argument list beside
// it must hold exactly one text.
constexpr char kString[] = "(Ljava/lang/String;)V";

// Covers the host methods with no parameters and no result. A host method that gains a parameter
// can't go through here, because its descriptor would no longer be "()V".
void callVoid(const char* method) { JniBridge::callStaticVoid(AppActivityClassNameNuts, method, "()V"); }
}  // namespace

int CommonNuts::currentLevel = 1;
// Zero until GameApplication loads the stored count at launch; saving this value before then would
// overwrite the player's coins.
int CommonNuts::totalCoin = 0;
bool CommonNuts::isWelcomePopUpShow = false;
bool CommonNuts::isPauseGame = false;
bool CommonNuts::hasComeFromThemeScreen = false;
bool CommonNuts::isExitPopUpShown = false;
bool CommonNuts::isPausePopUpShown = false;
bool CommonNuts::isSoundOn = true;

// ---- the older sound set (its own switch) ----

void CommonNuts::setAutoSelectSound() { isSoundOn = eng::UserDefault::getInstance()->getBoolForKey("isSound", true); }

void CommonNuts::playEffectSound(const std::string& file) {
    // The switch is read at the moment of the call, so turning it off later does not cut short an
    // effect that is already playing.
    if (isSoundOn) eng::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void CommonNuts::playBackGroundMusic(const std::string& file) {
    // isSoundOn only decides whether music starts. Clearing it leaves running music alone, so the
    // caller must also call stopBackGroundMusic; setting it again starts nothing by itself.
    if (isSoundOn) eng::AudioEngine::getInstance()->playBackgroundMusic(file, true);
}

// Does not look at isSoundOn, so music can still be stopped after the switch has been turned off.
void CommonNuts::stopBackGroundMusic() { eng::AudioEngine::getInstance()->stopBackgroundMusic(); }

// ---- host calls ----

void CommonNuts::hideRectangleAd() { callVoid("hideRectAd"); }

void CommonNuts::openAdGameLink(int) {
    JniBridge::callStaticVoid(AppActivityClassNameNuts, "openAdGameLink", kString, {""});
}

void CommonNuts::showChartBoost() { callVoid("showChartBoost"); }

void CommonNuts::showRectangleAd(float x, float y) {
    // Each F stands for one float, so x and y must stay floats and keep this order.
    JniBridge::callStaticVoid(AppActivityClassNameNuts, "showRectAd", "(FF)V", {x, y});
}

void CommonNuts::showAdBanner() { callVoid("showAdBanner"); }

void CommonNuts::showRewardVideo() { callVoid("showRewardedVideo"); }

void CommonNuts::showInterstitial(int index) {
    JniBridge::callStaticVoid(AppActivityClassNameNuts, "showInterstitialAd", "(I)V", {index});
}

void CommonNuts::setEvent(const std::string& category, const std::string& action, const std::string& label) {
    // One String descriptor for each of the three texts, in the order category, action, label.
    // Adding a field means changing the descriptor and the list together.
    JniBridge::callStaticVoid(AppActivityClassNameNuts, "setEvent",
                              "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", {category, action, label});
}

bool CommonNuts::isRewardVideoAvailable() {
    // The host answers with an int, hence "()I" and the comparison. A failed lookup gives 0 and so
    // reads as no video available.
    return JniBridge::callStaticInt(AppActivityClassNameNuts, "isRewardVideoAvailable", "()I") == 1;
}

void CommonNuts::hideAdBanner() { callVoid("hideAdBanner"); }

int CommonNuts::isAdmobShowing() {
    return JniBridge::callStaticInt(AppActivityClassNameNuts, "isCurrentlyAdMobShowing", "()I");
}

void CommonNuts::openRateUsLink() { callVoid("openRateUsLink"); }

void CommonNuts::openFacebookLikePage() { callVoid("openFacebookLikePage"); }

void CommonNuts::buyInappItem(int item) {
    // Starts the purchase and returns without a result. A completed purchase is reported through
    // HostCallbacks::purchaseCompleted, which hands the item to Common::onItemPurchased.
    JniBridge::callStaticVoid(AppActivityClassNameNuts, "startInAppPurchaseWithSku", "(I)V", {item});
}

void CommonNuts::openGooglePlusLink() { callVoid("openGooglePlusLink"); }

// ---- no host call ----

void CommonNuts::updateScreenName(const std::string&) {}

void CommonNuts::openMoreGameLink() { eng::log("calling more game function from common"); }

void CommonNuts::onItemPurchased(int) {}

void CommonNuts::loginToFacebook() {}

bool CommonNuts::isUserLoggedIn() { return false; }

void CommonNuts::updateScoreFromFacebook() {}

void CommonNuts::postOnFacebookFirstTime() {}

// ---- generic operations ----

eng::Label* CommonNuts::getLabel(const std::string& text, const std::string& fontFile, float size,
                                 const eng::Vec2& position, const eng::Color3B& colour) {
    return Common::getLabel(text, fontFile, size, position, colour);
}

int CommonNuts::getRandomNumber(int a, int b) { return Common::getRandomNumber(a, b); }

float CommonNuts::getRandomFloatNumber(float a, float b) { return Common::getRandomFloatNumber(a, b); }

void CommonNuts::stopAllSchedulerAndAction(eng::Node* node) { Common::stopAllSchedulerAndAction(node); }

void CommonNuts::pauseAllSchedulerAndAction(eng::Node* node) { Common::pauseAllSchedulerAndAction(node); }

void CommonNuts::resumeAllSchedulerAndAction(eng::Node* node) { Common::resumeAllSchedulerAndAction(node); }

void CommonNuts::setGlobalZOrder(eng::Node* node, float z) { Common::setGlobalZOrder(node, z); }

eng::Rect CommonNuts::convertBoundingBoxToWorldSpace(eng::Node* node, const eng::Rect& rect) {
    // Without a node there is no transform to apply, so the caller gets its rect back in the
    // coordinates it came in.
    if (!node) {
        eng::log("CommonNuts::convertBoundingBoxToWorldSpace: no node");
        return rect;
    }
    // For an unscaled, unrotated node whose own origin lies at world (200, 300), a rect at (10,
    // 20) sized 100 x 50 comes out at (210, 320), still 100 x 50. On a scaled node the size would
    // still be 100 x 50.
    return eng::Rect(node->convertToWorldSpace(rect.origin), rect.size);
}

eng::Rect CommonNuts::convertBoundingBoxToNodeSpace(eng::Node* node, const eng::Rect& rect) {
    if (!node) {
        eng::log("CommonNuts::convertBoundingBoxToNodeSpace: no node");
        return rect;
    }
    // The reverse of the conversion above: with the same node, world (210, 320) becomes (10, 20).
    return eng::Rect(node->convertToNodeSpace(rect.origin), rect.size);
}
