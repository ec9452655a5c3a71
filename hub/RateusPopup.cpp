/*
 * Builds a modal rating prompt in init and routes its three menu items to yesCall, noCall and
 * closeCall. The layer itself dims the window, while text, buttons and menu hang on ratePanel, so
 * moving or removing the panel takes them along. Removing the layer ends the prompt: closeCall,
 * backAnim and the back key all do that, and startBackAnim reaches it through backAnim after a
 * slide.
 */
#include "hub/RateusPopup.h"

#include "app/CommonNuts.h"
#include "app/CustomMenuItemImage.h"
#include "app/SceneWith.h"
#include "app/SoundController.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "hub/Layout.h"

namespace {
constexpr const char* kFont = "ObelixPro-cyr.ttf";
}

RateusPopup* RateusPopup::create() { return eng::createWith<RateusPopup>(); }

eng::Scene* RateusPopup::createScene() { return screens::sceneWith(create()); }

bool RateusPopup::init() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    if (!eng::LayerColor::initWithColor(eng::Color4B(0, 0, 0, 175), win.width, win.height)) return false;
    setTouchEnabled(true, true);
    setKeyboardEnabled(true);

    ratePanel = eng::Scale9Sprite::create("back popup BG.png");
    ratePanel->setPreferredSize(eng::Size(0.7f * win.width, 0.4f * win.height));
    ratePanel->setPosition(0.5f * win.width, 0.52f * win.height);
    addChild(ratePanel);
    // Read after the panel has its final size, because the text box and button positions below are
    // fractions of it. On a 1000 x 2000 window the panel is 700 x 800 and the text box 595 x 400.
    const eng::Size panel = ratePanel->getContentSize();

    rateText = layout::label("Would you like to give us five stars for this game  ?", kFont, 25,
                             eng::Color4B(100, 80, 0, 210), eng::Size(0.85f * panel.width, 0.5f * panel.height),
                             eng::HAlign::Center, eng::VAlign::Center);
    layout::placeAt(rateText, ratePanel, 0.5f, 0.6f);
    ratePanel->addChild(rateText);

    closeButton = CustomMenuItemImage::create("Close Button.png", "Close Button.png",
                                              [this](eng::Ref* s) { closeCall(s); });
    const eng::Size close = closeButton->getContentSize();
    closeButton->setPosition(panel.width - 0.45f * close.width, panel.height - 0.4f * close.height);

    // panel is captured by reference, so answer may be called only while init runs. The inner
    // callback outlives init and therefore copies this and tap.
    auto answer = [this, &panel](const char* caption, void (RateusPopup::*tap)(eng::Ref*), float fx) {
        CustomMenuItemImage* b = CustomMenuItemImage::create("pause button.png", "pause button.png",
                                                             [this, tap](eng::Ref* s) { (this->*tap)(s); });
        b->setPosition(fx * panel.width, 0.2f * panel.height);
        b->addLabel(caption, kFont, 30, eng::Color4B::WHITE);
        b->getCaption()->enableOutline(eng::Color4B(80, 22, 0, 255), 2);
        return b;
    };
    yesButton = answer("Yes", &RateusPopup::yesCall, 0.3f);
    noButton = answer("No", &RateusPopup::noCall, 0.7f);

    eng::Menu* menu = eng::Menu::create(closeButton, noButton, yesButton);
    menu->setPosition(0, 0);
    ratePanel->addChild(menu);
    return true;
}

void RateusPopup::yesCall(eng::Ref*) {
    SoundController::playEffectSound(0);
    // Stored on the tap itself, before the link opens, so it records the answer "Yes" and not that
    // a rating was given.
    eng::UserDefault::getInstance()->setBoolForKey("isRateUs", true);
    CommonNuts::openRateUsLink();
}

void RateusPopup::noCall(eng::Ref*) {
    SoundController::playEffectSound(0);
    eng::Director::getInstance()->end();
}

void RateusPopup::closeCall(eng::Ref*) {
    SoundController::playEffectSound(0);
    removeFromParent();
}

void RateusPopup::backAnim() { removeFromParent(); }

void RateusPopup::startBackAnim() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The panel is 0.4 of the window high, so at 1.4 even its lower edge is past the top. The
    // removal has to be the last step of the sequence, because the panel that runs it goes with
    // the layer.
    ratePanel->runAction(eng::Sequence::create(
        eng::EaseBackIn(eng::MoveTo::create(0.6f, eng::Vec2(0.5f * win.width, 1.4f * win.height))),
        eng::CallFunc::create([this] { backAnim(); })));
}

void RateusPopup::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode == eng::KEY_BACK) removeFromParent();
}
