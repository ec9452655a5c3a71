/*
 * Builds particle emitters and animated sprites and attaches them to a node chosen by the caller.
 * The rain, the sparkle burst and the rocket each check the node, and one helper turns a parameter
 * set made afresh into a child emitter. The rocket is split in two: actions on the sprite fly it,
 * hide it and burst it, while a timer on the holder removes it later. The star sparkle needs no
 * holder and keeps itself going through an action on the node.
 */
#include "app/AddAnimation.h"

#include <string>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/sys.h"

using namespace eng;

namespace {

constexpr char kStarPicture[] = "star_spark.png";
constexpr float kRocketRise = 200;
constexpr float kRocketFlight = 0.3f;
// Counted from the launch, not from the burst: the flight takes 0.3 s, so the hidden sprite stays
// in the node for about 4.7 s more.
constexpr float kRocketRemovalDelay = 5;
constexpr float kStarInterval = 0.6f;

// The rocket removals are timers on the holder; each needs a key of its own.
unsigned nextRocketKey = 0;

ParticleConfig rainConfig() {
    const Size win = Director::getInstance()->getWinSize();
    ParticleConfig c;
    c.totalParticles = 800;
    c.duration = 3;
    c.emissionRate = 200;
    // Together with the emitter's place at W/2 this covers the full width: for 800 units, 400 plus
    // or minus 400 gives 0 to 800.
    c.posVar = Vec2(win.width / 2, 0);
    c.gravity = Vec2(10, -10);
    c.speed = 150;
    c.speedVar = 60;
    c.angle = -90;
    c.angleVar = 5;
    c.radialAccel = 0;
    c.radialAccelVar = 1;
    c.tangentialAccel = 0;
    c.tangentialAccelVar = 1;
    c.life = 2.6f;
    c.lifeVar = 0.8f;
    c.startSize = 14;
    c.startSizeVar = 10;
    c.endSize = 10;
    c.endSizeVar = 8;
    c.startSpin = 0;
    c.startSpinVar = 80;
    c.endSpin = 0;
    c.endSpinVar = 100;
    c.startColor = {0.7f, 0.8f, 1.0f, 1.0f};
    c.startColorVar = {1, 1, 1, 1};
    c.endColor = {0.7f, 0.8f, 1.0f, 0.5f};
    c.endColorVar = {0, 0, 0, 0};
    c.endRadius = 35;  // radius mode only: no effect in gravity mode
    return c;
}

// The sparkle burst and the rocket's burst differ only in the (unused) end radius.
ParticleConfig burstConfig(float endRadius) {
    ParticleConfig c = AddAnimation::sparkleBurstConfig();
    c.endRadius = endRadius;
    return c;
}

void addEmitter(Node* node, const ParticleConfig& config, const Vec2& position) {
    ParticleSystem* emitter = ParticleSystem::createWithConfig(config);
    emitter->setTexture(kEffectParticlePicture);
    emitter->setPosition(position);
    node->addChild(emitter, 0);
}

bool haveNode(const Node* node, const char* effect) {
    if (node) return true;
    log("AddAnimation: no node for the %s, nothing added", effect);
    return false;
}

}  // namespace

AddAnimation* AddAnimation::create() { return createWith<AddAnimation>(); }

ParticleConfig AddAnimation::sparkleBurstConfig() {
    ParticleConfig c;
    c.totalParticles = 20;
    c.duration = 0.1f;
    c.emissionRate = 200;
    c.gravity = Vec2(0, 0);
    c.speed = 80;
    c.speedVar = 30;
    c.angle = 90;
    c.angleVar = 360;
    c.life = 0.8f;
    c.lifeVar = 0.2f;
    c.startSize = 18;
    c.startSizeVar = 20;
    c.endSize = 18;
    c.endSizeVar = 20;
    // Components of 255 lie far above the 0..1 scale: the sparks start white.
    c.startColor = {255, 255, 250, 255};
    c.startColorVar = {0.5f, 0.5f, 0.5f, 0};
    c.endColor = {0.5f, 0.5f, 0.5f, 0};
    c.endColorVar = {0.5f, 0.5f, 0.5f, 0};
    return c;
}

bool AddAnimation::init() { return Layer::init(); }

void AddAnimation::particalRain(Node* node) {
    if (!haveNode(node, "rain")) return;
    const Size win = Director::getInstance()->getWinSize();
    addEmitter(node, rainConfig(), Vec2(win.width / 2, win.height));
}

void AddAnimation::addSparking(Node* node, const Vec2& position) {
    if (!haveNode(node, "sparkle burst")) return;
    addEmitter(node, burstConfig(35), position);
}

void AddAnimation::addRoketAnimation(Node* node, const Vec2& position) {
    if (!haveNode(node, "rocket")) return;
    Sprite* rocket = Sprite::create(kEffectParticlePicture);
    rocket->setPosition(position);
    node->addChild(rocket, 0);

    // The drift is 0 to 9 units and only to the right: from (100, 50) the rocket ends between
    // (100, 250) and (109, 250).
    const float r = float(sys::lrand48() % 10);
    // The action belongs to a child of this node; a strong handle here would let the node be kept
    // alive by its own child.
    const Weak<Node> holder(node);
    rocket->runAction(Sequence::create(
        MoveTo::create(kRocketFlight, Vec2(position.x + r, position.y + kRocketRise)), Hide::create(),
        CallFuncN::create([holder](Node* sprite) {
            Node* parent = holder.get();
            if (!parent) return;
            const Vec2 top = sprite->getPosition() + Vec2(0, sprite->getContentSize().height / 2);
            addEmitter(parent, burstConfig(500), top);
        })));

    // A weak handle: the sprite may be gone (its node removed) before the holder's timer fires.
    const Weak<Node> sprite(rocket);
    scheduleOnce(
        [sprite](float) {
            if (Node* s = sprite.get()) s->removeFromParent();
        },
        kRocketRemovalDelay, "rocket_removal_" + std::to_string(nextRocketKey++));
}

// ---------------------------------------------------------------- star sparkle

abc* abc::create() {
    abc* starter = new abc();
    // Nobody owns the new object yet: it lives on only if showSparklingStars captures it before
    // the pool is drained.
    starter->autorelease();
    return starter;
}

void abc::showSparklingStars(Node* node) {
    if (!node) {
        log("abc: no node for the star sparkle");
        return;
    }
    // Percentages from 30 to 69 keep the stars around the middle: in a node 200 units wide, x runs
    // from 60 to 138.
    const float ax = float(30 + sys::lrand48() % 40);
    const float ay = float(30 + sys::lrand48() % 40);
    const float s = 0.4f + float(sys::lrand48() % 60) / 100.0f;

    const Size area = node->getContentSize();
    Sprite* star = Sprite::create(kStarPicture);
    star->setAnchorPoint(Vec2(0.5f, 0.45f));
    star->setOpacity(0);
    star->setScale(s);
    star->setPosition(Vec2(area.width * ax / 100, area.height * ay / 100));
    node->addChild(star, 0);
    // The star grows by 1.3 twice, so a scale of 0.5 ends at 0.845. It removes itself after 0.4 +
    // 0.4 + 0.3 = 1.1 s, and stars overlap because a new one comes every 0.6 s.
    star->runAction(Sequence::create(Spawn::create(ScaleBy::create(0.4f, 1.3f), FadeIn::create(0.3f)),
                                     ScaleBy::create(0.4f, 1.3f), FadeOut::create(0.3f), RemoveSelf::create()));

    // The pending pass holds the starter; removing the node's actions releases it.
    const Ptr<abc> self(this);
    // The chain hangs on the node's actions, so stopping those ends it, and a second call on the
    // same node starts a second chain beside the first.
    node->runAction(Sequence::create(DelayTime::create(kStarInterval),
                                     CallFuncN::create([self](Node* target) { self->showSparklingStars(target); })));
}
