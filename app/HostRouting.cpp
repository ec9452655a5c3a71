#include "app/HostRouting.h"

#include "engine/director.h"
#include "engine/layer.h"
#include "flower/LevelSelectionScene.h"
#include "flower/ShopScene.h"
#include "hub/MapLayer.h"
#include "run/GameScreenRun.h"

namespace routing {
namespace {
eng::Node* runningChild(int tag) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(tag) : nullptr;
}
}  // namespace

void purchase() {
    // The flower shop (tag 100) has priority over a map scene below it.
    if (auto* shop = dynamic_cast<ShopScene*>(runningChild(TAG_SCREEN))) {
        shop->updateGoldEggAndPowers();
        return;
    }
    auto* map = dynamic_cast<MapLayer*>(runningChild(TAG_MAP_LAYER));
    if (!map) return;
    map->refreshShopAfterPurchase();
}

void rewardVideo() {
    // The run play screen takes the video only while its game is over; either way nothing else
    // is searched.
    eng::Node* screen = runningChild(TAG_SCREEN);
    if (auto* run = dynamic_cast<GameScreenRun*>(screen)) {
        if (run->isGameOver()) run->onRewardVideoCompleted();
        return;
    }
    if (auto* levelMap = dynamic_cast<LevelSelectionScene*>(screen)) {
        levelMap->giveRewardGold();
        return;
    }
    auto* map = dynamic_cast<MapLayer*>(runningChild(TAG_MAP_LAYER));
    if (!map) return;
    map->deliverRewardVideo();
}

}  // namespace routing
