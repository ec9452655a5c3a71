// The level file reader on fixtures (separators, line spans, odds, short lists, huge digit runs, a
// missing file) and the shipped level files checked against the format's constraints.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/files.h"
#include "flower/BoardModel.h"
#include "flower/LevelFile.h"
#include "flower/LevelTables.h"
#include "flower/TurnModel.h"
#include "flower/TutorialScript.h"
#include "support/stage.h"
#include "turn_fixture.h"

using namespace flower;

namespace {

// Puts commas between copies and none at the end, so repeat("1", 3) gives "1,1,1" and the parser
// sees exactly n tokens. A count of 0 or less gives an empty string.
std::string repeat(const std::string& token, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + token;
    return out;
}

}  // namespace

// The cases fix how a token is read: leading blanks and one sign are accepted, digits are taken up
// to the first other character ("3x9" gives 3), and a token without digits reads 0. Values outside
// int clamp to INT_MAX or INT_MIN. The long run of zeros before 12 shows that the value decides
// the clamping, not the number of digits.
TEST(LevelTokens, ReadDigitsWithSignAndSaturate) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"12", 12},       {"  7", 7},          {"\t-3", -3},       {"+4", 4},
        {"5\r", 5},       {"3x9", 3},          {"", 0},            {"abc", 0},
        {"-", 0},         {"2147483647", INT_MAX},                 {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX}, {"-2147483648", INT_MIN}, {"-99999999999999999999", INT_MIN},
        {"0000000000000000000000000012", 12},
    };
    for (const auto& c : cases) EXPECT_EQ(readLevelToken(c.text), c.value) << '"' << c.text << '"';
}

TEST(LevelFileParser, SeparatorsInARowCountAsOne) {
    // Segment 0 of "1,,1" holds two codes; an empty segment between 0 and 1 does not count.
    const LevelFile f = LevelFile::parse("1,,1;;20,0\n");
    // If ",," made an empty token, a third code would stand between the ones. The ";;" is folded
    // in the same way, so "20,0" lands in the second list, the cell codes, and the numbers stay
    // empty.
    EXPECT_EQ(f.eggCodes, (std::vector<int>{1, 1}));
    EXPECT_EQ(f.cellCodes, (std::vector<int>{20, 0}));
    EXPECT_TRUE(f.eggNumbers.empty());
}

TEST(LevelFileParser, LinesAppendAndLaterOddsWin) {
    // Half a board: two lines of 32 codes have to add up to the 64 that are checked below.
    const std::string half = repeat("1", 32);
    // The segments holding just a comma keep the places of the three lists without adding codes,
    // so the fourth and fifth segments are read as odds. The first line ends in "\r\n", which
    // leaves a carriage return after its last cell code.
    const LevelFile f = LevelFile::parse(half + ";" + repeat("0", 32) + "\r\n" + half + ";" + repeat("1", 32) +
                                         "\n,;,;,;90,10;50,0,0,0,10,20,20,99\n,;,;,;80,10,5,5\n");
    ASSERT_EQ(f.eggCodes.size(), 64u);
    ASSERT_EQ(f.cellCodes.size(), 64u);
    EXPECT_EQ(f.cellCodes[31], 0);
    EXPECT_EQ(f.cellCodes[32], 1) << "the second line's codes follow the first's";
    EXPECT_TRUE(f.eggNumbers.empty()) << "a line of odds appends nothing";
    // The last line replaces the 90,10 of the line before it. It has no fifth segment, so the drop
    // odds of the earlier line stay in force.
    EXPECT_EQ(std::vector<int>(f.levelUpOdds, f.levelUpOdds + 4), (std::vector<int>{80, 10, 5, 5}));
    EXPECT_EQ(std::vector<int>(f.dropOdds, f.dropOdds + 7), (std::vector<int>{50, 0, 0, 0, 10, 20, 20}))
        << "tokens beyond the seventh are ignored";
}

TEST(LevelFileParser, ShortListsReadZeroAndNothingIndexesPastThem) {
    // Two egg codes, one cell code, no numbers: the rest of the board is holes without flowers.
    const LevelFile f = LevelFile::parse("1,1;1");
    BoardModel board;
    board.load(f);
    EXPECT_EQ(board.cell(0, 0).type, kNormalCell);
    // This has to stop the test on failure, because the next line uses the cell's flower id as an
    // index.
    ASSERT_FALSE(board.cell(0, 0).isEmpty());
    EXPECT_EQ(board.flower(board.cell(0, 0).flower).number, 0) << "a missing number reads 0";
    EXPECT_EQ(board.cell(0, 1).type, kHoleCell) << "a missing cell code reads 0, a hole";
    // The lists run row by row, eight codes to a row: k = 10 is row 1, column 2. Cells 0 and 1 are
    // left out because both were given an egg code.
    for (int k = 2; k < 64; ++k) {
        EXPECT_EQ(board.cell(k / 8, k % 8).type, kHoleCell) << k;
        EXPECT_TRUE(board.cell(k / 8, k % 8).isEmpty()) << k;
    }
    // Index 63 lies past the end of an empty list and -1 lies before the start of a filled one;
    // at() answers 0 for both instead of reading outside the vector.
    EXPECT_EQ(LevelFile::at(f.eggNumbers, 63), 0);
    EXPECT_EQ(LevelFile::at(f.eggCodes, -1), 0);
}

TEST(LevelFileParser, HugeDigitRunsSaturateAndBecomeNoFlower) {
    // Clamped values must still be usable by the board: INT_MAX as an egg code and INT_MIN as a
    // number may not spoil the load, and the cells keep their own code of 1.
    const LevelFile f = LevelFile::parse(repeat("99999999999999999999", 64) + ";" + repeat("1", 64) + ";" +
                                         repeat("-99999999999999999999", 64));
    ASSERT_EQ(f.eggCodes.size(), 64u);
    EXPECT_EQ(f.eggCodes[0], INT_MAX);
    EXPECT_EQ(f.eggNumbers[5], INT_MIN);
    BoardModel board;
    board.load(f);
    EXPECT_TRUE(board.cell(3, 3).isEmpty()) << "egg code 20 and above place no flower";
    EXPECT_EQ(board.cell(3, 3).type, kNormalCell);
}

TEST(LevelFileLoad, AMissingFileLogsAndGivesHolesAndDefaultOdds) {
    eng::test::Stage stage;
    const LevelFile f = LevelFile::load(999);
    EXPECT_TRUE(stage.logged("Level file 999.txt not found"));
    // A failed load still returns a usable object: empty lists and default odds, with 100 in the
    // first drop slot. The board can be filled from it without a check of found.
    EXPECT_FALSE(f.found);
    EXPECT_TRUE(f.eggCodes.empty());
    EXPECT_EQ(f.dropOdds[0], 100);
    BoardModel board;
    board.load(f);
    // With no usable cell in any column the minimum keeps the value 8, one more than the last row
    // index, 7.
    EXPECT_EQ(board.getMinCellInColumn(), 8) << "all holes: no column counts";
    // Despite its name the function takes a column, as the loop over the shipped files shows. A
    // column made up of holes answers false.
    EXPECT_FALSE(board.isRowEmpty(0));
}

TEST(LevelFileLoad, AShortFileIsReportedByList) {
    eng::test::Stage stage;
    eng::FileUtils::getInstance()->setSearchPaths(GameApplication::searchFolders());
    // The virtual file supplies the level text, so the test needs no fixture on disk. It holds
    // three egg codes, two cell codes and no number segment, which gives each list a different
    // count in the log.
    eng::FileUtils::getInstance()->addVirtualFile("levels/998.txt", "1,1,1;1,1\n");
    const LevelFile f = LevelFile::load(998);
    // A short file still counts as found; the gaps are reported in the log and do not make the
    // load fail.
    EXPECT_TRUE(f.found);
    EXPECT_TRUE(stage.logged("Level file 998.txt holds 3 of 64 egg codes; the missing ones read 0"));
    EXPECT_TRUE(stage.logged("Level file 998.txt holds 2 of 64 cell codes; the missing ones read 0"));
    EXPECT_TRUE(stage.logged("Level file 998.txt holds 0 of 64 egg numbers; the missing ones read 0"));
}

// ---------------------------------------------------------------- the shipped files

class ShippedLevels : public testing::Test {
protected:
    // The lambda is called on the spot so that the assets option is set before the stage is
    // constructed. googletest builds a new fixture object for each test, so no stage is carried
    // from one test to the next.
    eng::test::Stage stage{[] {
        eng::test::StageOptions o;
        o.assets = true;
        return o;
    }()};
    void SetUp() override { eng::FileUtils::getInstance()->setSearchPaths(GameApplication::searchFolders()); }
};

// The loop gathers plain flowers over all playable levels, because the share of high numbers is
// judged for the whole set and not for one level.
TEST_F(ShippedLevels, EveryFileKeepsTheFormatsConstraints) {
    int plain = 0, plainAboveFive = 0;
    for (int level = 1; level <= kPlayableLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const LevelFile f = LevelFile::load(level);
        ASSERT_TRUE(f.found);
        // Exactly 64 codes per list: no empty segment shifted a list.
        EXPECT_EQ(f.eggCodes.size(), 64u);
        EXPECT_EQ(f.cellCodes.size(), 64u);
        EXPECT_EQ(f.eggNumbers.size(), 64u);
        // Both odds lists are shares of 100. The range loops also add slots the file left at zero.
        int up = 0, drop = 0;
        for (int v : f.levelUpOdds) up += v;
        for (int v : f.dropOdds) drop += v;
        EXPECT_EQ(up, 100);
        EXPECT_EQ(drop, 100);
        // The size checks above do not stop the test, so the loop is bounded by the real length of
        // cellCodes as well. The other two lists are read through at(), which gives 0 past their
        // end.
        for (int k = 0; k < 64 && k < int(f.cellCodes.size()); ++k) {
            const int cell = f.cellCodes[size_t(k)], egg = LevelFile::at(f.eggCodes, k), n = LevelFile::at(f.eggNumbers, k);
            EXPECT_TRUE(cell == 0 || cell == 1 || (cell >= 11 && cell <= 13) || cell == 20) << "cell code " << cell << " at " << k;
            EXPECT_TRUE(egg == 0 || egg == 1 || (egg >= 11 && egg <= 13)) << "egg code " << egg << " at " << k;
            if (egg != 0) {
                EXPECT_NE(cell, 0) << "a flower on a hole at " << k;
            }
            if (egg == 1) {
                EXPECT_GE(n, 1) << k;
                EXPECT_LE(n, 8) << k;
                ++plain;
                // The comparison adds 1 for a number of 6 or more and 0 otherwise.
                plainAboveFive += n > 5;
            }
        }
        BoardModel board;
        board.load(f);
        for (int c = 0; c < kColumns; ++c) EXPECT_TRUE(board.isRowEmpty(c)) << "column " << c << " is all holes";
    }
    // Multiplying avoids the rounding of an integer division: with 200 plain flowers, 19 above
    // five pass (190 < 200) and 20 fail.
    EXPECT_LT(plainAboveFive * 10, plain) << "numbers are mostly 1..5";
}

TEST_F(ShippedLevels, LevelTwentySixOffersHardFlowersOfHardnessOne) {
    const LevelFile f = LevelFile::load(26);
    BoardModel board;
    board.load(f);
    // Counts the hard flowers of hardness 1 that start on normal cells. flowerAt() gives null for
    // a cell without a flower, so the pointer is tested before its fields are read.
    int placed = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            if (const Flower* e = board.flowerAt(r, c); e && e->type == kHardEgg && e->hardness == 1 &&
                                                         board.cell(r, c).type == kNormalCell)
                ++placed;
    EXPECT_GT(placed + f.dropOdds[1] + f.levelUpOdds[1], 0);
    // Slot 1 of the two odds lists is the share of hard flowers. With zero in both, the level
    // could offer just those already on the board.
    EXPECT_GT(f.dropOdds[1] + f.levelUpOdds[1], 0) << "the five hard flowers to collect keep coming";
    EXPECT_EQ(LevelTables::collectCount(26, 8), 5);
}

TEST_F(ShippedLevels, LevelOneFitsTheTutorialScript) {
    BoardModel b;
    b.load(LevelFile::load(1));
    // Four flowers in row 0 ending at column 4, fives among them, column 5 empty all the way up and
    // column 6 empty in row 0, so the first drop makes a stretch of exactly five.
    EXPECT_TRUE(b.cell(0, 0).isEmpty());
    // A flower here would join the stretch: columns 1 to 4 plus the drop in column 5 make five,
    // and one more in column 6 would make six, so the fives would not bloom.
    EXPECT_TRUE(b.cell(0, 6).isEmpty());
    int fives = 0;
    for (int c = 1; c <= 4; ++c) {
        // Stops before the dereference below, since flowerAt() returns null for an empty cell.
        ASSERT_FALSE(b.cell(0, c).isEmpty()) << c;
        fives += b.flowerAt(0, c)->number == 5;
    }
    EXPECT_GE(fives, 2);
    EXPECT_EQ(b.getBottomMostEmptyCell(8, 5), 0) << "a drop into column 5 lands in row 0";
    // Six flowers in column 3 up to row 5 with sevens among them; the seventh lands in row 6.
    int sevens = 0;
    for (int r = 0; r <= 5; ++r) {
        ASSERT_FALSE(b.cell(r, 3).isEmpty()) << r;
        sevens += b.flowerAt(r, 3)->number == 7;
    }
    EXPECT_GE(sevens, 2);
    // The six flowers fill rows 0 to 5, so the next one lands in row 6 and makes a column of
    // seven, the length the sevens need.
    EXPECT_EQ(b.getBottomMostEmptyCell(8, 3), 6);
    // Before the first drop no flower's number equals the length of its row or column stretch, so
    // the tutorial's first check blooms nothing.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const Flower* f = b.flowerAt(r, c);
            if (!f) continue;
            // Both lengths start at 1 for the flower itself and grow outward until an empty cell
            // or the edge. The bound is tested before flowerAt() is called. In row 0 the stretch
            // over columns 1 to 4 is four long, so none of those flowers may be a 4.
            int row = 1, column = 1;
            for (int x = c - 1; x >= 0 && b.flowerAt(r, x); --x) ++row;
            for (int x = c + 1; x < kColumns && b.flowerAt(r, x); ++x) ++row;
            for (int y = r - 1; y >= 0 && b.flowerAt(y, c); --y) ++column;
            for (int y = r + 1; y < kRows && b.flowerAt(y, c); ++y) ++column;
            EXPECT_NE(f->number, row) << r << "," << c;
            EXPECT_NE(f->number, column) << r << "," << c;
        }
    }
}

// The script's three drops on the tutorial's rules: each blooms what its message promises, in one
// removal with no cascade after it (the counting steps count every removal), and leaves the board
// the next step points at.
TEST_F(ShippedLevels, LevelOnePlaysTheTutorialsDropsAsTheMessagesSay) {
    // Recorder keeps the removals and combos; the override takes the numbers of served flowers
    // from the script. The model thus serves 2, 3 and 6 as long as the script stands on the
    // matching step.
    struct ScriptedView : flower_test::Recorder {
        TutorialScript script;
        int servingNumber(bool first) override { return script.servingNumber(first); }
    } view;
    BoardModel board;
    board.load(LevelFile::load(1));
    TurnModel model;
    // Model and view are linked before start(), so the first flower already gets its number from
    // the script.
    view.model = &model;
    model.setView(&view);
    // A fixed private seed makes the run repeatable; without it the random draws could change the
    // board from run to run.
    model.random().usePrivate(11, 1767268800);
    TurnOptions rules = TurnOptions::tutorial();
    rules.logging = false;
    model.start(1, board, rules);
    model.settle();
    ASSERT_TRUE(view.runs.empty()) << "the first check blooms nothing";
    view.script.advance();  // Next: step 2
    view.script.advance();  // Next: step 3
    // The order matters. The script moves on first, so that a flower served during the turn gets
    // the number of the new step. Clearing the runs leaves just this drop's removals to check, and
    // settle() plays the turn out before anything is read.
    auto drop = [&](int column) {
        view.script.advance();  // the drop into the step's column
        view.runs.clear();
        model.beginDrop();
        EXPECT_TRUE(model.dropEgg(column));
        model.settle();
    };
    // The ids are looked up after the turn has settled. The board still keeps the record of a
    // bloomed flower, so its number can be read although it has left its cell.
    auto numbersOf = [&](const std::vector<int>& ids) {
        std::vector<int> out;
        for (int id : ids) out.push_back(model.board().flower(id).number);
        return out;
    };
    auto cellOf = [&](int id) { return std::pair(model.board().flower(id).row, model.board().flower(id).column); };

    ASSERT_EQ(model.board().flower(model.currentEgg()).number, 2);
    drop(5);
    ASSERT_EQ(view.runs.size(), 1u) << "one removal, no cascade";
    // Direction 0 is a stretch along a row and 1 a stretch along a column.
    EXPECT_EQ(view.runs[0].direction, 0);
    // The segment is the whole stretch of five, while taken holds just the flowers that bloomed:
    // three fives. The dropped 2 counts towards the length but stays on the board.
    EXPECT_EQ(view.runs[0].segment.size(), 5u);
    EXPECT_EQ(numbersOf(view.runs[0].taken), std::vector<int>(3, 5)) << "the row's three fives";
    EXPECT_EQ(cellOf(view.runs[0].segment.back()), std::pair(0, 5));
    // The yellow stem of step 4: six flowers in column 3 up to row 5.
    for (int r = 0; r <= 5; ++r) EXPECT_NE(model.board().flowerAt(r, 3), nullptr) << r;
    EXPECT_EQ(model.board().flowerAt(6, 3), nullptr);
    view.script.advance();  // Next: step 5

    ASSERT_EQ(model.board().flower(model.currentEgg()).number, 3);
    drop(3);
    ASSERT_EQ(view.runs.size(), 1u) << "one removal, no cascade";
    EXPECT_EQ(view.runs[0].direction, 1);
    // Six flowers plus the dropped 3 in row 6 make seven, so the two sevens bloom and the 3 does
    // not.
    EXPECT_EQ(view.runs[0].segment.size(), 7u);
    EXPECT_EQ(numbersOf(view.runs[0].taken), std::vector<int>(2, 7)) << "the column's sevens";

    ASSERT_EQ(model.board().flower(model.currentEgg()).number, 6);
    drop(2);
    ASSERT_FALSE(view.runs.empty());
    EXPECT_EQ(view.runs[0].direction, 1);
    EXPECT_EQ(numbersOf(view.runs[0].taken), std::vector<int>{6}) << "the six in a column of six";
    // The drop helper clears the runs but not the combos, so this one check covers all three
    // drops.
    EXPECT_TRUE(view.combos.empty()) << "none of the three drops makes a combo";
    // The script starts on step 1. Two presses of Next lead to 3, the first drop to 4, Next to 5,
    // and the two remaining drops to 6 and 7.
    EXPECT_EQ(view.script.step(), 7);
}
