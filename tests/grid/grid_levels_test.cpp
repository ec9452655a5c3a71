// The grid game's boards as the level sheet gives them, the wall rule of a step, the numbering of
// the level list's buttons and the stored unlock progress.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "grid/GridLevels.h"
#include "support/stage.h"

namespace {

// The level sheet, row by row: walls of cells 0..35 as six groups of six (top row first), bomb
// cells, Wumblet, hero, enemy, door, picture.
struct SheetRow {
    // Counts from 1, because the picture check reads the list at index level - 1. The rows of
    // kSheet are filled by position and five of the fields are plain ints, so reordering the
    // members would swap, say, hero and enemy without a compile error.
    int level;
    // The digit is the cell's one wall: 0 none, 1 top, 2 right, 3 bottom, 4 left. In level 1 the
    // third digit is 3, so cell 2 is closed below. A cell holds at most one wall, but an edge can
    // also be closed by the cell on its other side.
    const char* walls;
    // Has to be spelled just as bombText prints it: ascending cells joined by a comma and a space,
    // and an empty string for a level without bombs.
    const char* bombs;
    // The first four are cell numbers 0..35; picture is a number from 1 to 6, not a cell.
    int wumblet, hero, enemy, door, picture;
};

// A second copy of the boards, so a changed level has to be changed here too. Only the number of
// rows is checked, not that each level occurs once: a row entered twice would leave another level
// uncompared.
const SheetRow kSheet[] = {
    {1, "003030 320000 000003 002000 000020 002000", "", 20, 34, 11, 31, 1},
    {2, "032000 000020 223003 030000 000200 000000", "", 34, 30, 4, 32, 2},
    {3, "030000 000000 200203 000000 000300 002000", "", 8, 30, 35, 5, 3},
    {4, "002000 030020 000000 020230 200030 000000", "", 13, 32, 3, 0, 4},
    {5, "203440 032000 000000 002034 000001 200014", "", 19, 32, 5, 6, 1},
    {6, "002300 030000 020300 300000 200003 020000", "", 10, 1, 34, 23, 2},
    {7, "000000 300000 000004 000000 040014 001000", "", 3, 34, 4, 0, 4},
    {8, "300200 002140 030000 023043 013000 004000", "", 14, 1, 35, 5, 6},
    {9, "040340 210010 010100 022221 000003 221200", "", 8, 2, 5, 23, 5},
    {10, "000040 021300 033034 030004 040000 000210", "", 9, 17, 31, 34, 3},
    {11, "004030 000040 012340 041400 101110 000400", "", 7, 4, 13, 32, 2},
    {12, "202004 000030 000000 300000 004040 200010", "", 32, 35, 1, 12, 4},
    {13, "000400 140300 020030 003020 220001 100000", "", 23, 22, 5, 4, 6},
    {14, "000200 200140 200033 233300 000040 040404", "", 35, 34, 31, 5, 4},
    {15, "223000 203441 233023 003044 030340 000000", "", 31, 14, 23, 35, 5},
    {16, "020304 000000 020000 030000 000000 020120", "", 7, 6, 29, 23, 3},
    {17, "020034 003040 000004 004300 040000 000000", "", 32, 8, 29, 35, 2},
    {18, "032000 000000 000030 203040 000000 000400", "33", 29, 24, 5, 4, 5},
    {19, "003303 003400 003200 002130 034020 040040", "18", 12, 25, 33, 1, 4},
    {20, "000200 030001 000000 020100 000020 000000", "22", 26, 22, 1, 0, 6},
    {21, "202003 031444 223043 002100 144140 010010", "13", 34, 0, 33, 35, 2},
    {22, "330003 002004 021000 214044 231040 001040", "28", 15, 25, 29, 12, 4},
    {23, "003303 003400 003000 002130 034020 040040", "6", 0, 8, 24, 35, 6},
    {24, "000030 000440 030320 004420 000340 000000", "31", 16, 7, 34, 24, 5},
    {25, "000000 020004 010110 100400 000131 021230", "15", 9, 25, 17, 11, 3},
    {26, "032020 300000 030343 000030 000404 011000", "19", 25, 16, 30, 35, 2},
    {27, "000040 004430 301200 000100 000000 001100", "12", 6, 2, 26, 11, 5},
    {28, "020000 014420 004140 010420 211230 000100", "21", 0, 2, 10, 4, 6},
    {29, "030320 030040 020111 000100 031014 040001", "22", 7, 16, 3, 0, 2},
    {30, "003000 044230 131030 034330 040200 004100", "4", 1, 27, 6, 35, 1},
    {31, "002200 000010 014304 000004 040001 001010", "7, 15", 14, 1, 34, 1, 3},
    {32, "300000 300000 020100 010004 000040 000000", "23, 26", 24, 11, 31, 5, 4},
    {33, "030040 040010 022000 010140 014004 001004", "8, 16", 2, 25, 11, 1, 5},
    {34, "303300 003230 044003 043020 020010 010000", "15, 29", 27, 10, 24, 30, 6},
    {35, "330000 042030 002200 010000 012020 010001", "27, 31", 4, 18, 30, 2, 2},
    {36, "000000 040140 000130 030300 000000 000000", "8, 22", 23, 1, 32, 23, 4},
    {37, "300000 200014 000410 001000 014004 000000", "28, 30", 13, 31, 1, 23, 1},
    {38, "000000 032000 000030 000000 022304 000000", "10, 19, 28", 4, 30, 5, 23, 5},
    {39, "303004 000030 030040 000000 020000 010000", "4, 18, 26", 27, 29, 7, 35, 2},
    {40, "030000 000000 000400 200040 000000 000010", "10, 14, 26", 32, 30, 17, 12, 3},
    {41, "000000 000004 000300 000030 010400 000000", "4, 13, 14", 30, 32, 1, 2, 3},
    {42, "000000 000004 340003 000000 000343 000000", "7, 20, 29", 18, 31, 7, 21, 4},
    {43, "004000 200300 000000 010004 000000 000000", "2, 13, 26", 14, 34, 4, 0, 5},
    {44, "030000 000040 003030 020000 000040 000000", "13, 25", 30, 31, 15, 35, 6},
    {45, "000300 030040 000004 000000 200000 000100", "15, 19, 27", 29, 12, 28, 0, 2},
    {46, "300340 000000 200040 000000 000010 000000", "14, 25", 23, 32, 2, 2, 4},
    {47, "000030 003000 200040 002020 000000 010000", "8, 20", 3, 5, 0, 1, 1},
    {48, "030000 002030 020000 000040 000020 010000", "16, 27", 26, 8, 20, 0, 5},
};

// Writes the walls in the sheet's form, so a mismatch shows up as a readable board. The parameter
// is really a pointer despite its array bound, so the caller must pass at least CELLS ints.
std::string wallText(const int walls[GridLevels::CELLS]) {
    std::string s;
    for (int c = 0; c < GridLevels::CELLS; ++c) {
        // The space goes in front of cells 6, 12, 18, 24 and 30, which leaves none at either end
        // to upset the comparison.
        if (c > 0 && c % 6 == 0) s += ' ';
        // Gives one character per cell. A code above 9 would come out as some other character and
        // so still fail against the sheet's digits.
        s += char('0' + walls[c]);
    }
    return s;
}

// Lists the cells with a non-zero entry in ascending order, which is the order the sheet's text
// relies on.
std::string bombText(const int bombs[GridLevels::CELLS]) {
    std::string s;
    for (int c = 0; c < GridLevels::CELLS; ++c) {
        if (bombs[c] == 0) continue;
        if (!s.empty()) s += ", ";
        s += std::to_string(c);
        // The normal entry is 1. A 2 on cell 18 would print as "18(value 2)", which cannot equal
        // the sheet's "18", so a wrong value is caught as well as a wrong place.
        if (bombs[c] != 1) s += "(value " + std::to_string(bombs[c]) + ")";
    }
    return s;
}

}  // namespace

TEST(GridLevelsTest, EveryLevelMatchesTheSheet) {
    // The loop visits rows, not levels, so with a row missing it would pass without looking at
    // that level. Hence the count is settled first.
    ASSERT_EQ(std::size(kSheet), size_t(GridLevels::LEVELS));
    for (const SheetRow& row : kSheet) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        const GridLevels::GridLevel* l = GridLevels::level(row.level);
        // Fatal, because the lines below read through the pointer.
        ASSERT_NE(l, nullptr);
        // The left side is a std::string, so this compares characters; two bare char pointers
        // would be compared by address.
        EXPECT_EQ(wallText(l->walls), row.walls);
        EXPECT_EQ(bombText(l->bombs), row.bombs);
        EXPECT_EQ(l->wumblet, row.wumblet);
        EXPECT_EQ(l->hero, row.hero);
        EXPECT_EQ(l->enemy, row.enemy);
        EXPECT_EQ(l->door, row.door);
        EXPECT_EQ(l->picture, row.picture);
        // The picture is held in two places, in the level and in this list, which counts from 0.
        // The two have to agree.
        EXPECT_EQ(GridLevels::pictures()[row.level - 1], row.picture);
    }
    // Numbers just outside 1..48 give null and are not clamped to the nearest level.
    EXPECT_EQ(GridLevels::level(0), nullptr);
    EXPECT_EQ(GridLevels::level(49), nullptr);
    EXPECT_EQ(GridLevels::level(-1), nullptr);
}

TEST(GridLevelsTest, TutorialHasItsOwnCopyOfLevelFive) {
    const GridLevels::GridLevel& t = GridLevels::tutorial();
    EXPECT_EQ(wallText(t.walls), "203440 032000 000000 002034 000001 200014");
    EXPECT_EQ(wallText(t.walls), wallText(GridLevels::level(5)->walls));
    // The contents are equal, so only the addresses can show that the tutorial has an array of its
    // own. The casts make this a comparison of addresses.
    EXPECT_NE(static_cast<const void*>(t.walls), static_cast<const void*>(GridLevels::level(5)->walls));
    EXPECT_EQ(bombText(t.bombs), "");
    EXPECT_EQ(std::make_tuple(t.wumblet, t.hero, t.enemy, t.door, t.picture), std::make_tuple(19, 32, 5, 6, 1));
    const std::vector<int> path(std::begin(GridLevels::tutorialHandPath()), std::end(GridLevels::tutorialHandPath()));
    EXPECT_EQ(path, (std::vector<int>{31, 25, 19, 18, 12, 6}));
    // Each hand step is one open step on the tutorial board, starting beside the hero.
    int at = t.hero;
    // From the hero on 32 the hand goes left to 31, up to 25 and 19 where the Wumblet is, left to
    // 18, then up through 12 to the door on 6. Each cell becomes the start of the next step, so
    // one wrong cell can fail two steps.
    for (int cell : path) {
        EXPECT_FALSE(isStepBlocked(t.walls, at, cell)) << at << " -> " << cell;
        at = cell;
    }
    EXPECT_EQ(at, t.door);
}

// Pieces that share a cell with a bomb or with each other: exactly the sheet's five cases.
TEST(GridLevelsTest, OnlyTheKnownLevelsStackPieces) {
    // Comparing the complete set catches a new overlap as well as a known one that has gone, and
    // the order in which they are found does not matter.
    std::set<std::string> found;
    for (int n = 1; n <= GridLevels::LEVELS; ++n) {
        const GridLevels::GridLevel& l = *GridLevels::level(n);
        const std::pair<const char*, int> pieces[] = {
            {"wumblet", l.wumblet}, {"hero", l.hero}, {"enemy", l.enemy}, {"door", l.door}};
        for (size_t i = 0; i < std::size(pieces); ++i) {
            // The piece's cell is used as an index straight away, so each piece must lie on cells
            // 0..35.
            if (l.bombs[pieces[i].second] != 0)
                found.insert(std::to_string(n) + " " + pieces[i].first + " on bomb " +
                             std::to_string(pieces[i].second));
            // Starting at i + 1 reports each pair once, with the piece earlier in the array named
            // first: level 31 gives "hero on door 1", never "door on hero 1".
            for (size_t j = i + 1; j < std::size(pieces); ++j)
                if (pieces[i].second == pieces[j].second)
                    found.insert(std::to_string(n) + " " + pieces[i].first + " on " + pieces[j].first + " " +
                                 std::to_string(pieces[i].second));
        }
    }
    EXPECT_EQ(found, (std::set<std::string>{"20 hero on bomb 22", "42 enemy on bomb 7", "31 hero on door 1",
                                            "46 enemy on door 2", "36 wumblet on door 23"}));
}

TEST(GridNumberingTest, FourLevelsThenAGateOnSixtyButtons) {
    // Walk the list as it is laid out: after every fourth level comes the next gate.
    int level = 0, gate = 0;
    for (int b = 1; b <= GridLevels::BUTTONS; ++b) {
        SCOPED_TRACE("button " + std::to_string(b));
        // Button 10 is gate 2 with tag 102, and it has no level. Tags from 101 up keep gates apart
        // from levels, whose tag is the level number itself.
        if (b % 5 == 0) {
            ++gate;
            EXPECT_EQ(GridLevels::gateForButton(b), gate);
            EXPECT_EQ(GridLevels::levelForButton(b), 0);
            EXPECT_EQ(GridLevels::tagForButton(b), 100 + gate);
            EXPECT_EQ(GridLevels::buttonForGate(gate), b);
            EXPECT_EQ(GridLevels::gateTag(gate), 100 + gate);
        } else {
            // Button 11 follows ten buttons, two of them gates, so it is level 9 with tag 9. The
            // lookup back from level to button must return the same 11.
            ++level;
            EXPECT_EQ(GridLevels::levelForButton(b), level);
            EXPECT_EQ(GridLevels::gateForButton(b), 0);
            EXPECT_EQ(GridLevels::tagForButton(b), level);
            EXPECT_EQ(GridLevels::buttonForLevel(level), b);
        }
    }
    EXPECT_EQ(level, 48);
    EXPECT_EQ(gate, 12);
    // Level 5 moves to button 6 because gate 1 sits on 5. Level 48 has eleven gates before it: 48
    // + 11 = 59.
    EXPECT_EQ(GridLevels::buttonForLevel(5), 6);
    EXPECT_EQ(GridLevels::buttonForLevel(48), 59);
    // All but 61 are multiples of five, so the remainder alone would take them for gates. The
    // lookups have to check the range too, and answer 0.
    for (int b : {0, -5, 61, 65}) {
        EXPECT_EQ(GridLevels::levelForButton(b), 0) << b;
        EXPECT_EQ(GridLevels::gateForButton(b), 0) << b;
        EXPECT_EQ(GridLevels::tagForButton(b), 0) << b;
    }
}

TEST(GridNumberingTest, NextButtonAfterEveryLevelAndGate) {
    for (int L = 1; L <= GridLevels::LEVELS; ++L) {
        SCOPED_TRACE("level " + std::to_string(L));
        const int next = GridLevels::nextButtonAfterLevel(L);
        EXPECT_EQ(next, GridLevels::buttonForLevel(L) + 1);
        // After level 4 on button 4 comes button 5, gate 1; after level 5 on button 6 comes button
        // 7, level 6.
        if (L % 4 == 0) {
            EXPECT_EQ(GridLevels::gateForButton(next), L / 4);
        } else {
            EXPECT_EQ(GridLevels::levelForButton(next), L + 1);
        }
    }
    for (int k = 1; k <= GridLevels::GATES; ++k) {
        SCOPED_TRACE("gate " + std::to_string(k));
        EXPECT_EQ(GridLevels::nextButtonAfterGate(k), GridLevels::buttonForGate(k) + 1);
        EXPECT_EQ(GridLevels::nextLevelAfterGate(k), 4 * k + 1);
        // The form written while CommonNuts::currentLevel holds the gate's tag.
        EXPECT_EQ(GridLevels::nextButtonAfterGate(k), 5 * GridLevels::gateTag(k) - 499);
        // Gate 1 has tag 101: 5 * 101 - 499 = 6 and 4 * 101 - 399 = 5, the same button and level
        // as the forms written with k. Changing the gate tags' base of 100 would break both
        // constants.
        EXPECT_EQ(GridLevels::nextLevelAfterGate(k), 4 * GridLevels::gateTag(k) - 399);
        // Gate 12 is left out because no button follows it. Its next level, 49, is still computed
        // above without a clamp.
        if (k < GridLevels::GATES) {
            const int next = GridLevels::nextButtonAfterGate(k);
            EXPECT_EQ(GridLevels::levelForButton(next), GridLevels::nextLevelAfterGate(k));
        }
    }
    EXPECT_EQ(GridLevels::nextButtonAfterLevel(48), 60);
    // One past the last button: the result is not limited to 60, and levelForButton and
    // gateForButton both answer 0 for it.
    EXPECT_EQ(GridLevels::nextButtonAfterGate(12), 61);
}

TEST(GridStepTest, EachWallBlocksItsOwnEdgeFromBothSides) {
    // Cell 14 is row 2, column 2; its neighbours up, right, down, left.
    const int neighbour[5] = {-1, 8, 15, 20, 13};
    for (int code = GridLevels::WALL_NONE; code <= GridLevels::WALL_LEFT; ++code) {
        // A new empty board for each code, so cell 14 carries the only wall.
        int walls[GridLevels::CELLS] = {};
        walls[14] = code;
        for (int edge = GridLevels::WALL_TOP; edge <= GridLevels::WALL_LEFT; ++edge) {
            const int other = neighbour[edge];
            // Codes and edges share their numbers. With WALL_NONE the two never match, since the
            // edges start at WALL_TOP, so all four steps must be open.
            const bool blocked = code == edge;
            EXPECT_EQ(isStepBlocked(walls, 14, other), blocked) << "code " << code << " 14 -> " << other;
            // The wall is recorded in cell 14 alone, so a step into 14 must look at the walls of
            // the cell it enters, not just the one it leaves.
            EXPECT_EQ(isStepBlocked(walls, other, 14), blocked) << "code " << code << " " << other << " -> 14";
        }
    }
}

struct StepCase {
    int level;  // 0: an empty board
    // Either end may lie off the board; such a step counts as blocked.
    int from, to;
    bool blocked;
};

class GridStepCaseTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(GridStepCaseTest, StepIsBlockedOrOpen) {
    const StepCase& c = GetParam();
    const int empty[GridLevels::CELLS] = {};
    // The level is not checked for null, so a case may use only 0 or a real level, 1 to 48.
    const int* walls = c.level == 0 ? empty : GridLevels::level(c.level)->walls;
    EXPECT_EQ(isStepBlocked(walls, c.from, c.to), c.blocked) << "level " << c.level << " " << c.from << " -> " << c.to;
}

// Cell numbers one apart are not enough to be neighbours: 5 ends row 0 and 6 begins row 1, so 5 ->
// 6 is blocked, while 4 -> 5 in the same row is open.
INSTANTIATE_TEST_SUITE_P(
    Boards, GridStepCaseTest,
    ::testing::Values(
        // Off the board, including the wraps between a row's ends.
        StepCase{0, 0, -1, true}, StepCase{0, 0, -6, true}, StepCase{0, 3, -3, true}, StepCase{0, 5, 6, true},
        StepCase{0, 6, 5, true}, StepCase{0, 11, 12, true}, StepCase{0, 12, 11, true}, StepCase{0, 35, 36, true},
        StepCase{0, 32, 38, true}, StepCase{0, -1, 0, true}, StepCase{0, 36, 35, true},
        // Not a neighbour.
        StepCase{0, 0, 2, true}, StepCase{0, 0, 7, true}, StepCase{0, 7, 7, true}, StepCase{0, 0, 12, true},
        // Open steps along the board's edges.
        StepCase{0, 0, 1, false}, StepCase{0, 4, 5, false}, StepCase{0, 30, 24, false}, StepCase{0, 29, 35, false},
        StepCase{0, 35, 34, false},
        // Level 1: cell 2 has its bottom wall, cell 7 its right wall, cell 6 its bottom wall.
        StepCase{1, 2, 8, true}, StepCase{1, 8, 2, true}, StepCase{1, 7, 8, true}, StepCase{1, 8, 7, true},
        StepCase{1, 6, 12, true}, StepCase{1, 12, 6, true}, StepCase{1, 7, 6, false}, StepCase{1, 6, 7, false},
        StepCase{1, 2, 3, false}, StepCase{1, 1, 7, false},
        // Level 5: cell 4 has its left wall (blocks 4 <-> 3, not 4 <-> 5), cell 29 its top wall.
        StepCase{5, 4, 3, true}, StepCase{5, 3, 4, true}, StepCase{5, 4, 5, false}, StepCase{5, 29, 23, true},
        StepCase{5, 23, 29, true}, StepCase{5, 29, 28, false}));

struct UnlockCase {
    // False leaves the key unwritten, and stored is then not used.
    bool set;
    int stored;
    int button;
};

class GridUnlockTest : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(GridUnlockTest, StoredProgressClampedToTheButtons) {
    eng::test::Stage stage;
    const UnlockCase& c = GetParam();
    if (c.set) stage.store()->setIntegerForKey("last_unlock_level", c.stored);
    // The result stays within 1..60: 61 gives 60, while 0, -4 and a missing key all give 1.
    EXPECT_EQ(gridUnlockedButton(), c.button);
    // Reading never writes the clamped value back.
    EXPECT_EQ(stage.store()->hasKey("last_unlock_level"), c.set);
    if (c.set) {
        // With 100000 stored the function answers 60, yet the store still holds 100000.
        EXPECT_EQ(stage.store()->getIntegerForKey("last_unlock_level"), c.stored);
    }
}

// Covers both sides of each limit, and a value in the middle that must pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Values, GridUnlockTest,
                         ::testing::Values(UnlockCase{false, 0, 1}, UnlockCase{true, 1, 1}, UnlockCase{true, 37, 37},
                                           UnlockCase{true, 60, 60}, UnlockCase{true, 61, 60},
                                           UnlockCase{true, 100000, 60}, UnlockCase{true, 0, 1},
                                           UnlockCase{true, -4, 1}));

TEST(GridUnlockTest, OutOfRangeValueIsLogged) {
    eng::test::Stage stage;
    // Text is read as the number it begins with, here 75. The log must name that number and not
    // the 60 it is cut down to.
    stage.store()->setStringForKey("last_unlock_level", "75 levels");
    EXPECT_EQ(gridUnlockedButton(), 60);
    EXPECT_TRUE(stage.logged("last_unlock_level is 75"));
}
