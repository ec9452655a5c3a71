// The flower level tables: the fifty playable rows as the game gives them, the rows beyond 50 within
// their ranges, the power pattern, the gate thresholds and the stars of a best score.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "flower/LevelTables.h"
#include "flower/ScoreBoardLayer.h"

using namespace flower;

namespace {

// The expected values of one level, written out by hand so that the game's tables are compared
// with something independent of them.
struct Row {
    int level;
    int goal;
    // Zero for most collect levels, but 42, 45 and 48 carry a score target as well, so a nonzero
    // value does not by itself mean a score level.
    int target;
    int moves;
    // A kind that is not listed stands for a count of 0, which the test checks too.
    std::map<int, int> collect;  // kind index -> count
    // The button ids in slot order from left to right in the row, so a swap of two slots fails as
    // well.
    std::vector<int> buttons;
};

// Levels stand in order from 1 to 50. Level 1 is a score level that also lists collect counts, and
// level 26 is the one row here asking for kind 8.
const Row kPlayable[] = {
    {1, kScoreGoal, 25000, 20, {{1, 1}, {2, 2}, {3, 2}, {4, 2}}, {5, 2, 3, 1, 6}},
    {2, kScoreGoal, 25000, 10, {}, {4, 5, 3, 1, 6}},
    {3, kScoreGoal, 25000, 12, {}, {4, 2, 3, 1, 6}},
    {4, kCollectGoal, 0, 15, {{0, 2}, {2, 3}, {3, 2}, {4, 3}}, {4, 2, 3, 1, 6}},
    {5, kScoreGoal, 38000, 15, {}, {4, 2, 3, 1, 6}},
    {6, kScoreGoal, 30000, 25, {}, {4, 2, 3, 1, 6}},
    {7, kScoreGoal, 40000, 20, {}, {4, 2, 3, 1, 6}},
    {8, kCollectGoal, 0, 25, {{0, 5}, {2, 5}, {3, 5}, {4, 5}}, {4, 2, 3, 1, 6}},
    {9, kScoreGoal, 50000, 25, {}, {4, 2, 3, 1, 6}},
    {10, kScoreGoal, 55000, 25, {}, {4, 2, 3, 1, 5}},
    {11, kScoreGoal, 85000, 25, {}, {4, 2, 3, 1, 6}},
    {12, kCollectGoal, 0, 25, {{0, 2}, {1, 2}, {2, 2}, {4, 2}}, {4, 2, 3, 1, 6}},
    {13, kScoreGoal, 50000, 30, {}, {4, 2, 3, 1, 6}},
    {14, kCollectGoal, 0, 25, {{0, 3}, {1, 3}, {3, 3}, {4, 3}}, {4, 2, 3, 1, 6}},
    {15, kCollectGoal, 0, 25, {{1, 3}, {2, 3}, {3, 3}, {4, 3}}, {4, 2, 3, 1, 6}},
    {16, kScoreGoal, 100000, 30, {}, {4, 2, 3, 1, 6}},
    {17, kScoreGoal, 150000, 30, {}, {4, 2, 3, 1, 6}},
    {18, kCollectGoal, 0, 35, {{0, 7}, {1, 7}, {2, 7}, {4, 7}}, {4, 2, 3, 1, 6}},
    {19, kScoreGoal, 150000, 40, {}, {4, 2, 3, 1, 6}},
    {20, kCollectGoal, 0, 40, {{1, 7}, {2, 7}, {3, 7}, {4, 7}}, {4, 2, 3, 1, 5}},
    {21, kScoreGoal, 60000, 25, {}, {4, 2, 3, 1, 6}},
    {22, kCollectGoal, 0, 25, {{0, 3}, {1, 3}, {2, 3}, {4, 3}}, {4, 2, 3, 1, 6}},
    {23, kScoreGoal, 80000, 25, {}, {4, 2, 3, 1, 6}},
    {24, kScoreGoal, 80000, 25, {}, {4, 2, 3, 1, 6}},
    {25, kScoreGoal, 75000, 25, {}, {4, 2, 3, 1, 6}},
    {26, kCollectGoal, 0, 25, {{0, 3}, {1, 3}, {3, 3}, {8, 5}}, {4, 2, 3, 1, 6}},
    {27, kScoreGoal, 80000, 30, {}, {4, 2, 3, 1, 6}},
    {28, kScoreGoal, 50000, 25, {}, {4, 2, 3, 1, 6}},
    {29, kCollectGoal, 0, 30, {{0, 4}, {2, 4}, {3, 4}, {4, 4}}, {4, 2, 3, 1, 6}},
    {30, kScoreGoal, 80000, 30, {}, {4, 2, 3, 1, 5}},
    {31, kScoreGoal, 80000, 30, {}, {4, 2, 3, 1, 6}},
    {32, kCollectGoal, 0, 30, {{0, 5}, {1, 5}, {3, 5}, {4, 5}}, {4, 2, 3, 1, 6}},
    {33, kScoreGoal, 90000, 30, {}, {4, 2, 3, 1, 6}},
    {34, kScoreGoal, 90000, 30, {}, {4, 2, 3, 1, 6}},
    {35, kCollectGoal, 0, 30, {{0, 7}, {1, 7}, {2, 7}, {4, 7}}, {4, 2, 3, 1, 6}},
    {36, kScoreGoal, 120000, 30, {}, {4, 2, 3, 1, 6}},
    {37, kScoreGoal, 100000, 30, {}, {4, 2, 3, 1, 6}},
    {38, kCollectGoal, 0, 35, {{1, 4}, {2, 4}, {3, 4}, {4, 4}}, {4, 2, 3, 1, 6}},
    {39, kScoreGoal, 80000, 25, {}, {4, 2, 3, 1, 6}},
    {40, kCollectGoal, 0, 25, {{0, 4}, {1, 4}, {2, 4}, {4, 4}}, {4, 2, 3, 1, 5}},
    {41, kScoreGoal, 150000, 30, {}, {4, 2, 3, 1, 6}},
    {42, kCollectGoal, 42000, 30, {{0, 3}, {1, 3}, {2, 3}, {4, 3}}, {4, 2, 3, 1, 6}},
    {43, kScoreGoal, 75000, 25, {}, {4, 2, 3, 1, 6}},
    {44, kScoreGoal, 130000, 30, {}, {4, 2, 3, 1, 6}},
    {45, kCollectGoal, 45000, 35, {{0, 5}, {2, 5}, {3, 5}, {4, 5}}, {4, 2, 3, 1, 6}},
    {46, kScoreGoal, 100000, 30, {}, {4, 2, 3, 1, 6}},
    {47, kScoreGoal, 120000, 30, {}, {4, 2, 3, 1, 6}},
    {48, kCollectGoal, 48000, 30, {{0, 5}, {2, 5}, {3, 5}, {4, 5}}, {4, 2, 3, 1, 6}},
    {49, kScoreGoal, 200000, 35, {}, {4, 2, 3, 1, 6}},
    {50, kCollectGoal, 0, 30, {{0, 5}, {1, 5}, {2, 5}, {4, 5}}, {4, 6, 3, 1, 5}},
};

}  // namespace

TEST(LevelTables, EveryPlayableLevelReadsItsRowAsGiven) {
    // Guards against a row lost from the table above, as the loop would simply check fewer levels
    // without failing.
    ASSERT_EQ(std::size(kPlayable), 50u);
    for (const Row& row : kPlayable) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        // The goal, target, budget and collect arrays are read at level - 1, unlike the power rows
        // further down.
        const int i = row.level - 1;
        EXPECT_EQ(ScoreBoardLayer::arr_TargetType[i], row.goal);
        EXPECT_EQ(ScoreBoardLayer::arr_ScoreTarget[i], row.target);
        EXPECT_EQ(ScoreBoardLayer::arr_LevelType[i][0], kMoveBudget);
        EXPECT_EQ(ScoreBoardLayer::arr_LevelType[i][1], row.moves);
        // Goes through every kind and not just the listed ones, so a stray count in the game's
        // table is found too.
        for (int k = 0; k < kKindCount; ++k) {
            const auto it = row.collect.find(k);
            EXPECT_EQ(ScoreBoardLayer::arr_EggTarget[i][k], it == row.collect.end() ? 0 : it->second) << "kind " << k;
        }
        std::vector<int> buttons;
        // The level goes in unchanged because power rows are indexed by the level itself: level 1
        // reads row 1 with 5, 2, 3, 1, 6, and level 50 reads row 50 with 4, 6, 3, 1, 5.
        for (int s = 0; s < kPowerSlots; ++s) buttons.push_back(LevelTables::powerButton(row.level, s));
        EXPECT_EQ(buttons, row.buttons) << "power buttons come from row L, not L - 1";
    }
}

// Levels 51 to 150 are held to ranges and totals instead of full rows. A change that stays within
// the ranges can still be caught by the counts, the two level lists or the single rows at the end.
TEST(LevelTables, RowsBeyondFiftyStayWithinTheirRangesAndTellingRows) {
    int score = 0, collect = 0, moveLevels = 0;
    std::vector<int> timeLevels;
    std::set<int> collectWithTarget;
    for (int level = 51; level <= 150; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const int goal = LevelTables::goal(level);
        // Must come before the tally below, which would count any unknown goal as a collect level.
        ASSERT_TRUE(goal == kScoreGoal || goal == kCollectGoal);
        (goal == kScoreGoal ? score : collect)++;
        const int target = LevelTables::scoreTarget(level);
        EXPECT_GE(target, 0);
        EXPECT_LE(target, 350000);
        // Collect levels with a score target are exceptions, so they are gathered here and
        // compared as a full list after the loop.
        if (goal == kCollectGoal && target > 0) collectWithTarget.insert(level);
        // The two budgets have different ranges, 50 to 180 for time and 18 to 55 for moves, so the
        // kind has to be known before the amount can be judged.
        if (LevelTables::budgetKind(level) == kTimeBudget) {
            timeLevels.push_back(level);
            EXPECT_GE(LevelTables::budgetAmount(level), 50);
            EXPECT_LE(LevelTables::budgetAmount(level), 180);
        } else {
            ++moveLevels;
            EXPECT_EQ(LevelTables::budgetKind(level), kMoveBudget);
            EXPECT_GE(LevelTables::budgetAmount(level), 18);
            EXPECT_LE(LevelTables::budgetAmount(level), 55);
        }
        int kinds = 0;
        for (int k = 0; k < kKindCount; ++k) {
            const int n = LevelTables::collectCount(level, k);
            // A zero means the level does not ask for this kind, so it is neither counted nor held
            // to the range of 1 to 90.
            if (n == 0) continue;
            ++kinds;
            EXPECT_LE(k, 9) << "kind 10 is never a collect slot and 11 is no flower";
            EXPECT_GE(n, 1);
            EXPECT_LE(n, 90);
        }
        // Four is also the number of places the start popup test checks in its row of flowers.
        EXPECT_LE(kinds, 4);
        // A collect level without any kind would have nothing to collect. Score levels must list
        // none, apart from level 85, which has its own check below.
        if (goal == kCollectGoal) {
            EXPECT_GT(kinds, 0);
        } else if (level != 85) {
            EXPECT_EQ(kinds, 0);
        }
    }
    // The totals cover the 100 levels of the loop twice: 63 + 37 by goal, and 84 with moves plus
    // the 16 listed with time.
    EXPECT_EQ(score, 63);
    EXPECT_EQ(collect, 37);
    EXPECT_EQ(moveLevels, 84);
    EXPECT_EQ(timeLevels, (std::vector<int>{61, 70, 72, 79, 87, 93, 99, 108, 113, 114, 120, 126, 133, 140, 143, 150}));
    EXPECT_EQ(collectWithTarget, (std::set<int>{58, 62, 65, 68, 74, 77, 82, 88, 90, 92, 95, 98, 100, 128}));
    // A target of 0 does occur, which is why the loop's lower bound is 0 and not 1.
    EXPECT_EQ(LevelTables::scoreTarget(137), 0);
    EXPECT_GT(LevelTables::collectTotal(85), 0) << "the score level 85 carries collect counts";

    // The telling rows.
    EXPECT_EQ(LevelTables::goal(51), kCollectGoal);
    EXPECT_EQ(LevelTables::budgetAmount(51), 40);
    for (auto [k, n] : std::map<int, int>{{1, 15}, {3, 15}, {4, 15}, {9, 35}}) EXPECT_EQ(LevelTables::collectCount(51, k), n);
    EXPECT_EQ(LevelTables::goal(61), kScoreGoal);
    EXPECT_EQ(LevelTables::scoreTarget(61), 100000);
    EXPECT_EQ(LevelTables::budgetKind(61), kTimeBudget);
    EXPECT_EQ(LevelTables::budgetAmount(61), 180);
    // Level 101 is not in the list of time levels, so its 50 are moves, whereas the 180 of level
    // 61 are time.
    EXPECT_EQ(LevelTables::budgetAmount(101), 50);
    for (auto [k, n] : std::map<int, int>{{0, 90}, {1, 20}, {4, 15}, {9, 50}}) EXPECT_EQ(LevelTables::collectCount(101, k), n);
}

TEST(LevelTables, PowerRowsBeyondFiftyRepeatThePattern) {
    // The pattern repeats after 50 rows: 51 and 101 match row 1, 52 and 102 match row 2, 60 and
    // 110 match row 10, and 77 matches row 27. Row 0 equals rows 50 and 100.
    const struct {
        int row;
        std::vector<int> buttons;
    } cases[] = {
        {0, {4, 6, 3, 1, 5}},   {50, {4, 6, 3, 1, 5}},  {100, {4, 6, 3, 1, 5}}, {51, {5, 2, 3, 1, 6}},
        {101, {5, 2, 3, 1, 6}}, {52, {4, 5, 3, 1, 6}},  {102, {4, 5, 3, 1, 6}}, {60, {4, 2, 3, 1, 5}},
        {110, {4, 2, 3, 1, 5}}, {140, {4, 2, 3, 1, 5}}, {77, {4, 2, 3, 1, 6}},  {149, {4, 2, 3, 1, 6}},
    };
    for (const auto& c : cases) {
        // The table is read directly by row, so row 0 can be checked although no level uses it.
        // The two pointers copy one row of kPowerSlots entries into a vector, which compares by
        // value.
        std::vector<int> got(ScoreBoardLayer::arr_CurrentPowers[c.row], ScoreBoardLayer::arr_CurrentPowers[c.row] + kPowerSlots);
        EXPECT_EQ(got, c.buttons) << "row " << c.row;
    }
    // Level 150 would need row 150, one past the last row checked above, so the lookup has to
    // answer 0 instead of reading on.
    EXPECT_EQ(LevelTables::powerButton(150, 0), 0) << "level 150 has no power row";
}

TEST(LevelTables, GatesStarsAndStoreKeys) {
    EXPECT_EQ(std::vector<int>(ScoreBoardLayer::starsToOpenGate, ScoreBoardLayer::starsToOpenGate + 3),
              (std::vector<int>{30, 58, 80}));
    // A score level counts its stars from the target at 1, 1.25 and 1.5 times it; a collect level
    // from 100000, 125000 and 150000.
    const struct {
        int level, best, stars;
    } cases[] = {
        {1, 24999, 0}, {1, 25000, 1}, {1, 31249, 1}, {1, 31250, 2}, {1, 37499, 2}, {1, 37500, 3},
        {5, 47499, 1}, {5, 47500, 2}, {5, 57000, 3},  // 38000: 1.25 x = 47500, 1.5 x = 57000
        {4, 99999, 0}, {4, 100000, 1}, {4, 124999, 1}, {4, 125000, 2}, {4, 150000, 3},
        {42, 45000, 0},  // a collect level's own score target does not count
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelTables::starsForBest(c.level, c.best), c.stars) << "level " << c.level << " best " << c.best;

    const std::map<int, std::string> keys{{1, "power_hammer"}, {2, "power_hr"}, {3, "power_vr"},
                                          {4, "power_bomb"},   {5, "power_both"}, {6, "power_sameNum"}};
    // The expected key is a std::string, so the texts are compared and not the addresses of two
    // literals.
    for (const auto& [id, key] : keys) EXPECT_EQ(LevelTables::powerStockKey(id), key);
    // The first id past the six powers gives null, so a caller has to test for it before building
    // a store key.
    EXPECT_EQ(LevelTables::powerStockKey(7), nullptr);
}
