// Every grid level can be won: a breadth-first search over the hero's steps, each answered by the
// enemy as the rules say, finds a winning line, and the line found wins when played again.

#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <string>
#include <tuple>
#include <vector>

#include "grid/GridBoard.h"

namespace {

// The shortest winning line of steps (hero cells), or an empty list when none exists.
std::vector<int> shortestWin(const GridLevels::GridLevel& level) {
    using Key = std::tuple<int, int, bool>;  // hero, enemy, door open
    const GridBoard start(level);
    std::map<Key, std::pair<Key, int>> cameFrom;  // state -> (previous state, step)
    std::map<Key, GridBoard> boards;
    const Key first{start.heroPos, start.enemyPos, start.doorOpen};
    boards.emplace(first, start);
    std::queue<Key> open;
    open.push(first);
    auto line = [&](Key k, int last) {
        std::vector<int> steps{last};
        for (auto it = cameFrom.find(k); it != cameFrom.end(); it = cameFrom.find(k)) {
            steps.insert(steps.begin(), it->second.second);
            k = it->second.first;
        }
        return steps;
    };
    while (!open.empty()) {
        const Key k = open.front();
        open.pop();
        const GridBoard here = boards.at(k);
        for (const GridBoard::Arrow& a : here.arrows()) {
            GridBoard next = here;
            if (next.playTurn(a.cell).has(GridBoard::EventKind::Won)) return line(k, a.cell);
            if (next.isGameOver) continue;
            const Key n{next.heroPos, next.enemyPos, next.doorOpen};
            if (boards.emplace(n, next).second) {
                cameFrom.emplace(n, std::make_pair(k, a.cell));
                open.push(n);
            }
        }
    }
    return {};
}

// Fewest steps to win each level 1..48 under the rules as they stand.
constexpr int kShortest[GridLevels::LEVELS] = {7,  6,  10, 11, 6,  9,  21, 20, 10, 24, 25, 12, 13, 28, 18, 17,
                                               11, 22, 6,  9,  38, 35, 45, 12, 13, 20, 12, 24, 8,  23, 10, 19,
                                               10, 14, 29, 9,  22, 13, 11, 7,  15, 8,  23, 18, 28, 15, 24, 25};

}  // namespace

TEST(GridWinnableTest, EveryLevelHasAWinningLine) {
    for (int n = 1; n <= GridLevels::LEVELS; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const std::vector<int> steps = shortestWin(*GridLevels::level(n));
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(int(steps.size()), kShortest[n - 1]);
        // Played again from the start, every step is an arrow, nothing is lost, the last one wins.
        GridBoard b(*GridLevels::level(n));
        for (size_t i = 0; i < steps.size(); ++i) {
            ASSERT_TRUE(b.arrows().contains(steps[i])) << "step " << i;
            const GridBoard::Report r = b.playTurn(steps[i]);
            EXPECT_FALSE(r.has(GridBoard::EventKind::Lost) || r.has(GridBoard::EventKind::Bomb)) << "step " << i;
            EXPECT_EQ(r.has(GridBoard::EventKind::Won), i + 1 == steps.size()) << "step " << i;
        }
        EXPECT_EQ(b.heroPos, b.doorPos);
        EXPECT_EQ(b.collectedCount, 1);
    }
}

TEST(GridWinnableTest, TheTutorialPathWinsLevelFive) {
    GridBoard b(*GridLevels::level(5));
    const int path[] = {31, 25, 19, 18, 12, 6};
    for (int cell : path) {
        ASSERT_FALSE(b.isGameOver) << cell;
        b.playTurn(cell);
    }
    EXPECT_TRUE(b.isGameOver);
    EXPECT_EQ(b.heroPos, 6);
    EXPECT_EQ(int(std::size(path)), kShortest[4]);
}

TEST(GridWinnableTest, ABoardWithTheDoorWalledInHasNoWinningLine) {
    // The search can fail: the door on cell 0 is walled off from both its neighbours. The enemy
    // is boxed into its corner, so with the door's walls gone the level is won.
    GridLevels::GridLevel l{};
    l.walls[30] = GridLevels::WALL_RIGHT;
    l.walls[24] = GridLevels::WALL_BOTTOM;
    l.walls[0] = GridLevels::WALL_RIGHT;
    l.walls[6] = GridLevels::WALL_TOP;
    l.hero = 35;
    l.enemy = 30;
    l.wumblet = 20;
    l.door = 0;
    EXPECT_TRUE(shortestWin(l).empty());
    l.walls[0] = l.walls[6] = GridLevels::WALL_NONE;
    EXPECT_FALSE(shortestWin(l).empty());
}
