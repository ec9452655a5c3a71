// The powers of a flower level: the confirmed power buttons, power flowers firing in waves, their
// hits, combos that make new power flowers, and the end of the level.

#include <algorithm>
#include <cstdlib>

#include "flower/LevelTables.h"
#include "flower/TurnModel.h"

namespace flower {

namespace {
bool contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// The power flower type a power button makes.
int powerTypeOf(int powerId) {
    // usePower handles the hammer before it gets here, since the hammer makes no power flower.
    // Only the five listed ids map to a type.
    switch (powerId) {
        case kRowPowerId: return kRowEgg;
        case kColumnPowerId: return kColumnEgg;
        case kBombPowerId: return kBombEgg;
        case kCrossPowerId: return kCrossEgg;
        case kSameNumberPowerId: return kSameNumberEgg;
        default: return kNoKind;
    }
}
}  // namespace

// ---------------------------------------------------------------- the power buttons

bool TurnModel::isValidPowerTarget(int powerId, CellRef cell) const {
    // The bounds test comes first because the cell lookup below needs a row and column on the
    // board.
    if (!BoardModel::inside(cell.row, cell.column)) return false;
    const CellState& c = board_.cell(cell);
    if (c.isEmpty()) return false;
    if (powerId == kHammer) return c.type != kHoleCell;
    return c.type == kNormalCell && board_.flower(c.flower).type == kPlainEgg;
}

CellRef TurnModel::firstPowerTarget(int powerId) const {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            if (isValidPowerTarget(powerId, {r, c})) return {r, c};
    return {};
}

void TurnModel::enablePowers() {
    powerMenuOn = true;
    if (view_) view_->powerMenuEnabled(true);
}

bool TurnModel::usePower(int powerId, CellRef target) {
    if (!isValidPowerTarget(powerId, target)) return false;
    ++powersUsed;
    const CellState& cell = board_.cell(target);
    const int id = cell.flower;
    if (powerId != kHammer && options_.powerFlowerStays) {
        // Nothing follows: the new power flower waits for a run or another power.
        if (cell.type == kNormalCell && board_.flower(id).type == kPlainEgg) setType(id, powerTypeOf(powerId));
        return true;
    }
    // The menu's state has to be read before it is switched off below, or the value from before
    // the power is lost.
    menuBeforePower_ = powerMenuOn;
    powerCascade_ = true;
    inputEnabled_ = false;
    powerMenuOn = false;
    if (view_) view_->powerMenuEnabled(false);
    if (powerId == kHammer) {
        std::vector<int> list;
        // A frozen cell spends the hammer on the ice alone: its flower stays, nothing scores and
        // the list remains empty.
        if (cell.type == kFrozenCell) {
            thaw(target.row, target.column);
        } else if (cell.type != kNormalCell || board_.flower(id).type != kHardEgg) {
            // Restarting the chain keeps an earlier cascade's count out of the one this hit may
            // set off. The flower joins the list, so a tied cell is only untied later, and a power
            // flower fires instead of just blooming.
            chainCount = 0;
            addScore(1, 1);
            list.push_back(id);
        } else {
            crackHardEggs(id);
        }
        if (view_) view_->hammerUsed(id);
        // The step is queued even with an empty list. removeEggsWithoutSequence then finds no
        // powers and goes on to gravity, so the cascade started above still runs its course.
        after(0.5, Step::RemoveWithoutRun, 0, list);
        return true;
    }
    if (cell.type == kNormalCell && board_.flower(id).type == kPlainEgg) setType(id, powerTypeOf(powerId));
    // The flower has already become a power flower, so when this step runs powersAmong picks it
    // out and it fires as a wave of one.
    after(0.2, Step::RemoveWithoutRun, 0, {id});
    return true;
}

// ---------------------------------------------------------------- power flowers firing

void TurnModel::removeEggsWithoutSequence(const std::vector<int>& flowers) {
    // Power flowers are set aside first and skipped in the loop, because they have to fire through
    // removePowers instead of simply being cleared.
    const std::vector<int> powers = powersAmong(flowers);
    for (auto it = flowers.rbegin(); it != flowers.rend(); ++it) {
        const Flower& f = board_.flower(*it);
        if (isPowerType(f.type)) continue;
        // A tie absorbs the removal: the flower stays in its cell and is not tallied.
        if (board_.cell(f.row, f.column).type == kTiedCell) {
            untie(f.row, f.column);
            continue;
        }
        board_.clearEgg(f.row, f.column, *it);
        // Once the level is decided, flowers still bloom but no longer count towards the tallies.
        if (!isGameWon && !isGameOver) tally(*it);
        bloom(*it);
    }
    if (powers.empty()) after(0.3, Step::Gravity);
    else removePowers(powers);
}

std::vector<int> TurnModel::reach(int power, const std::vector<int>& wave, const std::vector<int>& processed,
                                  const std::vector<int>& chained) const {
    const Flower& p = board_.flower(power);
    std::vector<CellRef> cells;
    auto column = [&] {
        for (int r = 0; r < kRows; ++r) cells.push_back({r, p.column});
    };
    auto row = [&] {
        for (int c = 0; c < kColumns; ++c) cells.push_back({p.row, c});
    };
    // The shapes list cells without regard to what lies between, so holes and empty cells do not
    // stop a row or column. The power's own cell may be listed too; it drops out below as a member
    // of the wave.
    switch (p.type) {
        case kColumnEgg: column(); break;
        case kRowEgg: row(); break;
        case kCrossEgg:
            column();
            row();
            break;
        case kBombEgg:
            for (int r = p.row - 1; r <= p.row + 1; ++r)
                for (int c = p.column - 1; c <= p.column + 1; ++c)
                    if (BoardModel::inside(r, c)) cells.push_back({r, c});
            break;
        case kSameNumberEgg:
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kColumns; ++c) {
                    const Flower* f = board_.flowerAt(r, c);
                    // Hard flowers are left out even when their number matches.
                    if (f && f->type != kHardEgg && f->number == p.number) cells.push_back({r, c});
                }
            break;
        default: break;
    }
    std::vector<int> reached;
    for (const CellRef& c : cells) {
        const int id = board_.cell(c).flower;
        // Each flower goes to the first power of the wave that reaches it. Empty cells, the wave
        // itself and flowers already claimed are skipped, so none is hit or counted twice within a
        // wave.
        if (id < 0 || contains(wave, id) || contains(processed, id) || contains(chained, id) || contains(reached, id))
            continue;
        reached.push_back(id);
    }
    return reached;
}

void TurnModel::removePowers(const std::vector<int>& wave) {
    stepCount = 0;
    std::vector<int> processed = wave;
    std::vector<int> chained;
    double delay = 0;
    for (int power : wave) {
        const std::vector<int> reached = reach(power, wave, processed, chained);
        // Reached power flowers wait to fire as the next wave; the others are hit in this one.
        // Both lists must grow before the next power is examined, as reach() filters against them.
        for (int id : reached) (isPowerType(board_.flower(id).type) ? chained : processed).push_back(id);
        removePowerWithEffectingEggs(reached, chained, power);
        delay = std::max(delay, 1.0);
    }
    // The chain rises once per wave, after all its powers have scored, so they share one chain
    // value.
    ++chainCount;
    if (view_) view_->housekeeping(true);
    if (chained.empty()) {
        // With a delay of 1.0, gravity comes at 1.3 s, after the farthest row or column hit at 7 *
        // 0.15 = 1.05 s.
        after(delay + 0.3, Step::Gravity);
    } else {
        stepCount = 0;
        after(delay, Step::Wave, 0, chained);
    }
}

void TurnModel::removePowerWithEffectingEggs(const std::vector<int>& reached, const std::vector<int>& chained, int power) {
    // Powers chained by earlier powers of the wave are subtracted again; a count that falls to 0 or
    // below scores nothing and takes nothing from the combo count.
    const int m = int(reached.size()) - int(chained.size()) + stepCount;
    stepCount = m;
    if (m > 0) turnCount += m;
    addScore(chainCount, m);
    const Flower p = board_.flower(power);
    if (view_) view_->powerFired(power, reached);
    if (options_.removalSounds) sound(p.type == kBombEgg ? 7 : p.type == kSameNumberEgg ? 8 : 6);
    for (int id : reached) {
        if (contains(chained, id)) continue;
        const Flower& f = board_.flower(id);
        double delay = 0.5;
        // Hits travel outwards from the power: a flower three columns away is hit after 3 * 0.15 =
        // 0.45 s. Bomb and same-number hits all land together at 0.5 s.
        if (p.type == kColumnEgg || p.type == kRowEgg || p.type == kCrossEgg)
            delay = (std::abs(f.row - p.row) + std::abs(f.column - p.column)) * 0.15;
        after(delay, Step::Hit, id);
    }
    crackHardEggsAndUnfreezeCellsNear(power);
    countStep();
    // The power flower goes at once, while the flowers it reached wait for their queued hits.
    removeEggDirectly(power);
}

void TurnModel::removeEggDirectly(int id) {
    const Flower& f = board_.flower(id);
    logRemoval(f);
    if (view_) view_->flowerHit(id);
    if (!isGameWon && !isGameOver) tally(id);
    const int row = f.row, column = f.column;
    const int cellType = board_.cell(row, column).type;
    // One hit removes one layer, and the cell is tested before the flower: a hard flower in a tied
    // cell loses only the tie and stays uncracked.
    if (cellType == kTiedCell) {
        untie(row, column);
    } else if (cellType == kFrozenCell) {
        thaw(row, column);
    } else if (f.type == kHardEgg) {
        crackHardEggs(id);
    } else if (f.type == kBombEgg && f.glow) {
        // A glowing bomb is not cleared but turns into a column flower numbered 1 to 5. Reseeding
        // with the same second repeats the sequence, so the discarded draw leaves the generator
        // one draw past the seed, where later draws continue.
        random_.reseedWithTime(now_);
        const int number = int(random_.draw() % 5) + 1;
        random_.reseedWithTime(now_);
        random_.draw();
        setNumber(id, number);
        setType(id, kColumnEgg);
    } else {
        board_.clearEgg(row, column, id);
        bloom(id);
    }
}

// ---------------------------------------------------------------- combos

bool TurnModel::checkToConvertEggIntoPowerEgg() {
    const int n = turnCount;
    const int row = board_.getTopMostCellWithEgg(lastDroppedColumn);
    if (n >= 4) {
        // The highest threshold is tested first: 10 or more gives a cross, 8 or 9 same-number, 6
        // or 7 a row, 4 or 5 a column. A count of 7 thus shows combo 3 and makes a row flower.
        const int kind = n >= 10 ? 1 : n >= 8 ? 2 : n >= 6 ? 3 : 4;
        const int type = n >= 10 ? kCrossEgg : n >= 8 ? kSameNumberEgg : n >= 6 ? kRowEgg : kColumnEgg;
        if (view_) view_->comboShown(kind);
        if (row >= 0) {
            const CellState& cell = board_.cell(row, lastDroppedColumn);
            if (cell.isEmpty()) {
                createNewEggInCell(row, lastDroppedColumn, type, currentEggNumber);
            } else {
                const Flower& f = board_.flower(cell.flower);
                // Hard flowers and bombs keep their type and only glow; the glow later decides
                // what a hit does to a bomb. Other power flowers are left unchanged.
                if (f.type == kHardEgg || f.type == kBombEgg) setGlow(cell.flower, true);
                else if (f.type == kPlainEgg) setType(cell.flower, type);
            }
        }
    }
    turnCount = 0;
    stepCount = 0;
    // True means the combo was large enough, even if no flower was made or changed.
    return n > 3;
}

void TurnModel::createNewEggInCell(int row, int column, int type, int number) {
    // The value -1 is what currentEggNumber starts with, meaning no number is known, so one from 1
    // to 5 is drawn.
    if (number == -1) {
        random_.reseedWithTime(now_);
        number = int(random_.draw() % 5) + 1;
    }
    const int id = board_.newFlower();
    if (view_) view_->flowerCreated(id);
    setNumber(id, number);
    setType(id, type);
    board_.setEgg(row, column, id);
    if (view_) view_->flowerPlaced(id);
}

// ---------------------------------------------------------------- the end of the level

void TurnModel::showGameWinAnimation() {
    if (isGameWon || isGameOver) return;
    // Set before the banner rather than after it, so a later gameOver() is ignored and flowers
    // removed from now on are not tallied.
    isGameWon = true;
    if (view_) view_->winAnimationStarted();
    // The banner flies in (0.6 s), stays 1 s and flies out (0.6 s).
    after(2.2, Step::CrackPowersBeforeWin);
}

void TurnModel::crackPowersBeforeGameWin() {
    std::vector<int> powers;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            if (const Flower* f = board_.flowerAt(r, c); f && isPowerType(f->type)) powers.push_back(board_.cell(r, c).flower);
    // Leftover power flowers fire before the win is announced. The list holds nothing else, so the
    // call goes straight to removePowers.
    if (powers.empty()) gameWin();
    else removeEggsWithoutSequence(powers);
}

void TurnModel::gameWin() {
    // One win popup per level, whatever path reaches it again.
    if (winShown_) return;
    // Where only the supply ends the level, a lost level is not won afterwards.
    if (!options_.winAtEndOfTurn && isGameOver) return;
    winShown_ = true;
    // Set again here because this can be reached without the win animation.
    isGameWon = true;
    sound(13);
    stopTimer();
    const int shown = score_.isCollectLevel() ? score_.collectWinScore() : score_.currentScore;
    if (view_) view_->levelWon(shown, score_.budgetLeft);
}

void TurnModel::gameOver() {
    // The first outcome stands: a won level cannot be lost here, and a second call does nothing.
    if (isGameOver || isGameWon) return;
    isGameOver = true;
    sound(14);
    if (view_) view_->levelLost(score_.levelType == kTimeBudget ? 2 : 1);
}

void TurnModel::lostForRoom() {
    // Only the view is told; isGameOver is neither tested nor set here.
    if (view_) view_->levelLost(3);
}

}  // namespace flower
