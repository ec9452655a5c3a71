// Effect layers: every emitter's parameters, how the rain, the water, the rocket and the star
// sparkle run and end, the figures of the decorative layer, and the demo scenes.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/AddAnimation.h"
#include "app/AddSpineAnimation.h"
#include "app/Common.h"
#include "app/EffectsDemo.h"
#include "app/GameApplication.h"
#include "engine/files.h"
#include "engine/sprite.h"
#include "support/media_fixtures.h"
#include "support/stage.h"

using namespace eng;

namespace {

// Runs the particle, sprite and skeleton effects on a simulated stage and checks them at chosen
// moments of their lives. The fixtures put a root layer on a running scene; a test starts an
// effect on a node, advances the clock and finds the results by searching that node's children.
// Random draws come from one shared source, which tests seed or script before starting an effect
// so that positions and delays can be predicted. Expected emitter settings are built by small
// functions and compared field by field. The last test opens each demo scene on a stage of its
// own.
constexpr float W = 768, H = 1024;  // the stage's design size

test::StageOptions withAssets() {
    test::StageOptions options;
    options.assets = true;
    return options;
}

// Common ground for the effect tests: a running scene with one empty layer. The member order
// matters, since media is constructed before stage and destroyed after it.
class EffectsTest : public ::testing::Test {
protected:
    test::MediaReset media;
    test::Stage stage{withAssets()};
    Scene* scene = nullptr;
    Layer* root = nullptr;  // the node the effects are added to

    void SetUp() override {
        scene = Scene::create();
        root = Layer::create();
        scene->addChild(root);
        stage.run(scene);
    }

    /// Draws scripted for lrand48, in order; 0 once they run out.
    void scriptDraws(std::vector<long> draws) {
        // The queue is held by a shared pointer because the source outlives this call and may be
        // copied as a function object; all copies then take from the same queue.
        auto queue = std::make_shared<std::deque<long>>(draws.begin(), draws.end());
        sys::setRandomSource([queue] {
            // The literal is a long so that both returns deduce the same type; a plain 0 would not
            // compile beside the long below.
            if (queue->empty()) return 0L;
            long v = queue->front();
            queue->pop_front();
            return v;
        });
    }

    // Looks at direct children only, in child order, and also accepts classes derived from T.
    // Effects nested deeper are not found.
    template <class T>
    std::vector<T*> childrenOf(const Node* node) const {
        std::vector<T*> out;
        for (Node* c : node->getChildren())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    // Picks sprites by picture file, which is how the tests reach sprites that the effects create
    // without returning them.
    std::vector<Sprite*> spritesNamed(const Node* node, const std::string& file) const {
        std::vector<Sprite*> out;
        for (Sprite* s : childrenOf<Sprite>(node))
            if (s->getFileName() == file) out.push_back(s);
        return out;
    }
};

// Compares the channels separately with float tolerance. The label says which of the four colours
// failed, since the reported line is the same for all of them.
void expectColor(Color4F actual, Color4F expected, const char* what) {
    EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
    EXPECT_FLOAT_EQ(actual.g, expected.g) << what;
    EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
    EXPECT_FLOAT_EQ(actual.a, expected.a) << what;
}

// Takes the actual settings first and the expected ones second. Fields that an expectation
// function does not set are compared too, against the defaults of ParticleConfig, so a stray
// setting in an effect shows up here.
void expectConfig(const ParticleConfig& a, const ParticleConfig& e) {
    EXPECT_EQ(a.totalParticles, e.totalParticles);
    EXPECT_FLOAT_EQ(a.duration, e.duration);
    EXPECT_FLOAT_EQ(a.emissionRate, e.emissionRate);
    EXPECT_EQ(a.sourcePosition, e.sourcePosition);
    EXPECT_EQ(a.posVar, e.posVar);
    EXPECT_FLOAT_EQ(a.gravity.x, e.gravity.x);
    EXPECT_FLOAT_EQ(a.gravity.y, e.gravity.y);
    EXPECT_FLOAT_EQ(a.speed, e.speed);
    EXPECT_FLOAT_EQ(a.speedVar, e.speedVar);
    EXPECT_FLOAT_EQ(a.angle, e.angle);
    EXPECT_FLOAT_EQ(a.angleVar, e.angleVar);
    EXPECT_FLOAT_EQ(a.radialAccel, e.radialAccel);
    EXPECT_FLOAT_EQ(a.radialAccelVar, e.radialAccelVar);
    EXPECT_FLOAT_EQ(a.tangentialAccel, e.tangentialAccel);
    EXPECT_FLOAT_EQ(a.tangentialAccelVar, e.tangentialAccelVar);
    EXPECT_FLOAT_EQ(a.life, e.life);
    EXPECT_FLOAT_EQ(a.lifeVar, e.lifeVar);
    EXPECT_FLOAT_EQ(a.startSize, e.startSize);
    EXPECT_FLOAT_EQ(a.startSizeVar, e.startSizeVar);
    EXPECT_FLOAT_EQ(a.endSize, e.endSize);
    EXPECT_FLOAT_EQ(a.endSizeVar, e.endSizeVar);
    EXPECT_FLOAT_EQ(a.startSpin, e.startSpin);
    EXPECT_FLOAT_EQ(a.startSpinVar, e.startSpinVar);
    EXPECT_FLOAT_EQ(a.endSpin, e.endSpin);
    EXPECT_FLOAT_EQ(a.endSpinVar, e.endSpinVar);
    expectColor(a.startColor, e.startColor, "start colour");
    expectColor(a.startColorVar, e.startColorVar, "start colour variance");
    expectColor(a.endColor, e.endColor, "end colour");
    expectColor(a.endColorVar, e.endColorVar, "end colour variance");
    EXPECT_FLOAT_EQ(a.endRadius, e.endRadius);
    EXPECT_FLOAT_EQ(a.endRadiusVar, e.endRadiusVar);
    EXPECT_EQ(a.additive, e.additive);
}

// Expected settings of both the star sparkle burst and the rocket burst, which differ only in the
// end radius (35 and 500). 200 particles a second for 0.1 s gives exactly the 20 allowed.
ParticleConfig burst(float endRadius) {
    ParticleConfig c;
    c.totalParticles = 20;
    c.duration = 0.1f;
    c.emissionRate = 200;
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
    c.startColor = {255, 255, 250, 255};
    c.startColorVar = {0.5f, 0.5f, 0.5f, 0};
    c.endColor = {0.5f, 0.5f, 0.5f, 0};
    c.endColorVar = {0.5f, 0.5f, 0.5f, 0};
    c.endRadius = endRadius;
    return c;
}

// Expected settings of the rain. It emits 200 drops a second for 3 s, 600 in all, so the limit of
// 800 is not reached. A drop lives at most 2.6 + 0.8 = 3.4 s, which sets how long a test must wait
// for the screen to empty.
ParticleConfig rain() {
    ParticleConfig c;
    c.totalParticles = 800;
    c.duration = 3;
    c.emissionRate = 200;
    // The emitter stands at W / 2, so a spread of W / 2 to each side covers x from 0 to 768.
    c.posVar = Vec2(W / 2, 0);
    c.gravity = Vec2(10, -10);
    c.speed = 150;
    c.speedVar = 60;
    c.angle = -90;
    c.angleVar = 5;
    c.radialAccelVar = 1;
    c.tangentialAccelVar = 1;
    c.life = 2.6f;
    c.lifeVar = 0.8f;
    c.startSize = 14;
    c.startSizeVar = 10;
    c.endSize = 10;
    c.endSizeVar = 8;
    c.startSpinVar = 80;
    c.endSpinVar = 100;
    c.startColor = {0.7f, 0.8f, 1.0f, 1.0f};
    c.startColorVar = {1, 1, 1, 1};
    c.endColor = {0.7f, 0.8f, 1.0f, 0.5f};
    c.endColorVar = {0, 0, 0, 0};
    c.endRadius = 35;
    return c;
}

// Expected settings of the water. The jet and its pull point up here, and the emitter's rotation
// of 180 turns both downwards. At 200 a second and a mean life of 1.25 s about 250 particles are
// alive, which is also the limit.
ParticleConfig water() {
    ParticleConfig c;
    c.totalParticles = 250;
    // A duration of -1 means the emitter runs without an end.
    c.duration = -1;
    c.emissionRate = 200;
    c.posVar = Vec2(28, 3);
    c.gravity = Vec2(0, 0.22f * H);
    c.speed = 60;
    c.speedVar = 20;
    c.angle = 90;
    c.angleVar = 10;
    c.life = 1.25f;
    c.lifeVar = 0.2f;
    c.startSize = 10;
    c.startSizeVar = 10;
    c.endSize = 11;
    c.startColor = {1, 1, 1, 0.7f};
    c.startColorVar = {0, 0, 0, 0};
    c.endColor = {1, 1, 1, 0.6f};
    c.endColorVar = {0, 0, 0, 0};
    c.additive = true;
    return c;
}

// Walks up the parents, starting above the node itself, so a node does not count as being under
// itself. A null node gives false.
bool isUnder(const Node* node, const Node* ancestor) {
    for (const Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// Reports a failure unless the node has exactly one emitter among its direct children. It uses
// EXPECT because ASSERT cannot be used in a function that returns a value, so callers have to
// check for null themselves.
ParticleSystem* onlyEmitter(const Node* node) {
    std::vector<ParticleSystem*> found;
    for (Node* c : node->getChildren())
        if (auto* p = dynamic_cast<ParticleSystem*>(c)) found.push_back(p);
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? nullptr : found.front();
}

}  // namespace

// ---------------------------------------------------------------- emitter parameters

TEST_F(EffectsTest, EveryEmitterCarriesItsParameters) {
    // One row per emitter: how to start it, how long to wait, and what it must look like then.
    struct Case {
        const char* name;
        std::function<void(AddAnimation*, Node*)> start;
        float runFor;  // seconds before the emitter is looked at
        ParticleConfig config;
        Vec2 position;
        std::string texture;  // empty: the built-in default particle
        float rotation;
        ParticleSystem::PositionType positionType;
    };
    sys::srand48(5);
    // A private generator with the same seed foretells the rocket's sideways shift, a whole number
    // from 0 to 9. This relies on the rain and sparkle rows before the rocket taking no draw from
    // the shared source.
    const float r = float(sys::Rand48(5).next() % 10);
    const Case cases[] = {
        {"rain", [](AddAnimation* a, Node* n) { a->particalRain(n); }, 0, rain(), Vec2(W / 2, H),
         "white_square.png", 0, ParticleSystem::PositionType::FREE},
        {"sparkle burst", [](AddAnimation* a, Node* n) { a->addSparking(n, Vec2(120, 340)); }, 0, burst(35),
         Vec2(120, 340), "white_square.png", 0, ParticleSystem::PositionType::FREE},
        // The white square is 8 high: its top centre lies 4 above where it stopped.
        {"rocket burst", [](AddAnimation* a, Node* n) { a->addRoketAnimation(n, Vec2(200, 300)); }, 0.35f,
         burst(500), Vec2(200 + r, 300 + 200 + 4), "white_square.png", 0, ParticleSystem::PositionType::FREE},
        {"falling water", [](AddAnimation*, Node* n) { Common::startWaterFall(n, Vec2(384, 700)); }, 0, water(),
         Vec2(384, 700), "", 180, ParticleSystem::PositionType::GROUPED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own node and holder, because the emitters of earlier rows are still on
        // the stage and onlyEmitter() would count them.
        Layer* node = Layer::create();
        root->addChild(node);
        AddAnimation* holder = AddAnimation::create();
        ASSERT_NE(holder, nullptr);
        scene->addChild(holder);
        c.start(holder, node);
        // Most rows look at once; the rocket needs 0.35 s because its burst appears only after the
        // 0.3 s rise.
        stage.advance(c.runFor);
        EXPECT_EQ(holder->getChildrenCount(), 0u) << "effects belong to the node passed";
        ParticleSystem* emitter = onlyEmitter(node);
        ASSERT_NE(emitter, nullptr);
        expectConfig(emitter->getConfig(), c.config);
        EXPECT_EQ(emitter->getLocalZOrder(), 0);
        EXPECT_FLOAT_EQ(emitter->getPosition().x, c.position.x);
        EXPECT_FLOAT_EQ(emitter->getPosition().y, c.position.y);
        EXPECT_EQ(emitter->getTextureFile(), c.texture);
        // The path must be empty exactly when no texture is named, so a named picture that cannot
        // be found fails here.
        EXPECT_EQ(emitter->getTexturePath().empty(), c.texture.empty()) << "the picture is in the assets";
        EXPECT_FLOAT_EQ(emitter->getRotation(), c.rotation);
        EXPECT_EQ(emitter->getPositionType(), c.positionType);
        EXPECT_FALSE(emitter->isAutoRemoveOnFinish());
    }
    EXPECT_FALSE(stage.logged("not found")) << "every picture resolves";
}

TEST_F(EffectsTest, AMissingNodeIsLoggedAndAddsNothing) {
    // The holder is never added to a node, so this Ptr is what keeps it alive while frames pass.
    const Ptr<AddAnimation> holder(AddAnimation::create());
    holder->particalRain(nullptr);
    holder->addSparking(nullptr, Vec2(1, 1));
    holder->addRoketAnimation(nullptr, Vec2(1, 1));
    Common::startWaterFall(nullptr, Vec2(1, 1));
    Common::showSparklingStars(nullptr);
    stage.advance(1);
    // One message for each of the five calls above.
    EXPECT_EQ(stage.countLogged("no node"), 5u);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
}

// ---------------------------------------------------------------- rain and water

TEST_F(EffectsTest, TwoRainsOverlapAndEachStopsThreeSecondsAfterItStartedButStays) {
    // This holder stays off the scene, yet the rains run, because their emitters are children of
    // root.
    const Ptr<AddAnimation> holder(AddAnimation::create());
    holder->particalRain(root);
    stage.advance(1);
    holder->particalRain(root);
    // Children with equal order values are listed as they were added, so index 0 is the rain that
    // started a second earlier.
    const std::vector<ParticleSystem*> rains = childrenOf<ParticleSystem>(root);
    ASSERT_EQ(rains.size(), 2u);
    stage.advance(1.9);  // 2.9 s and 1.9 s
    EXPECT_TRUE(rains[0]->isActive());
    EXPECT_TRUE(rains[1]->isActive());
    EXPECT_GT(rains[0]->getParticleCount(), 0);
    EXPECT_GT(rains[1]->getParticleCount(), 0);
    stage.advance(0.2);  // 3.1 s and 2.1 s
    EXPECT_FALSE(rains[0]->isActive());
    EXPECT_TRUE(rains[1]->isActive());
    // Now 4.1 s and 3.1 s, so the second rain has passed its own 3 s as well.
    stage.advance(1);
    EXPECT_FALSE(rains[1]->isActive());
    // Drops fall out of the top of the screen (at most 3.4 s) and the emitters stay where they were.
    stage.advance(4);
    EXPECT_EQ(rains[0]->getParticleCount(), 0);
    EXPECT_EQ(rains[1]->getParticleCount(), 0);
    EXPECT_EQ(childrenOf<ParticleSystem>(root).size(), 2u);
}

TEST_F(EffectsTest, RainFallsFromTheTopAcrossTheScreen) {
    // The holder is not kept, so the emitter has to work without it.
    AddAnimation::create()->particalRain(root);
    ParticleSystem* rain = onlyEmitter(root);
    ASSERT_NE(rain, nullptr);
    stage.advance(1.5);
    // The bounds start at the wrong ends, so if there were no drops at all both checks after the
    // loop would fail instead of passing unnoticed.
    float left = W, right = 0;
    for (Vec2 p : rain->getParticleWorldPositions()) {
        EXPECT_LT(p.y, H + 1) << "every drop moves down from the top edge";
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    // The outer tenths of the width: a drop left of 76.8 and one right of 691.2. About 300 drops
    // have been emitted by 1.5 s, enough to reach both.
    EXPECT_LT(left, W * 0.1f);
    EXPECT_GT(right, W * 0.9f);
}

TEST_F(EffectsTest, WaterNeverStopsFallsDownAndMovesWithItsNodeAsOneBody) {
    // A separate node is used so that it can be moved without moving root.
    Node* pool = Node::create();
    root->addChild(pool);
    const Vec2 spout(384, 700);
    Common::startWaterFall(pool, spout);
    ParticleSystem* jet = onlyEmitter(pool);
    ASSERT_NE(jet, nullptr);
    stage.advance(5);
    EXPECT_TRUE(jet->isActive());
    EXPECT_GT(jet->getParticleCount(), 200);
    EXPECT_LE(jet->getParticleCount(), 250);
    // Turned over: the jet and its pull point down the screen.
    std::vector<Vec2> before = jet->getParticleWorldPositions();
    float meanY = 0;
    for (Vec2 p : before) meanY += p.y;
    meanY /= float(before.size());
    // An average well under the spout shows that the rotation turned the upward settings round.
    EXPECT_LT(meanY, spout.y - 40);

    // No frame passes between the two readings, so the particles keep their order and any
    // difference comes from moving the node. With grouped positions each particle shifts by
    // exactly (100, -50); free ones would stay behind.
    pool->setPosition(Vec2(100, -50));
    std::vector<Vec2> after = jet->getParticleWorldPositions();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after[i].x - before[i].x, 100, 1e-3);
        EXPECT_NEAR(after[i].y - before[i].y, -50, 1e-3);
    }
    stage.advance(20);
    EXPECT_TRUE(jet->isActive());
    EXPECT_EQ(jet->getParent(), pool);
}

// ---------------------------------------------------------------- rocket

TEST_F(EffectsTest, RocketRisesHidesBurstsAndIsRemovedFiveSecondsLater) {
    AddAnimation* holder = AddAnimation::create();
    scene->addChild(holder);
    sys::srand48(42);
    // The same seed in a private generator gives the sideways shift in advance. The draw count
    // checked below confirms that the rocket took just that one number.
    const float r = float(sys::Rand48(42).next() % 10);
    const Vec2 start(300, 200);
    holder->addRoketAnimation(root, start);
    EXPECT_EQ(sys::randomDrawCount(), 1u);
    std::vector<Sprite*> rockets = spritesNamed(root, "white_square.png");
    ASSERT_EQ(rockets.size(), 1u);
    Sprite* rocket = rockets[0];
    EXPECT_EQ(rocket->getLocalZOrder(), 0);
    EXPECT_EQ(rocket->getPosition(), start);
    EXPECT_TRUE(rocket->hasPicture());

    stage.advance(0.15);
    EXPECT_TRUE(rocket->isVisible());
    // Half of the 0.3 s rise, so about 100 of the 200 units.
    EXPECT_NEAR(rocket->getPositionY(), start.y + 100, 4);
    EXPECT_TRUE(childrenOf<ParticleSystem>(root).empty());
    // 0.35 s after the start: the rise is over, the rocket is hidden but still a child, and the
    // burst has been added.
    stage.advance(0.2);
    EXPECT_FALSE(rocket->isVisible());
    EXPECT_FLOAT_EQ(rocket->getPositionX(), start.x + r);
    EXPECT_FLOAT_EQ(rocket->getPositionY(), start.y + 200);
    ParticleSystem* burst = onlyEmitter(root);
    ASSERT_NE(burst, nullptr);
    stage.advance(1);
    EXPECT_EQ(burst->getParticleCount(), 0) << "the burst is spent";

    stage.advance(3.5);  // 4.85 s after the start
    ASSERT_EQ(rocket->getParent(), root);
    // Taken while the rocket still exists; the raw pointer must not be used after the next
    // advance, which passes the 5 s mark.
    const Weak<Sprite> gone(rocket);
    stage.advance(0.2);
    EXPECT_TRUE(spritesNamed(root, "white_square.png").empty());
    EXPECT_FALSE(gone) << "removed and freed";
    EXPECT_EQ(childrenOf<ParticleSystem>(root).size(), 1u) << "the burst stays";
}

// The timed removal of the rocket depends on its holder being on the running scene. In both rows
// it is not there at the 5 s mark, so the rocket finishes its flight and hides but stays a child
// of its node.
TEST_F(EffectsTest, RocketStaysHiddenUnlessItsHolderIsOnTheScreen) {
    struct Case {
        const char* name;
        std::function<void(test::Stage&, Scene*, AddAnimation*)> afterStart;
    };
    const Case cases[] = {
        {"never on the screen", [](test::Stage&, Scene*, AddAnimation*) {}},
        {"taken off after 2 s",
         [](test::Stage& s, Scene* sc, AddAnimation* h) {
             sc->addChild(h);
             s.advance(2);
             // Taken off without cleanup, and the Ptr below keeps the holder alive, so the rocket
             // stays because the holder is off the scene and not because it was freed.
             h->removeFromParentAndCleanup(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        root->addChild(node);
        Ptr<AddAnimation> holder(AddAnimation::create());
        holder->addRoketAnimation(node, Vec2(50, 50));
        c.afterStart(stage, scene, holder.get());
        stage.advance(10);
        std::vector<Sprite*> rockets = spritesNamed(node, "white_square.png");
        ASSERT_EQ(rockets.size(), 1u);
        EXPECT_FALSE(rockets[0]->isVisible());
    }
}

TEST_F(EffectsTest, RocketWhoseNodeOrHolderGoesEarlyFreesCleanly) {
    // Each case removes one party before the rocket is done; the frames after it must touch
    // nothing that was freed (AddressSanitizer) and leave the survivors consistent.
    enum class Gone { NodeInFlight, NodeAfterBurst, Holder, Both };
    // The loop runs the four cases on the same stage, so each one has to clear away its survivors
    // before the next.
    for (Gone gone : {Gone::NodeInFlight, Gone::NodeAfterBurst, Gone::Holder, Gone::Both}) {
        SCOPED_TRACE(int(gone));
        Node* node = Node::create();
        root->addChild(node);
        AddAnimation* holder = AddAnimation::create();
        scene->addChild(holder);
        holder->addRoketAnimation(node, Vec2(100, 100));
        const Weak<Node> nodeHandle(node);
        const Weak<AddAnimation> holderHandle(holder);
        // at() throws when no rocket was created, where plain indexing would read outside the
        // vector.
        Weak<Sprite> rocket(spritesNamed(node, "white_square.png").at(0));

        // 0.1 s falls within the 0.3 s rise; 1.0 s is after the burst but long before the removal
        // at 5 s.
        stage.advance(gone == Gone::NodeInFlight ? 0.1 : 1.0);
        if (gone != Gone::Holder) node->removeFromParent();
        if (gone == Gone::Holder || gone == Gone::Both) holder->removeFromParent();
        // Goes past the 5 s mark, so a removal still pending for a freed rocket or holder would
        // run during these frames.
        stage.advance(6);

        // The node survives only when the holder alone was removed; the holder survives only in
        // the two cases that remove just the node.
        EXPECT_EQ(bool(nodeHandle), gone == Gone::Holder);
        EXPECT_EQ(bool(holderHandle), gone != Gone::Holder && gone != Gone::Both);
        if (gone == Gone::Holder) {
            EXPECT_TRUE(rocket) << "nobody removes it";
            EXPECT_FALSE(rocket->isVisible());
            EXPECT_EQ(childrenOf<ParticleSystem>(node).size(), 1u);
            // Done by hand here, since this is the one case in which the node is still on the
            // stage.
            node->removeFromParent();
        } else {
            EXPECT_FALSE(rocket);
        }
        EXPECT_TRUE(childrenOf<ParticleSystem>(root).empty()) << "no burst lands anywhere else";
        if (holderHandle) holderHandle->removeFromParent();
        stage.step();
    }
}

// ---------------------------------------------------------------- star sparkle

TEST_F(EffectsTest, StarSparkleDrawsPlaceScaleAndPicture) {
    Node* sky = Node::create();
    // Width and height differ so that swapping the axes would give another position.
    sky->setContentSize(Size(400, 200));
    root->addChild(sky);
    // ax = 30 + 10, ay = 30 + 65 mod 40, s = 0.4 + 130 mod 60 / 100
    scriptDraws({10, 65, 130});
    // The draws give x = 30 + 10 = 40% of 400, y = 30 + 25 = 55% of 200, and scale 0.4 + 0.10 =
    // 0.5.
    Common::showSparklingStars(sky);
    EXPECT_EQ(sys::randomDrawCount(), 3u);
    std::vector<Sprite*> stars = spritesNamed(sky, "star_spark.png");
    ASSERT_EQ(stars.size(), 1u);
    Sprite* star = stars[0];
    EXPECT_TRUE(star->hasPicture());
    EXPECT_EQ(star->getLocalZOrder(), 0);
    EXPECT_FLOAT_EQ(star->getPositionX(), 400 * 0.40f);
    EXPECT_FLOAT_EQ(star->getPositionY(), 200 * 0.55f);
    EXPECT_FLOAT_EQ(star->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(star->getAnchorPoint().y, 0.45f);
    EXPECT_EQ(star->getOpacity(), 0);
    EXPECT_FLOAT_EQ(star->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(star->getScaleY(), 0.5f);
}

TEST_F(EffectsTest, EachStarGrowsFadesInAndOutThenGoesAndANewOneComesEverySixTenths) {
    Node* sky = Node::create();
    sky->setContentSize(Size(400, 400));
    root->addChild(sky);
    // Pass k draws 3k, 3k + 1, 3k + 2: its star stands at x = (30 + 3k)% of 400.
    std::vector<long> draws;
    // Sixty draws are enough for twenty passes, twice what the test uses, so the fallback value 0
    // never enters.
    for (long i = 0; i < 60; ++i) draws.push_back(i);
    scriptDraws(draws);
    Common::showSparklingStars(sky);
    Sprite* first = spritesNamed(sky, "star_spark.png").at(0);
    // The third draw of the first pass is 2, so its scale is 0.4 + 2 / 100.
    const float s = 0.42f;
    const Weak<Sprite> firstHandle(first);

    struct Check {
        double at;    // seconds since the start
        float growth; // scale over the start scale
        int opacity;
    };
    // The star grows by 1.3 over 0.4 s and again over the next 0.4 s, to 1.69. It fades in during
    // the first 0.3 s and out between 0.8 s and 1.1 s. At 0.15 s it has done 0.15 / 0.4 = 0.375 of
    // the first growth and half of the fade, hence 128.
    const Check checks[] = {
        {0.15, 1 + 0.3f * 0.375f, 128},  // growing and fading in together
        {0.3, 1 + 0.3f * 0.75f, 255},
        {0.4, 1.3f, 255},
        {0.6, 1.3f * (1 + 0.3f * 0.5f), 255},  // growing again
        {0.8, 1.69f, 255},
        {0.95, 1.69f, 128},  // fading out
    };
    // The table holds times since the start while advance() takes a step, so the loop keeps the
    // current time and advances by the difference.
    double now = 0;
    for (const Check& c : checks) {
        SCOPED_TRACE(c.at);
        stage.advance(c.at - now);
        now = c.at;
        ASSERT_TRUE(firstHandle);
        EXPECT_NEAR(first->getScaleX(), s * c.growth, 0.005);
        EXPECT_NEAR(first->getScaleY(), s * c.growth, 0.005);
        EXPECT_NEAR(first->getOpacity(), c.opacity, 6);
    }

    auto starsAt = [&] {
        std::vector<float> xs;
        for (Sprite* star : spritesNamed(sky, "star_spark.png")) xs.push_back(star->getPositionX());
        return xs;
    };
    stage.advance(1.15 - now);  // the first star went at 1.1 s; the third comes at 1.2 s
    EXPECT_FALSE(firstHandle) << "removed and freed";
    // The second star came at 0.6 s with first draw 3, so x is 33% of 400 = 132. The third draws 6
    // and stands at 144.
    EXPECT_EQ(starsAt(), std::vector<float>({132}));
    stage.advance(0.1);
    EXPECT_EQ(starsAt(), std::vector<float>({132, 144}));
    // Ten passes in the first 5.9 s, at most two stars at a time.
    stage.advance(5.9 - 1.25);
    // Passes at 0, 0.6 and so on up to 5.4 s make ten, with three draws each.
    EXPECT_EQ(sys::randomDrawCount(), 30u);
    // A star lives 1.1 s, less than two intervals of 0.6 s, so a third cannot overlap the first.
    EXPECT_LE(starsAt().size(), 2u);
}

TEST_F(EffectsTest, TheSparkleStarterLivesExactlyAsLongAsItsSparkle) {
    Node* sky = Node::create();
    sky->setContentSize(Size(300, 300));
    root->addChild(sky);
    // The test holds only a weak handle, so what keeps the starter alive must be the sparkle
    // itself.
    const Weak<abc> starter(abc::create());
    starter->showSparklingStars(sky);
    stage.advance(3);  // the release pool has drained many times
    ASSERT_TRUE(starter) << "each pass keeps it for the next";
    // Each pass takes draws, so an unchanged count later proves that no further pass ran.
    const uint64_t draws = sys::randomDrawCount();
    sky->removeFromParent();
    stage.step();
    EXPECT_FALSE(starter) << "released with the node's actions";
    stage.advance(2);
    EXPECT_EQ(sys::randomDrawCount(), draws) << "no pass after the node went";
}

// ---------------------------------------------------------------- figures

class FiguresTest : public EffectsTest {
protected:
    // The layer under test; the figures become its children.
    AddSpineAnimation* figures = nullptr;
    void SetUp() override {
        // The base set-up comes first because it creates root, which the layer is added to.
        EffectsTest::SetUp();
        // The figures are loaded by bare file name, so the search folders have to be in place
        // before one is added.
        FileUtils::getInstance()->setSearchPaths(GameApplication::searchFolders());
        figures = AddSpineAnimation::create();
        ASSERT_NE(figures, nullptr);
        root->addChild(figures);
    }
    // Returns the single figure of the layer, or null after reporting a failure. Comparing with
    // the total child count also catches helper nodes that are not skeletons.
    SkeletonAnimation* onlyFigure() const {
        std::vector<SkeletonAnimation*> all = childrenOf<SkeletonAnimation>(figures);
        EXPECT_EQ(all.size(), 1u);
        EXPECT_EQ(figures->getChildrenCount(), all.size());
        return all.empty() ? nullptr : all.front();
    }
};

TEST_F(FiguresTest, TheLayerStaysEmptyWhenNothingIsAdded) {
    stage.advance(2);
    EXPECT_EQ(figures->getChildrenCount(), 0u);
    EXPECT_EQ(figures->getContentSize(), Size(W, H));
}

// Rows that leave out the last two fields get rotation 0 and full opacity from the member
// defaults.
TEST_F(FiguresTest, EachFigureLoadsItsFilesAtItsScaleAndPlaysItsAnimation) {
    struct Case {
        const char* name;  // file base name
        std::function<SkeletonAnimation*(AddSpineAnimation*, Vec2)> add;
        float scale;
        std::vector<std::string> calls;
        float rotation = 0;
        uint8_t opacity = 255;
    };
    const std::vector<std::string> looped = {"set 0 animation loop"};
    const std::vector<std::string> restThenLoop = {"set 0 animation", "add 0 animation loop delay 10"};
    // Most add functions return nothing, so this wraps a member function to fit the table's
    // signature. The null result tells the loop that there is no returned pointer to compare.
    auto none = [](void (AddSpineAnimation::*op)(const Vec2&)) {
        return [op](AddSpineAnimation* l, Vec2 p) -> SkeletonAnimation* {
            (l->*op)(p);
            return nullptr;
        };
    };
    const Case cases[] = {
        {"Bagula", none(&AddSpineAnimation::addBagula), 0.15f, looped},
        {"Kekda", none(&AddSpineAnimation::addKekda), 0.3f, looped},
        {"Hathi", none(&AddSpineAnimation::addHathi), 0.7f, looped},
        {"Pig", none(&AddSpineAnimation::addPig), 0.4f, looped},
        {"Chakki", none(&AddSpineAnimation::addChakki), 0.7f, looped},
        {"ullu", none(&AddSpineAnimation::addUllu), 1.0f, looped, -4},
        {"smoke", none(&AddSpineAnimation::addSmoke), 0.25f, looped, 0, 150},
        {"New Fish_jump", [](AddSpineAnimation* l, Vec2 p) { return l->addJumpFish(p); }, 0.2f, restThenLoop},
        {"Camel Animation", none(&AddSpineAnimation::addCamel), 0.2f, restThenLoop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the figure of the previous row, otherwise onlyFigure() would find two.
        figures->removeAllChildren();
        const Vec2 at(123, 456);
        SkeletonAnimation* returned = c.add(figures, at);
        SkeletonAnimation* figure = onlyFigure();
        ASSERT_NE(figure, nullptr);
        if (returned) {
            EXPECT_EQ(returned, figure);
        }
        EXPECT_EQ(figure->getJsonFile(), std::string(c.name) + ".json");
        EXPECT_EQ(figure->getAtlasFile(), std::string(c.name) + ".atlas");
        EXPECT_TRUE(figure->isLoaded()) << "found through the skeleton folder";
        EXPECT_NE(figure->getJsonPath().find("skeleton/" + std::string(c.name) + ".json"), std::string::npos);
        // The size is applied when the skeleton is loaded, and the node's own scale stays 1.
        EXPECT_FLOAT_EQ(figure->getSkeletonScale(), c.scale);
        EXPECT_FLOAT_EQ(figure->getScale(), 1);
        EXPECT_EQ(figure->historyLines(), c.calls);
        EXPECT_EQ(figure->getPosition(), at);
        EXPECT_EQ(figure->getLocalZOrder(), 0);
        EXPECT_FLOAT_EQ(figure->getRotation(), c.rotation);
        EXPECT_EQ(figure->getOpacity(), c.opacity);
    }
    EXPECT_FALSE(stage.logged("refused"));
}

// The first entry plays once and the looping one waits in the queue with a delay of 10 s. At 2.5 s
// the first is still current although its 2 s jump is over; at 12.5 s the loop has taken over.
TEST_F(FiguresTest, TheJumpingFishLoopsOnlyAfterItsRest) {
    SkeletonAnimation* fish = figures->addJumpFish(Vec2(0, 0));
    stage.advance(2.5);  // the jump (2 s) is over, the rest is not
    ASSERT_NE(fish->getCurrent(0), nullptr);
    EXPECT_FALSE(fish->getCurrent(0)->loop);
    EXPECT_EQ(fish->getQueue(0).size(), 1u);
    stage.advance(10);
    ASSERT_NE(fish->getCurrent(0), nullptr);
    EXPECT_TRUE(fish->getCurrent(0)->loop);
}

TEST_F(FiguresTest, TheBirdRestsARandomTimeFliesBothWaysAndTurnsBeforeEachEnd) {
    scriptDraws({137});  // 137 mod 50 = 37: a 0.37 s rest
    const Vec2 from(100, 800), to(600, 700);
    figures->AddFlyingBird(from, to);
    SkeletonAnimation* bird = onlyFigure();
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(bird->getJsonFile(), "Flying Bird.json");
    EXPECT_FLOAT_EQ(bird->getSkeletonScale(), 0.3f);
    EXPECT_EQ(bird->historyLines(), std::vector<std::string>({"set 0 animation", "add 0 animation loop delay 0.37"}));
    EXPECT_EQ(bird->getPosition(), from);

    struct Check {
        double at;
        Vec2 position;
        float scaleX;
    };
    // One leg takes 22.4 s, so 11.2 s is the midpoint (350, 750). The bird still faces forward at
    // 22.1 s and is mirrored by 22.4 s, when it reaches the end. The way back ends at 44.8 s, and
    // the 56.0 s row shows that the cycle repeats.
    const Check checks[] = {
        {11.2, Vec2(350, 750), 1}, {22.1, from + (to - from) * (22.1f / 22.4f), 1}, {22.4, to, -1},
        {33.6, Vec2(350, 750), -1}, {44.5, to + (from - to) * (22.1f / 22.4f), -1}, {44.8, from, 1},
        {56.0, Vec2(350, 750), 1},
    };
    double now = 0;
    for (const Check& c : checks) {
        SCOPED_TRACE(c.at);
        stage.advance(c.at - now);
        now = c.at;
        EXPECT_NEAR(bird->getPositionX(), c.position.x, 0.5);
        EXPECT_NEAR(bird->getPositionY(), c.position.y, 0.5);
        EXPECT_NEAR(bird->getScaleX(), c.scaleX, 1e-3);
        // Only the horizontal scale changes sign; a change here would turn the bird upside down.
        EXPECT_FLOAT_EQ(bird->getScaleY(), 1);
    }
}

TEST_F(FiguresTest, TheSharkShowsUpSwimsVanishesAndTurnsOncePerLeg) {
    const Vec2 from(700, 300), to(100, 300);
    figures->AddShark(from, to);
    SkeletonAnimation* shark = onlyFigure();
    ASSERT_NE(shark, nullptr);
    EXPECT_EQ(shark->getJsonFile(), "shark_animation.json");
    EXPECT_EQ(shark->getAtlasFile(), "shark_animation.atlas");
    EXPECT_FLOAT_EQ(shark->getSkeletonScale(), 0.5f);
    EXPECT_EQ(shark->historyLines(), std::vector<std::string>({"set 0 animation loop"}));
    EXPECT_EQ(shark->getPosition(), from);
    EXPECT_EQ(shark->getOpacity(), 0);

    struct Check {
        double at;
        float x;
        int opacity;
        float scaleX;
    };
    // A leg is 600 units in 8 s. Opacity climbs to 180 in 1.5 s, holds until 6.5 s and falls to 0
    // at 8 s, so at 7.95 s it is 180 × 0.05 / 1.5 = 6. The rows on either side of 8 s show that
    // the shark flips while it cannot be seen.
    const Check checks[] = {
        {0.75, 700 - 600 * 0.75f / 8, 90, 1}, {1.5, 700 - 600 * 1.5f / 8, 180, 1}, {6.5, 700 - 600 * 6.5f / 8, 180, 1},
        {7.25, 700 - 600 * 7.25f / 8, 90, 1}, {7.95, 700 - 600 * 7.95f / 8, 6, 1},  {8.05, 100 + 600 * 0.05f / 8, 6, -1},
        {9.5, 100 + 600 * 1.5f / 8, 180, -1}, {16.05, 700 - 600 * 0.05f / 8, 6, 1},
    };
    double now = 0;
    for (const Check& c : checks) {
        SCOPED_TRACE(c.at);
        stage.advance(c.at - now);
        now = c.at;
        EXPECT_NEAR(shark->getPositionX(), c.x, 0.5);
        // Both ends have y = 300, so the swim must stay exactly level.
        EXPECT_FLOAT_EQ(shark->getPositionY(), 300);
        EXPECT_NEAR(shark->getOpacity(), c.opacity, 4);
        EXPECT_FLOAT_EQ(shark->getScaleX(), c.scaleX);
    }
}

// ---------------------------------------------------------------- demo scenes

TEST(EffectsDemoTest, EachSceneShowsItsEffect) {
    struct Case {
        int which;
        const char* type;  // type of the nodes that show the effect
        size_t atLeast;
    };
    // Eleven figures match the nine in the table above plus the bird and the shark. The last row
    // passes the number after the last effect, which must give an empty stage and a log message.
    const Case cases[] = {
        {effects_demo::kRain, "ParticleSystem", 1},   {effects_demo::kWater, "ParticleSystem", 1},
        {effects_demo::kSparkle, "ParticleSystem", 2}, {effects_demo::kRocket, "Sprite", 1},
        {effects_demo::kStars, "Sprite", 1},          {effects_demo::kFigures, "SkeletonAnimation", 11},
        {effects_demo::kEffectCount, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        test::MediaReset media;
        // A new stage for each row keeps nodes and log lines of one scene out of the next; it is
        // destroyed before media.
        test::Stage stage{withAssets()};
        stage.run(makeEffectsScene(c.which));
        stage.advance(1.7);
        Node* holder = stage.findByName(effects_demo::kStageName);
        ASSERT_NE(holder, nullptr);
        // Matches the exact type name, unlike the dynamic casts above, so derived classes do not
        // count. The search covers the whole tree under the holder.
        std::vector<Node*> shown =
            stage.findAll([&](const Node* n) { return std::string(n->typeName()) == c.type; }, holder);
        EXPECT_GE(shown.size(), c.atLeast);
        // With a minimum of 0 the check above cannot fail, so the unknown effect is tested here.
        if (c.atLeast == 0) {
            EXPECT_EQ(holder->getChildrenCount(), 0u);
            EXPECT_TRUE(stage.logged("unknown effect 6"));
        }
        for (Node* n : shown) {
            if (auto* figure = dynamic_cast<SkeletonAnimation*>(n)) {
                EXPECT_TRUE(figure->isLoaded());
            }
        }
        // The drawn frame has quads of the effect.
        size_t quads = 0;
        for (const DrawCommand& d : stage.director()->getLastDisplayList().commands)
            if (d.kind == DrawCommand::Kind::Quad && isUnder(d.node, holder)) ++quads;
        if (c.atLeast > 0) {
            EXPECT_GT(quads, 0u);
        }
    }
}
