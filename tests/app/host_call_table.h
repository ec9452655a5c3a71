/*
 * Pairs a lambda that calls one app wrapper with the host method, JNI signature and arguments that
 * call must produce. A suite takes a row index as its parameter, runs the row's lambda and
 * compares the host calls with the row's other fields, while rowName() turns the same index into
 * the test's name. Building the table calls nothing on the host, because each lambda waits until a
 * test invokes it. Indices must stay below rows().size(), since neither function checks them.
 */
#pragma once
// Every member of Common and CommonNuts that reaches the host, with the call it must make.
// Shared by the in-process tests and the embedded-JVM tests.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Common.h"
#include "app/CommonNuts.h"
#include "engine/jni_bridge.h"

namespace hostcalls {

// Rows are filled by position in braces, so a field added anywhere but at the end shifts the
// values of every row.
struct Row {
    // Serves as the test name, so it must be unique and hold only letters, digits and underscores.
    // A member that appears twice needs a suffix, as in the _reset and _keep rows.
    const char* member;
    // Returns nothing, so the answers of int getters such as getCurrentVersion are dropped and
    // only the outgoing call counts.
    std::function<void()> call;
    // Can differ from the wrapper's name: vibrationCall must reach startVibration, and
    // buyInappItem must reach startInAppPurchaseWithSku.
    const char* method;
    // JNI descriptor with the parameter types in parentheses and the return type after them.
    // "(FF)V" takes two floats and returns nothing, "(I)I" takes an int and returns one.
    const char* signature;
    // In signature order. A bool travels as an int, so getDaysSpentSinceLastEgg(true) expects 1
    // and false expects 0.
    std::vector<eng::HostArg> args;
    // Set where the member only resolves the method and does not invoke it. Such a row leaves args
    // empty even though its signature has parameters. It stands last so that ordinary rows can
    // omit it.
    bool lookupOnly = false;
};

// One string in, nothing out.
constexpr char kS[] = "(Ljava/lang/String;)V";
constexpr char kSSS[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// Inline, so every source file that includes the header shares one table. The reference stays
// valid while tests run, and the table is ready even if a suite asks for its size during static
// initialisation.
inline const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"Common_hideRectangleAd", [] { Common::hideRectangleAd(); }, "hideRectAd", "()V", {}},
        {"Common_updateScreenName", [] { Common::updateScreenName("LevelSelectionScene"); }, "changeScreenName", kS,
         {"LevelSelectionScene"}},
        {"Common_showRectangleAd", [] { Common::showRectangleAd(0.25f, 0.75f); }, "showRectAd", "(FF)V",
         {0.25f, 0.75f}},
        {"Common_showAdBanner", [] { Common::showAdBanner(); }, "showAdBanner", "()V", {}},
        {"Common_showRewardVideo", [] { Common::showRewardVideo(); }, "showRewardedVideo", "()V", {}},
        {"Common_vibrationCall", [] { Common::vibrationCall(); }, "startVibration", "()V", {}},
        {"Common_setEvent", [] { Common::setEvent("Flower", "LevelWon", "12"); }, "setEvent", kSSS,
         {"Flower", "LevelWon", "12"}},
        {"Common_isRewardVideoAvailable", [] { Common::isRewardVideoAvailable(); }, "isRewardVideoAvailable", "()I",
         {}},
        {"Common_hideAdBanner", [] { Common::hideAdBanner(); }, "hideAdBanner", "()V", {}},
        {"Common_openAdGameLink", [] { Common::openAdGameLink(5); }, "openAdGameLink", kS, {""}},
        {"Common_openUrl", [] { Common::openUrl("https://example.org/page?a=1"); }, "openUrl", kS,
         {"https://example.org/page?a=1"}},
        {"Common_openRateUsLink", [] { Common::openRateUsLink(); }, "openRateUsLink", "()V", {}},
        {"Common_openFacebookLikePage", [] { Common::openFacebookLikePage(); }, "openFacebookLikePage", "()V", {}},
        {"Common_fetchProfilePicture", [] { Common::fetchProfilePicture("acc-42"); }, "fetchProfilePicture", kS,
         {"acc-42"}},
        {"Common_getCurrentVersion", [] { Common::getCurrentVersion(); }, "getCurrentVersion", "()I", {}},
        {"Common_buyInappItem", [] { Common::buyInappItem(6); }, "startInAppPurchaseWithSku", "(I)V", {6}},
        {"Common_getDaysSpentSinceLastEgg_reset", [] { Common::getDaysSpentSinceLastEgg(true); },
         "getDaysSpentSinceLastEgg", "(I)I", {1}},
        {"Common_getDaysSpentSinceLastEgg_keep", [] { Common::getDaysSpentSinceLastEgg(false); },
         "getDaysSpentSinceLastEgg", "(I)I", {0}},
        {"Common_signInToGoogle", [] { Common::signInToGoogle(); }, "gameServicesSignIn", "()V", {}},
        {"Common_openGooglePlusLink", [] { Common::openGooglePlusLink(); }, "openGooglePlusLink", "()V", {}},
        {"Common_submitLeaderboardScore", [] { Common::submitLeaderboardScore("board", 900); },
         "updateTopScoreLeaderboard", "(Ljava/lang/String;I)V", {}, true},

        {"CommonNuts_hideRectangleAd", [] { CommonNuts::hideRectangleAd(); }, "hideRectAd", "()V", {}},
        {"CommonNuts_openAdGameLink", [] { CommonNuts::openAdGameLink(5); }, "openAdGameLink", kS, {""}},
        {"CommonNuts_showChartBoost", [] { CommonNuts::showChartBoost(); }, "showChartBoost", "()V", {}},
        {"CommonNuts_showRectangleAd", [] { CommonNuts::showRectangleAd(0.4f, 0.5f); }, "showRectAd", "(FF)V",
         {0.4f, 0.5f}},
        {"CommonNuts_showAdBanner", [] { CommonNuts::showAdBanner(); }, "showAdBanner", "()V", {}},
        {"CommonNuts_showRewardVideo", [] { CommonNuts::showRewardVideo(); }, "showRewardedVideo", "()V", {}},
        {"CommonNuts_showInterstitial", [] { CommonNuts::showInterstitial(2); }, "showInterstitialAd", "(I)V", {2}},
        {"CommonNuts_setEvent", [] { CommonNuts::setEvent("Grid", "Lose", "level 7"); }, "setEvent", kSSS,
         {"Grid", "Lose", "level 7"}},
        {"CommonNuts_isRewardVideoAvailable", [] { CommonNuts::isRewardVideoAvailable(); }, "isRewardVideoAvailable",
         "()I", {}},
        {"CommonNuts_hideAdBanner", [] { CommonNuts::hideAdBanner(); }, "hideAdBanner", "()V", {}},
        {"CommonNuts_isAdmobShowing", [] { CommonNuts::isAdmobShowing(); }, "isCurrentlyAdMobShowing", "()I", {}},
        {"CommonNuts_openRateUsLink", [] { CommonNuts::openRateUsLink(); }, "openRateUsLink", "()V", {}},
        {"CommonNuts_openFacebookLikePage", [] { CommonNuts::openFacebookLikePage(); }, "openFacebookLikePage", "()V",
         {}},
        {"CommonNuts_buyInappItem", [] { CommonNuts::buyInappItem(3); }, "startInAppPurchaseWithSku", "(I)V", {3}},
        {"CommonNuts_openGooglePlusLink", [] { CommonNuts::openGooglePlusLink(); }, "openGooglePlusLink", "()V", {}},
    };
    return table;
}

/// Test names for a parameterised suite over the row indices.
inline std::string rowName(const testing::TestParamInfo<size_t>& info) { return rows()[info.param].member; }

}  // namespace hostcalls
