/*
 * Runs the map screen: the picture scrolls under a fixed avatar while timers spawn, reveal and
 * move the items on it. init schedules those timers and then builds the map, the top bar and the
 * bottom bar, in that order because the later parts write to nodes of the earlier ones. A touch
 * swaps the energy refill for a drain and starts the walking timers; its end reverses both. Items
 * sit in one list per sort, shared by the spawner, the reveal and the tap handlers, and counts are
 * kept in the store with labels showing them. The bottom bar's handlers use the overlays' flags
 * and weak pointers to close one when another opens.
 */
#include "hub/Layout.h"
#include "hub/MapLayer.h"

#include <cmath>
#include <cstdio>

#include "app/Common.h"
#include "app/SceneWith.h"
#include "app/SoundController.h"
#include "app/TimeStamp.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/progress.h"
#include "engine/scroll_view.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "hub/CharactorSelection.h"
#include "hub/GameZoneLayer.h"
#include "hub/HealthPopup.h"
#include "hub/InventryLayer.h"
#include "hub/MagicBox.h"
#include "hub/MapRules.h"
#include "hub/Shop.h"
#include "hub/Spin.h"
#include "hub/TutorialLayer.h"
#include "hub/WalkRule.h"
#include "hub/WumbletHitLayer.h"

using eng::Vec2;

namespace {
using layout::store;
using layout::num;
using layout::placeAt;
// Carried by both the drain and the refill, so whichever is running can be stopped before the
// other starts.
constexpr int kBarActionTag = 0x4EA1;
constexpr const char* kObelix = "fonts/ObelixPro-cyr.ttf";
constexpr const char* kArial = "fonts/arial.ttf";

eng::Label* label(const std::string& text, const char* font, float size, eng::Color3B colour) {
    eng::Label* l = eng::Label::createWithTTF(text, font, size);
    l->setTextColor(eng::Color4B(colour, 255));
    return l;
}

// Drops the first match and leaves at once, since erasing invalidates the iterator. The node
// itself is not touched, and an item that is not listed changes nothing.
template <class T>
void removeList(std::vector<T*>& list, T* item) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it == item) {
            list.erase(it);
            return;
        }
}
}  // namespace

namespace {
// Adds the bubble of a tutorial step to the map (it shows nothing once the step is marked shown).
TutorialLayer* addTutorialBubble(MapLayer* map, int step, int z) {
    char key[32];
    std::snprintf(key, sizeof key, "key_tutorial%d", step);
    TutorialLayer* bubble = TutorialLayer::create();
    if (!bubble) return nullptr;
    // The bubble learns whether its step was shown before it joins the map; step 3 reads
    // "key_tutorial3". It is added in either case.
    bubble->get_keys_tutorial(store()->getBoolForKey(key, false), step);
    map->addChild(bubble, z);
    return bubble;
}
}  // namespace

// ---------------------------------------------------------------- building

eng::Scene* MapLayer::createScene() { return screens::sceneWith(create()); }

// Replacing the scene swaps just the top of the stack, so the stack is first cut down to its root.
// The new map is then the one scene left.
void MapLayer::openAsOnlyScene() {
    eng::Director* director = eng::Director::getInstance();
    director->popToRootScene();
    director->replaceScene(createScene());
}

MapLayer* MapLayer::create() { return eng::createWith<MapLayer>(); }

MapLayer::~MapLayer() = default;

bool MapLayer::init() {
    if (!eng::Layer::init()) return false;
    visibleSize_ = eng::Director::getInstance()->getVisibleSize();
    visibleOrigin_ = eng::Director::getInstance()->getVisibleOrigin();

    setKeyboardEnabled(true);
    // The monster and gift caps begin at their start values and are raised by the 300 s and 120 s
    // timers below. No such timer exists for bottles.
    wumbCap = spawn::kMonsterCapStart;
    giftBoxCap = spawn::kGiftCapStart;
    bottleCap = spawn::kBottleCap;
    setTag(TAG_MAP_LAYER);
    setTouchEnabled(true, true);

    // Timers on one node fire in scheduling order: the spawner draws before the wandering.
    schedule([this](float dt) { updateWumbLength(dt); }, 300, "updateWumbLength");
    schedule([this](float dt) { updateMBoxHBotelLength(dt); }, 120, "updateMBoxHBotelLength");
    schedule([this](float dt) { vector_ball_coin(dt); }, 10, "vector_ball_coin");
    schedule([this](float dt) { update_wumb_leg(dt); }, 0.1f, "update_wumb_leg");
    schedule([this](float dt) { update_position(dt); }, 0.1f, "update_position");

    // The order counts: initLowerLayer ends in spinTimer, whose ticks write to the countdown label
    // built by initComponents.
    initComponents();
    initUpperLayer();
    initLowerLayer();

    // A player who has not seen step 1 gets its bubble alone; otherwise step 3 is offered if it is
    // still pending.
    if (!store()->getBoolForKey("key_tutorial1", false)) {
        addTutorialBubble(this, 1, 7);
    } else {
        unLockMapLayer();
    }
    return true;
}

// Walking direction and item reveal are both measured from this point, so it is refreshed before
// they use it.
void MapLayer::refreshCentre() {
    const eng::Size s = getContentSize();
    screenCentre = Vec2(s.width / 2, s.height / 2);
}

// Choice 2 loads the girl and any other value the boy. This only adds a skeleton; a caller
// replacing an avatar removes the old one first, as showTutorial does.
void MapLayer::buildAvatar(int choice) {
    const bool girl = choice == 2;
    avatar = eng::SkeletonAnimation::createWithJsonFile(girl ? "charactor/girl.json" : "charactor/Boy.json",
                                                        girl ? "charactor/girl.atlas" : "charactor/Boy.atlas", 1);
    avatar->setAnimation(1, "idle", true);
    avatar->setScale(0.25f);
    avatar->setPosition(screenCentre);
    addChild(avatar, 1);
}

void MapLayer::initComponents() {
    refreshCentre();
    const eng::Size win = getContentSize();

    // The map picture, centred in a transparent container of its size, in a scroll area that the
    // map moves itself (its own dragging is off so the layer receives the walking touches).
    mapSprite = eng::Sprite::create("mapscreen/map screen.png");
    const eng::Size mapSize = mapSprite->getContentSize();
    eng::LayerColor* container = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), mapSize.width, mapSize.height);
    mapSprite->setPosition(mapSize.width / 2, mapSize.height / 2);
    container->addChild(mapSprite);
    mapContainer_ = container;
    mapScroll = eng::ScrollView::create(mapSize, container);
    mapScroll->setDirection(eng::ScrollView::Direction::BOTH);
    mapScroll->setTouchEnabled(false);
    mapScroll->setPosition(visibleOrigin_.x, 0);
    // Starts 30 percent into the picture on both axes: one 2000 wide begins at offset x = -600.
    // Offsets are negative because the container moves left and down as the view goes right and
    // up.
    mapScroll->setContentOffset(Vec2(-0.3f * mapSize.width, -0.3f * mapSize.height));
    addChild(mapScroll, 0);

    eng::Sprite* ring = eng::Sprite::create("mapscreen/white circle.png");
    ring->setPosition(screenCentre);
    ring->setScale(0.2f);
    // Grows from 0.2 to 0.8 while fading out over 2 s; the zero-length steps then restore opacity
    // and size, so the pulse restarts without a visible shrink.
    ring->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(2, 0.8f), eng::FadeOut::create(2)), eng::FadeIn::create(0),
        eng::ScaleTo::create(0, 0.2f))));
    addChild(ring, 0);

    chosenAvatar = store()->getIntegerForKey("charactors", 1);
    buildAvatar(chosenAvatar);

    // Left empty here; updateSpinTimer fills it while the wheel cools down.
    spinCountdownLabel = label("", kObelix, 15, eng::Color3B::BLACK);
    spinCountdownLabel->setAnchorPoint(Vec2(0, 0));
    spinCountdownLabel->setPosition(0.6f * win.width, 0.01f * win.height - 5);
    addChild(spinCountdownLabel, 4);

    // Energy restored from the stamp: the refill of the time away at the idle rate.
    const int elapsed = stamp::secondsSince("TIME_FOR_LAST_HELTH");
    // Takes the percentage last saved by healthTimeSave, or 100 on a first start, and adds what
    // the seconds since its stamp are worth.
    const float restored = energy::restore(store()->getFloatForKey("saveHealtPercentage", 100.0f), elapsed);

    eng::Sprite* barBack = eng::Sprite::create("barBack.png");
    barBack->setPosition(0.18f * win.width, 0.8f * win.height);
    // Stands the bar on its end. The fill is a child of this sprite, so it turns with it and needs
    // no rotation of its own.
    barBack->setRotation(270);
    addChild(barBack, 1);
    healthBar = layout::leftFillingBar("barTop.png");
    placeAt(healthBar, barBack, 0.5f, 0.5f);
    barBack->addChild(healthBar);
    healthBar->setPercentage(restored);

    // Must follow setPercentage, because the refill's length is worked out from the percentage the
    // bar shows now.
    healthCallUp(0);
    // Interval 0 runs the save on each frame, while walking as well as at rest.
    schedule([this](float dt) { healthTimeSave(dt); }, 0, "healthTimeSave");
}

// ---------------------------------------------------------------- walking

bool MapLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Starts a walk. The point is only stored here; updateMap turns it into movement on its ticks.
    touchPoint = touch->getLocation();
    refreshCentre();
    walking_ = true;
    avatar->setAnimation(1, "walk", true);
    schedule([this](float dt) { updateMap(dt); }, 0.1f, "updateMap");
    schedule([this](float dt) { soundSchedule(dt); }, 0.5f, "soundSchedule");
    // The refill has to stop before the drain starts, or two actions would write the bar's
    // percentage at once. The bar keeps the value it had reached, and the drain starts from there.
    healthBar->stopAllActionsByTag(kBarActionTag);
    healthCallDown(0);
    return true;
}

void MapLayer::onTouchMoved(eng::Touch* touch, eng::Event*) {
    // Moves just the target. The next updateMap tick, at most about 0.1 s away, picks up the new
    // direction.
    touchPoint = touch->getLocation();
    refreshCentre();
}

void MapLayer::onTouchEnded(eng::Touch*, eng::Event*) { releaseWalk(); }

// A cancelled touch ends the walk exactly as a release does.
void MapLayer::onTouchCancelled(eng::Touch*, eng::Event*) { releaseWalk(); }

// Undoes what onTouchBegan set up: both walking timers are dropped by name and the drain is
// swapped for a refill from the current level.
void MapLayer::releaseWalk() {
    walking_ = false;
    avatar->setAnimation(1, "idle", true);
    unschedule("updateMap");
    unschedule("soundSchedule");
    healthBar->stopAllActionsByTag(kBarActionTag);
    healthCallUp(0);
}

void MapLayer::updateMap(float) {
    // With no energy left the map stands still even while the finger is down. The flag keeps this
    // 0.1 s timer from opening a further health popup on each tick.
    if (healthBar->getPercentage() == 0) {
        if (!isHealthPopupShown) {
            phealthBotelCall();
            isHealthPopupShown = true;
        }
        return;
    }
    refreshCentre();
    // An empty result leaves the avatar facing the way it did.
    if (auto rotation = walk::avatarRotation(touchPoint, screenCentre)) avatar->setRotation(*rotation);
    const Vec2 o = mapScroll->getContentOffset();
    const eng::Size map = mapContainer_->getContentSize();
    // The lowest offsets at which the picture still reaches the far screen edges: a 750 wide view
    // on a 2000 wide map gives minX = -1250.
    const float minX = visibleSize_.width - map.width, minY = visibleSize_.height - map.height;
    // The glide lasts as long as the timer's interval, so successive steps join into steady
    // motion. An empty result means no step is taken on this tick.
    if (auto step = walk::appliedStep(o, minX, minY, touchPoint, screenCentre))
        mapScroll->setContentOffsetInDuration(o + *step, 0.1f);
}

void MapLayer::soundSchedule(float) { SoundController::playEffectSound(45); }

// Saves the level at which the walk starts, then runs the bar to 0 over a time derived from that
// level. Callers stop the tagged action beforehand, since this adds one without looking for
// another.
void MapLayer::healthCallDown(float) {
    const float p = healthBar->getPercentage();
    store()->setFloatForKey("saveHealtPercentage", p);
    eng::Action* drain = eng::ProgressTo::create(float(energy::drainSeconds(p)), 0);
    drain->setTag(kBarActionTag);
    healthBar->runAction(drain);
}

// Counterpart of healthCallDown: runs to 100 over a time derived from the current level, under the
// same tag.
void MapLayer::healthCallUp(float) {
    const float p = healthBar->getPercentage();
    eng::Action* refill = eng::ProgressTo::create(float(energy::refillSeconds(p)), 100);
    refill->setTag(kBarActionTag);
    healthBar->runAction(refill);
}

// Stamp and percentage belong together: the next start computes the refill for the time away from
// this pair, so writing one without the other would give a wrong level.
void MapLayer::healthTimeSave(float) {
    stamp::writeNow("TIME_FOR_LAST_HELTH");
    store()->setFloatForKey("saveHealtPercentage", healthBar->getPercentage());
}

// The tag lets deliverRewardVideo find the popup. When creation fails nothing is added and the
// flag is left as it was.
void MapLayer::phealthBotelCall() {
    HealthPopup* popup = HealthPopup::create();
    if (!popup) return;
    healthPopup = popup;
    addChild(popup, 3, TAG_HEALTH_POPUP);
    isHealthPopupShown = true;
}

// ---------------------------------------------------------------- spawns

void MapLayer::updateWumbLength(float) { wumbCap = std::min(wumbCap + 1, spawn::kMonsterCapMax); }

void MapLayer::updateMBoxHBotelLength(float) { giftBoxCap = std::min(giftBoxCap + 1, spawn::kGiftCapMax); }

// Gives the item a menu of its own, which is why the tap handlers remove the item's parent to
// remove the item. The menu sits at (0, 0), so item positions are map positions. Items start
// hidden and update_position shows those near the avatar.
eng::MenuItem* MapLayer::addMapItem(eng::MenuItem* item, Vec2 place) {
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(item);
    item->setPosition(place);
    item->setVisible(false);
    mapContainer_->addChild(menu, 1);
    return item;
}

// Spawner, run every 10 s. It counts what is on the map, lets spawn::tick decide the additions
// from counts and caps, and builds one node per returned place.
void MapLayer::vector_ball_coin(float) {
    spawn::Counts now;
    now.balls = int(ballItems.size());
    now.coins = int(coinItems.size());
    now.monsters = int(wumbItems.size());
    now.gifts = int(giftBoxItems.size());
    now.bottles = int(bottleItems.size());
    const spawn::Tick tick = spawn::tick(now, spawn::Caps{wumbCap, giftBoxCap, bottleCap});
    const eng::Size map = mapContainer_->getContentSize();
    // Places come as fractions of the map: (0.5, 0.25) on a 2000 by 1600 map is (1000, 400).
    auto at = [&](Vec2 f) { return Vec2(f.x * map.width, f.y * map.height); };
    auto item = [this](const char* picture, float scale, void (MapLayer::*handler)(eng::Ref*)) {
        eng::MenuItemImage* i =
            eng::MenuItemImage::create(picture, picture, [this, handler](eng::Ref* s) { (this->*handler)(s); });
        i->setScale(scale);
        return i;
    };
    for (Vec2 f : tick.bottles)
        bottleItems.push_back(addMapItem(item("graphic/health.png", 1, &MapLayer::healthBotelCall), at(f)));
    for (Vec2 f : tick.gifts) {
        // Has no picture of its own, so the size set next defines the tap area. The skeleton
        // stands at x = 50, the middle of the 100 wide item.
        eng::MenuItem* gift = eng::MenuItem::create([this](eng::Ref* s) { magicBoxCall(s); });
        gift->setContentSize(eng::Size(100, 100));
        gift->setAnchorPoint(Vec2(0.5f, 0));
        eng::SkeletonAnimation* box = eng::SkeletonAnimation::createWithJsonFile("gift/giftBox.json", "gift/giftBox.atlas", 1);
        box->setScale(0.2f);
        box->setPosition(50, 0);
        gift->addChild(box, 0, 100);
        giftBoxItems.push_back(addMapItem(gift, at(f)));
    }
    for (Vec2 f : tick.balls)
        ballItems.push_back(addMapItem(item("mapscreen/wumblet ball.png", 0.2f, &MapLayer::Boll_call), at(f)));
    for (Vec2 f : tick.coins)
        coinItems.push_back(addMapItem(item("mapscreen/coin animation02.png", 0.3f, &MapLayer::Coin_call), at(f)));
    for (const spawn::Monster& m : tick.monsters) {
        char picture[64];
        // The 0 is a fixed part of the name and not padding: kind 7 loads "graphic/wumblet
        // 07.png".
        std::snprintf(picture, sizeof picture, "graphic/wumblet 0%d.png", m.kind);
        eng::MenuItemImage* monster = item(picture, 0.5f, &MapLayer::Wumb_call);
        // Wumb_call reads the kind back from this tag.
        monster->setTag(m.kind);
        wumbItems.push_back(addMapItem(monster, at(m.place)));
        // The print is appended right along with its monster, so both have the same index in their
        // lists. Wandering, revealing and catching rely on that pairing.
        eng::Sprite* print = eng::Sprite::create("mapscreen/footprint.png");
        print->setScale(0.3f);
        print->setPosition(at(m.place));
        mapContainer_->addChild(print);
        footprints.push_back(print);
    }
}

// Shows items within kRevealDistance of the avatar and hides the rest. Positions are converted to
// world space first, because the map scrolls beneath a fixed centre.
void MapLayer::update_position(float) {
    refreshCentre();
    auto reveal = [this](std::vector<eng::MenuItem*>& list) {
        for (eng::MenuItem* i : list) {
            const Vec2 world = i->getParent()->convertToWorldSpace(i->getPosition());
            i->setVisible(world.distance(screenCentre) < spawn::kRevealDistance);
        }
    };
    reveal(ballItems);
    reveal(giftBoxItems);
    reveal(bottleItems);
    reveal(coinItems);
    reveal(wumbItems);
    // A print is shown exactly while its monster is hidden, so a distant monster is seen by its
    // trail. The double bound protects against lists of different length.
    for (size_t i = 0; i < wumbItems.size() && i < footprints.size(); ++i) footprints[i]->setVisible(!wumbItems[i]->isVisible());
}

// Moves only the monsters whose print is showing, so one that the player can see and tap holds
// still.
void MapLayer::update_wumb_leg(float) {
    const eng::Size map = mapContainer_->getContentSize();
    for (size_t i = 0; i < wumbItems.size() && i < footprints.size(); ++i) {
        if (!footprints[i]->isVisible()) continue;
        // Dropping these draws would shift the numbers that later callers of the same generator
        // get, the gift prize among them.
        eng::sys::lrand48();  // two draws per shown footprint, discarded
        eng::sys::lrand48();
        if (!spawn::insideWanderBox(footprints[i]->getPosition(), map.width, map.height)) continue;
        // Print and monster take the same step, which keeps the monster on its trail when it is
        // revealed.
        const Vec2 step = spawn::wanderStep(int(i));
        footprints[i]->setPosition(footprints[i]->getPosition() + step);
        wumbItems[i]->setPosition(wumbItems[i]->getPosition() + step);
    }
}

// ---------------------------------------------------------------- pick-ups

void MapLayer::pickUp(eng::Ref* sender, std::vector<eng::MenuItem*>& list, const char* picture, float scale,
                      Vec2 counter, void (MapLayer::*arrival)(eng::Node*)) {
    auto* item = dynamic_cast<eng::MenuItem*>(sender);
    if (!item) return;
    SoundController::playEffectSound(16);
    // Read before the menu is removed, because the conversion needs the item's parent.
    const Vec2 world = item->getParent()->convertToWorldSpace(item->getPosition());
    // The item leaves the list before its node goes; otherwise the reveal timer would reach a
    // removed node.
    removeList(list, item);
    item->getParent()->removeFromParent();  // its one-item menu
    // A stand-alone sprite on the layer makes the flight, so scrolling does not carry it off
    // course. The count changes only when it lands.
    eng::Sprite* fly = eng::Sprite::create(picture);
    fly->setScale(scale);
    fly->setPosition(convertToNodeSpace(world));
    addChild(fly, 1000);
    fly->runAction(eng::Sequence::create(eng::MoveTo::create(0.2f, counter),
                                         eng::CallFuncN::create([this, arrival](eng::Node* n) { (this->*arrival)(n); })));
}

// The end point is given in screen fractions near the ball counter; on a 750 wide screen with
// origin 0 it is x = 450. Coins and bottles differ in list, picture, target and arrival handler.
void MapLayer::Boll_call(eng::Ref* sender) {
    pickUp(sender, ballItems, "mapscreen/wumblet ball.png", 0.2f,
           Vec2(0.6f * visibleSize_.width + visibleOrigin_.x, 0.96f * visibleSize_.height), &MapLayer::ballremovecall);
}

void MapLayer::Coin_call(eng::Ref* sender) {
    pickUp(sender, coinItems, "mapscreen/coin animation02.png", 0.3f,
           Vec2(0.84f * visibleSize_.width + visibleOrigin_.x, 0.96f * visibleSize_.height), &MapLayer::coinremovecall);
}

void MapLayer::healthBotelCall(eng::Ref* sender) {
    pickUp(sender, bottleItems, "graphic/health.png", 1,
           Vec2(0.38f * visibleSize_.width + visibleOrigin_.x, 0.96f * visibleSize_.height), &MapLayer::healthremoveCall);
}

// Common end of the pick-up flights: the sprite goes and the stored count rises by one, so a
// stored 4 becomes 5 and a missing key becomes 1. The label shows the value just written.
void MapLayer::arrive(eng::Node* sprite, const char* key, eng::Label* counterLabel) {
    sprite->removeFromParent();
    const int value = store()->getIntegerForKey(key, 0) + 1;
    store()->setIntegerForKey(key, value);
    if (counterLabel) counterLabel->setString(num(value));
}

void MapLayer::ballremovecall(eng::Node* sprite) {
    SoundController::playEffectSound(15);
    arrive(sprite, "numberOfBalls", ballCountLabel);
}

void MapLayer::coinremovecall(eng::Node* sprite) {
    SoundController::playEffectSound(15);
    arrive(sprite, "total_count_coin", coinCountLabel);
    coinCount = store()->getIntegerForKey("total_count_coin", 0);
}

void MapLayer::healthremoveCall(eng::Node* sprite) {
    SoundController::playEffectSound(15);
    SoundController::playEffectSound(16);
    arrive(sprite, "numberOfhBotels", bottleCountLabel);
    // Kept in step with the store because MagicBox counts from this number when the bottle key is
    // missing.
    bottleCount = store()->getIntegerForKey("numberOfhBotels", 0);
}

void MapLayer::magicBoxCall(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::MenuItem*>(sender);
    if (!item) return;
    SoundController::playEffectSound(16);
    // The popup may refuse, for instance while another is open. The box is taken off the map only
    // after it has opened, so a refused tap costs the player nothing.
    if (!openGiftBox(item->getParent()->convertToWorldSpace(item->getPosition()))) return;  // the box stays
    removeList(giftBoxItems, item);
    item->getParent()->removeFromParent();
}

bool MapLayer::openGiftBox(Vec2 tapPoint) {
    // Set before the popup exists, since initComponent reads it as the start of the box's flight.
    giftBoxTapPoint = tapPoint;
    if (MagicBox::isLayerCreated) return false;
    MagicBox* popup = MagicBox::create();
    if (!popup) return false;
    giftBoxPopup = popup;
    // Must come before initComponent, which finds the map through the popup's parent.
    addChild(popup, 20);
    popup->initComponent();
    return true;
}

// Opens the catch screen for the tapped kind and takes the monster off the map at once, whatever
// the outcome of the catch.
void MapLayer::Wumb_call(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::MenuItem*>(sender);
    if (!item) return;
    SoundController::playEffectSound(2);
    openCatch(item->getTag());
    // Searches by index rather than with removeList, because the same index is needed to remove
    // the paired footprint. Erasing one without the other would match later monsters with the
    // wrong prints.
    for (size_t i = 0; i < wumbItems.size(); ++i) {
        if (wumbItems[i] != item) continue;
        if (i < footprints.size()) {
            footprints[i]->removeFromParent();
            footprints.erase(footprints.begin() + long(i));
        }
        wumbItems.erase(wumbItems.begin() + long(i));
        break;
    }
    item->getParent()->removeFromParent();
}

// Hands over the ball count stored at this moment. The pointer is cleared first, so it stays null
// when no layer can be made.
void MapLayer::openCatch(int kind) {
    const int balls = store()->getIntegerForKey("numberOfBalls", 0);
    catchLayer.reset();
    if (WumbletHitLayer* layer = WumbletHitLayer::createLayer(balls, kind)) {
        catchLayer = layer;
        addChild(layer, 5, TAG_CATCH_LAYER);
    }
}

// ---------------------------------------------------------------- top bar and XP

void MapLayer::initUpperLayer() {
    eng::LayerColor* top = eng::LayerColor::create(eng::Color4B(0, 0, 0, 120), 650, 83);
    top->setPosition(0.1f * visibleSize_.width, 0.92f * visibleSize_.height);
    addChild(top, 4);
    topBar = top;

    eng::Sprite* panel = eng::Sprite::create("upperIcon/scrool bar top 1.png");
    placeAt(panel, top, 0.2f, 0.5f);
    top->addChild(panel, 1);
    levelLabel = label("", kArial, 23, eng::Color3B::BLACK);
    levelLabel->setAnchorPoint(Vec2(0, 0));
    placeAt(levelLabel, panel, 0.1f, 0.33f);
    panel->addChild(levelLabel, 1);
    eng::Label* caption = label("xp", kArial, 15, eng::Color3B::BLACK);
    placeAt(caption, panel, 0.15f, 0.25f);
    panel->addChild(caption, 1);
    xpBar = layout::leftFillingBar("upperIcon/progressImage.png");
    placeAt(xpBar, panel, 0.6f, 0.42f);
    panel->addChild(xpBar, 1);
    xpLabel = label("", kArial, 20, eng::Color3B::WHITE);
    xpLabel->setAnchorPoint(Vec2(0, 0));
    placeAt(xpLabel, top, 0.21f, 0.33f);
    top->addChild(xpLabel, 2);
    // Needs levelLabel, xpLabel and xpBar, so it runs after all three are built and gives them
    // their first values.
    updateWumbProgressBar();

    auto icon = [top](const char* picture, float scale, float fx, float fy) {
        eng::Sprite* s = eng::Sprite::create(picture);
        s->setScale(scale);
        placeAt(s, top, fx, fy);
        top->addChild(s, 1);
    };
    // Returns the label so that it can be kept in a member; pick-ups, the gift box and the
    // tutorial later write to it.
    auto counter = [top](int value, float fx) {
        eng::Label* l = label(num(value), kObelix, 18, eng::Color3B::WHITE);
        l->setAnchorPoint(Vec2(0, 0));
        placeAt(l, top, fx, 0.3f);
        top->addChild(l, 1);
        return l;
    };
    bottleCount = store()->getIntegerForKey("numberOfhBotels", 0);
    icon("spin/gift2.png", 0.9f, 0.4f, 0.5f);
    bottleCountLabel = counter(bottleCount, 0.44f);
    icon("mapscreen/wumblet ball.png", 0.3f, 0.58f, 0.5f);
    ballCountLabel = counter(store()->getIntegerForKey("numberOfBalls", 0), 0.63f);
    icon("upperIcon/coin sd.png", 1, 0.84f, 0.5f);
    coinCount = store()->getIntegerForKey("total_count_coin", 0);
    coinCountLabel = counter(coinCount, 0.81f);
}

// Reads level, score and target afresh from xp::refresh and shows them, for example "30/100". The
// bar moves from its current fill to the new percentage in half a second.
void MapLayer::updateWumbProgressBar() {
    const xp::State s = xp::refresh();
    levelLabel->setString(num(s.level));
    // Step 4 of the tutorial belongs to level 2 and is skipped once its key is set.
    if (s.level == 2 && !store()->getBoolForKey("key_tutorial4", false)) addTutorialBubble(this, 4, 7);
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", s.score, s.target);
    xpLabel->setString(text);
    xpPercent = xp::percent(s);
    xpBar->runAction(eng::ProgressTo::create(0.5f, xpPercent));
}

// Sends a spark from above the middle of the screen to the end of the XP fill. The bar is
// refreshed on arrival, so it appears to grow from the hit.
void MapLayer::moveFireParticles() {
    eng::ParticleSun* sun = eng::ParticleSun::create();
    sun->setEmissionRate(500);
    sun->setStartColor(eng::Color4F(1.0f, 0.5f, 0.0f, 1.0f));
    // Same orange with alpha 0, so particles fade out without changing hue.
    sun->setEndColor(eng::Color4F(1.0f, 0.5f, 0.0f, 0.0f));
    const eng::Size win = getContentSize();
    sun->setPosition(0.5f * win.width, 0.6f * win.height);
    addChild(sun, 500);
    xpParticle = sun;
    // Where the bar's fill currently ends, in this layer's space.
    const eng::Rect box = xpBar->getParent()->getNodeToWorldTransform().applyRect(xpBar->getBoundingBox());
    // The fill ends at the bar's left edge plus its share of the width: left edge 100, width 200
    // and 25 percent give x = 150.
    const Vec2 target(box.minX() + box.size.width * xpBar->getPercentage() / 100, box.midY());
    sun->runAction(eng::Sequence::create(eng::MoveTo::create(0.5f, convertToNodeSpace(target)),
                                         eng::CallFunc::create([this] { updateprogress(); })));
}

// Clears the spark if it is still there and then refreshes the bar. With no spark the refresh
// happens all the same.
void MapLayer::updateprogress() {
    if (eng::ParticleSystem* p = xpParticle.get()) p->removeFromParent();
    xpParticle.reset();
    updateWumbProgressBar();
}

// ---------------------------------------------------------------- bottom bar

void MapLayer::initLowerLayer() {
    eng::LayerColor* bottom = eng::LayerColor::create(eng::Color4B(255, 255, 255, 0), 630, 140);
    bottom->setPosition(0.07f * visibleSize_.width, -0.02f * visibleSize_.height);
    addChild(bottom, 3);
    bottomBar = bottom;
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    bottom->addChild(menu, 1);
    // One row per button: f is its place across the bar, y and scale set the icon on it. The last
    // two fields are addresses of the map's members that receive the built nodes.
    struct BarButton {
        float f;
        const char* icon;
        float y, scale;
        void (MapLayer::*handler)(eng::Ref*);
        eng::MenuItemImage** button;
        eng::Sprite** iconNode;
    };
    // The map icon starts at 0.8 and 1.4, the raised state that Map_button_call also gives it,
    // because the bare map is what shows first.
    const BarButton buttons[] = {
        {0.18f, "graphic/wumblet shop icon.png", 0.47f, 1, &MapLayer::Inventory_button_call, &collectionButton, &collectionIcon},
        {0.36f, "graphic/map icon.png", 0.8f, 1.4f, &MapLayer::Map_button_call, &mapButton, &mapIcon},
        {0.54f, "graphic/more game icon.png", 0.75f, 1, &MapLayer::m_button_call, &gameZoneButton, &gameZoneIcon},
        {0.72f, "spin/remove2_addscommon.png", 0.56f, 1.5f, &MapLayer::btnSpinCall, &spinButton, &spinIcon},
        {0.9f, "wumbShop/shop_icon.png", 0.56f, 1, &MapLayer::btnShopCall, &shopButton, &shopIcon},
    };
    for (const BarButton& s : buttons) {
        // Copied so that the callback holds the handler by value; the table it comes from is gone
        // when this function returns.
        auto handler = s.handler;
        eng::MenuItemImage* b = eng::MenuItemImage::create("graphic/lower Button BG.png", "graphic/lower Button BG.png",
                                                           [this, handler](eng::Ref* r) { (this->*handler)(r); });
        b->setScale(0.8f);
        placeAt(b, bottom, s.f, 0.5f);
        menu->addChild(b);
        eng::Sprite* icon = eng::Sprite::create(s.icon);
        placeAt(icon, b, 0.5f, s.y);
        icon->setScale(s.scale);
        b->addChild(icon);
        *s.button = b;
        *s.iconNode = icon;
    }
    // Comes after the loop because it may change the texture of spinIcon, which the loop creates.
    spinTimer();
}

// Takes a height and a scale for the collection, game zone, map and wheel icons, in that order. A
// handler raises the chosen one and lowers the others: Map_button_call passes 0.8 and 1.4 for the
// map. The shop icon is not among them, and a missing icon or button is passed over.
void MapLayer::placeIcons(float cy, float cs, float gy, float gs, float my, float ms, float sy, float ss) {
    auto put = [](eng::Sprite* icon, eng::Node* button, float y, float scale) {
        if (!icon || !button) return;
        placeAt(icon, button, 0.5f, y);
        icon->setScale(scale);
    };
    put(collectionIcon, collectionButton, cy, cs);
    put(gameZoneIcon, gameZoneButton, gy, gs);
    put(mapIcon, mapButton, my, ms);
    put(spinIcon, spinButton, sy, ss);
}

namespace {
// Removes the overlay if it still lives and forgets it. An overlay that has already closed itself
// leaves the weak pointer null, so calling this again does no harm.
template <class T>
void closeOverlay(eng::Weak<T>& pointer) {
    if (T* overlay = pointer.get()) overlay->removeFromParent();
    pointer.reset();
}
}  // namespace

// Also clears the static flag by hand, so the game zone counts as closed as soon as this returns.
void MapLayer::closeGameZone() {
    if (!GameZoneLayer::islayerCreated) return;
    closeOverlay(gameZoneLayer);
    GameZoneLayer::islayerCreated = false;
}

// Follows the pattern of the bar's handlers: ignore the tap while the avatar picker shows, set the
// icons, open the overlay unless it is up, close the others.
void MapLayer::Inventory_button_call(eng::Ref*) {
    SoundController::playEffectSound(0);
    if (CharactorSelection::isPopupShow) return;
    placeIcons(0.8f, 1.2f, 0.75f, 1, 0.47f, 1.2f, 0.56f, 1.3f);
    closeGameZone();
    if (!InventryLayer::isLayerCreated) {
        if (InventryLayer* collection = InventryLayer::create()) {
            collectionLayer = collection;
            // Depth 2 is below the bottom bar at 3 and the top bar at 4, so both stay visible and
            // the player can switch from here.
            addChild(collection, 2);
        }
    }
    if (Spin::isLayerCreated) closeOverlay(spinPopup);
    if (Shop::isLayerCreated) closeOverlay(shopPopup);
}

// Opens nothing: the map lies beneath the overlays, so closing them all brings it back.
void MapLayer::Map_button_call(eng::Ref*) {
    SoundController::playEffectSound(0);
    if (CharactorSelection::isPopupShow) return;
    placeIcons(0.47f, 1, 0.75f, 1, 0.8f, 1.4f, 0.56f, 1.3f);
    if (InventryLayer::isLayerCreated) closeOverlay(collectionLayer);
    closeGameZone();
    if (Spin::isLayerCreated) closeOverlay(spinPopup);
    if (Shop::isLayerCreated) closeOverlay(shopPopup);
}

void MapLayer::m_button_call(eng::Ref*) {
    SoundController::playEffectSound(0);
    if (CharactorSelection::isPopupShow) return;
    placeIcons(0.47f, 1, 0.9f, 1.2f, 0.47f, 1.2f, 0.56f, 1.3f);
    // Tests the pointer where the collection uses its flag; a zone that is up is kept and not
    // built twice.
    if (!gameZoneLayer) {
        if (GameZoneLayer* zone = GameZoneLayer::create()) {
            gameZoneLayer = zone;
            addChild(zone, 2);
        }
    }
    if (InventryLayer::isLayerCreated) closeOverlay(collectionLayer);
    if (Spin::isLayerCreated) closeOverlay(spinPopup);
    if (Shop::isLayerCreated) closeOverlay(shopPopup);
}

void MapLayer::btnSpinCall(eng::Ref*) {
    SoundController::playEffectSound(0);
    if (CharactorSelection::isPopupShow) return;
    // Set by spinTimer and updateSpinTimer while the wheel cools down, so the button only clicks
    // until then.
    if (store()->getBoolForKey("timerStart", false)) return;
    Spin* open = Spin::isLayerCreated ? spinPopup.get() : nullptr;
    // An open wheel ignores the tap. One that is closing lets it through, but its flag is still
    // set, so the icons change and the other overlays close without a new wheel being made.
    if (open && !open->isClosing) return;
    placeIcons(0.47f, 1, 0.75f, 1, 0.47f, 1.2f, 0.8f, 1.5f);
    if (!Spin::isLayerCreated) {
        if (Spin* wheel = Spin::create()) {
            spinPopup = wheel;
            addChild(wheel, 20);
        }
    }
    if (InventryLayer::isLayerCreated) closeOverlay(collectionLayer);
    closeGameZone();
    if (Shop::isLayerCreated) closeOverlay(shopPopup);
}

void MapLayer::btnShopCall(eng::Ref*) {
    SoundController::playEffectSound(0);
    if (CharactorSelection::isPopupShow) return;
    Shop* open = Shop::isLayerCreated ? shopPopup.get() : nullptr;
    // Same rule as for the wheel: a shop that is open swallows the tap, a closing one lets the
    // rest run without a second shop.
    if (open && !open->isClosing) return;
    placeIcons(0.47f, 1, 0.75f, 1, 0.47f, 1, 0.47f, 1.2f);
    if (!Shop::isLayerCreated) {
        if (Shop* shop = Shop::create()) {
            shopPopup = shop;
            // refreshShopAfterPurchase and deliverRewardVideo look the shop up by this tag.
            addChild(shop, 20, TAG_SHOP_POPUP);
        }
    }
    if (Spin::isLayerCreated) closeOverlay(spinPopup);
    if (InventryLayer::isLayerCreated) closeOverlay(collectionLayer);
    closeGameZone();
}

// Back closes one overlay per press, tried in the order shop, wheel, game zone, collection, catch
// screen. The first four also lower their icon and raise the map's.
void MapLayer::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode != eng::KEY_BACK) return;
    auto iconTo = [](eng::Sprite* icon, eng::Node* button, float y, float scale) {
        if (!icon || !button) return;
        placeAt(icon, button, 0.5f, y);
        icon->setScale(scale);
    };
    if (Shop::isLayerCreated && shopPopup) {
        closeOverlay(shopPopup);
        iconTo(shopIcon, shopButton, 0.6f, shopIcon ? shopIcon->getScale() : 1);
    } else if (Spin::isLayerCreated && spinPopup) {
        closeOverlay(spinPopup);
        iconTo(spinIcon, spinButton, 0.56f, 1.3f);
    } else if (gameZoneLayer) {
        closeOverlay(gameZoneLayer);  // its flag goes with the overlay's destruction
        iconTo(gameZoneIcon, gameZoneButton, 0.75f, 1);
    } else if (InventryLayer::isLayerCreated && collectionLayer) {
        closeOverlay(collectionLayer);
        iconTo(collectionIcon, collectionButton, 0.47f, 1);
    } else if (WumbletHitLayer::islayerCreated && catchLayer) {
        closeOverlay(catchLayer);
        // The count is read again because balls may have been used during the catch. No bar button
        // belongs to that screen, so the icons are left as they are.
        ballCountLabel->setString(num(store()->getIntegerForKey("numberOfBalls", 0)));
        return;
    } else {
        return;  // nothing open: the map never quits
    }
    iconTo(mapIcon, mapButton, 0.8f, 1.4f);
}

// ---------------------------------------------------------------- tutorial hooks

void MapLayer::unLockMapLayer() {
    if (!store()->getBoolForKey("key_tutorial3", false)) addTutorialBubble(this, 3, 7);
}

// The picker is not opened while the game zone covers the map.
void MapLayer::Avatar_call() {
    if (gameZoneLayer) return;
    if (CharactorSelection* picker = CharactorSelection::create()) addChild(picker, 3);
}

// Stores the chosen avatar and rebuilds it for choices 1 and 2; another value is stored but leaves
// the figure on screen unchanged. If the step is still pending, a practice monster and a pointing
// hand are set up for Wumb_call_tutorial to clear.
void MapLayer::showTutorial(int step, int choice) {
    chosenAvatar = choice;
    store()->setIntegerForKey("charactors", choice);
    if (choice == 1 || choice == 2) {
        if (avatar) avatar->removeFromParent();
        buildAvatar(choice);
    }
    char key[32];
    std::snprintf(key, sizeof key, "key_tutorial%d", step);
    if (store()->getBoolForKey(key, false)) return;
    tutorialLayer = addTutorialBubble(this, step, 4);
    // Lifts the avatar above the bubble at depth 4; Wumb_call_tutorial puts it back to 0.
    if (avatar) avatar->setLocalZOrder(6);
    const eng::Size win = getContentSize();
    tutorialWumb = eng::MenuItemImage::create("catch wumblet/wumblet 01.png", "catch wumblet/wumblet 01.png",
                                              [this](eng::Ref* s) { Wumb_call_tutorial(s); });
    // Makes the practice catch one of kind 1, read back from the tag as for ordinary monsters.
    tutorialWumb->setTag(1);
    tutorialWumb->setScale(0.5f);
    tutorialWumb->setPosition(0.5f * win.width, 0.5f * win.height + 150);
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(tutorialWumb);
    addChild(menu, 200);
    tutorialHand = eng::Sprite::create("game screen/HAND point.png");
    tutorialHand->setRotation(270);
    tutorialHand->setAnchorPoint(Vec2(0.15f, 0));
    tutorialHand->setPosition(0.65f * win.width, 0.5f * win.height + 130);
    // One beat lasts 1.15 s: 0.15 shrinking, 0.5 growing back and 0.5 at rest.
    tutorialHand->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::ScaleTo::create(0.15f, 0.8f), eng::ScaleTo::create(0.5f, 1), eng::DelayTime::create(0.5f))));
    addChild(tutorialHand, 200);
}

// Starts the practice catch with exactly 3 balls, written to the store and the label as well, so
// all three agree. Kind 1 is used when the sender is not a menu item.
void MapLayer::Wumb_call_tutorial(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::MenuItem*>(sender);
    if (avatar) avatar->setLocalZOrder(0);
    store()->setIntegerForKey("numberOfBalls", 3);
    if (WumbletHitLayer* layer = WumbletHitLayer::createLayer(3, item ? item->getTag() : 1)) {
        catchLayer = layer;
        addChild(layer, 5, TAG_CATCH_LAYER);
    }
    ballCountLabel->setString("3");
    // Removing the menu takes tutorialWumb with it, which is why that pointer is cleared next.
    if (item && item->getParent()) item->getParent()->removeFromParent();
    tutorialWumb = nullptr;
    if (tutorialHand) tutorialHand->removeFromParent();
    tutorialHand = nullptr;
    closeOverlay(tutorialLayer);
}

// ---------------------------------------------------------------- wheel cool-down

void MapLayer::spinUpdateTimediff() {
    spinElapsed = stamp::cooldownSecondsSince("TIME_FOR_SPIN_START");
    store()->getDoubleForKey("TIME_KEY", 0);
}

// Decides at start-up whether the wheel is still cooling down. With a cool-down of 3600 s and 600
// s gone, 3000 s remain: the icon turns grey, the button is blocked and a one-second timer starts.
// Once the cool-down has passed, the icon and the button are released.
void MapLayer::spinTimer() {
    spinUpdateTimediff();
    // A one-time mark: it asks for the full cool-down and is cleared at once, so the next call
    // goes by the elapsed time again.
    if (store()->getBoolForKey("btnClicked", false)) {
        spinRemaining = spinCooldown;
        store()->setBoolForKey("btnClicked", false);
    } else {
        spinRemaining = spinCooldown - spinElapsed;
    }
    if (spinElapsed < spinCooldown) {
        if (spinRemaining > 0) {
            if (spinIcon) spinIcon->setTexture("spin/disableSpin.png");
            store()->setBoolForKey("timerStart", true);
            schedule([this](float dt) { updateSpinTimer(dt); }, 1, "updateSpinTimer");
        }
    } else {
        if (spinIcon) spinIcon->setTexture("spin/remove2_addscommon.png");
        store()->setBoolForKey("timerStart", false);
    }
}

// Works the remainder out from the stamp on each tick instead of counting down, so late or missed
// ticks do not add up to an error.
void MapLayer::updateSpinTimer(float) {
    spinUpdateTimediff();
    // Takes one second more off than spinTimer does: cool-down 100 and 40 gone give 59. The wheel
    // is thus released when the elapsed time reaches the cool-down less one.
    spinRemaining = spinCooldown - spinElapsed - 1;
    store()->setDoubleForKey("TIME_KEY", spinRemaining);
    if (spinRemaining > 0) {
        store()->setBoolForKey("timerStart", true);
        spinCountdownLabel->setString(wheel::countdownText(spinRemaining));
    } else {
        store()->setBoolForKey("timerStart", false);
        spinCountdownLabel->setString("");
        if (spinIcon) spinIcon->setTexture("spin/remove2_addscommon.png");
        // The timer ends itself here; spinTimer has to schedule it again for the next cool-down.
        unschedule("updateSpinTimer");
    }
}

// ---------------------------------------------------------------- catch reopen and host routing

void MapLayer::rewardFinished(int balls, int kind) {
    // The old catch screen goes first, so the new one with the given ball count is the only one
    // this pointer and tag refer to.
    closeOverlay(catchLayer);
    if (WumbletHitLayer* layer = WumbletHitLayer::createLayer(balls, kind)) {
        catchLayer = layer;
        addChild(layer, 5, TAG_CATCH_LAYER);
    }
}

// Does nothing unless a shop is on the map and its flag is set.
void MapLayer::refreshShopAfterPurchase() {
    auto* shop = dynamic_cast<Shop*>(getChildByTag(TAG_SHOP_POPUP));
    if (shop && Shop::isLayerCreated) shop->getCoinAfterBuy();
}

// Gives the reward to a single receiver: the catch screen first, then the health popup, then the
// shop. They are found by tag, a missing one gives null, and with none of them open the call has
// no effect.
void MapLayer::deliverRewardVideo() {
    auto* catchHere = dynamic_cast<WumbletHitLayer*>(getChildByTag(TAG_CATCH_LAYER));
    auto* health = dynamic_cast<HealthPopup*>(getChildByTag(TAG_HEALTH_POPUP));
    auto* shop = dynamic_cast<Shop*>(getChildByTag(TAG_SHOP_POPUP));
    if (catchHere) catchHere->rewardFinished();
    else if (health) health->getRewardBottle();
    else if (Shop::isLayerCreated && shop) shop->RewardBonousCoin();
}
