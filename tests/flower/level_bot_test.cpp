// The level check's bot on our level files: it plays a level to its end within the budget, and the
// easy early levels are won.

#include <gtest/gtest.h>

#include "flower/LevelBot.h"
#include "flower/LevelTables.h"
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
