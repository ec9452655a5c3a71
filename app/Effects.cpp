// Common's effect starters: the falling water of the flower play screens and the star sparkle.

#include "app/AddAnimation.h"
#include "app/Common.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/particles.h"

using namespace eng;

namespace {

ParticleConfig waterConfig() {
    const Size win = Director::getInstance()->getWinSize();
    ParticleConfig c;
    c.totalParticles = 250;
    c.duration = -1;
    c.emissionRate = 200;
    c.posVar = Vec2(28, 3);
    // Up in the emitter's own space; the node is turned over, so the jet and its pull fall.
    c.gravity = Vec2(0, 0.22f * win.height);
    c.speed = 60;
    c.speedVar = 20;
    c.angle = 90;
    c.angleVar = 10;
    c.life = 1.25f;
    c.lifeVar = 0.2f;
    c.startSize = 10;
    c.startSizeVar = 10;
    c.endSize = 11;
    c.endSizeVar = 0;
    c.startColor = {1, 1, 1, 0.7f};
    c.startColorVar = {0, 0, 0, 0};
    c.endColor = {1, 1, 1, 0.6f};
    c.endColorVar = {0, 0, 0, 0};
    c.additive = true;
    return c;
}

}  // namespace

void Common::startWaterFall(Node* node, const Vec2& position) {
    if (!node) {
        log("Common: no node for the falling water, nothing added");
        return;
    }
    ParticleSystem* water = ParticleSystem::createWithConfig(waterConfig());
    water->setTexture("");  // the built-in default particle
    water->setRotation(180);
    // The particles live in the emitter's space, so they move with it as one body of water.
    water->setPositionType(ParticleSystem::PositionType::GROUPED);
    water->setPosition(position);
    node->addChild(water, 0);
}

void Common::showSparklingStars(Node* node) { abc::create()->showSparklingStars(node); }
