/*
 * Builds the shop screen in code and keeps it in step with the stored gold balance and power
 * counts. init lays the background first, because createComponents hangs the titled panel and the
 * top strip on it. After a purchase, powerBuyClicked or updateGoldEggAndPowers rereads the balance
 * and resets the buy buttons, since the widgets have no live link to the store. The free gold runs
 * on two scheduled callbacks started by one tap: one counts down the wait, the other polls for the
 * end of the video.
 */
#include "flower/ShopScene.h"

#include <algorithm>

#include "app/Common.h"
#include "app/CustomMenuItemImage.h"
#include "app/SoundController.h"
#include "app/TimeStamp.h"
#include "app/TouchBackdrop.h"
#include "app/UserDefaultHandler.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "flower/FlowerLook.h"
#include "flower/LevelMapRules.h"
#include "flower/FlowerNavigation.h"
#include "flower/ScoreBoardLayer.h"
#include "flower/ShopItems.h"
#include "hub/Layout.h"

using namespace flower;
using layout::placeAt;
using layout::store;

namespace {
// Alpha 0 keeps both holders invisible; they serve as containers for the scrolled items.
const eng::Color4B kHolderColour(102, 120, 114, 0);
// These names are the keys for schedule and unschedule. Both callbacks can run at the same time,
// so the names must differ, and each must match where its callback is stopped.
constexpr const char* kRewardTick = "reward timer";
constexpr const char* kRewardCheck = "reward check";
}  // namespace

// References to the price tables, not second tables: a price changed there shows here too, and the
// array length stays part of the type.
const int (&ShopScene::arr_PowersRate)[kShopPowers] = kPowerPrices;
const int (&ShopScene::arr_CombosRate)[kComboPacks] = kComboDollars;

ShopScene::ShopScene() = default;
// Gives back the two references taken with retain() at the end of createComponents. If init
// stopped before that point the pointers are still null, hence the checks.
ShopScene::~ShopScene() {
    // The two buttons no menu holds are kept alive by the shop alone.
    if (helpButton) helpButton->release();
    if (rewardButton) rewardButton->release();
}

// A failed create() still yields a scene, just without the shop layer, so the caller gets no sign
// of it.
eng::Scene* ShopScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (ShopScene* layer = create()) scene->addChild(layer, 0, TAG_SCREEN);
    return scene;
}

ShopScene* ShopScene::create() { return eng::createWith<ShopScene>(); }

bool ShopScene::init() {
    if (!eng::Layer::init()) return false;
    setTag(TAG_SCREEN);
    Common::updateScreenName("Shop Screen");
    // Without this the layer would not receive the back key that onKeyReleased handles.
    setKeyboardEnabled(true);
    initComponents();
    createComponents();
    return true;
}

void ShopScene::initComponents() {
    eng::log("init call");
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    background = eng::Sprite::create("game bg.jpg");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);
}

void ShopScene::createComponents() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Sprite* panel = addTitledPanel(background, eng::Vec2(0.5f * win.width, 0.48f * win.height), "Shop");
    eng::LayerColor* strip = eng::LayerColor::create(eng::Color4B(0, 0, 0, 120), win.width, 0.065f * win.height);
    // The strip starts at 0.935 of the window height and is 0.065 high, so it ends exactly at the
    // top edge.
    strip->setPosition(0, 0.935f * win.height);
    background->addChild(strip);

    goldPanel = eng::Sprite::create("Gold Egg bg.png");
    // The gold panel and the back button use fixed coordinates at height 992, while the strip and
    // tabs scale with the window. A different window size shifts them against each other.
    goldPanel->setPosition(540, 992);
    addChild(goldPanel, 1);
    goldLabel = caption(num(ScoreBoardLayer::getGoldEgg()), kComic, 25, eng::Color4B(0, 0, 0, 255));
    placeAt(goldLabel, goldPanel, 0.6f, 0.5f);
    goldPanel->addChild(goldLabel);
    backButton = imageButton("in app back button.png", [this](eng::Ref*) {
        SoundController::playEffectSound(0);
        backCall();
    });
    backButton->setPosition(170, 992);
    backButton->setScale(1.1f);

    const eng::Size p = panel->getContentSize();
    for (int index = 1; index <= kShopPowers; ++index) {
        HeaderPowerIcons* icon = HeaderPowerIcons::createIcon(index);
        // Spreads the icons evenly about the panel's middle: icon 1 sits at 0.175 of the width and
        // icon 6 at 0.175 + 5 * 0.13 = 0.825.
        icon->setPosition((0.175f + 0.13f * float(index - 1)) * p.width, 0.82f * p.height);
        panel->addChild(icon, 1);
        // Index is 1-based, so icon n ends up at headerIcons[n - 1]; powerBuyClicked relies on
        // this order.
        headerIcons.push_back(icon);
    }

    eng::Sprite* scrollBackground = eng::Sprite::create("shop_scroll_bg.png");
    placeAt(scrollBackground, panel, 0.5f, 0.395f);
    panel->addChild(scrollBackground);
    const eng::Size view(0.795f * p.width, 0.59f * p.height);
    powersHolder = eng::LayerColor::create(kHolderColour);
    powersScroll = eng::ScrollView::create(view, powersHolder);
    combosHolder = eng::LayerColor::create(kHolderColour);
    combosScroll = eng::ScrollView::create(view, combosHolder);
    // Both scroll views get the same place and size, because the tabs swap them in one spot. The
    // combos start hidden, matching the powers tab that is open first.
    for (eng::ScrollView* scroll : {powersScroll, combosScroll}) {
        scroll->setDirection(eng::ScrollView::Direction::HORIZONTAL);
        scroll->setPosition(0.1f * p.width, 0.11f * p.height);
        panel->addChild(scroll, 1);
    }
    combosScroll->setVisible(false);

    // The outer lambda may capture by reference because it runs only inside this method. The tap
    // handler outlives the call, so it copies the member pointer instead.
    auto tab = [&](const char* picture, const char* text, float x, void (ShopScene::*tap)()) {
        CustomMenuItemImage* t = imageButton(picture, [this, tap](eng::Ref*) { (this->*tap)(); });
        t->setPressAnimationEnabled(false);
        t->setPosition(x * win.width, 0.679f * win.height);
        addButtonCaption(t, UserDefaultHandler::getUserDefaultText(text, text), kObelix, 23, eng::Color4B::WHITE,
                         eng::Color4B(0, 0, 0, 200), 2);
        return t;
    };
    powersTab = tab("powers_tab.png", "Powers", 0.362f, &ShopScene::powerTabClicked);
    combosTab = tab("combos_tab.png", "Combo Packs", 0.638f, &ShopScene::combosTabClicked);
    combosTab->getNormalImage()->setVisible(false);
    combosTab->getSelectedImage()->setVisible(false);

    // Filling comes after both holders and scroll views exist, as the two methods read their sizes
    // and add the items to them.
    addPowersScroll(panel);
    addCombosScroll();

    eng::LayerColor* tip = eng::LayerColor::create(eng::Color4B(0, 0, 0, 255), 0.8f * p.width, 0.085f * p.height);
    placeAt(tip, panel, 0.098f, 0.02f);
    panel->addChild(tip, 1);
    eng::Label* tipTitle = caption("Tip!", kObelix, 34, eng::Color4B::WHITE);
    placeAt(tipTitle, tip, 0.16f, 0.47f);
    tip->addChild(tipTitle);
    const eng::Size t = tip->getContentSize();
    eng::Label* tipText =
        eng::Label::createWithTTF("Purchasing any item will remove all Ads.", kObelix, 18, eng::Size(0.65f * t.width, t.height),
                                  eng::HAlign::Left, eng::VAlign::Center);
    placeAt(tipText, tip, 0.62f, 0.48f);
    tip->addChild(tipText);

    // With the menu moved to the origin, the button positions set above count from the layer's
    // corner.
    eng::Menu* menu = eng::Menu::create(backButton, powersTab, combosTab);
    menu->setPosition(0, 0);
    addChild(menu, 2);
    // Built and placed, never put on screen.
    helpButton = CustomMenuItemImage::create("shop help btn.png", "shop help btn click.png", [this](eng::Ref*) { helpCall(); });
    helpButton->setPosition(251, 103);
    // The button has no parent to hold it, so the shop takes its own reference.
    // freeGoldEggsClicked and updateRewardTimer use rewardButton without a null check and depend
    // on the matching retain below.
    helpButton->retain();
    rewardButton = imageButton("shop_reward_btn.png", [this](eng::Ref* s) { freeGoldEggsClicked(s); });
    rewardButton->retain();
}

void ShopScene::addPowersScroll(eng::Sprite*) {
    store()->getIntegerForKey("current_language", 3);  // read, not used
    const float holderWidth = powersHolder->getContentSize().width;
    float offset = 0;
    // Lays the offers out in columns of two: an odd index goes to the lower row, the even one
    // after it above, and the offset moves on after the even one. Six powers make three columns,
    // so the offset ends at 3 * 1.05 = 3.15 offer widths. With an odd count the last column would
    // add nothing to the scroll width.
    for (int index = 1; index <= kShopPowers; ++index) {
        PowerShopItems* offer = PowerShopItems::createIcon(index, this);
        const eng::Size s = offer->getContentSize();
        const bool upper = index % 2 == 0;
        offer->setPosition(offset + 0.26f * holderWidth, 0.6f * s.height + (upper ? 1.09f * s.height : 0));
        powersHolder->addChild(offer);
        powerItems.push_back(offer);
        if (upper) offset += 1.05f * s.width;
    }
    powersScroll->setContainerSize(eng::Size(offset + 20, powersScroll->getViewSize().height));
}

void ShopScene::addCombosScroll() {
    const eng::Size view = combosScroll->getViewSize();
    float offset = 0;
    // The packs stand in a single row, so the offset grows after each one: five packs of equal
    // width take 5 * 1.03 = 5.15 pack widths, plus the 20 added to the container.
    for (int index = 1; index <= kComboPacks; ++index) {
        eng::log("Achievement create2");
        CombosShopItems* pack = CombosShopItems::createIcon(index, this);
        pack->setPosition(offset + 0.26f * view.width, 0.5f * view.height);
        combosHolder->addChild(pack);
        comboItems.push_back(pack);
        offset += 1.03f * pack->getContentSize().width;
    }
    combosScroll->setContainerSize(eng::Size(offset + 20, view.height));
}

// The index counts from 1. One outside the header leaves the icons alone, yet the buttons and the
// gold are still refreshed.
void ShopScene::powerBuyClicked(int index, int count) {
    if (index >= 1 && index <= int(headerIcons.size())) headerIcons[size_t(index - 1)]->setPowerCount(count);
    for (PowerShopItems* offer : powerItems) offer->resetBuyBtn();
    layout::setCount(goldLabel, ScoreBoardLayer::getGoldEgg());
}

// Compares what each header shows with the stored count and sends just the differences through
// powerBuyClicked. With 2 shown and 3 stored, that icon is set to 3; an icon already showing 3 is
// left as it is.
void ShopScene::updateGoldEggAndPowers() {
    layout::setCount(goldLabel, ScoreBoardLayer::getGoldEgg());
    for (HeaderPowerIcons* icon : headerIcons) {
        const int owned = store()->getIntegerForKey(powerOffer(icon->index).key, 0);
        if (icon->count != owned) powerBuyClicked(icon->index, owned);
    }
    // Coins alone change no count, yet may now pay for an offer.
    for (PowerShopItems* offer : powerItems) offer->resetBuyBtn();
}

// One flag drives both sides, so one scroll view is shown exactly when the other is hidden. A new
// part of a tab has to be switched here as well.
void ShopScene::showTab(bool powers) {
    powersHolder->setVisible(powers);
    powersScroll->setVisible(powers);
    powersTab->getNormalImage()->setVisible(powers);
    combosScroll->setVisible(!powers);
    combosTab->getNormalImage()->setVisible(!powers);
    // The selected picture shows only while a finger holds the tab.
    if (powers) combosTab->getSelectedImage()->setVisible(false);
}

void ShopScene::powerTabClicked() { showTab(true); }

void ShopScene::combosTabClicked() { showTab(false); }

void ShopScene::backCall() { flower::openLevelMap(); }

void ShopScene::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode != eng::KEY_BACK) return;
    eng::log("back Call");
    SoundController::playEffectSound(0);
    backCall();
}

// ---------------------------------------------------------------- parts no button reaches

void ShopScene::addConformationPopup(int kind, int index) {
    // Shows a message and moves neither gold nor power counts; those must be settled elsewhere.
    // For kind 2 it also raises the stored shop_key counter by one. Any kind other than 0 or 1
    // gets the text with the price, so index must then name a real offer.
    eng::log("powerType  %d powerSelect %d", kind, index);
    // A call while a popup is open is dropped, because confirmPopup can remember one node and
    // popupCloseCall removes just that one.
    if (confirmPopup) return;
    TouchColor* backdrop = TouchColor::createLayer(eng::Color4B(0, 0, 0, 200));
    if (!backdrop) return;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Sprite* box = eng::Sprite::create("inner popup bg.png");
    box->setPosition(win.width / 2, win.height / 2);
    backdrop->addChild(box);
    std::string text;
    if (kind == 0) text = UserDefaultHandler::getUserDefaultText("Sorry !!! You don't have enough gold balance", "");
    else if (kind == 1) text = UserDefaultHandler::getUserDefaultText("This Power is already maximum", "");
    else text = UserDefaultHandler::getUserDefaultText("Congratulations you  have purchased this power for", "") + " " +
                num(powerOffer(index).price) + " Gold eggs";
    if (kind == 2) store()->setIntegerForKey("shop_key", store()->getIntegerForKey("shop_key", 0) + 1);
    const eng::Size b = box->getContentSize();
    eng::Label* message = eng::Label::createWithTTF(text, kComic, 28, eng::Size(0.8f * b.width, 0.8f * b.height),
                                                    eng::HAlign::Center, eng::VAlign::Center);
    message->enableOutline(eng::Color4B(0, 0, 0, 180), 1);
    placeAt(message, box, 0.5f, 0.6f);
    box->addChild(message);
    CustomMenuItemImage* ok = CustomMenuItemImage::create("inner popup button.png", "inner popup button click.png",
                                                          [this](eng::Ref*) { popupOkCall(); });
    placeAt(ok, box, 0.5f, 0.04f);
    addButtonCaption(ok, "Ok", kObelix, 20, eng::Color4B::WHITE, eng::Color4B(0, 0, 0, 180), 1);
    CustomMenuItemImage* close = imageButton("inner popup cross.png", [this](eng::Ref*) { popupCloseCall(); });
    close->setPosition(b.width, b.height);
    eng::Menu* menu = eng::Menu::create(ok, close);
    menu->setPosition(0, 0);
    box->addChild(menu);
    // Layer 10 puts the backdrop above the gold panel on 1 and the shop menu on 2.
    addChild(backdrop, 10);
    confirmPopup = backdrop;
}

void ShopScene::popupOkCall() {
    SoundController::playEffectSound(0);
    popupCloseCall();
}

// The pointer is cleared along with the removal, since the node may be gone afterwards and
// addConformationPopup reads null as free to open. A second call does nothing.
void ShopScene::popupCloseCall() {
    if (confirmPopup) confirmPopup->removeFromParent();
    confirmPopup = nullptr;
}

void ShopScene::helpCall() { SoundController::playEffectSound(0); }

// The wait starts with the tap, not with the end of the video. The stamp is written and flushed
// before the video is shown, so the start of the wait is stored even if the game is closed during
// playback.
void ShopScene::freeGoldEggsClicked(eng::Ref*) {
    rewardButton->setEnabled(false);
    stamp::writeNow("last_reward_time");
    store()->flush();
    // Polls ten times a second until the video_completed flag turns up; checkRewardVideoStatus
    // then stops itself.
    schedule([this](float dt) { checkRewardVideoStatus(dt); }, 0.1f, kRewardCheck);
    Common::showRewardVideo();
    rewardReady = true;
    rewardSeconds = kSecondsPerLife;
    if (rewardTimerLabel) rewardTimerLabel->setString(countdownText(rewardSeconds));
    schedule([this](float dt) { updateRewardTimer(dt); }, 1.0f, kRewardTick);
}

void ShopScene::updateRewardTimer(float) {
    --rewardSeconds;
    // The count starts at kSecondsPerLife or below and falls by one per tick, so the remainder
    // first becomes 0 when the count reaches 0. That tick refills the counter, enables the button
    // and stops the timer.
    if (rewardSeconds % kSecondsPerLife != 0) {
        if (rewardTimerLabel) rewardTimerLabel->setString(countdownText(rewardSeconds));
        return;
    }
    rewardSeconds = kSecondsPerLife;
    if (rewardTimerLabel) rewardTimerLabel->setString("");
    rewardButton->setEnabled(true);
    unschedule(kRewardTick);
}

void ShopScene::checkRewardVideoStatus(float) {
    eng::log("Check reward Status");
    if (!store()->getBoolForKey("video_completed", false)) return;
    // The flag is cleared before the gold is added, so one finished video pays one egg, and the
    // flush stores both changes together.
    store()->setBoolForKey("video_completed", false);
    const int gold = ScoreBoardLayer::getGoldEgg() + 1;
    ScoreBoardLayer::setGoldEgg(gold);
    store()->flush();
    layout::setCount(goldLabel, gold);
    pulse(goldPanel, 3, 1.15f, 0.15f);
    unschedule(kRewardCheck);
    eng::log("Check reward Status End");
}

void ShopScene::setRewardTimer() {
    eng::log("Last Saved Time :: %s", store()->getStringForKey("last_reward_time", "").c_str());
    const Time_HMS now = Common::getCurrentTime();
    const int d = stamp::cooldownSecondsSince("last_reward_time");
    eng::log("Current Time Diff : %ld Time  Hours: %ld, Minutes : %d, Seconds : %d", long(d), long(now.hours), now.minutes,
             now.seconds);
    // The wait is over once d reaches kSecondsPerLife; one second less still counts as waiting.
    if (d > kSecondsPerLife - 1) {
        eng::log("Reward Available");
        rewardReady = true;
        rewardSeconds = kSecondsPerLife;
        if (rewardTimerLabel) rewardTimerLabel->setString("");
        return;
    }
    eng::log("Reward Not Available");
    // A stamp ahead of the clock counts as written now.
    const int r = std::max(0, d) % kSecondsPerLife;
    // Example: d = 100 leaves kSecondsPerLife - 100 seconds, and the stamp is written again as 100
    // seconds before now. With d = -50, r is 0, so the full wait starts from the present clock.
    rewardSeconds = kSecondsPerLife - r;
    stamp::write("last_reward_time", stampBefore(now, r));
    store()->flush();
    schedule([this](float dt) { updateRewardTimer(dt); }, 1.0f, kRewardTick);
}

int ShopScene::getAvailable(int kind) const {
    const char* key = powerKeyOfKind(kind);
    // A kind without a store key counts as none owned.
    return key ? store()->getIntegerForKey(key, 0) : 0;
}
