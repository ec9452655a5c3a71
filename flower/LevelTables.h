#pragma once
// The compiled-in rules of every flower level that its level file does not hold: goal, score target,
// budget, flowers to collect and power buttons, with the gate thresholds and the two star counters.
// `ScoreBoardLayer` derives from this class, so its readers write `ScoreBoardLayer::arr_TargetType`.

namespace flower {

/// Goals (`arr_TargetType`).
enum Goal { kScoreGoal = 1, kCollectGoal = 2 };
/// Budget kinds (`arr_LevelType[..][0]`).
enum Budget { kTimeBudget = 1, kMoveBudget = 2 };

/// Flower kind indexes of the collect rows, the collect slots and the creation tallies.
constexpr int kFirstHardKind = 8;  ///< 8, 9, 10: hard flowers of hardness 1, 2, 3
constexpr int kNoFlowerKind = 11;
constexpr int kKindCount = 12;

/// Power button ids (`arr_CurrentPowers`).
enum PowerId { kHammer = 1, kRowPowerId = 2, kColumnPowerId = 3, kBombPowerId = 4, kCrossPowerId = 5, kSameNumberPowerId = 6 };

constexpr int kTableRows = 150;
constexpr int kPowerSlots = 5;
constexpr int kPlayableLevels = 50;

}  // namespace flower

class LevelTables {
public:
    static const int arr_TargetType[flower::kTableRows];
    static const int arr_ScoreTarget[flower::kTableRows];
    /// {kind, amount}: kind 1 seconds, kind 2 moves.
    static const int arr_LevelType[flower::kTableRows][2];
    static const int arr_EggTarget[flower::kTableRows][flower::kKindCount];
    /// Read at row L (the level number itself) for level L.
    static const int (&arr_CurrentPowers)[flower::kTableRows][flower::kPowerSlots];
    static const int starsToOpenGate[3];
    /// Best-score stars of all levels; the level map recomputes it when it is built.
    static int totalStar;
    /// Stars earned so far in the level being played.
    static int levelStar;

    // Row lookups for level L; a level without a row reads as a score level with no target,
    // no budget, nothing to collect and no power buttons.
    static bool hasRow(int level) { return level >= 1 && level <= flower::kTableRows; }
    static int goal(int level);
    static int scoreTarget(int level);
    static int budgetKind(int level);
    static int budgetAmount(int level);
    static int collectCount(int level, int kind);
    /// Sum of the level's collect counts over kinds 0..9 (the score board's target total).
    static int collectTotal(int level);
    /// Power id of button slot 0..4 (row L of the power table); 0 when there is none.
    static int powerButton(int level, int slot);

    /// Stars of a stored best score: a score level counts from its target (1, 1.25 and 1.5 times it,
    /// truncated), a collect level from 100000, 125000 and 150000.
    static int starsForBest(int level, int best);
    /// Store key of a power's stock ("power_hammer", ...); null for an unknown id.
    static const char* powerStockKey(int powerId);
    /// Music id of the level's play scene.
    static int musicForLevel(int level);
};
