#pragma once
// The coin shop over the map: balls and bottles for coins, coin packs through the host's store,
// and free coins by reward video every two hours.

#include <vector>

#include "engine/layer.h"
#include "engine/ref.h"

namespace eng {
class Label;
class LayerColor;
class MenuItemImage;
class ProgressTimer;
class Sprite;
}  // namespace eng
class MapLayer;
class TouchColor;

class Shop : public eng::Layer {
public:
    static bool isLayerCreated;
    static Shop* create();
    static eng::Scene* createScene();
    Shop();
    ~Shop() override;
    bool init() override;
    const char* typeName() const override { return "Shop"; }

    int freeCooldown = 7200;
    int freeRemaining = 0;
    int freeElapsed = 0;
    int purchaseTag = 0;
    eng::Weak<eng::MenuItemImage> pendingPackButton;
    eng::Size visibleSize;
    eng::Vec2 visibleOrigin;
    TouchColor* backdrop = nullptr;
    bool isClosing = false;
    eng::Weak<eng::LayerColor> coinMessage;
    eng::LayerColor* shopTopBar = nullptr;
    eng::Sprite* shopPanel = nullptr;
    eng::Sprite* shopXpFrame = nullptr;
    eng::Label* freeCoinLabel = nullptr;
    eng::Label* shopCoinLabel = nullptr;
    eng::Weak<eng::MenuItemImage> lastCardButton;
    eng::MenuItemImage* closeButton = nullptr;
    eng::MenuItemImage* freeButton = nullptr;
    eng::MenuItemImage* pack2Button = nullptr;
    eng::MenuItemImage* pack5Button = nullptr;
    eng::MenuItemImage* pack15Button = nullptr;
    eng::MenuItemImage* bottles15Button = nullptr;
    eng::MenuItemImage* bottles150Button = nullptr;
    eng::MenuItemImage* balls25Button = nullptr;
    eng::MenuItemImage* balls250Button = nullptr;
    eng::ProgressTimer* shopXpBar = nullptr;

    void backbtnCall(eng::Ref* sender);
    void CoinBasedBtnCall(eng::Ref* sender);
    void purchaseCoin(eng::Ref* sender);
    void purchaseCoinFree(eng::Ref* sender);
    void msgRemoveCall(eng::Ref* sender);
    /// A store purchase reached the shop: refreshes both coin labels and re-enables the pack button.
    void getCoinAfterBuy();
    /// A reward video reached the shop: 300 free coins and a new cool-down.
    void RewardBonousCoin();
    void shopUpdateTimediff();
    void shopTimer();
    void updateShopTimer(float dt);
    void insufficentCoinMsg(int tag);
    void initShopBtn();
    void initUpperLayer();

private:
    /// An insufficient-coins message with the card it disabled and its OKAY button.
    struct CoinMessage {
        eng::Weak<eng::LayerColor> message;
        eng::Weak<eng::MenuItemImage> card;
        eng::Weak<eng::MenuItemImage> okay;
    };

    /// The map hosting the shop; null when it sits elsewhere (its own scene).
    MapLayer* map() const;
    /// A card: the gold panel with its picture, quantity and priced button, added to the panel.
    eng::MenuItemImage* addCard(float fx, float y, const char* picture, const char* quantity, float quantitySize,
                                float quantityX, const char* caption, float captionSize, int tag,
                                void (Shop::*tap)(eng::Ref*), eng::Label** captionOut = nullptr);

    std::vector<CoinMessage> coinMessages_;
};
