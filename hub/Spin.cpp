/*
 * Runs the prize wheel over the map. submitCall draws the prize first and then computes the turn
 * that brings its segment to the top, so the animation shows a result that is already fixed. Timed
 * action sequences carry on from there: spinGift reveals the prize, grants it through giveGift and
 * finally closes through removeallLayers. prizeIndex links these steps, while granted_ and
 * stamped_ make sure that a granted prize also starts the cool-down, even when the layer leaves
 * early.
 */
#include "hub/Spin.h"

#include <cstdio>

#include "app/SoundController.h"
#include "app/TimeStamp.h"
#include "app/TouchBackdrop.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "engine/sys.h"
#include "hub/Layout.h"
#include "hub/MapLayer.h"

using eng::Vec2;

namespace {
using layout::store;
using layout::placeAt;
constexpr const char* kComic = "fonts/ComicSansMSBold_2266.ttf";
constexpr const char* kMarker = "fonts/Marker Felt2.ttf";
constexpr const char* kObelix = "fonts/ObelixPro-cyr.ttf";
constexpr int kSegments = 6;

// One wheel segment: the first five fields place its picture and caption, the rest say what it
// grants and which counter of the map shows it. Its index also selects the gift picture.
struct Segment {
    const char* caption;
    float captionSize;
    Vec2 centre;  ///< fractions of the wheel picture
    float rotation;
    float captionX;  ///< fraction of the segment picture's width
    const char* prize;
    const char* key;
    int amount;
    eng::Label* MapLayer::*label;
};

// Segment k sits at 60 x (6 - k) degrees clockwise from the top.
const Segment kTable[kSegments] = {
    {"8Balls", 15, {0.5f, 0.78f}, 0, 0.5f, "8 Balls", "numberOfBalls", 8, &MapLayer::ballCountLabel},
    {"500Gold", 12, {0.25f, 0.65f}, 300, 0.47f, "500 Gold", "total_count_coin", 500, &MapLayer::coinCountLabel},
    {"Health", 15, {0.25f, 0.37f}, 240, 0.53f, "1 Health", "numberOfhBotels", 1, &MapLayer::bottleCountLabel},
    {"100Gold", 15, {0.5f, 0.2f}, 180, 0.5f, "100 gold ", "total_count_coin", 100, &MapLayer::coinCountLabel},
    {"2Balls", 15, {0.75f, 0.35f}, 120, 0.47f, "2 Balls", "numberOfBalls", 2, &MapLayer::ballCountLabel},
    {"1000Gold", 12, {0.75f, 0.63f}, 60, 0.5f, "1000 Gold", "total_count_coin", 1000, &MapLayer::coinCountLabel},
};
// The order the segments are added to the wheel.
constexpr int kAddOrder[kSegments] = {0, 5, 4, 3, 2, 1};

std::string picture(const char* format, int k) {
    // A name longer than 63 characters would be cut off by snprintf. The format must hold exactly
    // one integer: k = 3 turns "spin/gift%d.png" into "spin/gift3.png".
    char name[64];
    std::snprintf(name, sizeof name, format, k);
    return name;
}
}  // namespace

bool Spin::isLayerCreated = false;

Spin::Spin() {
    isLayerCreated = false;
    visibleSize = eng::Director::getInstance()->getVisibleSize();
    visibleOrigin = eng::Director::getInstance()->getVisibleOrigin();
    // Copied from the table so that the name shown at the reveal and the grant share one index.
    for (int k = 0; k < kSegments; ++k) prizeNames[k] = kTable[k].prize;
}

Spin::~Spin() { isLayerCreated = false; }

Spin* Spin::create() { return eng::createWith<Spin>(); }

eng::Scene* Spin::createScene() {
    eng::Scene* s = eng::Scene::create();
    if (Spin* wheel = create()) s->addChild(wheel);
    return s;
}

bool Spin::init() {
    isLayerCreated = true;
    if (!eng::Layer::init()) return false;

    backdrop = TouchColor::createLayer(eng::Color4B(0, 0, 0, 200));
    if (!backdrop) return false;
    addChild(backdrop, 300);
    // The wheel, its frame and the buttons live on a panel of their own, so raysRotate can take
    // them away together while the backdrop stays for the prize.
    wheelPanel = eng::LayerColor::create(eng::Color4B(0, 0, 0, 100));
    backdrop->addChild(wheelPanel);
    isClosing = true;

    wheelSprite = eng::Sprite::create("spin/bg_nb.png");
    placeAt(wheelSprite, backdrop, 0.5f, 0.6f);
    wheelSprite->setScale(1.3f);
    wheelPanel->addChild(wheelSprite, 1);
    for (int k : kAddOrder) {
        const Segment& seg = kTable[k];
        eng::Sprite* piece = eng::Sprite::create(picture("spin/gift%d.png", k));
        placeAt(piece, wheelSprite, seg.centre.x, seg.centre.y);
        piece->setRotation(seg.rotation);
        eng::Label* caption = eng::Label::createWithTTF(seg.caption, kComic, seg.captionSize);
        caption->setTextColor(eng::Color4B(102, 0, 0, 255));
        placeAt(caption, piece, seg.captionX, -0.02f);
        piece->addChild(caption);
        // A child of the wheel, so pictures and captions turn with it.
        wheelSprite->addChild(piece);
    }

    // Added to the panel and not to the wheel, so the frame stands still in front while the wheel
    // turns behind it.
    eng::Sprite* frame = eng::Sprite::create("spin/wheel-game6.png");
    placeAt(frame, wheelPanel, 0.5f, 0.6f);
    wheelPanel->addChild(frame, 100);

    spinNowButton = eng::MenuItemImage::create("home_play.png", "home_play.png", [this](eng::Ref* s) { submitCall(s); });
    placeAt(spinNowButton, wheelPanel, 0.5f, 0.25f);
    eng::Label* spinCaption = eng::Label::createWithTTF("SPIN", kObelix, 35);
    spinCaption->setTextColor(eng::Color4B::WHITE);
    spinCaption->enableOutline(eng::Color4B::BLACK, 2);
    placeAt(spinCaption, spinNowButton, 0.5f, 0.5f);
    spinNowButton->addChild(spinCaption);

    closeButton = eng::MenuItemImage::create("graphic/cross button.png", "graphic/cross button.png",
                                             [this](eng::Ref* s) { backbtnCall(s); });
    placeAt(closeButton, wheelPanel, 0.8f, 0.95f);

    eng::Menu* menu = eng::Menu::create(spinNowButton, closeButton);
    menu->setPosition(0, 0);
    wheelPanel->addChild(menu, 1);
    return true;
}

// Null when the wheel sits in its own scene; callers then skip what needs the map.
MapLayer* Spin::map() const { return dynamic_cast<MapLayer*>(getParent()); }

// ---------------------------------------------------------------- the spin

void Spin::submitCall(eng::Ref*) {
    if (spun_) return;  // one spin per opening
    spun_ = true;
    SoundController::playEffectSound(8);
    spinNowButton->setEnabled(false);
    isClosing = false;
    // Four full turns on top of the aiming angle, which lengthen the spin without changing where
    // it stops.
    extraTurn = 1440;

    // Segment 5 has a grant but is never drawn.
    prizeIndex = int(eng::sys::lrand48() % 5);
    // Segment k rests 60 x (6 - k) degrees clockwise, so another 60 x k brings it to 360, the top.
    // Segment 2 rests at 240 and needs 120.
    targetAngle = 60 * prizeIndex;
    currentAngle = int(wheelSprite->getRotation()) % 360;
    complementAngle = 360 - currentAngle;
    // The added 360 keeps the difference from going negative before the remainder is taken: target
    // 0 with the wheel at 300 gives 60. A fresh wheel is at 0, so segment 2 turns 120 + 1440 =
    // 1560 degrees in all.
    rawTurn = targetAngle - currentAngle + 360;
    turnAngle = rawTurn % 360;

    wheelSprite->runAction(eng::Sequence::create(
        eng::EaseCircleInOut(eng::RotateBy::create(5, float(turnAngle + extraTurn))), eng::DelayTime::create(1.5f),
        eng::CallFunc::create([this] { spinGift(); })));
}

void Spin::spinGift() {
    prizePanel = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0));
    backdrop->addChild(prizePanel, 100);
    // Runs on prizePanel, because the wheel is removed during the reveal and its actions would end
    // with it. The grant comes 0.3 seconds after the reveal starts, the closing 3 seconds later.
    prizePanel->runAction(eng::Sequence::create(
        eng::CallFunc::create([this] { spritegiftMove(); }), eng::DelayTime::create(0.3f),
        eng::CallFunc::create([this] { giveGift(); }), eng::DelayTime::create(3),
        eng::CallFunc::create([this] { removeallLayers(); })));
}

void Spin::spritegiftMove() {
    SoundController::playEffectSound(11);
    eng::Label* title = eng::Label::createWithTTF("YOU HAVE GOT", kMarker, 50);
    title->setTextColor(eng::Color4B::WHITE);
    placeAt(title, prizePanel, 0.5f, 0.9f);
    prizePanel->addChild(title);
    // An index outside the table gives an empty name here, and giveGift then grants nothing.
    const std::string name = prizeIndex >= 0 && prizeIndex < kSegments ? prizeNames[prizeIndex] : std::string();
    eng::Label* prize = eng::Label::createWithTTF(name, kMarker, 50);
    prize->setTextColor(eng::Color4B::WHITE);
    placeAt(prize, prizePanel, 0.5f, 0.81f);
    prizePanel->addChild(prize);

    eng::Sprite* gift = eng::Sprite::create(picture("spin/gift%d.png", prizeIndex));
    placeAt(gift, prizePanel, 0.5f, 0.6f);
    prizePanel->addChild(gift, 2);
    const eng::Size s = prizePanel->getContentSize();
    // The gift starts at 0.6 of the height, where the wheel's centre is, then moves to the middle
    // and grows. Only when it has arrived is the wheel taken away.
    gift->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(0.3f, Vec2(0.5f * s.width, 0.5f * s.height)), eng::ScaleTo::create(0.3f, 2.2f)),
        eng::CallFunc::create([this] { raysRotate(); })));

    eng::Sprite* rays = eng::Sprite::create("win Animation Effect white.png");
    placeAt(rays, prizePanel, 0.5f, 0.5f);
    // Starts invisible so that the fade has something to do. Fading and turning are started as two
    // separate actions to run side by side; the endless rotation could not be followed by another
    // step.
    rays->setOpacity(0);
    prizePanel->addChild(rays, 1);
    rays->runAction(eng::FadeIn::create(0.3f));
    rays->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.2f, 360)));
}

void Spin::raysRotate() {
    if (!wheelPanel) return;
    // The rays already turn by themselves; this step removes the wheel. The pointers are cleared
    // because their nodes go with the panel, and the test above makes a second call harmless.
    wheelPanel->removeFromParent();
    wheelPanel = nullptr;
    wheelSprite = nullptr;
    spinNowButton = nullptr;
    closeButton = nullptr;
}

void Spin::giveGift() {
    MapLayer* onMap = map();
    if (!onMap) {
        eng::log("spin: no map to grant the prize on");
        return;
    }
    if (prizeIndex < 0 || prizeIndex >= kSegments) {
        eng::log("spin: prize index %d grants nothing", prizeIndex);
        return;
    }
    const Segment& seg = kTable[prizeIndex];
    // Bottles count from the map's own number when the key was never written.
    const int base = seg.label == &MapLayer::bottleCountLabel ? onMap->bottleCount : 0;
    // With 1,200 coins stored, the 500 Gold segment writes 1,700. With no bottle key yet and 3
    // bottles on the map, Health writes 4.
    const int value = store()->getIntegerForKey(seg.key, base) + seg.amount;
    store()->setIntegerForKey(seg.key, value);
    if (eng::Label* counter = onMap->*seg.label) counter->setString(std::to_string(value));
    // Set only after the prize is stored, so onExit owes no cool-down for a spin that granted
    // nothing.
    granted_ = true;
}

void Spin::stampCooldown(MapLayer* onMap) {
    // Marks the stamp as done, so onExit does not write a later time over it. The key and the time
    // go in before spinTimer is called, so the map's timer can find both.
    stamped_ = true;
    store()->setBoolForKey("btnClicked", true);
    stamp::writeNow("TIME_FOR_SPIN_START");
    onMap->spinTimer();
}

void Spin::removeallLayers() {
    MapLayer* onMap = map();
    if (!onMap) {
        eng::log("spin: no map to stamp the cool-down on");
        return;
    }
    stampCooldown(onMap);
    if (onMap->spinIcon) onMap->spinIcon->setTexture("spin/disableSpin.png");
    // Last, since it takes the layer off the map.
    layerRemove();
}

void Spin::backbtnCall(eng::Ref*) { layerRemove(); }

void Spin::layerRemove() {
    isClosing = true;
    // Shared by the close button and the end of a spin. It puts the map's icons back in their
    // resting places but stamps nothing itself; that is left to removeallLayers and onExit.
    if (MapLayer* onMap = map()) {
        if (onMap->spinIcon && onMap->spinButton) {
            placeAt(onMap->spinIcon, onMap->spinButton, 0.5f, 0.6f);
            onMap->spinIcon->setScale(1.4f);
        }
        if (onMap->mapIcon && onMap->mapButton) {
            placeAt(onMap->mapIcon, onMap->mapButton, 0.5f, 0.8f);
            onMap->mapIcon->setScale(1.4f);
        }
    }
    removeFromParent();
}

// Covers the 3 seconds between the grant and removeallLayers: if the layer leaves the tree in that
// time, the cool-down still starts. After a normal finish stamped_ is already set and this adds
// nothing.
void Spin::onExit() {
    // Only on a live map in the running tree (children exit before their parent, so a scene that
    // goes as a whole still stamps).
    if (granted_ && !stamped_) {
        MapLayer* onMap = map();
        if (onMap && onMap->isRunning()) stampCooldown(onMap);
    }
    eng::Layer::onExit();
}
