// The supply and the level's end on the pure model: the next flower from the odds and the wanted
// kinds, the drop counter and rising rows, overflow, the move and time budgets, win and game over.

#include <gtest/gtest.h>

#include <set>

#include "flower/LevelTables.h"
#include "turn_fixture.h"

using namespace flower;
using flower_test::emptyAbove;
using flower_test::Game;
using flower_test::ScriptedDraws;

namespace {
constexpr int kScoreLevel = 1;   // 25000 in 20 moves
constexpr int kCollectLevel = 8;  // 0: 5, 2: 5, 3: 5, 4: 5 in 25 moves

std::vector<std::string> quiet() { return emptyAbove({"1 2 3 4 5 1 2 3"}); }
}  // namespace

TEST(TurnSupply, TheNextFlowerComesFromTheDropOdds) {
    // Odds 50 plain, 10 of each hard, 5 of each power; 5 left without a kind.
    const std::string odds = "100,0,0,0;50,10,10,10,5,5,5";
    const struct {
        std::initializer_list<long> draws;  // r, then the number's draw
        int type, number, hardness, createdKind;
    } cases[] = {
        {{49, 7}, kPlainEgg, 3, 0, 2},  // d = 50: plain, number 7 % 5 + 1
        {{50}, kHardEgg, -1, 1, 8},     // d = 51
        {{69}, kHardEgg, -1, 2, 9},     // d = 70
        {{79}, kHardEgg, -1, 3, 10},    // d = 80
        {{80, 1}, kRowEgg, 2, 0, -1},   // d = 81: a row power, number 2
        {{89, 3}, kColumnEgg, 4, 0, -1},
        {{94, 4}, kBombEgg, 5, 0, -1},  // d = 95
        {{195}, kNoKind, -1, 0, -1},    // d = 96: no kind and no number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("first draw " + std::to_string(*c.draws.begin()));
        ScriptedDraws draws;
        Game g(kScoreLevel, quiet(), odds, -1);
        int before[12];
        std::copy(std::begin(g.model.createdCount), std::end(g.model.createdCount), before);
        draws.set(c.draws);
        g.model.setNewDropEgg();
        const Flower& f = g.board().flower(g.model.previewEgg());
        EXPECT_EQ(f.type, c.type);
        EXPECT_EQ(f.number, c.number);
        EXPECT_EQ(f.hardness, c.hardness);
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(g.model.createdCount[k] - before[k], k == c.createdKind ? 1 : 0) << "kind " << k;
        EXPECT_TRUE(draws.queue.empty()) << "every draw used, in order";
    }
}

TEST(TurnSupply, DefaultOddsServePlainFlowersOneToFive) {
    Game g(kScoreLevel, quiet(), "", 12345);
    std::set<int> numbers;
    for (int i = 0; i < 200; ++i) {
        g.model.setNewDropEgg();
        const Flower& f = g.board().flower(g.model.previewEgg());
        ASSERT_EQ(f.type, kPlainEgg);
        numbers.insert(f.number);
    }
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST(TurnSupply, NearTheEndACollectLevelServesTheKindsStillWanted) {
    // Slots 0, 2, 3, 4 want 5 each; with these creations 4 flowers numbered 4 and 5 numbered 5
    // are still wanted (9).
    ScriptedDraws draws;
    Game g(kCollectLevel, quiet(), "", -1);
    int* created = g.model.createdCount;
    created[0] = 5, created[2] = 5, created[3] = 1, created[4] = 0;
    ASSERT_EQ(g.model.wantedCount(), 9);

    g.model.setBudget(6);  // 9 >= 2 x 6 - 2 = 10 is false: the odds
    draws.set({0, 2});
    g.model.setNewDropEgg();
    EXPECT_EQ(g.board().flower(g.model.previewEgg()).number, 3);

    const struct {
        long pick;
        int number;
    } picks[] = {{3, 4}, {4, 5}, {8, 5}, {12, 4}};  // d = pick mod 9 against running sums 4, 9
    for (const auto& p : picks) {
        g.model.setBudget(5);  // 9 >= 8: the wanted kinds
        created[3] = 1, created[4] = 0;
        draws.set({77, p.pick});
        g.model.setNewDropEgg();
        EXPECT_EQ(g.board().flower(g.model.previewEgg()).number, p.number) << "pick " << p.pick;
    }
}

TEST(TurnSupply, ARowRisesAfterEveryFifthDrop) {
    Game g(kScoreLevel, emptyAbove({"1 2 3 4 5 1 2 3"}));
    for (int drop = 1; drop <= 10; ++drop) {
        SCOPED_TRACE("drop " + std::to_string(drop));
        const int newest = g.board().flowerCount();
        ASSERT_TRUE(g.drop(1 + drop % 7, drop % 2 ? 4 : 5));
        EXPECT_EQ(g.view.rises, drop / 5);
        if (drop % 5 == 0) {
            for (int c = 0; c < 8; ++c) EXPECT_GE(g.board().cell(0, c).flower, newest) << "a new flower in row 0";
        }
    }
}

TEST(TurnSupply, ARisingRowCrushesAtIceAndTiesAndSkipsHoles) {
    Game g(kScoreLevel, emptyAbove({"5 . . . . . . .", "4 1 . . . . . .", "3 T2 a3 # . . . ."}));
    const int over = g.board().cell(1, 0).flower;  // carried up to row 2 in column 0
    g.model.dropsSinceRise = 5;
    g.serve(1);
    ASSERT_TRUE(g.model.dropEgg(7));
    g.model.settle();
    // Column 1: the new flower is crushed by the tie in row 0; nothing moves.
    EXPECT_EQ(g.at(1, 1), 1);
    EXPECT_EQ(g.at(0, 1), 2);
    // Column 2: the same at the ice.
    EXPECT_EQ(g.board().cell(0, 2).type, kFrozenCell);
    EXPECT_EQ(g.at(1, 2), 0);
    // Column 3: the hole is passed over; the new flower takes row 1.
    EXPECT_TRUE(g.board().cell(0, 3).isEmpty());
    EXPECT_FALSE(g.board().cell(1, 3).isEmpty());
    // Column 0 moves up by one.
    EXPECT_EQ(g.board().cell(2, 0).flower, over);
    EXPECT_TRUE(g.view.crushed.empty()) << "new flowers crushed at once never show";
}

TEST(TurnSupply, AFlowerPushedOverTheTopLosesTheLevel) {
    std::vector<std::string> rows;
    for (int r = 7; r >= 0; --r) rows.push_back(std::string(r % 2 ? "1" : "2") + " . . . . . . .");
    Game g(kScoreLevel, rows);
    g.model.dropsSinceRise = 5;
    g.serve(3);
    ASSERT_TRUE(g.model.dropEgg(5));
    g.model.advance(0.64 + 0.05);  // the drop, and its check ends the turn: the row rises
    EXPECT_EQ(g.view.rises, 1);
    EXPECT_TRUE(g.model.isGameOver);
    EXPECT_GE(g.model.pendingEgg(0), 0);
    EXPECT_TRUE(g.view.lost.empty());
    g.model.advance(0.8);
    EXPECT_EQ(g.view.lost, (std::vector<int>{3})) << "the check 0.8 s later: out of room";
}

TEST(TurnBudget, TheLastMoveEndsTheLevelByItsGoal) {
    const struct {
        int level, score;
        bool won;
    } cases[] = {
        {kScoreLevel, 24999, false},
        {kScoreLevel, 25000, true},
        {kCollectLevel, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " score " + std::to_string(c.score));
        Game g(c.level, quiet());
        g.model.setBudget(1);
        g.model.score().currentScore = c.score;
        // The target is met only at the end of the turn: a win shows the win animation first.
        ASSERT_TRUE(g.drop(7, 4));
        EXPECT_EQ(g.model.score().budgetLeft, 0);
        if (c.won) {
            ASSERT_EQ(g.view.won.size(), 1u);
            EXPECT_EQ(g.view.won[0], (std::pair<int, int>{c.score, 0}));
        } else {
            EXPECT_EQ(g.view.lost, (std::vector<int>{1})) << "out of moves";
            EXPECT_TRUE(g.view.won.empty());
        }
    }
}

TEST(TurnBudget, AWonLevelFiresItsPowersFirstAndShowsOneWin) {
    Game g(kScoreLevel, emptyAbove({"1 2 3 4 5 1 2 3"}));
    g.model.board().flower(g.board().cell(0, 2).flower).type = kColumnEgg;
    g.model.score().scoreTarget = 100;
    g.model.score().currentScore = 100;
    ASSERT_TRUE(g.drop(7, 4));
    ASSERT_TRUE(g.model.isGameWon) << "the target met at the end of the turn";
    EXPECT_EQ(g.view.fired.size(), 1u) << "the power left on the board fired before the popup";
    ASSERT_EQ(g.view.won.size(), 1u);
    EXPECT_EQ(g.view.won[0].second, 19);
    g.model.setNewDropEgg();
    g.model.settle();
    EXPECT_EQ(g.view.won.size(), 1u) << "one win popup per level";
}

TEST(TurnBudget, ACollectLevelIsWonWhenEverySlotIsFull) {
    Game g(kCollectLevel, emptyAbove({"1 1 . 2 . . . ."}));
    for (CollectSlot& s : g.model.score().slots) s.collected = s.target;
    g.model.score().slots[0].collected = 2;
    g.model.score().collectedTally = 17;
    g.model.score().collectedTotal = 17;
    ASSERT_TRUE(g.drop(2, 1));  // three flowers numbered 1 complete slot 0
    ASSERT_EQ(g.view.won.size(), 1u);
    EXPECT_EQ(g.view.won[0].first, 100000) << "int(20 / 20 x 100000)";
}

TEST(TurnBudget, ATimeLevelTicksEverySecondAndEndsBelowZero) {
    const int timeLevel = 61;  // a score level of 180 s; the level map opens no time level
    Game lost(timeLevel, quiet());
    lost.model.startTimerInTimeMode();
    lost.model.setBudget(3);
    lost.model.advance(1.45);
    EXPECT_EQ(lost.model.score().budgetLeft, 3);
    lost.model.advance(0.1);
    EXPECT_EQ(lost.model.score().budgetLeft, 2) << "the first tick after 1.5 s";
    lost.model.stopTimer();  // the pause popup
    lost.model.advance(5);
    EXPECT_EQ(lost.model.score().budgetLeft, 2);
    lost.model.resumeTimer();  // its No
    lost.model.advance(3.05);
    EXPECT_EQ(lost.view.lost, (std::vector<int>{2})) << "out of time";
    EXPECT_TRUE(lost.model.isTimeUp);

    Game won(timeLevel, quiet());
    won.model.startTimerInTimeMode();
    won.model.setBudget(0);
    won.model.score().currentScore = 100000;
    won.model.advance(1.6);
    ASSERT_EQ(won.view.won.size(), 1u);
    won.model.resumeTimer();
    won.model.advance(3);
    EXPECT_TRUE(won.view.lost.empty()) << "no tick after the win";
}
