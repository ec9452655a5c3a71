#pragma once
// The flower level file "%d.txt": lines of ";"-separated segments of ","-separated integers.
// Segment 0 egg codes, 1 cell codes, 2 egg numbers (each read by cell index 8 x row + column, row 0
// at the bottom; lines append), 3 the rising-row odds, 4 the drop odds.

#include <string>
#include <string_view>
#include <vector>

namespace flower {

/// A token as a decimal integer: leading blanks skipped, an optional sign, digits up to the first
/// non-digit (none gives 0); runs beyond the int range saturate at its ends.
int readLevelToken(std::string_view token);

struct LevelFile {
    static constexpr int kCells = 64;

    std::vector<int> eggCodes, cellCodes, eggNumbers;
    /// Percentages {plain, hard 1, hard 2, hard 3}, compared cumulatively with a draw of 1..100.
    int levelUpOdds[4] = {100, 0, 0, 0};
    /// Percentages {plain, hard 1, hard 2, hard 3, row power, column power, bomb power}.
    int dropOdds[7] = {100, 0, 0, 0, 0, 0, 0};
    bool found = false;

    /// Parses the text of a level file.
    static LevelFile parse(const std::string& text);
    /// Reads "%d.txt" of the level through the search folders. A missing file is logged and gives
    /// empty code lists with the default odds.
    static LevelFile load(int level);
    static std::string fileName(int level) { return std::to_string(level) + ".txt"; }

    /// Value k of a code list; a value past the list's end reads 0.
    static int at(const std::vector<int>& list, int k) {
        return k >= 0 && k < int(list.size()) ? list[size_t(k)] : 0;
    }
    /// Logs each code list that holds fewer than 64 values (its missing values read 0).
    void reportShortLists(const std::string& name) const;
};

}  // namespace flower
