#pragma once
// The world map: the start screen and the screen every mini-game returns to.

#include "engine/layer.h"

class MapLayer : public eng::Layer {
public:
    static constexpr int TAG_MAP_LAYER = 102;
    static eng::Scene* createScene();
    static MapLayer* create();
    bool init() override;
    const char* typeName() const override { return "MapLayer"; }

    /// A purchase finished: refreshes the open coin shop, if any.
    void refreshShopAfterPurchase();
    /// A reward video finished: the catch layer, else the energy popup, else the open coin shop.
    void deliverRewardVideo();
};
