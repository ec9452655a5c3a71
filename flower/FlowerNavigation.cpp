#include "flower/FlowerNavigation.h"

#include "app/Common.h"
#include "app/GameScenes.h"
#include "engine/director.h"
#include "flower/FirstTimeHelp.h"
#include "flower/GameScene.h"
#include "flower/LevelSelectionScene.h"
#include "hub/MapLayer.h"

namespace flower {

void openWorldMap() { MapLayer::openAsOnlyScene(); }

void openLevelMap() { eng::Director::getInstance()->replaceScene(LevelSelectionScene::createScene()); }

// The screens outside the flower game (the game zone, the home screen) open its level map.
const game_scenes::Provider kLevelMap(game_scenes::Entry::FlowerLevelMap, &LevelSelectionScene::createScene);

void replayLevel() {
    eng::Director::getInstance()->replaceScene(Common::currentLevel == 1 ? FirstTimeHelp::createScene()
                                                                         : GameScene::createScene());
}

}  // namespace flower
