/*
 * Runs the dodging game from its setup through every timed tick. init() builds the screen and then
 * waits; the first touch starts the timers through schdule(), after which the drop functions fill
 * the item lists and the check functions sweep them for hits and landings. Bars take their colour
 * and fall time from the speed rule, while coinDrop() also moves the shield and small-ship powers
 * along. Halting a run takes two steps: unschdule() for the timers, and a separate stop or pause
 * for the items' own move actions.
 */
#include "ship/RunGame.h"

#include <cstdio>

#include "app/SceneWith.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "engine/sys.h"
#include "ship/ShipLayout.h"

using eng::Vec2;
using shiplayout::store;

namespace {
// Coins and pick-ups fall in this fixed time, while bars take theirs from ship::fallTime() for the
// current level.
constexpr float kPickupFallTime = 2.0f;
}  // namespace

eng::Scene* RunGame::createScene() { return screens::sceneWith(create()); }

RunGame* RunGame::create() { return eng::createWith<RunGame>(); }

// Built once, on first use. schdule() pairs these keys with its functions by index and unschdule()
// walks the whole list, so a new timer needs a key here as well as a schedule() line, or
// unschdule() would not stop it.
const std::vector<std::string>& RunGame::timerKeys() {
    static const std::vector<std::string> keys = {"clock",      "coinDrop",    "barDrop",   "checkBars",
                                                  "checkCoins", "checkShields", "checkCleans", "checkSmalls",
                                                  "shieldDrop", "cleanDrop",   "smallDrop"};
    return keys;
}

bool RunGame::init() {
    if (!eng::Layer::init()) return false;
    visibleSize = eng::Director::getInstance()->getVisibleSize();
    visibleOrigin = eng::Director::getInstance()->getVisibleOrigin();
    setTouchEnabled(true, true);

    waitingFirstTouch = steerable = running = true;
    defence = ship::ShipDefence();
    background = shiplayout::whiteLayer(this);
    buildTopBar();

    colourSet = shiplayout::storedColourSet();
    const int shipNumber = shiplayout::storedShip();
    char picture[24];
    // storedShip() gives 1 to 7, so a name such as player7.png has 11 characters and fits the
    // buffer.
    std::snprintf(picture, sizeof picture, "player%d.png", shipNumber);
    ship = eng::Sprite::create(picture);
    ship->setPosition(shiplayout::visiblePoint(0.5f, 0.35f));
    addChild(ship, 1);

    eng::Label* hint = shiplayout::label("Drag Anywhere \n     to Move", 36, shiplayout::kDark);
    hint->setPosition(shiplayout::visiblePoint(0.5f, 0.5f));
    addChild(hint, 1);
    hint->runAction(eng::RepeatForever::create(eng::Sequence::create(eng::FadeIn::create(0.3f), eng::FadeOut::create(0.3f))));
    dragHint = hint;
    return true;
}

void RunGame::buildTopBar() {
    const float h = 0.08f * visibleSize.height;
    topBar = eng::LayerColor::create(eng::Color4B::WHITE, visibleSize.width, h);
    topBar->setPosition(visibleOrigin.x, visibleOrigin.y + visibleSize.height - h);
    addChild(topBar, 1);

    timeLabel = shiplayout::label("0", 48, shiplayout::kDark);
    shiplayout::placeAt(timeLabel, topBar, 0.5f, 0.3f);
    topBar->addChild(timeLabel, 1);

    eng::Sprite* coin = eng::Sprite::create("coin.png");
    shiplayout::placeAt(coin, topBar, 0.055f, 0.5f);
    topBar->addChild(coin, 1);
    // The total carries on from the store, but the label beside the coin counts this run's coins
    // and so starts at 0.
    coinTotal = store()->getIntegerForKey(ship::kKeyCoins, 0);
    coinLabel = shiplayout::label("0", 28, shiplayout::kDark);
    coinLabel->setAnchorPoint(Vec2(0, 0.5f));
    shiplayout::placeAt(coinLabel, topBar, 0.1f, 0.5f);
    topBar->addChild(coinLabel, 1);

    auto* pause = eng::MenuItemImage::create("Pause-button.png", "Pause-button.png", [this](eng::Ref* s) { Resume(s); });
    shiplayout::placeAt(pause, topBar, 0.93f, 0.5f);
    eng::Menu* menu = eng::Menu::create(pause);
    menu->setPosition(0, 0);
    topBar->addChild(menu, 1);
}

// ---------------------------------------------------------------- touches

bool RunGame::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // The offset is taken against the scaled touch, so onTouchMoved() yields the ship's start plus
    // the scaled finger travel. With the ship at x 200 and a touch at 150, the offset is 200 - 300
    // = -100; a move to 160 then gives 320 - 100 = 220.
    touchPoint = touch->getLocation() * float(touchScale);
    shipStart = ship->getPosition();
    offsetX = shipStart.x - touchPoint.x;
    offsetY = shipStart.y - touchPoint.y;
    // The flag falls at the first tick or finger move, so a later touch just sets a new offset and
    // does not start the timers again.
    if (waitingFirstTouch) {
        schdule();
        if (clock.subCount() == 0 && dragHint) dragHint->removeFromParent();
    }
    return true;
}

void RunGame::onTouchMoved(eng::Touch* touch, eng::Event*) {
    waitingFirstTouch = false;
    // Cleared by Resume() until the countdown ends, so the ship holds its place meanwhile.
    if (!steerable) return;
    touchPoint = touch->getLocation() * float(touchScale);
    const Vec2 target(touchPoint.x + offsetX, touchPoint.y + offsetY);
    ship->setPosition(ship::steer(ship->getPosition(), target, {visibleOrigin, visibleSize}));
}

// ---------------------------------------------------------------- the interval functions

void RunGame::schdule() {
    // In this order: the clock, the coin and bar drops, the five checks, the three power drops.
    const std::vector<std::string>& k = timerKeys();
    schedule([this](float dt) { clockTick(dt); }, 0.03f, k[0]);
    schedule([this](float dt) { coinDrop(dt); }, 1.0f, k[1]);
    schedule([this](float dt) { barDrop(dt); }, 0.1f, k[2]);
    schedule([this](float dt) { checkBars(dt); }, 0.06f, k[3]);
    schedule([this](float dt) { checkCoins(dt); }, 0.06f, k[4]);
    schedule([this](float dt) { checkShields(dt); }, 0.06f, k[5]);
    schedule([this](float dt) { checkCleans(dt); }, 0.06f, k[6]);
    schedule([this](float dt) { checkSmalls(dt); }, 0.06f, k[7]);
    schedule([this](float dt) { shieldDrop(dt); }, 10.0f, k[8]);
    schedule([this](float dt) { cleanDrop(dt); }, 15.0f, k[9]);
    schedule([this](float dt) { smallDrop(dt); }, 16.0f, k[10]);
}

void RunGame::unschdule() {
    for (const std::string& key : timerKeys()) unschedule(key);
}

void RunGame::clockTick(float) {
    ran();
    const ship::RunClock::Tick t = clock.tick();
    store()->setIntegerForKey(ship::kKeyRunSeconds, t.shownSeconds);
    store()->setIntegerForKey(ship::kKeyRunSub, t.shownSub);
    timeLabel->setString(shiplayout::clockText(t.shownSeconds, t.shownSub));
    if (t.second) {
        const int pay = ship::coinsForSecond(speed.level());
        coinTotal += pay;
        runCoins += pay;
        showCoins();
        eng::log("nhitoh---%d", speed.level());
    }
    // Outside the pay branch, so that run coins added by checkCoins() since the last tick are
    // stored too.
    store()->setIntegerForKey(ship::kKeyCoins, coinTotal);
    store()->setIntegerForKey(ship::kKeyRunCoins, runCoins);
}

void RunGame::showCoins() { coinLabel->setString(shiplayout::num(runCoins)); }

void RunGame::barDrop(float) {
    ran();
    const float winWidth = eng::Director::getInstance()->getWinSize().width;
    // Across the design width, not the visible one: on tall screens some bars fall outside the view.
    const float x = winWidth * float(eng::sys::lrand48() % 100) / 100.0f;
    // The speed rule is ticked before the level is read below, so a level change already shows in
    // this bar's colour and fall time; bars on their way keep the move they began with.
    if (speed.barTick(clock.seconds(), [] { return eng::sys::lrand48(); })) eng::log("thisss----%d", speed.level());
    eng::log("abcdddd---%d", speed.level());
    const eng::Color4B colour = ship::barColour(speed.level(), colourSet);
    eng::LayerColor* bar = eng::LayerColor::create(colour, 10, 40);
    bar->setPosition(x, visibleOrigin.y + 0.9f * visibleSize.height);
    addChild(bar, 1);
    bars.emplace_back(bar);
    barFallTime = ship::fallTime(speed.level());
    bar->runAction(eng::MoveTo::create(barFallTime, Vec2(x, visibleOrigin.y)));
    lastBar = bar;
}

eng::Sprite* RunGame::dropPickup(const char* picture, float scale, std::vector<eng::Ptr<eng::Sprite>>& list) {
    // Gives 0.0 to 0.9. With the lower left corner as anchor, an item at the last step still has a
    // tenth of the width to its right.
    const float fx = float(eng::sys::lrand48() % 10) / 10.0f;
    eng::Sprite* s = eng::Sprite::create(picture);
    s->setAnchorPoint(Vec2(0, 0));
    s->setScale(scale);
    const Vec2 top = shiplayout::visiblePoint(fx, 0.9f), bottom = shiplayout::visiblePoint(fx, 0);
    s->setPosition(top);
    addChild(s, 1);
    list.emplace_back(s);
    s->runAction(eng::MoveTo::create(kPickupFallTime, bottom));
    return s;
}

void RunGame::coinDrop(float) {
    ran();
    dropPickup("coin.png", 1.0f, coins);
    // This one-second timer also drives the defence, whose answer says which powers have ended, so
    // that the ring and the ship's size follow. It stands still during a pause, because
    // unschdule() stops this function.
    const ship::ShipDefence::Drop d = defence.coinDrop();
    if (d.shieldEnded) removeShieldRing();
    if (d.smallEnded) ship->runAction(eng::ScaleTo::create(0.1f, 1.0f));
}

void RunGame::shieldDrop(float) {
    ran();
    dropPickup("life.png", 1.6f, lifePickups);
}

void RunGame::cleanDrop(float) {
    ran();
    dropPickup("clean.png", 0.6f, cleanPickups);
}

void RunGame::smallDrop(float) {
    ran();
    dropPickup("small.png", 0.6f, smallPickups);
}

// Items end their fall at the visible bottom, just under this line: for a height of 1000 the line
// is 1 above it, so a landed item lies below the line.
float RunGame::floorY() const { return visibleOrigin.y + 0.001f * visibleSize.height; }

// unschdule() stops new drops and checks but not the move each item is already making, so a pause
// needs this as well.
void RunGame::setFallingPaused(bool paused) {
    auto apply = [paused](eng::Node* n) { paused ? n->pause() : n->resume(); };
    for (auto& b : bars) apply(b.get());
    for (auto* list : {&coins, &lifePickups, &cleanPickups, &smallPickups})
        for (auto& s : *list) apply(s.get());
}
