#pragma once
// A stage with the placeholder assets and the game's search folders, running a fresh map.

#include "hub/CharactorSelection.h"
#include "hub/MapLayer.h"
#include "support/game_stage.h"

namespace eng::test {

/// Marks the four tutorial steps shown, so a map built afterwards shows no bubble.
inline void markTutorialShown() {
    for (const char* key : {"key_tutorial1", "key_tutorial2", "key_tutorial3", "key_tutorial4"})
        UserDefault::getInstance()->setBoolForKey(key, true);
}

/// The stage of the map screens: placeholder assets, the 51 search folders, a fixed clock. Unless
/// asked for the tour, the four tutorial steps are marked shown so no bubble covers the map.
class MapStage : public GameStage {
public:
    explicit MapStage(bool tutorialDone = true) {
        CharactorSelection::isPopupShow = false;
        if (tutorialDone) markTutorialShown();
    }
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
