#pragma once
// The layer of decorative skeleton figures. Each operation loads one figure, starts its animation
// "animation" on track 0 and adds it to the layer at z 0; positions are in the layer's space.

#include "engine/base.h"
#include "engine/layer.h"

namespace eng {
class SkeletonAnimation;
}

class AddSpineAnimation : public eng::Layer {
public:
    /// Name of the one animation every figure plays.
    static constexpr const char* kAnimation = "animation";
    /// Seconds the jumping fish and the camel rest before their animation loops.
    static constexpr float kRestDelay = 10;

    /// An empty figure layer, or null.
    static AddSpineAnimation* create();
    bool init() override;
    const char* typeName() const override { return "AddSpineAnimation"; }

    void addBagula(const eng::Vec2& position);
    void addKekda(const eng::Vec2& position);
    void addHathi(const eng::Vec2& position);
    void addPig(const eng::Vec2& position);
    void addChakki(const eng::Vec2& position);
    /// Tilted by -4 degrees.
    void addUllu(const eng::Vec2& position);
    /// At opacity 150 of 255.
    void addSmoke(const eng::Vec2& position);
    /// Jumps once, then loops after a 10 s rest. Returns the figure.
    eng::SkeletonAnimation* addJumpFish(const eng::Vec2& position);
    /// Walks once, then loops after a 10 s rest.
    void addCamel(const eng::Vec2& position);
    /// Flies from `from` to `to` and back, 22.4 s each way, turning round just before each end.
    void AddFlyingBird(const eng::Vec2& from, const eng::Vec2& to);
    /// Swims from `from` to `to` and back, 8 s each way: shows up, swims, vanishes and turns per leg.
    void AddShark(const eng::Vec2& from, const eng::Vec2& to);

private:
    /// Loads "<name>.json" and "<name>.atlas" at the data scale.
    static eng::SkeletonAnimation* load(const char* name, float scale);
    /// Plays the animation looped, places the figure and adds it.
    eng::SkeletonAnimation* addLooped(const char* name, float scale, const eng::Vec2& position);
    void place(eng::SkeletonAnimation* figure, const eng::Vec2& position);
};
