// A flower turn on the pure model: the drop, runs along rows, columns and diagonals, their scores,
// cascades, cracking and thawing, gravity, and the order of a removal's steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "turn_fixture.h"

using namespace flower;
using flower_test::emptyAbove;
using flower_test::Game;

namespace {
constexpr int kScoreLevel = 1;  // 25000 in 20 moves

std::vector<std::string> bottom(const std::string& row0) { return emptyAbove({row0}); }
}  // namespace

TEST(TurnDrop, AFlowerLandsOnTopOfEachColumnAndSpendsAMove) {
    Game g(kScoreLevel, emptyAbove({
                            ". . . . 1 . . .",
                            ". . . T. 2 . # .",
                            "3 . b. . 4 5 . .",
                        }));
    ASSERT_TRUE(g.model.isInputEnabled()) << "the start's check served the first flower";
    // On the 3, the lowest cell, on the empty frozen cell, on the empty tied cell, on the 1, on the 5,
    // past the hole into row 0, the lowest cell.
    const int rows[8] = {1, 0, 1, 2, 3, 1, 0, 0};
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE("column " + std::to_string(c));
        const int budget = g.model.score().budgetLeft;
        const int id = g.model.currentEgg();
        g.model.dropsSinceRise = 1;  // no rising row between these drops
        g.serve(6 + c % 3);
        ASSERT_TRUE(g.model.dropEgg(c));
        EXPECT_EQ(g.board().cell(rows[c], c).flower, id);
        EXPECT_EQ(g.model.score().budgetLeft, budget - 1);
        EXPECT_EQ(g.model.lastDroppedColumn, c);
        g.model.settle();
    }
}

TEST(TurnDrop, AFullColumnRefusesTheDropAndSpendsNothing) {
    std::vector<std::string> rows(8, "1 . . . . . . .");
    for (size_t r = 0; r < rows.size(); ++r) rows[r][0] = char('1' + (r % 2));
    Game g(kScoreLevel, rows);
    const int budget = g.model.score().budgetLeft;
    const int id = g.model.currentEgg();
    g.model.beginDrop();
    EXPECT_FALSE(g.model.dropEgg(0));
    EXPECT_TRUE(g.model.isInputEnabled()) << "input comes back";
    EXPECT_EQ(g.model.score().budgetLeft, budget);
    EXPECT_EQ(g.model.currentEgg(), id);
    EXPECT_FALSE(g.model.isBusy());
}

TEST(TurnDrop, TheFallTakesLongerFromHigherUp) {
    // A drop into row 0 falls for 8 x 0.07 + 0.08 = 0.64 s before its check.
    Game g(kScoreLevel, bottom("3 3 . . . . . ."));
    g.serve(3);
    ASSERT_TRUE(g.model.dropEgg(2));
    g.model.advance(0.63);
    EXPECT_TRUE(g.view.bloomed.empty());
    EXPECT_EQ(g.score(), 0);
    g.model.advance(0.02);
    EXPECT_EQ(g.score(), 3600) << "the check ran at 0.64 s";
}

TEST(TurnRuns, RunsOfThreeFourAndFiveScoreTheirSteps) {
    const struct {
        const char* row0;
        int column, number, removed, score;
    } cases[] = {
        {"3 3 . . . . . .", 2, 3, 3, 350 + 700 + 1050 + 1500},
        {"3 3 . 3 . . . .", 2, 3, 4, 350 + 700 + 1050 + 1400 + 2000},
        {"2 2 . 2 2 . . .", 2, 2, 5, 350 + 700 + 1050 + 1400 + 1750 + 2500},
        {"2 2 . 4 2 . . .", 2, 2, 3, 3600},
        {"2 2 5 . 2 . . .", 3, 2, 0, 0},  // a run broken by another number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row0);
        Game g(kScoreLevel, bottom(c.row0));
        ASSERT_TRUE(g.drop(c.column, c.number));
        EXPECT_EQ(int(g.view.bloomed.size()), c.removed);
        EXPECT_EQ(g.score(), c.score);
    }
}

TEST(TurnRuns, ARunInterruptedByAnEmptyCellIsTwoSegments) {
    Game g(kScoreLevel, bottom("4 4 . 4 . . . ."));
    ASSERT_TRUE(g.drop(4, 4));
    EXPECT_TRUE(g.view.bloomed.empty()) << "4 4 _ 4 4: two runs of two";
}

TEST(TurnRuns, AHardFlowerBreaksARunAndOnlyTheLastThreeGo) {
    // 3, 3, hard, 3, 3, 3: only the last three are taken.
    Game g(kScoreLevel, bottom("3 3 y 3 3 . . ."));
    ASSERT_TRUE(g.drop(5, 3));
    std::vector<int> numbers;
    for (int c = 0; c < 6; ++c) numbers.push_back(g.at(0, c));
    // The three went and the bud, their neighbour, cracked once; that made four for the combo,
    // whose column power fills the dropped column's empty cell with the dropped number.
    EXPECT_EQ(numbers, (std::vector<int>{3, 3, -1, 0, 0, 3}));
    EXPECT_EQ(g.board().flowerAt(0, 2)->hardness, 1);
    EXPECT_EQ(g.typeAt(0, 5), kColumnEgg);
}

TEST(TurnRuns, FrozenFlowersBreakRunsTiedFlowersJoinThemAndStay) {
    Game frozen(kScoreLevel, bottom("3 a3 3 . . . . ."));
    ASSERT_TRUE(frozen.drop(3, 3));
    EXPECT_TRUE(frozen.view.bloomed.empty()) << "the frozen 3 breaks the run";

    Game tied(kScoreLevel, bottom("3 T3 . . . . . ."));
    ASSERT_TRUE(tied.drop(2, 3));
    EXPECT_EQ(tied.view.bloomed.size(), 2u);
    EXPECT_EQ(tied.at(0, 1), 3) << "the tied flower stays";
    EXPECT_EQ(tied.board().cell(0, 1).type, kNormalCell) << "and its cell is untied";
    EXPECT_EQ(tied.score(), 3600) << "it scores as a flower of the run";
}

TEST(TurnRuns, DiagonalRunsAreFoundOnceAndACrossingIsListedTwice) {
    // An up-right run of three from its lowest flower.
    Game one(kScoreLevel, emptyAbove({
                              ". . 5 . . . . .",
                              ". 5 1 . . . . .",
                              ". 2 3 . . . . .",
                          }));
    ASSERT_TRUE(one.drop(0, 5));
    EXPECT_EQ(one.view.bloomed.size(), 3u);
    EXPECT_EQ(one.score(), 3600);

    // An X of two diagonal runs through the dropped flower: the centre is listed twice, so it is
    // removed and scored twice.
    Game x(kScoreLevel, emptyAbove({
                            "4 . 4 . . . . .",
                            "1 . 2 . . . . .",
                            "4 3 4 . . . . .",
                        }));
    const int centre = x.model.currentEgg();
    ASSERT_TRUE(x.drop(1, 4));
    const auto& b = x.view.bloomed;
    EXPECT_EQ(b.size(), 6u);
    EXPECT_EQ(std::count(b.begin(), b.end(), centre), 2);
    EXPECT_EQ(x.score(), 350 * (1 + 2 + 3 + 4 + 5 + 6) + 3000);
}

TEST(TurnRuns, AColumnRunAfterABreakListsAFlowerTakenByARowTwice) {
    // The start's check: row 1 takes 5 5 5; column 1 reads 3, 5, 5, 5 upward, and its run, opened
    // after the break at the 3, takes the row's middle 5 again.
    Game g(kScoreLevel, emptyAbove({
                            ". 5 . . . . . .",
                            ". 5 . . . . . .",
                            "5 5 5 . . . . .",
                            "1 3 2 . . . . .",
                        }));
    const auto& b = g.view.bloomed;
    EXPECT_EQ(b.size(), 6u);
    const int middle = 4;  // flowers are numbered in cell order: row 0 holds 0..2
    EXPECT_EQ(std::count(b.begin(), b.end(), middle), 2);
    EXPECT_EQ(g.score(), 350 * (1 + 2 + 3 + 4 + 5 + 6) + 3000);
}

TEST(TurnCascade, ChainsOfTwoAndThreeScoreWithTheirFactorsInSinglePrecision) {
    // Row 1 takes the dropped 1; column 0 then falls into 4, 4, 4; then the 2 above it falls
    // next to the twos of row 0.
    Game g(kScoreLevel, emptyAbove({
                            "2 . . . . . . .",
                            "4 . . . . . . .",
                            "4 . . . . . . .",
                            "1 1 . . . . . .",
                            "4 2 2 . . . . .",
                        }));
    g.serve(1);
    ASSERT_TRUE(g.model.dropEgg(2));
    std::vector<int> scores;
    int last = -1;
    while (g.model.isBusy()) {
        g.model.advance(0.05);
        if (g.score() != last) scores.push_back(last = g.score());
    }
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(g.score(), 3600 + (500 + 1000 + 1500 + 1949) + (650 + 1300 + 1949 + 2400));
    EXPECT_EQ(g.model.chainCount, 3);
    EXPECT_EQ(g.view.sounds.size() >= 3, true);
    std::vector<int> chainSounds;
    for (int s : g.view.sounds)
        if (s >= 40 && s <= 42) chainSounds.push_back(s);
    EXPECT_EQ(chainSounds, (std::vector<int>{40, 41, 42}));
}

TEST(TurnNeighbours, RemovedFlowersCrackHardFlowersAndThawIce) {
    // Both runs touch the bud of hardness 2 between them: it cracks twice and opens.
    Game twice(kScoreLevel, emptyAbove({
                                "5 5 5 . . . . .",
                                "1 y 2 . . . . .",
                                "4 4 4 . . . . .",
                            }));
    EXPECT_EQ(twice.typeAt(0, 1), kPlainEgg) << "the start's check found both runs; row 1 then fell";
    EXPECT_GE(twice.at(0, 1), 1);

    Game ice(kScoreLevel, bottom("x 3 3 . b2 . . ."));
    const int before = ice.score();
    ASSERT_TRUE(ice.drop(3, 3));
    EXPECT_EQ(ice.typeAt(0, 0), kPlainEgg) << "hardness 1 opens into a plain flower";
    EXPECT_EQ(ice.board().cell(0, 4).freezeLevel, 1);
    EXPECT_EQ(ice.board().cell(0, 4).type, kFrozenCell);
    EXPECT_EQ(ice.at(0, 4), 2) << "the frozen flower stays";
    // Three flowers in chain 0 (350, 700, 1050), the step of three in chain 1 (1500), then 0.1 s
    // later the crack and the thaw counted on from there in chain 1 (4: 2000, 5: 2500).
    EXPECT_EQ(ice.score() - before, 350 + 700 + 1050 + 1500 + 2000 + 2500);
}

TEST(TurnNeighbours, AFrozenCellOfLevelZeroCountsItsThawButStaysFrozen) {
    // Only level 1 thaws into a normal cell and a level above 1 goes down by one; level 0 has
    // nowhere to go, so the cell keeps breaking runs for good.
    Game ice(kScoreLevel, bottom("x 3 3 . i2 . . ."));
    const int before = ice.score();
    ASSERT_TRUE(ice.drop(3, 3));
    EXPECT_EQ(ice.board().cell(0, 4).type, kFrozenCell);
    EXPECT_EQ(ice.board().cell(0, 4).freezeLevel, 0);
    EXPECT_EQ(ice.at(0, 4), 2);
    EXPECT_EQ(ice.score() - before, 350 + 700 + 1050 + 1500 + 2000 + 2500) << "the thaw still scores";
}

TEST(TurnGravity, FlowersFallAsFarAsTheyCanButNotPastTiedOrFrozenCells) {
    Game g(kScoreLevel, emptyAbove({
                            "6 8 . 8 . . . .",
                            "7 T7 . a5 . . . .",
                            ". . . . . . . .",
                            "1 1 . . . . . .",
                        }));
    ASSERT_TRUE(g.drop(2, 1));
    // The ones are gone; the 7 and the 6 above column 0 fall to rows 0 and 1. The tied 7 and the
    // frozen 5 hold their flowers, and the eights above them stay where they are.
    EXPECT_EQ(g.at(0, 0), 7);
    EXPECT_EQ(g.at(1, 0), 6);
    EXPECT_EQ(g.at(2, 0), 0);
    EXPECT_EQ(g.at(2, 1), 7);
    EXPECT_EQ(g.at(3, 1), 8);
    EXPECT_EQ(g.at(2, 3), 5);
    EXPECT_EQ(g.at(3, 3), 8);
}

TEST(TurnGravity, AFallTakesAFifthOfASecondPerRowAndAtMostHalfASecond) {
    struct Falls : flower_test::Recorder {
        std::vector<float> times;
        void flowerFell(int, float seconds) override { times.push_back(seconds); }
    };
    Game g(kScoreLevel, emptyAbove({"5 . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .",
                                    ". . . . . . . .", ". . . . . . . .", "4 . . . . . . .", "1 1 . . . . . ."}));
    Falls falls;
    falls.model = &g.model;
    g.model.setView(&falls);
    ASSERT_TRUE(g.drop(2, 1));
    // The 4 falls one row (0.2 s); the 5 falls from row 7 to row 1 (six rows: 0.5 s).
    EXPECT_EQ(falls.times, (std::vector<float>{0.2f, 0.5f}));
}
