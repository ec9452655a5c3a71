/*
 * Builds the title screen once, then answers taps and the back key. init lays out the background,
 * the play button, three folded game options and the small buttons that slide in from the edges,
 * placed by fractions of the window so that the layout follows its size. The play button toggles
 * between opening and folding the options, and those two methods keep playOptionsOpen, the items'
 * enabled state and the blue overlay in step. Tapping an option replaces the running scene, while
 * the back key goes through a stored press counter that decides between quitting and the rating
 * prompt.
 */
#include "hub/HomeScene.h"

#include "app/Common.h"
#include "app/CommonNuts.h"
#include "app/CustomMenuItemImage.h"
#include "app/GameScenes.h"
#include "app/SceneWith.h"
#include "app/SoundController.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "hub/Layout.h"
#include "hub/RateusPopup.h"
#include "hub/SettingLayer.h"
#include "hub/SoundSwitches.h"

using eng::Vec2;

namespace {
constexpr float kOptionSide = 230;
// Where the folded options rest, as fractions of the window.
constexpr Vec2 kFolded{0.77f, 0.4f};

// Turns fractions into window coordinates with the size read at the call: on a 1000 by 2000 window
// kFolded becomes (770, 800).
Vec2 ofWindow(Vec2 fraction) {
    const eng::Size w = eng::Director::getInstance()->getWinSize();
    return {fraction.x * w.width, fraction.y * w.height};
}
}  // namespace

eng::Scene* HomeScene::createScene() { return screens::sceneWith(create()); }

HomeScene* HomeScene::create() { return eng::createWith<HomeScene>(); }

// The option starts out folded: at kFolded, scaled to 0 and disabled, so it can neither be seen
// nor tapped until openPlayOptions moves, scales and enables it.
eng::MenuItem* HomeScene::makeOption(const char* skeleton, Vec2 lighting, float lightingRotation,
                                     void (HomeScene::*tap)(eng::Ref*)) {
    eng::MenuItem* option = eng::MenuItem::create([this, tap](eng::Ref* s) { (this->*tap)(s); });
    option->setContentSize(eng::Size(kOptionSide, kOptionSide));
    // The anchor is the middle of the bottom edge, so an option's position names the point it
    // stands on. The figure, placed at half the side (115, 0), stands on that same point.
    option->setAnchorPoint(Vec2(0.5f, 0));

    eng::Sprite* light = eng::Sprite::create("play_lighting.png");
    light->setAnchorPoint(Vec2(0, 0));
    layout::placeAt(light, option, lighting.x, lighting.y);
    light->setRotation(lightingRotation);
    option->addChild(light);

    const std::string name = skeleton;
    eng::SkeletonAnimation* figure = eng::SkeletonAnimation::createWithJsonFile(name + ".json", name + ".atlas", 1);
    figure->setAnimation(1, "animation", true);
    figure->setPosition(0.5f * kOptionSide, 0);
    option->addChild(figure);

    option->setPosition(ofWindow(kFolded));
    option->setScale(0);
    option->setEnabled(false);
    return option;
}

// dy is a distance relative to start, as a fraction of the window height, not a target. A start at
// 1.2 with dy -0.25 comes to rest at 0.95, and one at -0.06 with 0.195 at 0.135. The position has
// to be set first because MoveBy adds to wherever the button is.
void HomeScene::slideIn(CustomMenuItemImage* button, Vec2 start, float dy, float duration, float delay) {
    button->setPosition(ofWindow(start));
    const float h = eng::Director::getInstance()->getWinSize().height;
    button->runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                            eng::EaseElasticOut(eng::MoveBy::create(duration, Vec2(0, dy * h)))));
}

bool HomeScene::init() {
    if (!eng::Layer::init()) return false;
    setKeyboardEnabled(true);
    playOptionsOpen = false;
    CommonNuts::updateScreenName("Home Screen");
    // The flag is static and outlives any one home screen. Left set, it would make both
    // settingCall and the back key do nothing on this new screen.
    SettingLayer::isSettingShow = false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);

    eng::Sprite* background = eng::Sprite::create("home bg.jpg");
    background->setPosition(centre);
    addChild(background);
    blueScreen = eng::Sprite::create("blue screen.png");
    blueScreen->setPosition(centre);
    blueScreen->setVisible(false);
    addChild(blueScreen);

    playButton = CustomMenuItemImage::create("play_btn_normal.png", "play_btn_selected.png",
                                             [this](eng::Ref* s) { playCall(s); });
    playButton->setPressAnimationEnabled(false);
    // Parked beyond the right edge at 1.3 of the width; after a second it darts in to 0.82 within
    // 0.2 s.
    playButton->setPosition(ofWindow({1.3f, 0.5f}));
    playButton->runAction(eng::Sequence::create(eng::DelayTime::create(1),
                                                eng::MoveTo::create(0.2f, ofWindow({0.82f, 0.51f}))));

    gridOption = makeOption("play_wumblet", {0.55f, 0.55f}, -7, &HomeScene::play1Call);
    flowerOption = makeOption("play_flower", {0.58f, 0.45f}, 55, &HomeScene::play2Call);
    runOption = makeOption("play_tevrolin", {0.66f, 0.37f}, 121, &HomeScene::play3Call);

    // An item without a picture, as large as the window, so that a tap on free space folds the
    // open options. It stays disabled while they are folded, as it would otherwise lie active over
    // the whole screen.
    closeOptionsItem = eng::MenuItem::create([this](eng::Ref* s) { closePlayOptions(s); });
    closeOptionsItem->setContentSize(win);
    closeOptionsItem->setPosition(centre);
    closeOptionsItem->setEnabled(false);

    auto button = [this](const char* normal, const char* selected, void (HomeScene::*tap)(eng::Ref*)) {
        return CustomMenuItemImage::create(normal, selected, [this, tap](eng::Ref* s) { (this->*tap)(s); });
    };
    googleButton = button("google.png", "google.png", &HomeScene::googleCall);
    fbLikeButton = button("bf like.png", "fb like.png", &HomeScene::fbLikeCall);
    fbButton = button("fb.png", "fb.png", &HomeScene::fbCall);
    settingButton = button("Setting.png", "Setting.png", &HomeScene::settingCall);
    instructionButton = button("instruction btn.png", "instruction btn.png", &HomeScene::fbConnect);
    soundToggle = sound_switches::effectsToggle([this](eng::Ref* s) { soundCall(s); });
    musicToggle = sound_switches::musicToggle([this](eng::Ref* s) { musicCall(s); });

    slideIn(googleButton, {0.2f, 1.2f}, -0.25f, 0.8f, 0.7f);
    slideIn(fbLikeButton, {0.3f, 1.2f}, -0.25f, 0.65f, 0.7f);
    slideIn(fbButton, {0.3f, 1.2f}, -0.25f, 0.8f, 0.75f);
    slideIn(settingButton, {0.77f, -0.06f}, 0.195f, 0.85f, 0.8f);
    slideIn(soundToggle, {0.2f, -0.06f}, 0.195f, 0.8f, 0.9f);
    slideIn(musicToggle, {0.31f, -0.06f}, 0.195f, 0.83f, 0.95f);
    slideIn(instructionButton, {0.66f, -0.06f}, 0.195f, 0.8f, 0.95f);

    eng::Menu* menu = eng::Menu::create(closeOptionsItem, playButton, gridOption, flowerOption, runOption, fbButton,
                                        instructionButton, musicToggle, soundToggle, googleButton, settingButton,
                                        fbLikeButton);
    // The items carry window coordinates, so the menu itself has to sit at the origin or they
    // would all be shifted.
    menu->setPosition(0, 0);
    addChild(menu);

    Common::showAdBanner();
    SoundController::playBackGroundMusic(1);
    Common::showInterstitialAd(1);
    return true;
}

// Switches everything that depends on the open state except the flag and the animations, which the
// two callers handle. The window-sized closing item must follow the options, or they could not be
// folded by a tap beside them.
void HomeScene::setOptionsEnabled(bool on) {
    for (eng::MenuItem* item : {gridOption, flowerOption, runOption, closeOptionsItem}) item->setEnabled(on);
    blueScreen->setVisible(on);
}

void HomeScene::playCall(eng::Ref* sender) {
    if (playOptionsOpen) closePlayOptions(sender);
    else openPlayOptions();
}

void HomeScene::openPlayOptions() {
    SoundController::playEffectSound(15);
    playOptionsOpen = true;
    setOptionsEnabled(true);
    const std::pair<eng::MenuItem*, Vec2> targets[] = {
        {gridOption, {0.62f, 0.2f}}, {flowerOption, {0.46f, 0.41f}}, {runOption, {0.6f, 0.63f}}};
    for (const auto& [option, place] : targets) {
        // A fold may still be waiting or running from a quick second tap; without stopping it, its
        // delayed move would pull the option back after it had opened.
        option->stopAllActions();
        option->runAction(eng::Spawn::create(eng::MoveTo::create(0.1f, ofWindow(place)),
                                             eng::EaseElasticOut(eng::ScaleTo::create(0.3f, 1))));
    }
}

// The options are disabled at once, but the shrinking starts only after 0.25 s, so a tap during
// that wait no longer opens a game. The sender is not used, which lets playCall pass on its own.
void HomeScene::closePlayOptions(eng::Ref*) {
    SoundController::playEffectSound(15);
    playOptionsOpen = false;
    setOptionsEnabled(false);
    for (eng::MenuItem* option : {gridOption, flowerOption, runOption}) {
        option->stopAllActions();
        option->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.25f),
            eng::Spawn::create(eng::MoveTo::create(0.1f, ofWindow(kFolded)),
                               eng::EaseElasticIn(eng::ScaleTo::create(0.3f, 0)))));
    }
}

void HomeScene::play1Call(eng::Ref*) { game_scenes::replaceRunningScene(game_scenes::Entry::GridLevelList); }

void HomeScene::play2Call(eng::Ref*) {
    game_scenes::replaceRunningScene(game_scenes::Entry::FlowerLevelMap);
    Common::hideAdBanner();
}

void HomeScene::play3Call(eng::Ref*) {
    Common::hideAdBanner();
    game_scenes::replaceRunningScene(game_scenes::Entry::RunModeScreen);
}

void HomeScene::soundCall(eng::Ref*) { sound_switches::flipEffects(soundToggle); }

void HomeScene::musicCall(eng::Ref*) { sound_switches::flipMusic(musicToggle); }

// The flag is raised before the popup is built, so a second tap cannot stack another one. Layer 10
// puts it above the menu, which is added without an order.
void HomeScene::settingCall(eng::Ref*) {
    if (SettingLayer::isSettingShow) return;
    SettingLayer::isSettingShow = true;
    if (SettingLayer* popup = SettingLayer::create()) addChild(popup, 10);
}

// Both Facebook buttons end in the same handler, so they report the same event and cannot be told
// apart by it.
void HomeScene::fbCall(eng::Ref* sender) { fbLikeCall(sender); }

void HomeScene::fbLikeCall(eng::Ref*) {
    CommonNuts::setEvent("fbLikeEvent", "HomeScreen", "");
    CommonNuts::openFacebookLikePage();
}

void HomeScene::googleCall(eng::Ref*) {
    CommonNuts::setEvent("googleCallEvent", "HomeScreen", "");
    CommonNuts::openGooglePlusLink();
}

void HomeScene::fbConnect(eng::Ref*) { CommonNuts::setEvent("fbConnectEvent", "HomeScreen", ""); }

void HomeScene::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode != eng::KEY_BACK || SettingLayer::isSettingShow) return;
    eng::log("back Call");
    backCall();
}

// Once "isRateUs" is stored as true, the key quits at once and the counter is left alone.
void HomeScene::backCall() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    if (store->getBoolForKey("isRateUs", false)) {
        eng::Director::getInstance()->end();
        return;
    }
    const int presses = store->getIntegerForKey("Rate us key", 0);
    // The counter has to be stored because the first three presses each end the application. They
    // find 0, 1 and 2 and leave 1, 2 and 3; the fourth finds 3, resets it to 0 and prompts instead
    // of quitting.
    if (presses > 2) {
        store->setIntegerForKey("Rate us key", 0);
        if (RateusPopup* prompt = RateusPopup::create()) addChild(prompt, 10);
        return;
    }
    store->setIntegerForKey("Rate us key", presses + 1);
    eng::Director::getInstance()->end();
}
