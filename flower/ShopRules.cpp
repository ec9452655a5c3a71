/*
 * Holds the shop's fixed tables and looks entries up in them, by shop index or by power kind.
 */
#include "flower/ShopRules.h"

namespace flower {

// In shop order, and placed above the offer tables because those copy their prices from here by
// position.
const int kPowerPrices[kShopPowers] = {600, 2000, 700, 1200, 1400, 1800};
const int kComboDollars[kComboPacks] = {1, 2, 5, 10, 20};

namespace {
// The first string names the stored count, so changing it would lose what players own.
// powerKeyOfKind repeats these strings and must stay equal.
const PowerOffer kPowers[kShopPowers] = {
    {"power_hammer", "Watering Jug", "Water Jug", kPowerPrices[0], "hammer.png"},
    {"power_both", "Blossom HoneyComb", "Honey Comb Both Direction", kPowerPrices[1], "hor_ver_egg_btn.png"},
    {"power_vr", "Vertical HoneyComb", "Honey Comb Vertical", kPowerPrices[2], "vertical power btn.png"},
    {"power_hr", "Horizontal HoneyComb", "Honey Comb Horizontal", kPowerPrices[3], "horizontal power btn.png"},
    {"power_sameNum", "Sunflower", "Sunflower", kPowerPrices[4], "same_number_egg btn.png"},
    {"power_bomb", "Fountain", "Fountain", kPowerPrices[5], "bomb button.png"},
};

const ComboPack kPacks[kComboPacks] = {
    {"Bronze", 134, 89, 45, kComboDollars[0]},   {"Silver", 163, 163, 117, kComboDollars[1]},
    {"Gold", 230, 184, 0, kComboDollars[2]},     {"Crystal", 153, 0, 204, kComboDollars[3]},
    {"Platinum", 173, 173, 133, kComboDollars[4]},
};
}  // namespace

// Index 0 or 7 falls back to the first entry, so the reference is valid for any number.
const PowerOffer& powerOffer(int index) { return kPowers[index >= 1 && index <= kShopPowers ? index - 1 : 0]; }

const ComboPack& comboPack(int index) { return kPacks[index >= 1 && index <= kComboPacks ? index - 1 : 0]; }

const char* powerKeyOfKind(int kind) {
    // Ordered by kind, not by shop index: kind 7 gives power_hr, which is offer 4.
    static const char* const kKeys[] = {"power_bomb", "power_hammer", "power_hr", "power_both", "power_sameNum", "power_vr"};
    return kind >= 5 && kind <= 10 ? kKeys[kind - 5] : nullptr;
}

}  // namespace flower
