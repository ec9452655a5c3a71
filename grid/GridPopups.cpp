// The grid win and lose popups.

#include <string>

#include "app/CommonNuts.h"
#include "app/CustomMenuItemImage.h"
#include "app/SceneWith.h"
#include "app/SoundController.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "grid/GameLose.h"
#include "grid/GameScene_Nuts.h"
#include "grid/GameWin2.h"
#include "grid/GridLevels.h"
#include "grid/GridScreen.h"
#include "hub/HomeScene.h"

namespace {
constexpr int kMusicLose = 7;

eng::Size win() { return eng::Director::getInstance()->getWinSize(); }

// Two buttons on a popup picture, at 0.3 and 0.7 of its width on its bottom edge.
void addButtons(eng::Sprite* picture, CustomMenuItemImage* left, CustomMenuItemImage* right) {
    // Positions are in the picture's own coordinates: on a picture 600 wide the buttons sit at x
    // 180 and 420. The menu is a child of the picture, so the buttons travel with it when it
    // moves.
    const float w = picture->getContentSize().width;
    left->setPosition(0.3f * w, 0);
    right->setPosition(0.7f * w, 0);
    eng::Menu* menu = eng::Menu::create(left, right);
    menu->setPosition(0, 0);
    picture->addChild(menu);
}
}  // namespace

// ---------------------------------------------------------------- GameWin2

GameWin2* GameWin2::create() { return eng::createWith<GameWin2>(); }

eng::Scene* GameWin2::createScene() { return screens::sceneWith(create()); }

// Creating the popup is what records the win: it stores the new unlock and moves
// CommonNuts::currentLevel on. Create it once per win, while currentLevel still names the level
// just won.
bool GameWin2::init() {
    if (!initWithColor(eng::Color4B(10, 10, 10, 200))) return false;
    CommonNuts::showInterstitial(2);
    // Must come before currentLevel is overwritten below, or the event would report the next level
    // instead of the one won.
    CommonNuts::setEvent("Game Event Nuts", "Game Win", std::to_string(CommonNuts::currentLevel));

    eng::Sprite* picture = eng::Sprite::create("win popup2.png");
    picture->setPosition(0.5f * win().width, 0.5f * win().height);
    addChild(picture);
    addButtons(picture, CustomMenuItemImage::create("win level Button.png", "win level Button.png",
                                                    [this](eng::Ref* s) { homeCall(s); }),
               CustomMenuItemImage::create("win Next Button.png", "win Next Button.png",
                                           [this](eng::Ref* s) { nextCall(s); }));

    const int level = CommonNuts::currentLevel;
    // Gate tags (101..112) also end here. The popup still appears with both buttons, but
    // currentLevel and the stored unlock stay as they were.
    if (level < 1 || level > GridLevels::LEVELS) {
        eng::log("GameWin2: won grid level %d (not a level), grid progress unchanged", level);
        return true;
    }
    eng::UserDefault* store = eng::UserDefault::getInstance();
    const int unlocked = store->getIntegerForKey(GridLevels::LAST_UNLOCK_LEVEL_KEY, 1);
    // Winning level 4 with button 4 open gives button 5 and currentLevel 101, which is gate 1.
    // Winning level 2 again with button 9 open leaves 9 in place, so nothing is written, yet
    // currentLevel still becomes 3.
    const GridLevels::WinProgress p = GridLevels::progressAfterWin(level, unlocked);
    if (p.unlocked != unlocked) store->setIntegerForKey(GridLevels::LAST_UNLOCK_LEVEL_KEY, p.unlocked);
    CommonNuts::currentLevel = p.currentLevel;
    return true;
}

// Leads to the level list; backCall is the one that goes to the home scene.
void GameWin2::homeCall(eng::Ref*) {
    CommonNuts::showInterstitial(2);
    gridscreen::openLevelList();
}

void GameWin2::nextCall(eng::Ref*) {
    // After every fourth level the next stop is a gate, which waits on the level list.
    if (CommonNuts::currentLevel > GridLevels::LEVELS) gridscreen::openLevelList();
    else eng::Director::getInstance()->replaceScene(GameScene_Nuts::createScene());
}

void GameWin2::backCall(eng::Ref*) {
    CommonNuts::showInterstitial(2);
    eng::Director::getInstance()->replaceScene(HomeScene::createScene());
}

// ---------------------------------------------------------------- GameLose

GameLose* GameLose::create() { return eng::createWith<GameLose>(); }

eng::Scene* GameLose::createScene() { return screens::sceneWith(create()); }

// Creating the popup charges the coin, so create it once per loss. currentLevel is left alone,
// which is what lets replayCall start the same level again.
bool GameLose::init() {
    if (!initWithColor(eng::Color4B(10, 10, 10, 200))) return false;
    CommonNuts::showInterstitial(2);
    CommonNuts::setEvent("Game Event Nuts", "LoseScreen", std::to_string(CommonNuts::currentLevel));
    SoundController::playBackGroundMusic(kMusicLose);

    picture = eng::Sprite::create("lose popup.png");
    // Starts one full window height above its resting place; the move below brings it down to the
    // centre, buttons included.
    picture->setPosition(0.5f * win().width, 1.5f * win().height);
    addChild(picture);
    addButtons(picture, CustomMenuItemImage::create("win level Button.png", "win level Button.png",
                                                    [this](eng::Ref* s) { homeCall(s); }),
               CustomMenuItemImage::create("replay btn.png", "replay btn.png", [this](eng::Ref* s) { replayCall(s); }));
    // A loss costs a coin even at zero: the count goes negative.
    --CommonNuts::totalCoin;
    picture->runAction(eng::Ease::create(
        eng::EaseKind::BounceOut, eng::MoveTo::create(kDropTime, eng::Vec2(0.5f * win().width, 0.5f * win().height))));
    // Saved at once rather than on a button press, so the charge holds however the player leaves.
    // With 3 coins the store receives 2.
    eng::UserDefault::getInstance()->setIntegerForKey("game_coin", CommonNuts::totalCoin);
    return true;
}

void GameLose::replayCall(eng::Ref*) { eng::Director::getInstance()->replaceScene(GameScene_Nuts::createScene()); }

void GameLose::homeCall(eng::Ref*) {
    CommonNuts::showInterstitial(2);
    gridscreen::openLevelList();
}
