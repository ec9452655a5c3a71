#include "hub/MapLayer.h"

eng::Scene* MapLayer::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (MapLayer* layer = MapLayer::create()) scene->addChild(layer);
    return scene;
}

MapLayer* MapLayer::create() { return eng::createWith<MapLayer>(); }

bool MapLayer::init() {
    if (!eng::Layer::init()) return false;
    setKeyboardEnabled(true);
    setTag(TAG_MAP_LAYER);
    return true;
}

void MapLayer::refreshShopAfterPurchase() {}

void MapLayer::deliverRewardVideo() {}
