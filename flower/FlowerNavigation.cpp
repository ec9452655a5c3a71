#include "flower/FlowerNavigation.h"

#include "engine/director.h"
#include "engine/log.h"
#include "hub/MapLayer.h"

namespace flower {

void openWorldMap() {
    eng::Director* director = eng::Director::getInstance();
    director->popToRootScene();
    director->replaceScene(MapLayer::createScene());
}

void openLevelMap() {
    eng::log("The flower level map is not built yet: back to the world map");
    openWorldMap();
}

}  // namespace flower
