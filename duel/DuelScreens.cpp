// The duel template's screens for the runner's `--open`; nothing on the map leads to them.

#include "app/OpenScreens.h"
#include "duel/GamePlay.h"
#include "duel/GameTraining.h"
#include "duel/StartGame.h"
#include "engine/director.h"
#include "engine/layer.h"

namespace {

using open_screens::inPlaceOfTheMap;

const open_screens::Registrar kDuel(inPlaceOfTheMap<StartGame>("duel", "the two-player duel's start screen"));
const open_screens::Registrar kTraining(inPlaceOfTheMap<GameTraining>("duel-training",
                                                                      "the duel's one-player reaction trainer"));
const open_screens::Registrar kSelect(inPlaceOfTheMap<GamePlay>("duel-select",
                                                                "the duel template's unused game-selection screen"));

}  // namespace
