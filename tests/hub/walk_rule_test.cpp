// The map's walking table, row by row, and the energy bar's arithmetic.

#include <gtest/gtest.h>

#include <optional>

#include "hub/WalkRule.h"

using eng::Vec2;

namespace {
// Lower ends of the map offset. Both axes run from here up to 0, so x = 3 is past the right-hand
// bound and x = -1285 past the left one.
constexpr float kMinX = -1280, kMinY = -1024;
const Vec2 kCentre(384, 512);

// One row of the table. An empty expected value means the map does not move at all, which is
// different from a step of (0, 0). The name also becomes the gtest case name, so it must be unique
// and hold only letters, digits and underscores.
struct Row {
    const char* name;
    Vec2 offset;
    Vec2 touch;
    std::optional<Vec2> expected;
};

// Finger positions: right/left/above/below of the centre by 100 and 50 (so s = (-7, -3.5) etc.).
const Vec2 kRightUp(484, 562), kRightDown(484, 462), kLeftUp(284, 562), kLeftDown(284, 462);
// Fingers exactly on an axis through the centre, for the rows where one component has no sign to
// choose by.
const Vec2 kUp(384, 612), kDown(384, 412), kRight(484, 512);
}  // namespace

class WalkTableTest : public ::testing::TestWithParam<Row> {};

TEST_P(WalkTableTest, FirstMatchingRowGivesTheStep) {
    const Row& r = GetParam();
    auto got = walk::appliedStep(r.offset, kMinX, kMinY, r.touch, kCentre);
    // Both sides must agree on whether there is a step before either is dereferenced, hence the
    // ASSERT here and EXPECT for the components.
    ASSERT_EQ(got.has_value(), r.expected.has_value()) << r.name;
    if (got) {
        EXPECT_FLOAT_EQ(got->x, r.expected->x) << r.name;
        EXPECT_FLOAT_EQ(got->y, r.expected->y) << r.name;
    }
}

// The map moves against the finger. With kLeftUp the raw step is (7, -3.5): at x = 3 the +7 would
// lead further out, so only (0, -3.5) is left. With kRightUp it is (-7, -3.5): the -7 leads back
// in and stays, while the vertical part changes sign, giving (-7, 3.5). If y is out of range as
// well and x may not move, there is no step.
INSTANTIATE_TEST_SUITE_P(
    AllRows, WalkTableTest,
    ::testing::Values(
        // ox > 0
        Row{"pastRight_left_yAbove", Vec2(3, 2), kLeftUp, std::nullopt},
        Row{"pastRight_left_yBelow", Vec2(3, -1030), kLeftUp, std::nullopt},
        Row{"pastRight_left_yInside", Vec2(3, -10), kLeftUp, Vec2(0, -3.5f)},
        Row{"pastRight_right_yTop", Vec2(3, 0), kRightUp, Vec2(-7, 0)},
        Row{"pastRight_right_yInside_reversed", Vec2(3, -10), kRightUp, Vec2(-7, 3.5f)},
        Row{"pastRight_fingerOnAxis", Vec2(3, -10), kUp, std::nullopt},
        // ox < minX
        Row{"pastLeft_right_yAbove", Vec2(-1285, 2), kRightDown, std::nullopt},
        Row{"pastLeft_right_yInside", Vec2(-1285, -10), kRightDown, Vec2(0, 3.5f)},
        Row{"pastLeft_left_yTop", Vec2(-1285, 0), kLeftDown, Vec2(7, 0)},
        Row{"pastLeft_left_yInside_reversed", Vec2(-1285, -10), kLeftDown, Vec2(7, -3.5f)},
        Row{"pastLeft_fingerOnAxis", Vec2(-1285, -10), kDown, std::nullopt},
        // minX <= ox <= 0
        Row{"xInside_yAbove_fingerBelow", Vec2(-10, 3), kRightDown, Vec2(-7, 0)},
        Row{"xInside_yAbove_fingerAbove", Vec2(-10, 3), kRightUp, Vec2(-7, -3.5f)},
        Row{"xInside_yAbove_fingerLevel", Vec2(-10, 3), kRight, std::nullopt},
        Row{"xInside_yInside", Vec2(-10, -10), kLeftDown, Vec2(7, 3.5f)},
        Row{"xInside_yBelow_fingerAbove", Vec2(-10, -1030), kRightUp, Vec2(-7, 0)},
        Row{"xInside_yBelow_fingerBelow", Vec2(-10, -1030), kRightDown, Vec2(-7, 3.5f)},
        Row{"xInside_yBelow_fingerLevel", Vec2(-10, -1030), kRight, std::nullopt}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

TEST(WalkRuleTest, FingerRightOfTheCentreStepsLeftAndTurnsTo270) {
    // The offset lies well inside both ranges, so no bound changes the step and the plain rule is
    // seen.
    auto s = walk::appliedStep(Vec2(-300, -300), kMinX, kMinY, Vec2(484, 512), kCentre);
    ASSERT_TRUE(s);
    EXPECT_EQ(*s, Vec2(-7, 0));
    // A level finger to the right has angle 0: 360 - 0 - 90 = 270.
    EXPECT_FLOAT_EQ(*walk::avatarRotation(Vec2(484, 512), kCentre), 270);
    // 45 degrees up-right: (-7, -7); the rotation uses the map's own factor.
    EXPECT_EQ(*walk::appliedStep(Vec2(-300, -300), kMinX, kMinY, Vec2(484, 612), kCentre), Vec2(-7, -7));
    // The product is about 45.023, so the result is about 224.977. An exact conversion to degrees
    // would give 225, which is outside the tolerance; the factor must stay as it is for this to
    // pass.
    EXPECT_NEAR(*walk::avatarRotation(Vec2(484, 612), kCentre), 360 - 0.785398f * 57.3248f - 90, 1e-3);
    // Left of the centre adds 180.
    EXPECT_FLOAT_EQ(*walk::avatarRotation(Vec2(284, 512), kCentre), 90);
}

TEST(WalkRuleTest, TheBoundIsTestedBeforeTheStep) {
    // At x = 0 with the finger left, the map still moves to +7; from then only the vertical part.
    Vec2 o(0, -300);
    auto s = walk::appliedStep(o, kMinX, kMinY, Vec2(284, 512), kCentre);
    ASSERT_TRUE(s);
    // Applying the step leaves x at 7, one step past the bound of 0. The map can overshoot by that
    // much because only the offset before the step is compared.
    o += *s;
    EXPECT_EQ(o, Vec2(7, -300));
    auto next = walk::appliedStep(o, kMinX, kMinY, Vec2(284, 562), kCentre);
    ASSERT_TRUE(next);
    // From x = 7 the horizontal part is dropped, yet a step is still returned because y = -300 is
    // in range and the finger is not level.
    EXPECT_EQ(next->x, 0);
    EXPECT_EQ(walk::appliedStep(Vec2(7, 5), kMinX, kMinY, Vec2(284, 562), kCentre), std::nullopt);
}

TEST(WalkRuleTest, NoStepAndNoTurnAtTheExactCentre) {
    // A finger on the centre gives no direction, so both functions return an empty value and
    // callers must check before dereferencing.
    EXPECT_EQ(walk::appliedStep(Vec2(-5, -5), kMinX, kMinY, kCentre, kCentre), std::nullopt);
    EXPECT_EQ(walk::avatarRotation(kCentre, kCentre), std::nullopt);
    // Straight up or down is defined (no division by zero).
    EXPECT_TRUE(walk::avatarRotation(Vec2(384, 600), kCentre).has_value());
}

TEST(WalkRuleTest, BelowTheRangeWithNoWidthToScrollStaysStill) {
    // With a lower x bound of 0 the only allowed x is 0. The table's similar row, with room to
    // scroll, gives (-7, 0) for a finger above; here that sideways step is not possible and
    // nothing remains.
    EXPECT_EQ(walk::appliedStep(Vec2(0, -1030), 0, kMinY, Vec2(484, 612), kCentre), std::nullopt);
}

TEST(EnergyRuleTest, RestoreDrainAndRefill) {
    // Energy returns at one point per 3.6 s: 180 s add 50, so 40 becomes 90. After 216 s it is
    // exactly 100, and longer waits are capped there.
    EXPECT_FLOAT_EQ(energy::restore(40, 180), 90);
    EXPECT_FLOAT_EQ(energy::restore(40, 216), 100);
    EXPECT_FLOAT_EQ(energy::restore(40, 100000), 100);
    EXPECT_FLOAT_EQ(energy::restore(100, 0), 100);
    // Only the upper end is capped: 3600 s back take away 1000 points, so 10 becomes -990.
    EXPECT_LT(energy::restore(10, -3600), 0);  // a clock set back lowers it; the bar shows at least 0
    EXPECT_EQ(energy::drainSeconds(100), 90);
    EXPECT_EQ(energy::drainSeconds(50), 45);
    // Draining takes 0.9 s per point, cut to whole seconds, so a single point gives 0.
    EXPECT_EQ(energy::drainSeconds(1), 0);
    EXPECT_EQ(energy::refillSeconds(0), 360);
    // The inverse of restore: the missing 60 points take 60 * 3.6 = 216 s, the same time that
    // fills 40 up to 100 above.
    EXPECT_EQ(energy::refillSeconds(40), 216);
    EXPECT_EQ(energy::refillSeconds(100), 0);
}
