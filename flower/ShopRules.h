#pragma once
// What the flower power shop sells: six powers for gold and five combo packs through the store.

namespace flower {

constexpr int kShopPowers = 6;
constexpr int kComboPacks = 5;

/// A power offer by its shop index 1..6 (the shop's own order, not the play screen's button ids).
struct PowerOffer {
    const char* key;         ///< the stored count
    const char* name;        ///< shown on the offer
    const char* eventLabel;  ///< the analytics label of a purchase
    int price;               ///< in gold
    const char* header;      ///< the header row's picture
};

/// Offer 1..6; out of range gives offer 1.
const PowerOffer& powerOffer(int index);

struct ComboPack {
    const char* name;
    unsigned char r, g, b;  ///< the name's colour
    int dollars;            ///< the price label's number
};

/// Pack 1..5 (store item index - 1); out of range gives pack 1.
const ComboPack& comboPack(int index);

/// Prices by shop index - 1.
extern const int kPowerPrices[kShopPowers];
extern const int kComboDollars[kComboPacks];

/// A power of kind 5..10 by its stored key ("power_bomb" ... "power_vr"), null otherwise.
const char* powerKeyOfKind(int kind);

}  // namespace flower
