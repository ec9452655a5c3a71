// The level check's bot on our level files: it plays a level to its end within the budget, and the
// easy early levels are won; and no level is won before a child has dropped a flower.

#include <gtest/gtest.h>

#include "flower/LevelBot.h"
#include "flower/LevelFile.h"
#include "flower/LevelTables.h"
#include "flower/TurnModel.h"
#include "flower_stage.h"

TEST(LevelBot, PlaysALevelToItsEndWithinTheBudget) {
    flower_test::FlowerStage stage;
    for (int level : {2, 4}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const flower::BotGame game = flower::playLevel(level, 1);
        EXPECT_GT(game.drops, 0);
        EXPECT_LE(game.drops, LevelTables::budgetAmount(level)) << "one move per drop";
        if (game.won) {
            EXPECT_GE(game.score, game.target);
        } else {
            EXPECT_TRUE(game.overflowed || game.movesLeft == 0);
        }
    }
}

TEST(LevelBot, WinsTheSecondLevelMostOfTheTime) {
    flower_test::FlowerStage stage;
    const flower::LevelCheck check = flower::checkLevel(2, 5);
    EXPECT_GE(check.wins, 3);
    EXPECT_GT(check.meanShare, 1.0) << "a won score level passes its target";
}

TEST(LevelBot, RowsOfTheStartAloneHardlyEverWinALevel) {
    flower_test::FlowerStage stage;
    // Their cascade may score, but a level nobody has played yet is not won. Level 1's board is
    // laid out for the tutorial, which starts with no rows.
    constexpr long kSeeds = 100;
    for (int level = 2; level <= flower::kPlayableLevels; ++level) {
        int won = 0;
        for (long seed = 1; seed <= kSeeds; ++seed) {
            flower::TurnModel model;
            model.random().usePrivate(seed, 1767268800 + seed * 7919);
            flower::BoardModel board;
            board.load(flower::LevelFile::load(level));
            flower::TurnOptions options;
            options.logging = false;
            model.start(level, board, options);
            model.settle();
            won += model.isGameWon;
        }
        EXPECT_LE(won, 2) << "level " << level << " won before a drop in " << won << " of " << kSeeds << " starts";
    }
}
