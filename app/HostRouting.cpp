#include "app/HostRouting.h"

#include "engine/director.h"
#include "engine/layer.h"
#include "hub/MapLayer.h"

namespace routing {
namespace {
eng::Node* runningChild(int tag) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(tag) : nullptr;
}
}  // namespace

void purchase() {
    // The flower shop (tag 100) has priority over a map scene below it; the flower screens add
    // their branch when they exist, until then nothing of tag 100 matches.
    auto* map = dynamic_cast<MapLayer*>(runningChild(TAG_MAP_LAYER));
    if (!map) return;
    map->refreshShopAfterPurchase();
}

void rewardVideo() {
    // Run play screen and flower level map (tag 100) come first once those screens exist.
    auto* map = dynamic_cast<MapLayer*>(runningChild(TAG_MAP_LAYER));
    if (!map) return;
    map->deliverRewardVideo();
}

}  // namespace routing
