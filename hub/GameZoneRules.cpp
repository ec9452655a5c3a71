/*
 * Decides locks, prompts and bar percentages from the version code and XP level alone, keeping no
 * state.
 */
#include "hub/GameZoneRules.h"

#include <algorithm>

namespace gamezone {

const char* const kTapToPlay = "TAP ICON to play";

std::array<Plate, kGames> plates(int versionCode, int level) {
    std::array<Plate, kGames> p;
    p[FLOWER].prompt = kTapToPlay;
    if (versionCode <= kLockedFromVersion) return p;
    auto lock = [&p](Game g, const char* prompt) {
        p[g].locked = true;
        p[g].prompt = prompt;
    };
    // The nesting relies on run opening before flower and flower before grid: level 0 locks all
    // three, level 5 just the grid.
    if (level < kGridLevel) {
        lock(GRID, "Unlocks at XP Level 8");
        if (level < kRunLevel) {
            lock(RUN, "Unlocks at XP Level 2");
            lock(FLOWER, "Unlocks at XP Level 4");
            return p;
        }
    } else {
        p[GRID].prompt = kTapToPlay;
    }
    p[RUN].prompt = kTapToPlay;
    if (level < kFlowerLevel) lock(FLOWER, "Unlocks at XP Level 4");
    return p;
}

float barPercent(Game game, int level) {
    // In Game order, 100 divided by the opening level: grid level 3 gives 37.5, and flower level 6
    // gives 150, cut to 100.
    const float perLevel[kGames] = {12.5f, 100.0f, 25.0f};
    return std::clamp(float(level) * perLevel[game], 0.0f, 100.0f);
}

}  // namespace gamezone
