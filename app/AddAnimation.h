#pragma once
// Particle effects any screen can add to one of its nodes: the rain, the sparkle burst and the
// rocket; and the endless star sparkle. Each effect is a child of the node passed, at z 0.

#include "engine/base.h"
#include "engine/layer.h"
#include "engine/ref.h"

namespace eng {
class Node;
class ParticleSystem;
struct ParticleConfig;
}  // namespace eng

/// Picture of every particle effect except the falling water.
inline constexpr char kEffectParticlePicture[] = "white_square.png";

/// Holder of the particle effects. The effects belong to the nodes they are added to; only the
/// rocket's delayed removal runs on the holder itself.
class AddAnimation : public eng::Layer {
public:
    /// An effect holder, or null.
    static AddAnimation* create();
    bool init() override;
    const char* typeName() const override { return "AddAnimation"; }

    /// A 3 s rain over the screen width from the top centre (W/2, H) of the node's space.
    void particalRain(eng::Node* node);
    /// A 0.1 s burst of 20 sparks at the position.
    void addSparking(eng::Node* node, const eng::Vec2& position);
    /// The sparkle burst's parameters (20 sparks in 0.1 s, in every direction), for screens that
    /// make bursts of their own from it.
    static eng::ParticleConfig sparkleBurstConfig();
    /// A square that shoots up 200 units in 0.3 s, hides and bursts at its top centre. The
    /// holder removes it 5 s later, counted only while the holder is on the screen.
    void addRoketAnimation(eng::Node* node, const eng::Vec2& position);
};

/// Starter of the endless star sparkle. Each pass keeps the object alive for the next one, so it
/// lives exactly as long as the sparkle: it is released once the node's actions are gone.
class abc : public eng::Ref {
public:
    static abc* create();
    /// One star now at a random place of the node's content rect, and the next pass in 0.6 s.
    void showSparklingStars(eng::Node* node);
};
