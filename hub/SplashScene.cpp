/*
 * Shows the logo and hands over to the map through a chain of callbacks: the end of the fade calls
 * showLoader(), and its delay calls splashFun(), which replaces the scene. Alongside that chain,
 * init() loads the saved settings and schedules the one-time language choice. The ad close button
 * stands apart from the chain and is made on its first use.
 */
#include "hub/SplashScene.h"

#include "app/Common.h"
#include "app/CommonNuts.h"
#include "app/CustomMenuItemImage.h"
#include "app/SceneWith.h"
#include "app/SoundController.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/platform.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "engine/sys.h"
#include "hub/MapLayer.h"

eng::Scene* SplashScene::createScene() { return screens::sceneWith(create()); }

SplashScene* SplashScene::create() { return eng::createWith<SplashScene>(); }

// Matching is exact: "fr" gives {4, "french.txt"}, while "FR" or "fr-CA" falls through to {3,
// "english.txt"}.
SplashScene::Language SplashScene::languageFor(const std::string& code) {
    if (code == "es") return {6, "spanish.txt"};
    if (code == "fr") return {4, "french.txt"};
    if (code == "nl") return {2, "dutch.txt"};
    if (code == "pt") return {5, "portuguese.txt"};
    return {3, "english.txt"};
}

bool SplashScene::init() {
    if (!eng::Layer::init()) return false;
    CommonNuts::updateScreenName("Splash Screen");
    const eng::Size win = eng::Director::getInstance()->getWinSize();

    logoSprite = eng::Sprite::create("logo icon.png");
    logoSprite->setPosition(win.width / 2, win.height / 2);
    logoSprite->setOpacity(40);
    addChild(logoSprite);
    // The loader waits for the fade, so the map comes about 0.5 + 5 = 5.5 s after the fade starts.
    logoSprite->runAction(eng::Sequence::create(eng::FadeIn::create(0.5f), eng::CallFunc::create([this] { showLoader(); })));
    barTop = eng::Sprite::create("barTop.png");
    barBack = eng::Sprite::create("barBack.png");

    SoundController::setAutoSelectSound();
    scheduleOnce([this](float dt) { setLanguageForFirstTime(dt); }, 0, "setLanguageForFirstTime");
    CommonNuts::totalCoin = eng::UserDefault::getInstance()->getIntegerForKey("game_coin", 0);
    eng::sys::srand48(long(eng::sys::time()));
    // Draws and discards the first number after seeding; later draws, such as those for the wind
    // streaks, continue from there.
    eng::sys::lrand48();
    return true;
}

void SplashScene::setLanguageForFirstTime(float) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // Both conditions must hold to keep the stored choice: a set flag with version 2, or with no
    // version (read as 1), picks the language again.
    if (store->getBoolForKey("is_language_set", false) && store->getIntegerForKey("version", 1) > 2) return;
    store->setIntegerForKey("version", 3);
    store->setBoolForKey("is_language_set", true);
    const Language language = languageFor(eng::currentLanguageCode());
    store->setIntegerForKey("current_language", language.number);
    store->flush();
    Common::changeLanguage(language.file);
}

void SplashScene::showLoader() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    loadingSprite = eng::Sprite::create("loadingTxt.png");
    loadingSprite->setPosition(0.5f * win.width, 0.25f * win.height);
    addChild(loadingSprite);
    logoSprite->runAction(eng::Sequence::create(eng::DelayTime::create(5), eng::CallFunc::create([this] { splashFun(); })));
}

void SplashScene::splashFun() { eng::Director::getInstance()->replaceScene(MapLayer::createScene()); }

void SplashScene::showOtherGameAd() {
    // Made once and then reused, since closeAd() just hides it.
    if (!adCloseButton) {
        adCloseButton = CustomMenuItemImage::create("close_button.png", "close_button.png",
                                                    [this](eng::Ref* s) { closeAd(s); });
        eng::Menu* menu = eng::Menu::create(adCloseButton);
        menu->setAnchorPoint(eng::Vec2(0, 0));
        menu->setPosition(0, 0);
        addChild(menu);
    }
    eng::Director* d = eng::Director::getInstance();
    const eng::Size win = d->getWinSize(), visible = d->getVisibleSize();
    const eng::Size button = adCloseButton->getContentSize();
    // (win - visible) / 2 is the left edge of a centred visible area: with widths 800 and 640 and
    // a button 100 wide, x = 80 + 60 = 140.
    adCloseButton->setPosition((win.width - visible.width) / 2 + 0.6f * button.width, win.height - 0.6f * button.height);
    adCloseButton->setVisible(true);
}

void SplashScene::closeAd(eng::Ref*) {
    if (adCloseButton) adCloseButton->setVisible(false);
}
