#pragma once
// Pure rules of the map: the spawner's draws and places, the wandering step, the XP refresh and
// the wheel countdown text. No engine types beyond points, so tests drive them directly.

#include <string>
#include <vector>

#include "engine/base.h"

namespace spawn {

constexpr int kBallCap = 3;
constexpr int kCoinCap = 3;
constexpr int kMonsterCapStart = 5, kMonsterCapMax = 10;
constexpr int kGiftCapStart = 1, kGiftCapMax = 3;
constexpr int kBottleCap = 1;
/// Reveal distance from the avatar, in pixels (strictly below is shown).
constexpr float kRevealDistance = 200;

struct Counts {
    int balls = 0, coins = 0, monsters = 0, gifts = 0, bottles = 0;
};

struct Caps {
    int monsters = kMonsterCapStart;
    int gifts = kGiftCapStart;
    int bottles = kBottleCap;
};

struct Monster {
    int kind;
    eng::Vec2 place;  ///< fractions of the map's width and height
};

/// What one spawner tick adds, with places as fractions of the map.
struct Tick {
    std::vector<eng::Vec2> bottles, gifts, balls, coins;
    std::vector<Monster> monsters;
    bool empty() const { return bottles.empty() && gifts.empty() && balls.empty() && coins.empty() && monsters.empty(); }
};

/// One tick of the spawner, drawing from lrand48 in the map's fixed order: the monster kinds while
/// creating (bottles, gift boxes, balls, coins, monsters), then two draws per new item while placing
/// (monsters, balls, coins, gift boxes, bottles).
Tick tick(const Counts& now, const Caps& caps);

/// The wandering step of the monster at `index` of the list: ((i/3) mod 3 - 1, i mod 3 - 1).
eng::Vec2 wanderStep(int index);
/// The box a wandering footprint must lie in (bounds included): 140..W-140 by 350..H-350.
bool insideWanderBox(eng::Vec2 p, float mapWidth, float mapHeight);

}  // namespace spawn

namespace xp {

struct State {
    int level = 1;       ///< "islevels"
    int score = 0;       ///< "scoreincrease"
    int target = 5;      ///< "setProgressLevel"
    bool levelledUp = false;
};

/// The XP refresh on the store: at most one level per refresh, no XP carried over; writes
/// "key_upgrade_level". Returns the state the top bar shows.
State refresh();
/// Percent of the level's target (only the game writes the target, as 5 x level).
float percent(const State& s);

}  // namespace xp

namespace wheel {

constexpr int kCooldown = 43200;
/// "%02d:%02d:%02d" of (r / 3600 mod 60, r / 60 mod 60, r mod 60).
std::string countdownText(int remaining);

}  // namespace wheel
