// The throwing game's tables and throw maths.

#include <gtest/gtest.h>

#include "hub/CatchRules.h"

using eng::Vec2;

// One row per kind. The text carries no sign, so direction shows only in mirrored, which must
// agree with wind < 0; calm kind 1 therefore counts as not mirrored.
struct WindCase {
    int kind;
    float wind;
    int streaks;
    const char* text;
    bool mirrored;
};

class KindWindTest : public ::testing::TestWithParam<WindCase> {};

TEST_P(KindWindTest, WindStreaksAndLabelPerKind) {
    const WindCase& c = GetParam();
    const catching::Kind* k = catching::kind(c.kind);
    ASSERT_NE(k, nullptr);
    EXPECT_FLOAT_EQ(k->wind, c.wind);
    EXPECT_EQ(catching::streaksFor(k->wind).count, c.streaks);
    EXPECT_EQ(catching::windText(k->wind), c.text);
    EXPECT_EQ(k->wind < 0, c.mirrored);
    EXPECT_EQ(k->picture == nullptr, c.kind == 2 || c.kind == 4);
}

// Streak counts depend on direction as well as strength: 2.1, 3.2 and 3.8 give 15, -2.2 to -4 give
// 7, and both -4.5 and 5 give 10.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KindWindTest,
    ::testing::Values(WindCase{1, 0, 0, "0.0", false}, WindCase{2, 2.1f, 15, "2.1", false},
                      WindCase{3, -2.2f, 7, "2.2", true}, WindCase{4, -3, 7, "3.0", true},
                      WindCase{5, 3.2f, 15, "3.2", false}, WindCase{6, -3.5f, 7, "3.5", true},
                      WindCase{7, 3.8f, 15, "3.8", false}, WindCase{8, -4, 7, "4.0", true},
                      WindCase{9, -4.5f, 10, "4.5", true}, WindCase{10, 5, 10, "5.0", false},
                      WindCase{11, -4, 7, "4.0", true}, WindCase{12, 5, 10, "5.0", false},
                      WindCase{13, 5, 10, "5.0", false}, WindCase{14, 5, 10, "5.0", false},
                      WindCase{15, 5, 10, "5.0", false}));

TEST(CatchRulesTest, OnlyKindsOneToFifteen) {
    EXPECT_EQ(catching::kind(0), nullptr);
    EXPECT_EQ(catching::kind(16), nullptr);
    EXPECT_STREQ(catching::kind(11)->picture, "graphic/wumblet 011.png");
    EXPECT_STREQ(catching::kind(2)->atlas, "catch wumblet/spoon0.8.atlas");
}

TEST(CatchRulesTest, StreakDirectionsAndCrossings) {
    auto right = catching::streaksFor(1.5f);
    EXPECT_FLOAT_EQ(right.fromX, -0.8f);
    EXPECT_FLOAT_EQ(right.toX, 1.5f);
    EXPECT_FLOAT_EQ(right.crossing, 2.0f);
    auto left = catching::streaksFor(-4.5f);
    EXPECT_FLOAT_EQ(left.fromX, 1.5f);
    EXPECT_FLOAT_EQ(left.toX, 0);
    EXPECT_FLOAT_EQ(left.crossing, 1.2f);
}

TEST(CatchRulesTest, BallIconsTwoRowsSecondStartsOneSlotRight) {
    EXPECT_EQ(catching::ballIconPlace(0), Vec2(0.6f, 0.06f));
    // Slots are 0.04 apart: slot 5 ends the first row at 0.6 + 5 * 0.04 = 0.8. Slot 6 opens the
    // second row at 0.64 instead of 0.6, so slot 9 lands on 0.64 + 3 * 0.04 = 0.76.
    EXPECT_FLOAT_EQ(catching::ballIconPlace(5).x, 0.8f);
    EXPECT_FLOAT_EQ(catching::ballIconPlace(6).x, 0.64f);
    EXPECT_FLOAT_EQ(catching::ballIconPlace(6).y, 0.02f);
    EXPECT_FLOAT_EQ(catching::ballIconPlace(9).x, 0.76f);
}

TEST(CatchRulesTest, StraightUpSwipeReaches055WidthWhateverItsLength) {
    const Vec2 ball(384, 102.4f);
    for (float rise : {60.0f, 102.4f, 400.0f}) {
        auto t = catching::throwTarget(ball, ball + Vec2(0, rise), 768);
        ASSERT_TRUE(t);
        EXPECT_NEAR(t->x, 384, 1e-3);
        EXPECT_NEAR(t->y, 102.4f + 0.55f * 768, 1e-2);
    }
    // The swipe is scaled until its vertical part is 0.55 * 768 = 422.4, and x grows by the same
    // factor: 50 * 4.224 = 211.2, so the target x is 595.2.
    auto slanted = catching::throwTarget(ball, ball + Vec2(50, 100), 768);
    EXPECT_NEAR(slanted->x, 384 + 50 * 0.55f * 768 / 100, 1e-2);
}

TEST(CatchRulesTest, OnlyARisingSwipeFromTheBallAboveItsCentreThrows) {
    const Vec2 ball(384, 102.4f);
    const float h = 1024;
    // The least rise is 5 % of the height, 51.2 here, so 60 passes and 51 just fails.
    EXPECT_TRUE(catching::isThrow(true, ball, ball + Vec2(0, 60), ball, h));
    EXPECT_FALSE(catching::isThrow(false, ball, ball + Vec2(0, 60), ball, h));  // not started on the ball
    EXPECT_FALSE(catching::isThrow(true, ball, ball + Vec2(0, 51), ball, h));   // rises less than 5 %
    EXPECT_FALSE(catching::isThrow(true, ball, ball - Vec2(0, 60), ball, h));   // downward
    // Started low on the ball and released still below its centre: no throw (no mirrored throw).
    Vec2 low = ball - Vec2(0, 80);
    // This swipe rises 70, from 22.4 to 92.4, which is more than 51.2. Only its end below the
    // ball's centre at 102.4 rejects it.
    EXPECT_FALSE(catching::isThrow(true, low, ball - Vec2(0, 10), ball, h));
    // A level swipe has no vertical part to scale by, so the result is empty instead of a division
    // by zero.
    EXPECT_FALSE(catching::throwTarget(ball, ball + Vec2(30, 0), 768).has_value());  // dy = 0
}
