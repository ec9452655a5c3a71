// The run game's rules without a screen: rows, taps, the hop and the row check, speed-ups, clocks,
// ends and the continue.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/sys.h"
#include "run/RunModel.h"

namespace {

/// Scripts lrand48: each row draws its ice column (from `columns`, then `fallback`) and three
/// tints per tile (7 each).
class ScriptedRows {
public:
    // A row takes ten draws: one for the ice column, then three tiles with three tints. Draw 0 is
    // the first row's column and draw 10 the second's; the draws between return 7. A drawn 0 to 2
    // means column 1 to 3. One more or one fewer draw per row in the model would shift every later
    // column. The script is global, so keep one object alive at a time.
    explicit ScriptedRows(std::vector<int> columns, int fallback = 0) {
        // Starts the count at zero, so a test can compare the number of draws with the rows made.
        eng::sys::resetRandomDrawCount();
        eng::sys::setRandomSource([columns, fallback, n = size_t(0)]() mutable {
            const size_t k = n++;
            if (k % 10 != 0) return 7L;
            return long(k / 10 < columns.size() ? columns[k / 10] : fallback);
        });
    }
    // Takes the script away again, so it does not reach into later tests.
    ~ScriptedRows() { eng::sys::setRandomSource({}); }
    // Copying is off because the first copy to be destroyed would remove the script while the
    // other still relies on it.
    ScriptedRows(const ScriptedRows&) = delete;
    ScriptedRows& operator=(const ScriptedRows&) = delete;
};

// A model ready for its first tap, with four rows made. When a test makes two models under one
// script, the second goes on after the first one's 40 draws, which is again the start of a row.
RunModel newGame(int mode, int difficulty = 1, float best = 0) {
    RunModel m(mode, difficulty, best);
    m.setStartSpeed();
    m.makeFirstRows();
    return m;
}

/// Index of the coming row's tile in a column (1..3): the first unchecked row.
int coming(const RunModel& m, int column) {
    // Tiles are kept in row order, so the first unchecked match belongs to the coming row. The
    // result is an index and not an id, so look it up again once rows may have been removed.
    for (size_t i = 0; i < m.tiles.size(); ++i)
        if (!m.tiles[i].isChecked && m.tiles[i].column == column) return int(i);
    return -1;
}

// Each row has one ice block, so the first unchecked one is the coming row's.
int comingIce(const RunModel& m) {
    for (size_t i = 0; i < m.tiles.size(); ++i)
        if (!m.tiles[i].isChecked && m.tiles[i].kind == ICE_BLOCK) return int(i);
    return -1;
}

/// One row cycle as the screen runs it: hop, new row, row check.
RunModel::CheckResult cycle(RunModel& m, int column) {
    // The order matters: the hop sets the column the character lands on, and the row check then
    // judges the game with the character already there.
    m.hop(column);
    m.moveTile();
    return m.checkRow();
}

/// A tap on a tile, then the cycle it asks for.
RunModel::CheckResult tapAndCycle(RunModel& m, int index) {
    // touch takes a list of tile indices, here with a single finger.
    const RunModel::Tap tap = m.touch({index});
    EXPECT_TRUE(tap.counted);
    // A counted tap need not ask for a cycle. The caller then gets a default result and no row has
    // moved.
    if (!tap.cycle) return {};
    return cycle(m, tap.cycleColumn);
}

TEST(RunModelRows, FirstRowsDrawTheIceColumnThenThreeTintsPerTile) {
    // The draws 2, 0, 1, 2 put the ice blocks in columns 3, 1, 2 and 3, as iceColumns expects.
    ScriptedRows rows({2, 0, 1, 2});
    RunModel m = newGame(CLASSIC);
    ASSERT_EQ(m.tiles.size(), 12u);
    EXPECT_EQ(m.tilesCreated, 12);
    EXPECT_EQ(eng::sys::randomDrawCount(), 40u);
    const int iceColumns[4] = {3, 1, 2, 3};
    for (size_t i = 0; i < 12; ++i) {
        const RunTile& t = m.tiles[i];
        // Tiles are stored row by row and left to right: index 5 is row 1, column 3.
        EXPECT_EQ(t.row, int(i / 3));
        EXPECT_EQ(t.column, int(i % 3) + 1);
        EXPECT_EQ(t.kind == ICE_BLOCK, t.column == iceColumns[i / 3]) << i;
        EXPECT_EQ(t.isActive, i < 3) << "only the first row can be tapped";
        EXPECT_EQ(t.startCaption, i == 2) << "the first row's ice block says Start";
        EXPECT_EQ(t.tint[0], 7);
    }
    EXPECT_TRUE(m.isDifficultyOpen);
}

TEST(RunModelTaps, ClassicZenRelayCountOnlyTheComingRowsTiles) {
    for (int mode : {CLASSIC, ZEN, RELAY}) {
        SCOPED_TRACE(mode);
        // The ice blocks are tiles 0, 4, 8 and 9, and later rows have theirs in column 2.
        ScriptedRows rows({0, 1, 2, 0}, 1);
        RunModel m = newGame(mode);
        // Index 1 plus 3 is tile 4, the ice block of row 1. Even a right tile is refused while its
        // row is not the coming one.
        const RunModel::Tap beyond = m.touch({coming(m, 2) + 3});
        EXPECT_FALSE(beyond.counted) << "a tile of a row beyond the coming one";
        const RunModel::Tap first = m.touch({0});
        EXPECT_TRUE(first.counted);
        EXPECT_TRUE(first.firstTap);
        EXPECT_EQ(first.cycleColumn, 1);
        EXPECT_EQ(m.jumps, 1);
        EXPECT_FALSE(m.touch({0}).counted) << "the ice block already tapped";
        EXPECT_FALSE(m.touch({4}).counted) << "the next row before the row check";
        EXPECT_EQ(cycle(m, 1).result, RunModel::Check::Good);
        EXPECT_TRUE(m.tiles[4].isActive) << "the next row became the coming row";

        const RunModel::Tap empty = m.touch({coming(m, 3)});
        EXPECT_TRUE(empty.counted) << "an empty tile of the coming row is counted";
        // The clock stops at the wrong tap itself, although the game ends only at the row check,
        // so the hop in between costs no time.
        EXPECT_TRUE(empty.stopClock);
        EXPECT_EQ(m.jumps, 2);
        const RunModel::CheckResult end = cycle(m, empty.cycleColumn);
        EXPECT_EQ(end.result, RunModel::Check::Failed);
        EXPECT_EQ(m.characterColumn, 3) << "the character hopped onto the empty tile";
        EXPECT_TRUE(m.isGameOver);
        EXPECT_TRUE(m.isPaused);
        EXPECT_FALSE(m.touch({coming(m, 2)}).counted) << "touches are ignored once over";
    }
}

TEST(RunModelTaps, ArcadeCountsEveryTileButOnlyAnUntappedIceBlockEndsTheGame) {
    // The ice blocks are tiles 0, 4, 8 and 9, so 1, 2, 6 and 10 in the loop below are empty tiles
    // of rows 0, 2 and 3.
    ScriptedRows rows({0, 1, 2, 0}, 1);
    RunModel m = newGame(ARCADE);
    EXPECT_TRUE(m.touch({0}).firstTap);  // the Start block
    // Empty tiles of any row count a point each and never end the game.
    for (int i : {1, 2, 6, 10}) EXPECT_TRUE(m.touch({i}).counted);
    EXPECT_EQ(m.jumps, 5);
    EXPECT_EQ(m.scoreText(), "5");
    // An ice block further ahead may be tapped early; it stays tapped.
    EXPECT_TRUE(m.touch({8}).counted);
    EXPECT_TRUE(m.tiles[8].isTapped);
    m.touch({4});
    // The column passed stays 1 although the blocks of rows 1 and 2 stand in columns 2 and 3. The
    // result rests on whether a row's block was tapped, not on where the character is.
    EXPECT_EQ(cycle(m, 1).result, RunModel::Check::Good);   // row 0
    EXPECT_EQ(cycle(m, 1).result, RunModel::Check::Good);   // row 1
    EXPECT_EQ(cycle(m, 1).result, RunModel::Check::Good);   // row 2, tapped early
    const RunModel::CheckResult end = cycle(m, 1);          // row 3: its block was never tapped
    EXPECT_EQ(end.result, RunModel::Check::Failed);
    EXPECT_EQ(end.brokenTile, 9) << "the ice block the character landed on breaks";
    // The Start block, four empty tiles and the two blocks 8 and 4 make seven. The cycles
    // themselves add no points.
    EXPECT_EQ(m.jumps, 7);
}

TEST(RunModelTaps, AFirstArcadeTapOffTheStartBlockFailsAtTheFirstCheck) {
    // Every row has its ice block in column 3, so the Start block is tile 2. It is still untapped
    // when row 0 is checked, and that ends the game.
    ScriptedRows rows({2, 2, 2, 2}, 2);
    RunModel m = newGame(RUSH);
    EXPECT_TRUE(m.touch({5}).firstTap);  // an empty tile of row 1
    EXPECT_EQ(cycle(m, 1).result, RunModel::Check::Failed);
}

// The best must be beaten, not equalled: with a best of 3, Arcade shows the banner at the fourth
// jump. Rush compares rows per second, and its first row duration of 0.5 s gives 2, which beats
// 1.9 but not 2. Classic's best is a time, so its jumps never raise the banner.
TEST(RunModelTaps, TheNewRecordBannerShowsOnceOutsideClassicWhenTheBestIsBeaten) {
    struct Case {
        int mode;
        float best;
        int bannerAtTap;  // 0: never within six taps
    } cases[] = {{ARCADE, 0, 1}, {ARCADE, 3, 4}, {ZEN, 2, 3}, {CLASSIC, 0, 0}, {RUSH, 1.9f, 1}, {RUSH, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " best " + std::to_string(c.best));
        ScriptedRows rows({0}, 0);
        RunModel m = newGame(c.mode, 1, c.best);
        int shownAt = 0, shown = 0;
        for (int tap = 1; tap <= 6; ++tap) {
            if (m.touch({comingIce(m)}).banner) {
                ++shown;
                if (!shownAt) shownAt = tap;
            }
            // Modes that scroll by themselves get no cycle here, so their taps fall on the same
            // ice block six times and still count. Rush also keeps its start speed this way. The
            // other modes need the cycle before another tap can count.
            if (!m.autoScroll()) cycle(m, 1);
        }
        EXPECT_EQ(shownAt, c.bannerAtTap);
        EXPECT_LE(shown, 1);
    }
}

TEST(RunModelDifficulty, ChangingItBeforeTheFirstTapResetsTheTablesAndTheClock) {
    ScriptedRows rows({0}, 0);
    RunModel m = newGame(RELAY, 1, 12);
    EXPECT_EQ(m.nextBonusJumps, 40);
    // The second argument is the best score of the new difficulty and replaces the 12 the game
    // began with.
    ASSERT_TRUE(m.setDifficulty(3, 30));
    EXPECT_EQ(m.controller.difficulty, 3);
    EXPECT_EQ(m.controller.targetScore, 60);
    EXPECT_EQ(m.controller.time, 10);
    EXPECT_EQ(m.clock, 10);
    EXPECT_EQ(m.nextBonusJumps, 60);
    EXPECT_EQ(m.storedBest, 30);
    m.touch({0});
    // A refused change leaves the tables as they were, so the target stays 60.
    EXPECT_FALSE(m.setDifficulty(1, 0)) << "after the first tap the buttons are gone";
    EXPECT_EQ(m.controller.targetScore, 60);
}

// Difficulties run from 1 to 3. Both 7 and 0 leave the values that difficulty 2 has: 100 jumps in
// Classic and 30 seconds in Zen.
TEST(RunModelDifficulty, AStoredDifficultyOutsideTheButtonsKeepsTheDefaultTables) {
    ScriptedRows rows({0}, 0);
    RunModel classic = newGame(CLASSIC, 7);
    EXPECT_EQ(classic.controller.targetScore, 100);
    EXPECT_EQ(classic.startScoreText(), "100");
    RunModel zen = newGame(ZEN, 0);
    EXPECT_EQ(zen.controller.givenTime, 30);
    EXPECT_EQ(zen.clock, 30);
}

// ---- speed ----

TEST(RunModelSpeed, ArcadeSpeedsUpAtItsTableThenEveryTenRows) {
    ScriptedRows rows({}, 1);
    RunModel m = newGame(ARCADE);
    std::vector<int> at;
    std::vector<float> durations;
    // Rows are counted from the first moveTile, so the four first rows do not count towards the
    // table. No tap or row check is needed for a speed-up.
    for (int row = 1; row <= 200; ++row)
        if (m.moveTile().spedUp) {
            at.push_back(row);
            durations.push_back(m.rowDuration);
        }
    // From 155 on the gaps are ten rows.
    const std::vector<int> expected = {10, 25, 35, 55, 70, 95, 105, 125, 155, 165, 175, 185, 195};
    EXPECT_EQ(at, expected);
    // Each step takes (6 - 1/d) / 200 off the duration d. From 0.3 s that is 2.6667 / 200 =
    // 0.0133, leaving 0.2867, and the next step is a little smaller.
    const float first[10] = {0.2867f, 0.2741f, 0.2624f, 0.2514f, 0.2413f, 0.2320f, 0.2236f, 0.2159f, 0.2091f, 0.2030f};
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(durations[size_t(i)], first[i], 1e-4) << "speed-up " << i + 1;
}

TEST(RunModelSpeed, RushSpeedsUpAtEveryRow) {
    ScriptedRows rows({}, 1);
    RunModel m = newGame(RUSH);
    std::vector<float> after;
    for (int row = 1; row <= 100; ++row) {
        EXPECT_TRUE(m.moveTile().retime);
        after.push_back(m.rowDuration);
    }
    // Rush divides by 500: from 0.5 s, (6 - 2) / 500 = 0.008 leaves 0.492. The steps shrink as the
    // duration nears a sixth of a second, so a hundred rows end at 0.1682.
    EXPECT_NEAR(after[0], 0.492f, 1e-6);
    EXPECT_NEAR(after[1], 0.4841f, 1e-4);
    EXPECT_NEAR(after[9], 0.4231f, 1e-4);
    EXPECT_NEAR(after[49], 0.2151f, 1e-4);
    EXPECT_NEAR(after[99], 0.1682f, 1e-4);
}

// The proportional step fades to nothing as 1/d reaches 6, so a small fixed step takes over there.
// For 0.1667 the proportional step would be about 0.000006, and the fixed 0.00001 is used instead.
TEST(RunModelSpeed, NearASixthOfASecondEachSpeedUpTakesTheFixedStep) {
    struct Case {
        float d;
        double divisor, floor;
        float expected;
    } cases[] = {
        {0.1667f, 200, 0.00001, 0.1667f - 0.00001f},   // 6 - 1/d = 0.0012: at most 0.002
        {0.1667f, 500, 0.000004, 0.1667f - 0.000004f},
        {0.17f, 200, 0.00001, 0.17f - float((6 - 1 / 0.17f) / 200)},  // 0.1176: the proportional step
    };
    // The tolerance has to stay well below the gap between the two kinds of step, which is about
    // 0.0000016 in the second case. A looser one would accept either.
    for (const Case& c : cases) EXPECT_NEAR(RunModel::speedUp(c.d, c.divisor, c.floor), c.expected, 2e-7) << c.d;
}

TEST(RunModelSpeed, ClassicZenAndRelayKeepTheirRowDuration) {
    for (int mode : {CLASSIC, ZEN, RELAY}) {
        ScriptedRows rows({}, 1);
        // At difficulty 3 Classic's target is 250, so thirty taps do not reach the end of the
        // game.
        RunModel m = newGame(mode, 3);
        for (int tap = 0; tap < 30; ++tap) {
            ASSERT_EQ(tapAndCycle(m, coming(m, 2)).result, RunModel::Check::Good);
            EXPECT_FLOAT_EQ(m.rowDuration, 0.12f);
        }
    }
}

// ---- ends ----

TEST(RunModelEnds, ClassicDrawsTheFinishOnItsLastRowStopsMakingRowsAndWinsAtTheTarget) {
    ScriptedRows rows({}, 1);
    RunModel m = newGame(CLASSIC, 1);
    // The ice block is in column 2 of every row, so these 49 taps are all right ones and leave one
    // jump of the 50.
    for (int tap = 1; tap <= 49; ++tap) ASSERT_EQ(tapAndCycle(m, coming(m, 2)).result, RunModel::Check::Good) << tap;
    // Four first rows and one per tap would make 53, but the model stops at the target of 50 rows.
    // tilesCreated counts tiles made in total, whatever tiles still holds.
    EXPECT_EQ(m.tilesCreated, 150) << "no row after the 50th";
    EXPECT_EQ(m.scoreText(), "1");
    // The finish line belongs to the ice block alone, not to the three tiles of the last row.
    int finishRows = 0;
    for (const RunTile& t : m.tiles)
        if (t.finishLine) {
            ++finishRows;
            EXPECT_EQ(t.row, 49);
            EXPECT_EQ(t.kind, ICE_BLOCK);
        }
    EXPECT_EQ(finishRows, 1);
    const RunModel::Tap last = m.touch({coming(m, 2)});
    ASSERT_TRUE(last.cycle);
    // The last cycle is taken apart, in the same order as the helper runs it, so each step's
    // result can be checked.
    EXPECT_TRUE(m.hop(last.cycleColumn).ontoTile) << "the last hop lands on the tile itself";
    const RunModel::RowStep step = m.moveTile();
    EXPECT_FALSE(step.made);
    EXPECT_FALSE(step.retime) << "after the last jump the rows stay";
    EXPECT_EQ(m.checkRow().result, RunModel::Check::Won);
    EXPECT_TRUE(m.isGameOver);
    // Unlike a failed row check, a win does not leave the game paused.
    EXPECT_FALSE(m.isPaused);
    EXPECT_EQ(m.scoreText(), "0");
    EXPECT_FALSE(m.controller.mayContinue());
}

TEST(RunModelEnds, RelayMarksEachBonusRow) {
    ScriptedRows rows({}, 0);
    RunModel m = newGame(RELAY, 1);
    // tick is never called, so the clock cannot end the game before the third bonus row is passed.
    for (int tap = 0; tap < 120; ++tap) tapAndCycle(m, coming(m, 1));
    std::vector<int> marked;
    for (const RunTile& t : m.tiles)
        if (t.refill) marked.push_back(t.row);
    // Rows 40, 80 and 120 (counted from 1) are made while the game runs; earlier ones have left.
    ASSERT_FALSE(marked.empty());
    // Rows count from 0, so bonus rows are 39, 79 and 119, each one less than a multiple of the
    // target 40.
    for (int row : marked) EXPECT_EQ((row + 1) % 40, 0) << row;
}

TEST(RunModelClock, ZenEndsAtExactlyZeroAndRelayOnlyBelowIt) {
    ScriptedRows rows({}, 0);
    RunModel zen = newGame(ZEN, 1);
    zen.touch({0});
    // Two halves of Zen's 15 seconds. 7.5 is exact in binary, so the clock lands on 0 itself and
    // not near it.
    EXPECT_FALSE(zen.tick(7.5f).timeUp);
    EXPECT_TRUE(zen.tick(7.5f).timeUp);
    EXPECT_EQ(zen.clock, 0);
    EXPECT_TRUE(zen.isGameOver);
    EXPECT_FALSE(zen.controller.mayContinue()) << "no continue after time up";

    RunModel relay = newGame(RELAY, 1);
    relay.touch({0});
    EXPECT_FALSE(relay.tick(10).timeUp);
    EXPECT_EQ(relay.clock, 0);
    EXPECT_FALSE(relay.isGameOver);
    // 1/64 of a second, also exact in binary, is enough to bring Relay's clock below zero.
    EXPECT_TRUE(relay.tick(0.015625f).timeUp);
    EXPECT_FALSE(relay.controller.mayContinue());
}

TEST(RunModelClock, RelayAddsTenSecondsAtEachThresholdEvenInTheFrameTheClockRunsOut) {
    ScriptedRows rows({}, 0);
    RunModel m = newGame(RELAY, 1);
    m.touch({0});
    m.tick(9.5f);
    // Set directly to reach the threshold without forty taps and cycles.
    m.jumps = 40;
    RunModel::Tick t = m.tick(1);  // the clock would go below 0
    EXPECT_TRUE(t.bonus);
    EXPECT_FALSE(t.timeUp);
    // 0.5 s were left, so 0.5 - 1 + 10 = 9.5. The bonus is added before the clock is judged; the
    // other way round the game would end in this frame.
    EXPECT_FLOAT_EQ(m.clock, 9.5f);
    EXPECT_EQ(m.nextBonusJumps, 80);
    m.jumps = 80;
    EXPECT_TRUE(m.tick(0.5f).bonus);
    // 9.5 - 0.5 + 10 = 19 seconds on a clock that began with 10, hence a bar above 100 %.
    EXPECT_FLOAT_EQ(m.clock, 19);
    EXPECT_GT(m.timePercent(), 100) << "the bar goes above 100 % after bonuses";
    // One jump short of the threshold gives nothing, and the threshold stays where it is.
    m.jumps = 119;
    EXPECT_FALSE(m.tick(0.5f).bonus);
    m.jumps = 120;
    EXPECT_TRUE(m.tick(0.5f).bonus);
    EXPECT_EQ(m.nextBonusJumps, 160);
}

TEST(RunModelClock, TheLowTimeWarningPlaysOncePerDescent) {
    ScriptedRows rows({}, 0);
    RunModel m = newGame(RELAY, 1);
    m.touch({0});
    int warnings = 0;
    // Several of these ticks end with little time left, but the warning is reported for one of
    // them only.
    for (int i = 0; i < 7; ++i) warnings += m.tick(1).warn;  // 10 -> 3 s
    EXPECT_EQ(warnings, 1);
    m.jumps = 40;
    // 3 - 0.5 + 10 = 12.5 seconds. The ten ticks that follow bring the clock down to 2.5, so it
    // gets low again without running out.
    m.tick(0.5f);  // bonus: back above 4 s
    for (int i = 0; i < 10; ++i) warnings += m.tick(1).warn;
    EXPECT_EQ(warnings, 2) << "after a bonus the warning can play again";

    RunModel classic = newGame(CLASSIC, 1);
    classic.touch({coming(classic, 1)});
    classic.tick(0.25f);
    classic.tick(0.5f);
    EXPECT_FLOAT_EQ(classic.controller.time, 0.75f) << "Classic counts up";
}

// ---- continue ----

TEST(RunModelContinue, ClassicGivesTheWrongTapBackAndMakesTheFailedRowComingAgain) {
    ScriptedRows rows({}, 1);
    RunModel m = newGame(CLASSIC, 1);
    for (int tap = 0; tap < 5; ++tap) tapAndCycle(m, coming(m, 2));
    // The index of the coming row's first tile, taken before the failure. It still names the same
    // row after the continue.
    const int failedRowFirst = coming(m, 1);
    ASSERT_EQ(tapAndCycle(m, failedRowFirst).result, RunModel::Check::Failed);  // an empty tile
    // Five right taps and the wrong one make six jumps, so 50 - 6 = 44 remain until the continue
    // takes the wrong one back.
    EXPECT_EQ(m.scoreText(), "44");

    const RunModel::Continue back = m.continueAfterVideo();
    ASSERT_TRUE(back.done);
    EXPECT_FALSE(m.isGameOver);
    EXPECT_TRUE(m.isPaused) << "waits for the next tap";
    EXPECT_TRUE(m.controller.continued);
    EXPECT_EQ(m.jumps, 5);
    EXPECT_EQ(m.scoreText(), "45") << "the remaining jumps go up by one";
    // The failed row alone may be tapped again, and it must be unchecked or the next row check
    // would pass over it.
    for (size_t i = 0; i < m.tiles.size(); ++i) {
        const bool failedRow = int(i) >= failedRowFirst && int(i) < failedRowFirst + 3;
        EXPECT_EQ(m.tiles[i].isActive, failedRow) << i;
        if (failedRow) {
            EXPECT_FALSE(m.tiles[i].isChecked) << i;
        }
    }
    EXPECT_EQ(back.startTile, failedRowFirst + 1) << "its ice block says Continue";

    const RunModel::Tap resume = m.touch({back.startTile});
    EXPECT_TRUE(resume.resume);
    // The tap that resumes the game is also a jump, so it asks for its own cycle.
    EXPECT_TRUE(resume.cycle);
    EXPECT_FALSE(m.isPaused);
    EXPECT_EQ(cycle(m, resume.cycleColumn).result, RunModel::Check::Good);

    // A second failure, now with the continue used up. The refused call must leave the game over.
    ASSERT_EQ(tapAndCycle(m, coming(m, 3)).result, RunModel::Check::Failed);
    EXPECT_FALSE(m.continueAfterVideo().done) << "a game is continued at most once";
    EXPECT_TRUE(m.isGameOver);
}

TEST(RunModelContinue, ArcadeKeepsItsScoreAndTheResumeDropsTheNewestRow) {
    // Each row has its ice block in column 1, so the blocks are tiles 0, 3, 6 and 9.
    ScriptedRows rows({0, 0, 0, 0}, 0);
    RunModel m = newGame(ARCADE);
    m.touch({0});
    ASSERT_EQ(cycle(m, 1).result, RunModel::Check::Good);
    m.touch({1});  // an empty tile: a point, and row 1's block stays untapped
    ASSERT_EQ(cycle(m, 1).result, RunModel::Check::Failed);
    const float speed = m.rowDuration;
    const size_t count = m.tiles.size();
    // Taken before the resume, since the row that holds this tile is the one removed.
    const int newest = m.tiles.back().id;

    const RunModel::Continue back = m.continueAfterVideo();
    ASSERT_TRUE(back.done);
    EXPECT_EQ(m.jumps, 2) << "Arcade keeps its score";
    // The missed block carries the caption, but in Arcade the tap need not hit it.
    EXPECT_EQ(back.startTile, 3) << "row 1's ice block";
    const RunModel::Tap resume = m.touch({7});  // any tile resumes
    ASSERT_TRUE(resume.resume);
    // The ids of one whole row, newest tile first, so the screen can drop the matching nodes.
    EXPECT_EQ(resume.removedIds.size(), 3u);
    EXPECT_EQ(resume.removedIds.front(), newest);
    EXPECT_EQ(m.tiles.size(), count - 3);
    // The resuming tap scores too, even on tile 7, which is an empty one.
    EXPECT_EQ(m.jumps, 3);
    EXPECT_EQ(m.rowDuration, speed) << "the speed reached stays";
}

TEST(RunModelContinue, NeverAfterAWinOrTimeUpOrWhileRunning) {
    ScriptedRows rows({}, 0);
    RunModel running = newGame(ARCADE);
    running.touch({0});
    // A game still running has nothing to continue, so the call reports not done.
    EXPECT_FALSE(running.continueAfterVideo().done);

    RunModel zen = newGame(ZEN, 1);
    zen.touch({0});
    // One second more than Zen's 15, so the clock is overrun rather than met exactly, and the game
    // still counts as ended by time.
    zen.tick(16);
    ASSERT_TRUE(zen.isGameOver);
    EXPECT_FALSE(zen.continueAfterVideo().done);
    EXPECT_TRUE(zen.isGameOver);
}

}  // namespace
