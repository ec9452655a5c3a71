#include "flower/FlowerNavigation.h"

#include "app/Common.h"
#include "app/GameScenes.h"
#include "engine/director.h"
#include "engine/log.h"
#include "flower/GameScene.h"
#include "hub/MapLayer.h"

namespace flower {
namespace {
SceneFactory tutorialScene = nullptr;
}  // namespace

void openWorldMap() {
    eng::Director* director = eng::Director::getInstance();
    director->popToRootScene();
    director->replaceScene(MapLayer::createScene());
}

void openLevelMap() {
    // Until the flower game provides its level map, the way back is the world map.
    if (!game_scenes::replaceRunningScene(game_scenes::Entry::FlowerLevelMap)) openWorldMap();
}

void setTutorialScene(SceneFactory factory) { tutorialScene = factory; }

void replayLevel() {
    eng::Scene* scene = nullptr;
    if (Common::currentLevel == 1) {
        if (tutorialScene) scene = tutorialScene();
        else eng::log("The flower tutorial is not built yet: level 1 replays in the play scene");
    }
    eng::Director::getInstance()->replaceScene(scene ? scene : GameScene::createScene());
}

}  // namespace flower
