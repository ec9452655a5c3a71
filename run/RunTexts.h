#pragma once
// Texts and tables of the run game's menus: the mode screen's locks and rule texts, the result
// popup's title and best, and the best-scores rows.

#include <string>
#include <utility>
#include <vector>

namespace run {

/// "Arcade Mode" ... "Rush Mode"; "" for any other mode.
const char* modeTitle(int mode);
/// The information popup's rules of a mode 1..5; "" otherwise.
const char* modeRules(int mode);

/// The map's XP level a mode needs: Arcade 0, Classic 2, Zen 5, Relay 7, Rush 10 (others 0).
int unlockLevel(int mode);
/// The locks hold only for a host version code above 10.
bool locksInForce(int versionCode);
/// "Unlocks at Xp %d".
std::string unlockText(int level);

/// The result popup's best: "Best : %0.3f" in Classic and Rush, else "Best : %d" of the whole part.
std::string bestText(int mode, float best);

/// The best-scores rows from the top: Arcade, Classic 3, 2, 1, Zen 3, 2, 1, Relay 3, 2, 1, Rush.
std::vector<std::pair<int, int>> bestRows();

struct BestRowText {
    std::string score;
    std::string detail;
    bool scoreCentred = false;  ///< Arcade and Rush: the score label sits at mid height
    bool scoreSmaller = false;  ///< Rush with a best: the label at 0.9
};
/// A row's texts; a best whose whole part is 0 counts as none.
BestRowText bestRowText(int mode, int difficulty, float best);

}  // namespace run
