// The run game's screens for the runner's `--open`.

#include "app/OpenScreens.h"
#include "engine/director.h"
#include "run/GameControllerRun.h"
#include "run/GameScreenRun.h"
#include "run/ModeSelectionScreen.h"
#include "run/TopScoresLayer.h"

namespace {

// The game zone opens the run game as a scene pushed over the map.
const open_screens::Registrar kLevel({"run-level", "M",
                                      "the run game's play screen in mode M (0 Arcade, 1 Classic, 2 Zen, 3 Relay, 4 Rush)",
                                      [](const std::string& arg, std::string& error) {
                                          // The argument counts from 0 while play modes start at
                                          // ARCADE, so 4 opens Rush. The bounds 0 to 4 keep out
                                          // the best scores, which are an icon on the mode screen
                                          // but not a play mode.
                                          int m = 0;
                                          // A rejected argument returns before a scene is built,
                                          // leaving the scene stack as it was.
                                          if (!open_screens::parseNumberArg("run-level", arg, 0, 4, m, error)) return false;
                                          eng::Director::getInstance()->pushScene(GameScreenRun::createScene(ARCADE + m));
                                          return true;
                                      }});

// Takes no argument, so both parameters go unused. Pushing keeps the scene below on the stack,
// which returnToMap later unwinds.
const open_screens::Registrar kMode({"run-mode", "", "the run game's mode screen, as the game zone opens it",
                                     [](const std::string&, std::string&) {
                                         eng::Director::getInstance()->pushScene(ModeSelectionScreen::createScene());
                                         return true;
                                     }});

// Pushed on top here, whereas the mode screen's own icon replaces the running scene with the best
// scores.
const open_screens::Registrar kBest({"run-best", "", "the run game's best scores",
                                     [](const std::string&, std::string&) {
                                         eng::Director::getInstance()->pushScene(TopScoresLayer::createScene());
                                         return true;
                                     }});

}  // namespace
