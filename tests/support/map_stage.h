#pragma once
// A stage with the placeholder assets and the game's search folders, running a fresh map.

#include "app/GameApplication.h"
#include "engine/files.h"
#include "hub/MapLayer.h"
#include "support/stage.h"

namespace eng::test {

inline StageOptions assetOptions() {
    StageOptions o;
    o.assets = true;
    return o;
}

/// The stage of the map screens: placeholder assets, the 51 search folders, a fixed clock.
class MapStage : public Stage {
public:
    MapStage() : Stage(assetOptions()) { FileUtils::getInstance()->setSearchPaths(GameApplication::searchFolders()); }
    /// Runs a new map scene and returns its layer.
    MapLayer* runMap() {
        run(MapLayer::createScene());
        return map();
    }
    MapLayer* map() const {
        return scene() ? dynamic_cast<MapLayer*>(scene()->getChildByTag(MapLayer::TAG_MAP_LAYER)) : nullptr;
    }
};

}  // namespace eng::test
