/*
 * Builds the grid of mode icons, covers the locked ones, and turns a tap into a scene change or a
 * blink. init fixes whether locks apply and draws the overlays; modeSelectCall tests the same rule
 * again with the level stored at the time of the tap. The tapped icon is remembered in
 * lastTappedIcon, which is how disableBtnMsg finds the overlay to animate. The banner shown by
 * init is hidden again on every path that leaves the screen.
 */
#include "run/ModeSelectionScreen.h"

#include "app/Common.h"
#include "app/SceneWith.h"
#include "app/SoundController.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "hub/CounterHeader.h"
#include "hub/Layout.h"
#include "run/GameControllerRun.h"
#include "run/GameScreenRun.h"
#include "run/LevelModeIcon.h"
#include "run/ModeInfoPopUp.h"
#include "run/RunLayout.h"
#include "run/RunNavigation.h"
#include "run/RunTexts.h"
#include "run/TopScoresLayer.h"

using eng::Vec2;
using layout::placeAt;

eng::Scene* ModeSelectionScreen::createScene() { return screens::sceneWith(create()); }

ModeSelectionScreen* ModeSelectionScreen::create() { return eng::createWith<ModeSelectionScreen>(); }

bool ModeSelectionScreen::init() {
    if (!eng::Layer::init()) return false;
    setKeyboardEnabled(true);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    SoundController::playBackGroundMusic(1);
    Common::updateScreenName("Mode Screen RunGame");
    Common::showAdBanner();
    // Must be set before the icon loop, which reads it to decide on the overlays; the value then
    // stays fixed for the life of the screen.
    locks_ = run::locksInForce(Common::getCurrentVersion());

    eng::Sprite* background = eng::Sprite::create("mode_screen_bg.jpg");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);
    const layout::CounterHeader counters = layout::addCounterHeader(background, 0.02f, 0.92f, 18);
    header = counters.strip;
    xpBadge = counters.badge;
    xpBar = counters.xpBar;

    const int level = layout::store()->getIntegerForKey("key_upgrade_level", 0);
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu);
    for (int i = 0; i < 6; ++i) {
        const int mode = i + 1;
        LevelModeIcon* icon = LevelModeIcon::create(mode, [this](eng::Ref* s) { modeSelectCall(s); });
        if (!icon) continue;
        const float iconHeight = icon->getContentSize().height;
        // Two columns at 0.32 and 0.68 of the width, with integer division giving the row: i = 3
        // is mode 4, in the right column, one icon height below the first row.
        icon->setPosition(win.width * (float(i % 2) * 0.36f + 0.32f), 0.723f * win.height - float(i / 2) * iconHeight);
        menu->addChild(icon, 0, mode);
        // unlockLevel gives 0 for Arcade and for the best scores, so at level 0 those two already
        // stay uncovered. At level 4, Classic (2) is open and Zen (5) gets the overlay.
        if (!locks_ || level >= run::unlockLevel(mode)) continue;
        eng::LayerColor* lock = eng::LayerColor::create(eng::Color4B(255, 255, 255, 150), 272, 50);
        placeAt(lock, icon, 0.01f, 0.05f);
        icon->addChild(lock, 1, TAG_LOCK);
        const std::string text = run::unlockText(run::unlockLevel(mode));
        eng::Label* black = layout::label(text, run::kArial, 30, eng::Color4B::BLACK);
        placeAt(black, lock, 0.5f, 0.5f);
        lock->addChild(black, 0, TAG_LOCK_TEXT);
        // Same text and spot as the black label but added after it and fully transparent;
        // disableBtnMsg fades it in and out over the black one.
        eng::Label* red = layout::label(text, run::kArial, 30, eng::Color4B(255, 0, 0, 255));
        placeAt(red, lock, 0.5f, 0.5f);
        red->setOpacity(0);
        lock->addChild(red, 0, TAG_LOCK_BLINK);
    }

    eng::Sprite* frame = eng::Sprite::create("modes_frame.png");
    frame->setPosition(0.5f * win.width, 0.46f * win.height);
    addChild(frame);
    return true;
}

void ModeSelectionScreen::backCall(eng::Ref*) {
    SoundController::stopBackGroundMusic();
    Common::hideAdBanner();
    run::returnToMap();
}

void ModeSelectionScreen::modeSelectCall(eng::Ref* sender) {
    auto* icon = dynamic_cast<LevelModeIcon*>(sender);
    if (!icon) return;
    // Stored before the lock test, because disableBtnMsg takes no argument and reads the icon from
    // here.
    lastTappedIcon = icon;
    const int level = layout::store()->getIntegerForKey("key_upgrade_level", 0);
    if (icon->mode == TOP_SCORES) {
        Common::hideAdBanner();
        eng::Director::getInstance()->replaceScene(TopScoresLayer::createScene());
        return;
    }
    if (locks_ && level < run::unlockLevel(icon->mode)) {
        disableBtnMsg();
        return;
    }
    // Reached just when the screen is being left; a locked mode returns above and keeps its
    // banner.
    Common::hideAdBanner();
    eng::Director::getInstance()->replaceScene(GameScreenRun::createScene(icon->mode));
}

void ModeSelectionScreen::disableBtnMsg() {
    eng::log("is this wooooooooooooooooooooo");
    LevelModeIcon* icon = lastTappedIcon.get();
    eng::Node* lock = icon ? icon->getChildByTag(TAG_LOCK) : nullptr;
    // An icon without an overlay has no child with this tag, so the lookups are guarded step by
    // step. Five rounds of 0.3 s make 1.5 s, and ending on the fade-out leaves the red text hidden
    // again.
    if (eng::Node* red = lock ? lock->getChildByTag(TAG_LOCK_BLINK) : nullptr)
        red->runAction(eng::Repeat::create(
            eng::Sequence::create(eng::FadeIn::create(0.15f), eng::FadeOut::create(0.15f)), 5));
    if (xpBadge)
        xpBadge->runAction(eng::Repeat::create(
            eng::Sequence::create(eng::ScaleTo::create(0.15f, 1.2f), eng::ScaleTo::create(0.15f, 1)), 5));
}

void ModeSelectionScreen::soundCall() {}

void ModeSelectionScreen::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode != eng::KEY_BACK) return;
    // While a popup exists the Back key stops here, so one press closes the popup and it takes
    // another to leave the screen.
    if (ModeInfoPopUp::isPopUpOpen) {
        if (ModeInfoPopUp* popup = infoPopup.get()) popup->removeFromParent();
        return;
    }
    backCall(nullptr);
}
