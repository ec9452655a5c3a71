#pragma once
// The score board's tallies: budget of moves or seconds, score and its stars on score levels, the
// collect slots and their tallies on collect levels. The play scene's turn model feeds it; the score
// board layer shows it; the win and game-over popups read it.

#include <vector>

namespace flower {

struct Flower;

struct CollectSlot {
    int kind = 0;       ///< kind index 0..9 (8 and 9: hard flowers of hardness 1 and 2)
    int target = 0;
    int collected = 0;  ///< not capped at the target
    bool isHard() const { return kind >= 8; }
    bool reached() const { return collected >= target; }
};

class ScoreModel {
public:
    /// The level's goal, budget, score target and collect slots (kinds 0..9 with a count above 0).
    void setLevel(int level);

    int level = 0;
    int targetType = 0;  ///< 1 score, 2 collect
    int levelType = 0;   ///< 1 seconds, 2 moves
    int budgetLeft = 0;
    int currentScore = 0;
    int scoreTarget = 0;
    std::vector<CollectSlot> slots;
    int collectedTally = 0;  ///< collections that count toward the targets
    int collectedTotal = 0;  ///< every collection of a slot's kind
    int targetTotal = 0;
    int levelStar = 0;       ///< stars earned in this level

    bool isScoreLevel() const { return targetType == 1; }
    bool isCollectLevel() const { return targetType == 2; }

    /// Adds int((1 + 0.3 (chain - 1)) x count x 500), computed in single precision, on score levels;
    /// a count of 0 or less adds nothing. Returns the points added.
    int setCurrentScore(int chain, int count);
    /// Score levels: the stars the score has now reached, each at most once; returns the new ones.
    std::vector<int> raiseScoreStars();
    /// Collect levels: counts the flower in every slot of its kind. Returns the new stars.
    std::vector<int> updteEggScore(const Flower& flower);
    /// The goal is met: the score reached its target, or every slot its own.
    bool targetMet() const;
    /// Where the star bar runs to: 40 % plus the share of the target reached x 46 / 1.5.
    float starBarPercent() const;
    /// int(collectedTotal / targetTotal x 100000) in single precision: a collect level's win score.
    int collectWinScore() const;
};

}  // namespace flower
