/*
 * Plays the rules of a turn as timed steps in a queue that runs on the model's own clock. dropEgg
 * puts a flower on the board and queues a Check; calculateEggsToRemove then looks for flowers to
 * take. A find leads through neighbour effects and gravity to another Check, which makes a chain,
 * while an empty find goes to endOfTurn for the win, the rise or the next flower. Board and
 * counters change as a step runs; the optional view is merely told. prepare must come before
 * anything else, as it resets the shared state.
 */
#include "flower/TurnModel.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "flower/LevelTables.h"

namespace flower {

// ---------------------------------------------------------------- start and the clock

TurnOptions TurnOptions::tutorial() {
    // Options not set here keep their defaults. The main change is lengthRule, which swaps the
    // three-in-a-row search for one that compares a flower's number with the length of its
    // stretch, and sends removal through removeRuns instead of removeEggs.
    TurnOptions o;
    o.diagonals = false;
    o.moveLevelStartRows = false;
    o.lengthRule = true;
    o.winAtEndOfTurn = false;
    o.servingEnablesPowers = false;
    o.powerFlowerStays = true;
    o.removalSounds = false;
    o.counterStepAtConstruction = false;
    o.reseedAtCrack = true;
    return o;
}

// prepare has to run first: it empties the queue and zeroes the counters, and would wipe out what
// the other two calls set up.
void TurnModel::start(int lv, const BoardModel& board, TurnOptions options) {
    prepare(lv, board, options);
    firstDropCounterStep();
    startLevel();
}

void TurnModel::prepare(int lv, const BoardModel& board, TurnOptions options) {
    level = lv;
    board_ = board;
    options_ = options;
    score_.setLevel(lv);
    queue_.clear();
    now_ = 0;
    isTimeUp = isGameOver = isGameWon = isReady = false;
    // With both flags true, the first Check that finds nothing takes the rise branch of endOfTurn,
    // which serves a flower unless a rise is already due. dropEgg clears isRiseCheck.
    isRiseCheck = mayServeNext = true;
    chainCount = stepCount = turnCount = dropsSinceRise = powersUsed = 0;
    currentEggNumber = -1;
    lastDroppedColumn = 3;
    std::fill(std::begin(createdCount), std::end(createdCount), 0);
    // In pending_, currentEgg_ and previewEgg_, -1 stands for no flower; ids start at 0.
    std::fill(std::begin(pending_), std::end(pending_), -1);
    currentEgg_ = previewEgg_ = -1;
    inputEnabled_ = false;
    powerCascade_ = winShown_ = menuBeforePower_ = false;
    timerRunning = timerStarted = false;
    powerMenuOn = false;
}

// isReady turns true at once, although the first Check runs 0.8 seconds later on the model's
// clock.
void TurnModel::startLevel() {
    if (score_.levelType == kMoveBudget && options_.initialRows && options_.moveLevelStartRows) levelUpEggsInitially();
    after(0.8, Step::Check);
    isReady = true;
}

// The meaning of a depends on the step: a flower id for Neighbours and Hit, a packed cell for
// Untie. Steps due at the same time run in the order they were queued, thanks to seq_; two
// Neighbours steps both due at 0.1 therefore keep the order of removal.
void TurnModel::after(double delay, Step step, int a, std::vector<int> list) {
    Pending p{now_ + delay, seq_++, step, a, std::move(list)};
    // Kept sorted by time, then by scheduling order.
    auto it = std::upper_bound(queue_.begin(), queue_.end(), p, [](const Pending& x, const Pending& y) {
        return x.at < y.at || (x.at == y.at && x.seq < y.seq);
    });
    queue_.insert(it, std::move(p));
}

// Runs all steps due within dt, including those queued on the way. The clock is set to a step's
// own due time before it runs, so follow-ups do not drift with the frame length. From 0 with dt =
// 1, a Check at 0.8 that queues a step 0.1 later sees it run at 0.9 in the same call.
void TurnModel::advance(double dt) {
    const double end = now_ + dt;
    while (!queue_.empty() && queue_.front().at <= end) {
        // The step is taken out of the queue before it runs, because running it may insert new
        // steps and shift the entries.
        Pending p = std::move(queue_.front());
        queue_.erase(queue_.begin());
        now_ = std::max(now_, p.at);
        run(p);
    }
    now_ = end;
}

// Clock ticks do not count as work; otherwise a queued Tick would make the model look busy with
// nothing left to play out.
bool TurnModel::isBusy() const {
    return std::any_of(queue_.begin(), queue_.end(), [](const Pending& p) { return p.step != Step::Tick; });
}

// Jumps from one due step to the next without waiting for real time; ticks that fall due on the
// way run too. The limit ends the loop if steps keep queueing others.
void TurnModel::settle(int limit) {
    for (int i = 0; i < limit && isBusy(); ++i) {
        const auto next = std::find_if(queue_.begin(), queue_.end(), [](const Pending& p) { return p.step != Step::Tick; });
        advance(std::max(0.0, next->at - now_));
    }
}

void TurnModel::run(Pending& p) {
    switch (p.step) {
        case Step::Check:
            if (view_) view_->stemsDue();
            calculateEggsToRemove();
            break;
        case Step::Neighbours:
            crackHardEggsAndUnfreezeCellsNear(p.a);
            bloom(p.a);
            break;
        // Unpacks the cell that removal stored as row * kColumns + column: 2 * kColumns + 3 gives
        // row 2 by division and column 3 as the remainder.
        case Step::Untie: untie(p.a / kColumns, p.a % kColumns); break;
        // Power flowers caught in the find go off first, and gravity runs directly only when there
        // were none.
        case Step::AfterRemoval:
            if (p.list.empty()) reorganiseEggsAfterCracking();
            else removePowers(p.list);
            break;
        case Step::Gravity: reorganiseEggsAfterCracking(); break;
        case Step::Wave: removePowers(p.list); break;
        case Step::Hit: removeEggDirectly(p.a); break;
        case Step::RemoveWithoutRun: removeEggsWithoutSequence(p.list); break;
        case Step::CrackPowersBeforeWin: crackPowersBeforeGameWin(); break;
        case Step::Tick: scoreTimer(); break;
    }
}

// ---------------------------------------------------------------- small operations

void TurnModel::sound(int effect) {
    if (view_) view_->soundPlayed(effect);
}

// Changing the type also drops the glow, without a glowSet call to the view. A glow meant to stay
// must be set after the type.
void TurnModel::setType(int id, int type) {
    Flower& f = board_.flower(id);
    f.type = type;
    f.glow = false;
    if (view_) view_->eggTypeSet(id, type);
}

void TurnModel::setNumber(int id, int number) {
    board_.flower(id).number = number;
    if (view_) view_->eggNumberSet(id, number);
}

void TurnModel::setHardness(int id, int hardness) {
    board_.flower(id).hardness = hardness;
    if (view_) view_->hardnessSet(id, hardness);
}

void TurnModel::setGlow(int id, bool on) {
    board_.flower(id).glow = on;
    if (view_) view_->glowSet(id, on);
}

void TurnModel::addScore(int chain, int count) {
    // Under the length rule, steps still playing out after the game has ended bring no more
    // points.
    if (options_.lengthRule && (isGameOver || isGameWon)) return;
    if (score_.setCurrentScore(chain, count) > 0 && view_) view_->scoreChanged();
}

// Scores one removed or hit flower with a count that grows within the round. Three flowers score
// with counts 1, 2 and 3, then calculateEggsToRemove adds once more with the raised chain and
// count 3. Neighbours hit afterwards go on from 4.
void TurnModel::countStep() {
    ++stepCount;
    ++turnCount;
    addScore(chainCount, stepCount);
}

void TurnModel::logRemoval(const Flower& f) const {
    logLine("Removing Egg Sequence Index :: %d", 8 * f.row + f.column);
    logLine("Removing Egg Row Column, %d , %d", f.row, f.column);
}

std::vector<int> TurnModel::powersAmong(const std::vector<int>& ids) const {
    std::vector<int> powers;
    for (int id : ids)
        if (isPowerType(board_.flower(id).type)) powers.push_back(id);
    return powers;
}

void TurnModel::tally(int id) {
    if (!score_.isCollectLevel()) return;
    const std::vector<int> stars = score_.updteEggScore(board_.flower(id));
    if (view_) {
        view_->collectChanged();
        for (int k : stars) view_->starEarned(k);
    }
}

void TurnModel::bloom(int id) {
    if (view_) view_->flowerBloomed(id);
}

void TurnModel::untie(int row, int column) {
    CellState& cell = board_.cell(row, column);
    // The cell may have lost its tie since the step was queued; then nothing happens and the view
    // is not told twice.
    if (cell.type != kTiedCell) return;
    cell.type = kNormalCell;
    if (view_) view_->cellUntied(row, column);
}

bool TurnModel::hasPending() const {
    return std::any_of(std::begin(pending_), std::end(pending_), [](int id) { return id >= 0; });
}

// ---------------------------------------------------------------- the drop

bool TurnModel::dropEgg(int column) {
    // No drop while a power's cascade runs: its end gives the flower back.
    if (powerCascade_) return false;
    // Searching from kRows means from above the top row. A negative result means the column has no
    // room.
    const int row = board_.getBottomMostEmptyCell(kRows, column);
    // A refused drop spends no budget and keeps the flower; input is switched on again so another
    // column can be tried.
    if (row < 0 || currentEgg_ < 0) {
        inputEnabled_ = true;
        return false;
    }
    inputEnabled_ = false;
    chainCount = 0;
    lastDroppedColumn = column;
    isRiseCheck = false;
    mayServeNext = true;
    // The flower is on the board from here on, before its fall is shown, so the Check queued below
    // already finds it in place.
    board_.setEgg(row, column, currentEgg_);
    powerMenuOn = false;
    if (view_) view_->powerMenuEnabled(false);
    if (score_.levelType == kMoveBudget) {
        // The budget is charged on the drop, so endOfTurn judges with this move already spent.
        --score_.budgetLeft;
        if (view_) view_->budgetChanged();
    }
    sound(4);
    // Landing in the top row, kRows - 1, takes 0.07 + 0.08 = 0.15 seconds, and each row further
    // down adds 0.07. The Check is queued for the moment of landing.
    const float fall = float(kRows - row) * 0.07f + 0.08f;
    if (view_) view_->flowerDropped(currentEgg_, fall);
    after(fall, Step::Check);
    return true;
}

// ---------------------------------------------------------------- the check and the run rule

bool TurnModel::eligible(int id) const {
    const Flower& f = board_.flower(id);
    return f.number >= 1 && f.type != kHardEgg && board_.cell(f.row, f.column).type != kFrozenCell;
}

namespace {
// Bits kept per flower id for one check. kFound means already taken by a row or column; the other
// two mean already used in a run along that diagonal.
constexpr uint8_t kFound = 1, kUpRight = 2, kUpLeft = 4;
}  // namespace

void TurnModel::markFound(const std::vector<int>& ids, size_t from) {
    for (size_t i = from; i < ids.size(); ++i) marks_[size_t(ids[i])] |= kFound;
}

// Finds three or more equal numbers side by side and appends them to out. run holds the whole run
// and list the part to append: a flower that continues a run but is already found counts for the
// length without being added again. For 2, 2, 2, 5 the count reaches 3, the 5 closes the run and
// the three 2s go to out; the 5 alone then closes with 1 and adds nothing.
bool TurnModel::runRule(const Segment& segment, uint8_t directionBit, std::vector<int>& out) {
    if (segment.size == 0) return false;
    auto usable = [&](int id) { return eligible(id) && !(marks_[size_t(id)] & directionBit); };
    Segment list, run;
    bool taken = false;
    int p = board_.flower(segment.ids[0]).number;
    int n = 0;
    auto close = [&] {
        if (n <= 2) return;
        out.insert(out.end(), list.ids, list.ids + list.size);
        // The whole run is marked, not just the new flowers, so a later walk along the same
        // diagonal cannot use a part of it again. Rows and columns pass 0 and mark nothing.
        for (int i = 0; i < run.size; ++i) marks_[size_t(run.ids[i])] |= directionBit;
        taken = taken || list.size > 0;
    };
    for (int i = 0; i < segment.size; ++i) {
        const int id = segment.ids[i];
        if (p >= 1 && board_.flower(id).number == p && usable(id)) {
            ++n;
            run.push(id);
            if (!(marks_[size_t(id)] & kFound)) list.push(id);
            continue;
        }
        close();
        list.size = run.size = 0;
        if (usable(id)) {
            list.push(id);
            run.push(id);
            n = 1;
            p = board_.flower(id).number;
        } else {
            // A hard or frozen flower, or one used in this direction, breaks the run: equal
            // numbers on its two sides are not joined.
            n = 0;
        }
    }
    // A run that reaches the end of the stretch has no following flower to close it.
    close();
    return taken;
}

// Takes the flowers whose number equals the length of the stretch. In a stretch of three with 3,
// 1, 3 both 3s go and the 1 stays. Hard and frozen flowers add to the length but are not taken.
bool TurnModel::lengthRule(const Segment& segment, std::vector<int>& out) const {
    bool taken = false;
    for (int i = 0; i < segment.size; ++i) {
        const int id = segment.ids[i];
        const Flower& f = board_.flower(id);
        if ((marks_[size_t(id)] & kFound) || f.number != segment.size || f.type == kHardEgg ||
            board_.cell(f.row, f.column).type == kFrozenCell)
            continue;
        out.push_back(id);
        taken = true;
    }
    return taken;
}

void TurnModel::judge(const Segment& segment, int direction, std::vector<int>& found, std::vector<RunRecord>& runs) {
    const size_t before = found.size();
    if (!(options_.lengthRule ? lengthRule(segment, found) : runRule(segment, 0, found))) return;
    // Marking at once keeps the length rule from taking a flower for a column when its row already
    // took it, and so from removing it in two runs.
    markFound(found, before);
    if (options_.lengthRule) {
        RunRecord run;
        run.direction = direction;
        run.segment.assign(segment.ids, segment.ids + segment.size);
        run.taken.assign(found.begin() + long(before), found.end());
        runs.push_back(std::move(run));
    }
    blink(segment.ids, size_t(segment.size));
}

void TurnModel::blink(const int* ids, size_t count) {
    if (!view_) return;
    std::vector<CellRef> cells;
    for (size_t i = 0; i < count; ++i) {
        const Flower& f = board_.flower(ids[i]);
        cells.push_back({f.row, f.column});
    }
    view_->cellsBlinked(cells);
}

// Walks up both diagonals from each occupied cell. A run of four from row 0 is marked whole on the
// first walk; the walk that starts one cell higher finds its flowers used and does not report it
// again.
void TurnModel::diagonalRuns(std::vector<int>& found) {
    std::vector<int> result;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (board_.cell(r, c).isEmpty()) continue;
            for (const int dc : {1, -1}) {
                Segment walk;
                for (int rr = r, cc = c; BoardModel::inside(rr, cc) && !board_.cell(rr, cc).isEmpty(); ++rr, cc += dc)
                    walk.push(board_.cell(rr, cc).flower);
                const size_t before = result.size();
                if (runRule(walk, dc > 0 ? kUpRight : kUpLeft, result))
                    blink(result.data() + before, result.size() - before);
            }
        }
    }
    found.insert(found.end(), result.begin(), result.end());
}

void TurnModel::calculateEggsToRemove() {
    // A loss that is not due to the clock ends the game here instead of checking the board.
    if (isGameOver && !isTimeUp) {
        lostForRoom();
        return;
    }
    if (view_) view_->checkStarted();
    std::vector<int> found;
    std::vector<RunRecord> runs;
    marks_.assign(size_t(board_.flowerCount()), 0);
    Segment rowSegment, columnSegment[kColumns];
    // The tutorial's length rule judges its stretches without logging them.
    const bool logsStretches = !options_.lengthRule;
    // One pass collects both directions: a single row stretch, and one open column stretch per
    // column. An empty cell or the edge closes a stretch. The cell is pushed before the test, so a
    // flower in the last column or top row still belongs to its stretch.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const CellState& cell = board_.cell(r, c);
            if (!cell.isEmpty()) {
                rowSegment.push(cell.flower);
                columnSegment[c].push(cell.flower);
            }
            if ((cell.isEmpty() || c == kColumns - 1) && rowSegment.size > 0) {
                if (logsStretches) logLine("Horizontal EggRemove Function Called  :: Size :: %zd", size_t(rowSegment.size));
                judge(rowSegment, 0, found, runs);
                rowSegment.size = 0;
            }
            if ((cell.isEmpty() || r == kRows - 1) && columnSegment[c].size > 0) {
                if (logsStretches) logLine("Vertical EggRemove Function Called :: Size :: %zd", size_t(columnSegment[c].size));
                judge(columnSegment[c], 1, found, runs);
                columnSegment[c].size = 0;
            }
        }
    }
    if (options_.diagonals && !options_.lengthRule) diagonalRuns(found);
    if (logsStretches) logLine("Remove Eggs Size :: %zd", found.size());
    if (found.empty()) {
        endOfTurn();
        return;
    }
    stepCount = 0;
    if (options_.lengthRule) removeRuns(found, runs);
    else removeEggs(found);
    // Raised after the removal, so the single flowers score with the old chain, 0 in the first
    // round, and the closing bonus with the new one.
    ++chainCount;
    // The sounds repeat every three rounds: chains 1, 2 and 3 play 40, 41 and 42, and chain 4
    // plays 40 again.
    if (options_.removalSounds) sound(chainCount % 3 == 1 ? 40 : chainCount % 3 == 2 ? 41 : 42);
    addScore(chainCount, stepCount);
    if (score_.isScoreLevel())
        for (int k : score_.raiseScoreStars())
            if (view_) view_->starEarned(k);
}

// ---------------------------------------------------------------- removal, neighbours, gravity

void TurnModel::removeEggs(const std::vector<int>& found) {
    stepCount = 0;
    const std::vector<int> powers = powersAmong(found);
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        const int id = *it;
        const Flower& f = board_.flower(id);
        // Power flowers stay on the board, uncounted, until AfterRemoval sets them off.
        if (isPowerType(f.type)) continue;
        logRemoval(f);
        countStep();
        if (board_.cell(f.row, f.column).type == kTiedCell) {
            after(0.1, Step::Untie, f.row * kColumns + f.column);
        } else {
            // The cell empties now, but Neighbours looks up the flower's row and column by id 0.1
            // seconds later, so its record must stay readable. Neighbours also runs before
            // AfterRemoval at 0.3, so hard eggs are hit before anything falls.
            board_.clearEgg(f.row, f.column, id);
            tally(id);
            after(0.1, Step::Neighbours, id);
        }
    }
    after(0.3, Step::AfterRemoval, 0, powers);
}

namespace {
struct Point {
    double x, y;
};
// A flower's centre on the board; cells are 70 x 80 apart.
Point pointOf(const Flower& f) { return {70.0 * f.column + 35, 80.0 * f.row + 40}; }
double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

// The removal used with the length rule. It times the steps to the jug's walk along each stretch,
// yet empties the cells at once. All stretches start together, and gravity or the power wave waits
// for the slowest.
void TurnModel::removeRuns(const std::vector<int>& found, std::vector<RunRecord>& runs) {
    stepCount = 0;
    const std::vector<int> powers = powersAmong(found);
    double longest = 0;
    for (RunRecord& run : runs) {
        run.startDelay = view_ ? view_->runStartDelay() : 0;
        // The jug starts beside the stretch's last flower: right of it along a row, above it along
        // a column (a flower is 60 x 70); it jumps to the taken flowers from the last to the first.
        const Point last = pointOf(board_.flower(run.segment.back()));
        Point from = run.direction == 0 ? Point{last.x + 0.6 * kFlowerWidth, last.y + 0.4 * kFlowerHeight}
                                        : Point{last.x + 0.1 * kFlowerWidth, last.y + kFlowerHeight};
        run.jumps.clear();
        for (auto it = run.taken.rbegin(); it != run.taken.rend(); ++it) {
            const Point at = pointOf(board_.flower(*it));
            // A jump to the neighbouring column covers 70 units and takes 70 * 0.18 / 70 / 1.2 =
            // 0.15 seconds.
            run.jumps.push_back(distance(from, at) * 0.18 / 70 / 1.2);
            from = at;
        }
        // The stretch's marker and the jug set off before the flowers go.
        if (view_) view_->runRemoved(run);
        // Adds up the walk: with no start delay and jumps of 0.1 and 0.15, the first flower is due
        // at 0.7 + 0.1 + 0.4 = 1.2 and the second at 1.75. Power flowers take their share of time
        // too, as the jug still visits them.
        double d = run.startDelay + 0.7;
        for (size_t i = 0; i < run.taken.size(); ++i) {
            // jumps is in walking order, from last to first, while taken is in board order, so the
            // index is mirrored.
            const int id = run.taken[run.taken.size() - 1 - i];
            const Flower& f = board_.flower(id);
            if (view_) view_->runFlowerTaken(id);
            logRemoval(f);
            d += run.jumps[i] + 0.4;
            // Power flowers fire after the walk, in their own wave.
            if (isPowerType(f.type)) continue;
            countStep();
            if (board_.cell(f.row, f.column).type == kTiedCell) {
                after(d, Step::Untie, f.row * kColumns + f.column);
            } else {
                board_.clearEgg(f.row, f.column, id);
                if (!isGameOver && !isGameWon) tally(id);
                after(d, Step::Neighbours, id);
            }
        }
        longest = std::max(longest, d);
    }
    if (powers.empty()) after(longest + 1, Step::Gravity);
    else after(longest, Step::Wave, 0, powers);
    if (view_) view_->housekeeping(false);
}

void TurnModel::thaw(int row, int column) {
    CellState& cell = board_.cell(row, column);
    // Level 1 thaws into a normal cell and higher levels go down by one; a frozen cell of level 0
    // (cell code 10) stays frozen.
    if (cell.freezeLevel <= 0) return;
    // Level and type change together, which makes a flower in this cell eligible at the next
    // check.
    if (cell.freezeLevel == 1) {
        cell.freezeLevel = 0;
        cell.type = kNormalCell;
        if (view_) {
            view_->cellFreezeSet(row, column, 0);
            view_->cellTypeSet(row, column, kNormalCell);
        }
    } else {
        --cell.freezeLevel;
        if (view_) view_->cellFreezeSet(row, column, cell.freezeLevel);
    }
}

// Hits the four direct neighbours of a removed flower. Cracking is finished before thawing starts,
// so a hard egg in a frozen cell is not cracked by the same removal that thaws it. Each removed
// flower brings its own call: a hard egg of hardness 3 beside two of them goes down to 1.
void TurnModel::crackHardEggsAndUnfreezeCellsNear(int id) {
    const Flower& f = board_.flower(id);
    const int around[4][2] = {{f.row - 1, f.column}, {f.row, f.column - 1}, {f.row, f.column + 1}, {f.row + 1, f.column}};
    for (const auto& n : around) {
        if (!BoardModel::inside(n[0], n[1])) continue;
        const CellState& cell = board_.cell(n[0], n[1]);
        if (cell.isEmpty() || cell.type == kTiedCell || cell.type == kFrozenCell) continue;
        if (board_.flower(cell.flower).type != kHardEgg) continue;
        crackHardEggs(cell.flower);
        countStep();
    }
    for (const auto& n : around) {
        if (!BoardModel::inside(n[0], n[1]) || board_.cell(n[0], n[1]).type != kFrozenCell) continue;
        // Counted even when thaw leaves a cell of level 0 unchanged.
        countStep();
        thaw(n[0], n[1]);
    }
}

// Hardness 3 and 2 go down by one, and hardness 1 opens into a numbered flower. The tally comes
// first, while the flower still has its old type and hardness.
void TurnModel::crackHardEggs(int id) {
    if (options_.reseedAtCrack) random_.reseedWithTime(now_);
    Flower& f = board_.flower(id);
    if (score_.isCollectLevel() && board_.cell(f.row, f.column).type == kNormalCell && !isGameOver && !isGameWon)
        tally(id);
    if (f.hardness == 1) {
        const int wanted = wantedCount();
        int number = 0;
        int kind = -1;
        // Helps the player when moves run short: with 3 left, 2 * 3 - 2 = 4 or more flowers must
        // still be wanted, with 1 left a single one is enough. Otherwise, or if no numbered kind
        // is picked, the number is drawn from 1 to 5.
        if (wanted >= 1 && wanted >= 2 * score_.budgetLeft - 2) kind = pickWantedKind();
        if (kind >= 0 && kind < kFirstHardKind) {
            number = kind + 1;
            ++createdCount[kind];
        } else {
            number = int(random_.draw() % 5) + 1;
            ++createdCount[number - 1];
        }
        if (f.glow) {
            setGlow(id, false);
            // The result is dropped, but the draw moves the random sequence on, so removing it
            // would change the numbers that follow.
            random_.draw();
            // The number goes first, so the power's picture shows it.
            setNumber(id, number);
            setType(id, kColumnEgg);
        } else {
            setType(id, kPlainEgg);
            setNumber(id, number);
        }
    } else if (f.hardness == 2 || f.hardness == 3) {
        setHardness(id, f.hardness - 1);
        // f refers to the flower just changed, so this reads the new hardness: going from 3 to 2
        // counts in slot 9, from 2 to 1 in slot 8.
        ++createdCount[7 + f.hardness];
    }
}

// Lets flowers fall, then brings in the waiting ones from above. Rows are handled from the bottom
// up, so a lower flower has settled before the one above looks for its place. Flowers in frozen or
// tied cells do not move.
void TurnModel::reorganiseEggsAfterCracking() {
    double longest = 0.2;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            const CellState& cell = board_.cell(r, c);
            if (cell.isEmpty() || cell.type == kFrozenCell || cell.type == kTiedCell) continue;
            const int target = board_.getBottomMostEmptyCell(r, c);
            if (target < 0 || target >= r) continue;
            const int id = cell.flower;
            board_.cell(r, c).flower = -1;
            board_.setEgg(target, c, id);
            // One row takes 0.2 seconds, two take 0.4, and three or more are capped at 0.5.
            const double t = std::min(0.2 * (r - target), 0.5);
            longest = std::max(longest, t);
            if (view_) view_->flowerFell(id, float(t));
        }
    }
    for (int c = 0; c < kColumns; ++c) {
        const int id = pending_[c];
        if (id < 0) continue;
        const int target = board_.getBottomMostEmptyCell(kRows, c);
        // A waiting flower whose column is full stays in pending_ for a later call.
        if (target < 0) continue;
        board_.setEgg(target, c, id);
        pending_[c] = -1;
        if (view_) view_->pendingFell(id, float(std::min(0.2 * (kRows - target), 0.5)));
    }
    if (view_) view_->housekeeping(true);
    // The next Check is what turns falls into chains. As longest starts at 0.2, it comes at least
    // 0.3 seconds later.
    after(longest + 0.1, Step::Check);
}

// ---------------------------------------------------------------- the end of a turn

void TurnModel::idle() {
    // A power's cascade that ends without serving gives the waiting flower back its drop.
    if (!powerCascade_) return;
    powerCascade_ = false;
    inputEnabled_ = true;
    // Where only the script turns the buttons on, they come back as the power found them.
    powerMenuOn = options_.servingEnablesPowers || menuBeforePower_;
    if (view_) view_->powerMenuEnabled(powerMenuOn);
}

// Decides what follows a check that found nothing. A win goes before anything else; then a rise is
// weighed against serving the next flower. Without budget a flower is served in place of the rise,
// and when serving is not allowed idle ends a power's cascade.
void TurnModel::endOfTurn() {
    if (view_) view_->checkFoundNothing();
    if (options_.winAtEndOfTurn) {
        if (isGameWon) {
            gameWin();
            return;
        }
        if (score_.targetMet()) {
            showGameWinAnimation();
            return;
        }
    }
    const bool budgetLeft = score_.budgetLeft > 0;
    // True until the first drop clears it. On this side a due rise with budget left does not ask
    // mayServeNext, unlike after a drop.
    if (isRiseCheck) {
        if (dropsSinceRise >= kDropsPerRise) {
            if (budgetLeft) levelUpCountCall();
            else setNewDropEgg();
        } else if (mayServeNext) {
            setNewDropEgg();
        } else {
            idle();
        }
        return;
    }
    // A new power flower changes the board, so the check repeats at once, without a queued step;
    // rise and serving wait until it finds nothing.
    if (checkToConvertEggIntoPowerEgg()) {
        calculateEggsToRemove();
    } else if (dropsSinceRise >= kDropsPerRise) {
        if (!budgetLeft) setNewDropEgg();
        else if (mayServeNext) levelUpCountCall();
        else idle();
    } else if (mayServeNext) {
        setNewDropEgg();
    } else {
        idle();
    }
}

}  // namespace flower
