// The board model read from drawn fixtures: cell codes and flowers, and the column queries.

#include <gtest/gtest.h>

#include "board_fixture.h"
#include "flower/BoardModel.h"

using namespace flower;
using flower_test::levelFile;

namespace {
BoardModel board(const std::vector<std::string>& rows) {
    BoardModel b;
    b.load(levelFile(rows));
    return b;
}
}  // namespace

TEST(BoardModel, CellAndEggCodesMakeTheirCellsAndFlowers) {
    const BoardModel b = board(flower_test::emptyAbove({
        "y . . . . . . .",
        "b3 T5 # x z c. a. 8",
    }));
    EXPECT_EQ(b.cell(0, 0).type, kFrozenCell);
    EXPECT_EQ(b.cell(0, 0).freezeLevel, 2);
    ASSERT_NE(b.flowerAt(0, 0), nullptr);
    EXPECT_EQ(b.flowerAt(0, 0)->type, kPlainEgg);
    EXPECT_EQ(b.flowerAt(0, 0)->number, 3);
    EXPECT_EQ(b.cell(0, 1).type, kTiedCell);
    EXPECT_EQ(b.flowerAt(0, 1)->number, 5);
    EXPECT_EQ(b.cell(0, 2).type, kHoleCell);
    EXPECT_TRUE(b.cell(0, 2).isEmpty());
    EXPECT_EQ(b.flowerAt(0, 3)->type, kHardEgg);
    EXPECT_EQ(b.flowerAt(0, 3)->hardness, 1);
    EXPECT_EQ(b.flowerAt(0, 3)->number, -1) << "hard flowers carry no number";
    EXPECT_EQ(b.flowerAt(0, 4)->hardness, 3);
    EXPECT_EQ(b.flowerAt(1, 0)->hardness, 2);
    EXPECT_EQ(b.cell(0, 5).freezeLevel, 3);
    EXPECT_EQ(b.cell(0, 6).freezeLevel, 1);
    EXPECT_EQ(b.flowerAt(0, 7)->number, 8);
    // Flowers are numbered in cell order, bottom row first; each knows its cell.
    EXPECT_EQ(b.cell(0, 0).flower, 0);
    EXPECT_EQ(b.cell(1, 0).flower, b.flowerCount() - 1);
    EXPECT_EQ(b.flowerAt(0, 4)->row, 0);
    EXPECT_EQ(b.flowerAt(0, 4)->column, 4);
}

TEST(BoardModel, ADropLandsOnTheLowestReachableEmptyNormalCell) {
    const BoardModel b = board({
        ". . . . 1 . . #",
        ". . . . 2 . . .",
        ". . . . 3 . . .",
        ". . . . 4 . . .",
        ". . . . 5 . . .",
        ". T. . . 1 . # .",
        ". . . b. 2 . . .",
        ". . 3 . 3 # . .",
    });
    const struct {
        int column, startRow, row;
    } cases[] = {
        {0, 8, 0},  // an empty column: row 0
        {1, 8, 3},  // a tied cell in row 2 stops the scan: cells below it are never reached
        {2, 8, 1},  // lands on the flower in row 0
        {3, 8, 2},  // an empty frozen cell stops the scan too
        {4, 8, -1},  // the top cell holds a flower: refused
        {5, 8, 1},  // the hole in row 0 is passed over, not taken
        {6, 8, 0},  // the hole in row 2 is passed over: the flower lands below it
        {7, 8, 0},  // the hole at the top
        {0, 3, 0},   // gravity's scan starts below the given row
        {2, 1, -1},  // nothing below row 1 but a flower
        {4, 9, -1},  // start rows above the board scan from the top
        {-1, 8, -1}, {8, 8, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(b.getBottomMostEmptyCell(c.startRow, c.column), c.row) << "column " << c.column << " from " << c.startRow;
}

TEST(BoardModel, TopFlowersHolesAndTheShortestColumn) {
    const BoardModel b = board({
        ". . . . # . . .",
        ". . . . # . . .",
        ". . . . # . . .",
        ". . . . # . . .",
        ". . 4 . # . . .",
        ". . . . # . . .",
        "# . . . # . . .",
        "# . 2 . # 7 . .",
    });
    EXPECT_EQ(b.getTopMostCellWithEgg(2), 3) << "the top flower, even above an empty cell";
    EXPECT_EQ(b.getTopMostCellWithEgg(5), 0);
    EXPECT_EQ(b.getTopMostCellWithEgg(0), 2) << "no flower: the lowest non-hole cell";
    EXPECT_EQ(b.getTopMostCellWithEgg(4), -1) << "all holes";
    EXPECT_EQ(b.getMinCellInColumn(), 6) << "the all-hole column is skipped";
    EXPECT_FALSE(b.isRowEmpty(4));
    EXPECT_TRUE(b.isRowEmpty(0));
    EXPECT_EQ(board({}).getMinCellInColumn(), 8) << "all holes everywhere";
    const BoardModel full = board(flower_test::emptyAbove({}));
    EXPECT_EQ(full.getMinCellInColumn(), 8);
    EXPECT_EQ(full.maxEggNumber() >= 8, true);
}
