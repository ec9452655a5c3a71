// The ship dodger's pure rules: steering bands, bar colours and speeds, the clock, the ship's
// defences, collision passes, the best run and the shop's prices and ownership.

#include <gtest/gtest.h>

#include <deque>

#include "ship/ShipRules.h"

using eng::Rect;
using eng::Vec2;

namespace {

// With its origin at (0, 0) and the whole design size visible, the steering limits are plain
// fractions of the view: 0.03 and 0.97 of the width, 0.015 and 0.9 of the height.
const ship::SteerArea kFull{{0, 0}, {768, 1024}};

// The band is picked by where the ship is now, not by where the target lies, so a ship in the
// middle may jump past a limit in one move. A side band clamps x. If y is out of range too, the
// ship keeps its own y, and if y alone is out of range the whole move is refused: from (740, 500),
// target (700, 950) gives (740, 500). The top and bottom bands clamp y and leave x free. In a
// corner the side band wins, so y stays 10 there although the bottom limit is 15.36.
TEST(ShipSteering, EachBandHoldsTheTargetItsOwnWay) {
    // Limits on the full 768 x 1024 view: x 23.04 .. 744.96, y 15.36 .. 921.6.
    const float L = 23.04f, R = 744.96f, B = 15.36f, T = 921.6f;
    const struct {
        const char* where;
        Vec2 ship, target, expected;
    } cases[] = {
        {"middle: beyond every limit, used as it is", {384, 500}, {900, 1000}, {900, 1000}},
        {"right band: inside", {740, 500}, {700, 600}, {700, 600}},
        {"right band: past the right limit", {740, 500}, {800, 600}, {R, 600}},
        {"right band: past right and bottom", {740, 500}, {800, 10}, {R, 500}},
        {"right band: past right and top", {740, 500}, {800, 950}, {R, 500}},
        {"right band: inside x, above the top", {740, 500}, {700, 950}, {740, 500}},
        {"left band: inside", {30, 500}, {100, 600}, {100, 600}},
        {"left band: past the left limit", {30, 500}, {10, 600}, {L, 600}},
        {"left band: past left and bottom", {30, 500}, {10, 5}, {L, 500}},
        {"left band: inside x, below the bottom", {30, 500}, {100, 5}, {30, 500}},
        {"bottom band: y held, x free", {384, 16}, {900, 5}, {900, B}},
        {"bottom band: upwards free", {384, 16}, {400, 800}, {400, 800}},
        {"top band: y held", {384, 910}, {400, 1000}, {400, T}},
        {"top band: downwards free", {384, 910}, {400, 100}, {400, 100}},
        {"a corner is the side band's", {740, 10}, {800, 5}, {R, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const Vec2 p = ship::steer(c.ship, c.target, kFull);
        // The limits are float products such as 0.97 x 768, so they are compared with a tolerance
        // rather than exactly.
        EXPECT_NEAR(p.x, c.expected.x, 1e-3);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3);
    }
}

TEST(ShipSteering, LimitsAreCountedFromTheVisibleOrigin) {
    // A tall phone: 576 x 1024 visible at (96, 0); the right limit is 96 + 0.97 x 576.
    const ship::SteerArea tall{{96, 0}, {576, 1024}};
    // Limits taken from the full 768 width would let x 700 through, and leaving out the origin
    // would hold the ship at 558.72.
    const Vec2 held = ship::steer({650, 500}, {700, 500}, tall);
    EXPECT_NEAR(held.x, 654.72f, 1e-3);
    // At x 700 the design-width band (729.6) would not hold; the visible one does.
    const Vec2 free = ship::steer({384, 500}, {700, 500}, tall);
    EXPECT_EQ(free, Vec2(700, 500));
}

// Row and set are added to index a ring of ten colours: row 1 of set 9 is entry 10, which wraps to
// entry 0, red. A set outside 0..9 is not wrapped but treated as set 0: set 12 gives red, where
// wrapping to 2 would give green.
TEST(ShipBars, ColoursShiftByTheSpeedLevelAndFallTimesByLevel) {
    using C = eng::Color4B;
    const struct {
        int row, set;
        C colour;
    } cases[] = {
        {0, 0, {255, 0, 0, 255}},     {1, 0, {0, 0, 255, 255}},     {2, 0, {0, 255, 0, 255}},
        {0, 9, {50, 100, 255, 255}},  {1, 9, {255, 0, 0, 255}},     {2, 9, {0, 0, 255, 255}},
        {2, 8, {255, 0, 0, 255}},     {0, 7, {100, 255, 100, 255}}, {0, 12, {255, 0, 0, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(ship::barColour(c.row, c.set), c.colour) << c.row << "," << c.set;
    // A higher level means a longer fall, so level 0 is the fastest.
    EXPECT_FLOAT_EQ(ship::fallTime(0), 0.8f);
    EXPECT_FLOAT_EQ(ship::fallTime(1), 1.4f);
    EXPECT_FLOAT_EQ(ship::fallTime(2), 2.0f);
}

TEST(ShipBars, TheSpeedChangesEveryTenthTickCountedInASecondThatIsAMultipleOfTen) {
    std::deque<long> draws = {1, 4, 2, 5, 0};
    // The lambda takes from the shared deque, so what is left in it shows how many draws the rule
    // used. It must not be called on an empty deque; the list holds just enough values for the two
    // changes.
    auto draw = [&draws] {
        long v = draws.front();
        draws.pop_front();
        return v;
    };
    ship::SpeedRule rule;
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(rule.barTick(0, draw));
    // The 10th: 1 and 4 (both level 1) are drawn again until 2 differs.
    EXPECT_TRUE(rule.barTick(0, draw));
    EXPECT_EQ(rule.level(), 2);
    EXPECT_EQ(draws.size(), 2u);
    // Twelve ticks a second would be enough to reach a tenth tick if these seconds were counted.
    for (int s = 1; s <= 9; ++s)
        for (int i = 0; i < 12; ++i) EXPECT_FALSE(rule.barTick(s, draw));
    // The count runs on after a change instead of restarting, so the next change comes at 20.
    EXPECT_EQ(rule.lineTicks(), 10);
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(rule.barTick(10, draw));
    EXPECT_TRUE(rule.barTick(10, draw));  // 5 % 3 is the level it has: 0 is drawn next
    EXPECT_EQ(rule.level(), 0);
    EXPECT_TRUE(draws.empty());
}

// Each tick adds 30 to the sub-count. The tick that completes a second still shows the old second
// (0:990); the count then restarts at 1, not 0, so the next tick shows 1:31 and the second one
// ends at 991. Both take 33 ticks.
TEST(ShipClock, ShowsTheSubCountAndASecondIs33Ticks) {
    ship::RunClock clock;
    std::vector<ship::RunClock::Tick> ticks;
    for (int i = 0; i < 67; ++i) ticks.push_back(clock.tick());
    const struct {
        int tick, seconds, sub;
        bool second;
    } expected[] = {{1, 0, 30, false}, {32, 0, 960, false}, {33, 0, 990, true}, {34, 1, 31, false},
                    {65, 1, 961, false}, {66, 1, 991, true}, {67, 2, 31, false}};
    for (const auto& e : expected) {
        const auto& t = ticks[size_t(e.tick - 1)];
        EXPECT_EQ(t.shownSeconds, e.seconds) << "tick " << e.tick;
        EXPECT_EQ(t.shownSub, e.sub) << "tick " << e.tick;
        EXPECT_EQ(t.second, e.second) << "tick " << e.tick;
    }
    EXPECT_EQ(clock.seconds(), 2);
    // The argument is the speed level: the faster levels 0 and 1 pay 3, the slowest pays 1.
    EXPECT_EQ(ship::coinsForSecond(0), 3);
    EXPECT_EQ(ship::coinsForSecond(1), 3);
    EXPECT_EQ(ship::coinsForSecond(2), 1);
}

// The stored best comes first and the finished run second. The comparison is strict, so a tie
// keeps the old best.
TEST(ShipClock, OnlyARunLongerInWholeSecondsBeatsTheBest) {
    EXPECT_FALSE(ship::beatsBest(0, 0));  // a run of 0 seconds is never a best
    EXPECT_FALSE(ship::beatsBest(3, 3));
    EXPECT_FALSE(ship::beatsBest(5, 2));
    EXPECT_TRUE(ship::beatsBest(0, 1));
    EXPECT_TRUE(ship::beatsBest(3, 4));
}

// A cleared vulnerable flag has two meanings, shielded or already destroyed, and shieldOn tells
// them apart. The crash clears the flag again, which is why a third bar has no effect.
TEST(ShipDefences, AShieldTakesOneHitThenTheNextBarDestroys) {
    ship::ShipDefence d;
    d.takeShield();
    EXPECT_FALSE(d.vulnerable);
    EXPECT_EQ(d.barMeets(), ship::ShipDefence::Hit::ShieldTaken);
    EXPECT_TRUE(d.vulnerable);
    EXPECT_FALSE(d.shieldOn);
    EXPECT_EQ(d.barMeets(), ship::ShipDefence::Hit::Crash);
    EXPECT_FALSE(d.vulnerable);
    EXPECT_EQ(d.barMeets(), ship::ShipDefence::Hit::Nothing);  // destroyed once
}

// Time is measured in coin drops, with a separate count for each power, so taking the small ship
// again at drop 5 moves its end to 15 and leaves the shield's end at 10.
TEST(ShipDefences, PowersRunOutAfterTenCoinDropsAndASecondTakeRestartsTheCount) {
    ship::ShipDefence d;
    d.takeShield();
    d.takeSmall();
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(d.coinDrop().smallEnded);
    d.takeSmall();  // a second small pick-up: ten more drops from here
    for (int i = 6; i <= 9; ++i) {
        const auto drop = d.coinDrop();
        EXPECT_FALSE(drop.shieldEnded) << i;
        EXPECT_FALSE(drop.smallEnded) << i;
    }
    auto drop = d.coinDrop();  // the 10th
    EXPECT_TRUE(drop.shieldEnded);
    EXPECT_FALSE(drop.smallEnded);
    // A shield that runs out unused must make the ship vulnerable again, just as a hit does.
    EXPECT_TRUE(d.vulnerable);
    for (int i = 11; i <= 14; ++i) EXPECT_FALSE(d.coinDrop().smallEnded) << i;
    drop = d.coinDrop();  // the 15th: ten after the second take
    EXPECT_TRUE(drop.smallEnded);
    EXPECT_FALSE(drop.shieldEnded);
    EXPECT_FALSE(d.smallOn);
}

// Each result lists indices into items. Meeting is tested before falling, and touching edges count
// as meeting. Once a limited pass has its one hit, later items are checked against the floor
// alone: item 2 ends up in neither list and item 4 counts as fallen, while the unlimited pass puts
// item 4 under met.
TEST(ShipCollisions, APassTakesAtMostOneWhenLimitedAndDropsWhatFellBelowTheFloor) {
    const Rect shipBox(100, 100, 50, 50);
    const std::vector<ship::Falling> items = {
        {{300, 300, 10, 10}, 300},  // far
        {{140, 140, 20, 20}, 140},  // meets
        {{150, 90, 10, 10}, 90},    // touches the ship's right edge
        {{300, 0, 10, 10}, 0.5f},   // fell below the floor
        {{120, 0, 10, 110}, 0.5f},  // below the floor but meeting the ship
    };
    const ship::Sweep one = ship::sweep(items, shipBox, 1.0f, true);
    EXPECT_EQ(one.met, (std::vector<size_t>{1}));
    EXPECT_EQ(one.fallen, (std::vector<size_t>{3, 4}));
    const ship::Sweep all = ship::sweep(items, shipBox, 1.0f, false);
    EXPECT_EQ(all.met, (std::vector<size_t>{1, 2, 4}));
    EXPECT_EQ(all.fallen, (std::vector<size_t>{3}));
}

TEST(ShipShopRules, PricesBuyingAndChoosing) {
    // Entry 0 is a filler so that the index equals the ship number, which starts at 1.
    const int prices[] = {0, 100, 200, 400, 600, 800, 1000, 1500};
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(ship::shipPrice(k), prices[k]) << k;

    const struct {
        const char* what;
        int coins;
        int ship;
        bool alreadyOwned;
        ship::ShipTap result;
        int coinsAfter, chosenAfter;
    } cases[] = {
        {"exactly the price", 200, 2, false, ship::ShipTap::Bought, 0, 2},
        {"one coin short", 199, 2, false, ship::ShipTap::TooFewCoins, 199, 1},
        {"an owned ship costs nothing", 50, 3, true, ship::ShipTap::Chosen, 50, 3},
        {"ship 1 is free", 0, 1, false, ship::ShipTap::Chosen, 0, 1},
        {"the dearest", 2000, 7, false, ship::ShipTap::Bought, 500, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ship::Hangar h;
        h.coins = c.coins;
        // For ship 1 this clears its ownership first, so the row also shows that a tap restores it
        // and reports Chosen, not Bought, even with 0 coins.
        h.owned[c.ship] = c.alreadyOwned;
        EXPECT_EQ(ship::tapShip(h, c.ship), c.result);
        EXPECT_EQ(h.coins, c.coinsAfter);
        EXPECT_EQ(h.chosen, c.chosenAfter);
        // Holds after a refused purchase too: any tap leaves ship 1 owned.
        EXPECT_TRUE(h.owned[1]);
        EXPECT_EQ(h.owned[c.ship], c.result != ship::ShipTap::TooFewCoins);
    }
    // The shop screen stores ownership under these keys, so changing their form would lose ships
    // already bought.
    EXPECT_EQ(ship::ownedKey(4), "select4");
}

}  // namespace
