#pragma once
// The gift box popup: the tapped box flies to the centre, opens with fireworks and grants a prize.

#include <string>

#include "engine/layer.h"

namespace eng {
class LayerColor;
class MenuItem;
class ParticleSystem;
class SkeletonAnimation;
}  // namespace eng
class MapLayer;
class TouchColor;

class MagicBox : public eng::Layer {
public:
    static bool isLayerCreated;
    static MagicBox* create();
    static eng::Scene* createScene();
    MagicBox();
    ~MagicBox() override;
    bool init() override;
    const char* typeName() const override { return "MagicBox"; }

    int prizeIndex = 0;
    int unusedA = 2, unusedB = 5, unusedC = 10, unusedD = 15;
    TouchColor* backdrop = nullptr;
    eng::LayerColor* dimLayer = nullptr;
    eng::MenuItem* giftItem = nullptr;
    std::string prizeNames[4] = {"3 Balls", "200 Gold", "1 Health", "2 Balls"};
    eng::SkeletonAnimation* boxSkeleton = nullptr;
    eng::ParticleSystem* fireworkA = nullptr;
    eng::ParticleSystem* fireworkB = nullptr;
    eng::MenuItem* tappedItem = nullptr;
    eng::Size visibleSize;
    eng::Vec2 visibleOrigin;

    /// Builds the content; the map calls it right after adding the popup.
    void initComponent();
    void boxGiftGet(eng::Ref* sender);
    void animateGift();
    void particleLeak();
    void openGifts();
    void moveRays();
    void removeGiftThreds();
    void giftRecieve();
    void thanqButtonCall(eng::Ref* sender);

private:
    /// The map this popup is open on, or null (a popup in a scene of its own).
    MapLayer* map() const;
    void grant();

    bool opened_ = false;
};
