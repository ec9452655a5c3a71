#pragma once
// A stage as the game runs: the placeholder assets and the game's 51 search folders.

#include "app/GameApplication.h"
#include "engine/files.h"
#include "support/stage.h"

namespace eng::test {

inline StageOptions assetOptions() {
    StageOptions o;
    o.assets = true;
    return o;
}

class GameStage : public Stage {
public:
    GameStage() : Stage(assetOptions()) { FileUtils::getInstance()->setSearchPaths(GameApplication::searchFolders()); }
};

}  // namespace eng::test
