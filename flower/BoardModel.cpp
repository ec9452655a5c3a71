/*
 * Turns a level file's code lists into cells and flowers, then answers questions about them by
 * scanning columns or the whole grid. A cell and its flower refer to each other: the cell keeps an
 * index into flowers_, the flower keeps a row and column. setEgg writes both sides, while clearEgg
 * resets the cell's side alone. Flowers are dropped by load and nowhere else, so an index stays
 * good until the next level is loaded.
 */
#include "flower/BoardModel.h"

#include <algorithm>

#include "flower/LevelFile.h"

namespace flower {

bool isPowerType(int type) {
    return type == kBombEgg || type == kRowEgg || type == kColumnEgg || type == kCrossEgg || type == kSameNumberEgg;
}

namespace {
// Codes 1, 10..19 and 20..29 count toward a run of board cells; 0 ends one; others leave it alone.
bool countsAsCell(int code) { return code == 1 || (code >= 10 && code <= 29); }
}  // namespace

// Each cell starts again from its defaults, and indices from an earlier level no longer count.
// Cell code 13 gives a frozen cell with freeze level 3; flower code 12 gives a hard flower of
// hardness 2.
void BoardModel::load(const LevelFile& file) {
    flowers_.clear();
    std::copy(std::begin(file.levelUpOdds), std::end(file.levelUpOdds), levelUpOdds);
    std::copy(std::begin(file.dropOdds), std::end(file.dropOdds), dropOdds);
    int rowRun = 0, longest = 0;
    int columnRun[kColumns] = {};
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int k = 8 * r + c;
            const int e = LevelFile::at(file.eggCodes, k);
            const int n = LevelFile::at(file.eggNumbers, k);
            const int x = LevelFile::at(file.cellCodes, k);
            CellState& cell = cells_[r][c];
            cell = CellState();
            if (x == 0) {
                cell.type = kHoleCell;
            } else if (x >= 10 && x <= 19) {
                cell.type = kFrozenCell;
                cell.freezeLevel = x - 10;
            } else if (x >= 20 && x <= 29) {
                cell.type = kTiedCell;
            }
            // Other flower codes put nothing on the cell. The number list matters for code 1
            // alone; a hard flower keeps number -1.
            if (e == 1 || (e >= 10 && e <= 19)) {
                const int id = newFlower();
                Flower& f = flowers_[size_t(id)];
                if (e == 1) {
                    f.type = kPlainEgg;
                    f.number = n;
                } else {
                    f.type = kHardEgg;
                    f.hardness = e - 10;
                }
                setEgg(r, c, id);
            }
            // Runs of board cells for the longest run: a hole closes both counts.
            if (x == 0) {
                longest = std::max({longest, rowRun, columnRun[c]});
                rowRun = 0;
                columnRun[c] = 0;
            } else if (countsAsCell(x)) {
                ++rowRun;
                ++columnRun[c];
            }
        }
    }
    longest = std::max(longest, rowRun);
    // A column run that reaches row 7 meets no closing hole, so it is compared here.
    for (int c = 0; c < kColumns; ++c) longest = std::max(longest, columnRun[c]);
    maxEggNumber_ = longest;
}

int BoardModel::newFlower() {
    flowers_.emplace_back();
    return int(flowers_.size()) - 1;
}

// The pointer lasts until the next newFlower or load, since both can move or clear the vector.
const Flower* BoardModel::flowerAt(int row, int column) const {
    if (!inside(row, column)) return nullptr;
    const int id = cells_[row][column].flower;
    return id < 0 ? nullptr : &flowers_[size_t(id)];
}

// Takes row, column and id as valid. A flower that moves keeps its old cell filled until clearEgg
// is called for that cell.
void BoardModel::setEgg(int row, int column, int id) {
    cells_[row][column].flower = id;
    Flower& f = flowers_[size_t(id)];
    f.row = row;
    f.column = column;
}

// The id check keeps a late call for a departed flower from emptying a cell that another flower
// has taken since.
void BoardModel::clearEgg(int row, int column, int id) {
    if (inside(row, column) && cells_[row][column].flower == id) cells_[row][column].flower = -1;
}

int BoardModel::getBottomMostEmptyCell(int startRow, int column) const {
    if (column < 0 || column >= kColumns) return -1;
    int answer = -1;
    // With a flower in row 2 and normal empty cells above, startRow 8 walks rows 7 to 3, stops at
    // row 2 and answers 3. A startRow of 0 or less gives -1.
    for (int r = std::min(startRow, kRows) - 1; r >= 0; --r) {
        const CellState& cell = cells_[r][column];
        if (cell.type == kHoleCell) continue;
        if (!cell.isEmpty() || cell.type == kTiedCell || cell.type == kFrozenCell) break;
        if (cell.type == kNormalCell) answer = r;
    }
    return answer;
}

int BoardModel::getTopMostCellWithEgg(int column) const {
    if (column < 0 || column >= kColumns) return -1;
    for (int r = kRows - 1; r >= 0; --r)
        if (!cells_[r][column].isEmpty()) return r;
    for (int r = 0; r < kRows; ++r)
        if (cells_[r][column].type != kHoleCell) return r;
    return -1;
}

int BoardModel::getMinCellInColumn() const {
    int smallest = kColumns;
    for (int c = 0; c < kColumns; ++c) {
        int holes = 0;
        for (int r = 0; r < kRows; ++r) holes += cells_[r][c].type == kHoleCell;
        const int cellsLeft = kColumns - holes;
        if (cellsLeft > 0 && cellsLeft < smallest) smallest = cellsLeft;
    }
    return smallest;
}

bool BoardModel::isRowEmpty(int column) const {
    if (column < 0 || column >= kColumns) return false;
    int holes = 0;
    for (int r = 0; r < kRows; ++r) holes += cells_[r][column].type == kHoleCell;
    return holes < kRows;
}

std::vector<Stretch> BoardModel::stretches() const {
    std::vector<Stretch> out;
    for (int direction = 0; direction < 2; ++direction) {
        for (int line = 0; line < kRows; ++line) {
            Stretch run{direction, {}};
            // The extra step at i = 8 reads as an empty cell, which closes a run touching the
            // board's edge. A lone flower counts too, as a row stretch and a column stretch of
            // length 1.
            for (int i = 0; i <= kColumns; ++i) {
                const int id = i < kColumns ? (direction == 0 ? cells_[line][i] : cells_[i][line]).flower : -1;
                if (id >= 0) {
                    run.flowers.push_back(id);
                } else if (!run.flowers.empty()) {
                    out.push_back(run);
                    run.flowers.clear();
                }
            }
        }
    }
    return out;
}

}  // namespace flower
