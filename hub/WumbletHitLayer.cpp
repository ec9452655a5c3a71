/*
 * Runs the throws of one catch. resetBoll() readies a ball, a swipe leads through onTouchEnded()
 * to throwBall(), and checkWumbletHit() tests the ball near the end of its flight. A miss goes
 * back to resetBoll(); a hit enlarges the monster and ends in winCall(). When no ball icon is
 * left, BallFinishPopup opens on the layer, and its back button or a reward delivery ends this
 * layer. The ball count lives in ballsLeft and ballIcons and, under the map, in the store, so
 * these have to change together.
 */
#include "hub/WumbletHitLayer.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/Common.h"
#include "app/SoundController.h"
#include "app/TouchBackdrop.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "engine/sys.h"
#include "hub/CatchRules.h"
#include "hub/GameWin.h"
#include "hub/Layout.h"
#include "hub/MapLayer.h"

using eng::Vec2;

namespace {
using layout::store;
using layout::num;
using layout::placeAt;
constexpr const char* kBall = "mapscreen/wumblet ball.png";
constexpr const char* kArial = "fonts/arial.ttf";
constexpr int kFront = 100;      // wind streaks, hand hint, ten-ball message
constexpr int kHitBoxZ = 1;
constexpr int kHitBoxWonZ = 6;
constexpr int kFlyingBallZ = 2;
constexpr int kPopupZ = 2;

// A missing key counts as true, so the tutorial rules (no wind, no balls used) hold until
// winCall() writes false.
bool tutorialCatch() { return store()->getBoolForKey("key_catch_tutorial", true); }

}  // namespace

// ---------------------------------------------------------------- building

bool WumbletHitLayer::islayerCreated = false;
const WumbletHitLayer* WumbletHitLayer::lastBuilt_ = nullptr;

WumbletHitLayer::WumbletHitLayer() { islayerCreated = false; }

// A removed layer may be destroyed only after its successor was built (a reward reopen): only the
// last one built clears the flag.
WumbletHitLayer::~WumbletHitLayer() {
    if (lastBuilt_ != this) return;
    lastBuilt_ = nullptr;
    islayerCreated = false;
}

WumbletHitLayer* WumbletHitLayer::createLayer(int balls, int kind, bool hostedByMap) {
    // init() dereferences the kind's entry without a test, so an unknown kind must be stopped
    // here; callers have to expect null.
    if (!catching::kind(kind)) {
        eng::log("catch: monster kind %d is not one of 1..15, no catch layer", kind);
        return nullptr;
    }
    auto* layer = new WumbletHitLayer();
    if (!layer->init(balls, kind, hostedByMap)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool WumbletHitLayer::init(int balls, int k, bool hostedByMap) {
    if (!eng::Layer::init()) return false;
    if (balls < 0) {
        eng::log("catch: ball budget %d is below 0, using 0", balls);
        // With 0 no icon is made, and resetBoll() at the end of init() opens the out-of-balls
        // popup at once.
        balls = 0;
    }
    win_ = eng::Director::getInstance()->getWinSize();
    hostedByMap_ = hostedByMap;

    islayerCreated = true;
    lastBuilt_ = this;
    won = false;
    ready = true;
    ballBudget = balls;
    throwCount = 0;
    kind = k;

    const catching::Kind& look = *catching::kind(k);
    wind = look.wind;
    buildScene(look);
    // Uses the kind's own wind: a tutorial catch sets wind to 0 afterwards, so its streaks still
    // follow the kind while the indicator and the throw, which come later, use 0.
    addWindStreaks(look.wind);

    for (int i = 0; i < balls; ++i) {
        eng::Sprite* icon = eng::Sprite::create(kBall);
        icon->setScale(0.2f);
        icon->setVisible(false);
        addChild(icon);
        ballIcons.push_back(icon);
    }
    background->setPosition(0.5f * win_.width, 0.5f * win_.height);
    readyBall = eng::Sprite::create(kBall);
    readyBall->setPosition(0.5f * win_.width, 0.1f * win_.height);
    addChild(readyBall);

    if (tutorialCatch()) {
        wind = 0;
        addHandHint();
    }
    addWindIndicator();

    setTouchEnabled(true, true);
    ballsLeft = balls;
    storeBalls(balls);
    // Places the icons before resetBoll() hides the first. Outside the tutorial, 3 balls show 3
    // icons, then the first is hidden and erased and 2 remain, equal to ballsLeft.
    setRemainingBoll();
    resetBoll();
    return true;
}

void WumbletHitLayer::buildScene(const catching::Kind& look) {
    background = eng::Sprite::create(look.background);
    addChild(background);

    hitBox = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), 0.07f * win_.width, 0.07f * win_.height);
    // With the anchor in use, the position names the bottom centre of the box. The zoom in onHit()
    // then spreads it evenly to both sides and upwards.
    hitBox->setIgnoreAnchorPointForPosition(false);
    hitBox->setAnchorPoint(Vec2(0.5f, 0));
    hitBox->setPosition(0.5f * win_.width, 0.52f * win_.height);
    addChild(hitBox, kHitBoxZ);

    // Half of the box width of 0.07, so the monster stands in the middle: at a window width of 800
    // the box is 56 wide and the seat is at 28.
    const Vec2 seat(0.035f * win_.width, 0);
    isSpriteMonster = look.picture != nullptr;
    if (isSpriteMonster) {
        monsterSprite = eng::Sprite::create(look.picture);
        monsterSprite->setPosition(seat);
        monsterSprite->setScale(0.6f);
        monsterSprite->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::RotateTo::create(1, 20), eng::RotateTo::create(1, -20))));
        hitBox->addChild(monsterSprite);
    } else {
        monsterSkeleton = eng::SkeletonAnimation::createWithJsonFile(look.skeleton, look.atlas, 0.3f);
        monsterSkeleton->setPosition(seat);
        // onHit() uses the same track 1, so its animations replace this loop instead of mixing
        // with it.
        monsterSkeleton->setAnimation(1, "stand", true);
        hitBox->addChild(monsterSkeleton);
    }
}

void WumbletHitLayer::addWindStreaks(float w) {
    const catching::Streaks set = catching::streaksFor(w);
    for (int i = 0; i < set.count; ++i) {
        const float f = float(eng::sys::lrand48() % 10) / 10;
        const float wait = float(eng::sys::lrand48() % 4);
        const Vec2 from(set.fromX * win_.width, f * win_.height);
        const Vec2 to(set.toX * win_.width, f * win_.height);
        eng::Sprite* streak = eng::Sprite::create("graphic/wind.png");
        streak->setOpacity(70);
        streak->setPosition(from);
        // The wait sits inside the repeated sequence, so a streak drawn with wait 3 pauses 3 s
        // before each crossing.
        streak->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(wait), eng::MoveTo::create(set.crossing, to), eng::Place::create(from))));
        addChild(streak, kFront);
    }
}

void WumbletHitLayer::addHandHint() {
    const Vec2 start(0.5f * win_.width, 0.1f * win_.height);
    handHint = eng::Sprite::create("game screen/HAND point.png");
    handHint->setPosition(start);
    handHint->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveTo::create(1.5f, Vec2(0.5f * win_.width, 0.47f * win_.height)), eng::Place::create(start))));
    addChild(handHint, kFront, 101);
}

void WumbletHitLayer::addWindIndicator() {
    eng::Label* text = eng::Label::createWithTTF(catching::windText(wind), "Marker Felt.ttf", 25);
    text->setTextColor(eng::Color4B(0, 0, 220, 255));
    text->setPosition(0.5f * win_.width, 0.84f * win_.height);
    addChild(text);

    windArrow = eng::Sprite::create("catch wumblet/murga arrow.png");
    windArrow->setPosition(0.5f * win_.width, 0.9f * win_.height);
    windArrow->setScale(0.8f);
    // Negative wind pushes the ball towards smaller x in throwBall(), and the arrow is mirrored to
    // match.
    windArrow->setFlippedX(wind < 0);
    addChild(windArrow);
}

void WumbletHitLayer::setRemainingBoll() {
    for (size_t i = 0; i < ballIcons.size(); ++i) {
        eng::Sprite* icon = ballIcons[i];
        // At most ten icons show. Those past the tenth stay in the list, because resetBoll() takes
        // an empty list as the end of the balls.
        if (i >= 10) {
            icon->setVisible(false);
            continue;
        }
        const Vec2 place = catching::ballIconPlace(int(i));
        icon->setPosition(place.x * win_.width, place.y * win_.height);
        icon->setVisible(true);
    }
}

void WumbletHitLayer::storeBalls(int balls) {
    // A layer outside the map leaves the player's stored count untouched.
    if (hostedByMap_) store()->setIntegerForKey("numberOfBalls", balls);
}

MapLayer* WumbletHitLayer::mapHost() const { return dynamic_cast<MapLayer*>(getParent()); }

// ---------------------------------------------------------------- readying a ball

void WumbletHitLayer::resetBoll() {
    storeBalls(ballsLeft);
    // An icon is erased when its ball is readied, so the popup comes after the last ball has
    // missed, not when it is taken up.
    if (ballIcons.empty()) {
        BallFinishPopup* popup = BallFinishPopup::create(hostedByMap_);
        if (!popup) return;
        outOfBallsPopup = popup;
        addChild(popup, kPopupZ);
        return;
    }
    ready = true;
    ballIcons.front()->setVisible(false);
    readyBall->setVisible(true);
    // The icon list and ballsLeft stay as they are, so misses in a tutorial catch can go on
    // without reaching the popup.
    if (tutorialCatch()) return;  // the tutorial catch uses no ball

    --ballsLeft;
    storeBalls(ballsLeft);
    ballIcons.erase(ballIcons.begin());
    // throwCount still belongs to the previous ball here. From a stored 0, ten balls set it to
    // 1..10; the eleventh call finds 10, clears the stored count, shows the message and then
    // counts its own ball as 1.
    if (throwCount > 9) {
        store()->setIntegerForKey("outOfTenThen", 0);
        showTenBallMessage();
    }
    // Read from the store rather than the field, so the count carries on in a new layer until a
    // win outside the tutorial, the popup or the message clears it.
    throwCount = store()->getIntegerForKey("outOfTenThen", 0) + 1;
    store()->setIntegerForKey("outOfTenThen", throwCount);
}

void WumbletHitLayer::showTenBallMessage() {
    TouchColor* backdrop = TouchColor::createLayer(eng::Color4B(0, 0, 0, 200));
    if (!backdrop) return;
    addChild(backdrop, kFront);

    eng::LayerColor* panel = eng::LayerColor::create(eng::Color4B(50, 50, 50, 255), 450, 250);
    placeAt(panel, backdrop, 0.2f, 0.4f);
    backdrop->addChild(panel);

    const eng::Size p = panel->getContentSize();
    eng::Label* text = eng::Label::createWithTTF("You can use MAXIMUM 10 BALLS to hit a WUMBLET", kArial, 30,
                                                 eng::Size(0.8f * p.width, p.height), eng::HAlign::Center,
                                                 eng::VAlign::Center);
    text->setTextColor(eng::Color4B::WHITE);
    placeAt(text, panel, 0.5f, 0.65f);
    panel->addChild(text);

    okayButton = eng::MenuItemImage::create("btn_again.png", "btn_again.png", [this](eng::Ref* s) { outOfTensBalls(s); });
    placeAt(okayButton, panel, 0.5f, 0.25f);
    eng::Label* caption = eng::Label::createWithTTF("Okay", kArial, 35);
    placeAt(caption, okayButton, 0.5f, 0.5f);
    okayButton->addChild(caption);
    eng::Menu* menu = eng::Menu::create(okayButton);
    menu->setPosition(0, 0);
    panel->addChild(menu);
}

void WumbletHitLayer::outOfTensBalls(eng::Ref*) {
    // The ball readied when the message appeared stays used.
    storeBalls(ballsLeft);
    // Has to come before the removal, since mapHost() looks at the parent.
    if (MapLayer* map = mapHost()) map->ballCountLabel->setString(num(ballsLeft));
    removeFromParent();
}

// ---------------------------------------------------------------- touches and the throw

bool WumbletHitLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 at = convertTouchToNodeSpace(touch);
    swipeFromBall = readyBall->getBoundingBox().containsPoint(at);
    return true;
}

void WumbletHitLayer::onTouchMoved(eng::Touch*, eng::Event*) {
    if (handHint) handHint->setVisible(false);
}

void WumbletHitLayer::onTouchEnded(eng::Touch* touch, eng::Event*) {
    const Vec2 start = convertToNodeSpace(touch->getStartLocation());
    const Vec2 release = convertTouchToNodeSpace(touch);
    // ready is false from a throw until resetBoll(), so one ball is in the air at a time; after a
    // hit it stays false and ends the throwing.
    if (!ready || !catching::isThrow(swipeFromBall, start, release, readyBall->getPosition(), win_.height)) return;
    throwBall(release);
}

void WumbletHitLayer::onTouchCancelled(eng::Touch*, eng::Event*) { swipeFromBall = false; }

void WumbletHitLayer::throwBall(Vec2 release) {
    const Vec2 from = readyBall->getPosition();
    const auto target = catching::throwTarget(from, release, win_.width);
    // Without a target the ball stays visible and ready, so the swipe costs nothing.
    if (!target) return;
    readyBall->setVisible(false);
    ready = false;

    flyingBall = eng::Sprite::create(kBall);
    flyingBall->setPosition(from);
    addChild(flyingBall, kFlyingBallZ);
    // The eased move, the wind and the arcs are relative moves: they add up.
    flyingBall->runAction(eng::EaseCircleOut(eng::MoveTo::create(1, *target)));
    // Wind 2 at a window width of 800 carries the ball 2 x 0.06 x 800 = 96 pixels sideways over
    // the full second.
    flyingBall->runAction(eng::MoveBy::create(1, Vec2(wind * 0.06f * win_.width, 0)));
    flyingBall->runAction(eng::ScaleTo::create(1.3f, 0.07f));
    // The two hops and the wait add up to 0.54 + 0.15 + 0.25 = 0.94 s, so the hit test runs just
    // before the 1 s moves end and while the ball is still shrinking. The hops have a zero offset
    // and add height alone.
    flyingBall->runAction(eng::Sequence::create(eng::JumpBy::create(0.54f, Vec2(), 0.04f * win_.height, 1),
                                                eng::JumpBy::create(0.15f, Vec2(), 0.008f * win_.height, 1),
                                                eng::DelayTime::create(0.25f),
                                                eng::CallFunc::create([this] { checkWumbletHit(); })));
    SoundController::playEffectSound(31);
}

void WumbletHitLayer::checkWumbletHit() {
    if (!flyingBall) return;
    // The fixed holder is the target, not the swinging picture.
    const eng::Rect box = hitBox->getBoundingBox();
    // Both boxes are in the layer's coordinates, because hitBox and the ball are its direct
    // children.
    const bool hit = box.intersectsRect(flyingBall->getBoundingBox()) || box.containsPoint(flyingBall->getPosition());
    if (hit) onHit();
    else onMiss();
}

void WumbletHitLayer::onHit() {
    const int score = store()->getIntegerForKey("scoreincrease", 0) + 1;
    store()->setIntegerForKey("scoreincrease", score);
    Common::setEvent("catch monstar", num(store()->getIntegerForKey("islevels", 1)), num(score));

    flyingBall->removeFromParent();
    flyingBall = nullptr;
    if (monsterSkeleton) {
        monsterSkeleton->setAnimation(1, "jump", false);
        monsterSkeleton->addAnimation(1, "hit", false);
        monsterSkeleton->addAnimation(1, "stand", true);
    }

    char key[40];
    // One counter per kind, so kind 7 uses "key_wumblet_collect_7"; a missing counter starts at 0.
    std::snprintf(key, sizeof key, "key_wumblet_collect_%d", kind);
    store()->setIntegerForKey(key, store()->getIntegerForKey(key, 0) + 1);
    SoundController::playEffectSound(37);

    flashLayer = eng::LayerColor::create(eng::Color4B(255, 255, 255, 0));
    addChild(flashLayer);
    flashLayer->runAction(eng::FadeTo::create(1, 150));
    hitBox->runAction(eng::ScaleTo::create(1, 4));
    const float y = isSpriteMonster ? 0.5f : 0.45f;
    hitBox->runAction(eng::MoveTo::create(1, Vec2(0.52f * win_.width, y * win_.height)));
    hitBox->setLocalZOrder(kHitBoxWonZ);

    // Matches the 1 s of the flash, zoom and move, so the win popup appears when they are done.
    scheduleOnce([this](float) { winCall(); }, 1, "winCall");
}

void WumbletHitLayer::onMiss() {
    if (handHint) handHint->setVisible(true);
    SoundController::playEffectSound(38);

    const Vec2 travelled = flyingBall->getPosition() - readyBall->getPosition();
    // Carries the ball on in the direction it flew, scaled to a height of 2% of the window width:
    // travelled (30, 600) at width 800 gives (0.8, 16). With no vertical travel the division is
    // avoided and the ball stays put.
    const Vec2 onward = std::fabs(travelled.y) > 0 ? travelled * (0.02f * win_.width / std::fabs(travelled.y)) : Vec2();
    flyingBall->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveBy::create(0.1f, onward), eng::ScaleBy::create(0.1f, 0.6f)), eng::FadeOut::create(0.1f),
        eng::CallFuncN::create([this](eng::Node* ball) {
            if (flyingBall == ball) flyingBall = nullptr;
            ball->removeFromParent();
        })));
    // Longer than the 0.2 s shrink and fade above, so the missed ball is gone before the next is
    // readied.
    scheduleOnce([this](float) { resetBoll(); }, 0.5f, "resetBoll");
}

void WumbletHitLayer::winCall() {
    won = true;
    // A tutorial catch ends the tutorial rules here; its balls were not counted, so the count of
    // ten needs no reset.
    if (tutorialCatch()) store()->setBoolForKey("key_catch_tutorial", false);
    else store()->setIntegerForKey("outOfTenThen", 0);
    if (MapLayer* map = mapHost()) map->ballCountLabel->setString(num(ballsLeft));
    if (GameWin* popup = GameWin::create(!hostedByMap_)) addChild(popup);
}

// ---------------------------------------------------------------- reward

void WumbletHitLayer::rewardFinished() {
    BallFinishPopup* popup = outOfBallsPopup.get();
    // Off the map no reward is offered, so a stray delivery leaves the popup's back button in place.
    if (!popup || !hostedByMap_) return;
    eng::Ptr<WumbletHitLayer> keep(this);  // the map's reopen removes this layer
    popup->removeFromParent();
    // A second delivery then finds no popup and returns at the top, so the reward is paid once per
    // popup.
    outOfBallsPopup.reset();
    storeBalls(5);
    if (MapLayer* map = mapHost()) map->rewardFinished(5, kind);
}

// ---------------------------------------------------------------- out-of-balls popup

BallFinishPopup* BallFinishPopup::create() { return create(true); }

BallFinishPopup* BallFinishPopup::create(bool offerReward) {
    auto* popup = new BallFinishPopup();
    if (!popup->init(offerReward)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

eng::Scene* BallFinishPopup::createScene() {
    eng::Scene* s = eng::Scene::create();
    if (BallFinishPopup* popup = create()) s->addChild(popup);
    return s;
}

bool BallFinishPopup::init() { return init(true); }

bool BallFinishPopup::init(bool offerReward) {
    if (!eng::Layer::init()) return false;
    store()->setIntegerForKey("outOfTenThen", 0);
    const eng::Size win = eng::Director::getInstance()->getWinSize();

    TouchColor* backdrop = TouchColor::createLayer(eng::Color4B(0, 0, 0, 0));
    if (!backdrop) return false;
    addChild(backdrop);
    eng::LayerColor* panel = eng::LayerColor::create(eng::Color4B(0, 0, 0, 100), win.width, win.height);
    backdrop->addChild(panel);
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    panel->addChild(menu);

    const eng::Size p = panel->getContentSize();
    if (offerReward) {
        eng::MenuItemImage* reward = eng::MenuItemImage::create(
            "graphic/reward button.png", "graphic/reward button.png", [this](eng::Ref* s) { play_again_game(s); });
        reward->setPosition(0.5f * win.width, 0.35f * p.height);
        menu->addChild(reward);
    }
    eng::MenuItemImage* back = eng::MenuItemImage::create("graphic/back arrow.png", "graphic/back arrow.png",
                                                          [this](eng::Ref* s) { home_button(s); });
    back->setPosition(0.15f * p.width, 0.95f * p.height);
    menu->addChild(back);
    return true;
}

// Starts the video; the popup stays until rewardFinished() removes it or the back button is
// pressed.
void BallFinishPopup::play_again_game(eng::Ref*) { Common::showRewardVideo(); }

void BallFinishPopup::home_button(eng::Ref*) {
    auto* layer = dynamic_cast<WumbletHitLayer*>(getParent());
    // Opened without a catch layer, the popup has nothing else to close.
    if (!layer) {
        removeFromParent();
        return;
    }
    // Removing the layer can release the popup as well, so it is held until this handler ends.
    eng::Ptr<BallFinishPopup> keep(this);
    layer->storeBalls(0);
    // The map is reached while the layer still has its parent; after the reset that parent keeps
    // the layer until the removal below.
    if (MapLayer* map = layer->mapHost()) {
        map->ballCountLabel->setString("0");
        map->catchLayer.reset();
    }
    layer->removeFromParent();
}

void BallFinishPopup::play_again() {
    auto* layer = dynamic_cast<WumbletHitLayer*>(getParent());
    const bool hosted = layer ? layer->isHostedByMap() : true;
    if (hosted) store()->setIntegerForKey("numberOfBalls", 8);
    if (WumbletHitLayer* again = WumbletHitLayer::createLayer(8, layer ? layer->kind : 1, hosted)) addChild(again);
}
