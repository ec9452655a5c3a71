#include "run/RunNavigation.h"

#include "engine/director.h"
#include "hub/MapLayer.h"
#include "run/ModeSelectionScreen.h"

namespace run {

void openModeScreen() { eng::Director::getInstance()->replaceScene(ModeSelectionScreen::createScene()); }

void returnToMap() {
    eng::Director* director = eng::Director::getInstance();
    director->popToRootScene();
    director->replaceScene(MapLayer::createScene());
}

}  // namespace run
