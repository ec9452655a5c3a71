/*
 * Plays one grid level as pure state: the hero's input, the enemy's chase and the outcome. A turn
 * runs from tap() to heroStep(), CheckCellType(), a first answer chosen by the hero's direction,
 * ZombiMove() and checkGameOver(), until endTurn() lets taps in again. The phases hand over
 * through shared fields: enemyMoved lets the second answer run, enemyStepCount tells when the
 * arrows return, and isGameOver stops the later phases of normal play. The preview methods walk
 * shadowPos with the same step helpers but decide nothing.
 */
#include "grid/GridBoard.h"

#include <algorithm>

namespace {
constexpr int kSide = GridLevels::SIDE;
}

void GridBoard::Report::add(EventKind kind, int from, int to) {
    // An event past the sixteenth is dropped. A whole turn stays below that: at most 3 from the
    // cell, 2 from the first answer, 3 from the second and 1 from the last check.
    if (count < int(events.size())) events[size_t(count++)] = Event{kind, from, to};
}

bool GridBoard::Report::has(EventKind kind) const {
    return std::any_of(begin(), end(), [kind](const Event& e) { return e.kind == kind; });
}

bool GridBoard::Arrows::contains(int cell) const {
    return std::any_of(begin(), end(), [cell](const Arrow& a) { return a.cell == cell; });
}

GridBoard::GridBoard(const GridLevels::GridLevel& level, Rules rules)
    : heroPos(level.hero),
      enemyPos(level.enemy),
      doorPos(level.door),
      shadowPos(level.enemy),
      tutorial_(rules == Rules::Tutorial),
      collectible_(level.wumblet) {
    std::copy(std::begin(level.walls), std::end(level.walls), walls_);
    std::copy(std::begin(level.bombs), std::end(level.bombs), bombs_);
}

// ---------------------------------------------------------------- input

float GridBoard::arrowRotation(int d) {
    switch (d) {
        case 1: return 180;
        case -kSide: return 90;
        case kSide: return 270;
        default: return 0;
    }
}

GridBoard::Arrows GridBoard::arrows() const {
    Arrows out;
    for (const int d : {-1, 1, -kSide, kSide})
        if (!isBlocked(heroPos, heroPos + d)) out.list[size_t(out.count++)] = Arrow{heroPos + d, arrowRotation(d)};
    return out;
}

GridBoard::Tap GridBoard::tap(int cell) {
    if (isGameOver || turnRunning_) return Tap::Ignored;
    // The count returns to 0 after two taps, whatever they were. Tapping 7, 8, 8, 8 gives Preview,
    // Reselect, Preview, Confirm.
    if (++tapCount_ == 1) {
        selected_ = cell;
        return Tap::Preview;
    }
    tapCount_ = 0;
    if (cell == selected_) {
        selected_ = -1;
        return Tap::Confirm;
    }
    replaced_ = selected_;
    selected_ = cell;
    return Tap::Reselect;
}

bool GridBoard::heroStep(int target) {
    const int d = target - heroPos;
    // The offset alone would let 5 step to 6, the start of the next row; isBlocked() refuses that
    // wrap.
    if ((d != -1 && d != 1 && d != -kSide && d != kSide) || isBlocked(heroPos, target)) return false;
    heroPos = target;
    turnRunning_ = true;
    return true;
}

// ---------------------------------------------------------------- steps

int GridBoard::towardRow(int from, int toward) {
    if (rowOf(from) < rowOf(toward)) return from + kSide;
    if (rowOf(from) > rowOf(toward)) return from - kSide;
    return -1;
}

int GridBoard::towardColumn(int from, int toward) {
    if (columnOf(from) > columnOf(toward)) return from - 1;
    if (columnOf(from) < columnOf(toward)) return from + 1;
    return -1;
}

// The sign test comes first, so the -1 that towardRow() and towardColumn() give for "no gap"
// passes through as "no step".
int GridBoard::open(int from, int target) const { return target >= 0 && !isBlocked(from, target) ? target : -1; }

int GridBoard::sameLine(int pos, int target) const {
    if (columnOf(pos) == columnOf(target) && rowOf(pos) != rowOf(target)) return open(pos, towardRow(pos, target));
    if (rowOf(pos) == rowOf(target) && columnOf(pos) != columnOf(target))
        return open(pos, towardColumn(pos, target));
    return -1;
}

void GridBoard::enemyStep(int to, Report& report) {
    report.add(EventKind::EnemyStep, enemyPos, to);
    enemyPos = to;
}

void GridBoard::shadowStep(int to, Report& report) {
    report.add(EventKind::ShadowStep, shadowPos, to);
    shadowPos = to;
}

void GridBoard::showArrows(Report& report) const {
    // The tutorial shows its own single arrow; a decided level shows none.
    if (!tutorial_ && !isGameOver) report.add(EventKind::ShowArrows);
}

void GridBoard::countedStep(int to, Report& report) {
    enemyStep(to, report);
    // The caller has already raised the counter. Usually it is 1 here, and ZombiMove() brings it
    // to 2 and shows the arrows. After a turn whose first answer was blocked it is already 2, so
    // the arrows return now.
    if (enemyStepCount > 1) {
        enemyStepCount = 0;
        showArrows(report);
    }
    enemyMoved = true;
}

// ---------------------------------------------------------------- the cell and the decision

GridBoard::Report GridBoard::CheckCellType() {
    Report report;
    if (isGameOver) return report;
    // Bomb and door are tested before the collectible, so a door opened by this very step does not
    // win here; that is left to decide(), later in the turn.
    if (isBomb(heroPos)) {
        isGameOver = true;
        report.add(EventKind::Bomb, -1, heroPos);
    } else if (!tutorial_ && doorOpen && heroPos == doorPos) {
        isGameOver = true;
        report.add(EventKind::Won);
    }
    if (collectible_ == heroPos && !(tutorial_ && doorOpen)) {
        collectible_ = -1;
        ++collectedCount;
        report.add(EventKind::Collected, -1, heroPos);
        if (!doorOpen) {
            doorOpen = true;
            report.add(EventKind::DoorOpened, -1, doorPos);
        }
    }
    return report;
}

void GridBoard::decide(Report& report) {
    if (isGameOver) return;
    // The enemy is tested first: if both stand on the open door, the level is lost.
    if (heroPos == enemyPos) {
        isGameOver = true;
        report.add(EventKind::Lost);
    } else if (doorOpen && heroPos == doorPos) {
        isGameOver = true;
        report.add(EventKind::Won);
    }
}

GridBoard::Report GridBoard::checkGameOver() {
    Report report;
    decide(report);
    return report;
}

// ---------------------------------------------------------------- the enemy's answer

bool GridBoard::sameRowLine(Report& report) {
    const int to = sameLine(enemyPos, heroPos);
    if (to < 0) return false;
    enemyStep(to, report);
    decide(report);
    enemyMoved = true;
    return true;
}

GridBoard::Report GridBoard::ZombiVerMove() {
    Report report;
    if (!tutorial_ && isGameOver) return report;
    ++enemyStepCount;
    // Rows are closed first: with the enemy on 8 and the hero on 21, the step goes to 14. It may
    // also land on the hero (enemy 8, hero 14) without a decision here; ZombiMove() then finds no
    // step and decides.
    if (rowOf(enemyPos) != rowOf(heroPos)) {
        const int to = open(enemyPos, towardRow(enemyPos, heroPos));
        if (to < 0) showArrows(report);
        else countedStep(to, report);
    } else if (!sameRowLine(report)) {
        showArrows(report);
    }
    return report;
}

GridBoard::Report GridBoard::ZombiHorMove() {
    Report report;
    if (!tutorial_ && isGameOver) return report;
    ++enemyStepCount;
    // An enemy already on the hero's row or column closes in along that line, so a horizontal hero
    // step can still get a vertical answer. Otherwise the column gap is closed first.
    if (sameRowLine(report)) return report;
    const int to = open(enemyPos, towardColumn(enemyPos, heroPos));
    if (to < 0) showArrows(report);  // equal columns, or the step is blocked
    else countedStep(to, report);
    return report;
}

GridBoard::Report GridBoard::ZombiMove() {
    Report report;
    if ((!tutorial_ && isGameOver) || !enemyMoved) return report;
    enemyMoved = false;
    ++enemyStepCount;
    // Rows come before columns: from 0 toward 14 the enemy goes to 6, or to 1 when a wall bars the
    // way down.
    int to = open(enemyPos, towardRow(enemyPos, heroPos));
    if (to < 0) to = open(enemyPos, towardColumn(enemyPos, heroPos));
    if (to >= 0) {
        enemyStep(to, report);
        // The tutorial's counter only grows here; its script reads it afterwards.
        if (!tutorial_ && enemyStepCount > 1) {
            enemyStepCount = 0;
            showArrows(report);
        }
        decide(report);
    } else {
        // No step is left, which includes a first answer that already reached the hero. Deciding
        // first keeps showArrows() quiet when the level ends here.
        decide(report);
        showArrows(report);
    }
    return report;
}

// ---------------------------------------------------------------- the preview

void GridBoard::startPreview() { shadowPos = enemyPos; }

bool GridBoard::zombiShadowsameRowLine(int tapped, Report& report) {
    const int to = sameLine(shadowPos, tapped);
    if (to < 0) return false;
    shadowStep(to, report);
    shadowMoved = true;
    return true;
}

GridBoard::Report GridBoard::zombiShadowZombiVerMove(int tapped) {
    Report report;
    if (isGameOver) return report;
    if (rowOf(tapped) == rowOf(shadowPos)) {
        zombiShadowsameRowLine(tapped, report);
        return report;
    }
    const int to = open(shadowPos, towardRow(shadowPos, tapped));
    if (to < 0) return report;
    // Read before shadowStep(), which sets shadowPos to this same cell.
    const bool down = to > shadowPos;
    shadowStep(to, report);
    shadowMoved = true;
    if (down) report.add(EventKind::ShadowShown);
    return report;
}

GridBoard::Report GridBoard::zombiShadowZombiHorMove(int tapped) {
    Report report;
    if (isGameOver || zombiShadowsameRowLine(tapped, report)) return report;
    const int to = open(shadowPos, towardColumn(shadowPos, tapped));
    if (to >= 0) {
        shadowStep(to, report);
        shadowMoved = true;
    }
    return report;
}

// Touches no counter, arrows or decision, so a preview leaves the enemy's own turn state as it
// was.
GridBoard::Report GridBoard::zombiShadowZombiMove(int tapped) {
    Report report;
    if (isGameOver || !shadowMoved) return report;
    shadowMoved = false;
    int to = open(shadowPos, towardRow(shadowPos, tapped));
    if (to < 0) to = open(shadowPos, towardColumn(shadowPos, tapped));
    if (to >= 0) shadowStep(to, report);
    return report;
}

// ---------------------------------------------------------------- a whole turn

GridBoard::Report GridBoard::playTurn(int target) {
    Report report;
    // Must be read before heroStep() moves heroPos; afterwards the two rows are equal and a
    // vertical step would look horizontal.
    const bool horizontal = rowOf(target) == rowOf(heroPos);
    if (!heroStep(target)) return report;
    auto append = [&report](const Report& part) {
        for (const Event& e : part) report.add(e.kind, e.from, e.to);
    };
    append(CheckCellType());
    append(horizontal ? ZombiHorMove() : ZombiVerMove());
    append(ZombiMove());
    append(checkGameOver());
    endTurn();
    return report;
}
