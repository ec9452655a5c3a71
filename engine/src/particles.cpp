/*
 * Simulates and draws emitters of short-lived quads. A factory builds the node from a
 * ParticleConfig; entering the scene registers step() with the Director, and leaving it or being
 * destroyed unregisters it. step() ages and moves the live particles, then adds new ones through
 * emitOne() while the system is active, and draw() turns the live list into quad commands.
 * Positions are stored in a space picked by the position type, so the transform used at emission
 * and the one used at output must agree on it.
 */
#include "engine/particles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "director_internal.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"

namespace eng {

namespace {

constexpr long kDefaultEngineSeed = 0x5EED;

// Hands each new system its own seed; private to the engine, so effects never move the game's draws.
sys::Rand48& seedSource() {
    // Built on first use, so a system created during static initialization still finds it ready.
    // Every construction takes one draw, so a system's seed depends on how many were created since
    // the last setEngineSeed().
    static sys::Rand48 source(kDefaultEngineSeed);
    return source;
}

// The argument order matters: std::max(0.0f, v) returns 0 when v is NaN, so a NaN comes out as 0.
float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

Color4F clampColor(Color4F c) { return {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)}; }

// A zero vector stays zero instead of dividing by zero, so a particle sitting on its origin gets
// no radial or tangential push.
Vec2 normalized(Vec2 v) {
    float len = v.length();
    return len > 0 ? v / len : Vec2();
}

// Clamping first keeps the result within 0..displayed, so the cast cannot wrap. A particle value
// of 0.5 on a displayed 255 gives lround(127.5) = 128.
uint8_t channel(float particle, uint8_t displayed) {
    return uint8_t(std::lround(clamp01(particle) * float(displayed)));
}

// The returned object already belongs to the release pool: a caller that wants to keep it must
// retain it or add it to a parent before the pool drains.
template <class T>
T* createPreset(const ParticleConfig& config) {
    T* p = new T();
    p->initWithConfig(config);
    p->autorelease();
    return p;
}

}  // namespace

// ---------------------------------------------------------------- creation

ParticleSystem* ParticleSystem::create() { return createPreset<ParticleSystem>(ParticleConfig{}); }

ParticleSystem* ParticleSystem::createWithTotalParticles(int total) {
    ParticleConfig config;
    config.totalParticles = total;
    return createPreset<ParticleSystem>(config);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    return createPreset<ParticleSystem>(config);
}

ParticleSystem::ParticleSystem() : rng_(seedSource().next()) {}

ParticleSystem::~ParticleSystem() {
    // The registered callback captures this and must not outlive it. The Director may already be
    // gone at this point, hence the lookup that can return null.
    if (Director* d = detail::currentDirector()) d->unregisterEngineUpdate(this);
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    setAnchorPoint(Vec2(0, 0));
    setConfig(config);
    return true;
}

// Affects only systems created afterwards; existing ones have already taken their seed.
void ParticleSystem::setEngineSeed(long seed) { seedSource().seed48(seed); }

std::string ParticleSystem::describe() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "particles %d/%d%s", getParticleCount(), config_.totalParticles,
                  active_ ? " active" : "");
    return buf;
}

// ---------------------------------------------------------------- parameters

void ParticleSystem::setConfig(const ParticleConfig& config) {
    // The plain copy may hold a negative total, which setTotalParticles() then clamps. Live
    // particles keep the rates they were born with, but gravity is read from the config on every
    // step.
    config_ = config;
    setTotalParticles(config.totalParticles);
}

void ParticleSystem::setTotalParticles(int n) {
    config_.totalParticles = std::max(0, n);
    // Shrinking cuts from the end of the list, which holds the newest particles because step()
    // keeps emission order.
    if (particles_.size() > size_t(config_.totalParticles)) particles_.resize(size_t(config_.totalParticles));
}

void ParticleSystem::setTexture(const std::string& file) {
    textureFile_ = file;
    // Cleared before the lookup so that an empty or missing name cannot leave the previous texture
    // in use.
    texturePath_.clear();
    if (file.empty()) return;
    texturePath_ = FileUtils::getInstance()->fullPathForFilename(file);
    if (texturePath_.empty()) log("ParticleSystem: texture %s not found, using the default particle", file.c_str());
}

// ---------------------------------------------------------------- emission

void ParticleSystem::stopSystem() {
    active_ = false;
    // Drops the fraction of a particle still owed. Live particles go on ageing in step() until
    // they expire.
    emitCounter_ = 0;
}

// The random generator is not reseeded, so a restarted effect continues the sequence rather than
// replaying it.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// FREE stores world positions, so particles stay behind when the node moves; RELATIVE stores them
// in the parent's space; GROUPED stores them in the node's own space, so they move with it.
Affine ParticleSystem::nodeToParticleSpace() const {
    switch (positionType_) {
        case PositionType::FREE: return getNodeToWorldTransform();
        case PositionType::RELATIVE: return getNodeToParentTransform();
        case PositionType::GROUPED: break;
    }
    return Affine::identity();
}

Affine ParticleSystem::particleSpaceToWorld() const {
    switch (positionType_) {
        case PositionType::FREE: break;
        // Without a parent, the parent's space is taken to be the world.
        case PositionType::RELATIVE: return parent_ ? parent_->getNodeToWorldTransform() : Affine::identity();
        case PositionType::GROUPED: return getNodeToWorldTransform();
    }
    return Affine::identity();
}

void ParticleSystem::emitOne(const Affine& nodeToSpace) {
    const ParticleConfig& c = config_;
    // A fixed order of draws per particle keeps a seeded run repeatable whatever the parameters.
    Particle p;
    Vec2 local = c.sourcePosition + Vec2(c.posVar.x * draw11(), c.posVar.y * draw11());
    p.pos = nodeToSpace.apply(local);
    // The origin leaves out the position variance, so radial acceleration points away from the
    // centre of the emission area, not from the particle's own starting point.
    p.origin = nodeToSpace.apply(c.sourcePosition);
    float speed = c.speed + c.speedVar * draw11();
    float a = degToRad(c.angle + c.angleVar * draw11());
    // Only the direction follows the node's rotation (and mirroring); the speed stays in units/s.
    Vec2 dir = normalized(nodeToSpace.applyVector(Vec2(std::cos(a), std::sin(a))));
    p.velocity = dir * speed;
    p.radialAccel = c.radialAccel + c.radialAccelVar * draw11();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * draw11();
    float life = c.life + c.lifeVar * draw11();
    float startSize = std::max(0.0f, c.startSize + c.startSizeVar * draw11());
    // Drawn even when endSize is -1 and the value goes unused, so the number of draws per particle
    // does not depend on the config.
    float endDraw = draw11();
    // An endSize of -1 means the particle keeps its starting size, which makes deltaSize 0.
    float endSize = c.endSize == -1 ? startSize : std::max(0.0f, c.endSize + c.endSizeVar * endDraw);
    float startSpin = c.startSpin + c.startSpinVar * draw11();
    float endSpin = c.endSpin + c.endSpinVar * draw11();
    Color4F start{c.startColor.r + c.startColorVar.r * draw11(), c.startColor.g + c.startColorVar.g * draw11(),
                  c.startColor.b + c.startColorVar.b * draw11(), c.startColor.a + c.startColorVar.a * draw11()};
    Color4F end{c.endColor.r + c.endColorVar.r * draw11(), c.endColor.g + c.endColorVar.g * draw11(),
                c.endColor.b + c.endColorVar.b * draw11(), c.endColor.a + c.endColorVar.a * draw11()};
    // Tested after the last draw, so a particle born dead uses up as many random numbers as a
    // living one. It also protects the divisions by life below.
    if (life <= 0) return;  // born dead: the emission is spent, nothing lives
    // Clamped before the rates are derived: a red of 0.7 + 0.5 starts at 1.0, and its fade is
    // spread over the whole life.
    start = clampColor(start);
    end = clampColor(end);
    p.timeToLive = life;
    p.color = start;
    // Rates are per second: alpha going from 1 to 0 over a life of 5 s changes by -0.2 per second.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    p.size = startSize;
    p.deltaSize = (endSize - startSize) / life;
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;
    particles_.push_back(p);
}

void ParticleSystem::step(float dt) {
    // Written as a negated test so that NaN as well as negative time counts as a frame of zero
    // length.
    if (!(dt > 0)) dt = 0;

    // Live particles first, so newborns start exactly at the emission point.
    size_t kept = 0;
    // Survivors are packed towards the front in place. kept never passes i, so no unread particle
    // is overwritten and the order is preserved.
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        Vec2 radial = normalized(p.pos - p.origin);
        Vec2 tangential(-radial.y, radial.x);
        // Gravity acts in the space the positions are stored in: under GROUPED it turns with the
        // node, under FREE it stays fixed to the world.
        Vec2 accel = config_.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
        // Velocity is updated before position, so the move already includes this frame's
        // acceleration.
        p.velocity += accel * dt;
        p.pos += p.velocity * dt;
        p.color = clampColor({p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                              p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt});
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    if (active_) {
        const bool endless = config_.duration < 0;
        // The last frame emits only up to the duration; float frame sums within 1e-5 s count as a whole frame.
        float remaining = config_.duration - elapsed_;
        // With a duration of 0.1 s and frames of 0.04 s, the third frame emits for the remaining
        // 0.02 s only.
        float emitTime = endless || remaining >= dt - 1e-5f ? dt : std::max(0.0f, remaining);
        const size_t total = size_t(config_.totalParticles);
        // A full system collects no emission time, so no backlog builds up while it waits for
        // particles to die.
        if (particles_.size() < total && config_.emissionRate > 0) {
            emitCounter_ += double(config_.emissionRate) * double(emitTime);
            const Affine toSpace = nodeToParticleSpace();
            // The tolerance absorbs float dt rounding (200/s over six 1/60 s frames is 20, not 19).
            while (particles_.size() < total && emitCounter_ >= 1.0 - 1e-6) {
                // May add nothing when the particle is born dead; the counter still goes down, so
                // the loop ends.
                emitOne(toSpace);
                emitCounter_ -= 1.0;
            }
            // The tolerance can let the last subtraction end just below zero; that tiny debt is
            // not carried over.
            emitCounter_ = std::max(0.0, emitCounter_);
            // If the cap stopped the loop, at most one particle stays owed, so a freed slot does
            // not set off a burst.
            if (particles_.size() >= total) emitCounter_ = std::min(emitCounter_, 1.0);
        }
        elapsed_ += dt;
        // Checked after emitting, so the closing frame still delivers its share.
        if (!endless && elapsed_ + 1e-6f >= config_.duration) active_ = false;  // float frame sums
    }

    // A stopped system stays in the tree until its last particle has expired.
    if (!active_ && particles_.empty() && autoRemove_ && parent_) removeFromParent();  // last: may release us
}

std::vector<Vec2> ParticleSystem::getParticleWorldPositions() const {
    const Affine toWorld = particleSpaceToWorld();
    std::vector<Vec2> out;
    out.reserve(particles_.size());
    for (const Particle& p : particles_) out.push_back(toWorld.apply(p.pos));
    return out;
}

// ---------------------------------------------------------------- running and drawing

void ParticleSystem::onEnter() {
    Node::onEnter();
    // The lambda holds a bare this, so onExit() or the destructor has to unregister it before the
    // node goes away.
    Director::getInstance()->registerEngineUpdate(this, [this](float dt) { step(dt); });
}

void ParticleSystem::onExit() {
    Director::getInstance()->unregisterEngineUpdate(this);
    Node::onExit();
}

void ParticleSystem::draw(DisplayList& list, const Affine& toWorld, Color4B displayed) {
    Affine base;
    switch (positionType_) {
        // Stored positions are already world positions, so base stays as constructed.
        case PositionType::FREE: break;
        case PositionType::RELATIVE: {
            Affine own = getNodeToParentTransform();
            // toWorld is the parent's transform times own, so multiplying by own's inverse leaves
            // the parent's part. A node scaled to zero has no inverse, and the parent is then
            // asked directly.
            base = own.invertible() ? toWorld * own.inverse() : particleSpaceToWorld();
            break;
        }
        case PositionType::GROUPED: base = toWorld; break;
    }
    for (const Particle& p : particles_) {
        float r = degToRad(p.rotation);
        float cr = std::cos(r), sr = std::sin(r);
        Affine local{cr, -sr, sr, cr, p.pos.x, p.pos.y};  // spin is clockwise, as node rotation
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Quad;
        cmd.node = this;
        cmd.quad.transform = base * local;
        // Centred on the particle's position, so it spins about its middle.
        cmd.quad.rect = Rect(-p.size / 2, -p.size / 2, p.size, p.size);
        cmd.quad.texture = texturePath_;
        cmd.quad.color = Color4B(channel(p.color.r, displayed.r), channel(p.color.g, displayed.g),
                                 channel(p.color.b, displayed.b), channel(p.color.a, displayed.a));
        cmd.quad.blend = config_.additive ? Blend::Additive : Blend::Normal;
        list.commands.push_back(std::move(cmd));
    }
}

// ---------------------------------------------------------------- presets

ParticleConfig ParticleRain::defaultConfig(int total) {
    // The window size is read when the preset is built; later size changes do not widen an
    // existing effect.
    const Size win = Director::getInstance()->getWinSize();
    ParticleConfig c;
    c.totalParticles = total;
    c.duration = -1;
    c.life = 4.5f;
    c.lifeVar = 0.5f;
    // Rate times life equals the total, so the population settles near the cap: 900 particles
    // living 4.5 s need 200 per second.
    c.emissionRate = float(total) / c.life;
    // Spreads emission along a horizontal line reaching half a window width to either side of the
    // source.
    c.posVar = Vec2(win.width / 2, 0);
    c.gravity = Vec2(10, -10);
    c.angle = -90;
    c.angleVar = 5;
    c.speed = 130;
    c.speedVar = 30;
    c.radialAccel = 0;
    c.radialAccelVar = 1;
    c.tangentialAccelVar = 1;
    c.startSize = 4;
    c.startSizeVar = 2;
    c.endSize = -1;
    c.startColor = {0.7f, 0.8f, 1.0f, 1.0f};
    c.startColorVar = {0, 0, 0, 0.2f};
    c.endColor = {0.7f, 0.8f, 1.0f, 0.5f};
    return c;
}

ParticleRain* ParticleRain::createWithTotalParticles(int total) {
    return createPreset<ParticleRain>(defaultConfig(total));
}

ParticleConfig ParticleExplosion::defaultConfig(int total) {
    ParticleConfig c;
    c.totalParticles = total;
    c.duration = 0.1f;
    // Fits the whole total into the short duration: 50 particles over 0.1 s is a rate of 500 per
    // second. Unlike the endless presets, this one becomes inactive by itself.
    c.emissionRate = float(total) / c.duration;
    c.angle = 90;
    c.angleVar = 360;
    c.speed = 70;
    c.speedVar = 40;
    c.life = 5;
    c.lifeVar = 2;
    c.startSize = 15;
    c.startSizeVar = 10;
    c.endSize = 0;
    c.startColor = {0.7f, 0.1f, 0.2f, 1.0f};
    c.startColorVar = {0.5f, 0.5f, 0.5f, 0};
    // End alpha has no variance, so a particle finishes fully transparent.
    c.endColor = {0.5f, 0.5f, 0.5f, 0};
    c.endColorVar = {0.5f, 0.5f, 0.5f, 0};
    return c;
}

ParticleExplosion* ParticleExplosion::createWithTotalParticles(int total) {
    return createPreset<ParticleExplosion>(defaultConfig(total));
}

ParticleConfig ParticleFire::defaultConfig(int total) {
    ParticleConfig c;
    c.totalParticles = total;
    c.duration = -1;
    c.life = 3;
    c.lifeVar = 0.25f;
    c.emissionRate = float(total) / c.life;
    c.posVar = Vec2(40, 20);
    c.angle = 90;
    c.angleVar = 10;
    c.speed = 60;
    c.speedVar = 20;
    c.startSize = 54;
    c.startSizeVar = 10;
    c.endSize = -1;
    c.startColor = {0.76f, 0.25f, 0.12f, 1.0f};
    // Black adds nothing under additive blending, so particles fade out even though their alpha
    // stays at 1.
    c.endColor = {0, 0, 0, 1};
    c.additive = true;
    return c;
}

ParticleFire* ParticleFire::createWithTotalParticles(int total) {
    return createPreset<ParticleFire>(defaultConfig(total));
}

ParticleConfig ParticleFireworks::defaultConfig(int total) {
    ParticleConfig c;
    c.totalParticles = total;
    c.duration = -1;
    c.life = 3.5f;
    c.lifeVar = 1;
    c.emissionRate = float(total) / c.life;
    // A spark launched straight up at 180 slows by 90 per second: it peaks after 2 s, then falls
    // for the rest of its 3.5 s mean life.
    c.gravity = Vec2(0, -90);
    c.angle = 90;
    c.angleVar = 20;
    c.speed = 180;
    c.speedVar = 50;
    c.startSize = 8;
    c.startSizeVar = 2;
    c.endSize = -1;
    c.startColor = {0.5f, 0.5f, 0.5f, 1.0f};
    // 0.5 plus or minus up to 0.5 lets a channel start anywhere from dark to full.
    c.startColorVar = {0.5f, 0.5f, 0.5f, 0.1f};
    c.endColor = {0.1f, 0.1f, 0.1f, 0.2f};
    c.endColorVar = {0.1f, 0.1f, 0.1f, 0.2f};
    return c;
}

ParticleFireworks* ParticleFireworks::createWithTotalParticles(int total) {
    return createPreset<ParticleFireworks>(defaultConfig(total));
}

ParticleConfig ParticleSun::defaultConfig(int total) {
    ParticleConfig c;
    c.totalParticles = total;
    c.duration = -1;
    c.life = 1;
    c.lifeVar = 0.5f;
    c.emissionRate = float(total) / c.life;
    c.angle = 90;
    c.angleVar = 360;
    // Speed alone carries a particle about 20 units in its 1 s mean life, less than its 30-unit
    // mean size, so the quads overlap around the source.
    c.speed = 20;
    c.speedVar = 5;
    c.startSize = 30;
    c.startSizeVar = 10;
    c.endSize = -1;
    c.startColor = {0.76f, 0.25f, 0.12f, 1.0f};
    c.endColor = {0, 0, 0, 1};
    c.additive = true;
    return c;
}

ParticleSun* ParticleSun::createWithTotalParticles(int total) {
    return createPreset<ParticleSun>(defaultConfig(total));
}

}  // namespace eng
