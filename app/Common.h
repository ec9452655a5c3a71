#pragma once
// Shared services of the map hub, the flower game and the run game: the host calls, the
// process-wide flags and counters the screens share, and a few generic node helpers.

#include <string>

#include "app/TimeStamp.h"
#include "engine/base.h"

namespace eng {
class Label;
class Node;
}

/// Class path of the host activity, exactly as the lookup receives it.
inline constexpr char AppActivityClassName[] = "com.tollavine/AppActivity";

class Common {
public:
    // ---- shared statics (start values at each process start; none is stored) ----
    static int currentLevel;
    static int dailyLevelCount;
    static bool isNewLevelUnlocked;
    static bool isComeFromMapScreen;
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
    static void updateScreenName(const std::string& name);
    /// x and y are fractions of the screen.
    static void showRectangleAd(float x, float y);
    static void showAdBanner();
    /// The end of the video arrives later through the reward callback.
    static void showRewardVideo();
    static void vibrationCall();
    static void setEvent(const std::string& category, const std::string& action, const std::string& label);
    /// True exactly when the host answers 1.
    static bool isRewardVideoAvailable();
    static void hideAdBanner();
    /// The int is not passed: the host receives the empty text.
    static void openAdGameLink(int index);
    static void openUrl(const std::string& url);
    static void openRateUsLink();
    static void openFacebookLikePage();
    static void fetchProfilePicture(const std::string& id);
    /// The host's app version code; 0 when the lookup fails.
    static int getCurrentVersion();
    /// Item 0..7; the result arrives later through the purchase callback.
    static void buyInappItem(int item);
    /// Whole days since the daily gold box was last emptied, as the host counts them; 0 on failure.
    static int getDaysSpentSinceLastEgg(bool reset);
    static void signInToGoogle();
    static void openGooglePlusLink();

    // ---- members that make no host call ----
    static void showInterstitialAd(int index);
    /// Only looks the leaderboard method up.
    static void submitLeaderboardScore(const std::string& id, int score);
    static void showLeaderboard(const std::string& id);
    static void setGoogleLoggedIn(bool loggedIn);
    static bool isAdmobShowing();
    static bool isUserLoggedIn();
    static void setNotification(const std::string& key, const std::string& text, int year, int month, int day,
                                int hour, int minute, int second);
    static void showChartBoost();
    static void loginToFacebook();
    static void postScore(const std::string& accountId, const std::string& scoreList,
                          const std::string& achievementList, const std::string& powerList,
                          const std::string& statusList, int coins);
    static void getFacebokScoreForAllLevel(const std::string& id);
    static void postOnFacebookFirstTime();

    // ---- host callbacks (run on the engine thread) ----
    /// Stores value i of the status list under the i-th status key, for the first nine at most.
    static void onAchievementStatusFetched(const std::string& list);
    /// Stores the first six values under the power keys, then sets "total_count_coin" to gold.
    static void onPowersAndGoldEggFetched(const std::string& list, int gold);
    /// Stores value i of the list as "%dsavedAchievement" of i.
    static void onAchievementsFetched(const std::string& list);
    /// Grants the purchase item, then refreshes the screen that shows it.
    static void onItemPurchased(int item);
    /// Hands the finished reward video to the screen that asked for it.
    static void onRewardVideoCompleted();
    static void clearAllLevels();
    static void clearPreviousUserData();
    static void uploadFacebookScore();
    /// Acts only for a logged-in user, which never happens here.
    static void updateScoreFromFacebook();

    // ---- time stamps ----
    /// The local clock as hours since 2000 (365-day years), minute and second.
    static Time_HMS getCurrentTime();
    /// Seconds from b to a; negative when b lies after a. Saturates at the int range.
    static int getTimeDiffInSeconds(Time_HMS a, Time_HMS b);

    // ---- effects ----
    /// Adds the endless falling-water emitter at the position (in the node's space) to the node.
    static void startWaterFall(eng::Node* node, const eng::Vec2& position);
    /// Starts the endless star sparkle on the node: a new star every 0.6 s while it is on the screen.
    static void showSparklingStars(eng::Node* node);

    // ---- language files ----
    /// Loads a language file ("key::text" lines) found on the search folders into the settings store.
    static void changeLanguage(const std::string& fileName);

    // ---- generic operations ----
    /// a + (lrand48() mod (b - a)) for b > a; a otherwise.
    /// A TTF label of the text with its colour (RGB) and position.
    static eng::Label* getLabel(const std::string& text, const std::string& fontFile, float size,
                                const eng::Vec2& position, const eng::Color3B& colour);
    static int getRandomNumber(int a, int b);
    /// a + lrand48() x 2^-31 x (b - a).
    static float getRandomFloatNumber(float a, float b);
    /// Stops the node's actions and removes all its timers.
    static void stopAllSchedulerAndAction(eng::Node* node);
    /// Pauses the node, then every descendant depth first.
    static void pauseAllSchedulerAndAction(eng::Node* node);
    static void resumeAllSchedulerAndAction(eng::Node* node);
    /// Sets the global drawing order on the node and every descendant.
    static void setGlobalZOrder(eng::Node* node, float z);
};
