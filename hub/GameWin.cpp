/*
 * Shows the success popup and books the win while it is being built: init adds the coin and, for a
 * gate level, moves the grid progress on. Closing it therefore pays nothing more. The continue
 * button works up the node tree, from the popup to its parent layer and from there to a map if
 * there is one, and removes that parent layer. Level, coins and progress live in CommonNuts and
 * the store, not in the popup.
 */
#include "hub/GameWin.h"

#include <string>

#include "app/CommonNuts.h"
#include "app/CustomMenuItemImage.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "hub/MapLayer.h"

namespace {
constexpr int kFirstGateLevel = 101, kLastGateLevel = 112;

// Moves the grid progress past the gate that just ran (L = 100 + k): the button after the gate
// unlocks and the grid continues at the level after it.
void passGate() {
    // The level must still be the gate's number here. The last line changes it to an ordinary
    // level, so a second call would end in the log branch below.
    const int level = CommonNuts::currentLevel;
    if (level < kFirstGateLevel || level > kLastGateLevel) {
        eng::log("GameWin: a gate catch with grid level %d (not a gate), grid progress unchanged", level);
        return;
    }
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // With level = 100 + k this is 5k + 1: gate 101 opens button 6 and gate 112 opens button 61.
    const int nextButton = 5 * level - 499;
    // The stored value is only ever raised, so replaying an early gate does not lock later buttons
    // again.
    if (store->getIntegerForKey("last_unlock_level", 1) < nextButton) store->setIntegerForKey("last_unlock_level", nextButton);
    // The same k gives 4k + 1: gate 101 continues at level 5 and gate 112 at level 49.
    CommonNuts::currentLevel = 4 * level - 399;
}
}  // namespace

GameWin* GameWin::create() { return create(false); }

GameWin* GameWin::create(bool gateLevel) {
    auto* popup = new GameWin();
    // A popup that fails to build has no other owner yet, so it is deleted here.
    if (!popup->init(gateLevel)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

eng::Scene* GameWin::createScene() {
    eng::Scene* s = eng::Scene::create();
    if (GameWin* popup = create()) s->addChild(popup);
    return s;
}

bool GameWin::init() { return init(false); }

bool GameWin::init(bool gateLevel) {
    if (!initWithColor(eng::Color4B(10, 10, 10, 0))) return false;
    CommonNuts::showInterstitial(2);
    // Reports the level before passGate can change it, so a gate win is logged under the gate's
    // own number.
    CommonNuts::setEvent("Game Event Nuts", "Game Win", std::to_string(CommonNuts::currentLevel));

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Vec2 centre(0.5f * win.width, 0.5f * win.height);
    eng::Sprite* backdrop = eng::Sprite::create("bg blur.jpg");
    backdrop->setOpacity(10);
    backdrop->setPosition(centre);
    addChild(backdrop);

    eng::Sprite* panel = eng::Sprite::create("win popup.png");
    panel->setPosition(centre);
    addChild(panel);
    const eng::Size p = panel->getContentSize();

    eng::Sprite* burst = eng::Sprite::create("win Animation Effect.png");
    burst->setOpacity(180);
    burst->setPosition(0.5f * p.width, 0.5f * p.height);
    // Turns 30 degrees every 0.4 seconds, a full turn in 4.8 seconds, for as long as the popup
    // exists.
    burst->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.4f, 30)));
    panel->addChild(burst);

    CustomMenuItemImage* proceed = CustomMenuItemImage::create("continue button small.png", "continue button small.png",
                                                               [this](eng::Ref* s) { homeCall(s); });
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    panel->addChild(menu);
    // Without the button the popup still builds and the coin is still counted.
    if (proceed) {
        proceed->setPosition(0.5f * p.width, 0.2f * p.height);
        menu->addChild(proceed);
    }
    // The next-level button is made but stays out of the menu.
    eng::MenuItemImage* next = eng::MenuItemImage::create("win Next Button.png", "win Next Button.png",
                                                          [this](eng::Ref* s) { nextCall(s); });
    next->setPosition(0.7f * p.width, 0);

    // The count in memory and the stored one change together, once per popup built.
    ++CommonNuts::totalCoin;
    eng::UserDefault::getInstance()->setIntegerForKey("game_coin", CommonNuts::totalCoin);
    if (gateLevel) passGate();
    return true;
}

void GameWin::homeCall(eng::Ref*) {
    CommonNuts::showInterstitial(2);
    eng::Node* catchLayer = getParent();
    if (!catchLayer) return;
    // The map must be looked up before the removal cuts the parent chain. After the removal only
    // this local is used, because the popup itself may be gone.
    auto* map = dynamic_cast<MapLayer*>(catchLayer->getParent());
    catchLayer->removeFromParent();  // this popup goes with it
    if (!map) return;                // a gate: the grid play layer stays on screen
    map->moveFireParticles();
    map->unLockMapLayer();
}

void GameWin::nextCall(eng::Ref*) {
    if (CommonNuts::currentLevel > 48) eng::log("GameWin: the home screen is not built yet");
    else eng::log("GameWin: the grid play screen is not built yet");
}

void GameWin::backCall(eng::Ref*) {
    CommonNuts::showInterstitial(2);
    eng::log("GameWin: the home screen is not built yet");
}
