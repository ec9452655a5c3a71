// Stored values the grid game and the run game read back, as any text may have been left under
// their keys. Lines of the input: "last_unlock_level", "game_coin", a run mode's difficulty, the
// best score of that mode and difficulty, then the run mode (1..5 from the line's leading digits).
// What the screens make of them stays in range and never overflows.

#include <cmath>

#include "app/Digits.h"
#include "engine/store.h"
#include "grid/GridLevels.h"
#include "run/GameControllerRun.h"
#include "run/RunModel.h"
#include "run/RunTexts.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const std::vector<std::string> lines = fuzz::split(fuzz::text(data, size), '\n', 5);
    eng::UserDefault* store = eng::UserDefault::getInstance();

    // The grid game: the highest open button of the level list.
    store->setStringForKey(GridLevels::LAST_UNLOCK_LEVEL_KEY, lines[0]);
    const int unlocked = gridUnlockedButton();
    FUZZ_CHECK(unlocked >= 1 && unlocked <= GridLevels::BUTTONS);
    for (int level = 1; level <= GridLevels::LEVELS; level += 7) {
        const GridLevels::WinProgress p = GridLevels::progressAfterWin(level, unlocked);
        FUZZ_CHECK(p.unlocked >= unlocked);
    }
    store->setStringForKey("game_coin", lines[1]);
    store->getIntegerForKey("game_coin", 0);

    // The run game: the difficulty of a mode and its best, as the play screen and the lists read them.
    const int mode = 1 + digits::readLeadingInt(lines[4]) % 5;
    store->setStringForKey(run::difficultyKey(mode), lines[2]);
    const int difficulty = store->getIntegerForKey(run::difficultyKey(mode), 1);
    store->setStringForKey(run::bestScoreKey(mode, difficulty), lines[3]);
    const float best = run::storedBest(mode, difficulty);
    FUZZ_CHECK(best >= 0 && best <= run::kMaxBest);
    run::bestText(mode, best);
    run::bestRowText(mode, difficulty, best);
    RunModel model(mode, difficulty, best);
    model.setStartSpeed();
    model.makeFirstRows();
    model.startScoreText();
    model.controller.getLeaderBoardKey();
    FUZZ_CHECK(std::isfinite(model.controller.getTargetScore()));
    FUZZ_CHECK(std::isfinite(model.controller.getGivenTime()));
    run::difficultyCaption(mode, difficulty);

    return 0;
}
