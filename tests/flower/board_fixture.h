#pragma once
// Boards drawn as text for the flower tests: eight rows, top row first, eight tokens each.
// A token is an optional cell mark and a flower:
//   cell:   (none) normal, '#' hole (the whole token), 'T' tied, 'a' 'b' 'c' ice of level 1, 2, 3,
//           'i' a frozen cell of level 0 (no ice shown)
//   flower: '.' none, '1'..'8' a plain flower, 'x' 'y' 'z' a hard flower of hardness 1, 2, 3
// Example row: "1 2 T3 b. # x . ."

#include <sstream>
#include <string>
#include <vector>

#include "flower/LevelFile.h"

namespace flower_test {

/// Eight rows, top first: empty normal rows above the given lowest rows.
inline std::vector<std::string> emptyAbove(const std::vector<std::string>& lowestTopFirst) {
    std::vector<std::string> rows(8 - lowestTopFirst.size(), ". . . . . . . .");
    rows.insert(rows.end(), lowestTopFirst.begin(), lowestTopFirst.end());
    return rows;
}

inline std::string levelText(const std::vector<std::string>& topFirst, const std::string& oddsLine = "") {
    std::string eggs[8], cells[8], numbers[8];
    for (int line = 0; line < 8 && line < int(topFirst.size()); ++line) {
        const int r = 7 - line;
        std::istringstream in(topFirst[size_t(line)]);
        std::string t;
        for (int c = 0; c < 8 && in >> t; ++c) {
            int cell = 1, egg = 0, number = 0;
            size_t i = 0;
            if (t == "#") {
                cell = 0;
                i = 1;
            } else if (t[0] == 'T') {
                cell = 20;
                i = 1;
            } else if (t[0] >= 'a' && t[0] <= 'c') {
                cell = 10 + (t[0] - 'a' + 1);
                i = 1;
            } else if (t[0] == 'i') {
                cell = 10;
                i = 1;
            }
            if (i < t.size()) {
                const char f = t[i];
                if (f >= '1' && f <= '8') {
                    egg = 1;
                    number = f - '0';
                } else if (f >= 'x' && f <= 'z') {
                    egg = 10 + (f - 'x' + 1);
                }
            }
            const char* sep = c ? "," : "";
            eggs[r] += sep + std::to_string(egg);
            cells[r] += sep + std::to_string(cell);
            numbers[r] += sep + std::to_string(number);
        }
    }
    std::string text;
    for (int r = 0; r < 8; ++r) text += eggs[r] + ";" + cells[r] + ";" + numbers[r] + "\n";
    if (!oddsLine.empty()) text += ",;,;,;" + oddsLine + "\n";
    return text;
}

inline flower::LevelFile levelFile(const std::vector<std::string>& topFirst, const std::string& oddsLine = "") {
    return flower::LevelFile::parse(levelText(topFirst, oddsLine));
}

}  // namespace flower_test
