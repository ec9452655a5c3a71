// The flower level file reader and the board built from it: any text gives 64 cells of a known type,
// each flower on the cell that holds it, and column queries that answer inside the board.

#include "flower/BoardModel.h"
#include "flower/LevelFile.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const flower::LevelFile file = flower::LevelFile::parse(fuzz::text(data, size));
    FUZZ_CHECK(file.found);
    file.reportShortLists("fuzz.txt");

    flower::BoardModel board;
    board.load(file);
    for (int r = 0; r < flower::kRows; ++r) {
        for (int c = 0; c < flower::kColumns; ++c) {
            const flower::CellState& cell = board.cell(r, c);
            FUZZ_CHECK(cell.type >= flower::kNormalCell && cell.type <= flower::kFrozenCell);
            if (const flower::Flower* f = board.flowerAt(r, c)) {
                FUZZ_CHECK(f->row == r && f->column == c);
                FUZZ_CHECK(f->type == flower::kPlainEgg || f->type == flower::kHardEgg);
            }
        }
    }
    for (int c = -1; c <= flower::kColumns; ++c) {
        const int bottom = board.getBottomMostEmptyCell(flower::kRows, c);
        FUZZ_CHECK(bottom >= -1 && bottom < flower::kRows);
        const int top = board.getTopMostCellWithEgg(c);
        FUZZ_CHECK(top >= -1 && top < flower::kRows);
        board.isRowEmpty(c);
    }
    const int minCells = board.getMinCellInColumn();
    FUZZ_CHECK(minCells >= 1 && minCells <= flower::kRows);
    FUZZ_CHECK(board.maxEggNumber() >= 0 && board.maxEggNumber() <= flower::kRows * flower::kColumns);
    return 0;
}
