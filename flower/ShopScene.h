#pragma once
// The flower power shop: the six powers bought one at a time for gold, and five combo packs bought
// through the host's store, on two tabs under a header of the powers the player owns. Reached from
// the level map and left back to it.

#include <vector>

#include "engine/layer.h"
#include "flower/ShopRules.h"

namespace eng {
class Label;
class MenuItemImage;
class ScrollView;
class Sprite;
}  // namespace eng
class CombosShopItems;
class CustomMenuItemImage;
class HeaderPowerIcons;
class PowerShopItems;

class ShopScene : public eng::Layer {
public:
    /// The child tag of the running scene's main layer that the purchase routing looks for.
    static constexpr int TAG_SCREEN = 100;
    static const int (&arr_PowersRate)[flower::kShopPowers];
    static const int (&arr_CombosRate)[flower::kComboPacks];

    static eng::Scene* createScene();
    static ShopScene* create();
    bool init() override;
    const char* typeName() const override { return "ShopScene"; }

    /// A finished purchase: the gold and every header count that changed, and every buy button.
    void updateGoldEggAndPowers();
    /// Power `index` now counts `count`: its header pulses, the buy buttons and the gold follow.
    void powerBuyClicked(int index, int count);
    void powerTabClicked();
    void combosTabClicked();
    void backCall();
    void onKeyReleased(int keyCode, eng::Event* event) override;

    // ---- parts no button reaches ----
    /// 0: not enough gold, 1: the power is at its maximum, 2: bought.
    void addConformationPopup(int kind, int index);
    void popupOkCall();
    void popupCloseCall();
    void helpCall();
    /// The free gold: a reward video, then a 30-minute wait until the next one.
    void freeGoldEggsClicked(eng::Ref* sender);
    void updateRewardTimer(float dt);
    void checkRewardVideoStatus(float dt);
    void setRewardTimer();
    /// The owned count of a power by kind 5..10.
    int getAvailable(int kind) const;
    void setShopItem() {}

    eng::Node* confirmPopup = nullptr;
    std::vector<HeaderPowerIcons*> headerIcons;
    std::vector<PowerShopItems*> powerItems;
    std::vector<CombosShopItems*> comboItems;
    CustomMenuItemImage* backButton = nullptr;
    CustomMenuItemImage* helpButton = nullptr;
    CustomMenuItemImage* rewardButton = nullptr;
    eng::Label* goldLabel = nullptr;
    eng::Sprite* background = nullptr;
    eng::Sprite* goldPanel = nullptr;
    eng::ScrollView* powersScroll = nullptr;
    eng::Layer* powersHolder = nullptr;
    CustomMenuItemImage* powersTab = nullptr;
    CustomMenuItemImage* combosTab = nullptr;
    eng::ScrollView* combosScroll = nullptr;
    eng::Layer* combosHolder = nullptr;
    bool rewardReady = false;
    eng::Label* rewardTimerLabel = nullptr;
    int rewardSeconds = 0;

    ShopScene();
    ~ShopScene() override;

private:
    void initComponents();
    void createComponents();
    void addPowersScroll(eng::Sprite* panel);
    void addCombosScroll();
    void showTab(bool powers);
};
