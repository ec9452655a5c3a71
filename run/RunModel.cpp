/*
 * Keeps the track as one flat list of tiles, three per row with the oldest first, and decides what
 * taps, row steps and clock frames do to it. setStartSpeed has to run before rows move or Rush
 * taps are scored, since both divide by rowDuration, which is 0 until then. A tap raises jumps and
 * may ask for a row cycle; hop then sets characterColumn, which checkRow needs to judge the row,
 * and moveTile appends a row and sets the pace. Once isGameOver is set, taps, new rows and checks
 * do nothing until continueAfterVideo clears it.
 */
#include "run/RunModel.h"

#include <cstdio>

#include "engine/sys.h"

namespace {
constexpr float kBonusSeconds = 10;
constexpr float kWarnSeconds = 4;
}  // namespace

RunModel::RunModel(int mode, int difficulty, float best) : storedBest(best) {
    controller.mode = mode;
    controller.difficulty = difficulty;
    // Mode and difficulty are filled in first because the target and the given time are looked up
    // from the record itself.
    controller.targetScore = controller.getTargetScore();
    controller.score = 0;
    controller.givenTime = controller.getGivenTime();
    controller.time = controller.givenTime;
}

float RunModel::startRowDuration(int mode) {
    switch (mode) {
        case ARCADE: return 0.3f;
        case CLASSIC:
        case ZEN:
        case RELAY: return 0.12f;
        case RUSH: return 0.5f;
        default: return 1.2f;
    }
}

// The step shrinks as 1/d nears 6 rows per second. Arcade from 0.3: e = 2.667, x = 0.01333, result
// about 0.2867. Rush from 0.5: e = 4, x = 0.008, result 0.492. Near d = 1/6 the fixed floor takes
// over, so the duration still falls, but by a tiny amount. d must not be 0.
float RunModel::speedUp(float d, double divisor, double floor) {
    const double e = double(6.0f - 1.0f / d);
    const double x = e > 0.002 ? e / divisor : floor;
    const float f = float(1.0 - x / double(d));
    return d * f;
}

void RunModel::setStartSpeed() {
    rowsSinceSpeedUp = 0;
    speedUpStep = 0;
    clock = controller.time;
    rowDuration = startRowDuration(controller.mode);
    if (controller.mode == RELAY) nextBonusJumps = int(controller.targetScore);
}

void RunModel::makeRow() {
    // tilesCreated counts tiles ever made and does not fall when tiles are removed, so row numbers
    // keep rising however short the list gets.
    const int row = tilesCreated / 3;
    // The ice column is drawn before the nine tint values; changing this order gives a different
    // track for the same random seed.
    const int ice = int(eng::sys::lrand48() % 3);
    for (int c = 0; c < 3; ++c) {
        RunTile t;
        t.id = nextId_++;
        t.row = row;
        t.kind = c == ice ? ICE_BLOCK : EMPTY_TILE;
        for (uint8_t& part : t.tint) part = uint8_t(eng::sys::lrand48() & 0xFF);
        t.column = c + 1;
        tiles.push_back(t);
        ++tilesCreated;
    }
}

void RunModel::makeFirstRows() {
    isDifficultyOpen = true;
    for (int r = 0; r < 4; ++r) {
        makeRow();
        // At this point the list holds nothing but the first row, so the loop touches just its
        // three tiles.
        if (r == 0)
            for (RunTile& t : tiles) {
                t.isActive = true;
                t.startCaption = t.kind == ICE_BLOCK;
            }
    }
}

bool RunModel::setDifficulty(int difficulty, float storedBestOfIt) {
    if (!isDifficultyOpen) return false;
    controller.difficulty = difficulty;
    controller.targetScore = controller.getTargetScore();
    controller.givenTime = controller.getGivenTime();
    controller.time = controller.givenTime;
    clock = controller.time;
    storedBest = storedBestOfIt;
    // The first bonus depends on the target, which has just changed with the difficulty.
    if (controller.mode == RELAY) nextBonusJumps = int(controller.targetScore);
    return true;
}

void RunModel::setScore() {
    jumps += 1;
    controller.score = float(jumps);
    // Rush scores pace instead of jumps, in rows per second: a row duration of 0.5 gives 2.0.
    // jumps still rises.
    if (controller.mode == RUSH) controller.score = 1 / rowDuration;
}

RunModel::Tap RunModel::touch(const std::vector<int>& hits) {
    if (isGameOver) return {};
    for (int i : hits) {
        if (i < 0 || i >= int(tiles.size())) continue;
        RunTile& t = tiles[size_t(i)];
        // Scrolling modes accept a tile in any row. An empty one counts as a tap but is not marked
        // tapped, so it cannot make a row pass in checkRow.
        if (autoScroll()) {
            if (t.kind == ICE_BLOCK) t.isTapped = true;
            return cellClick(i);
        }
        if (!t.isActive || t.isChecked) continue;
        if (t.kind == ICE_BLOCK) {
            // A second tap on an ice block already taken is dropped, so it adds no jump and starts
            // no second cycle.
            if (t.isTapped) return {};
            t.isTapped = true;
            return cellClick(i);
        }
        Tap tap = cellClick(i);
        tap.stopClock = true;
        return tap;
    }
    return {};
}

RunModel::Tap RunModel::cellClick(int index) {
    Tap tap;
    if (isGameOver) return tap;
    const int column = tiles[size_t(index)].column;
    tap.counted = true;
    tap.tile = index;
    setScore();
    // Classic is left out because its best is a time while its score counts jumps. The flag limits
    // the banner to one per game.
    if (!isRecordShown && controller.mode != CLASSIC && controller.score > storedBest) {
        isRecordShown = true;
        tap.banner = true;
    }
    if (isDifficultyOpen) {
        tap.firstTap = true;
        tap.cycle = true;
        tap.cycleColumn = column;
        isDifficultyOpen = false;
    } else if (isPaused) {
        tap.resume = true;
        isPaused = false;
        tap.cycle = true;
        tap.cycleColumn = column;
        if (autoScroll()) {
            // The continue moved every row up by one: the newest row is dropped.
            for (int k = 0; k < 3 && !tiles.empty(); ++k) {
                tap.removedIds.push_back(tiles.back().id);
                tiles.pop_back();
            }
            tap.cycleColumn = 1;
            for (const RunTile& t : tiles)
                if (t.kind == ICE_BLOCK && !t.isTapped) {
                    tap.cycleColumn = t.column;
                    break;
                }
        }
    } else if (!autoScroll()) {
        tap.cycle = true;
        tap.cycleColumn = column;
    }
    return tap;
}

RunModel::Hop RunModel::hop(int column) {
    Hop h;
    int considered = 0;
    for (size_t i = 0; i < tiles.size() && considered < 3; ++i) {
        const RunTile& t = tiles[i];
        if (t.isChecked) continue;
        ++considered;
        // When rows scroll by themselves the character heads for the ice block; otherwise it goes
        // to the tapped column, even if that tile is empty and the check will fail.
        const bool target = autoScroll() ? t.kind == ICE_BLOCK : t.column == column;
        if (target) {
            h.target = int(i);
            break;
        }
    }
    if (h.target < 0) return h;
    characterColumn = tiles[size_t(h.target)].column;
    // With a target of 50 this turns true once jumps is 50, since 51 > 50. It is the exact
    // opposite of Classic's retime test in moveTile, so the last hop comes as the track stops
    // being re-timed.
    h.ontoTile = controller.mode == CLASSIC && float(jumps + 1) > controller.targetScore;
    return h;
}

RunModel::RowStep RunModel::moveTile() {
    RowStep step;
    if (isGameOver) return step;
    const int rowsMade = tilesCreated / 3;
    // Classic stops making rows at its target. rowsMade is the count before the new row, so with a
    // target of 50 the last row is made at 49, and that one gets the finish line.
    if (controller.mode != CLASSIC || float(rowsMade) < controller.targetScore) {
        ++rowsSinceSpeedUp;
        makeRow();
        step.made = true;
        // Taken after makeRow, because push_back may move the vector's storage and leave older
        // pointers dangling.
        RunTile* row = &tiles[tiles.size() - 3];
        for (int c = 0; c < 3; ++c) {
            RunTile& t = row[c];
            if (t.kind != ICE_BLOCK) continue;
            if (controller.mode == CLASSIC && float(rowsMade) == controller.targetScore - 1) t.finishLine = true;
            const int perBonus = int(controller.targetScore);
            // With 40 jumps per bonus, rowsMade = 39 marks the 40th row. The test for a positive
            // value also keeps the remainder from dividing by zero.
            if (controller.mode == RELAY && perBonus > 0 && (rowsMade + 1) % perBonus == 0) t.refill = true;
        }
    }
    switch (controller.mode) {
        case ARCADE: {
            step.scrollNew = step.made;
            bool fast = false;
            // The table gives the gaps between speed-ups: the first comes after 10 rows, the next
            // 15 rows later. After its ten entries the gap stays at 10, and the bound keeps the
            // index inside the table.
            if (speedUpStep <= 9) {
                if (float(rowsSinceSpeedUp) == float(kSpeedUpRows[speedUpStep])) {
                    fast = true;
                    ++speedUpStep;
                }
            } else if (rowsSinceSpeedUp == 10) {
                fast = true;
            }
            if (fast) {
                rowsSinceSpeedUp = 0;
                rowDuration = speedUp(rowDuration, 200, 0.00001);
                step.spedUp = step.retime = true;
            }
            break;
        }
        case RUSH:
            step.scrollNew = step.made;
            rowsSinceSpeedUp = 0;
            rowDuration = speedUp(rowDuration, 500, 0.000004);
            step.spedUp = step.retime = true;
            break;
        case CLASSIC: step.retime = controller.targetScore >= float(jumps + 1); break;
        default: step.retime = true; break;
    }
    return step;
}

RunModel::CheckResult RunModel::checkRow() {
    CheckResult out;
    if (isGameOver) return out;
    if (controller.mode == CLASSIC && float(jumps) == controller.targetScore) {
        isGameOver = true;
        out.result = Check::Won;
        return out;
    }
    int taken = 0;
    bool good = false;
    const size_t n = tiles.size();
    for (size_t i = 0; i < n && taken < 3; ++i) {
        // Activates the tile one row further on. Checked rows still at the front are walked over
        // too, which merely activates rows already active or passed; touch skips checked tiles.
        if (i + 3 < n) tiles[i + 3].isActive = true;
        RunTile& t = tiles[i];
        if (t.isChecked) continue;
        ++taken;
        if (t.column == characterColumn) {
            if (t.isTapped) good = true;
            out.brokenTile = int(i);
        }
        t.isChecked = true;
    }
    if (good) {
        out.result = Check::Good;
        out.brokenTile = -1;
        return out;
    }
    out.result = Check::Failed;
    isGameOver = true;
    // Makes the first tap after a continue take the resume branch in cellClick.
    isPaused = true;
    return out;
}

RunModel::Tick RunModel::tick(float dt) {
    Tick out;
    const int mode = controller.mode;
    if (mode == CLASSIC) {
        clock += dt;
        controller.time = clock;
        return out;
    }
    if (mode != ZEN && mode != RELAY) return out;
    clock -= dt;
    if (clock < kWarnSeconds && !isTimeWarned) {
        isTimeWarned = true;
        out.warn = true;
    }
    if (mode == RELAY) {
        // Tested before the time limit, so a bonus earned in the frame where the clock drops to
        // -0.01 brings it to 9.99 instead of ending the game. The warning is re-armed for the next
        // descent.
        if (jumps >= nextBonusJumps) {
            nextBonusJumps += int(controller.targetScore);
            clock += kBonusSeconds;
            isTimeWarned = false;
            out.bonus = true;
        } else if (clock < 0) {
            out.timeUp = true;
        }
    } else if (clock <= 0) {
        out.timeUp = true;
    }
    controller.time = clock;
    if (out.timeUp) isGameOver = true;
    return out;
}

float RunModel::timePercent() const {
    return controller.givenTime > 0 ? clock / controller.givenTime * 100 : 0;
}

RunModel::Continue RunModel::continueAfterVideo() {
    Continue out;
    if (!isGameOver || !controller.mayContinue()) return out;
    isGameOver = false;
    controller.continued = true;
    const int mode = controller.mode;
    if (mode == CLASSIC || mode == ZEN || mode == RELAY) {
        // The tap that ended the game was already counted, so it is taken back before play goes
        // on.
        jumps -= 1;
        controller.score = float(jumps);
    }
    int restored = 0;
    // Walks from the newest tile back, so the first three checked tiles found are the row checked
    // last. The decrement sits in the condition because the index is unsigned and must not pass
    // below 0.
    for (size_t i = tiles.size(); i-- > 0;) {
        RunTile& t = tiles[i];
        t.isActive = false;
        if (t.isChecked && restored < 3) {
            t.isChecked = false;
            t.isActive = true;
            ++restored;
        }
    }
    for (size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i].kind == ICE_BLOCK && !tiles[i].isTapped) {
            out.startTile = int(i);
            break;
        }
    out.done = true;
    return out;
}

int RunModel::indexOf(int id) const {
    for (size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i].id == id) return int(i);
    return -1;
}

// Erasing shifts the later tiles down, so indices held from before are stale afterwards while ids
// stay valid.
int RunModel::removeTile(int id) {
    const int i = indexOf(id);
    if (i >= 0) tiles.erase(tiles.begin() + i);
    return i;
}

std::string RunModel::startScoreText() const {
    switch (controller.mode) {
        case CLASSIC: return run::floatText(controller.targetScore);
        case RUSH: return "0.000";
        default: return "0";
    }
}

std::string RunModel::scoreText() const {
    switch (controller.mode) {
        // Classic counts down the jumps left: a target of 50 after one jump shows 49.
        case CLASSIC: return run::intText(int(controller.targetScore - float(jumps)));
        case RUSH: return run::fixed3(1 / rowDuration);
        default: return run::intText(jumps);
    }
}
