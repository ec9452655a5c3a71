#pragma once
// Gravity-mode particle systems with a deterministic, engine-private random source, and the presets
// rain, explosion, fire, fireworks and sun.

#include <string>
#include <vector>

#include "engine/base.h"
#include "engine/node.h"
#include "engine/sys.h"

namespace eng {

/// Every gravity-mode parameter. A preset is one of these; a system can be set up from one at once.
struct ParticleConfig {
    int totalParticles = 0;
    float duration = -1;        ///< seconds of emission; -1 = endless
    float emissionRate = 0;     ///< particles per second
    Vec2 sourcePosition;        ///< emission point in the node's space
    Vec2 posVar;                ///< emission point ± this, per axis
    Vec2 gravity;               ///< units/s², on the axes of the space the particles live in
    float speed = 0, speedVar = 0;                     ///< units/s
    float angle = 90, angleVar = 0;                    ///< degrees, 0 = right, 90 = up (node's axes)
    float radialAccel = 0, radialAccelVar = 0;         ///< units/s², away from the emission point
    float tangentialAccel = 0, tangentialAccelVar = 0; ///< units/s², counter-clockwise about it
    float life = 1, lifeVar = 0;                       ///< seconds
    float startSize = 0, startSizeVar = 0;             ///< units (side of the square)
    float endSize = -1, endSizeVar = 0;                ///< -1 = same as the start size
    float startSpin = 0, startSpinVar = 0;             ///< degrees, clockwise
    float endSpin = 0, endSpinVar = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 1}, endColorVar{0, 0, 0, 0};
    float endRadius = 0, endRadiusVar = 0;             ///< radius mode only: kept, unused here
    bool additive = false;
};

class ParticleSystem : public Node {
public:
    /// Where live particles are kept, and so what moves them when the emitter moves:
    /// FREE - the world (they stay where they were born); RELATIVE - the parent's space;
    /// GROUPED - the node's own space (they move, turn and scale with the node).
    enum class PositionType { FREE, RELATIVE, GROUPED };

    struct Particle {
        Vec2 pos;            ///< in the space given by the position type
        Vec2 origin;         ///< emission point, same space (radial/tangential reference)
        Vec2 velocity;
        float radialAccel = 0, tangentialAccel = 0;
        Color4F color, deltaColor;    ///< per second
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };

    /// A bare emitter: no particles until parameters are set.
    static ParticleSystem* create();
    static ParticleSystem* createWithTotalParticles(int total);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    ParticleSystem();
    ~ParticleSystem() override;
    bool init() override { return initWithConfig(ParticleConfig{}); }
    bool initWithConfig(const ParticleConfig& config);
    const char* typeName() const override { return "ParticleSystem"; }
    std::string describe() const override;

    // ---- parameters ----
    const ParticleConfig& getConfig() const { return config_; }
    /// Replaces every parameter; a lower total drops the newest particles beyond it.
    void setConfig(const ParticleConfig& config);

    void setTotalParticles(int n);
    int getTotalParticles() const { return config_.totalParticles; }
    void setDuration(float s) { config_.duration = s; }
    float getDuration() const { return config_.duration; }
    void setEmissionRate(float r) { config_.emissionRate = r; }
    float getEmissionRate() const { return config_.emissionRate; }
    void setSourcePosition(Vec2 p) { config_.sourcePosition = p; }
    Vec2 getSourcePosition() const { return config_.sourcePosition; }
    void setPosVar(Vec2 v) { config_.posVar = v; }
    Vec2 getPosVar() const { return config_.posVar; }
    void setGravity(Vec2 g) { config_.gravity = g; }
    Vec2 getGravity() const { return config_.gravity; }
    void setSpeed(float v) { config_.speed = v; }
    float getSpeed() const { return config_.speed; }
    void setSpeedVar(float v) { config_.speedVar = v; }
    float getSpeedVar() const { return config_.speedVar; }
    void setAngle(float v) { config_.angle = v; }
    float getAngle() const { return config_.angle; }
    void setAngleVar(float v) { config_.angleVar = v; }
    float getAngleVar() const { return config_.angleVar; }
    void setRadialAccel(float v) { config_.radialAccel = v; }
    float getRadialAccel() const { return config_.radialAccel; }
    void setRadialAccelVar(float v) { config_.radialAccelVar = v; }
    float getRadialAccelVar() const { return config_.radialAccelVar; }
    void setTangentialAccel(float v) { config_.tangentialAccel = v; }
    float getTangentialAccel() const { return config_.tangentialAccel; }
    void setTangentialAccelVar(float v) { config_.tangentialAccelVar = v; }
    float getTangentialAccelVar() const { return config_.tangentialAccelVar; }
    void setLife(float v) { config_.life = v; }
    float getLife() const { return config_.life; }
    void setLifeVar(float v) { config_.lifeVar = v; }
    float getLifeVar() const { return config_.lifeVar; }
    void setStartSize(float v) { config_.startSize = v; }
    float getStartSize() const { return config_.startSize; }
    void setStartSizeVar(float v) { config_.startSizeVar = v; }
    float getStartSizeVar() const { return config_.startSizeVar; }
    void setEndSize(float v) { config_.endSize = v; }
    float getEndSize() const { return config_.endSize; }
    void setEndSizeVar(float v) { config_.endSizeVar = v; }
    float getEndSizeVar() const { return config_.endSizeVar; }
    void setStartSpin(float v) { config_.startSpin = v; }
    float getStartSpin() const { return config_.startSpin; }
    void setStartSpinVar(float v) { config_.startSpinVar = v; }
    float getStartSpinVar() const { return config_.startSpinVar; }
    void setEndSpin(float v) { config_.endSpin = v; }
    float getEndSpin() const { return config_.endSpin; }
    void setEndSpinVar(float v) { config_.endSpinVar = v; }
    float getEndSpinVar() const { return config_.endSpinVar; }
    void setStartColor(Color4F c) { config_.startColor = c; }
    Color4F getStartColor() const { return config_.startColor; }
    void setStartColorVar(Color4F c) { config_.startColorVar = c; }
    Color4F getStartColorVar() const { return config_.startColorVar; }
    void setEndColor(Color4F c) { config_.endColor = c; }
    Color4F getEndColor() const { return config_.endColor; }
    void setEndColorVar(Color4F c) { config_.endColorVar = c; }
    Color4F getEndColorVar() const { return config_.endColorVar; }
    void setEndRadius(float v) { config_.endRadius = v; }
    float getEndRadius() const { return config_.endRadius; }
    void setEndRadiusVar(float v) { config_.endRadiusVar = v; }
    float getEndRadiusVar() const { return config_.endRadiusVar; }
    void setBlendAdditive(bool on) { config_.additive = on; }
    bool isBlendAdditive() const { return config_.additive; }

    /// A picture found through the search paths; an empty name is the built-in default particle.
    /// A name that does not resolve is logged and drawn as the default.
    void setTexture(const std::string& file);
    const std::string& getTextureFile() const { return textureFile_; }
    /// Resolved full path; empty for the built-in default.
    const std::string& getTexturePath() const { return texturePath_; }

    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }
    /// When on, the node removes itself once it has stopped emitting and its last particle died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    // ---- emission ----
    /// True while emitting: from creation (or reset) until the duration ends or stopSystem().
    bool isActive() const { return active_; }
    /// Stops emitting; live particles go on to the end of their lives.
    void stopSystem();
    /// Drops every particle and starts emitting again from time 0.
    void resetSystem();
    /// Seconds emitted so far in this run.
    float getElapsed() const { return elapsed_; }
    /// True when as many particles live as the total allows.
    bool isFull() const { return int(particles_.size()) >= config_.totalParticles; }

    // ---- headless queries ----
    int getParticleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    /// Live particle positions in world space, oldest first.
    std::vector<Vec2> getParticleWorldPositions() const;

    // ---- random source ----
    /// Reseeds the process-wide engine seed that each new system takes its own seed from
    /// (tests call it so a run is repeatable). Never touches sys::lrand48.
    static void setEngineSeed(long seed);
    /// Reseeds this system's own generator.
    void reseed(long seed) { rng_.seed48(seed); }

    /// Advances the simulation by dt seconds (the engine-update step calls it while running).
    void step(float dt);

    void onEnter() override;
    void onExit() override;
    void draw(DisplayList& list, const Affine& toWorld, Color4B displayed) override;

private:
    float draw11() { return float(rng_.nextUnit() * 2.0 - 1.0); }
    void emitOne(const Affine& nodeToSpace);
    Affine nodeToParticleSpace() const;
    Affine particleSpaceToWorld() const;

    ParticleConfig config_;
    std::string textureFile_;
    std::string texturePath_;
    PositionType positionType_ = PositionType::FREE;
    bool autoRemove_ = false;
    bool active_ = true;
    float elapsed_ = 0;
    double emitCounter_ = 0;
    std::vector<Particle> particles_;
    sys::Rand48 rng_;
};

/// Presets: values of our own, tuned for a 768 x 1024 design screen.
/// Rain: endless, falling across the screen width from the node's position.
class ParticleRain : public ParticleSystem {
public:
    static constexpr int kDefaultTotal = 1000;
    static ParticleConfig defaultConfig(int total = kDefaultTotal);
    static ParticleRain* create() { return createWithTotalParticles(kDefaultTotal); }
    static ParticleRain* createWithTotalParticles(int total);
    const char* typeName() const override { return "ParticleRain"; }
};

/// Explosion: one 0.1 s burst of every particle in all directions.
class ParticleExplosion : public ParticleSystem {
public:
    static constexpr int kDefaultTotal = 700;
    static ParticleConfig defaultConfig(int total = kDefaultTotal);
    static ParticleExplosion* create() { return createWithTotalParticles(kDefaultTotal); }
    static ParticleExplosion* createWithTotalParticles(int total);
    const char* typeName() const override { return "ParticleExplosion"; }
};

/// Fire: endless, rising, additive.
class ParticleFire : public ParticleSystem {
public:
    static constexpr int kDefaultTotal = 250;
    static ParticleConfig defaultConfig(int total = kDefaultTotal);
    static ParticleFire* create() { return createWithTotalParticles(kDefaultTotal); }
    static ParticleFire* createWithTotalParticles(int total);
    const char* typeName() const override { return "ParticleFire"; }
};

/// Fireworks: an endless fountain thrown up and pulled down by gravity.
class ParticleFireworks : public ParticleSystem {
public:
    static constexpr int kDefaultTotal = 1500;
    static ParticleConfig defaultConfig(int total = kDefaultTotal);
    static ParticleFireworks* create() { return createWithTotalParticles(kDefaultTotal); }
    static ParticleFireworks* createWithTotalParticles(int total);
    const char* typeName() const override { return "ParticleFireworks"; }
};

/// Sun: an endless additive glow around the node's position.
class ParticleSun : public ParticleSystem {
public:
    static constexpr int kDefaultTotal = 350;
    static ParticleConfig defaultConfig(int total = kDefaultTotal);
    static ParticleSun* create() { return createWithTotalParticles(kDefaultTotal); }
    static ParticleSun* createWithTotalParticles(int total);
    const char* typeName() const override { return "ParticleSun"; }
};

}  // namespace eng
