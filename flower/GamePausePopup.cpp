/*
 * Holds two yes/no popups built on one base. initPopup draws the panel, texts and buttons, and the
 * buttons call the virtual yesCall, noCall and closeCall, so each popup only supplies its words
 * and its actions. The pause popup also shares a static flag with the play scene, which raises it
 * before opening the popup; who lowers it depends on how the popup is closed. Closing by No, the
 * close button or the back key passes through backAnim, which tells the play scene to go on.
 */
#include "flower/GamePausePopup.h"

#include "app/Common.h"
#include "app/CustomMenuItemImage.h"
#include "app/SoundController.h"
#include "app/UserDefaultHandler.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "flower/FlowerLook.h"
#include "flower/FlowerNavigation.h"
#include "flower/PlayScene.h"

namespace {
eng::Size winSize() { return eng::Director::getInstance()->getWinSize(); }

// Puts a popup in a scene of its own; a popup that could not be made gives an empty scene. The
// parent is then a plain scene, so GamePausePopup::backAnim finds no play scene to resume.
eng::Scene* sceneOf(eng::Node* popup) {
    eng::Scene* scene = eng::Scene::create();
    if (popup) scene->addChild(popup);
    return scene;
}
}  // namespace

// ---------------------------------------------------------------- shared

bool FlowerQuitPopup::initPopup(const std::string& title, const std::string& text, const char* textFont, float textSize) {
    if (!TouchBackdrop::init(eng::Color4B(204, 255, 255, 180))) return false;
    // Without this onKeyReleased would not be called and the back key could not close the popup.
    setKeyboardEnabled(true);
    const eng::Size win = winSize();
    setContentSize(win);
    background = eng::Sprite::create("generic popup bg.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);
    const eng::Size bg = background->getContentSize();

    eng::Label* heading = eng::Label::createWithTTF(title, flower::kObelix, 30);
    heading->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
    heading->setPosition(0.5f * bg.width, 0.935f * bg.height);
    background->addChild(heading);

    // The size given here makes the message wrap within three quarters of the panel's width.
    message = eng::Label::createWithTTF(text, textFont, textSize, eng::Size(0.75f * bg.width, 0.5f * bg.height),
                                        eng::HAlign::Center, eng::VAlign::Center);
    message->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
    message->setLineHeight(45);
    message->setPosition(0.5f * bg.width, 0.74f * bg.height);
    background->addChild(message);

    closeButton = CustomMenuItemImage::create("Close button.png", "Close button.png", [this](eng::Ref*) { closeCall(); });
    closeButton->setScale(0.82f);
    // The content size ignores the 0.82 scale: on a panel 600 wide, a button picture 100 wide is
    // placed at x 540.
    closeButton->setPosition(bg.width - 0.6f * closeButton->getContentSize().width, 0.87f * bg.height);
    yesButton = CustomMenuItemImage::create("popup yes.png", "popup yes.png", [this](eng::Ref*) { yesCall(); });
    yesButton->setPosition(0.3f * bg.width, 0.11f * bg.height);
    noButton = CustomMenuItemImage::create("popup no.png", "popup no.png", [this](eng::Ref*) { noCall(); });
    noButton->setPosition(0.7f * bg.width, 0.11f * bg.height);
    // The key is both the text looked up and the only difference between the two captions.
    for (auto [button, key] : {std::pair{yesButton, "Yes"}, std::pair{noButton, "No"}}) {
        eng::Label* caption = eng::Label::createWithTTF(UserDefaultHandler::getUserDefaultText(key, "5555e"), flower::kObelix, 26);
        const eng::Size s = button->getContentSize();
        caption->setPosition(0.5f * s.width, 0.45f * s.height);
        button->addChild(caption, 1);
    }
    // The menu lies at the panel's origin, so the button positions above are in panel coordinates.
    eng::Menu* menu = eng::Menu::create(closeButton, noButton, yesButton);
    menu->setPosition(0, 0);
    background->addChild(menu);

    // The space of the host's rectangle ad, which nothing here shows.
    flower::addAdSpace(this);
    return true;
}

void FlowerQuitPopup::onKeyReleased(int keyCode, eng::Event*) {
    // backAnim is virtual, so a subclass's own closing steps run for the key as well.
    if (keyCode == eng::KEY_BACK) backAnim();
}

void FlowerQuitPopup::backAnim() { removeFromParent(); }

void FlowerQuitPopup::startBackAnim() {
    const eng::Size win = winSize();
    // The ease pulls the panel back slightly before it goes up. The target is one and a half
    // window heights, and backAnim runs only once the move has ended.
    background->runAction(eng::Sequence::create(eng::EaseBackIn(eng::MoveTo::create(0.6f, eng::Vec2(win.width / 2, 1.5f * win.height))),
                                                eng::CallFunc::create([this] { backAnim(); })));
}

// ---------------------------------------------------------------- the pause popup

bool GamePausePopup::isGamePausePopupShow = false;

GamePausePopup* GamePausePopup::create() { return eng::createWith<GamePausePopup>(); }

eng::Scene* GamePausePopup::createScene() { return sceneOf(create()); }

bool GamePausePopup::init() {
    return initPopup(flower::levelTitle(Common::currentLevel),
                     UserDefaultHandler::getUserDefaultText("Do you want to exit ? You'll lose a life", "5555e"),
                     flower::kComic, 35);
}

GamePausePopup::~GamePausePopup() {
    // A back press leaves the flag for the play scene's own handler of the same press to clear.
    if (!closingByKey_) isGamePausePopupShow = false;
    // Repeats the call in backAnim because yesCall leaves the level without going through it; here
    // the ad is hidden however the popup ends.
    Common::hideRectangleAd();
}

// Does not go through backAnim, so the level's timer is not started again on the way to the map.
void GamePausePopup::yesCall() {
    Common::setEvent("Game event flower", "level " + std::to_string(Common::currentLevel), "game exit");
    isGamePausePopupShow = false;
    SoundController::playEffectSound(0);
    flower::openLevelMap();
}

void GamePausePopup::noCall() {
    SoundController::playEffectSound(0);
    // Lowered here because this is a button press: no key event follows in which the play scene
    // would do it. The close button arrives here too, through closeCall.
    isGamePausePopupShow = false;
    backAnim();
}

void GamePausePopup::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode != eng::KEY_BACK) return;
    // Has to be set before backAnim, whose removal can run the destructor that reads it. The
    // shared flag then stays up, and GameScene::onKeyReleased takes it as a sign that this press
    // has been used and opens no new popup.
    closingByKey_ = true;
    backAnim();
}

void GamePausePopup::backAnim() {
    Common::hideRectangleAd();
    // The time tick goes on when the popup closes while the level runs.
    if (auto* scene = dynamic_cast<FlowerPlayScene*>(getParent())) scene->resumeFromPause();
    // Removal comes after the parent has been asked to resume, since a removed node no longer has
    // a parent to ask.
    removeFromParent();
}

// ---------------------------------------------------------------- the exit popup

bool GameExitPopup::isExitPopupShow = false;

GameExitPopup* GameExitPopup::create() { return eng::createWith<GameExitPopup>(); }

eng::Scene* GameExitPopup::createScene() { return sceneOf(create()); }

bool GameExitPopup::init() {
    Common::showInterstitialAd(2);
    return initPopup("QUIT?", UserDefaultHandler::getUserDefaultText("Are you sure you want to quit ?", "5555e"),
                     flower::kObelix, 27);
}

GameExitPopup::~GameExitPopup() {
    // Lowered on every way out, with no exception for the back key as in the pause popup.
    isExitPopupShow = false;
    Common::hideRectangleAd();
}

void GameExitPopup::yesCall() {
    isExitPopupShow = false;
    eng::Director::getInstance()->end();
}

// The flag needs no line here, because the destructor lowers it.
void GameExitPopup::noCall() { removeFromParent(); }

void GameExitPopup::adClicked() { Common::setEvent("Ads", "Rect Ad clicked", "Game Exit Flower"); }
