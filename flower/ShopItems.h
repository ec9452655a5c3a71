#pragma once
// The offers of the flower power shop: a power bought for gold, a combo pack bought through the
// store, and the header icon that shows how many of a power the player owns.

#include "engine/sprite.h"

namespace eng {
class Label;
class MenuItemImage;
}  // namespace eng
class ShopScene;

class HeaderPowerIcons : public eng::Sprite {
public:
    static HeaderPowerIcons* createIcon(int index);
    bool initComponents(int index);
    void alignComponets();
    /// Shows a new count with a pulse.
    void setPowerCount(int count);
    const char* typeName() const override { return "HeaderPowerIcons"; }

    int index = 1;
    eng::Label* countLabel = nullptr;
    int count = 0;
};

class PowerShopItems : public eng::Sprite {
public:
    static PowerShopItems* createIcon(int index, ShopScene* shop);
    bool initComponents(int index, ShopScene* shop);
    void alignComponets();
    void buyBtnClicked();
    /// Enables the buy button exactly when the gold reaches the price.
    void resetBuyBtn();
    const char* typeName() const override { return "PowerShopItems"; }

    int index = 1;
    eng::MenuItemImage* buyButton = nullptr;
    ShopScene* shop = nullptr;
};

class CombosShopItems : public eng::Sprite {
public:
    /// Off unless a test turns it on: testBuyItem grants a pack without a store purchase.
    static bool allowTestPurchases;

    static CombosShopItems* createIcon(int index, ShopScene* shop);
    bool initComponents(int index, ShopScene* shop);
    void alignComponets();
    void buyBtnClicked();
    /// Grants pack `index` as if the store had sold it; does nothing unless allowTestPurchases.
    static void testBuyItem(int index);
    const char* typeName() const override { return "CombosShopItems"; }

    int index = 1;
    eng::MenuItemImage* buyButton = nullptr;
    ShopScene* shop = nullptr;
};
