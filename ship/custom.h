#pragma once
// The ship shop: a scrolling row of ten colour sets for the falling bars and a scrolling row of
// seven ships with their prices. A tap on a colour set chooses it; a tap on a ship buys it when it
// is not owned and the coins suffice, and chooses it when it is owned. A finger that slides is a
// scroll, not a tap.

#include <vector>

#include "engine/layer.h"
#include "engine/ref.h"

namespace eng {
class Label;
class LayerColor;
class Node;
class ScrollView;
class Sprite;
}  // namespace eng

class custom : public eng::Layer {
public:
    static eng::Scene* createScene();
    static custom* create();
    bool init() override;
    const char* typeName() const override { return "custom"; }

    /// Back to the title screen.
    void menuBack(eng::Ref* sender);
    /// Colour set `index` 0..9 was tapped: it is shown and stored as the chosen one.
    void menuSelect(int index);
    /// Ship `index` 1..7 was tapped: bought when unowned and affordable, chosen when owned.
    void menuplayer(int index);
    /// Enlarges the chosen ship and shrinks the other owned ones.
    void Playerselect(int index);
    /// The fading "you don't have enough coins" message.
    void enoughCoin();
    /// The tap handling of a colour-set box and of a ship box.
    void addColorBoxTouchEvents(eng::Node* box);
    void addColorBoxTouchEvents1(eng::Node* box);

    /// A move beyond this share of the window width turns a tap into a scroll.
    static constexpr float kTapSlop = 0.05f;
    static constexpr float kChosenScale = 1.4f;

    std::vector<eng::LayerColor*> setHighlights;   ///< colour sets 0..9
    std::vector<eng::Sprite*> shipSprites;          ///< ships 1..7 at index 0..6
    std::vector<eng::Weak<eng::Sprite>> shipCoinIcons;  ///< ships 2..7 at index 0..5
    std::vector<eng::Weak<eng::Label>> shipPriceLabels; ///< ships 1..7 at index 0..6
    bool owned[8] = {};                             ///< ships 2..7 as last read from the store
    bool tapStillValid = true;
    int colourSetIndex = 0;
    int shipIndex = 1;
    int shipCoins = 0;
    eng::Label* shipCoinLabel = nullptr;
    eng::LayerColor* shopBackground = nullptr;
    eng::ScrollView* setsView = nullptr;
    eng::ScrollView* shipsView = nullptr;

protected:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

private:
    /// A panel picture at (0.5, fy) of the background with its title at (0.3, titleFy) of the panel.
    eng::Node* addPanel(const char* picture, float fy, const char* title, float titleFy);
    void buildSets(eng::Node* panel);
    void buildShips(eng::Node* panel);
    /// A horizontal scroll area of `w` x `h` at fractions of the panel, with a 1.5 x window-wide container.
    eng::ScrollView* addRow(eng::Node* panel, float w, float h, float fx, float fy);
    void addBoxTouchEvents(eng::Node* box, void (custom::*act)(int));
    /// Removes ship k's price label (and, when asked, its coin icon) from the screen.
    void dropPriceOf(int k, bool coinIconToo);
    bool isOwned(int k) const;
};
