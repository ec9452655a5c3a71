// The hub's screens for the runner's `--open`.

#include "app/OpenScreens.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "hub/MapLayer.h"

namespace {

MapLayer* runningMap(std::string& error) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    auto* map = scene ? dynamic_cast<MapLayer*>(scene->getChildByTag(MapLayer::TAG_MAP_LAYER)) : nullptr;
    if (!map) error = "the world map is not running";
    return map;
}

const open_screens::Registrar kMap({"map", "", "the world map (what the game starts on)",
                                    [](const std::string&, std::string&) { return true; }});

const open_screens::Registrar kCollection({"collection", "", "the collection overlay over the map",
                                           [](const std::string&, std::string& error) {
                                               MapLayer* map = runningMap(error);
                                               if (!map) return false;
                                               map->Inventory_button_call(nullptr);
                                               return true;
                                           }});

}  // namespace
