#include "flower/FlowerNavigation.h"

#include "app/Common.h"
#include "app/GameScenes.h"
#include "engine/director.h"
#include "engine/log.h"
#include "flower/GameScene.h"
#include "flower/LevelSelectionScene.h"
#include "hub/MapLayer.h"

namespace flower {
namespace {
SceneFactory tutorialScene = nullptr;
}  // namespace

void openWorldMap() { MapLayer::openAsOnlyScene(); }

void openLevelMap() { eng::Director::getInstance()->replaceScene(LevelSelectionScene::createScene()); }

// The screens outside the flower game (the game zone, the home screen) open its level map.
const game_scenes::Provider kLevelMap(game_scenes::Entry::FlowerLevelMap, &LevelSelectionScene::createScene);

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
