// The supply of a flower level: the next flower and its preview drawn from the level's odds or its
// wanted kinds, the drop counter, rising rows and the rows of the start, and the clock of time levels.

#include <algorithm>

#include "flower/LevelTables.h"
#include "flower/TurnModel.h"

namespace flower {

// ---------------------------------------------------------------- wanted kinds

int TurnModel::wantedCount() const {
    // Only collect levels with a move budget steer their flowers; elsewhere 0 leaves the choice to
    // the odds.
    if (!score_.isCollectLevel() || score_.levelType != kMoveBudget) return 0;
    int wanted = 0;
    // Counts flowers created, not collected. Clamping each slot at 0 keeps a surplus of one kind
    // from hiding a lack of another: 3 missing and 2 too many still give 3.
    for (const CollectSlot& s : score_.slots) wanted += std::max(0, s.target - createdCount[s.kind]);
    return wanted;
}

int TurnModel::pickWantedKind() {
    const int wanted = wantedCount();
    if (wanted <= 0) return -1;
    // Weights each kind by what it lacks: with 2 and 3 missing, a d of 0 or 1 picks the first slot
    // and 2 to 4 the second. A filled slot adds nothing to the sum, so it is not picked.
    const long d = random_.draw() % wanted;
    int sum = 0;
    for (const CollectSlot& s : score_.slots) {
        sum += std::max(0, s.target - createdCount[s.kind]);
        if (sum > d) return s.kind;
    }
    return -1;
}

// Gives a new flower the kind of an index (0..7 plain, 8..10 hard) and counts it as created.
void TurnModel::makeKind(int id, int kind) {
    // An index out of range, such as the -1 of pickWantedKind, leaves the flower as newFlower made
    // it and counts nothing.
    if (kind < 0 || kind >= kNoFlowerKind) return;
    ++createdCount[kind];
    if (kind < kFirstHardKind) {
        setType(id, kPlainEgg);
        setNumber(id, kind + 1);
    } else {
        setType(id, kHardEgg);
        setHardness(id, kind - 7);
    }
}

// ---------------------------------------------------------------- serving

void TurnModel::setNewDropEgg() {
    if (!isReady) return;
    if (hasPending()) {
        lostForRoom();
        return;
    }
    if (score_.budgetLeft < 1) {
        if (score_.targetMet()) gameWin();
        else gameOver();
        return;
    }
    powerCascade_ = false;
    if (options_.servingEnablesPowers) enablePowers();
    const long r = random_.draw();
    turnCount = 0;
    stepCount = 0;
    const int id = board_.newFlower();
    if (view_) view_->flowerCreated(id);
    const int wanted = wantedCount();
    // Wanted kinds take over from the odds once the lack reaches twice the moves left, less 2:
    // with 5 moves left, from 8 missing flowers on.
    if (wanted > 0 && wanted >= 2 * score_.budgetLeft - 2) {
        makeKind(id, pickWantedKind());
    } else {
        const int d = int(r % 100) + 1;
        // Running sums turn the odds into bands: with odds starting 60, 10, a d of 65 passes 60
        // and stops at 70, band 1, which is the first hard kind. If the odds sum to less than 100,
        // a higher d keeps band 7 and the flower stays as newFlower made it.
        const int* o = board_.dropOdds;
        int edge = 0;
        int band = 7;
        for (int i = 0; i < 7; ++i) {
            edge += o[i];
            if (d <= edge) {
                band = i;
                break;
            }
        }
        if (band == 0) {
            makeKind(id, int(random_.draw() % 5));
        } else if (band <= 3) {
            makeKind(id, kFirstHardKind + band - 1);
        } else if (band <= 6) {
            // A power flower takes its number before its type.
            setNumber(id, int(random_.draw() % 5) + 1);
            setType(id, band == 4 ? kRowEgg : band == 5 ? kColumnEgg : kBombEgg);
        }
    }
    const bool first = previewEgg_ < 0;
    if (view_)
        if (const int forced = view_->servingNumber(first); forced > 0) setNumber(id, forced);
    isRiseCheck = false;
    if (!first) {
        mayServeNext = false;
        currentEgg_ = previewEgg_;
        previewEgg_ = id;
        inputEnabled_ = true;
        if (view_) view_->served(false);
        levelUpEgg();
    } else {
        currentEgg_ = previewEgg_ = id;
        if (view_) view_->served(true);
        // The first flower fills both places, so a second serving draws the real preview: it finds
        // previewEgg_ set, takes the other branch, enables input and steps the drop counter once.
        setNewDropEgg();
    }
    const Flower& current = board_.flower(currentEgg_);
    currentEggNumber = current.type == kHardEgg ? -1 : current.number;
}

void TurnModel::setBudget(int left) {
    score_.budgetLeft = left;
    if (view_) view_->budgetChanged();
}

// ---------------------------------------------------------------- the drop counter and rising rows

void TurnModel::levelUpEgg() {
    const int before = dropsSinceRise++;
    if (view_) view_->dropCounterStepped(before);
}

void TurnModel::levelUpCountCall() {
    std::fill(std::begin(pending_), std::end(pending_), -1);
    if (!isInitialRise) {
        // The rows of the start skip this because levelUpEggsInitially seeds once for all of them;
        // seeding again with the same now_ would make each row repeat the same draws.
        random_.reseedWithTime(now_);
        if (view_) view_->riseStarted();
    }
    dropsSinceRise = 0;
    isRiseCheck = true;
    for (int c = 0; c < kColumns; ++c) {
        const int d = int(random_.draw() % 100) + 1;
        const int id = board_.newFlower();
        if (view_) view_->flowerCreated(id);
        const int wanted = wantedCount();
        if (wanted < 1 || wanted < 2 * score_.budgetLeft - 2) {
            const int* u = board_.levelUpOdds;
            if (d <= u[0]) makeKind(id, int(random_.draw() % 5));
            else if (d <= u[0] + u[1]) makeKind(id, 8);
            else if (d <= u[0] + u[1] + u[2]) makeKind(id, 9);
            else if (d <= u[0] + u[1] + u[2] + u[3]) makeKind(id, 10);
        } else {
            makeKind(id, pickWantedKind());
        }
        if (!board_.isRowEmpty(c)) continue;
        // Push the column up from row 0, carrying the new flower in.
        int carried = id;
        // Each flower moves into the next usable row until an empty cell ends the chain: with A
        // and B in rows 0 and 1 and row 2 empty, the new flower takes row 0, A row 1 and B row 2.
        // Holes are passed over.
        for (int r = 0; r < kRows && carried >= 0; ++r) {
            CellState& cell = board_.cell(r, c);
            if (cell.type == kHoleCell) continue;
            if (cell.type == kFrozenCell || cell.type == kTiedCell) {
                // A blocked cell ends the push and the carried flower is lost; the view hears of
                // it only if it was already on the board.
                if (carried != id && view_) view_->flowerCrushed(carried);
                carried = -1;
                break;
            }
            const int before = cell.flower;
            board_.setEgg(r, c, carried);
            if (view_) {
                if (carried == id) view_->flowerRisen(id);
                else view_->flowerPushed(carried);
            }
            carried = before;
        }
        if (carried >= 0) {
            // The column had no cell left for this flower, so it waits here under its column. The
            // flag set next also keeps resumeTimer from restarting the clock.
            pending_[c] = carried;
            isGameOver = true;
            if (view_) view_->flowerOverTop(carried, c);
        }
    }
    if (view_) view_->housekeeping(true);
    if (!isInitialRise) after(0.8, Step::Check);
}

void TurnModel::levelUpEggsInitially() {
    const int fewest = board_.getMinCellInColumn();
    random_.reseedWithTime(now_);
    isInitialRise = true;
    const int rows = fewest >= 7 ? 3 : 2;
    for (int i = 0; i < rows; ++i) levelUpCountCall();
    isInitialRise = false;
    if (view_) view_->stemsDue();
}

// ---------------------------------------------------------------- the clock of time levels

void TurnModel::startTimerInTimeMode() {
    if (score_.levelType != kTimeBudget) return;
    timerRunning = timerStarted = true;
    after(1.5, Step::Tick);
    if (options_.initialRows) levelUpEggsInitially();
}

void TurnModel::stopTimer() {
    timerRunning = false;
    // Only ticks leave the queue; other steps still run. timerStarted stays set so that
    // resumeTimer can work later.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [](const Pending& p) { return p.step == Step::Tick; }),
                 queue_.end());
    if (view_) view_->timerStopped();
}

void TurnModel::resumeTimer() {
    if (score_.levelType != kTimeBudget || !timerStarted || isGameWon || isGameOver) return;
    // Clears a tick that may still be queued, as two chains of ticks would count the time down
    // twice as fast.
    stopTimer();
    timerRunning = true;
    after(1.0, Step::Tick);
}

void TurnModel::scoreTimer() {
    if (isGameWon || !timerRunning) return;
    after(1.0, Step::Tick);
    --score_.budgetLeft;
    // A budget of 0 still lasts one tick: from 2 the ticks give 1, 0 and -1, and the third ends
    // the level. stopTimer then removes the tick queued above.
    if (score_.budgetLeft < 0) {
        stopTimer();
        if (score_.isScoreLevel() && score_.currentScore >= score_.scoreTarget) {
            gameWin();
        } else {
            isTimeUp = true;
            gameOver();
        }
        return;
    }
    if (view_) view_->budgetChanged();
}

}  // namespace flower
