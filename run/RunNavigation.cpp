/*
 * Gathers the scene changes that run game screens share, leaving the unwinding of scenes to
 * MapLayer.
 */
#include "run/RunNavigation.h"

#include "engine/director.h"
#include "hub/MapLayer.h"
#include "run/ModeSelectionScreen.h"

namespace run {

void openModeScreen() { eng::Director::getInstance()->replaceScene(ModeSelectionScreen::createScene()); }

void returnToMap() { MapLayer::openAsOnlyScene(); }

}  // namespace run
