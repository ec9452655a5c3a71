/*
 * Turns the host's comma lists into integers and back, names the store keys that go with them, and
 * adds the goods of a purchase to the totals in the settings store. Lists carry no names, so a
 * value is known only by its position, and the key vectors must keep the order the host uses.
 * Purchases take a separate path: a row of a constant table is added to the stored totals key by
 * key.
 */
#include "app/HostData.h"

#include <climits>

#include "app/Digits.h"
#include "engine/store.h"

namespace hostdata {

// Because empty pieces are dropped, later values move up: "3,,x,12" gives {3, 0, 12}, with 12 at
// index 2.
std::vector<int> readList(const std::string& text) {
    std::vector<int> out;
    digits::forEachPiece(text, ',', [&](std::string_view piece) { out.push_back(digits::readLeadingInt(piece)); });
    return out;
}

std::string writeList(const std::vector<int>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        // The comma goes before each value except the first, so an empty vector gives an empty
        // string and no comma trails.
        if (i) out += ",";
        out += std::to_string(values[i]);
    }
    return out;
}

const std::vector<std::string>& statusKeys() {
    static const std::vector<std::string> keys = {"star",          "levels_in_a_day",   "shop_key",
                                                  "clear map level key", "power hammer key", "power bomb key",
                                                  "victory level key",   "power missile key", "without power level key"};
    return keys;
}

// This order differs from the field order of Grant, where vr comes before both and sameNum; don't
// index one by the other.
const std::vector<std::string>& powerKeys() {
    static const std::vector<std::string> keys = {"power_bomb", "power_hammer", "power_hr",
                                                  "power_both", "power_sameNum", "power_vr"};
    return keys;
}

namespace {
// The table rows fill these fields by position, so reordering them changes what each item grants.
// Item 1 reads as 2000 coins, 1 bomb, 3 hammer and 1 sameNum.
struct Grant {
    int coins, bomb, hammer, hr, vr, both, sameNum;
};
// Items 0..4: the flower shop's combo packs; 5..7: the map shop's coin packs.
const Grant kGrants[8] = {
    {1500, 0, 3, 0, 0, 0, 0},      {2000, 1, 3, 0, 0, 0, 1},      {5000, 0, 4, 0, 4, 2, 3},
    {12000, 0, 8, 4, 4, 4, 5},     {30000, 10, 10, 10, 10, 10, 10}, {5000, 0, 0, 0, 0, 0, 0},
    {15000, 0, 0, 0, 0, 0, 0},     {50000, 0, 0, 0, 0, 0, 0},
};

// Stops at INT_MAX: the host may have pushed a total close to it.
void add(const char* key, int amount) {
    if (!amount) return;
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // Summed in 64 bits because int overflow is undefined: 2147483000 + 1500 = 2147484500, which
    // is stored as 2147483647.
    const long long sum = (long long)store->getIntegerForKey(key, 0) + amount;
    store->setIntegerForKey(key, sum > INT_MAX ? INT_MAX : int(sum));
}
}  // namespace

bool grantPurchase(int item) {
    // Must come before the table access, which has no bounds check of its own.
    if (item < 0 || item > 7) return false;
    const Grant& g = kGrants[item];
    add("total_count_coin", g.coins);
    add("power_bomb", g.bomb);
    add("power_hammer", g.hammer);
    add("power_hr", g.hr);
    add("power_vr", g.vr);
    add("power_both", g.both);
    add("power_sameNum", g.sameNum);
    return true;
}

}  // namespace hostdata
