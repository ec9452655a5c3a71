/*
 * Holds the level tables and turns a level number, a list button or a saved value into what the
 * screens need. The compact rows are expanded once, on first use, into boards with one bomb flag
 * per cell. In the button list four levels are followed by a gate, so button numbers run ahead of
 * level numbers by one more per group, and the conversions here must agree on that.
 * isStepBlocked() reads the walls for the board's moves, and gridUnlockedButton() keeps the saved
 * progress within the list.
 */
#include "grid/GridLevels.h"

#include <array>
#include <cstddef>

#include "engine/log.h"
#include "engine/store.h"

namespace {

constexpr int kMaxBombs = 3;
// Unused slots must be written out. A shorter list such as {33} would be filled up with 0, and
// expand() would take those as bombs in cell 0.
constexpr int NB = -1;  // no bomb in this slot

// One level as written down: the walls of cells 0..35 (one group of six per row, top row
// first), up to three bomb cells, then the Wumblet, hero, enemy and door cells.
struct LevelRow {
    int walls[GridLevels::CELLS];
    int bombs[kMaxBombs];
    // Cells may coincide. In level 36 the Wumblet and the door are both on 23, so taking the one
    // opens the other under the hero, and a later check of the same turn can win. In level 31 the
    // hero starts on the closed door.
    int wumblet, hero, enemy, door;
};

// Index i holds level i + 1. Level 18, for example, has a bomb on 33, the Wumblet on 29, the hero
// on 24, the enemy on 5 and the door on 4. A missing row would still compile and leave an all-zero
// level at the end.
constexpr LevelRow kRows[GridLevels::LEVELS] = {
    {{0, 0, 3, 0, 3, 0,  3, 2, 0, 0, 0, 0,  0, 0, 0, 0, 0, 3,  0, 0, 2, 0, 0, 0,  0, 0, 0, 0, 2, 0,  0, 0, 2, 0, 0, 0},
     {NB, NB, NB}, 20, 34, 11, 31},  // 1
    {{0, 3, 2, 0, 0, 0,  0, 0, 0, 0, 2, 0,  2, 2, 3, 0, 0, 3,  0, 3, 0, 0, 0, 0,  0, 0, 0, 2, 0, 0,  0, 0, 0, 0, 0, 0},
     {NB, NB, NB}, 34, 30, 4, 32},  // 2
    {{0, 3, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0,  2, 0, 0, 2, 0, 3,  0, 0, 0, 0, 0, 0,  0, 0, 0, 3, 0, 0,  0, 0, 2, 0, 0, 0},
     {NB, NB, NB}, 8, 30, 35, 5},  // 3
    {{0, 0, 2, 0, 0, 0,  0, 3, 0, 0, 2, 0,  0, 0, 0, 0, 0, 0,  0, 2, 0, 2, 3, 0,  2, 0, 0, 0, 3, 0,  0, 0, 0, 0, 0, 0},
     {NB, NB, NB}, 13, 32, 3, 0},  // 4
    {{2, 0, 3, 4, 4, 0,  0, 3, 2, 0, 0, 0,  0, 0, 0, 0, 0, 0,  0, 0, 2, 0, 3, 4,  0, 0, 0, 0, 0, 1,  2, 0, 0, 0, 1, 4},
     {NB, NB, NB}, 19, 32, 5, 6},  // 5
    {{0, 0, 2, 3, 0, 0,  0, 3, 0, 0, 0, 0,  0, 2, 0, 3, 0, 0,  3, 0, 0, 0, 0, 0,  2, 0, 0, 0, 0, 3,  0, 2, 0, 0, 0, 0},
     {NB, NB, NB}, 10, 1, 34, 23},  // 6
    {{0, 0, 0, 0, 0, 0,  3, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 4,  0, 0, 0, 0, 0, 0,  0, 4, 0, 0, 1, 4,  0, 0, 1, 0, 0, 0},
     {NB, NB, NB}, 3, 34, 4, 0},  // 7
    {{3, 0, 0, 2, 0, 0,  0, 0, 2, 1, 4, 0,  0, 3, 0, 0, 0, 0,  0, 2, 3, 0, 4, 3,  0, 1, 3, 0, 0, 0,  0, 0, 4, 0, 0, 0},
     {NB, NB, NB}, 14, 1, 35, 5},  // 8
    {{0, 4, 0, 3, 4, 0,  2, 1, 0, 0, 1, 0,  0, 1, 0, 1, 0, 0,  0, 2, 2, 2, 2, 1,  0, 0, 0, 0, 0, 3,  2, 2, 1, 2, 0, 0},
     {NB, NB, NB}, 8, 2, 5, 23},  // 9
    {{0, 0, 0, 0, 4, 0,  0, 2, 1, 3, 0, 0,  0, 3, 3, 0, 3, 4,  0, 3, 0, 0, 0, 4,  0, 4, 0, 0, 0, 0,  0, 0, 0, 2, 1, 0},
     {NB, NB, NB}, 9, 17, 31, 34},  // 10
    {{0, 0, 4, 0, 3, 0,  0, 0, 0, 0, 4, 0,  0, 1, 2, 3, 4, 0,  0, 4, 1, 4, 0, 0,  1, 0, 1, 1, 1, 0,  0, 0, 0, 4, 0, 0},
     {NB, NB, NB}, 7, 4, 13, 32},  // 11
    {{2, 0, 2, 0, 0, 4,  0, 0, 0, 0, 3, 0,  0, 0, 0, 0, 0, 0,  3, 0, 0, 0, 0, 0,  0, 0, 4, 0, 4, 0,  2, 0, 0, 0, 1, 0},
     {NB, NB, NB}, 32, 35, 1, 12},  // 12
    {{0, 0, 0, 4, 0, 0,  1, 4, 0, 3, 0, 0,  0, 2, 0, 0, 3, 0,  0, 0, 3, 0, 2, 0,  2, 2, 0, 0, 0, 1,  1, 0, 0, 0, 0, 0},
     {NB, NB, NB}, 23, 22, 5, 4},  // 13
    {{0, 0, 0, 2, 0, 0,  2, 0, 0, 1, 4, 0,  2, 0, 0, 0, 3, 3,  2, 3, 3, 3, 0, 0,  0, 0, 0, 0, 4, 0,  0, 4, 0, 4, 0, 4},
     {NB, NB, NB}, 35, 34, 31, 5},  // 14
    {{2, 2, 3, 0, 0, 0,  2, 0, 3, 4, 4, 1,  2, 3, 3, 0, 2, 3,  0, 0, 3, 0, 4, 4,  0, 3, 0, 3, 4, 0,  0, 0, 0, 0, 0, 0},
     {NB, NB, NB}, 31, 14, 23, 35},  // 15
    {{0, 2, 0, 3, 0, 4,  0, 0, 0, 0, 0, 0,  0, 2, 0, 0, 0, 0,  0, 3, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0,  0, 2, 0, 1, 2, 0},
     {NB, NB, NB}, 7, 6, 29, 23},  // 16
    {{0, 2, 0, 0, 3, 4,  0, 0, 3, 0, 4, 0,  0, 0, 0, 0, 0, 4,  0, 0, 4, 3, 0, 0,  0, 4, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0},
     {NB, NB, NB}, 32, 8, 29, 35},  // 17
    {{0, 3, 2, 0, 0, 0,  0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 3, 0,  2, 0, 3, 0, 4, 0,  0, 0, 0, 0, 0, 0,  0, 0, 0, 4, 0, 0},
     {33, NB, NB}, 29, 24, 5, 4},  // 18
    {{0, 0, 3, 3, 0, 3,  0, 0, 3, 4, 0, 0,  0, 0, 3, 2, 0, 0,  0, 0, 2, 1, 3, 0,  0, 3, 4, 0, 2, 0,  0, 4, 0, 0, 4, 0},
     {18, NB, NB}, 12, 25, 33, 1},  // 19
    {{0, 0, 0, 2, 0, 0,  0, 3, 0, 0, 0, 1,  0, 0, 0, 0, 0, 0,  0, 2, 0, 1, 0, 0,  0, 0, 0, 0, 2, 0,  0, 0, 0, 0, 0, 0},
     {22, NB, NB}, 26, 22, 1, 0},  // 20
    {{2, 0, 2, 0, 0, 3,  0, 3, 1, 4, 4, 4,  2, 2, 3, 0, 4, 3,  0, 0, 2, 1, 0, 0,  1, 4, 4, 1, 4, 0,  0, 1, 0, 0, 1, 0},
     {13, NB, NB}, 34, 0, 33, 35},  // 21
    {{3, 3, 0, 0, 0, 3,  0, 0, 2, 0, 0, 4,  0, 2, 1, 0, 0, 0,  2, 1, 4, 0, 4, 4,  2, 3, 1, 0, 4, 0,  0, 0, 1, 0, 4, 0},
     {28, NB, NB}, 15, 25, 29, 12},  // 22
    {{0, 0, 3, 3, 0, 3,  0, 0, 3, 4, 0, 0,  0, 0, 3, 0, 0, 0,  0, 0, 2, 1, 3, 0,  0, 3, 4, 0, 2, 0,  0, 4, 0, 0, 4, 0},
     {6, NB, NB}, 0, 8, 24, 35},  // 23
    {{0, 0, 0, 0, 3, 0,  0, 0, 0, 4, 4, 0,  0, 3, 0, 3, 2, 0,  0, 0, 4, 4, 2, 0,  0, 0, 0, 3, 4, 0,  0, 0, 0, 0, 0, 0},
     {31, NB, NB}, 16, 7, 34, 24},  // 24
    {{0, 0, 0, 0, 0, 0,  0, 2, 0, 0, 0, 4,  0, 1, 0, 1, 1, 0,  1, 0, 0, 4, 0, 0,  0, 0, 0, 1, 3, 1,  0, 2, 1, 2, 3, 0},
     {15, NB, NB}, 9, 25, 17, 11},  // 25
    {{0, 3, 2, 0, 2, 0,  3, 0, 0, 0, 0, 0,  0, 3, 0, 3, 4, 3,  0, 0, 0, 0, 3, 0,  0, 0, 0, 4, 0, 4,  0, 1, 1, 0, 0, 0},
     {19, NB, NB}, 25, 16, 30, 35},  // 26
    {{0, 0, 0, 0, 4, 0,  0, 0, 4, 4, 3, 0,  3, 0, 1, 2, 0, 0,  0, 0, 0, 1, 0, 0,  0, 0, 0, 0, 0, 0,  0, 0, 1, 1, 0, 0},
     {12, NB, NB}, 6, 2, 26, 11},  // 27
    {{0, 2, 0, 0, 0, 0,  0, 1, 4, 4, 2, 0,  0, 0, 4, 1, 4, 0,  0, 1, 0, 4, 2, 0,  2, 1, 1, 2, 3, 0,  0, 0, 0, 1, 0, 0},
     {21, NB, NB}, 0, 2, 10, 4},  // 28
    {{0, 3, 0, 3, 2, 0,  0, 3, 0, 0, 4, 0,  0, 2, 0, 1, 1, 1,  0, 0, 0, 1, 0, 0,  0, 3, 1, 0, 1, 4,  0, 4, 0, 0, 0, 1},
     {22, NB, NB}, 7, 16, 3, 0},  // 29
    {{0, 0, 3, 0, 0, 0,  0, 4, 4, 2, 3, 0,  1, 3, 1, 0, 3, 0,  0, 3, 4, 3, 3, 0,  0, 4, 0, 2, 0, 0,  0, 0, 4, 1, 0, 0},
     {4, NB, NB}, 1, 27, 6, 35},  // 30
    {{0, 0, 2, 2, 0, 0,  0, 0, 0, 0, 1, 0,  0, 1, 4, 3, 0, 4,  0, 0, 0, 0, 0, 4,  0, 4, 0, 0, 0, 1,  0, 0, 1, 0, 1, 0},
     {7, 15, NB}, 14, 1, 34, 1},  // 31
    {{3, 0, 0, 0, 0, 0,  3, 0, 0, 0, 0, 0,  0, 2, 0, 1, 0, 0,  0, 1, 0, 0, 0, 4,  0, 0, 0, 0, 4, 0,  0, 0, 0, 0, 0, 0},
     {23, 26, NB}, 24, 11, 31, 5},  // 32
    {{0, 3, 0, 0, 4, 0,  0, 4, 0, 0, 1, 0,  0, 2, 2, 0, 0, 0,  0, 1, 0, 1, 4, 0,  0, 1, 4, 0, 0, 4,  0, 0, 1, 0, 0, 4},
     {8, 16, NB}, 2, 25, 11, 1},  // 33
    {{3, 0, 3, 3, 0, 0,  0, 0, 3, 2, 3, 0,  0, 4, 4, 0, 0, 3,  0, 4, 3, 0, 2, 0,  0, 2, 0, 0, 1, 0,  0, 1, 0, 0, 0, 0},
     {15, 29, NB}, 27, 10, 24, 30},  // 34
    {{3, 3, 0, 0, 0, 0,  0, 4, 2, 0, 3, 0,  0, 0, 2, 2, 0, 0,  0, 1, 0, 0, 0, 0,  0, 1, 2, 0, 2, 0,  0, 1, 0, 0, 0, 1},
     {27, 31, NB}, 4, 18, 30, 2},  // 35
    {{0, 0, 0, 0, 0, 0,  0, 4, 0, 1, 4, 0,  0, 0, 0, 1, 3, 0,  0, 3, 0, 3, 0, 0,  0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0},
     {8, 22, NB}, 23, 1, 32, 23},  // 36
    {{3, 0, 0, 0, 0, 0,  2, 0, 0, 0, 1, 4,  0, 0, 0, 4, 1, 0,  0, 0, 1, 0, 0, 0,  0, 1, 4, 0, 0, 4,  0, 0, 0, 0, 0, 0},
     {28, 30, NB}, 13, 31, 1, 23},  // 37
    {{0, 0, 0, 0, 0, 0,  0, 3, 2, 0, 0, 0,  0, 0, 0, 0, 3, 0,  0, 0, 0, 0, 0, 0,  0, 2, 2, 3, 0, 4,  0, 0, 0, 0, 0, 0},
     {10, 19, 28}, 4, 30, 5, 23},  // 38
    {{3, 0, 3, 0, 0, 4,  0, 0, 0, 0, 3, 0,  0, 3, 0, 0, 4, 0,  0, 0, 0, 0, 0, 0,  0, 2, 0, 0, 0, 0,  0, 1, 0, 0, 0, 0},
     {4, 18, 26}, 27, 29, 7, 35},  // 39
    {{0, 3, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0,  0, 0, 0, 4, 0, 0,  2, 0, 0, 0, 4, 0,  0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 1, 0},
     {10, 14, 26}, 32, 30, 17, 12},  // 40
    {{0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 4,  0, 0, 0, 3, 0, 0,  0, 0, 0, 0, 3, 0,  0, 1, 0, 4, 0, 0,  0, 0, 0, 0, 0, 0},
     {4, 13, 14}, 30, 32, 1, 2},  // 41
    {{0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 4,  3, 4, 0, 0, 0, 3,  0, 0, 0, 0, 0, 0,  0, 0, 0, 3, 4, 3,  0, 0, 0, 0, 0, 0},
     {7, 20, 29}, 18, 31, 7, 21},  // 42
    {{0, 0, 4, 0, 0, 0,  2, 0, 0, 3, 0, 0,  0, 0, 0, 0, 0, 0,  0, 1, 0, 0, 0, 4,  0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0},
     {2, 13, 26}, 14, 34, 4, 0},  // 43
    {{0, 3, 0, 0, 0, 0,  0, 0, 0, 0, 4, 0,  0, 0, 3, 0, 3, 0,  0, 2, 0, 0, 0, 0,  0, 0, 0, 0, 4, 0,  0, 0, 0, 0, 0, 0},
     {13, 25, NB}, 30, 31, 15, 35},  // 44
    {{0, 0, 0, 3, 0, 0,  0, 3, 0, 0, 4, 0,  0, 0, 0, 0, 0, 4,  0, 0, 0, 0, 0, 0,  2, 0, 0, 0, 0, 0,  0, 0, 0, 1, 0, 0},
     {15, 19, 27}, 29, 12, 28, 0},  // 45
    {{3, 0, 0, 3, 4, 0,  0, 0, 0, 0, 0, 0,  2, 0, 0, 0, 4, 0,  0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 1, 0,  0, 0, 0, 0, 0, 0},
     {14, 25, NB}, 23, 32, 2, 2},  // 46
    {{0, 0, 0, 0, 3, 0,  0, 0, 3, 0, 0, 0,  2, 0, 0, 0, 4, 0,  0, 0, 2, 0, 2, 0,  0, 0, 0, 0, 0, 0,  0, 1, 0, 0, 0, 0},
     {8, 20, NB}, 3, 5, 0, 1},  // 47
    {{0, 3, 0, 0, 0, 0,  0, 0, 2, 0, 3, 0,  0, 2, 0, 0, 0, 0,  0, 0, 0, 0, 4, 0,  0, 0, 0, 0, 2, 0,  0, 1, 0, 0, 0, 0},
     {16, 27, NB}, 26, 8, 20, 0},  // 48
};

// The tutorial keeps its own copy of level 5's walls.
constexpr LevelRow kTutorialRow = {
    {2, 0, 3, 4, 4, 0,  0, 3, 2, 0, 0, 0,  0, 0, 0, 0, 0, 0,  0, 0, 2, 0, 3, 4,  0, 0, 0, 0, 0, 1,  2, 0, 0, 0, 1, 4},
    {NB, NB, NB}, 19, 32, 5, 6};

// Same index as kRows: level 8 uses entry 7, picture 6. The tutorial borrows the first entry.
constexpr int kPictures[GridLevels::LEVELS] = {
    1, 2, 3, 4, 1, 2, 4, 6, 5, 3, 2, 4, 6, 4, 5, 3, 2, 5, 4, 6, 2, 4, 6, 5,
    3, 2, 5, 6, 2, 1, 3, 4, 5, 6, 2, 4, 1, 5, 2, 3, 3, 4, 5, 6, 2, 4, 1, 5};

// From the tutorial hero's cell 32 these are single steps: left to 31, up to 25 and 19, where the
// Wumblet opens the door, left to 18, then up through 12 to the door on 6. A change to
// kTutorialRow has to keep this path open.
constexpr int kTutorialHandPath[GridLevels::TUTORIAL_HAND_STEPS] = {31, 25, 19, 18, 12, 6};

GridLevels::GridLevel expand(const LevelRow& row, int picture) {
    // The empty braces zero the bomb flags, so only the listed cells become 1, the value
    // GridBoard::isBomb() looks for.
    GridLevels::GridLevel level{};
    for (int c = 0; c < GridLevels::CELLS; ++c) level.walls[c] = row.walls[c];
    for (int b : row.bombs)
        if (b >= 0) level.bombs[b] = 1;
    level.wumblet = row.wumblet;
    level.hero = row.hero;
    level.enemy = row.enemy;
    level.door = row.door;
    level.picture = picture;
    return level;
}

const std::array<GridLevels::GridLevel, GridLevels::LEVELS>& levels() {
    // Built by the first call and kept until the program ends, so the pointers level() hands out
    // stay valid and lead to one shared, read-only table.
    static const auto table = [] {
        std::array<GridLevels::GridLevel, GridLevels::LEVELS> t{};
        for (int i = 0; i < GridLevels::LEVELS; ++i) t[size_t(i)] = expand(kRows[i], kPictures[i]);
        return t;
    }();
    return table;
}

}  // namespace

const GridLevels::GridLevel* GridLevels::level(int n) {
    // Level numbers start at 1. Anything outside the range, such as the 0 that levelForButton()
    // gives for a gate, yields null, so callers must test the result.
    if (n < 1 || n > LEVELS) return nullptr;
    return &levels()[size_t(n - 1)];
}

const GridLevels::GridLevel& GridLevels::tutorial() {
    static const GridLevel board = expand(kTutorialRow, kPictures[0]);
    return board;
}

const int (&GridLevels::tutorialHandPath())[TUTORIAL_HAND_STEPS] { return kTutorialHandPath; }

const int (&GridLevels::pictures())[LEVELS] { return kPictures; }

int GridLevels::levelForButton(int b) {
    if (b < 1 || b > BUTTONS || b % 5 == 0) return 0;
    // Takes away the gates passed so far: button 7 has one gate before it, so it is level 6.
    return b - b / 5;
}

int GridLevels::gateForButton(int b) {
    if (b < 1 || b > BUTTONS || b % 5 != 0) return 0;
    return b / 5;
}

// A button is either a level or a gate, so at most one lookup is nonzero. A level's tag is its
// plain number, a gate's comes from gateTag(), and 0 means there is no such button.
int GridLevels::tagForButton(int b) {
    if (const int n = levelForButton(b)) return n;
    if (const int k = gateForButton(b)) return gateTag(k);
    return 0;
}

int GridLevels::nextButtonAfterLevel(int L) {
    // L + L / 4 is the level's own button unless L is a multiple of 4. Level 5 sits on button 6,
    // so the next is 7. Level 4 gives 4 + 1 = 5, already the gate after it, so nothing is added.
    if ((L + L / 4) % 5 != 0) return L + 1 + L / 4;
    return L + L / 4;  // = 5 x (L / 4), the gate after the fourth level of a group
}

// Winning level 4 leads to button 5, so the current tag becomes GATE_TAG_BASE + 1; winning level 6
// leads to button 8, and the current tag is 7. The unlocked button never goes back: replaying
// level 6 with 12 unlocked keeps 12.
GridLevels::WinProgress GridLevels::progressAfterWin(int L, int unlocked) {
    const int next = nextButtonAfterLevel(L);
    const int current = next % 5 == 0 ? GATE_TAG_BASE + next / 5 : L + 1;
    return {current, next > unlocked ? next : unlocked};
}

bool isStepBlocked(const int walls[GridLevels::CELLS], int from, int to) {
    constexpr int side = GridLevels::SIDE;
    // Has to come before the array reads below. Off-board cells count as blocked, so callers can
    // pass a neighbour such as 30 + 6 unchecked.
    if (from < 0 || from >= GridLevels::CELLS || to < 0 || to >= GridLevels::CELLS) return true;
    const int column = from % side;
    // A cell holds a single wall code, but the edge between two cells can be closed from either
    // side, so both are read. The answer is therefore the same in both directions, and a cell gets
    // walls on further sides through its neighbours' codes.
    const int a = walls[from], b = walls[to];
    // The column test stops a wrap between rows: 6 - 1 is 5, the far end of the row above, and
    // falls through to blocked. Vertical steps need no such test, as the range check covers them.
    if (to == from - 1 && column > 0) return a == GridLevels::WALL_LEFT || b == GridLevels::WALL_RIGHT;
    if (to == from + 1 && column < side - 1) return a == GridLevels::WALL_RIGHT || b == GridLevels::WALL_LEFT;
    if (to == from - side) return a == GridLevels::WALL_TOP || b == GridLevels::WALL_BOTTOM;
    if (to == from + side) return a == GridLevels::WALL_BOTTOM || b == GridLevels::WALL_TOP;
    return true;
}

int gridUnlockedButton() {
    // The value counts buttons, gates included, not levels. With nothing stored, the first button
    // is used.
    const int stored = eng::UserDefault::getInstance()->getIntegerForKey(GridLevels::LAST_UNLOCK_LEVEL_KEY, 1);
    if (stored >= 1 && stored <= GridLevels::BUTTONS) return stored;
    // A stored 0 becomes 1. The store itself is not changed, so an out-of-range value is clamped
    // and logged again at the next call.
    const int clamped = stored < 1 ? 1 : GridLevels::BUTTONS;
    eng::log("GridLevels: %s is %d, outside 1..%d; using %d", GridLevels::LAST_UNLOCK_LEVEL_KEY, stored,
             GridLevels::BUTTONS, clamped);
    return clamped;
}
