#pragma once
// The grid chase game's compiled-in boards (48 levels and the tutorial), the wall rule of a step,
// and the numbering that lays the 48 levels and 12 gates out on the level list's 60 buttons.
//
// Cells are numbered 6 x row + column, row 0 at the top and column 0 at the left.

class GridLevels {
public:
    static constexpr int SIDE = 6;
    static constexpr int CELLS = 36;
    static constexpr int LEVELS = 48;
    static constexpr int GATES = 12;
    static constexpr int BUTTONS = 60;
    /// Gate k's button tag (and CommonNuts::currentLevel while it runs) is GATE_TAG_BASE + k.
    static constexpr int GATE_TAG_BASE = 100;
    static constexpr int TUTORIAL_HAND_STEPS = 6;
    /// Settings key of the highest unlocked button (1..60, gates counted); default 1.
    static constexpr char LAST_UNLOCK_LEVEL_KEY[] = "last_unlock_level";

    /// The one wall a cell may have.
    enum Wall : int { WALL_NONE = 0, WALL_TOP = 1, WALL_RIGHT = 2, WALL_BOTTOM = 3, WALL_LEFT = 4 };

    /// One board: a wall code per cell, a bomb value per cell (1 = bomb) and the four piece cells.
    struct GridLevel {
        int walls[CELLS];
        int bombs[CELLS];
        int wumblet;
        int hero;
        int enemy;
        int door;
        /// Picture number 1..6 of the Wumblet ("wumblet%d.png").
        int picture;
    };

    /// Level n's board (1..48); nullptr outside that range.
    static const GridLevel* level(int n);
    /// The tutorial's own board: level 5's walls, no bombs.
    static const GridLevel& tutorial();
    /// The cells the tutorial's hand leads the hero along, in order.
    static const int (&tutorialHandPath())[TUTORIAL_HAND_STEPS];
    /// The Wumblet's picture numbers, entry L - 1 for level L.
    static const int (&pictures())[LEVELS];

    // ---- numbering (buttons 1..60: four levels, then a gate) ----
    /// Level n's button: n + (n - 1) / 4. Its button tag is n.
    static int buttonForLevel(int n) { return n + (n - 1) / 4; }
    /// Gate k's button: 5k.
    static int buttonForGate(int k) { return 5 * k; }
    static int gateTag(int k) { return GATE_TAG_BASE + k; }
    /// The level on button b, or 0 when b holds a gate or lies outside 1..60.
    static int levelForButton(int b);
    /// The gate on button b, or 0 when b holds a level or lies outside 1..60.
    static int gateForButton(int b);
    /// The button tag of button b: its level, or 100 + k for gate k; 0 outside 1..60.
    static int tagForButton(int b);
    /// The button unlocked by winning level L: the next level's button, or the gate after
    /// every fourth level (L = 4, 8, .., 48).
    static int nextButtonAfterLevel(int L);
    /// What winning level L (1..48) leads to, with `unlocked` the highest open button: the level
    /// played next (100 + k when gate k comes next, which the list shows) and the highest open
    /// button, which is never lowered.
    struct WinProgress {
        int currentLevel;
        int unlocked;
    };
    static WinProgress progressAfterWin(int L, int unlocked);
    /// The button unlocked by passing gate k: 5k + 1 (61 after the last gate).
    static int nextButtonAfterGate(int k) { return 5 * k + 1; }
    /// The level after gate k: 4k + 1 (49 after the last gate).
    static int nextLevelAfterGate(int k) { return 4 * k + 1; }
};

/// True when a step from cell `from` to cell `to` is not allowed: `to` is not one of the four
/// neighbours on the board (off the board, diagonal, the same cell or a wrap to another row),
/// or either cell has its wall on the shared edge.
bool isStepBlocked(const int walls[GridLevels::CELLS], int from, int to);

/// "last_unlock_level" from the settings store (default 1), clamped to 1..60.
int gridUnlockedButton();
