// The flower level check: a greedy bot without powers plays every level on the turn model with
// 30 seeds and prints, per level, its wins, its mean score against the target and its mean moves
// left when it won. Usage: level_check [ASSET_ROOT] [SEEDS] [FIRST LAST]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/GameApplication.h"
#include "engine/files.h"
#include "engine/log.h"
#include "flower/LevelBot.h"
#include "flower/LevelTables.h"

int main(int argc, char** argv) {
    const std::string root = argc > 1 ? argv[1] : MIRABUDDY_ASSET_ROOT;
    const int seeds = argc > 2 ? std::atoi(argv[2]) : 30;
    const int first = argc > 3 ? std::atoi(argv[3]) : 1;
    const int last = argc > 4 ? std::atoi(argv[4]) : flower::kPlayableLevels;
    eng::setLogSink([](const std::string&) {});
    eng::FileUtils::getInstance()->setAssetRoot(root);
    eng::FileUtils::getInstance()->setSearchPaths(GameApplication::searchFolders());
    std::printf("level  goal     target  moves  wins/%d  score/target  moves left  out of room  won at once\n", seeds);
    int failing = 0;
    for (int level = first; level <= last; ++level) {
        const flower::LevelCheck c = flower::checkLevel(level, seeds);
        const bool score = LevelTables::goal(level) == flower::kScoreGoal;
        const int target = score ? LevelTables::scoreTarget(level) : LevelTables::collectTotal(level);
        const bool tooHard = c.wins * 5 < seeds;
        failing += tooHard;
        std::printf("%5d  %-7s %7d  %5d  %7d  %12.2f  %10.1f  %11d  %11d%s\n", level, score ? "score" : "collect", target,
                    LevelTables::budgetAmount(level), c.wins, c.meanShare, c.meanMovesLeft, c.overflows, c.wonBeforeADrop,
                    tooHard ? "  (below one win in five)" : "");
    }
    return failing ? 1 : 0;
}
