/*
 * Works out the outcomes of a run and of the shop from plain values, without drawing or saving
 * anything. The speed rule, the clock and the defences keep counters between calls, so they must
 * be fed one bar tick, clock tick or coin drop at a time. The other functions depend on their
 * arguments alone, and tapShip edits the Hangar it is given and leaves saving to its caller.
 */
#include "ship/ShipRules.h"

#include <algorithm>
#include <cstdio>

namespace ship {
namespace {
constexpr eng::Color4B kBaseColours[kColourSets] = {
    {255, 0, 0, 255},   {0, 0, 255, 255},     {0, 255, 0, 255},     {255, 255, 0, 255},   {255, 0, 255, 255},
    {0, 255, 255, 255}, {255, 255, 255, 255}, {100, 255, 100, 255}, {255, 50, 100, 255}, {50, 100, 255, 255},
};
constexpr float kFallTimes[kSpeedLevels] = {0.8f, 1.4f, 2.0f};
// Slot 0 is padding, so a ship number 1..7 is the index itself.
constexpr int kPrices[kShips + 1] = {0, 100, 200, 400, 600, 800, 1000, 1500};
}  // namespace

std::string ownedKey(int ship) {
    // "select", the longest int and the terminator take 18 bytes.
    char key[24];
    std::snprintf(key, sizeof key, "select%d", ship);
    return key;
}

int validShip(int stored) { return stored >= 1 && stored <= kShips ? stored : 1; }

int validColourSet(int stored) { return stored >= 0 && stored < kColourSets ? stored : 0; }

// ---------------------------------------------------------------- steering

eng::Vec2 steer(eng::Vec2 p, eng::Vec2 t, const SteerArea& a) {
    const float w = a.size.width, h = a.size.height;
    const float ox = a.origin.x, oy = a.origin.y;
    const float L = ox + 0.03f * w, R = ox + 0.97f * w;
    const float B = oy + 0.015f * h, T = oy + 0.9f * h;
    const bool yInside = t.y > B && t.y < T;
    const bool yOutside = t.y < B || t.y > T;
    // The side bands are tested before bottom and top, so in a corner the side rule decides. A
    // target inside the side limit but outside the height limits leaves the ship where it is.
    if (p.x > ox + 0.95f * w) {
        if (t.x < R && yInside) return t;
        if (t.x > R && yInside) return {R, t.y};
        if (t.x > R && yOutside) return {R, p.y};
        return p;
    }
    if (p.x < ox + 0.05f * w) {
        if (t.x > L && yInside) return t;
        if (t.x < L && yInside) return {L, t.y};
        if (t.x < L && yOutside) return {L, p.y};
        return p;
    }
    if (p.y < oy + 0.017f * h) return {t.x, std::max(t.y, B)};
    if (p.y > oy + 0.88f * h) return {t.x, std::min(t.y, T)};
    return t;
}

// ---------------------------------------------------------------- bars

float fallTime(int speedLevel) { return speedLevel >= 0 && speedLevel < kSpeedLevels ? kFallTimes[speedLevel] : kFallTimes[1]; }

eng::Color4B barColour(int row, int colourSet) {
    row = std::clamp(row, 0, kSpeedLevels - 1);
    // Set 9 with row 2 wraps to entry (9 + 2) % 10 = 1, blue.
    return kBaseColours[(validColourSet(colourSet) + row) % kColourSets];
}

bool SpeedRule::barTick(int seconds, const std::function<long()>& draw) {
    if (seconds % 10 != 0) return false;
    // The count carries over between such seconds: 6 ticks in second 0 and 4 in second 10 make the
    // tenth.
    ++lineTicks_;
    if (lineTicks_ % 10 != 0) return false;
    int next = level_;
    while (next == level_) next = int(draw() % kSpeedLevels);
    level_ = next;
    return true;
}

// ---------------------------------------------------------------- the clock

int coinsForSecond(int speedLevel) { return speedLevel == 2 ? 1 : 3; }

RunClock::Tick RunClock::tick() {
    subCount_ += 30;
    Tick t;
    // Copied before the rollover: the 33rd tick reports 0 and 990, while seconds() already gives
    // 1.
    t.shownSeconds = seconds_;
    t.shownSub = subCount_;
    if (subCount_ >= 986 && subCount_ <= 1000) {
        ++seconds_;
        subCount_ = 1;
        t.second = true;
    }
    return t;
}

// Equal seconds keep the old best, whatever the sub-counts.
bool beatsBest(int storedBestSeconds, int seconds) { return storedBestSeconds < seconds; }

// ---------------------------------------------------------------- defences

ShipDefence::Hit ShipDefence::barMeets() {
    // A crash clears the flag, so later bars answer Nothing until a shield is taken.
    if (vulnerable) {
        vulnerable = false;
        return Hit::Crash;
    }
    if (shieldOn) {
        shieldOn = false;
        vulnerable = true;
        return Hit::ShieldTaken;
    }
    return Hit::Nothing;
}

void ShipDefence::takeShield() {
    // A second shield restarts the countdown instead of adding to it.
    shieldSeconds = kPowerSeconds;
    vulnerable = false;
    shieldOn = true;
}

void ShipDefence::takeSmall() {
    smallSeconds = kPowerSeconds;
    smallOn = true;
}

ShipDefence::Drop ShipDefence::coinDrop() {
    Drop d;
    // The countdown moves only while the shield is on, and the tenth drop ends it.
    if (shieldOn && --shieldSeconds <= 0) {
        shieldOn = false;
        vulnerable = true;
        d.shieldEnded = true;
    }
    if (smallOn && --smallSeconds <= 0) {
        smallOn = false;
        d.smallEnded = true;
    }
    return d;
}

// ---------------------------------------------------------------- collisions

Sweep sweep(const std::vector<Falling>& items, const eng::Rect& shipBox, float floorY, bool onePerTick) {
    Sweep s;
    for (size_t i = 0; i < items.size(); ++i) {
        // With onePerTick, a later item that also overlaps gets the floor test instead, so it can
        // still land in fallen.
        if ((!onePerTick || s.met.empty()) && items[i].box.intersectsRect(shipBox)) {
            s.met.push_back(i);
        } else if (items[i].y < floorY) {
            s.fallen.push_back(i);
        }
    }
    return s;
}

// ---------------------------------------------------------------- the shop

int shipPrice(int ship) { return ship >= 1 && ship <= kShips ? kPrices[ship] : 0; }

ShipTap tapShip(Hangar& h, int k) {
    if (k < 1 || k > kShips) return ShipTap::TooFewCoins;
    ShipTap result = ShipTap::Chosen;
    if (k >= 2 && !h.owned[k]) {
        if (h.coins >= shipPrice(k)) {
            h.owned[k] = true;
            h.coins -= shipPrice(k);
            result = ShipTap::Bought;
        } else {
            result = ShipTap::TooFewCoins;
        }
    }
    // Set before the ownership test below, so a first tap on ship 1 chooses it.
    h.owned[1] = true;
    if (h.owned[k]) h.chosen = k;
    return result;
}

}  // namespace ship
