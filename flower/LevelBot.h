#pragma once
// A greedy player of the turn model, for checking that our level files are winnable and fair: for
// each column it plays the drop out on a copy (with randomness of its own, so it cannot see what is
// coming) and takes the column that gains most toward the goal without losing the level. It uses
// no powers.

#include <vector>

namespace flower {

struct BotGame {
    bool won = false;
    int score = 0;        ///< the score, or the collected tally on a collect level
    int target = 0;       ///< the score target, or the collect target total
    int movesLeft = 0;
    int drops = 0;
    bool overflowed = false;  ///< lost for room: a flower pushed over the top
};

struct LevelCheck {
    int level = 0;
    int seeds = 0;
    int wins = 0;
    double meanShare = 0;      ///< mean of score / target (1 = reached)
    double meanMovesLeft = 0;  ///< over the won games
    int overflows = 0;         ///< games lost for room
    int wonBeforeADrop = 0;    ///< games the rows of the start alone won
};

/// One game of the level, the model's generator seeded with `seed`.
BotGame playLevel(int level, long seed);
/// `seeds` games of the level with seeds 1..seeds.
LevelCheck checkLevel(int level, int seeds);

}  // namespace flower
