/*
 * Computes the map's state from stored numbers and the current time, without touching nodes or
 * storage. Inputs are mostly clamped to their valid range before use, and results go back to the
 * caller to show or store.
 */
#include "flower/LevelMapRules.h"

#include <algorithm>
#include <cstdio>

#include "app/Common.h"
#include "flower/LevelTables.h"

namespace flower {

LivesClock catchUpLives(int storedLives, const Time_HMS& stamp, const Time_HMS& now) {
    // A negative difference becomes 0. With 4000 s passed, two lives are gained and 400 s remain,
    // so the next life is due in 1400 s and the stamp becomes now less 400 s, which keeps the part
    // already waited.
    const int d = std::max(0, Common::getTimeDiffInSeconds(now, stamp));
    const int gained = d > kAllLivesAfter ? kMaxLives : d / kSecondsPerLife;
    const int r = d % kSecondsPerLife;
    LivesClock clock;
    // A stored count out of range (a win on a full set leaves 6) is brought back into 0..5.
    clock.lives = std::clamp(std::clamp(storedLives, 0, kMaxLives) + gained, 0, kMaxLives);
    clock.secondsToNextLife = kSecondsPerLife - r;
    clock.stamp = stampBefore(now, r);
    return clock;
}

bool tickLives(LivesClock& clock) {
    if (clock.full()) return false;
    --clock.secondsToNextLife;
    // Just the step that reaches 0 brings a life: a countdown of 1400 does so on the 1400th call.
    // A full set does not count down at all.
    if (clock.secondsToNextLife % kSecondsPerLife != 0) return false;
    ++clock.lives;
    clock.secondsToNextLife = kSecondsPerLife;
    return true;
}

Time_HMS stampBefore(const Time_HMS& t, int seconds) {
    Time_HMS out = t;
    // Taking 400 s from 12:10:05 removes 40 s and 6 min, giving 4 min and -35 s, and the borrow
    // makes it 12:03:25.
    out.seconds -= seconds % 60;
    out.minutes -= seconds / 60;
    while (out.seconds < 0) {
        out.seconds += 60;
        --out.minutes;
    }
    while (out.minutes < 0) {
        out.minutes += 60;
        --out.hours;
    }
    return out;
}

std::string countdownText(int seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

int goldBoxFill(int storedGold, int hostDays) {
    const int stored = std::clamp(storedGold, 0, kGoldBoxCapacity);
    // Days are capped at 5 before multiplying, so a huge count cannot overflow. Stored gold of 120
    // and 3 days give 150.
    const int days = std::clamp(hostDays, 0, kGoldBoxCapacity / kGoldPerDay);
    return std::min(kGoldBoxCapacity, std::max(stored, kGoldPerDay * days));
}

int goldBoxPicture(int fill) { return std::clamp(fill, 0, kGoldBoxCapacity) / kGoldPerDay; }

bool gateWaiting(int gate, int lastLevel, int mapsCleared) {
    return lastLevel == kLevelsPerGate * gate && mapsCleared == gate;
}

bool gatePassed(int gate, int lastLevel) { return kLevelsPerGate * gate < lastLevel; }

int gateToOpen(int lastUnlocked, int mapsCleared) {
    for (int gate = 1; gate <= kGateCount; ++gate)
        if (gateWaiting(gate, lastUnlocked, mapsCleared)) return gate;
    return 0;
}

int starsForGate(int gate) { return gate >= 1 && gate <= kGateCount ? LevelTables::starsToOpenGate[gate - 1] : 0; }

int lastMapLevel(int storedLastUnlocked) { return std::clamp(storedLastUnlocked, 1, kMapLevels); }

float scrollOffsetFor(float y, float contentHeight, float viewHeight) {
    // In a view of 800, a button at 1000 gives -600; one at 200 lies in the lower half and gives
    // 0.
    return -std::max(0.0f, std::min(y, contentHeight) - viewHeight / 2);
}

// The strip stays at 0 for the first 100 of scrolling, is at -150 for an offset of -250, and stops
// at -300.
float bottomStripY(float scrollOffsetY) { return std::clamp(scrollOffsetY + 100, -300.0f, 0.0f); }

bool interstitialDue(int count, int& next) {
    // Starting from 1, the counts 1, 2 and 3 pass and 4 is due, after which counting restarts at
    // 1: every fourth build.
    const bool due = count % 4 == 0;
    next = due ? 1 : count + 1;
    return due;
}

}  // namespace flower
