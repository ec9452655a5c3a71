#pragma once
// The map's game-zone overlay: three plates, each with a mini-game's animated tile, its title, a
// prompt and a bar toward the XP level that opens it. A tap on an open tile pushes that game's
// first screen over the map; the overlay is rebuilt at each opening, so it shows the current level.

#include "engine/layer.h"

namespace eng {
class Label;
class LayerColor;
class MenuItem;
class ProgressTimer;
class Sprite;
}  // namespace eng

class GameZoneLayer : public eng::Layer {
public:
    /// The child of a locked tile that holds its lock picture and the closed door.
    static constexpr int TAG_LOCK = 101;

    /// True from the overlay's building to its destruction (false while one is being constructed);
    /// the map also clears it when it closes the overlay.
    static bool islayerCreated;
    /// The overlay, or null when building fails.
    static GameZoneLayer* create();
    GameZoneLayer();
    ~GameZoneLayer() override;
    bool init() override;
    const char* typeName() const override { return "GameZoneLayer"; }

    eng::MenuItem* gridTile = nullptr;
    eng::MenuItem* runTile = nullptr;
    eng::MenuItem* flowerTile = nullptr;
    eng::LayerColor* panel = nullptr;
    eng::Sprite* flowerPlate = nullptr;
    eng::Sprite* runPlate = nullptr;
    eng::Sprite* gridPlate = nullptr;
    eng::ProgressTimer* flowerBar = nullptr;
    eng::ProgressTimer* runBar = nullptr;
    eng::ProgressTimer* gridBar = nullptr;
    eng::Label* flowerPrompt = nullptr;
    eng::Label* runPrompt = nullptr;
    eng::Label* gridPrompt = nullptr;

    /// Grid tile: the grid game's level list, pushed over the map.
    void First_button_call(eng::Ref* sender);
    /// Run tile: the run game's mode screen, pushed over the map.
    void Second_button_call(eng::Ref* sender);
    /// Flower tile: hides the banner, then pushes the flower game's level map over the map.
    void Third_button_call(eng::Ref* sender);

private:
    /// A plate in the panel with its title, prompt, bar and tile; returns the tile.
    eng::MenuItem* addPlate(eng::Sprite*& plate, eng::ProgressTimer*& bar, eng::Label*& prompt, float fy,
                            const char* title, const char* skeleton, float tileX, void (GameZoneLayer::*call)(eng::Ref*));
    /// Applies the XP locks of the host's version code at the XP level.
    void applyLocks(int level);
};
