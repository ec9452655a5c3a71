#pragma once
// One tile of the run track: a faint tint over its box and, on an ice block, the block's skeleton
// and a caption ("Start", "Continue"). Its anchor is its centre.

#include <cstdint>

#include "engine/layer.h"
#include "run/GameControllerRun.h"

namespace eng {
class Label;
class SkeletonAnimation;
class Sprite;
}  // namespace eng

class TileSprite : public eng::Layer {
public:
    /// A tile whose tint draws three times from lrand48 (red, green, blue); null when initialisation fails.
    static TileSprite* createSprite(DOG_KILL_TYPE kind);
    /// A tile of the given tint (the model drew it in the game's order).
    static TileSprite* createSprite(DOG_KILL_TYPE kind, const uint8_t tint[3]);
    bool init(DOG_KILL_TYPE kind, const uint8_t tint[3]);
    const char* typeName() const override { return "TileSprite"; }

    DOG_KILL_TYPE getdogKillType() const { return dogKillType; }
    /// "attack" once on an ice block; nothing on an empty tile.
    void dogHit();
    /// Relay's bonus marker at the centre.
    void addTimeRefillImage();

    DOG_KILL_TYPE dogKillType = EMPTY_TILE;
    int column = 1;
    /// The model's tile this sprite shows.
    int tileId = 0;
    eng::Sprite* refillImage = nullptr;
    eng::Label* caption = nullptr;
    eng::SkeletonAnimation* iceSkeleton = nullptr;
};
