/*
 * Sells balls and bottles for coins, starts store purchases of coin packs and hands out free coins
 * behind a cool-down. The key-value store holds the real totals; labels and the map's coinCount
 * are copies refreshed after a change. A coin card is settled at once and closes the shop, whereas
 * packs and free coins only start something here and finish when getCoinAfterBuy or
 * RewardBonousCoin is called. The shop normally sits on a MapLayer but also works without one, so
 * each use of map() is guarded.
 */
#include "hub/Shop.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/Common.h"
#include "app/TimeStamp.h"
#include "app/TouchBackdrop.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/progress.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "hub/CounterHeader.h"
#include "hub/Layout.h"
#include "hub/MapLayer.h"
#include "hub/MapRules.h"

using eng::Vec2;

namespace {
using layout::store;
using layout::num;
using layout::placeAt;
using layout::label;
using layout::setCount;
constexpr const char* kObelix = "fonts/ObelixPro-cyr.ttf";
constexpr int kFreeCoins = 300;

// A coin-priced card: what it needs, what it grants and which of the map's counters shows it.
struct CoinDeal {
    // Both the card's node tag and the number of items granted, so each tag must be unique in the
    // table. Tag 250 costs 15,000 coins and adds 250 balls.
    int tag;
    int price;
    const char* key;
    // A member pointer rather than a label, since the table is constant and the map is known only
    // when a purchase is made.
    eng::Label* MapLayer::*counter;
};
constexpr CoinDeal kCoinDeals[] = {
    {25, 2500, "numberOfBalls", &MapLayer::ballCountLabel},
    {250, 15000, "numberOfBalls", &MapLayer::ballCountLabel},
    {15, 2500, "numberOfhBotels", &MapLayer::bottleCountLabel},
    {150, 15000, "numberOfhBotels", &MapLayer::bottleCountLabel},
};
}  // namespace

bool Shop::isLayerCreated = false;

// create constructs first and then runs init, which sets the flag; the destructor clears it again.
Shop::Shop() { isLayerCreated = false; }

Shop::~Shop() { isLayerCreated = false; }

Shop* Shop::create() { return eng::createWith<Shop>(); }

eng::Scene* Shop::createScene() {
    eng::Scene* s = eng::Scene::create();
    // If create fails, the scene is returned empty. In this scene the parent is no MapLayer, so
    // map() gives null and purchases change just the store and the shop.
    if (Shop* shop = create()) s->addChild(shop);
    return s;
}

bool Shop::init() {
    isLayerCreated = true;
    if (!eng::Layer::init()) return false;
    visibleSize = eng::Director::getInstance()->getVisibleSize();
    visibleOrigin = eng::Director::getInstance()->getVisibleOrigin();

    // Alpha 0 leaves the colour invisible, so what lies behind the shop still shows around the
    // panel.
    backdrop = TouchColor::createLayer(eng::Color4B(255, 0, 0, 0));
    if (!backdrop) return false;
    addChild(backdrop, 300);
    isClosing = true;

    shopPanel = eng::Sprite::create("wumbShop/shopBg.png");
    placeAt(shopPanel, backdrop, 0.5f, 0.5f);
    backdrop->addChild(shopPanel);

    eng::Sprite* title = eng::Sprite::create("wumbShop/shopTitle.png");
    placeAt(title, shopPanel, 0.5f, 0.88f);
    shopPanel->addChild(title);
    eng::Label* caption = label("SHOP", kObelix, 30, eng::Color4B(50, 83, 108, 255));
    placeAt(caption, title, 0.5f, 0.5f);
    title->addChild(caption);

    closeButton = eng::MenuItemImage::create("graphic/cross button.png", "graphic/cross button.png",
                                             [this](eng::Ref* s) { backbtnCall(s); });
    placeAt(closeButton, shopPanel, 0.8f, 0.88f);
    eng::Menu* menu = eng::Menu::create(closeButton);
    menu->setPosition(0, 0);
    shopPanel->addChild(menu, 1);

    // These three steps come after shopPanel exists, since the cards and the top bar are placed on
    // it. shopTimer picks up a cool-down left from an earlier opening, and its later ticks write
    // to the freeCoinLabel that initShopBtn sets.
    initShopBtn();
    shopTimer();
    initUpperLayer();
    return true;
}

// Looked up at each use and not kept, because the shop has no parent yet while init runs.
MapLayer* Shop::map() const { return dynamic_cast<MapLayer*>(getParent()); }

// ---------------------------------------------------------------- cards and top bar

eng::MenuItemImage* Shop::addCard(float fx, float y, const char* picture, const char* quantity, float quantitySize,
                                  float quantityX, const char* caption, float captionSize, int tag,
                                  void (Shop::*tap)(eng::Ref*), eng::Label** captionOut) {
    eng::Sprite* card = eng::Sprite::create("wumbShop/goldbg.png");
    // fx is a fraction of the panel's width, but y is in the panel's own units, because the rows
    // are stacked by the height of the card picture.
    card->setPosition(fx * shopPanel->getContentSize().width, y);
    shopPanel->addChild(card);

    eng::Sprite* item = eng::Sprite::create(picture);
    placeAt(item, card, 0.3f, 0.6f);
    card->addChild(item);
    eng::Label* amount = label(quantity, kObelix, quantitySize, eng::Color4B::WHITE);
    placeAt(amount, card, quantityX, 0.75f);
    card->addChild(amount);

    eng::MenuItemImage* button = eng::MenuItemImage::create("wumbShop/shopbtn.png", "wumbShop/shopbtn.png",
                                                            [this, tap](eng::Ref* s) { (this->*tap)(s); });
    // The free card passes INVALID_TAG and stays untagged; its handler does not look at the
    // sender.
    if (tag != eng::Node::INVALID_TAG) button->setTag(tag);
    placeAt(button, card, 0.5f, 0.1f);
    eng::Label* text = label(caption, kObelix, captionSize, eng::Color4B(96, 57, 19, 255));
    placeAt(text, button, 0.5f, 0.4f);
    button->addChild(text);
    // Wanted just for the free card, whose caption turns into a countdown.
    if (captionOut) *captionOut = text;
    eng::Menu* menu = eng::Menu::create(button);
    menu->setPosition(0, 0);
    card->addChild(menu);
    return button;
}

void Shop::initShopBtn() {
    const float left = 0.32f, right = 0.68f;
    // Rows from the bottom; each next row sits a card height and 40 above the previous one.
    const float cardHeight = eng::Sprite::create("wumbShop/goldbg.png")->getContentSize().height;
    // With a panel 800 high and cards 120 high, the four rows sit at 120, 280, 440 and 600.
    float y = 0.15f * shopPanel->getContentSize().height;
    const int none = eng::Node::INVALID_TAG;

    // The caption is only text. What is charged and granted comes from kCoinDeals by way of the
    // tag, the last number before the handler, so a new price or quantity has to be changed in
    // both places.
    balls25Button = addCard(left, y, "wumbShop/ball1.png", "X25", 20, 0.75f, "2,500 Coins", 15, 25,
                            &Shop::CoinBasedBtnCall);
    balls250Button = addCard(right, y, "wumbShop/ball2.png", "X250", 20, 0.75f, "15,000 Coins", 15, 250,
                             &Shop::CoinBasedBtnCall);
    y += cardHeight + 40;
    bottles15Button = addCard(left, y, "wumbShop/health1.png", "X15 ", 20, 0.75f, "2,500 Coins", 15, 15,
                              &Shop::CoinBasedBtnCall);
    bottles150Button = addCard(right, y, "wumbShop/health2.png", "X150", 20, 0.75f, "15,000 Coins", 15, 150,
                               &Shop::CoinBasedBtnCall);
    y += cardHeight + 40;
    // Tags 6 to 8 mark the coin packs. They have no entry in kCoinDeals, because purchaseCoin
    // turns them into store item numbers instead.
    pack5Button = addCard(left, y, "wumbShop/coin2.png", "X15,000", 15, 0.75f, "$5", 25, 7, &Shop::purchaseCoin);
    pack15Button = addCard(right, y, "wumbShop/coin3.png", "X50,000", 15, 0.75f, "$15", 25, 8, &Shop::purchaseCoin);
    y += cardHeight + 40;
    freeButton = addCard(left, y, "wumbShop/freeCoin.png", "X300", 20, 0.75f, "FREE", 20, none,
                         &Shop::purchaseCoinFree, &freeCoinLabel);
    pack2Button = addCard(right, y, "wumbShop/coin1.png", "X5000", 17, 0.73f, "$2", 25, 6, &Shop::purchaseCoin);
}

void Shop::initUpperLayer() {
    const layout::CounterHeader header = layout::addCounterHeader(shopPanel, 0.02f, 0.91f, 16);
    shopTopBar = header.strip;
    shopXpFrame = header.badge;
    shopXpBar = header.xpBar;
    shopCoinLabel = header.coinLabel;
}

// ---------------------------------------------------------------- closing

void Shop::backbtnCall(eng::Ref*) {
    isClosing = true;
    // Brings the map up to date before the shop goes: the coin label is read afresh from the
    // store, which also picks up free coins, and the shop and map icons return to their resting
    // places on their buttons.
    if (MapLayer* m = map()) {
        setCount(m->coinCountLabel, store()->getIntegerForKey("total_count_coin", 0));
        if (m->shopIcon && m->shopButton) placeAt(m->shopIcon, m->shopButton, 0.5f, 0.6f);
        if (m->mapIcon && m->mapButton) {
            placeAt(m->mapIcon, m->mapButton, 0.5f, 0.8f);
            m->mapIcon->setScale(1.4f);
        }
        // Drops the map's handle while the parent still holds the shop, so the shop lives on until
        // the removal below.
        m->shopPopup.reset();
    }
    removeFromParent();  // last: nothing of the shop is used after this
}

// ---------------------------------------------------------------- coin-priced cards

void Shop::CoinBasedBtnCall(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::MenuItemImage*>(sender);
    if (!button) return;
    // Noted before insufficentCoinMsg can run, which takes the card to re-enable from here and not
    // from its argument.
    lastCardButton = button;
    // Blocks a second tap while this one is settled. An unknown tag enables the card again at
    // once, too few coins leave that to the message's OKAY, and a purchase closes the shop with
    // the card still disabled.
    button->setEnabled(false);

    const CoinDeal* deal = nullptr;
    for (const CoinDeal& d : kCoinDeals)
        if (d.tag == button->getTag()) deal = &d;
    if (!deal) {
        eng::log("shop: no coin price for card tag %d", button->getTag());
        button->setEnabled(true);
        return;
    }

    const int coins = store()->getIntegerForKey("total_count_coin", 0);
    // Having exactly the price is enough and leaves 0 coins.
    if (coins < deal->price) {
        insufficentCoinMsg(deal->tag);
        return;
    }
    // With 17,000 coins and 40 balls, the X250 card stores 290 balls and 2,000 coins. The store is
    // written with or without a map; only the map's labels and coinCount depend on one.
    const int owned = store()->getIntegerForKey(deal->key, 0) + deal->tag;
    store()->setIntegerForKey(deal->key, owned);
    MapLayer* m = map();
    if (m) setCount(m->*(deal->counter), owned);
    store()->setIntegerForKey("total_count_coin", coins - deal->price);
    if (m) {
        setCount(m->coinCountLabel, coins - deal->price);
        m->coinCount = coins - deal->price;
    }
    // Comes after the new total is stored, because closing reads it back for the map's label. The
    // shop may be gone when this returns, so nothing may follow.
    backbtnCall(nullptr);
}

void Shop::insufficentCoinMsg(int) {
    const eng::Size panel = shopPanel->getContentSize();
    eng::LayerColor* message = eng::LayerColor::create(eng::Color4B::GRAY, 500, 200);
    // Starts above the panel and bounces down into it: on a panel 600 high, from 900 to 240. The
    // high z-order keeps it over the cards.
    message->setPosition(0.17f * panel.width, 1.5f * panel.height);
    shopPanel->addChild(message, 100);

    eng::Label* text = label("OOPS, YOU DON'T HAVE SUFFICIENT COINS.. ", kObelix, 25, eng::Color4B::WHITE,
                             eng::Size(400, 200), eng::HAlign::Center, eng::VAlign::Center);
    placeAt(text, message, 0.5f, 0.7f);
    message->addChild(text);

    eng::MenuItemImage* okay = eng::MenuItemImage::create("home_play.png", "home_play.png",
                                                          [this](eng::Ref* s) { msgRemoveCall(s); });
    placeAt(okay, message, 0.5f, 0.2f);
    okay->setScale(0.7f);
    eng::Label* caption = label("OKAY", kObelix, 25, eng::Color4B::WHITE, eng::Size(0, 0), eng::HAlign::Center,
                                eng::VAlign::Center);
    placeAt(caption, okay, 0.5f, 0.5f);
    okay->addChild(caption);
    eng::Menu* menu = eng::Menu::create(okay);
    menu->setPosition(0, 0);
    message->addChild(menu);

    message->runAction(eng::EaseBounceOut(eng::MoveTo::create(1, Vec2(0.17f * panel.width, 0.4f * panel.height))));

    // Each message keeps the card it disabled, so an older OKAY frees its own card only.
    coinMessages_.push_back(CoinMessage{message, lastCardButton.get(), okay});
    // Points at the newest message only. Other cards stay enabled while a message is up, so
    // several can be open, and coinMessages_ holds them all.
    coinMessage = message;
}

void Shop::msgRemoveCall(eng::Ref* sender) {
    auto entry = coinMessages_.end();
    for (auto it = coinMessages_.begin(); it != coinMessages_.end(); ++it)
        if (sender && it->okay.get() == sender) entry = it;
    // A call without a known OKAY acts on the newest message.
    if (entry == coinMessages_.end() && !coinMessages_.empty()) entry = coinMessages_.end() - 1;
    if (entry == coinMessages_.end()) return;

    // Copied before the erase, which makes the iterator invalid. The weak handles may have lost
    // their nodes by now, hence the null tests that follow.
    const CoinMessage gone = *entry;
    coinMessages_.erase(entry);
    if (eng::MenuItemImage* card = gone.card.get()) card->setEnabled(true);
    eng::LayerColor* message = gone.message.get();
    // The shared handles belong to the newest message. With one open for card A and then one for
    // card B, the OKAY of A enables A and leaves B's message and handles as they are.
    if (message && message == coinMessage.get()) {
        coinMessage.reset();
        lastCardButton.reset();
    }
    // Last, because the message takes with it the OKAY button whose tap is being handled.
    if (message) message->removeFromParent();
}

// ---------------------------------------------------------------- coin packs

void Shop::purchaseCoin(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::MenuItemImage*>(sender);
    if (!button) return;
    // Held weakly, since the purchase finishes later, and the button may be gone by then. The card
    // stays disabled until getCoinAfterBuy.
    pendingPackButton = button;
    button->setEnabled(false);
    purchaseTag = button->getTag();
    // Item numbers are one below the tags: the $2 pack with tag 6 asks for item 5, the $5 pack for
    // 6 and the $15 pack for 7.
    Common::buyInappItem(purchaseTag - 1);
}

// Adds no coins itself: it shows the stored total, so the purchase must have been credited to the
// store before this is called.
void Shop::getCoinAfterBuy() {
    const int coins = store()->getIntegerForKey("total_count_coin", 0);
    if (MapLayer* m = map()) {
        setCount(m->coinCountLabel, coins);
        m->coinCount = coins;
    }
    setCount(shopCoinLabel, coins);
    // Only the pack this shop started comes back; a reopened shop or a flower pack has none.
    if (eng::MenuItemImage* pack = pendingPackButton.get()) pack->setEnabled(true);
    pendingPackButton.reset();
}

// ---------------------------------------------------------------- free coins

void Shop::purchaseCoinFree(eng::Ref*) {
    // A missing key counts as cooling down. init runs shopTimer, which writes the key either way,
    // so the default matters only before that.
    if (store()->getBoolForKey("shoptimerStart", true)) return;  // cooling down
    Common::showRewardVideo();
}

void Shop::RewardBonousCoin() {
    // Re-reads the store, since the total may have changed while the video played. The map's coin
    // label follows when backbtnCall closes the shop.
    const int coins = store()->getIntegerForKey("total_count_coin", 0) + kFreeCoins;
    store()->setIntegerForKey("total_count_coin", coins);
    store()->setBoolForKey("freebtnClick", true);
    setCount(shopCoinLabel, coins);
    // The stamp and the freebtnClick flag must both be written before shopTimer, which reads them
    // to begin a full cool-down.
    stamp::writeNow("TIME_FOR_COIN_GET");
    shopTimer();
}

void Shop::shopUpdateTimediff() {
    freeElapsed = stamp::cooldownSecondsSince("TIME_FOR_COIN_GET");
}

void Shop::shopTimer() {
    // Refreshes freeElapsed first, as both the remaining time and the decision to tick depend on
    // it.
    shopUpdateTimediff();
    // A one-shot flag from RewardBonousCoin: it gives the full 7,200 seconds once and is cleared.
    // Otherwise a running cool-down resumes, so 1,800 seconds after the stamp 5,400 remain.
    if (store()->getBoolForKey("freebtnClick", false)) {
        freeRemaining = freeCooldown;
        store()->setBoolForKey("freebtnClick", false);
    } else {
        freeRemaining = freeCooldown - freeElapsed;
    }
    if (freeElapsed < freeCooldown) {
        store()->setBoolForKey("shoptimerStart", true);
        // Ticks once a second under a name, by which updateShopTimer later stops itself. Once the
        // cool-down is over, no tick is started and the caption stays as addCard wrote it.
        schedule([this](float dt) { updateShopTimer(dt); }, 1, "updateShopTimer");
    } else {
        store()->setBoolForKey("shoptimerStart", false);
    }
}

void Shop::updateShopTimer(float) {
    shopUpdateTimediff();
    // Computed from the stamp on each tick and not counted down, so late ticks add no drift. The
    // extra 1 ends the wait a second early: 60 seconds elapsed leave 7,139, and 7,199 leave 0,
    // which frees the card.
    freeRemaining = freeCooldown - freeElapsed - 1;
    store()->setDoubleForKey("SHOP_TIME_KEY", freeRemaining);
    if (freeRemaining > 0) {
        store()->setBoolForKey("shoptimerStart", true);
        if (freeCoinLabel) freeCoinLabel->setString(wheel::countdownText(freeRemaining));
    } else {
        store()->setBoolForKey("shoptimerStart", false);
        if (freeCoinLabel) freeCoinLabel->setString("FREE");
        unschedule("updateShopTimer");
    }
}
