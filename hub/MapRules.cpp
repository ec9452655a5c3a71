/*
 * Decides what the map spawns, how monsters wander, when XP becomes a level and how the wheel
 * countdown reads. The spawner turns counts and caps into new items placed as fractions of the
 * map, so the caller scales them. XP state lives in the key-value store, and a refresh may change
 * it.
 */
#include "hub/MapRules.h"

#include <cstdio>

#include "engine/store.h"
#include "engine/sys.h"

namespace spawn {
namespace {
// Two successive draws per item: r1 then r2; x uses r2 and y uses r1.
eng::Vec2 place(int mod, int add) {
    // Separate statements fix the draw order, which argument evaluation would not. With mod 65 and
    // add 20, a coordinate runs from 0.20 to 0.84.
    long r1 = eng::sys::lrand48();
    long r2 = eng::sys::lrand48();
    return eng::Vec2(float(r2 % mod + add) / 100.0f, float(r1 % mod + add) / 100.0f);
}
}  // namespace

Tick tick(const Counts& now, const Caps& caps) {
    Tick t;
    const int newBottles = std::max(0, caps.bottles - now.bottles);
    const int newGifts = std::max(0, caps.gifts - now.gifts);
    const int newBalls = std::max(0, kBallCap - now.balls);
    const int newCoins = std::max(0, kCoinCap - now.coins);
    const int newMonsters = std::max(0, caps.monsters - now.monsters);
    // Creation: only the monsters draw (their kind); kind 0 becomes 1.
    std::vector<int> kinds;
    // The modulo is never by zero, since entering the loop needs a cap above the current count. A
    // cap of 5 yields kinds 1 to 4, with 1 twice as likely.
    for (int i = 0; i < newMonsters; ++i) {
        int k = int(eng::sys::lrand48() % caps.monsters);
        kinds.push_back(k == 0 ? 1 : k);
    }
    // Placement: monsters, balls, coins, gift boxes, bottles.
    for (int k : kinds) t.monsters.push_back(Monster{k, place(65, 20)});
    for (int i = 0; i < newBalls; ++i) t.balls.push_back(place(65, 20));
    for (int i = 0; i < newCoins; ++i) t.coins.push_back(place(80, 0));
    for (int i = 0; i < newGifts; ++i) t.gifts.push_back(place(65, 20));
    for (int i = 0; i < newBottles; ++i) t.bottles.push_back(place(65, 20));
    return t;
}

// Repeats every nine indexes: 5 gives (0, 1), while 4 gives (0, 0) and stands still.
eng::Vec2 wanderStep(int index) { return eng::Vec2(float((index / 3) % 3 - 1), float(index % 3 - 1)); }

bool insideWanderBox(eng::Vec2 p, float w, float h) {
    return p.x >= 140 && p.x <= w - 140 && p.y >= 350 && p.y <= h - 350;
}

}  // namespace spawn

namespace xp {

State refresh() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    State s;
    s.score = store->getIntegerForKey("scoreincrease", 0);
    int target = store->getIntegerForKey("setProgressLevel", 5);
    // At level 2 with target 10, a score of 12 gives level 3, target 15 and score 0.
    if (s.score >= target) {
        int level = store->getIntegerForKey("islevels", 1);
        store->setIntegerForKey("islevels", level + 1);
        store->setIntegerForKey("setProgressLevel", 5 * (level + 1));
        store->setIntegerForKey("scoreincrease", 0);
        s.score = 0;
        s.levelledUp = true;
    }
    s.level = store->getIntegerForKey("islevels", 1);
    store->setIntegerForKey("key_upgrade_level", s.level);
    s.target = store->getIntegerForKey("setProgressLevel", 5);
    return s;
}

float percent(const State& s) { return float(s.score) * 100.0f / float(s.target); }

}  // namespace xp

namespace wheel {

// Hours are not split into days: 43200 reads 12:00:00.
std::string countdownText(int r) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", (r / 3600) % 60, (r / 60) % 60, r % 60);
    return buf;
}

}  // namespace wheel
