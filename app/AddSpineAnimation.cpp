/*
 * Loads skeleton figures and sets them going on a layer. Each one is loaded from its file pair,
 * gets its animation on track 0 and is then placed, which makes it a child of the layer. The plain
 * figures loop at once, while the fish, the camel and the bird play a single pass first and queue
 * the loop behind it. The bird and the shark also run two endless actions side by side, one for
 * the path and one for the turning, which stay in step only because their periods are equal.
 */
#include "app/AddSpineAnimation.h"

#include <string>

#include "engine/action.h"
#include "engine/skeleton.h"
#include "engine/sys.h"

using namespace eng;

namespace {

constexpr float kBirdLeg = 22.4f;
// This and the turn must add up to the leg, 22.2 + 0.2 = 22.4 s; otherwise the turns drift away
// from the ends of the path.
constexpr float kBirdTurnAfter = 22.2f;
constexpr float kBirdTurn = 0.2f;
constexpr float kSharkLeg = 8;
constexpr float kSharkFade = 1.5f;
constexpr float kSharkShown = 5;
constexpr uint8_t kSharkOpacity = 180;

}  // namespace

AddSpineAnimation* AddSpineAnimation::create() { return createWith<AddSpineAnimation>(); }

bool AddSpineAnimation::init() { return Layer::init(); }

SkeletonAnimation* AddSpineAnimation::load(const char* name, float scale) {
    const std::string base(name);
    return SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas", scale);
}

void AddSpineAnimation::place(SkeletonAnimation* figure, const Vec2& position) {
    figure->setPosition(position);
    addChild(figure, 0);
}

// Returns the figure already added, so that a caller can still adjust it, as addUllu does with the
// rotation and addSmoke with the opacity.
SkeletonAnimation* AddSpineAnimation::addLooped(const char* name, float scale, const Vec2& position) {
    SkeletonAnimation* figure = load(name, scale);
    figure->setAnimation(0, kAnimation, true);
    place(figure, position);
    return figure;
}

void AddSpineAnimation::addBagula(const Vec2& position) { addLooped("Bagula", 0.15f, position); }
void AddSpineAnimation::addKekda(const Vec2& position) { addLooped("Kekda", 0.3f, position); }
void AddSpineAnimation::addHathi(const Vec2& position) { addLooped("Hathi", 0.7f, position); }
void AddSpineAnimation::addPig(const Vec2& position) { addLooped("Pig", 0.4f, position); }
void AddSpineAnimation::addChakki(const Vec2& position) { addLooped("Chakki", 0.7f, position); }

void AddSpineAnimation::addUllu(const Vec2& position) { addLooped("ullu", 1.0f, position)->setRotation(-4); }

void AddSpineAnimation::addSmoke(const Vec2& position) { addLooped("smoke", 0.25f, position)->setOpacity(150); }

SkeletonAnimation* AddSpineAnimation::addJumpFish(const Vec2& position) {
    SkeletonAnimation* fish = load("New Fish_jump", 0.2f);
    fish->setAnimation(0, kAnimation, false);
    fish->addAnimation(0, kAnimation, true, kRestDelay);
    place(fish, position);
    return fish;
}

void AddSpineAnimation::addCamel(const Vec2& position) {
    SkeletonAnimation* camel = load("Camel Animation", 0.2f);
    camel->setAnimation(0, kAnimation, false);
    camel->addAnimation(0, kAnimation, true, kRestDelay);
    place(camel, position);
}

void AddSpineAnimation::AddFlyingBird(const Vec2& from, const Vec2& to) {
    SkeletonAnimation* bird = load("Flying Bird", 0.3f);
    bird->setAnimation(0, kAnimation, false);
    // A rest of 0 to 0.49 s before the loop.
    bird->addAnimation(0, kAnimation, true, float(sys::lrand48() % 50) / 100.0f);
    place(bird, from);
    // The two moves cancel out, so the path does not drift over the rounds: from (0, 100) to (800,
    // 100) it goes +800, then -800.
    bird->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(kBirdLeg, to - from), MoveBy::create(kBirdLeg, from - to))));
    // Turning takes the last 0.2 s of each leg.
    bird->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(kBirdTurnAfter), ScaleBy::create(kBirdTurn, -1, 1))));
}

void AddSpineAnimation::AddShark(const Vec2& from, const Vec2& to) {
    SkeletonAnimation* shark = load("shark_animation", 0.5f);
    shark->setAnimation(0, kAnimation, true);
    // Starts unseen, so the first fade-in begins from nothing like the later ones, which follow a
    // fade-out.
    shark->setOpacity(0);
    place(shark, from);
    shark->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(kSharkLeg, to - from), MoveBy::create(kSharkLeg, from - to))));
    // 1.5 + 5 + 1.5 s: one appearance per leg, turning while unseen.
    shark->runAction(RepeatForever::create(Sequence::create(FadeTo::create(kSharkFade, kSharkOpacity),
                                                            DelayTime::create(kSharkShown),
                                                            FadeOut::create(kSharkFade), FlipXInstant())));
}
