#pragma once
// The map's counters as a header strip on other screens (the coin shop, the run game's mode screen):
// the XP badge with the level, its bar and the XP count, then the bottles, balls and coins, all read
// once from the store.

namespace eng {
class Label;
class LayerColor;
class Node;
class ProgressTimer;
class Sprite;
}  // namespace eng

namespace layout {

struct CounterHeader {
    eng::LayerColor* strip = nullptr;     ///< fully transparent, 650 x 83
    eng::Sprite* badge = nullptr;         ///< the XP picture
    eng::ProgressTimer* xpBar = nullptr;  ///< "scoreincrease" in percent of "setProgressLevel"
    eng::Label* coinLabel = nullptr;
};

/// Adds the strip to `parent` at z 4 with its corner at (fx, fy) of the parent's size; the coin
/// count takes `coinFontSize`.
CounterHeader addCounterHeader(eng::Node* parent, float fx, float fy, float coinFontSize);

}  // namespace layout
