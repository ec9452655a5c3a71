/*
 * Plays levels automatically by trying every possible column one move ahead, and averages the
 * results over many seeds. playLevel() alternates between settling the model and dropping into the
 * column chosen by chooseColumn(), which rates a settled copy of the model per column with
 * value(). An Outcome attached as the model's view records how the game or a trial ended.
 * checkLevel() repeats this for a run of seeds.
 */
#include "flower/LevelBot.h"

#include <algorithm>

#include "flower/LevelFile.h"
#include "flower/LevelTables.h"
#include "flower/TurnModel.h"

namespace flower {
namespace {

constexpr long kClockBase = 1767268800;  // 2026-01-01 12:00:00 UTC

struct Outcome : TurnView {
    bool won = false, lost = false, overflowed = false;
    void levelWon(int, int) override { won = true; }
    void levelLost(int reason) override {
        lost = true;
        overflowed = reason == 3;
    }
};

// Progress toward the goal: points on a score level, counted flowers on a collect level.
double progress(const TurnModel& m) {
    // The target counts as at least 1, so a level without one does not divide by zero. The result
    // may exceed 1 once the target is passed.
    const ScoreModel& s = m.score();
    return s.isScoreLevel() ? double(s.currentScore) / std::max(1, s.scoreTarget) : double(s.collectedTally) / std::max(1, s.targetTotal);
}

// How crowded the board is: each column's height above row 4 counts, more the higher it gets, since
// a rising row pushes every column up by one.
double crowding(const TurnModel& m) {
    double c = 0;
    for (int col = 0; col < kColumns; ++col) {
        const int top = m.board().getTopMostCellWithEgg(col);
        if (top < 0 || m.board().cell(top, col).isEmpty()) continue;
        // Rows count from 0, so a column topped at row 3 or lower adds nothing, while one topped
        // at row 6 adds 3 x 3 = 9.
        const int over = top - 3;
        if (over > 0) c += double(over * over);
    }
    return c;
}

double value(const TurnModel& m, const Outcome& o) {
    // A loss is tested first, so it outweighs any progress. Otherwise half the goal with a
    // crowding of 9 rates 50 - 18 = 32, and a win adds enough to beat any ordinary rating.
    if (o.lost) return -1e9;
    double v = progress(m) * 100 - crowding(m) * 2.0;
    if (o.won) v += 1e6;
    return v;
}

int chooseColumn(const TurnModel& real, long lookSeed) {
    int best = -1;
    double bestValue = 0;
    for (int c = 0; c < kColumns; ++c) {
        if (real.board().getBottomMostEmptyCell(kRows, c) < 0) continue;
        TurnModel look = real;
        Outcome o;
        // The copy reports to its own Outcome, so a win or loss in a trial does not end the real
        // game.
        look.setView(&o);
        look.random().usePrivate(lookSeed + c, kClockBase + lookSeed);
        look.beginDrop();
        if (!look.dropEgg(c)) continue;
        look.settle();
        const double v = value(look, o);
        // The first playable column is taken even when it loses, so a column is returned whenever
        // one can be played. On a tie the lower column stays.
        if (best < 0 || v > bestValue) {
            best = c;
            bestValue = v;
        }
    }
    return best;
}

}  // namespace

BotGame playLevel(int level, long seed) {
    TurnModel model;
    Outcome outcome;
    model.setView(&outcome);
    model.random().usePrivate(seed, kClockBase + seed * 7919);
    BoardModel board;
    board.load(LevelFile::load(level));
    TurnOptions options;
    options.logging = false;
    model.start(level, board, options);
    model.settle();
    BotGame game;
    // The cap of 500 bounds the loop even if the level never ends; passes that merely settle the
    // model count toward it too.
    for (int turn = 0; turn < 500 && !outcome.won && !outcome.lost; ++turn) {
        if (!model.isInputEnabled()) {
            // The level ended or waits for nothing: nothing more to play.
            if (!model.isBusy()) break;
            model.settle();
            continue;
        }
        // At most 500 turns per game keep the base seeds of different games apart: game 1 uses
        // 1000 to 1499, game 2 starts at 2000.
        const int column = chooseColumn(model, seed * 1000 + turn);
        if (column < 0) break;
        model.beginDrop();
        model.dropEgg(column);
        ++game.drops;
        model.settle();
    }
    const ScoreModel& s = model.score();
    game.won = outcome.won;
    game.overflowed = outcome.overflowed;
    game.score = s.isScoreLevel() ? s.currentScore : s.collectedTally;
    game.target = s.isScoreLevel() ? s.scoreTarget : s.targetTotal;
    game.movesLeft = s.budgetLeft;
    return game;
}

LevelCheck checkLevel(int level, int seeds) {
    LevelCheck check;
    check.level = level;
    check.seeds = seeds;
    double share = 0, moves = 0;
    for (long seed = 1; seed <= seeds; ++seed) {
        const BotGame g = playLevel(level, seed);
        share += double(g.score) / std::max(1, g.target);
        check.overflows += g.overflowed;
        check.wonBeforeADrop += g.won && g.drops == 0;
        if (g.won) {
            ++check.wins;
            moves += g.movesLeft;
        }
    }
    // No seeds, or no wins below, give a mean of 0 instead of a division by zero.
    check.meanShare = seeds ? share / seeds : 0;
    check.meanMovesLeft = check.wins ? moves / check.wins : 0;
    return check;
}

}  // namespace flower
