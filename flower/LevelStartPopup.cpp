/*
 * Builds the start window of Common::currentLevel and handles the ways out of it. init runs
 * initComponent first, which resets fields and reads the stored best score, then createComponent,
 * which makes the background and places the title, target and buttons on it. Play charges a life
 * in the store and replaces the scene, while close and the back key both end in startBackAnim. Two
 * static flags tie the popup to the level map: isLevelPopupShow, raised on construction and
 * lowered by the button handlers, and LevelSelectionScene::isLevelClick, lowered on destruction.
 */
#include "flower/LevelStartPopup.h"

#include "app/Common.h"
#include "app/CustomMenuItemImage.h"
#include "app/SoundController.h"
#include "app/TimeStamp.h"
#include "app/UserDefaultHandler.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "flower/Egg.h"
#include "flower/FlowerLook.h"
#include "flower/FriendPhoto.h"
#include "flower/FriendStrip.h"
#include "flower/GameScene.h"
#include "flower/LevelMapRules.h"
#include "flower/LevelSelectionScene.h"
#include "flower/LevelTables.h"
#include "hub/Layout.h"

using namespace flower;
using layout::placeAt;
using layout::store;

namespace {
const eng::Color4B kTitleOutline(80, 22, 0, 255);
}  // namespace

bool LevelStartPopup::isLevelPopupShow = false;

LevelStartPopup::LevelStartPopup() { isLevelPopupShow = true; }

// Runs both when the popup is removed and when its scene is replaced. It leaves isLevelPopupShow
// alone, so each way out has to settle that flag itself.
LevelStartPopup::~LevelStartPopup() {
    LevelSelectionScene::isLevelClick = false;
    Common::hideRectangleAd();
}

LevelStartPopup* LevelStartPopup::create() { return eng::createWith<LevelStartPopup>(); }

eng::Scene* LevelStartPopup::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (LevelStartPopup* popup = create()) scene->addChild(popup);
    return scene;
}

bool LevelStartPopup::init() {
    if (!TouchBackdrop::init(eng::Color4B(0, 0, 0, 175))) return false;
    setKeyboardEnabled(true);
    initComponent();
    createComponent();
    return true;
}

void LevelStartPopup::initComponent() {
    SoundController::playEffectSound(15);
    // init resets this, so a caller that wants a new map on closing must set it after creation.
    returnToLevelMap = false;
    socialButton = nullptr;
    socialStatusLabel = nullptr;
    const int level = Common::currentLevel;
    // The best score is stored per level, so level 7 reads "7levelScore", and 0 when nothing is
    // stored. With a score target of 1000, a best of 1300 passes 1000 and 1250 but not 1500: two
    // stars, and the pictures on, on, off.
    levelStars = LevelTables::starsForBest(level, store()->getIntegerForKey(std::to_string(level) + "levelScore", 0));
    for (int i = 0; i < 3; ++i) starPictures[i] = i < levelStars ? "star on.png" : "star off.png";
}

void LevelStartPopup::createComponent() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    setContentSize(win);
    background = eng::Scale9Sprite::create("generic popup bg.png");
    // Keeps the artwork's width and stretches only the height. In a window 1000 high the
    // background is 720 high and centred at 540, so it spans 180 to 900.
    background->setPreferredSize(eng::Size(background->getOriginalSize().width, 0.72f * win.height));
    background->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    background->setPosition(0.5f * win.width, 0.54f * win.height);
    addChild(background);
    const eng::Size bg = background->getContentSize();

    titleLabel = caption(levelTitle(Common::currentLevel), kComic, 28, eng::Color4B::WHITE, kTitleOutline, 2);
    placeAt(titleLabel, background, 0.5f, 0.93f);
    background->addChild(titleLabel);

    closeButton = imageButton("Close button.png", [this](eng::Ref*) { closeCall(); });
    closeButton->setPosition(bg.width - 0.6f * closeButton->getContentSize().width, 0.87f * bg.height);
    closeButton->setScale(0.82f);

    targetLabel = caption(UserDefaultHandler::getUserDefaultText("Target", "Target"), kObelix, 20, eng::Color4B::WHITE,
                          kTitleOutline, 3);
    placeAt(targetLabel, background, 0.5f, 0.75f);
    background->addChild(targetLabel);
    addTarget();

    // The space of the host's rectangle ad, drawn over the background.
    addAdSpace(this);

    playButton = imageButton("home_play.png", [this](eng::Ref*) { playCall(); });
    placeAt(playButton, background, 0.5f, 0.03f);
    addButtonCaption(playButton, "Play", kObelix, 0.45f * playButton->getContentSize().height, eng::Color4B::WHITE,
                     eng::Color4B(0, 0, 0, 255), 2, 0.5f, 0.45f);
    eng::Menu* menu = eng::Menu::create(closeButton, playButton);
    // The buttons were placed in background coordinates, so the menu must sit at the background's
    // origin or they would shift.
    menu->setPosition(0, 0);
    background->addChild(menu, 2);
}

// Needs the background already built. A score level returns early and leaves targetFlowers empty;
// a collect level leaves scoreTargetLabel null.
void LevelStartPopup::addTarget() {
    const int level = Common::currentLevel;
    const eng::Size bg = background->getContentSize();
    if (LevelTables::goal(level) == kScoreGoal) {
        scoreTargetLabel = caption(num(LevelTables::scoreTarget(level)), kObelix, 35, eng::Color4B(249, 207, 30, 255),
                                   eng::Color4B(51, 0, 0, 255), 2);
        placeAt(scoreTargetLabel, background, 0.5f, 0.67f);
        background->addChild(scoreTargetLabel);
        return;
    }
    for (int kind = 0; kind < kKindCount; ++kind) {
        const int count = LevelTables::collectCount(level, kind);
        if (count <= 0) continue;
        Egg* flower = kindFlower(kind);
        eng::Sprite* badge = eng::Sprite::create("red button.png");
        placeAt(badge, flower, 0.15f, 0.15f);
        flower->addChild(badge, 2);
        eng::Label* amount = caption(num(count), kObelix, 0.5f * badge->getContentSize().height, eng::Color4B::WHITE);
        placeAt(amount, badge, 0.5f, 0.4f);
        badge->addChild(amount);
        // The number of flowers placed so far picks the column, so skipped kinds leave no gap and
        // the push must come after this line. Four flowers stand at 0.305, 0.435, 0.565 and 0.695
        // of the width, centred on the middle.
        flower->setPosition((0.305f + 0.13f * float(targetFlowers.size())) * bg.width, 0.68f * bg.height);
        background->addChild(flower, 1);
        targetFlowers.push_back(flower);
    }
}

void LevelStartPopup::playCall() {
    SoundController::playEffectSound(17);
    isLevelPopupShow = false;
    const int lives = store()->getIntegerForKey("lives", kMaxLives);
    const std::string now = stamp::format(Common::getCurrentTime());
    if (lives > 0) {
        // Spending a life from a partly used set keeps the old stamp, so the wait already under
        // way is not restarted.
        store()->setIntegerForKey("lives", lives - 1);
        // The lives clock starts when the first life of a full set is spent.
        if (lives == kMaxLives) store()->setStringForKey("last_life_time", now);
    }
    // Saves the spent life before the game scene takes over.
    store()->flush();
    eng::Director::getInstance()->replaceScene(GameScene::createScene());
}

void LevelStartPopup::closeCall() {
    SoundController::playEffectSound(17);
    isLevelPopupShow = false;
    startBackAnim();
}

void LevelStartPopup::onKeyReleased(int keyCode, eng::Event*) {
    eng::log("back Call");
    // The flag stays set: the level map, next on this press, clears it and stays.
    if (keyCode == eng::KEY_BACK) startBackAnim();
}

void LevelStartPopup::startBackAnim() {
    // Last step of both closing paths, since removal may delete the popup and its members must not
    // be used afterwards.
    if (returnToLevelMap) {
        eng::Director::getInstance()->replaceScene(LevelSelectionScene::createScene());
        return;
    }
    removeFromParent();
}

void LevelStartPopup::fbCall() { SoundController::playEffectSound(17); }

void LevelStartPopup::attachFacebookFriendsList() {
    levelFriends = friends::storedLevelFriends(Common::currentLevel);
    friendsScroll = friends::addFriendStrip(background, levelFriends);
}
