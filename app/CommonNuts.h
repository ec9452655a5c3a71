#pragma once
// The older twin of Common, used by the grid game and the home, settings, rating and splash
// screens: its own host calls, shared statics and the same generic node helpers.

#include <string>

#include "engine/base.h"

namespace eng {
class Label;
class Node;
}

/// Class path of the host activity, exactly as the lookup receives it.
inline constexpr char AppActivityClassNameNuts[] = "com.tollavine/AppActivity";

class CommonNuts {
public:
    // ---- shared statics ----
    /// Grid level 1..48, or 100 + k while gate k runs.
    static int currentLevel;
    /// Grid coins of this process (stored under "game_coin" by the screens that change it).
    static int totalCoin;
    static bool isWelcomePopUpShow;
    static bool isPauseGame;
    static bool hasComeFromThemeScreen;
    static bool isExitPopUpShown;
    static bool isPausePopUpShown;
    static bool isSoundOn;

    // ---- the older sound set, by file name, under isSoundOn ----
    /// Loads isSoundOn from the bool "isSound" (default true).
    static void setAutoSelectSound();
    /// Plays the file once at gain 1.0 when isSoundOn.
    static void playEffectSound(const std::string& file);
    /// Starts the file as looping music when isSoundOn.
    static void playBackGroundMusic(const std::string& file);
    static void stopBackGroundMusic();

    // ---- host calls: each looks the method up anew; a failed lookup does nothing ----
    static void hideRectangleAd();
    /// The int is not passed: the host receives the empty text.
    static void openAdGameLink(int index);
    static void showChartBoost();
    static void showRectangleAd(float x, float y);
    static void showAdBanner();
    static void showRewardVideo();
    static void showInterstitial(int index);
    static void setEvent(const std::string& category, const std::string& action, const std::string& label);
    /// True exactly when the host answers 1.
    static bool isRewardVideoAvailable();
    static void hideAdBanner();
    /// The host's int; 0 when the lookup fails.
    static int isAdmobShowing();
    static void openRateUsLink();
    static void openFacebookLikePage();
    static void buyInappItem(int item);
    static void openGooglePlusLink();

    // ---- members that make no host call ----
    static void updateScreenName(const std::string& name);
    static void openMoreGameLink();
    static void onItemPurchased(int item);
    static void loginToFacebook();
    static bool isUserLoggedIn();
    static void updateScoreFromFacebook();
    static void postOnFacebookFirstTime();

    // ---- generic operations (as in Common) ----
    /// A TTF label of the text with its colour (RGB) and position.
    static eng::Label* getLabel(const std::string& text, const std::string& fontFile, float size,
                                const eng::Vec2& position, const eng::Color3B& colour);
    static int getRandomNumber(int a, int b);
    static float getRandomFloatNumber(float a, float b);
    static void stopAllSchedulerAndAction(eng::Node* node);
    static void pauseAllSchedulerAndAction(eng::Node* node);
    static void resumeAllSchedulerAndAction(eng::Node* node);
    static void setGlobalZOrder(eng::Node* node, float z);
    /// The rect's origin from the node's space to world space; the size is unchanged.
    static eng::Rect convertBoundingBoxToWorldSpace(eng::Node* node, const eng::Rect& rect);
    /// The rect's origin from world space to the node's space; the size is unchanged.
    static eng::Rect convertBoundingBoxToNodeSpace(eng::Node* node, const eng::Rect& rect);
};
