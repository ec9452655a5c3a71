#pragma once
// The prize wheel over the map: one spin per twelve hours, six segments, a prize display, and
// the cool-down stamp.

#include <string>

#include "engine/layer.h"

namespace eng {
class LayerColor;
class MenuItemImage;
class Sprite;
}  // namespace eng
class MapLayer;
class TouchColor;

class Spin : public eng::Layer {
public:
    static bool isLayerCreated;
    static Spin* create();
    static eng::Scene* createScene();
    Spin();
    ~Spin() override;
    bool init() override;
    const char* typeName() const override { return "Spin"; }

    eng::Size visibleSize;
    eng::Vec2 visibleOrigin;
    eng::Sprite* wheelSprite = nullptr;
    TouchColor* backdrop = nullptr;
    eng::MenuItemImage* spinNowButton = nullptr;
    eng::MenuItemImage* closeButton = nullptr;
    eng::LayerColor* wheelPanel = nullptr;
    eng::LayerColor* prizePanel = nullptr;
    bool isClosing = false;
    int turnAngle = 0, targetAngle = 0, complementAngle = 0, rawTurn = 0, currentAngle = 0;
    int prizeIndex = 0;
    int extraTurn = 1440;
    std::string prizeNames[6];

    void submitCall(eng::Ref* sender);
    void backbtnCall(eng::Ref* sender);
    void spinGift();
    void spritegiftMove();
    void raysRotate();
    void giveGift();
    void removeallLayers();
    void layerRemove();

    /// Leaving the map after the prize was granted but before the cool-down was stamped (the map's
    /// back key during the prize display) stamps it here, so a prize always starts the cool-down.
    void onExit() override;

private:
    /// The map this wheel is open on, or null (a wheel in a scene of its own).
    MapLayer* map() const;
    void stampCooldown(MapLayer* onMap);

    bool spun_ = false;
    bool granted_ = false;
    bool stamped_ = false;
};
