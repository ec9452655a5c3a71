#pragma once
// The level map's rules without its nodes: the lives clock, the daily gold box, the gates, where
// the map scrolls to and which map builds ask for an interstitial.

#include "app/TimeStamp.h"

namespace flower {

// ---- lives ----
constexpr int kMaxLives = 5;
constexpr int kSecondsPerLife = 1800;
/// More seconds than this since the stamp bring every life back.
constexpr int kAllLivesAfter = 8999;
constexpr int kOneLifePrice = 500;
constexpr int kFiveLivesPrice = 2000;

/// The lives clock as a map build finds it.
struct LivesClock {
    int lives = kMaxLives;               ///< 0..5
    int secondsToNextLife = kSecondsPerLife;
    Time_HMS stamp;                      ///< the moment the next life counts from
    bool full() const { return lives >= kMaxLives; }
};

/// Catches the stored lives up with the time since `stamp`: one life per 1,800 s, all five after
/// 8,999 s, at most five. A stamp ahead of `now` (a clock set back, a daylight-saving fall-back, the
/// new year after a leap year) gains and loses nothing and restarts the countdown from now.
LivesClock catchUpLives(int storedLives, const Time_HMS& stamp, const Time_HMS& now);

/// One second of the map's clock. Returns true when a life came back (the count then rose by one,
/// the countdown restarted at 1,800 and the stamp becomes now).
bool tickLives(LivesClock& clock);

/// `t` moved back by `seconds` (0..3599), borrowing minutes and hours.
Time_HMS stampBefore(const Time_HMS& t, int seconds);

/// "%02d:%02d" of a countdown in seconds.
std::string countdownText(int seconds);

// ---- daily gold box ----
constexpr int kGoldPerDay = 50;
constexpr int kGoldBoxCapacity = 250;
constexpr int kRewardVideoGold = 20;

/// What the box holds at a map build: the stored gold or 50 per day the host reports, whichever
/// is more, at most 250. Counting days from the stored gold again would add them once per build.
int goldBoxFill(int storedGold, int hostDays);
/// The box picture 0..5 ("tokari egg%d.png") of a fill.
int goldBoxPicture(int fill);

// ---- gates after levels 15, 30 and 45 ----
constexpr int kGateCount = 3;
constexpr int kLevelsPerGate = 15;

/// Gate j (1..3) can be tapped: its level is the last unlocked one and has been won.
bool gateWaiting(int gate, int lastLevel, int mapsCleared);
/// Gate j has been opened: a level past it is unlocked.
bool gatePassed(int gate, int lastLevel);
/// The gate that may open now (1..3), or 0: the last unlocked level is a gate level whose win
/// was recorded. `lastUnlocked` is the stored value, not capped.
int gateToOpen(int lastUnlocked, int mapsCleared);
/// Stars gate j (1..3) needs; 0 outside the table.
int starsForGate(int gate);

// ---- the map ----
/// Levels the map shows.
constexpr int kMapLevels = 50;
/// The last unlocked level as the map uses it: 1..50.
int lastMapLevel(int storedLastUnlocked);
/// Vertical scroll offset that centres a button at height y of a map of content height H in a
/// view of height V, without scrolling below the map's bottom.
float scrollOffsetFor(float y, float contentHeight, float viewHeight);
/// Height of the bottom flower strip for a scroll offset: it follows the map's bottom and slides
/// off the screen as the map scrolls up.
float bottomStripY(float scrollOffsetY);

/// Counts a map build for the interstitial: returns whether this build asks for one, and sets
/// `next` to the count to store ("interstitial_ad_count", read with default 1).
bool interstitialDue(int count, int& next);

}  // namespace flower
