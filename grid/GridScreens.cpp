// The grid game's screens for the runner's `--open`.

#include "app/CommonNuts.h"
#include "app/OpenScreens.h"
#include "engine/director.h"
#include "grid/GameScene_Nuts.h"
#include "grid/GridLevels.h"

namespace {

// The game zone pushes the grid game over the map and its screens replace one another, so a
// grid screen opened by name sits over the map as well.
bool openLevel(int level) {
    CommonNuts::currentLevel = level;
    eng::Director::getInstance()->pushScene(GameScene_Nuts::createScene());
    return true;
}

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
