/*
 * Builds the shop's sprites and carries out a purchase for gold. Each item is made by its
 * createIcon, which loads the picture and then lays out labels and button from the tables in
 * ShopRules. A gold purchase changes the stored gold and count here and then tells the shop
 * screen, while a combo pack is handed on to the store through Common. Indexes start at 1
 * throughout, except for the store's item numbers, which start at 0.
 */
#include "flower/ShopItems.h"

#include "app/Common.h"
#include "app/CustomMenuItemImage.h"
#include "engine/action.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/store.h"
#include "flower/FlowerLook.h"
#include "flower/ScoreBoardLayer.h"
#include "flower/ShopRules.h"
#include "flower/ShopScene.h"
#include "hub/Layout.h"

using namespace flower;
using layout::placeAt;

namespace {
// A power never bought has no entry and counts as 0.
int storedCount(int index) { return eng::UserDefault::getInstance()->getIntegerForKey(powerOffer(index).key, 0); }

// Shared by the three createIcon methods. An item whose picture fails to load is deleted and the
// caller gets null; otherwise it is autoreleased, so the caller must add it to a parent or retain
// it.
template <class T, class... Args>
T* make(Args... args) {
    auto* item = new T();
    if (!item->initComponents(args...)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

// A buy button in a menu of its own on the offer.
CustomMenuItemImage* addBuyButton(eng::Sprite* offer, int tag, eng::MenuItem::Callback callback) {
    CustomMenuItemImage* button = imageButton("shop buy.png", std::move(callback));
    button->setTag(tag);
    placeAt(button, offer, 0.5f, 0.03f);
    eng::Menu* menu = eng::Menu::create(button);
    // With the menu at the origin, the button's place worked out against the offer holds unchanged
    // inside the menu.
    menu->setPosition(0, 0);
    offer->addChild(menu, 2);
    return button;
}
}  // namespace

// ---------------------------------------------------------------- header icons

HeaderPowerIcons* HeaderPowerIcons::createIcon(int index) { return make<HeaderPowerIcons>(index); }

bool HeaderPowerIcons::initComponents(int i) {
    index = i;
    if (!initWithFile(powerOffer(index).header)) return false;
    // Read before the layout, which prints the count on the plate.
    count = storedCount(index);
    alignComponets();
    return true;
}

void HeaderPowerIcons::alignComponets() {
    eng::Sprite* plate = eng::Sprite::create("power number img.png");
    placeAt(plate, this, 0.74f, 0.3f);
    plate->setScale(1.1f);
    addChild(plate, 1);
    countLabel = caption(num(count), kComic, 15, eng::Color4B::WHITE);
    placeAt(countLabel, plate, 0.5f, 0.5f);
    plate->addChild(countLabel);
}

// Changes the display only; the stored count is written by whoever made the purchase.
void HeaderPowerIcons::setPowerCount(int n) {
    count = n;
    // A second purchase during the 0.6 second pulse would start from a half-grown icon, so the old
    // pulse is dropped and the scale reset first.
    stopAllActions();
    setScale(1.0f);
    runAction(eng::Sequence::create(eng::ScaleTo::create(0.3f, 1.2f), eng::ScaleTo::create(0.3f, 1.0f)));
    countLabel->setString(num(count));
}

// ---------------------------------------------------------------- power offers

PowerShopItems* PowerShopItems::createIcon(int index, ShopScene* shop) { return make<PowerShopItems>(index, shop); }

bool PowerShopItems::initComponents(int i, ShopScene* owner) {
    index = i;
    shop = owner;
    // The file name uses the index as given, while powerOffer replaces one out of range by offer
    // 1.
    if (!initWithFile("shop_power" + num(index) + ".png")) return false;
    alignComponets();
    return true;
}

void PowerShopItems::alignComponets() {
    const eng::Size s = getContentSize();
    eng::Label* name = eng::Label::createWithTTF(powerOffer(index).name, kObelix, 20, eng::Size(s.width, 0.28f * s.height),
                                                 eng::HAlign::Center, eng::VAlign::Center);
    name->setTextColor(eng::Color4B(204, 163, 0, 255));
    placeAt(name, this, 0.5f, 0.84f);
    addChild(name, 1);
    // The callback keeps a bare pointer to this item, which works because the button hangs in the
    // item's own child menu.
    buyButton = addBuyButton(this, index, [this](eng::Ref*) { buyBtnClicked(); });
    buyButton->setDisabledImage("buy button disable.png");
    addButtonCaption(buyButton, num(powerOffer(index).price), kObelix, 23, eng::Color4B::WHITE,
                     eng::Color4B(0, 77, 0, 255), 2, 0.65f, 0.45f);
    eng::Sprite* gold = eng::Sprite::create("gold_icon.png");
    gold->setScale(0.7f);
    placeAt(gold, buyButton, 0.28f, 0.5f);
    buyButton->addChild(gold, 3);
    // Comes last because it needs the button to exist.
    resetBuyBtn();
}

// Looks at the gold only at this moment, so it has to be called again whenever the gold changes.
void PowerShopItems::resetBuyBtn() { buyButton->setEnabled(ScoreBoardLayer::getGoldEgg() >= powerOffer(index).price); }

void PowerShopItems::buyBtnClicked() {
    const PowerOffer& offer = powerOffer(index);
    const int count = storedCount(index);
    const int gold = ScoreBoardLayer::getGoldEgg();
    // The button may still be enabled from an earlier, higher amount, so the gold is read and
    // checked again. Too little gold leaves everything as it was and sends no event.
    if (gold < offer.price) return;
    Common::setEvent("Shop", "power purchased", offer.eventLabel);
    // With 1000 gold and a price of 600, 400 stays and a count of 2 becomes 3. Both are stored
    // before the shop is told, so it can already read the new values.
    ScoreBoardLayer::setGoldEgg(gold - offer.price);
    eng::UserDefault::getInstance()->setIntegerForKey(offer.key, count + 1);
    // The shop pointer may be null; the purchase is complete without it.
    if (shop) shop->powerBuyClicked(index, count + 1);
}

// ---------------------------------------------------------------- combo packs

bool CombosShopItems::allowTestPurchases = false;

CombosShopItems* CombosShopItems::createIcon(int index, ShopScene* shop) { return make<CombosShopItems>(index, shop); }

bool CombosShopItems::initComponents(int i, ShopScene* owner) {
    index = i;
    shop = owner;
    if (!initWithFile("combo pack " + num(index) + ".png")) return false;
    alignComponets();
    return true;
}

void CombosShopItems::alignComponets() {
    const ComboPack& pack = comboPack(index);
    const eng::Size s = getContentSize();
    eng::Label* name = eng::Label::createWithTTF(pack.name, kObelix, 25, eng::Size(s.width, 0.13f * s.height),
                                                 eng::HAlign::Center, eng::VAlign::Center);
    name->setTextColor(eng::Color4B(pack.r, pack.g, pack.b, 255));
    placeAt(name, this, 0.5f, 0.93f);
    addChild(name, 1);
    buyButton = addBuyButton(this, index, [this](eng::Ref*) { buyBtnClicked(); });
    // The currency sign follows the number, so pack 3 reads 5$.
    addButtonCaption(buyButton, num(pack.dollars) + "$", kObelix, 26, eng::Color4B::WHITE, eng::Color4B(0, 77, 0, 255),
                     2, 0.5f, 0.45f);
}

// Store items count from 0, so pack 3 asks for item 2. No gold or count is changed in this method.
void CombosShopItems::buyBtnClicked() { Common::buyInappItem(index - 1); }

void CombosShopItems::testBuyItem(int index) {
    // Paid goods without a purchase: never bound to a button, and refused outside tests.
    if (!allowTestPurchases) {
        eng::log("testBuyItem: test purchases are off");
        return;
    }
    Common::onItemPurchased(index - 1);
}
