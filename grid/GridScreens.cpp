// The grid game's screens for the runner's `--open` and for the screens outside the game that open it.

#include "app/CommonNuts.h"
#include "app/GameScenes.h"
#include "app/OpenScreens.h"
#include "engine/director.h"
#include "grid/GameScene_Nuts.h"
#include "grid/GridLevels.h"
#include "grid/HelpLevel.h"
#include "grid/LevelScene.h"

namespace {

// The grid game's first scenes for the screens outside it (the home screen and its settings).
const game_scenes::Provider kListScene(game_scenes::Entry::GridLevelList, &LevelScene::createScene);
const game_scenes::Provider kTutorialScene(game_scenes::Entry::GridTutorial, &HelpLevel::createScene);

// The game zone pushes the grid game over the map and its screens replace one another, so a
// grid screen opened by name sits over the map as well.
bool push(eng::Scene* scene) {
    eng::Director::getInstance()->pushScene(scene);
    return true;
}

bool openLevel(int level) {
    CommonNuts::currentLevel = level;
    return push(GameScene_Nuts::createScene());
}

const open_screens::Registrar kList({"grid-list", "", "the grid game's level list (the stored progress shows)",
                                     [](const std::string&, std::string&) { return push(LevelScene::createScene()); }});

const open_screens::Registrar kTutorial({"grid-tutorial", "", "the grid game's tutorial level (level 1)",
                                         [](const std::string&, std::string&) {
                                             CommonNuts::currentLevel = 1;
                                             return push(HelpLevel::createScene());
                                         }});

const open_screens::Registrar kLevel({"grid-level", "N", "grid level N (1..48) in the grid play scene",
                                      [](const std::string& arg, std::string& error) {
                                          int n = 0;
                                          return open_screens::parseNumberArg("grid-level", arg, 1,
                                                                              GridLevels::LEVELS, n, error) &&
                                                 openLevel(n);
                                      }});

const open_screens::Registrar kGate({"grid-gate", "K", "grid gate K (1..12): the catch game in the grid play scene",
                                     [](const std::string& arg, std::string& error) {
                                         int k = 0;
                                         return open_screens::parseNumberArg("grid-gate", arg, 1, GridLevels::GATES,
                                                                             k, error) &&
                                                openLevel(GridLevels::gateTag(k));
                                     }});

}  // namespace
