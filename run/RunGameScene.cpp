// The run game's first screen for the screens outside it that open it (the home screen).

#include "app/GameScenes.h"
#include "run/ModeSelectionScreen.h"

namespace {
const game_scenes::Provider kModeScreen(game_scenes::Entry::RunModeScreen, &ModeSelectionScreen::createScene);
}
