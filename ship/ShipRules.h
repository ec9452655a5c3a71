#pragma once
// Pure rules of the ship dodger: its store keys, where the ship may steer, the bar colours and
// speeds, the run clock with its coin pay, the ship's defences, which falling items meet the ship,
// and the shop's prices and ownership. No engine types beyond points, rects and colours.

#include <functional>
#include <string>
#include <vector>

#include "engine/base.h"

namespace ship {

// ---- settings-store keys (ints unless said) ----
constexpr const char* kKeyShip = "play";          ///< chosen ship 1..7, default 1
constexpr const char* kKeyColourSet = "name";     ///< chosen colour set 0..9
constexpr const char* kKeyCoins = "coin";         ///< the template's coin total
constexpr const char* kKeyRunCoins = "coin1";     ///< coins of the last run
constexpr const char* kKeyRunSeconds = "count1";  ///< the last run's whole seconds
constexpr const char* kKeyRunSub = "count12";     ///< the last run's sub-count
constexpr const char* kKeyBestSeconds = "count";  ///< best run's whole seconds
constexpr const char* kKeyBestSub = "count2";     ///< best run's sub-count
constexpr const char* kKeyLastBought = "maxvalue";
/// "select%d": bool, ship k owned.
std::string ownedKey(int ship);

constexpr int kShips = 7;
constexpr int kColourSets = 10;
constexpr int kSpeedLevels = 3;

/// A stored ship number, or ship 1 when it is outside 1..7.
int validShip(int stored);
/// A stored colour set, or set 0 when it is outside 0..9.
int validColourSet(int stored);

// ---- steering ----

/// The visible area, in design units.
struct SteerArea {
    eng::Vec2 origin;
    eng::Size size;
};

/// The ship's new position for a target, chosen by the band the ship's current position lies in:
/// near the left or right edge the target is held inside the limits (0.03 and 0.97 of the width,
/// 0.015 and 0.9 of the height); near the bottom or top only y is held; elsewhere the target is
/// taken as it is, so a ship in the middle may pass a limit for one move.
eng::Vec2 steer(eng::Vec2 ship, eng::Vec2 target, const SteerArea& area);

// ---- bars ----

/// Seconds a bar takes to fall at a speed level: 0.8, 1.4, 2.0 (level 1 outside 0..2).
float fallTime(int speedLevel);
/// Entry (row, set) of the colour table: row 0 is the base list, row r the base list shifted left
/// by r places. The bars of a run take row `speedLevel` and the chosen set.
eng::Color4B barColour(int row, int colourSet);

/// The speed changes: bar ticks are counted while the run's whole seconds are a multiple of 10
/// (0 included), and at every 10th counted tick a new level is drawn (`draw() % 3`) until it
/// differs from the current one.
class SpeedRule {
public:
    /// One bar tick. True when the level changed.
    bool barTick(int seconds, const std::function<long()>& draw);
    int level() const { return level_; }
    int lineTicks() const { return lineTicks_; }

private:
    int level_ = 1;
    int lineTicks_ = 0;
};

// ---- the clock ----

/// Coins a whole second pays: 1 at speed level 2, else 3.
int coinsForSecond(int speedLevel);

/// The run clock, ticked every 0.03 s: each tick adds 30 to the sub-count; a sub-count in 986..1000
/// (every 33 ticks) completes a second and restarts the sub-count at 1. So the sub-count runs
/// 30 .. 990 in the first second and 31 .. 991 after.
class RunClock {
public:
    struct Tick {
        int shownSeconds = 0;  ///< what the tick shows and stores, before a completed second
        int shownSub = 0;
        bool second = false;  ///< this tick completed a second
    };
    Tick tick();
    int seconds() const { return seconds_; }
    int subCount() const { return subCount_; }

private:
    int seconds_ = 0;
    int subCount_ = 0;
};

/// A run ending with `seconds` becomes the best only when it beats the stored best's seconds.
bool beatsBest(int storedBestSeconds, int seconds);

// ---- the ship's defences ----

constexpr int kPowerSeconds = 10;

/// A shield takes one hit or runs out after 10 coin drops; the small ship lasts 10 coin drops.
/// A bar that meets the ship while it is vulnerable destroys it.
class ShipDefence {
public:
    enum class Hit { Nothing, Crash, ShieldTaken };
    /// A bar met the ship.
    Hit barMeets();
    void takeShield();
    void takeSmall();
    struct Drop {
        bool shieldEnded = false;
        bool smallEnded = false;
    };
    /// One coin drop (a second) of the power countdowns.
    Drop coinDrop();

    bool vulnerable = true;
    bool shieldOn = false;
    bool smallOn = false;
    int shieldSeconds = 0;
    int smallSeconds = 0;
};

// ---- collisions ----

/// A falling item: its box and its y (its bottom edge), in the screen's space.
struct Falling {
    eng::Rect box;
    float y = 0;
};

/// One collision pass over an ordered list: the items whose boxes meet the ship's (at most the first
/// when `onePerTick`), and the other items lying below the floor.
struct Sweep {
    std::vector<size_t> met;
    std::vector<size_t> fallen;
};
Sweep sweep(const std::vector<Falling>& items, const eng::Rect& shipBox, float floorY, bool onePerTick);

// ---- the shop ----

/// Coins a ship costs: 100, 200, 400, 600, 800, 1000, 1500 for ships 1..7 (0 outside). Ship 1's
/// price is shown only: it is always owned once any ship has been tapped.
int shipPrice(int ship);

/// What the shop knows of the player's ships.
struct Hangar {
    int coins = 0;
    bool owned[kShips + 1] = {};  ///< index 1..7
    int chosen = 1;
};

enum class ShipTap { Bought, Chosen, TooFewCoins };
/// A tap on ship k: an unowned ship 2..7 is bought when the coins suffice; ship 1 becomes owned;
/// an owned ship (a bought one included) becomes the chosen one.
ShipTap tapShip(Hangar& hangar, int ship);

}  // namespace ship
