#pragma once
// Pure rules of the game-zone overlay: which mini-game tiles the XP level opens, the prompt each
// plate shows, and each bar's progress toward the level that opens its game.

#include <array>
#include <string>

namespace gamezone {

enum Game { GRID = 0, RUN = 1, FLOWER = 2 };
constexpr int kGames = 3;

/// XP levels that open the games when the locks hold (the run tile's prompt says 2, its lock 1).
constexpr int kGridLevel = 8, kFlowerLevel = 4, kRunLevel = 1;
/// The locks hold only when the host reports a version code above this.
constexpr int kLockedFromVersion = 10;

extern const char* const kTapToPlay;

struct Plate {
    bool locked = false;
    std::string prompt;
};

/// What each plate shows for the host's version code and the XP level `level` ("key_upgrade_level"),
/// indexed by `Game`. At version 10 or below nothing is locked and only the flower plate has a prompt.
std::array<Plate, kGames> plates(int versionCode, int level);

/// Percent a plate's bar shows: 12.5 (grid), 100 (run) or 25 (flower) per level, within 0..100.
float barPercent(Game game, int level);

}  // namespace gamezone
