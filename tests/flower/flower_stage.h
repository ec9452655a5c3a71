#pragma once
// A stage for the flower screens: placeholder assets, the game's search folders, a fixed clock, and
// level files written as fixtures.

#include <string>
#include <vector>

#include "app/Common.h"
#include "board_fixture.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "support/game_stage.h"

namespace flower_test {

class FlowerStage : public eng::test::GameStage {
public:
    /// File names of the sound effects played since the stage began (or since `clearSounds`).
    static std::vector<std::string> effects() {
        std::vector<std::string> out;
        for (const eng::AudioCall& c : eng::AudioEngine::getInstance()->callsNamed("playEffect")) out.push_back(c.file);
        return out;
    }
    static void clearSounds() { eng::AudioEngine::getInstance()->clearCalls(); }
    /// Makes `level` read the drawn board (and the odds line) instead of its shipped file.
    void useBoard(int level, const std::vector<std::string>& topFirst, const std::string& odds = "") {
        eng::FileUtils::getInstance()->addVirtualFile("levels/" + std::to_string(level) + ".txt",
                                                     levelText(topFirst, odds));
        Common::currentLevel = level;
    }
};

}  // namespace flower_test
