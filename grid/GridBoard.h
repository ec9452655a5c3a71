#pragma once
// The rules of one grid level, with no engine types: the board with its walls, bombs, door and
// collectible; the hero's arrows and the two-tap confirm; the hero's step and what the cell does;
// the enemy's answer of up to two steps toward the hero; the shadow that previews that answer;
// and the checks that decide the level. The play scene and the tutorial call the phases with
// their own timings and animate what each one reports.

#include <array>
#include <cstdint>

#include "grid/GridLevels.h"

class GridBoard {
public:
    /// The tutorial level plays a variant of the answer rules (see each phase).
    enum class Rules : uint8_t { Play, Tutorial };

    /// What a phase did, in the order it happened.
    enum class EventKind : uint8_t {
        EnemyStep,   ///< the enemy moved from -> to (a sound plays)
        ShadowStep,  ///< the shadow moved from -> to (silent)
        ShadowShown, ///< the shadow was made visible
        ShowArrows,  ///< the hero's arrows are shown again (the enemy's turn is over)
        Bomb,        ///< the hero stepped on the bomb of cell `to`: the level is lost
        Collected,   ///< the hero took the collectible of cell `to`
        DoorOpened,
        Won,
        Lost,
    };
    struct Event {
        EventKind kind;
        int from = -1;
        int to = -1;
    };
    struct Report {
        std::array<Event, 16> events{};
        int count = 0;

        void add(EventKind kind, int from = -1, int to = -1);
        const Event* begin() const { return events.data(); }
        const Event* end() const { return events.data() + count; }
        bool has(EventKind kind) const;
    };

    /// One arrow of the hero: a neighbour cell and the cell's rotation in degrees.
    struct Arrow {
        int cell;
        float rotation;
    };
    struct Arrows {
        std::array<Arrow, 4> list{};
        int count = 0;
        const Arrow* begin() const { return list.data(); }
        const Arrow* end() const { return list.data() + count; }
        bool contains(int cell) const;
    };

    /// What a tap on a cell means under the two-tap confirm.
    enum class Tap : uint8_t {
        Ignored,   ///< the level is decided or the enemy's turn is running
        Preview,   ///< a first tap: the cell is selected and the answer previewed
        Reselect,  ///< a second tap on another cell: it is selected and previewed instead
        Confirm,   ///< a second tap on the selected cell: the hero steps there
    };

    explicit GridBoard(const GridLevels::GridLevel& level, Rules rules = Rules::Play);

    static int rowOf(int cell) { return cell / GridLevels::SIDE; }
    static int columnOf(int cell) { return cell % GridLevels::SIDE; }
    /// A step between neighbours that is off the board or crosses a wall.
    bool isBlocked(int from, int to) const { return isStepBlocked(walls_, from, to); }
    int wallOf(int cell) const { return walls_[cell]; }
    bool isBomb(int cell) const { return bombs_[cell] == 1; }
    /// The collectible's cell, or -1 once taken.
    int collectibleCell() const { return collectible_; }

    // ---- the hero's input ----
    /// The open neighbours of the hero in the order left, right, up, down, each with its
    /// rotation (left 0, right 180, up 90, down 270).
    Arrows arrows() const;
    /// The arrow's rotation for a step d (-1, +1, -6, +6); 0 for any other d.
    static float arrowRotation(int d);
    /// The two-tap rule: the first tap on an arrow previews, a second tap on it confirms, a second
    /// tap elsewhere selects and previews that cell (which then needs two more taps). No tap counts
    /// once the level is decided or while the enemy's turn runs.
    Tap tap(int cell);
    /// The cell the last first tap chose, or -1.
    int selectedCell() const { return selected_; }
    /// The previous selection replaced by the last Reselect, or -1.
    int replacedSelection() const { return replaced_; }
    /// Cell taps count again (the turn's last check has run).
    void endTurn() { turnRunning_ = false; }
    bool isTurnRunning() const { return turnRunning_; }
    /// The hero's step onto a neighbour: false (nothing moves) when it is not an open neighbour
    /// step. Taps are ignored from here until endTurn().
    bool heroStep(int target);

    // ---- the phases of a turn ----
    /// What the hero's cell does: a bomb loses (and a collectible there is still taken); the open
    /// door wins; the collectible is taken and opens the door. The tutorial never wins here and
    /// takes the collectible only while the door is closed.
    Report CheckCellType();
    /// The enemy on the hero loses; else the hero on the open door wins.
    Report checkGameOver();
    /// The first answer to a vertical step of the hero.
    Report ZombiVerMove();
    /// The first answer to a horizontal step of the hero.
    Report ZombiHorMove();
    /// The second answer, only when the first one moved.
    Report ZombiMove();

    // ---- the preview (the tapped cell stands in for the hero, the shadow for the enemy) ----
    /// The shadow goes back onto the enemy for a new preview.
    void startPreview();
    Report zombiShadowZombiVerMove(int tapped);
    Report zombiShadowZombiHorMove(int tapped);
    Report zombiShadowZombiMove(int tapped);
    /// The shadow back on the enemy (it is hidden).
    void resetZombieShadowPos() { shadowPos = enemyPos; }

    /// A whole turn at once, in the order the play scene's chain runs it: the hero's step, the
    /// cell, the first answer, the second answer and the last check. Nothing happens (an empty
    /// report) when the step is not an open neighbour step. For bots and benchmarks.
    Report playTurn(int target);

    int heroPos;
    int enemyPos;
    int doorPos;
    int shadowPos;
    bool doorOpen = false;
    int enemyStepCount = 0;
    bool enemyMoved = false;
    bool shadowMoved = false;
    bool isGameOver = false;
    int collectedCount = 0;

private:
    /// The cell one step from `from` toward `toward` along the rows (or columns), when there is a gap.
    static int towardRow(int from, int toward);
    static int towardColumn(int from, int toward);
    /// The target when the step is possible, else -1.
    int open(int from, int target) const;
    /// The same-line answer of a figure at `pos` toward `target`: the cell it steps to, or -1.
    int sameLine(int pos, int target) const;
    bool sameRowLine(Report& report);
    bool zombiShadowsameRowLine(int tapped, Report& report);
    void enemyStep(int to, Report& report);
    void shadowStep(int to, Report& report);
    /// A first answer's own step: the counter resets (and the arrows show) once it is above 1.
    void countedStep(int to, Report& report);
    void showArrows(Report& report) const;
    void decide(Report& report);

    bool tutorial_;
    int walls_[GridLevels::CELLS];
    int bombs_[GridLevels::CELLS];
    int collectible_;
    int tapCount_ = 0;
    int selected_ = -1;
    int replaced_ = -1;
    bool turnRunning_ = false;
};
