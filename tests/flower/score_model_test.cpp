// The score board's tallies: points in single precision, the stars of both goals, the collect slots.

#include <gtest/gtest.h>

#include "flower/BoardModel.h"
#include "flower/ScoreModel.h"

using namespace flower;

namespace {
// A plain flower is matched to a slot by its number: number 1 belongs to kind 0.
Flower plain(int n) {
    Flower f;
    f.type = kPlainEgg;
    f.number = n;
    return f;
}
// A hard flower is matched by its hardness, so no number is set.
Flower hard(int h) {
    Flower f;
    f.type = kHardEgg;
    f.hardness = h;
    return f;
}
}  // namespace

// The factor is 0.7 plus 0.3 for each chain step, times the count, times 500, cut to a whole
// number. Chain 4 with a count of 10 gives 1.9 x 10 x 500 = 9500. The arithmetic must stay in
// float, since double shifts some rows by a point.
TEST(ScoreModel, PointsFollowTheChainInSinglePrecision) {
    ScoreModel s;
    s.setLevel(1);  // a score level, target 25000
    const struct {
        int chain, count, points;
    } cases[] = {
        {0, 1, 350}, {0, 2, 700},
        {0, 3, 1050},  // 0.7f x 3 x 500 = 1050 (1049 in double precision)
        {1, 3, 1500},
        {2, 3, 1949},  // 1.3f x 3 x 500 = 1949.9999 (1950 in double precision)
        {3, 1, 800}, {4, 10, 9500}, {1, 1, 500},
        {2, 0, 0}, {2, -2, 0},  // a count of 0 or less adds nothing
    };
    for (const auto& c : cases) {
        // The score keeps growing over the rows, so each row compares the returned points with the
        // difference it made.
        const int before = s.currentScore;
        EXPECT_EQ(s.setCurrentScore(c.chain, c.count), c.points) << c.chain << " x " << c.count;
        EXPECT_EQ(s.currentScore - before, c.points);
    }
    ScoreModel collect;
    collect.setLevel(4);
    EXPECT_EQ(collect.setCurrentScore(1, 3), 0) << "collect levels score nothing";
    EXPECT_EQ(collect.currentScore, 0);
}

TEST(ScoreModel, AFirstStepOfThreeScores3600AndMovesTheBar) {
    ScoreModel s;
    s.setLevel(1);
    for (int n = 1; n <= 3; ++n) s.setCurrentScore(0, n);
    s.setCurrentScore(1, 3);
    EXPECT_EQ(s.currentScore, 3600);
    EXPECT_FLOAT_EQ(s.starBarPercent(), float(3600.0f / 25000.0f * 46.0f / 1.5 + 40));
}

// raiseScoreStars returns just the stars newly reached since its last call. 47499 is one point
// short of the second star, so it yields the first alone.
TEST(ScoreModel, ScoreStarsAtTheTargetAndItsTruncatedMultiples) {
    ScoreModel s;
    s.setLevel(5);  // target 38000: stars at 38000, 47500, 57000
    s.currentScore = 37999;
    EXPECT_TRUE(s.raiseScoreStars().empty());
    s.currentScore = 47499;
    EXPECT_EQ(s.raiseScoreStars(), (std::vector<int>{1}));
    EXPECT_TRUE(s.raiseScoreStars().empty()) << "a star comes once";
    s.currentScore = 57000;
    EXPECT_EQ(s.raiseScoreStars(), (std::vector<int>{2, 3}));
    ScoreModel jump;
    jump.setLevel(5);
    jump.currentScore = 60000;
    EXPECT_EQ(jump.raiseScoreStars(), (std::vector<int>{1, 2, 3})) << "one big step lights all three";
    EXPECT_TRUE(jump.targetMet());
}

// Every matching flower raises its slot and the total, while the tally stops at each slot's
// target. That keeps a surplus of one kind from standing in for another that is missing.
TEST(ScoreModel, CollectSlotsCountTheirKindsAndStopCountingAtTheirTarget) {
    ScoreModel s;
    s.setLevel(8);  // 0: 5, 2: 5, 3: 5, 4: 5
    ASSERT_EQ(s.slots.size(), 4u);
    EXPECT_EQ(s.targetTotal, 20);
    for (int i = 0; i < 5; ++i) s.updteEggScore(plain(1));
    EXPECT_EQ(s.slots[0].collected, 5);
    EXPECT_TRUE(s.slots[0].reached());
    EXPECT_EQ(s.collectedTally, 5);
    s.updteEggScore(plain(1));
    EXPECT_EQ(s.slots[0].collected, 6) << "shows 6/5";
    EXPECT_EQ(s.collectedTally, 5) << "a sixth adds nothing to the tally";
    EXPECT_EQ(s.collectedTotal, 6);
    s.updteEggScore(plain(2));  // kind 1: no slot
    EXPECT_EQ(s.collectedTotal, 6);
    Flower power = plain(3);
    power.type = kRowEgg;
    s.updteEggScore(power);
    EXPECT_EQ(s.slots[1].collected, 1) << "power flowers count by their number";
    EXPECT_FALSE(s.targetMet());
}

// The slot of kind 8 takes hard flowers of hardness 1; one of hardness 2 matches no slot and
// changes nothing.
TEST(ScoreModel, HardSlotsCountHardFlowersOfTheirHardness) {
    ScoreModel s;
    s.setLevel(26);  // 0: 3, 1: 3, 3: 3, 8: 5
    ASSERT_EQ(s.slots.size(), 4u);
    ASSERT_TRUE(s.slots[3].isHard());
    for (int i = 0; i < 5; ++i) s.updteEggScore(hard(1));
    s.updteEggScore(hard(2));
    EXPECT_EQ(s.slots[3].collected, 5);
    EXPECT_EQ(s.collectedTally, 5);
    s.updteEggScore(hard(1));
    EXPECT_EQ(s.collectedTotal, 6) << "a sixth crack counts in the total";
    EXPECT_EQ(s.collectedTally, 5) << "but not in the tally";
}

// Stars depend on two numbers: the tally must be complete at 8, and the total must then reach 10
// for the second star and 12 for the third.
TEST(ScoreModel, CollectStarsNeedTheTallyCompleteAndMore) {
    ScoreModel s;
    s.setLevel(12);  // 0: 2, 1: 2, 2: 2, 4: 2 -> total 8; 1.25 x = 10, 1.5 x = 12
    std::vector<int> stars;
    auto add = [&](int n) {
        for (int k : s.updteEggScore(plain(n))) stars.push_back(k);
    };
    for (int i = 0; i < 4; ++i) add(1);  // 4 collected, tally 2
    EXPECT_TRUE(stars.empty()) << "more than the total of one kind is not the tally";
    // These five bring the total to 9 but the tally just to 7, because one flower of kind 4 is
    // still missing. The next one makes them 10 and 8, which lights two stars at once.
    add(2), add(2), add(3), add(3), add(5);
    EXPECT_TRUE(stars.empty());
    add(5);
    EXPECT_EQ(stars, (std::vector<int>{1, 2})) << "tally complete with 10 collected";
    add(5);
    add(5);
    // The list gathers the stars of all the steps, so this also shows that none was reported
    // twice.
    EXPECT_EQ(stars, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(s.targetMet());
    EXPECT_EQ(s.collectWinScore(), 150000);
}
