/*
 * Keeps a level's tallies without touching the screen. setLevel must run first, as it loads the
 * goal that decides which counting method has any effect. Collect levels get their new stars from
 * the counting call itself, score levels from a separate call after the points are added.
 */
#include "flower/ScoreModel.h"

#include "flower/BoardModel.h"
#include "flower/LevelTables.h"

namespace flower {

// Starts from a fresh model, so slots, tallies and stars of the previous level cannot leak in.
void ScoreModel::setLevel(int lv) {
    *this = ScoreModel();
    level = lv;
    targetType = LevelTables::goal(lv);
    levelType = LevelTables::budgetKind(lv);
    budgetLeft = LevelTables::budgetAmount(lv);
    if (isScoreLevel()) scoreTarget = LevelTables::scoreTarget(lv);
    if (isCollectLevel()) {
        for (int k = 0; k < kNoFlowerKind - 1; ++k) {
            const int t = LevelTables::collectCount(lv, k);
            if (t <= 0) continue;
            slots.push_back({k, t, 0});
            targetTotal += t;
        }
    }
}

int ScoreModel::setCurrentScore(int chain, int count) {
    if (!isScoreLevel() || count <= 0) return 0;
    // Chain 3 with 4 flowers gives 1.6 x 4 x 500 = 3200; chain 1 has factor 1.
    float factor = 1.0f + 0.3f * float(chain - 1);
    factor = factor * float(count);
    factor = factor * 500.0f;
    const int added = int(factor);
    currentScore += added;
    return added;
}

// The checks run upward and each sees the star just set, so one big jump can earn all three. For a
// target of 1000 the limits are 1000, 1250 and 1500.
std::vector<int> ScoreModel::raiseScoreStars() {
    std::vector<int> earned;
    if (levelStar < 1 && currentScore >= scoreTarget) earned.push_back(levelStar = 1);
    if (levelStar <= 1 && currentScore >= int(scoreTarget * 1.25)) earned.push_back(levelStar = 2);
    if (levelStar < 3 && currentScore >= int(scoreTarget * 1.5)) earned.push_back(levelStar = 3);
    return earned;
}

std::vector<int> ScoreModel::updteEggScore(const Flower& f) {
    std::vector<int> earned;
    if (!isCollectLevel()) return earned;
    for (CollectSlot& s : slots) {
        const bool matches = s.isHard() ? f.type == kHardEgg && f.hardness == s.kind - 7
                                        : f.type != kHardEgg && f.number == s.kind + 1;
        if (!matches) continue;
        // A slot's surplus stays out of this tally, so it cannot make up for another slot that is
        // short.
        if (s.collected < s.target) ++collectedTally;
        ++s.collected;
        ++collectedTotal;
    }
    // Surplus does count for stars two and three: with 20 to collect they need 25 and 30 in total,
    // once every slot is full.
    if (collectedTally >= targetTotal) {
        if (levelStar < 1) earned.push_back(levelStar = 1);
        if (levelStar <= 1 && collectedTotal >= 1.25 * targetTotal) earned.push_back(levelStar = 2);
        if (levelStar < 3 && collectedTotal >= 1.5 * targetTotal) earned.push_back(levelStar = 3);
    }
    return earned;
}

bool ScoreModel::targetMet() const {
    if (isScoreLevel()) return currentScore >= scoreTarget;
    if (isCollectLevel()) return collectedTally >= targetTotal;
    return false;
}

float ScoreModel::starBarPercent() const {
    const int reached = isScoreLevel() ? currentScore : collectedTotal;
    const int target = isScoreLevel() ? scoreTarget : targetTotal;
    // A level without a target shows its bar full.
    const float share = target > 0 ? float(reached) / float(target) * 46.0f : 46.0f * 1.5f;
    // Exactly at the target the bar stands near 70.7, at one and a half times the target at 86.
    return float(share / 1.5 + 40);
}

// Surplus lifts the result above 100000: 25 collected of 20 gives 125000.
int ScoreModel::collectWinScore() const {
    if (targetTotal <= 0) return 0;
    return int(float(collectedTotal) / float(targetTotal) * 100000.0f);
}

}  // namespace flower
