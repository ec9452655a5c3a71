#pragma once
// The flower board as data: 8 x 8 cells (row 0 at the bottom, column 0 at the left), each with its
// type, ice and flower, and the flowers themselves, with the column queries that drops, gravity and
// rising rows rest on. The play scene's turn model and the board's picture both read it.

#include <cstddef>
#include <vector>

namespace flower {

struct LevelFile;

constexpr int kRows = 8;
constexpr int kColumns = 8;
/// A flower's size on the screen (its cell is 70 x 80).
constexpr float kFlowerWidth = 60, kFlowerHeight = 70;

/// Cell types.
enum CellType { kNormalCell = 0, kHoleCell = 1, kTiedCell = 2, kFrozenCell = 3 };

/// Flower types; -1 is a flower with no kind (and no picture).
enum EggType {
    kNoKind = -1,
    kPlainEgg = 0,
    kHardEgg = 1,
    kBombEgg = 2,
    kRowEgg = 3,
    kColumnEgg = 4,
    kCrossEgg = 5,
    kSameNumberEgg = 8
};
/// Bomb, row, column, row-and-column and same-number flowers.
bool isPowerType(int type);

struct Flower {
    int number = -1;  ///< 1..8; -1 while none is set
    int type = kNoKind;
    int hardness = 0;
    bool glow = false;  ///< the combo's mark on a hard or bomb flower
    int row = -1, column = -1;
};

struct CellState {
    int type = kNormalCell;
    int freezeLevel = 0;
    int flower = -1;  ///< index into BoardModel::flowers, -1 when the cell holds none
    bool isEmpty() const { return flower < 0; }
};

struct CellRef {
    int row = -1, column = -1;
    bool valid() const { return row >= 0; }
    bool operator==(const CellRef& o) const { return row == o.row && column == o.column; }
};

/// A maximal run of occupied cells along a row (left to right) or a column (bottom to top); an
/// empty cell or a hole ends it.
struct Stretch {
    int direction = 0;  ///< 0 row, 1 column
    std::vector<int> flowers;
};

class BoardModel {
public:
    /// Applies the level file's codes to the 64 cells (missing codes read 0: a hole with no flower).
    void load(const LevelFile& file);

    static bool inside(int row, int column) { return row >= 0 && row < kRows && column >= 0 && column < kColumns; }
    CellState& cell(int row, int column) { return cells_[row][column]; }
    const CellState& cell(int row, int column) const { return cells_[row][column]; }
    CellState& cell(CellRef r) { return cells_[r.row][r.column]; }
    const CellState& cell(CellRef r) const { return cells_[r.row][r.column]; }

    /// A new flower with no kind, not on the board; returns its index.
    int newFlower();
    Flower& flower(int id) { return flowers_[size_t(id)]; }
    const Flower& flower(int id) const { return flowers_[size_t(id)]; }
    int flowerCount() const { return int(flowers_.size()); }
    /// The flower of a cell, or null.
    const Flower* flowerAt(int row, int column) const;
    /// Puts the flower on the cell (the cell takes it, the flower takes the cell's place).
    void setEgg(int row, int column, int id);
    /// Empties the cell when it still holds that flower.
    void clearEgg(int row, int column, int id);

    /// Scanning rows startRow - 1 down to 0: the lowest empty normal cell reachable before a tied
    /// or frozen cell or a flower stops the scan (holes are passed over). Row -1 when none.
    int getBottomMostEmptyCell(int startRow, int column) const;
    /// The top flower of the column, else its lowest empty non-hole cell; row -1 when neither.
    int getTopMostCellWithEgg(int column) const;
    /// Per column, 8 minus its holes; the smallest above 0 (8 when no column has holes).
    int getMinCellInColumn() const;
    /// True when the column has fewer than 8 holes (the name is the game's: it tests a column).
    bool isRowEmpty(int column) const;
    /// Every row stretch and every column stretch of the board.
    std::vector<Stretch> stretches() const;
    /// The longest run of consecutive non-hole codes along rows and columns, counted from the file.
    int maxEggNumber() const { return maxEggNumber_; }

    int levelUpOdds[4] = {100, 0, 0, 0};
    int dropOdds[7] = {100, 0, 0, 0, 0, 0, 0};

private:
    CellState cells_[kRows][kColumns];
    std::vector<Flower> flowers_;
    int maxEggNumber_ = 0;
};

}  // namespace flower
