#include "flower/TurnModel.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "engine/log.h"
#include "flower/LevelTables.h"

namespace flower {

namespace {
bool contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }
}  // namespace

// ---------------------------------------------------------------- start and the clock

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
    isRiseCheck = mayServeNext = true;
    chainCount = stepCount = turnCount = dropsSinceRise = powersUsed = 0;
    currentEggNumber = -1;
    lastDroppedColumn = 3;
    std::fill(std::begin(createdCount), std::end(createdCount), 0);
    std::fill(std::begin(pending_), std::end(pending_), -1);
    currentEgg_ = previewEgg_ = -1;
    inputEnabled_ = false;
    powerCascade_ = winShown_ = false;
    timerRunning = timerStarted = false;
    powerMenuOn = false;
}

void TurnModel::startLevel() {
    if (score_.levelType == kMoveBudget && options_.initialRows) levelUpEggsInitially();
    after(0.8, Step::Check);
    isReady = true;
}

void TurnModel::after(double delay, Step step, int a, std::vector<int> list) {
    Pending p{now_ + delay, seq_++, step, a, std::move(list)};
    // Kept sorted by time, then by scheduling order.
    auto it = std::upper_bound(queue_.begin(), queue_.end(), p, [](const Pending& x, const Pending& y) {
        return x.at < y.at || (x.at == y.at && x.seq < y.seq);
    });
    queue_.insert(it, std::move(p));
}

void TurnModel::advance(double dt) {
    const double end = now_ + dt;
    while (!queue_.empty() && queue_.front().at <= end) {
        Pending p = std::move(queue_.front());
        queue_.erase(queue_.begin());
        now_ = std::max(now_, p.at);
        run(p);
    }
    now_ = end;
}

bool TurnModel::isBusy() const {
    return std::any_of(queue_.begin(), queue_.end(), [](const Pending& p) { return p.step != Step::Tick; });
}

void TurnModel::settle(int limit) {
    for (int i = 0; i < limit && isBusy(); ++i) {
        const auto next = std::find_if(queue_.begin(), queue_.end(), [](const Pending& p) { return p.step != Step::Tick; });
        advance(std::max(0.0, next->at - now_));
    }
}

void TurnModel::run(Pending& p) {
    switch (p.step) {
        case Step::Check: calculateEggsToRemove(); break;
        case Step::Neighbours:
            crackHardEggsAndUnfreezeCellsNear(p.a);
            bloom(p.a);
            break;
        case Step::Untie: untie(p.a / kColumns, p.a % kColumns); break;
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

void TurnModel::logLine(const char* format, ...) const {
    if (!options_.logging) return;
    char buf[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    eng::log("%s", buf);
}

void TurnModel::sound(int effect) {
    if (view_) view_->soundPlayed(effect);
}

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
    if (score_.setCurrentScore(chain, count) > 0 && view_) view_->scoreChanged();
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
    const int row = board_.getBottomMostEmptyCell(kRows, column);
    if (row < 0 || currentEgg_ < 0) {
        inputEnabled_ = true;
        return false;
    }
    inputEnabled_ = false;
    chainCount = 0;
    lastDroppedColumn = column;
    isRiseCheck = false;
    mayServeNext = true;
    board_.setEgg(row, column, currentEgg_);
    powerMenuOn = false;
    if (view_) view_->powerMenuEnabled(false);
    if (score_.levelType == kMoveBudget) {
        --score_.budgetLeft;
        if (view_) view_->budgetChanged();
    }
    sound(4);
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

std::vector<int> TurnModel::runRule(const std::vector<int>& already, const std::vector<int>& segment,
                                    const std::vector<int>* taken, std::vector<std::vector<int>>* runs) const {
    std::vector<int> result, list, run;
    if (segment.empty()) return result;
    auto usable = [&](int id) { return eligible(id) && !(taken && contains(*taken, id)); };
    int p = board_.flower(segment.front()).number;
    int n = 0;
    auto close = [&] {
        if (n > 2) {
            result.insert(result.end(), list.begin(), list.end());
            if (runs) runs->push_back(run);
        }
    };
    for (int id : segment) {
        if (p >= 1 && board_.flower(id).number == p && usable(id)) {
            ++n;
            run.push_back(id);
            if (!contains(already, id)) list.push_back(id);
            continue;
        }
        close();
        list.clear();
        run.clear();
        if (usable(id)) {
            list = {id};
            run = {id};
            n = 1;
            p = board_.flower(id).number;
        } else {
            n = 0;
        }
    }
    close();
    return result;
}

void TurnModel::judge(const std::vector<int>& segment, std::vector<int>& found) {
    const std::vector<int> taken = runRule(found, segment, nullptr, nullptr);
    if (taken.empty()) return;
    if (view_) {
        std::vector<CellRef> cells;
        for (int id : segment) cells.push_back({board_.flower(id).row, board_.flower(id).column});
        view_->cellsBlinked(cells);
    }
    found.insert(found.end(), taken.begin(), taken.end());
}

void TurnModel::diagonalRuns(std::vector<int>& found) {
    std::vector<int> result;
    std::vector<int> takenBy[2];  // up-right, up-left
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (board_.cell(r, c).isEmpty()) continue;
            for (int d = 0; d < 2; ++d) {
                const int dc = d == 0 ? 1 : -1;
                std::vector<int> walk;
                for (int rr = r, cc = c; BoardModel::inside(rr, cc) && !board_.cell(rr, cc).isEmpty(); ++rr, cc += dc)
                    walk.push_back(board_.cell(rr, cc).flower);
                std::vector<std::vector<int>> runs;
                const std::vector<int> taken = runRule(found, walk, &takenBy[d], &runs);
                for (const auto& run : runs) takenBy[d].insert(takenBy[d].end(), run.begin(), run.end());
                if (taken.empty()) continue;
                result.insert(result.end(), taken.begin(), taken.end());
                if (view_) {
                    std::vector<CellRef> cells;
                    for (const auto& run : runs)
                        for (int id : run) cells.push_back({board_.flower(id).row, board_.flower(id).column});
                    view_->cellsBlinked(cells);
                }
            }
        }
    }
    found.insert(found.end(), result.begin(), result.end());
}

void TurnModel::calculateEggsToRemove() {
    if (isGameOver && !isTimeUp) {
        lostForRoom();
        return;
    }
    std::vector<int> found;
    std::vector<int> rowSegment, columnSegment[kColumns];
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const CellState& cell = board_.cell(r, c);
            if (!cell.isEmpty()) {
                rowSegment.push_back(cell.flower);
                columnSegment[c].push_back(cell.flower);
            }
            if ((cell.isEmpty() || c == kColumns - 1) && !rowSegment.empty()) {
                logLine("Horizontal EggRemove Function Called  :: Size :: %zd", rowSegment.size());
                judge(rowSegment, found);
                rowSegment.clear();
            }
            if ((cell.isEmpty() || r == kRows - 1) && !columnSegment[c].empty()) {
                logLine("Vertical EggRemove Function Called :: Size :: %zd", columnSegment[c].size());
                judge(columnSegment[c], found);
                columnSegment[c].clear();
            }
        }
    }
    if (options_.diagonals) diagonalRuns(found);
    logLine("Remove Eggs Size :: %zd", found.size());
    if (found.empty()) {
        endOfTurn();
        return;
    }
    stepCount = 0;
    removeEggs(found);
    ++chainCount;
    sound(chainCount % 3 == 1 ? 40 : chainCount % 3 == 2 ? 41 : 42);
    addScore(chainCount, stepCount);
    if (score_.isScoreLevel())
        for (int k : score_.raiseScoreStars())
            if (view_) view_->starEarned(k);
}

// ---------------------------------------------------------------- removal, neighbours, gravity

void TurnModel::removeEggs(const std::vector<int>& found) {
    stepCount = 0;
    std::vector<int> powers;
    for (int id : found)
        if (isPowerType(board_.flower(id).type)) powers.push_back(id);
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        const int id = *it;
        const Flower& f = board_.flower(id);
        if (isPowerType(f.type)) continue;
        logLine("Removing Egg Sequence Index :: %d", 8 * f.row + f.column);
        logLine("Removing Egg Row Column, %d , %d", f.row, f.column);
        ++stepCount;
        ++turnCount;
        addScore(chainCount, stepCount);
        if (board_.cell(f.row, f.column).type == kTiedCell) {
            after(0.1, Step::Untie, f.row * kColumns + f.column);
        } else {
            board_.clearEgg(f.row, f.column, id);
            tally(id);
            after(0.1, Step::Neighbours, id);
        }
    }
    after(0.3, Step::AfterRemoval, 0, powers);
}

void TurnModel::thaw(int row, int column) {
    CellState& cell = board_.cell(row, column);
    if (cell.freezeLevel <= 1) {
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

void TurnModel::crackHardEggsAndUnfreezeCellsNear(int id) {
    const Flower& f = board_.flower(id);
    const int around[4][2] = {{f.row - 1, f.column}, {f.row, f.column - 1}, {f.row, f.column + 1}, {f.row + 1, f.column}};
    for (const auto& n : around) {
        if (!BoardModel::inside(n[0], n[1])) continue;
        const CellState& cell = board_.cell(n[0], n[1]);
        if (cell.isEmpty() || cell.type == kTiedCell || cell.type == kFrozenCell) continue;
        if (board_.flower(cell.flower).type != kHardEgg) continue;
        crackHardEggs(cell.flower);
        ++stepCount;
        ++turnCount;
        addScore(chainCount, stepCount);
    }
    for (const auto& n : around) {
        if (!BoardModel::inside(n[0], n[1]) || board_.cell(n[0], n[1]).type != kFrozenCell) continue;
        ++stepCount;
        ++turnCount;
        addScore(chainCount, stepCount);
        thaw(n[0], n[1]);
    }
}

void TurnModel::crackHardEggs(int id) {
    Flower& f = board_.flower(id);
    if (score_.isCollectLevel() && board_.cell(f.row, f.column).type == kNormalCell && !isGameOver && !isGameWon)
        tally(id);
    if (f.hardness == 1) {
        const int wanted = wantedCount();
        int number = 0;
        int kind = -1;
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
        ++createdCount[7 + f.hardness];
    }
}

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
            const double t = std::min(0.2 * (r - target), 0.5);
            longest = std::max(longest, t);
            if (view_) view_->flowerFell(id, float(t));
        }
    }
    for (int c = 0; c < kColumns; ++c) {
        const int id = pending_[c];
        if (id < 0) continue;
        const int target = board_.getBottomMostEmptyCell(kRows, c);
        if (target < 0) continue;
        board_.setEgg(target, c, id);
        pending_[c] = -1;
        if (view_) view_->pendingFell(id, float(std::min(0.2 * (kRows - target), 0.5)));
    }
    after(longest + 0.1, Step::Check);
}

// ---------------------------------------------------------------- the end of a turn

void TurnModel::idle() {
    // A power's cascade that ends without serving gives the waiting flower back its drop.
    if (!powerCascade_) return;
    powerCascade_ = false;
    inputEnabled_ = true;
    powerMenuOn = true;
    if (view_) view_->powerMenuEnabled(true);
}

void TurnModel::endOfTurn() {
    if (isGameWon) {
        gameWin();
        return;
    }
    if (score_.targetMet()) {
        showGameWinAnimation();
        return;
    }
    const bool budgetLeft = score_.budgetLeft > 0;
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
