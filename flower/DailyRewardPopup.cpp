/*
 * Shows how much gold the box holds and passes a tap on Collect to the callback given at creation.
 * initLayer reads the stored amount once and builds the whole picture from it. Collecting then
 * resets the bar, text and button here, while any change to the stored amount is left to the
 * callback. The constructor and destructor keep the shared open flag in step with the popup's
 * life.
 */
#include "flower/DailyRewardPopup.h"

#include <algorithm>

#include "app/CustomMenuItemImage.h"
#include "app/TouchBackdrop.h"
#include "app/UserDefaultHandler.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/progress.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "flower/FlowerLook.h"
#include "flower/LevelMapRules.h"
#include "hub/Layout.h"

using namespace flower;
using layout::placeAt;

namespace {
std::string fillText(int fill) { return num(fill) + "/" + num(kGoldBoxCapacity); }
// The float factor comes first, so a partly filled box is not cut to a whole-number ratio.
float fillPercent(int fill) { return fill * 100.0f / kGoldBoxCapacity; }
}  // namespace

bool DailyRewardPopup::isPopUpOpen = false;

// The flag is a plain bool, not a count, so it relies on one popup existing at a time. It is
// already set while initLayer runs; a failed create clears it again through the delete.
DailyRewardPopup::DailyRewardPopup() { isPopUpOpen = true; }

DailyRewardPopup::~DailyRewardPopup() { isPopUpOpen = false; }

DailyRewardPopup* DailyRewardPopup::create(std::function<void()> collectCallback) {
    auto* popup = new DailyRewardPopup();
    if (!popup->initLayer(std::move(collectCallback))) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool DailyRewardPopup::initLayer(std::function<void()> collectCallback) {
    if (!eng::Layer::init()) return false;
    collect_ = std::move(collectCallback);
    TouchableLayer* backdrop = TouchableLayer::createLayer(eng::Color4B(0, 0, 0, 60));
    if (!backdrop) return false;
    addChild(backdrop);
    // A key that is not stored reads as 0, and the clamp keeps the bar and its text between empty
    // and full whatever number was saved.
    fill = std::clamp(eng::UserDefault::getInstance()->getIntegerForKey("gold_egg_tokari", 0), 0, kGoldBoxCapacity);

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Scale9Sprite* background = eng::Scale9Sprite::create("first_level_popup.png");
    background->setPreferredSize(eng::Size(507, 300));
    background->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);

    eng::Label* title = caption("DAILY REWARD", kObelix, 30, eng::Color4B(0, 0, 0, 255));
    placeAt(title, background, 0.5f, 0.82f);
    background->addChild(title);

    eng::Sprite* bar = eng::Sprite::create("reward bar_gray.png");
    placeAt(bar, background, 0.5f, 0.7f);
    background->addChild(bar);
    fillBar = layout::leftFillingBar("reward bar_green.png");
    fillBar->setAnchorPoint(eng::Vec2(0, 0));
    fillBar->setPosition(0, 0);
    fillBar->setPercentage(fillPercent(fill));
    bar->addChild(fillBar);
    fillLabel = caption(fillText(fill), kObelix, 15, eng::Color4B::WHITE, eng::Color4B(80, 22, 0, 255), 1);
    placeAt(fillLabel, bar, 0.5f, 0.45f);
    bar->addChild(fillLabel, 1);

    eng::Sprite* box = eng::Sprite::create("tokari egg3.png");
    placeAt(box, background, 0.23f, 0.37f);
    // The glow takes its place from the box, so the box has to be positioned first.
    eng::Sprite* glow = addGlow(background, box->getPosition());
    glow->setScale(1.1f);
    background->addChild(box);

    // These captions are fixed text: a changed kGoldBoxCapacity would show in the bar and its
    // label but not here.
    const std::pair<const char*, float> texts[] = {{"Capacity : 250 Gold", 0.54f}, {"Gold/day : 50 Gold", 0.44f}};
    for (const auto& [text, y] : texts) {
        eng::Label* l = caption(text, kObelix, 16, eng::Color4B(0, 0, 0, 255));
        l->setAnchorPoint(eng::Vec2(0, 0.5f));
        placeAt(l, background, 0.5f, y);
        background->addChild(l);
    }

    collectButton = imageButton("home_play.png", [this](eng::Ref*) { collectButtonClicked(); });
    collectButton->setDisabledImage("collect_disable.png");
    placeAt(collectButton, background, 0.7f, 0.23f);
    collectButton->setScale(0.93f);
    addButtonCaption(collectButton, UserDefaultHandler::getUserDefaultText("Collect", "Collect"), kObelix,
                     0.4f * collectButton->getContentSize().height, eng::Color4B::WHITE, eng::Color4B(0, 0, 0, 255), 2,
                     0.5f, 0.45f);
    // An empty box opens with Collect already switched off.
    collectButton->setEnabled(fill != 0);

    closeButton = imageButton("Close button.png", [this](eng::Ref*) { closeBtnClicked(); });
    placeAt(closeButton, background, 0.95f, 0.97f);
    closeButton->setScale(0.82f);
    eng::Menu* menu = eng::Menu::create(collectButton, closeButton);
    menu->setPosition(0, 0);
    background->addChild(menu, 2);
    return true;
}

// The callback runs first and must leave the popup alive, because its members are used afterwards.
// Disabling the button then stops a second tap from collecting again. The fill member keeps the
// amount read at opening.
void DailyRewardPopup::collectButtonClicked() {
    if (collect_) collect_();
    collectButton->setEnabled(false);
    fillBar->setPercentage(0);
    fillLabel->setString(fillText(0));
}

void DailyRewardPopup::closeBtnClicked() { removeFromParent(); }
