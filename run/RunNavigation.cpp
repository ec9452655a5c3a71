#include "run/RunNavigation.h"

#include "engine/director.h"
#include "hub/MapLayer.h"

namespace run {

void openModeScreen() {
    // The mode screen comes with the run game's menus; until then the game returns to the map.
    returnToMap();
}

void returnToMap() {
    eng::Director* director = eng::Director::getInstance();
    director->popToRootScene();
    director->replaceScene(MapLayer::createScene());
}

}  // namespace run
