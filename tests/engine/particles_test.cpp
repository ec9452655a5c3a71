/*
 * Measures particle systems after known amounts of simulated time, by count, position, size,
 * colour and drawn quads. A system in a running scene advances when the stage steps, by 1/60 s a
 * frame unless a test passes another dt; a detached one is advanced by calling its own step.
 * Entering a scene emits nothing, so the first stepped frame makes the first particles. Tests that
 * need exact numbers start from a long-lived, motionless configuration and change the few fields
 * they are about, which keeps the expected values simple products of rate, time and speed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/media_fixtures.h"
#include "support/stage.h"

using namespace eng;

namespace {

// A long-lived, motionless emitter: every emitted particle is still alive when counted.
ParticleConfig still(int total, float rate) {
    // Fields not set here keep the defaults of ParticleConfig. A life of 100 seconds exceeds the
    // time simulated in the tests that leave it unchanged.
    ParticleConfig c;
    c.totalParticles = total;
    c.emissionRate = rate;
    c.life = 100;
    c.startSize = 10;
    return c;
}

/// Runs a scene holding only `system` on `stage` (the entering frame has dt 0).
ParticleSystem* runAlone(test::Stage& stage, ParticleSystem* system) {
    Scene* s = Scene::create();
    s->addChild(system);
    stage.run(s);
    return system;
}

// Gives each test a fresh stage and an empty scene. The scene is not running until start or the
// test itself hands it to the stage, which lets a test add nodes before or after the entering
// frame.
class ParticlesTest : public ::testing::Test {
protected:
    // Declared before the stage, so it is constructed first and destroyed last.
    test::MediaReset media;
    test::Stage stage;
    Scene* scene = nullptr;

    // Done here rather than in the member initialiser, when both the media reset and the stage
    // already exist.
    void SetUp() override { scene = Scene::create(); }
    /// Adds the system to the scene and runs the scene (the entering frame has dt 0).
    template <class T>
    T* start(T* system, Vec2 at = Vec2(384, 512)) {
        // Placed before the scene runs, so the first particles are born at this position.
        system->setPosition(at);
        scene->addChild(system);
        stage.run(scene);
        return system;
    }
    // Picks out the quads this node issued in the last frame. The pointers lead into the
    // director's display list, so they are read before the stage steps again.
    std::vector<const DrawCommand*> quadsOf(const Node* node) const {
        std::vector<const DrawCommand*> out;
        for (const DrawCommand& c : stage.director()->getLastDisplayList().commands)
            if (c.node == node && c.kind == DrawCommand::Kind::Quad) out.push_back(&c);
        return out;
    }
};

}  // namespace

TEST(ParticleSystemTest, EmissionAccumulatesRateTimesDtUpToTheTotal) {
    test::MediaReset media;
    struct Case {
        float rate;
        int total;
        float dt;
        int frames;
        int expected;
    };
    // The fraction left over after each frame has to be carried on. Dropping it would give 6 x 3 =
    // 18 in the first case and none at all at half a particle a frame. At rate 7, eight frames add
    // up to 7 x 8 / 60 = 0.93, still short of one.
    const Case cases[] = {
        {200, 1000, 1.0f / 60, 6, 20},   // 3.33 a frame adds up to exactly 20 over 0.1 s
        {200, 1000, 0.1f, 1, 20},        // one long frame
        {200, 10, 1.0f / 60, 6, 10},     // capped by the total
        {30, 1000, 1.0f / 60, 60, 30},   // half a particle a frame
        {7, 1000, 1.0f / 60, 8, 0},      // 0.93 accumulated: not one yet
        {0, 1000, 1.0f / 60, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " total " << c.total << " frames " << c.frames);
        // A new stage for each case, so no particles or nodes carry over.
        test::Stage local;
        ParticleSystem* p = runAlone(local, ParticleSystem::createWithConfig(still(c.total, c.rate)));
        EXPECT_EQ(p->getParticleCount(), 0);  // the entering frame has dt 0
        local.step(c.frames, c.dt);
        EXPECT_EQ(p->getParticleCount(), c.expected);
    }
}

TEST(ParticleSystemTest, SameEngineSeedGivesTheSameParticlesAndNeverTouchesTheGameRandomStream) {
    test::MediaReset media;
    ParticleConfig c = still(50, 300);
    // Several fields vary at random, so two runs can agree just when their random sequences do.
    c.posVar = Vec2(100, 40);
    c.speed = 50;
    c.speedVar = 30;
    c.angleVar = 180;
    c.lifeVar = 10;
    c.startColorVar = {0.5f, 0.5f, 0.5f, 0.5f};
    auto runOnce = [&](long seed) {
        test::Stage local;
        // Set before the system is created, so creation and emission both follow the new seed.
        ParticleSystem::setEngineSeed(seed);
        ParticleSystem* p = runAlone(local, ParticleSystem::createWithConfig(c));
        sys::srand48(99);
        // Reset after seeding and creation, so the count below covers the simulated frames alone.
        sys::resetRandomDrawCount();
        // At 5 particles a frame the total of 50 is reached within 10 frames, and the rest of the
        // time moves them.
        local.step(20);
        EXPECT_EQ(sys::randomDrawCount(), 0u);
        // A separate generator with the same seed gives the value expected next. A draw taken from
        // the game's stream during the frames would have shifted it.
        EXPECT_EQ(sys::lrand48(), sys::Rand48(99).next());  // the game's stream did not move
        return p->getParticleWorldPositions();
    };
    auto a = runOnce(7), b = runOnce(7), other = runOnce(8);
    // Checked first, because two empty lists would also compare equal.
    ASSERT_EQ(a.size(), 50u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);
}

TEST_F(ParticlesTest, ColoursAreClampedPerComponentBeforeTheyInterpolate) {
    ParticleConfig c = still(1, 60);
    c.life = 2;
    c.startColor = {255, 128, 0, 255};  // a 0..255-scale colour saturates
    // Clamps to (0, 0, 1, 0), so each component runs between 0 and 1.
    c.endColor = {0, -3, 1, 0};
    ParticleSystem* p = start(ParticleSystem::createWithConfig(c));
    stage.step();
    ASSERT_EQ(p->getParticleCount(), 1);
    // A newborn shows its exact start colour, because the frame that emits it does not age it.
    EXPECT_EQ(p->getParticles()[0].color, Color4F(1, 1, 0, 1));
    stage.step(60);  // half the life: halfway between the clamped colours
    // Clamping after the interpolation would fail here: red would be about 127 at half life and
    // still saturate to 1 instead of reading 0.5.
    Color4F mid = p->getParticles()[0].color;
    EXPECT_NEAR(mid.r, 0.5f, 1e-3);
    EXPECT_NEAR(mid.g, 0.5f, 1e-3);
    EXPECT_NEAR(mid.b, 0.5f, 1e-3);
    EXPECT_NEAR(mid.a, 0.5f, 1e-3);
    auto quads = quadsOf(p);
    ASSERT_EQ(quads.size(), 1u);
    // Half of 255 is 127.5; the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(quads[0]->quad.color.r, 128, 1);
    EXPECT_NEAR(quads[0]->quad.color.a, 128, 1);
}

TEST_F(ParticlesTest, SizesAreClampedAtZeroAndEndMinusOneKeepsTheStartSize) {
    struct Case {
        float startSize, startVar, endSize;
        float expectStart, expectEndAfterLife;
    };
    // An end size of -1 is a marker for "keep the start size", while another negative such as -30
    // is an ordinary size clamped to 0.
    const Case cases[] = {
        {-5, 0, 20, 0, 20},
        {12, 0, -1, 12, 12},
        {12, 0, -30, 12, 0},
        {0, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "start " << k.startSize << " end " << k.endSize);
        ParticleSystem* p = ParticleSystem::createWithConfig(still(1, 60));
        p->setStartSize(k.startSize);
        p->setEndSize(k.endSize);
        p->setLife(1);
        // Emits the single particle. The system has no parent, so it is advanced by hand.
        p->step(1.0f / 60);
        ASSERT_EQ(p->getParticleCount(), 1);
        EXPECT_FLOAT_EQ(p->getParticles()[0].size, k.expectStart);
        // Stops just short of the 1 second life: a full second would remove the particle, while
        // 0.999 leaves it within 0.05 of its end size.
        p->step(0.999f);
        ASSERT_EQ(p->getParticleCount(), 1);
        EXPECT_NEAR(p->getParticles()[0].size, k.expectEndAfterLife, 0.05);
        EXPECT_GE(p->getParticles()[0].size, 0);
    }
}

TEST_F(ParticlesTest, DrawsOneQuadPerParticleInWorldSpaceWithItsTextureAndBlend) {
    // Registered before setTexture, so that the name resolves to a path.
    FileUtils::getInstance()->addVirtualFile("fx/star.png", std::string("png"));
    ParticleConfig c = still(5, 300);
    c.startSize = 8;
    c.additive = true;
    ParticleSystem* p = ParticleSystem::createWithConfig(c);
    p->setTexture("fx/star.png");
    start(p, Vec2(100, 200));
    // 300 / 60 gives all 5 particles in the first frame; the second frame adds none, since the
    // total is reached.
    stage.step(2);
    ASSERT_EQ(p->getParticleCount(), 5);
    auto quads = quadsOf(p);
    ASSERT_EQ(quads.size(), 5u);
    for (const DrawCommand* q : quads) {
        EXPECT_EQ(q->quad.texture, FileUtils::getInstance()->fullPathForFilename("fx/star.png"));
        EXPECT_EQ(q->quad.blend, Blend::Additive);
        // Size 8 becomes a rect centred on the origin, and the transform moves it to the particle.
        // Mapping (0, 0) therefore gives the particle's centre.
        EXPECT_EQ(q->quad.rect, Rect(-4, -4, 8, 8));
        Vec2 centre = q->quad.transform.apply(Vec2(0, 0));
        EXPECT_NEAR(centre.x, 100, 1e-3);
        EXPECT_NEAR(centre.y, 200, 1e-3);
    }

    // A missing picture is logged and drawn as the built-in default.
    p->setTexture("fx/none.png");
    // The requested name is kept as it was given; the empty resolved path is what shows that
    // nothing was found.
    EXPECT_EQ(p->getTextureFile(), "fx/none.png");
    EXPECT_TRUE(p->getTexturePath().empty());
    EXPECT_TRUE(stage.logged("fx/none.png"));
}

TEST(ParticleSystemTest, DurationEndsEmissionButTheNodeStaysUnlessAutoRemoveIsOn) {
    test::MediaReset media;
    for (bool autoRemove : {false, true}) {
        SCOPED_TRACE(autoRemove ? "auto-remove" : "stays");
        test::Stage local;
        ParticleConfig c = still(1000, 100);
        c.duration = 0.5f;
        c.life = 1;
        ParticleSystem* p = ParticleSystem::createWithConfig(c);
        p->setAutoRemoveOnFinish(autoRemove);
        runAlone(local, p);
        Scene* s = local.scene();
        // With auto-remove on, the system is destroyed during the steps below and p then dangles,
        // so survival is asked of the weak handle.
        Weak<ParticleSystem> weak(p);
        local.step(30);  // exactly the duration
        EXPECT_FALSE(p->isActive());
        // 100 a second for 0.5 seconds.
        EXPECT_EQ(p->getParticleCount(), 50);
        local.step(30);  // no more births
        EXPECT_LE(p->getParticleCount(), 50);
        // By now 100 frames, about 1.67 seconds, have passed. The last birth was at 0.5 seconds
        // and life is 1 second, so nothing is left after 1.5.
        local.step(40);  // every particle has died
        if (autoRemove) {
            EXPECT_EQ(weak.get(), nullptr);
        } else {
            ASSERT_NE(weak.get(), nullptr);
            EXPECT_EQ(p->getParent(), s);
            EXPECT_EQ(p->getParticleCount(), 0);
            // Starts the duration afresh: six more frames at 100 a second give 10 new particles.
            p->resetSystem();
            EXPECT_TRUE(p->isActive());
            local.step(6);
            EXPECT_EQ(p->getParticleCount(), 10);
        }
    }
}

TEST(ParticleSystemTest, PositionTypeDecidesWhatCarriesLiveParticles) {
    test::MediaReset media;
    struct Case {
        ParticleSystem::PositionType type;
        bool followsNode, followsParent;
    };
    // FREE keeps particles where they are in the world, RELATIVE ties them to the parent's space,
    // and GROUPED to the node's own, so a moving parent carries them too.
    const Case cases[] = {
        {ParticleSystem::PositionType::FREE, false, false},
        {ParticleSystem::PositionType::RELATIVE, false, true},
        {ParticleSystem::PositionType::GROUPED, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.type));
        test::Stage local;
        Scene* s = Scene::create();
        Node* holder = Node::create();
        ParticleSystem* p = ParticleSystem::createWithConfig(still(10, 600));
        p->setPositionType(k.type);
        p->setPosition(Vec2(100, 100));
        holder->addChild(p);
        s->addChild(holder);
        local.run(s);
        // 600 / 60 emits all ten in one frame, at the node's position.
        local.step();
        ASSERT_EQ(p->getParticleCount(), 10);
        // Stops births, so the particle looked at below stays one of those born before the moves.
        p->setEmissionRate(0);
        const Vec2 born = p->getParticleWorldPositions().front();
        EXPECT_EQ(born, Vec2(100, 100));

        p->setPosition(Vec2(150, 100));  // the node moves 50 right
        local.step();
        Vec2 afterNode = p->getParticleWorldPositions().front();
        EXPECT_NEAR(afterNode.x, k.followsNode ? 150 : 100, 1e-3);

        holder->setPosition(Vec2(0, 30));  // its parent moves 30 up
        local.step();
        Vec2 afterParent = p->getParticleWorldPositions().front();
        EXPECT_NEAR(afterParent.y, k.followsParent ? 130 : 100, 1e-3);

        // The quads agree with the queries.
        const DrawCommand* q = nullptr;
        // All ten particles share one spot, so the node's first quad can be compared with the
        // first queried position.
        for (const DrawCommand& c : local.director()->getLastDisplayList().commands)
            if (c.node == p) { q = &c; break; }
        ASSERT_NE(q, nullptr);
        Vec2 drawn = q->quad.transform.apply(Vec2(0, 0));
        EXPECT_NEAR(drawn.x, afterParent.x, 1e-3);
        EXPECT_NEAR(drawn.y, afterParent.y, 1e-3);
    }
}

TEST_F(ParticlesTest, NodeRotationTurnsTheEmissionDirection) {
    struct Case {
        float rotation;
        Vec2 direction;  // world direction of a particle thrown at 90 degrees
    };
    const Case cases[] = {{0, {0, 1}}, {180, {0, -1}}, {90, {1, 0}}};  // rotation is clockwise
    for (const Case& k : cases) {
        SCOPED_TRACE(k.rotation);
        ParticleConfig c = still(1, 60);
        c.speed = 100;
        c.angle = 90;
        ParticleSystem* p = ParticleSystem::createWithConfig(c);
        p->setRotation(k.rotation);
        p->setPosition(Vec2(300, 300));
        // Emits the particle without moving it; the half second that follows at speed 100 then
        // gives exactly 50 units along the direction.
        p->step(1.0f / 60);
        ASSERT_EQ(p->getParticleCount(), 1);
        p->step(0.5f);
        Vec2 moved = p->getParticleWorldPositions().front() - Vec2(300, 300);
        EXPECT_NEAR(moved.x, k.direction.x * 50, 1e-3);
        EXPECT_NEAR(moved.y, k.direction.y * 50, 1e-3);
    }
}

TEST_F(ParticlesTest, GravityRadialAndTangentialAccelerationMoveParticles) {
    // Gravity: semi-implicit Euler, velocity first.
    ParticleConfig g = still(1, 60);
    g.gravity = Vec2(0, -100);
    ParticleSystem* falling = ParticleSystem::createWithConfig(g);
    falling->step(1.0f / 60);
    for (int i = 0; i < 10; ++i) falling->step(0.1f);
    // Ten steps of 0.1 give velocities -10, -20 up to -100, each applied for 0.1 seconds: -1 - 2
    // ... - 10 = -55. Moving before the velocity update would give -45.
    EXPECT_NEAR(falling->getParticles()[0].pos.y, -100 * 0.01f * 55, 1e-2);  // g dt^2 n(n+1)/2
    EXPECT_NEAR(falling->getParticles()[0].velocity.y, -100, 1e-3);

    // Radial pushes away from the emission point, tangential turns counter-clockwise about it.
    ParticleConfig r = still(1, 60);
    // Spreads the births, since a particle exactly at the emission point has no radius and
    // therefore no radial or tangential direction.
    r.posVar = Vec2(10, 10);
    r.radialAccel = 100;
    ParticleConfig t = r;
    t.radialAccel = 0;
    t.tangentialAccel = 100;
    ParticleSystem* radial = ParticleSystem::createWithConfig(r);
    ParticleSystem* tangential = ParticleSystem::createWithConfig(t);
    for (ParticleSystem* p : {radial, tangential}) {
        p->step(1.0f / 60);
        ASSERT_EQ(p->getParticleCount(), 1);
    }
    const Vec2 r0 = radial->getParticles()[0].pos, t0 = tangential->getParticles()[0].pos;
    // Makes sure that the radius is long enough for the direction checks below to mean something.
    ASSERT_GT(r0.length(), 0.1f);
    ASSERT_GT(t0.length(), 0.1f);
    radial->step(0.1f);
    tangential->step(0.1f);
    // Here dt is the displacement of the tangential particle, not a time step.
    const Vec2 dr = radial->getParticles()[0].pos - r0, dt = tangential->getParticles()[0].pos - t0;
    // From rest, velocity becomes 100 x 0.1 = 10, and moving with it for 0.1 seconds covers 1
    // unit.
    EXPECT_NEAR(dr.length(), 1.0f, 1e-3);                  // a dt^2
    EXPECT_NEAR(dr.x * r0.y - dr.y * r0.x, 0, 1e-3);        // along the radius
    EXPECT_GT(dr.x * r0.x + dr.y * r0.y, 0);                // outwards
    EXPECT_NEAR(dt.x * t0.x + dt.y * t0.y, 0, 1e-3);        // across the radius
    EXPECT_GT(t0.x * dt.y - t0.y * dt.x, 0);                // counter-clockwise
}

TEST_F(ParticlesTest, LifeEndsParticlesAndBornDeadOnesNeverLive) {
    ParticleConfig c = still(100, 60);
    c.life = 0.5f;
    ParticleSystem* p = start(ParticleSystem::createWithConfig(c));
    stage.step(30);
    EXPECT_EQ(p->getParticleCount(), 30);  // the oldest is 29 frames old
    for (int i = 0; i < 60; ++i) {
        stage.step();
        // One particle is born each frame and one reaches its 30 frame life. The tolerance absorbs
        // rounding in the summed frame times, which can shift a death by a frame.
        EXPECT_NEAR(p->getParticleCount(), 30, 1);  // steady state: rate x life
    }

    // Particles with no life are never counted as alive, although 30 births are due in the
    // following frames.
    p->setLife(0);
    p->resetSystem();
    stage.step(30);
    EXPECT_EQ(p->getParticleCount(), 0);
}

TEST_F(ParticlesTest, PausedWhileNotRunning) {
    // Never added: nothing is emitted however many frames pass.
    Ptr<ParticleSystem> idle(ParticleSystem::createWithConfig(still(100, 600)));
    stage.run(scene);
    stage.step(30);
    EXPECT_EQ(idle->getParticleCount(), 0);

    scene->addChild(idle);  // entering a running scene starts it
    stage.step(6);
    // 600 / 60 = 10 a frame, counted from the moment of entry; the 30 frames spent outside the
    // scene are not made up for.
    EXPECT_EQ(idle->getParticleCount(), 60);

    ParticleConfig falling = still(100, 600);
    falling.gravity = Vec2(0, -100);
    // Motionless particles would compare equal even if they were being simulated; with gravity, a
    // frozen position proves that nothing advanced. The new configuration leaves the 60 live
    // particles in place.
    idle->setConfig(falling);
    idle->removeFromParent();  // kept alive by the handle, no longer running
    auto frozen = idle->getParticleWorldPositions();
    stage.step(30);
    EXPECT_EQ(idle->getParticleWorldPositions(), frozen);

    scene->addChild(idle);
    idle->pause();  // a paused node does not advance either
    stage.step(10);
    EXPECT_EQ(idle->getParticleCount(), 60);
    idle->resume();
    stage.step(1);
    // One frame adds its 10 particles, with no catching up for the time spent paused or removed.
    EXPECT_EQ(idle->getParticleCount(), 70);
}

TEST_F(ParticlesTest, PresetsHaveTheirCountsAndCharacter) {
    // The scene is already running, so each preset starts as soon as it is added below.
    stage.run(scene);
    struct Case {
        const char* name;
        ParticleSystem* system;
        int total;
    };
    const Case cases[] = {
        {"rain", ParticleRain::create(), ParticleRain::kDefaultTotal},
        {"explosion", ParticleExplosion::create(), ParticleExplosion::kDefaultTotal},
        {"fire", ParticleFire::create(), ParticleFire::kDefaultTotal},
        {"fireworks", ParticleFireworks::create(), ParticleFireworks::kDefaultTotal},
        {"fireworks 100", ParticleFireworks::createWithTotalParticles(100), 100},
        {"fireworks 30", ParticleFireworks::createWithTotalParticles(30), 30},
        {"sun", ParticleSun::create(), ParticleSun::kDefaultTotal},
        {"sun 40", ParticleSun::createWithTotalParticles(40), 40},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ParticleSystem* p = k.system;
        EXPECT_EQ(p->getTotalParticles(), k.total);
        EXPECT_EQ(p->getAnchorPoint(), Vec2(0, 0));
        EXPECT_EQ(p->getPositionType(), ParticleSystem::PositionType::FREE);
        EXPECT_FALSE(p->isAutoRemoveOnFinish());
        EXPECT_TRUE(p->getTextureFile().empty());
        const std::string name = k.name;
        if (name == "explosion") {
            EXPECT_FLOAT_EQ(p->getDuration(), 0.1f);
        } else {
            // A duration of -1 means emission without an end.
            EXPECT_EQ(p->getDuration(), -1);
        }
        p->setPosition(Vec2(384, 512));
        scene->addChild(p);
    }
    stage.step(6);  // 0.1 s
    auto* rain = stage.findType<ParticleRain>();
    auto* explosion = stage.findType<ParticleExplosion>();
    auto* fire = stage.findType<ParticleFire>();
    auto* fireworks = stage.findType<ParticleFireworks>();
    auto* sun = stage.findType<ParticleSun>();
    // Fatal on failure, because each of these pointers is dereferenced below.
    ASSERT_TRUE(rain && explosion && fire && fireworks && sun);

    // Half the window's width to either side of the emitter, so rain placed at the centre spans
    // the whole width.
    EXPECT_FLOAT_EQ(rain->getPosVar().x, stage.director()->getWinSize().width / 2);
    for (const auto& q : rain->getParticles()) EXPECT_LT(q.velocity.y, 0);
    // The explosion's duration equals the six simulated frames, so its full total is out and
    // emission has ended.
    EXPECT_EQ(explosion->getParticleCount(), ParticleExplosion::kDefaultTotal);  // the whole burst in 0.1 s
    EXPECT_FALSE(explosion->isActive());
    for (const auto& q : fire->getParticles()) EXPECT_GT(q.velocity.y, 0);
    EXPECT_LT(fireworks->getGravity().y, 0);
    for (const auto& q : fireworks->getParticles()) EXPECT_GT(q.velocity.y, 0);
    EXPECT_TRUE(sun->isBlendAdditive());
    // The four presets with an endless duration must still be emitting at the point where the
    // explosion has stopped.
    for (ParticleSystem* endless : std::initializer_list<ParticleSystem*>{rain, fire, fireworks, sun}) {
        EXPECT_TRUE(endless->isActive());
        EXPECT_GT(endless->getParticleCount(), 0);
    }
    // Hiding stops the drawing and not the simulation, so the particles still age and die.
    for (Node* n : scene->getChildren()) n->setVisible(false);  // spares building thousands of quads a frame
    stage.advance(8);  // longer than any explosion particle lives
    EXPECT_EQ(explosion->getParent(), scene);  // finished, still in the tree
    EXPECT_EQ(explosion->getParticleCount(), 0);
    EXPECT_TRUE(sun->isActive());
}

TEST_F(ParticlesTest, LoweringTheTotalDropsParticlesBeyondIt) {
    ParticleSystem* p = start(ParticleSystem::createWithConfig(still(100, 600)));
    stage.step(6);
    ASSERT_EQ(p->getParticleCount(), 60);
    p->setTotalParticles(20);
    // The surplus goes at once, before another frame runs.
    EXPECT_EQ(p->getParticleCount(), 20);
    stage.step(6);
    // Emission at 10 a frame would add 60 more here, but a full system takes none.
    EXPECT_EQ(p->getParticleCount(), 20);
    EXPECT_TRUE(p->isFull());
}
