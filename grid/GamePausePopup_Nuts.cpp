/*
 * Asks whether to leave a grid level and acts on the answer. A screen passes its weak handle to
 * openOver() or keyReleasedOver(), and init() builds the picture, the texts and the buttons and
 * asks for a rectangle ad. No, Close and the back key all end in backAnim(), while Yes reports the
 * exit and goes to the level list. One static flag serves all screens, so it must drop on every
 * way out, or openOver() would refuse from then on.
 */
#include "grid/GamePausePopup_Nuts.h"

#include <cstdio>
#include <string>

#include "app/Common.h"
#include "app/CommonNuts.h"
#include "app/CustomMenuItemImage.h"
#include "app/SceneWith.h"
#include "app/SoundController.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "grid/GridScreen.h"
#include "hub/Layout.h"

bool GamePausePopup_Nuts::isGamePausePopupShow = false;

namespace {
constexpr int kEffectClick = 0;

CustomMenuItemImage* captioned(const char* text, eng::Vec2 place, CustomMenuItemImage::Callback callback) {
    CustomMenuItemImage* b = gridscreen::button("pause button.png", place, std::move(callback));
    b->addLabel(text, "ObelixPro-cyr.ttf", 30, eng::Color4B(225, 151, 53, 255));
    b->getCaption()->enableOutline(eng::Color4B(80, 22, 0, 255), 2);
    return b;
}
}  // namespace

GamePausePopup_Nuts* GamePausePopup_Nuts::create() { return eng::createWith<GamePausePopup_Nuts>(); }

void GamePausePopup_Nuts::openOver(eng::Node* screen, eng::Weak<GamePausePopup_Nuts>& popup) {
    if (isGamePausePopupShow) return;
    isGamePausePopupShow = true;
    GamePausePopup_Nuts* made = create();
    popup = made;
    screen->addChild(made, 100);
}

void GamePausePopup_Nuts::keyReleasedOver(eng::Node* screen, eng::Weak<GamePausePopup_Nuts>& popup) {
    if (!isGamePausePopupShow) {
        openOver(screen, popup);
        return;
    }
    // The flag is shared but the handle belongs to one screen: if the flag is up and this handle
    // is empty, the key neither closes nor opens anything.
    if (GamePausePopup_Nuts* open = popup.get()) open->backAnim();
}

eng::Scene* GamePausePopup_Nuts::createScene() { return screens::sceneWith(create()); }

bool GamePausePopup_Nuts::init() {
    if (!TouchBackdrop::init(eng::Color4B(0, 0, 0, 175))) return false;
    setKeyboardEnabled(true);
    const eng::Size w = eng::Director::getInstance()->getWinSize();
    setContentSize(w);
    background = eng::Sprite::create("back popup BG.png");
    background->setPosition(0.5f * w.width, 0.52f * w.height);
    addChild(background);
    const eng::Size bg = background->getContentSize();

    char title[32];
    // %2d pads to two characters, so level 7 reads "Level  7" with two spaces and level 12 reads
    // "Level 12".
    std::snprintf(title, sizeof title, "Level %2d", CommonNuts::currentLevel);
    eng::Label* heading = layout::label(title, "ObelixPro-cyr.ttf", 30, eng::Color4B(100, 40, 0, 220));
    layout::placeAt(heading, background, 0.5f, 0.9f);
    background->addChild(heading);
    eng::Label* message =
        layout::label("Do you want to exit this game ?", "ObelixPro-cyr.ttf", 25, eng::Color4B(100, 80, 0, 210),
                      eng::Size(0.75f * bg.width, 0.5f * bg.height), eng::HAlign::Center, eng::VAlign::Center);
    layout::placeAt(message, background, 0.5f, 0.8f);
    background->addChild(message);

    CommonNuts::showRectangleAd(0.4f, 0.5f);

    CustomMenuItemImage* close =
        gridscreen::button("Close Button.png", eng::Vec2(), [this](eng::Ref* s) { closeCall(s); });
    const eng::Size c = close->getContentSize();
    close->setPosition(bg.width - 0.45f * c.width, bg.height - 0.4f * c.height);
    // The menu sits at the background's origin, so places are fractions of the background, not of
    // the window: at 400 wide, Yes stands at x 120 and No at x 280.
    CustomMenuItemImage* yes = captioned("Yes", eng::Vec2(0.3f * bg.width, 0.1f * bg.height),
                                         [this](eng::Ref* s) { yesCall(s); });
    CustomMenuItemImage* no = captioned("No", eng::Vec2(0.7f * bg.width, 0.1f * bg.height),
                                        [this](eng::Ref* s) { noCall(s); });
    eng::Menu* menu = eng::Menu::create(close, yes, no);
    menu->setPosition(0, 0);
    background->addChild(menu);
    return true;
}

GamePausePopup_Nuts::~GamePausePopup_Nuts() {
    // Covers a popup that goes down with its screen without passing through backAnim(). The ad
    // requested in init() is withdrawn here, whichever way the popup ends.
    isGamePausePopupShow = false;
    CommonNuts::hideRectangleAd();
}

void GamePausePopup_Nuts::yesCall(eng::Ref*) {
    char level[32];
    std::snprintf(level, sizeof level, "level %d", CommonNuts::currentLevel);
    CommonNuts::setEvent("Game Event Nuts", level, "game exit");
    // This way out does not remove the popup itself, so the flag is cleared now and does not wait
    // for the destructor.
    isGamePausePopupShow = false;
    CommonNuts::showInterstitial(2);
    SoundController::playEffectSound(kEffectClick);
    Common::hideAdBanner();
    gridscreen::openLevelList();
}

void GamePausePopup_Nuts::noCall(eng::Ref*) {
    SoundController::playEffectSound(kEffectClick);
    backAnim();
}

void GamePausePopup_Nuts::closeCall(eng::Ref*) {
    SoundController::playEffectSound(kEffectClick);
    backAnim();
}

void GamePausePopup_Nuts::startBackAnim() {
    const eng::Size w = eng::Director::getInstance()->getWinSize();
    // The flag stays up during the 0.6 s slide, so openOver() adds no second popup meanwhile. In a
    // window 1000 high the centre goes from y 520 to y 1400, above the top edge.
    background->runAction(eng::Sequence::create(
        eng::Ease::create(eng::EaseKind::BackIn, eng::MoveTo::create(0.6f, eng::Vec2(0.5f * w.width, 1.4f * w.height))),
        eng::CallFunc::create([this] { backAnim(); })));
}

void GamePausePopup_Nuts::backAnim() {
    isGamePausePopupShow = false;
    // Removal can destroy the popup, so it stays the last step here, and callers touch no member
    // afterwards.
    removeFromParent();
}

void GamePausePopup_Nuts::onKeyReleased(int keyCode, eng::Event* event) {
    if (keyCode != eng::KEY_BACK) return;
    // Without this the screen could get the same release after the flag has dropped, and
    // keyReleasedOver() would open a new popup at once.
    event->stopPropagation();
    backAnim();
}
