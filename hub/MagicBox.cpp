/*
 * Plays the gift box popup as a timed show over a dimmed backdrop, ending in one prize.
 * initComponent sets the box at the map's tap point and flies it inwards; a tap enters boxGiftGet,
 * which locks the box and queues the later steps on the backdrop. Those steps hand state on
 * through tappedItem, boxSkeleton and prizeIndex, so their order matters: the prize is drawn
 * before it is granted and named. The map is found through the parent node, so the popup must be
 * added to it before initComponent runs.
 */
#include "hub/MagicBox.h"

#include <cstdio>

#include "app/SoundController.h"
#include "app/TouchBackdrop.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "engine/sys.h"
#include "hub/Layout.h"
#include "hub/MapLayer.h"

using eng::Vec2;

namespace {
using layout::store;
constexpr const char* kMarker = "fonts/Marker Felt2.ttf";
constexpr int kSkeletonTag = 50;
constexpr int kPrizes = 4;

// One grant. The label is a pointer to a MapLayer member, so the table can be constant while the
// map it applies to is looked up at grant time.
struct Prize {
    const char* key;
    int amount;
    eng::Label* MapLayer::*label;
};

// Indexed by prizeIndex in the same order as prizeNames, so a row changed here needs its caption
// changed there. Index 1 adds 200 to "total_count_coin" and is announced as "200 Gold".
const Prize kTable[kPrizes] = {
    {"numberOfBalls", 3, &MapLayer::ballCountLabel},
    {"total_count_coin", 200, &MapLayer::coinCountLabel},
    {"numberOfhBotels", 1, &MapLayer::bottleCountLabel},
    {"numberOfBalls", 2, &MapLayer::ballCountLabel},
};

struct Burst {
    const char* texture;
    float rise;  ///< above the tapped box
    float spinVar;
};
const Burst kBursts[2] = {{"gift/10.png", 120, 1000}, {"gift/11.png", 140, 400}};

Vec2 at(const eng::Node* parent, float fx, float fy) {
    const eng::Size s = parent->getContentSize();
    return Vec2(s.width * fx, s.height * fy);
}

eng::Label* whiteText(const std::string& text, float size) {
    eng::Label* l = eng::Label::createWithTTF(text, kMarker, size);
    l->setTextColor(eng::Color4B::WHITE);
    return l;
}

// At 2000 particles a second the 100 particles are out after about 0.05 s, which gives a blast
// rather than a stream.
eng::ParticleSystem* burst(const Burst& b, Vec2 from) {
    eng::ParticleSystem* p = eng::ParticleFireworks::createWithTotalParticles(100);
    p->setTexture(b.texture);
    p->setPosition(from + Vec2(10, b.rise));
    // Variances on a 0..255 scale against colours of 0..1: random saturated colours.
    p->setStartColorVar(eng::Color4F(255, 200, 0, 255));
    p->setEndColorVar(eng::Color4F(255, 209, 26, 255));
    p->setSpeedVar(1000);
    p->setStartSizeVar(20);
    p->setEndSizeVar(45);
    p->setLifeVar(1);
    p->setEmissionRate(2000);
    p->setStartSpinVar(b.spinVar);
    p->setEndSpinVar(b.spinVar);
    p->setDuration(1);
    return p;
}
}  // namespace

bool MagicBox::isLayerCreated = false;

// Clears the flag, which init sets again once the base layer is ready. Callers therefore test
// isLayerCreated before they create a popup, as the map's openGiftBox does.
MagicBox::MagicBox() {
    isLayerCreated = false;
    visibleSize = eng::Director::getInstance()->getVisibleSize();
    visibleOrigin = eng::Director::getInstance()->getVisibleOrigin();
}

MagicBox::~MagicBox() { isLayerCreated = false; }

MagicBox* MagicBox::create() { return eng::createWith<MagicBox>(); }

// The popup comes without content until initComponent is called. Its parent is a plain scene, so
// map() gives null and no prize is granted.
eng::Scene* MagicBox::createScene() {
    eng::Scene* s = eng::Scene::create();
    if (MagicBox* popup = create()) s->addChild(popup);
    return s;
}

bool MagicBox::init() {
    if (!eng::Layer::init()) return false;
    isLayerCreated = true;
    return true;
}

// Looked up at each call; null before the popup has a parent or when the parent is not a map.
MapLayer* MagicBox::map() const { return dynamic_cast<MapLayer*>(getParent()); }

void MagicBox::initComponent() {
    if (backdrop) {
        eng::log("gift box: the popup is built already");
        return;
    }
    backdrop = TouchColor::createLayer(eng::Color4B(0, 0, 0, 0));
    if (!backdrop) return;
    addChild(backdrop, 30);
    dimLayer = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0));
    backdrop->addChild(dimLayer);
    dimLayer->runAction(eng::FadeTo::create(0.35f, 200));

    MapLayer* onMap = map();
    if (!onMap) eng::log("gift box: no map; the box starts at the centre");
    // openGiftBox stores the tap point before it builds the popup, so the flight starts where the
    // map's box stood.
    const Vec2 start = onMap ? onMap->giftBoxTapPoint : at(backdrop, 0.5f, 0.5f);
    giftItem = eng::MenuItem::create([this](eng::Ref* s) { boxGiftGet(s); });
    giftItem->setPosition(start);
    // The item has no picture, so this size is what makes it tappable; the visible box is the
    // skeleton child added below.
    giftItem->setContentSize(eng::Size(150, 150));
    giftItem->setAnchorPoint(Vec2(0.35f, 0));

    eng::SkeletonAnimation* box = eng::SkeletonAnimation::createWithJsonFile("gift/giftBox.json", "gift/giftBox.atlas", 1);
    box->setAnimation(1, "idle", true);
    box->setScale(0.5f);
    box->setPosition(0.5f * giftItem->getContentSize().width, 0);
    // animateGift finds the skeleton again by this tag.
    giftItem->addChild(box, 0, kSkeletonTag);

    giftItem->runAction(
        eng::Spawn::create(eng::MoveTo::create(0.5f, at(backdrop, 0.46f, 0.3f)), eng::ScaleTo::create(0.5f, 1.2f)));

    eng::Menu* menu = eng::Menu::create(giftItem);
    menu->setPosition(0, 0);
    backdrop->addChild(menu, 1020);
}

// ---------------------------------------------------------------- opening

void MagicBox::boxGiftGet(eng::Ref* sender) {
    if (!giftItem) {
        eng::log("gift box: no box to open (initComponent was not called)");
        return;
    }
    // A second tap would queue a second sequence and grant twice.
    if (opened_) return;
    opened_ = true;
    giftItem->setEnabled(false);
    tappedItem = dynamic_cast<eng::MenuItem*>(sender);
    if (!tappedItem) tappedItem = giftItem;
    // Counted from the tap: box opens at 0 s, fireworks at 0.3 s, prize drawn at 0.5 s, skeleton
    // removed at 2.5 s, prize granted at 3.5 s.
    backdrop->runAction(eng::Sequence::create(
        eng::CallFunc::create([this] { animateGift(); }), eng::DelayTime::create(0.3f),
        eng::CallFunc::create([this] { particleLeak(); }), eng::DelayTime::create(0.2f),
        eng::CallFunc::create([this] { openGifts(); }), eng::DelayTime::create(2.0f),
        eng::CallFunc::create([this] { removeGiftThreds(); }), eng::DelayTime::create(1.0f),
        eng::CallFunc::create([this] { giftRecieve(); })));
}

void MagicBox::animateGift() {
    boxSkeleton = dynamic_cast<eng::SkeletonAnimation*>(tappedItem->getChildByTag(kSkeletonTag));
    if (boxSkeleton) boxSkeleton->setAnimation(1, "death", false);
    else eng::log("gift box: the tapped box has no skeleton");
}

void MagicBox::particleLeak() {
    SoundController::playEffectSound(3);
    const Vec2 from = tappedItem->getPosition();
    fireworkA = burst(kBursts[0], from);
    fireworkB = burst(kBursts[1], from);
    backdrop->addChild(fireworkA, 20);
    backdrop->addChild(fireworkB, 20);
}

void MagicBox::openGifts() {
    // Prize 3 has a grant but is never drawn.
    prizeIndex = int(eng::sys::lrand48() % 3);
    char name[64];
    std::snprintf(name, sizeof name, "spin/giftget/gift%d.png", prizeIndex);
    eng::Sprite* gift = eng::Sprite::create(name);
    gift->setPosition(at(backdrop, 0.5f, 0.4f));
    // Depth 1000 lies under the box's menu at 1020 and over the rays at 500, so the gift rises
    // from behind the box.
    backdrop->addChild(gift, 1000);
    gift->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(1.5f, at(backdrop, 0.5f, 0.6f)), eng::ScaleTo::create(1.5f, 2.2f)),
        eng::CallFunc::create([this] { moveRays(); })));
}

void MagicBox::moveRays() {
    eng::Sprite* rays = eng::Sprite::create("win Animation Effect white.png");
    rays->setPosition(at(backdrop, 0.5f, 0.57f));
    rays->setOpacity(0);
    backdrop->addChild(rays, 500);
    rays->runAction(eng::FadeIn::create(1.2f));
    rays->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.2f, 360)));
}

// Takes away the skeleton and leaves its menu item, already disabled, in place. The pointer is
// cleared because the node may be gone.
void MagicBox::removeGiftThreds() {
    if (boxSkeleton) boxSkeleton->removeFromParent();
    boxSkeleton = nullptr;
}

// Adds the drawn amount to the stored count first and then shows the same number on the map's
// counter.
void MagicBox::grant() {
    MapLayer* onMap = map();
    if (!onMap) {
        eng::log("gift box: no map to grant the prize on");
        return;
    }
    if (prizeIndex < 0 || prizeIndex >= kPrizes) {
        eng::log("gift box: prize index %d grants nothing", prizeIndex);
        return;
    }
    const Prize& p = kTable[prizeIndex];
    // Bottles count from the map's own number when the key was never written.
    const int base = p.label == &MapLayer::bottleCountLabel ? onMap->bottleCount : 0;
    // The base counts only while the key is missing: with no bottle key and bottleCount 2, one
    // bottle gives 3. A stored value takes precedence over it.
    const int value = store()->getIntegerForKey(p.key, base) + p.amount;
    store()->setIntegerForKey(p.key, value);
    if (eng::Label* counter = onMap->*p.label) counter->setString(std::to_string(value));
}

// Grants before any text is built, so the prize does not depend on the button being tapped.
void MagicBox::giftRecieve() {
    grant();
    eng::Label* title = whiteText("YOU HAVE GOT", 40);
    title->setPosition(at(backdrop, 0.5f, 0.35f));
    backdrop->addChild(title);
    const std::string name = prizeIndex >= 0 && prizeIndex < kPrizes ? prizeNames[prizeIndex] : std::string();
    eng::Label* prize = whiteText(name, 45);
    prize->setPosition(at(backdrop, 0.5f, 0.29f));
    backdrop->addChild(prize);

    eng::MenuItemImage* thanks =
        eng::MenuItemImage::create("thankYou.png", "thankYou.png", [this](eng::Ref* s) { thanqButtonCall(s); });
    thanks->setPosition(at(backdrop, 0.5f, 0.2f));
    eng::Label* caption = whiteText("Thank-You", 30);
    caption->setPosition(at(thanks, 0.5f, 0.5f));
    thanks->addChild(caption);
    eng::Menu* menu = eng::Menu::create(thanks);
    menu->setPosition(0, 0);
    backdrop->addChild(menu, 100);
    thanks->setOpacity(0);
    thanks->runAction(eng::FadeIn::create(0.5f));
}

// Once the popup is destroyed its destructor clears isLayerCreated, which lets the map open the
// next box.
void MagicBox::thanqButtonCall(eng::Ref*) { removeFromParent(); }
