// Powers on the pure model: each power button on one board, hits in distance order, chained waves,
// the glowing bomb, the hammer's cases, counts that fall below zero, combos and the drop gate.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "flower/LevelTables.h"
#include "turn_fixture.h"

using namespace flower;
using flower_test::emptyAbove;
using flower_test::Game;

namespace {
constexpr int kScoreLevel = 1;

// Four rows of flowers with no run anywhere.
std::vector<std::string> striped() {
    return emptyAbove({
        "1 2 3 4 5 1 2 3",
        "4 5 1 2 3 4 5 1",
        "2 3 4 5 1 2 3 4",
        "5 1 2 3 4 5 1 2",
    });
}

std::set<std::pair<int, int>> cellsOf(const Game& g, const std::vector<int>& ids) {
    std::set<std::pair<int, int>> out;
    for (int id : ids) out.insert({g.board().flower(id).row, g.board().flower(id).column});
    return out;
}
}  // namespace

TEST(TurnPowers, EachPowerButtonTakesItsReachOnOneBoard) {
    using Cells = std::set<std::pair<int, int>>;
    Cells row1, column3, bomb, cross, fives;
    for (int c = 0; c < 8; ++c) row1.insert({1, c});
    for (int r = 0; r < 4; ++r) column3.insert({r, 3});
    for (int r = 0; r <= 2; ++r)
        for (int c = 2; c <= 4; ++c) bomb.insert({r, c});
    cross = row1;
    cross.insert(column3.begin(), column3.end());
    fives = {{0, 0}, {0, 5}, {1, 3}, {2, 1}, {2, 6}, {3, 4}};
    const struct {
        int power;
        Cells removed;
        int score;  // chain 0: the reach, then the reach and the power itself
    } cases[] = {
        {kHammer, {{1, 3}}, 500},
        {kRowPowerId, row1, 2450 + 2800},
        {kColumnPowerId, column3, 1050 + 1400},
        {kBombPowerId, bomb, 2800 + 3149},
        {kCrossPowerId, cross, 3500 + 3850},
        {kSameNumberPowerId, fives, 1750 + 2100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("power " + std::to_string(c.power));
        Game g(kScoreLevel, striped());
        ASSERT_TRUE(g.view.bloomed.empty()) << "the board has no run";
        ASSERT_EQ(g.at(1, 3), 5);
        const double t0 = g.model.now();
        ASSERT_TRUE(g.model.usePower(c.power, {1, 3}));
        g.model.settle();
        // Everything the power took goes before the gravity that follows it.
        EXPECT_EQ(cellsOf(g, g.view.bloomedBefore(t0 + 1.5)), c.removed);
        EXPECT_GE(g.score(), c.score);
        Game scoreOnly(kScoreLevel, striped());
        scoreOnly.model.usePower(c.power, {1, 3});
        scoreOnly.model.advance(c.power == kHammer ? 0.55 : 0.25);
        EXPECT_EQ(scoreOnly.score(), c.score);
    }
}

TEST(TurnPowers, ARowPowerHitsOutwardAColumnAPieceOfIceUntiesTiesAndThaws) {
    Game g(kScoreLevel, emptyAbove({"a4 2 1 3 T5 2 4 1", "5 1 2 4 3 1 5 2"}));
    ASSERT_TRUE(g.view.bloomed.empty());
    const double t0 = g.model.now();
    ASSERT_TRUE(g.model.usePower(kRowPowerId, {1, 2}));
    g.model.settle();
    std::map<int, double> when;
    for (size_t i = 0; i < g.view.bloomed.size(); ++i)
        if (!when.count(g.view.bloomed[i])) when[g.view.bloomed[i]] = g.view.bloomTimes[i] - t0;
    auto at = [&](int column) {
        for (auto [id, t] : when)
            if (g.board().flower(id).column == column && t < 1.5) return t;
        return -1.0;
    };
    // The power fires 0.2 s after YES; each further column is 0.15 s later.
    EXPECT_NEAR(at(2), 0.2, 1e-6);
    EXPECT_NEAR(at(3), 0.35, 1e-6);
    EXPECT_NEAR(at(1), 0.35, 1e-6);
    EXPECT_NEAR(at(7), 0.95, 1e-6);
    EXPECT_LT(at(0), 0) << "the frozen flower stays";
    EXPECT_LT(at(4), 0) << "the tied flower stays";
    EXPECT_EQ(g.board().cell(1, 0).type, kNormalCell) << "ice of level 1 thawed";
    EXPECT_EQ(g.board().cell(1, 4).type, kNormalCell) << "untied";
}

TEST(TurnPowers, APowerReachedByAnotherFiresInTheNextWaveAndReachesWhatStayed) {
    // A bomb beside a row power, a hard bud in the row power's row.
    Game g(kScoreLevel, emptyAbove({"1 2 3 4 5 1 2 3", "4 z 1 3 2 4 5 1", "2 3 4 5 1 2 3 4"}));
    Flower& row = g.model.board().flower(g.board().cell(1, 3).flower);
    row.type = kRowEgg;
    const int rowId = g.board().cell(1, 3).flower;
    const double t0 = g.model.now();
    ASSERT_TRUE(g.model.usePower(kBombPowerId, {1, 4}));
    struct Fired : flower_test::Recorder {
        std::vector<double> times;
        void powerFired(int id, const std::vector<int>& r) override {
            Recorder::powerFired(id, r);
            times.push_back(now());
        }
    } fired;
    fired.model = &g.model;
    g.model.setView(&fired);
    g.model.settle();
    ASSERT_GE(fired.fired.size(), 2u);
    EXPECT_EQ(fired.fired[1], rowId);
    EXPECT_NEAR(fired.times[1] - fired.times[0], 1.0, 1e-6) << "1 s after the bomb's wave";
    EXPECT_NEAR(fired.times[0] - t0, 0.2, 1e-6);
    // The bud (hardness 3) was out of the bomb's reach: the row power cracks it once.
    EXPECT_EQ(g.board().flower(g.board().cell(1, 1).flower).hardness, 2);
}

TEST(TurnPowers, AGlowingBombFiresAndStaysAsAColumnPower) {
    Game g(kScoreLevel, striped());
    const int id = g.board().cell(2, 2).flower;
    g.model.board().flower(id).type = kBombEgg;
    g.model.board().flower(id).glow = true;
    ASSERT_TRUE(g.model.usePower(kHammer, {2, 2}));  // the hammer sends the bomb off
    g.model.advance(0.6);
    EXPECT_EQ(g.view.fired, (std::vector<int>{id}));
    EXPECT_EQ(g.board().flower(id).type, kColumnEgg);
    EXPECT_FALSE(g.board().flower(id).glow);
    EXPECT_GE(g.board().flower(id).number, 1);
    EXPECT_LE(g.board().flower(id).number, 5);
    EXPECT_EQ(g.board().cell(2, 2).flower, id) << "it stays on its cell";
}

TEST(TurnPowers, TheHammerThawsUntiesCracksOrRemoves) {
    const struct {
        const char* row0;
        int removed, score;
        int cellType, hardness;
    } cases[] = {
        {"b3 . . . . . . .", 0, 0, kFrozenCell, 0},   // thaws one level, the flower stays
        {"T3 . . . . . . .", 0, 500, kNormalCell, 0},  // unties, removes nothing
        {"y . . . . . . .", 0, 0, kNormalCell, 1},     // cracks one level
        {"3 . . . . . . .", 1, 500, kNormalCell, 0},   // removes it and scores 500
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row0);
        Game g(kScoreLevel, emptyAbove({c.row0}));
        ASSERT_TRUE(g.model.usePower(kHammer, {0, 0}));
        g.model.settle();
        EXPECT_EQ(int(g.view.bloomed.size()), c.removed);
        EXPECT_EQ(g.score(), c.score);
        EXPECT_EQ(g.board().cell(0, 0).type, c.cellType);
        if (c.hardness) {
            EXPECT_EQ(g.board().flowerAt(0, 0)->hardness, c.hardness);
        }
        if (c.cellType == kFrozenCell) {
            EXPECT_EQ(g.board().cell(0, 0).freezeLevel, 1);
        }
    }
}

TEST(TurnPowers, AWaveThatSubtractsItsChainedPowersTwiceNeverLowersTheScore) {
    // The dropped 3 joins two column powers of number 3; the first reaches only two bombs (its
    // count is 0), the second reaches nothing and its count, 0 - 2 + 1, falls below zero.
    Game g(kScoreLevel, emptyAbove({"5 . . . . . . .", "2 . . . . . . .", "3 3 . . . . . ."}));
    for (int r : {1, 2}) g.model.board().flower(g.board().cell(r, 0).flower).type = kBombEgg;
    for (int c : {0, 1}) g.model.board().flower(g.board().cell(0, c).flower).type = kColumnEgg;
    g.serve(3);
    ASSERT_TRUE(g.model.dropEgg(2));
    int last = 0;
    int lastTurn = 0;
    bool fell = false, turnFell = false;
    while (g.model.isBusy()) {
        g.model.advance(1.0 / 60);
        fell |= g.score() < last;
        last = g.score();
        // The combo check resets the count at the end of the turn; until then it only grows.
        if (g.model.isBusy()) turnFell |= g.model.turnCount < lastTurn;
        lastTurn = g.model.turnCount;
    }
    EXPECT_FALSE(fell);
    EXPECT_FALSE(turnFell);
    EXPECT_GE(g.view.fired.size(), 4u);
}

TEST(TurnPowers, NoDropDuringAPowersCascadeAndItsEndGivesTheFlowerBack) {
    Game g(kScoreLevel, striped());
    const int waiting = g.model.currentEgg();
    ASSERT_TRUE(g.model.isInputEnabled());
    ASSERT_TRUE(g.model.usePower(kColumnPowerId, {1, 3}));
    EXPECT_FALSE(g.model.isInputEnabled());
    EXPECT_FALSE(g.model.powerMenuOn);
    g.model.advance(0.6);
    g.serve(2);
    EXPECT_FALSE(g.model.dropEgg(6)) << "declined while the cascade runs";
    EXPECT_EQ(g.model.score().budgetLeft, 20);
    EXPECT_FALSE(g.model.usePower(kHammer, {3, 3})) << "that target is gone";
    g.model.settle();
    EXPECT_TRUE(g.model.isInputEnabled()) << "the cascade ended without serving";
    EXPECT_TRUE(g.model.powerMenuOn);
    EXPECT_EQ(g.model.currentEgg(), waiting);
    EXPECT_TRUE(g.view.menu.back());
    EXPECT_TRUE(g.drop(6, 2)) << "the waiting flower drops";
    EXPECT_EQ(g.model.score().budgetLeft, 19) << "the power spent no move";
}

TEST(TurnPowers, PowerTargetsAreFlowersAndForMostPowersPlainOnNormalCells) {
    Game g(kScoreLevel, emptyAbove({"T2 b3 y 4 # . . ."}));
    const struct {
        int power, column;
        bool valid;
    } cases[] = {
        {kHammer, 0, true},  {kHammer, 1, true},  {kHammer, 2, true},  {kHammer, 3, true},  {kHammer, 5, false},
        {kRowPowerId, 0, false}, {kRowPowerId, 1, false}, {kRowPowerId, 2, false}, {kRowPowerId, 3, true},
        {kSameNumberPowerId, 4, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(g.model.isValidPowerTarget(c.power, {0, c.column}), c.valid) << c.power << " at " << c.column;
    EXPECT_EQ(g.model.firstPowerTarget(kBombPowerId), (CellRef{0, 3}));
    EXPECT_EQ(g.model.firstPowerTarget(kHammer), (CellRef{0, 0}));
    Game none(kScoreLevel, emptyAbove({"T2 b3 y . . . . ."}));
    EXPECT_FALSE(none.model.firstPowerTarget(kColumnPowerId).valid());
}

TEST(TurnCombos, BigTurnsMakePowersWhereTheDropWas) {
    // Four flowers: the top flower of the dropped column becomes a column power.
    Game four(kScoreLevel, emptyAbove({"3 3 . 3 . . . .", "1 2 4 2 . . . ."}));
    ASSERT_TRUE(four.drop(2, 3));
    EXPECT_EQ(four.typeAt(0, 2), kColumnEgg);
    EXPECT_EQ(four.at(0, 2), 4);
    EXPECT_EQ(four.view.combos, (std::vector<int>{4}));

    // Three make nothing.
    Game three(kScoreLevel, emptyAbove({"3 3 . 1 . . . .", "1 2 4 2 . . . ."}));
    ASSERT_TRUE(three.drop(2, 3));
    EXPECT_EQ(three.typeAt(0, 2), kPlainEgg);
    EXPECT_TRUE(three.view.combos.empty());

    // Six, with the dropped column emptied: a row power in its lowest cell with the dropped number.
    Game six(kScoreLevel, emptyAbove({"3 3 . 3 . . . .", "2 1 3 5 . . . .", "1 2 3 4 . . . ."}));
    ASSERT_TRUE(six.drop(2, 3));
    EXPECT_EQ(six.typeAt(0, 2), kRowEgg);
    EXPECT_EQ(six.at(0, 2), 3);
    EXPECT_EQ(six.view.combos, (std::vector<int>{3}));

    // On a hard bud the combo puts its glow instead.
    Game bud(kScoreLevel, emptyAbove({"3 3 . 3 . . . .", "1 2 z 2 . . . ."}));
    ASSERT_TRUE(bud.drop(2, 3));
    EXPECT_TRUE(bud.board().flowerAt(0, 2)->glow);
    EXPECT_EQ(bud.typeAt(0, 2), kHardEgg);
}
