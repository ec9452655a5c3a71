// The hub's screens for the runner's `--open`.

#include "app/OpenScreens.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/store.h"
#include "hub/MapLayer.h"

namespace {

// Looks the map up by its tag in the running scene and checks its type. With no scene, no such
// child or a child of another class it returns null, and only then writes the error.
MapLayer* runningMap(std::string& error) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    auto* map = scene ? dynamic_cast<MapLayer*>(scene->getChildByTag(MapLayer::TAG_MAP_LAYER)) : nullptr;
    if (!map) error = "the world map is not running";
    return map;
}

/// An entry that opens an overlay through the running map.
open_screens::Entry overMap(std::string name, std::string what, void (*open)(MapLayer&)) {
    // The map is looked up when the entry runs, not here: the registrars below are constants built
    // at program start, before a scene can be running. The callback is a plain function pointer,
    // so the lambdas passed in must not capture anything.
    return {std::move(name), "", std::move(what),
            [open](const std::string&, std::string& error) {
                MapLayer* map = runningMap(error);
                if (!map) return false;
                open(*map);
                return true;
            },
            open_screens::afterTheMapTutorial};
}

// Nothing to open, since the game already starts on the map; the entry just reports success.
const open_screens::Registrar kMap({"map", "", "the world map (what the game starts on)",
                                    [](const std::string&, std::string&) { return true; }});

// The handlers are called directly with a null sender, so they have to work without the tapped
// item.
const open_screens::Registrar kCollection(overMap("collection", "the collection overlay over the map",
                                                  [](MapLayer& map) { map.Inventory_button_call(nullptr); }));
const open_screens::Registrar kGameZone(overMap("game-zone",
                                                "the game-zone overlay over the map (the mini-games' tiles)",
                                                [](MapLayer& map) { map.m_button_call(nullptr); }));
const open_screens::Registrar kWheel(overMap("wheel", "the prize wheel over the map, ready to spin",
                                             [](MapLayer& map) { map.btnSpinCall(nullptr); }));
const open_screens::Registrar kShop(overMap("shop", "the coin shop over the map",
                                            [](MapLayer& map) { map.btnShopCall(nullptr); }));
const open_screens::Registrar kEnergy(overMap("energy", "the energy popup over the map (as when the bar runs out)",
                                              [](MapLayer& map) { map.phealthBotelCall(); }));
// No box was tapped here, so the screen centre stands in for its position.
const open_screens::Registrar kGift(overMap("gift", "the gift box popup, the box tapped next to the avatar",
                                            [](MapLayer& map) { map.openGiftBox(map.screenCentre); }));

// Written out instead of using overMap because it takes an argument, which overMap's callback has
// no way to receive.
const open_screens::Registrar kCatch({"catch", "KIND", "the catch of a monster kind 1..15 over the map",
                                      [](const std::string& arg, std::string& error) {
                                          int kind = 0;
                                          // The number is checked before the map is looked up, so
                                          // a bad kind is reported even when no map is running,
                                          // and openCatch only receives 1 to 15.
                                          if (!open_screens::parseNumberArg("catch", arg, 1, 15, kind, error))
                                              return false;
                                          MapLayer* map = runningMap(error);
                                          if (!map) return false;
                                          map->openCatch(kind);
                                          return true;
                                      },
                                      open_screens::afterTheMapTutorial});

}  // namespace
