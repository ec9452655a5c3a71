// The map's pure rules: spawner draws and places, wandering, XP refresh, wheel countdown text.

#include <gtest/gtest.h>

#include "hub/MapRules.h"
#include "support/stage.h"

using eng::Vec2;

// Feeds the map's pure rules fixed inputs and compares the values they return, with no map scene
// run. The spawner cases control the random source: one counts draws, one scripts them and one
// seeds them, because both the results and the number and order of draws are part of the rule. The
// XP cases go through the store instead, writing keys before a refresh and checking the returned
// state and the saved keys after it. Wander steps and countdown text are plain functions of their
// arguments.
TEST(SpawnRuleTest, AFullMapCreatesNothingAndDrawsNothing) {
    eng::test::Stage stage;
    eng::sys::resetRandomDrawCount();
    spawn::Tick t = spawn::tick(spawn::Counts{3, 3, 5, 1, 1}, spawn::Caps{});
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(eng::sys::randomDrawCount(), 0u);
}

TEST(SpawnRuleTest, DrawOrderIsKindsThenTwoDrawsPerItemInPlacementOrder) {
    eng::test::Stage stage;
    // Scripted draws: 5 monster kinds, then (r1, r2) pairs.
    std::vector<long> draws = {0, 6, 2, 3, 4};
    // Thirteen items are placed (5 monsters, 3 balls, 3 coins, 1 gift, 1 bottle) at two draws
    // each, so with the 5 kinds the script holds 31 draws.
    for (int i = 0; i < 13; ++i) {
        draws.push_back(10 + i);   // r1 (y)
        draws.push_back(100 + i);  // r2 (x)
    }
    size_t next = 0;
    // at() throws if the tick draws more often than scripted, and the check of next below catches
    // a tick that draws less.
    eng::sys::setRandomSource([&] { return draws.at(next++); });
    spawn::Tick t = spawn::tick(spawn::Counts{}, spawn::Caps{});
    EXPECT_EQ(next, draws.size());
    ASSERT_EQ(t.monsters.size(), 5u);
    // Kind 0 becomes 1; 6 mod 5 = 1.
    EXPECT_EQ(t.monsters[0].kind, 1);
    EXPECT_EQ(t.monsters[1].kind, 1);
    EXPECT_EQ(t.monsters[2].kind, 2);
    // First monster: r1 = 10, r2 = 100 -> x (100 % 65 + 20)/100, y (10 % 65 + 20)/100.
    EXPECT_FLOAT_EQ(t.monsters[0].place.x, (100 % 65 + 20) / 100.0f);
    EXPECT_FLOAT_EQ(t.monsters[0].place.y, 0.30f);
    ASSERT_EQ(t.balls.size(), 3u);
    // The first ball is the sixth item placed, after five monsters, so its r2 is 105: 105 % 65 +
    // 20 = 60, giving 0.60.
    EXPECT_FLOAT_EQ(t.balls[0].x, (105 % 65 + 20) / 100.0f);
    ASSERT_EQ(t.coins.size(), 3u);
    EXPECT_FLOAT_EQ(t.coins[0].x, (108 % 80) / 100.0f);  // coins: 0..79 %
    EXPECT_FLOAT_EQ(t.coins[0].y, (18 % 80) / 100.0f);
    EXPECT_EQ(t.gifts.size(), 1u);
    EXPECT_EQ(t.bottles.size(), 1u);
    // The bottle comes last, as item 12 counting from 0, so its r1 is 22 and y is 0.42.
    EXPECT_FLOAT_EQ(t.bottles[0].y, (22 % 65 + 20) / 100.0f);
}

TEST(SpawnRuleTest, PlacesStayInTheirBands) {
    eng::test::Stage stage;
    eng::sys::srand48(99);
    for (int round = 0; round < 200; ++round) {
        spawn::Tick t = spawn::tick(spawn::Counts{}, spawn::Caps{10, 3, 1});
        for (const auto& m : t.monsters) {
            EXPECT_GE(m.kind, 1);
            EXPECT_LE(m.kind, 9);
            EXPECT_GE(m.place.x, 0.2f);
            // The remainder of 65 runs from 0 to 64, so adding 20 gives 20 to 84 hundredths.
            EXPECT_LE(m.place.x, 0.84f);
        }
        for (const auto& c : t.coins) {
            EXPECT_GE(c.x, 0.0f);
            EXPECT_LE(c.x, 0.79f);
        }
    }
}

TEST(SpawnRuleTest, WanderStepsCoverEightDirectionsAndIndexFourStands) {
    // x is i / 3 % 3 - 1 and y is i % 3 - 1; index 9 wraps round to the step of index 0.
    const Vec2 expected[10] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 0}, {0, 1}, {1, -1}, {1, 0}, {1, 1}, {-1, -1}};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(spawn::wanderStep(i), expected[i]) << i;
    EXPECT_TRUE(spawn::insideWanderBox(Vec2(140, 350), 2048, 2048));
    // Both edges belong to the box: the margins are 140 at the sides and 350 at top and bottom, so
    // 2048 - 140 = 1908 and 2048 - 350 = 1698.
    EXPECT_TRUE(spawn::insideWanderBox(Vec2(1908, 1698), 2048, 2048));
    EXPECT_FALSE(spawn::insideWanderBox(Vec2(139.5f, 500), 2048, 2048));
    EXPECT_FALSE(spawn::insideWanderBox(Vec2(500, 1699), 2048, 2048));
}

struct XpCase {
    int score, target, level;
    int wantLevel, wantScore, wantTarget;
};

class XpRefreshTest : public ::testing::TestWithParam<XpCase> {};

TEST_P(XpRefreshTest, AtMostOneLevelPerRefreshAndNoCarryOver) {
    eng::test::Stage stage;
    const XpCase& c = GetParam();
    stage.store()->setIntegerForKey("scoreincrease", c.score);
    stage.store()->setIntegerForKey("setProgressLevel", c.target);
    stage.store()->setIntegerForKey("islevels", c.level);
    xp::State s = xp::refresh();
    EXPECT_EQ(s.level, c.wantLevel);
    EXPECT_EQ(s.score, c.wantScore);
    EXPECT_EQ(s.target, c.wantTarget);
    // The new level is saved under a different key from the one it was seeded through.
    EXPECT_EQ(stage.store()->getIntegerForKey("key_upgrade_level"), c.wantLevel);
    EXPECT_EQ(stage.store()->getIntegerForKey("scoreincrease"), c.wantScore);
}

INSTANTIATE_TEST_SUITE_P(Cases, XpRefreshTest,
                         ::testing::Values(XpCase{0, 5, 1, 1, 0, 5}, XpCase{4, 5, 1, 1, 4, 5},
                                           XpCase{5, 5, 1, 2, 0, 10},
                                           XpCase{12, 10, 2, 3, 0, 15}));  // the surplus is dropped

TEST(XpRefreshTest, FreshStoreIsLevelOneAtZeroOfFive) {
    eng::test::Stage stage;
    xp::State s = xp::refresh();
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(s.target, 5);
    EXPECT_FLOAT_EQ(xp::percent(s), 0);
}

TEST(WheelRuleTest, CountdownText) {
    EXPECT_EQ(wheel::countdownText(1), "00:00:01");
    // 43199 is one second short of twelve hours.
    EXPECT_EQ(wheel::countdownText(43199), "11:59:59");
    EXPECT_EQ(wheel::countdownText(3661), "01:01:01");
    // After a clock set back the countdown may show more than twelve hours; nothing is lost.
    EXPECT_EQ(wheel::countdownText(50000), "13:53:20");
}
