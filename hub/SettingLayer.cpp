/*
 * Shows the settings popup over the home screen and passes its taps on: sound to sound_switches,
 * analytics events, links and the ad to CommonNuts, the tutorial to game_scenes. init stacks a
 * background picture and the panel, lays the buttons out as fractions of the panel and asks for a
 * rectangle ad. Whatever init switches on for the outside, the ad and isSettingShow, is switched
 * off in the destructor, so each way of closing shares one cleanup.
 */
#include "hub/SettingLayer.h"

#include "app/CommonNuts.h"
#include "app/CustomMenuItemImage.h"
#include "app/GameScenes.h"
#include "app/Invite.h"
#include "app/SoundController.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "hub/Layout.h"
#include "hub/SoundSwitches.h"

// One flag for the whole class, so it presumes a single popup at a time: the destruction of any
// instance clears it.
bool SettingLayer::isSettingShow = false;

SettingLayer::~SettingLayer() {
    // Done here and not in exitCall, because helpCall replaces the whole scene and never passes
    // through exitCall.
    CommonNuts::hideRectangleAd();
    isSettingShow = false;
}

SettingLayer* SettingLayer::create() { return eng::createWith<SettingLayer>(); }

bool SettingLayer::init() {
    // Set before the base class is initialised, so it is already true while the rest of init runs.
    isSettingShow = true;
    if (!eng::LayerColor::initWithColor(eng::Color4B(0, 0, 0, 180))) return false;
    setTouchEnabled(true, true);
    setKeyboardEnabled(true);
    CommonNuts::updateScreenName("Setting Screen");
    const eng::Size win = eng::Director::getInstance()->getWinSize();

    blurBackground = eng::Sprite::create("bg blur.jpg");
    blurBackground->setPosition(win.width / 2, win.height / 2);
    addChild(blurBackground);
    settingPanel = eng::Sprite::create("Setting popup BG.png");
    settingPanel->setPosition(win.width / 2, win.height / 2);
    addChild(settingPanel);

    // fx and fy are fractions of settingPanel, so 0.5, 0.12 is the middle of the bottom row. The
    // button gets its parent later, when it goes into the menu.
    auto button = [this](const char* picture, void (SettingLayer::*tap)(eng::Ref*), float fx, float fy) {
        CustomMenuItemImage* b = CustomMenuItemImage::create(picture, picture, [this, tap](eng::Ref* s) { (this->*tap)(s); });
        layout::placeAt(b, settingPanel, fx, fy);
        return b;
    };
    soundToggle = sound_switches::effectsToggle([this](eng::Ref* s) { effectCall(s); });
    layout::placeAt(soundToggle, settingPanel, 0.2f, 0.85f);
    settingInviteButton = button("invite freinds.png", &SettingLayer::adFreeCall, 0.5f, 0.85f);
    settingInviteButton->setScale(0.8f);
    musicToggle = sound_switches::musicToggle([this](eng::Ref* s) { musicCall(s); });
    layout::placeAt(musicToggle, settingPanel, 0.8f, 0.85f);
    fbConnectButton = button("Facebook.png", &SettingLayer::connectFbCall, 0.2f, 0.12f);
    fbConnectButton->setDisabledImage("fb_connect_disable.png");
    rateButton = button("Rate US.png", &SettingLayer::rateusCall, 0.5f, 0.12f);
    helpButton = button("help button.png", &SettingLayer::helpCall, 0.8f, 0.12f);
    closeButton = button("Close Button.png", &SettingLayer::exitCall, 0.95f, 0.95f);

    eng::Menu* menu = eng::Menu::create(soundToggle, settingInviteButton, musicToggle, fbConnectButton, rateButton,
                                        helpButton, closeButton);
    // At the origin the menu's coordinates coincide with the panel's, which keeps the positions
    // computed by placeAt valid for the menu's children.
    menu->setPosition(0, 0);
    settingPanel->addChild(menu);
    CommonNuts::showRectangleAd(0.4f, 0.5f);
    schedule([this](float dt) { fbSchedulerCall(dt); }, 0.5f, "fbSchedulerCall");
    return true;
}

void SettingLayer::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode == eng::KEY_BACK) eng::log("back Call");
}

// The toggles do not select themselves on a tap, so the flip is handed the toggle to bring its
// picture in line with the new state.
void SettingLayer::effectCall(eng::Ref*) { sound_switches::flipEffects(soundToggle); }

void SettingLayer::musicCall(eng::Ref*) { sound_switches::flipMusic(musicToggle); }

void SettingLayer::adFreeCall(eng::Ref*) {
    CommonNuts::setEvent("InviteFriendEvent", "Setting", "");
    SoundController::playEffectSound(0);
    invite::inviteFriends();
}

void SettingLayer::rateusCall(eng::Ref*) {
    CommonNuts::setEvent("rateusEvent", "Setting", "");
    CommonNuts::openRateUsLink();
}

void SettingLayer::connectFbCall(eng::Ref*) { CommonNuts::setEvent("fbConnectEvent", "Setting", ""); }

void SettingLayer::helpCall(eng::Ref*) { game_scenes::replaceRunningScene(game_scenes::Entry::GridTutorial); }

void SettingLayer::exitCall(eng::Ref*) { removeFromParent(); }

void SettingLayer::fbLikeCall(eng::Ref*) {
    CommonNuts::setEvent("fbLikeEvent", "Setting", "");
    CommonNuts::openFacebookLikePage();
}

void SettingLayer::addImageCall(eng::Ref*) { CommonNuts::setEvent("adMobEvent", "Setting", ""); }
