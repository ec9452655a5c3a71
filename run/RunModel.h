#pragma once
// Pure rules of the run game's play screen: the rows of three tiles, the taps, the hop, the row
// check, the speed-ups, the clocks, the ends and the continue. The screen animates what each step
// reports; positions and timings on the track are the screen's.

#include <cstdint>
#include <string>
#include <vector>

#include "run/GameControllerRun.h"

/// One tile of the track, in the order of the model's list (oldest row first, columns in order).
struct RunTile {
    int id = 0;                     ///< unique within a game
    int row = 0;                    ///< rows made before this tile's row
    DOG_KILL_TYPE kind = EMPTY_TILE;
    int column = 1;                 ///< 1..3, left to right
    bool isTapped = false;          ///< an ice block the player tapped
    bool isChecked = false;         ///< the row check has passed over the row
    bool isActive = false;          ///< the row a tap in Classic, Zen or Relay may hit
    bool startCaption = false;      ///< the first row's ice block says "Start"
    bool refill = false;            ///< Relay: the row whose jump earns the next bonus
    bool finishLine = false;        ///< Classic: the row of the last jump
    uint8_t tint[3] = {0, 0, 0};    ///< red, green, blue of the tile's faint tint
};

class RunModel {
public:
    /// Rows between Arcade's first ten speed-ups.
    static constexpr int kSpeedUpRows[10] = {10, 15, 10, 20, 15, 25, 10, 20, 30, 10};

    /// The record of a new game; `storedBest` is the best stored for the mode and difficulty.
    RunModel(int mode, int difficulty, float storedBest);

    /// The starting row duration of a mode: Arcade 0.3, Classic, Zen and Relay 0.12, Rush 0.5, else 1.2.
    static float startRowDuration(int mode);
    /// One speed-up from row duration d: shorter by (6 - 1/d) / divisor, or by `floor` once that
    /// is at most 0.002 (Arcade: 200 and 0.00001; Rush: 500 and 0.000004).
    static float speedUp(float d, double divisor, double floor);

    /// Arcade and Rush: the rows scroll and the character hops by itself.
    bool autoScroll() const { return controller.mode == ARCADE || controller.mode == RUSH; }

    // ---- building ----
    /// Speeds, counters and clocks of a new game.
    void setStartSpeed();
    /// The four first rows, drawing from lrand48 as tiles are made; the first row is active and its
    /// ice block says "Start".
    void makeFirstRows();
    /// A difficulty button before the first tap: the record's tables and clock anew. False (nothing
    /// changes) once the first tap was made.
    bool setDifficulty(int difficulty, float storedBestOfIt);

    // ---- taps ----
    struct Tap {
        bool counted = false;
        int tile = -1;             ///< index of the tile the tap ran for
        bool firstTap = false;     ///< the game starts: the bar slides away, scroll or clock starts
        bool resume = false;       ///< the first tap after a continue
        bool cycle = false;        ///< a row cycle follows with `cycleColumn`
        int cycleColumn = 0;
        bool stopClock = false;    ///< an empty tile in Classic, Zen or Relay stops the clock at once
        bool banner = false;       ///< show "New Record"
        std::vector<int> removedIds;  ///< tiles the resume took off the track (Arcade and Rush)
    };
    /// A touch on the tiles at these indices (list order). Arcade and Rush take the first; Classic,
    /// Zen and Relay the first active, unchecked one. Nothing while the game is over.
    Tap touch(const std::vector<int>& hits);

    // ---- the row cycle ----
    struct Hop {
        int target = -1;           ///< index of the tile the character jumps to; -1: no jump
        bool ontoTile = false;     ///< Classic's last hop: onto the tile itself
    };
    /// The hop toward the coming row (the first three unchecked tiles).
    Hop hop(int column);

    struct RowStep {
        bool made = false;         ///< three tiles appended to the list
        bool scrollNew = false;    ///< Arcade and Rush: the new row starts its scroll
        bool retime = false;       ///< every tile is re-timed with `rowDuration`
        bool spedUp = false;
    };
    /// The new row and its timing. Nothing while the game is over.
    RowStep moveTile();

    enum class Check { Nothing, Good, Won, Failed };
    struct CheckResult {
        Check result = Check::Nothing;
        int brokenTile = -1;       ///< Failed: the row's tile at the character's column
    };
    /// The row check: Classic's win at its target, else the coming row is checked and the next one
    /// made active. A failed row ends and pauses the game.
    CheckResult checkRow();

    // ---- clocks ----
    struct Tick {
        bool warn = false;         ///< below 4 s for the first time in this descent
        bool bonus = false;        ///< Relay: 10 s added
        bool timeUp = false;
    };
    /// One frame of the clock of Classic, Zen or Relay.
    Tick tick(float dt);
    /// Zen and Relay: the time bar, in percent of the given time (above 100 after Relay bonuses).
    float timePercent() const;

    // ---- continue ----
    struct Continue {
        bool done = false;
        int startTile = -1;        ///< the first ice block not tapped: it says "Continue"
    };
    /// Continues a game that is over and may continue (never twice, never after a win or a time
    /// up): takes back the ending tap (Classic, Zen, Relay) and makes the failed row the coming row
    /// again. The game stays paused until a tap.
    Continue continueAfterVideo();

    // ---- the list ----
    /// Takes the tile out of the list; its former index, or -1 when it was not there.
    int removeTile(int id);
    int indexOf(int id) const;

    // ---- texts ----
    /// The score label before the first tap: "0", Classic's target, Rush "0.000".
    std::string startScoreText() const;
    /// The score label after a counted tap (and after a continue).
    std::string scoreText() const;

    GameControllerRun controller;
    std::vector<RunTile> tiles;
    int characterColumn = 2;
    float clock = 0;
    int tilesCreated = 0;
    int jumps = 0;
    bool isGameOver = false;
    bool isDifficultyOpen = false;
    float rowDuration = 0;
    bool isPaused = false;
    int nextBonusJumps = 0;
    bool isTimeWarned = false;
    bool isRecordShown = false;
    float storedBest = 0;
    int rowsSinceSpeedUp = 0;
    int speedUpStep = 0;

private:
    void makeRow();
    void setScore();
    Tap cellClick(int index);
    int nextId_ = 1;
};
