// The effect layers for the runner's `--open effect=N`.

#include "app/EffectsDemo.h"
#include "app/OpenScreens.h"
#include "engine/director.h"

namespace {

const open_screens::Registrar kEffect(
    {"effect", "N", "one effect layer in place of the map: 0 rain, 1 water, 2 sparkle burst, 3 rocket, 4 stars, 5 figures",
     [](const std::string& arg, std::string& error) {
         int which = 0;
         // The upper bound follows the enum, so a new effect widens it, but the help text above
         // needs a manual edit. On failure the running scene stays.
         if (!open_screens::parseNumberArg("effect", arg, 0, effects_demo::kEffectCount - 1, which, error))
             return false;
         eng::Director::getInstance()->replaceScene(makeEffectsScene(which));
         return true;
     }});

}  // namespace
