// The map's spawner, caps, reveal, wandering and pick-ups, with seeded draws and a fixed clock.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "support/map_stage.h"


using eng::Vec2;

namespace {
// Runs the real map scene on a simulated clock and checks what its timers do to the item lists.
// SetUp seeds the random source and then starts the map, so each test replays the same draws.
// Tests advance the clock past a ten-second tick to get items, then scroll the map under the fixed
// avatar to bring an item into reach. They read the map's own lists, caps and labels, together
// with the counters in the store.
struct SpawnFixture : ::testing::Test {
    eng::test::MapStage stage;
    MapLayer* map = nullptr;
    void SetUp() override {
        // The seed has to be set before the map runs, or draws made from then on would not be
        // repeatable.
        eng::sys::srand48(7);
        map = stage.runMap();
        ASSERT_NE(map, nullptr);
    }
    size_t total() const {
        return map->ballItems.size() + map->coinItems.size() + map->wumbItems.size() + map->giftBoxItems.size() +
               map->bottleItems.size();
    }
    // Brings an item next to the avatar by moving the map so it lies at the screen centre + d.
    void bringNear(eng::MenuItem* item, Vec2 d = Vec2(0, 0)) {
        const Vec2 world = item->getParent()->convertToWorldSpace(item->getPosition());
        const Vec2 o = map->mapScroll->getContentOffset();
        // Scrolling by the difference between the wanted and the present place puts the item
        // there. With d = (60, 0), an item at world (600, 700) needs the offset moved by (-156,
        // -188) and ends at (444, 512).
        map->mapScroll->setContentOffset(o + Vec2(384, 512) + d - world);
        // The map updates visibility on its own timer, so it needs a moment before a test looks or
        // taps.
        stage.advance(0.12);
    }
    std::string describe(const std::vector<eng::MenuItem*>& items) const {
        std::ostringstream os;
        for (eng::MenuItem* i : items) {
            char buf[64];
            // Rounding to whole pixels keeps tiny float differences out of the golden strings.
            std::snprintf(buf, sizeof buf, "%d@%.0f,%.0f ", i->getTag(), i->getPositionX(), i->getPositionY());
            os << buf;
        }
        return os.str();
    }
};
}  // namespace

using MapSpawnTest = SpawnFixture;

TEST_F(MapSpawnTest, TheFirstItemsAppearAtTheFirstTenSecondTick) {
    stage.advance(9.9);
    EXPECT_EQ(total(), 0u);
    stage.advance(0.2);
    EXPECT_EQ(map->ballItems.size(), 3u);
    EXPECT_EQ(map->coinItems.size(), 3u);
    EXPECT_EQ(map->wumbItems.size(), 5u);
    EXPECT_EQ(map->giftBoxItems.size(), 1u);
    EXPECT_EQ(map->bottleItems.size(), 1u);
    EXPECT_EQ(map->footprints.size(), 5u);
}

TEST_F(MapSpawnTest, CapsGrowOnTheirTimers) {
    stage.advance(10.1);
    stage.advance(290);  // 300 s: one more monster at the next tick
    // The cap rises at 300 s, but the sixth monster is created only by the spawner tick that
    // follows, at 310 s.
    EXPECT_EQ(map->wumbCap, 6);
    stage.advance(10);
    EXPECT_EQ(map->wumbItems.size(), 6u);
    EXPECT_EQ(map->giftBoxCap, 3);  // gift boxes +1 per 120 s, 3 after 4 minutes
    stage.advance(25 * 60, 0.1f);  // long stretch in 0.1 s frames
    // About 1810 s have passed, six steps of 300 s; 5 + 6 would be 11, so this also proves the
    // limit of 10.
    EXPECT_EQ(map->wumbCap, 10);
    EXPECT_EQ(map->giftBoxCap, 3);
    EXPECT_EQ(map->bottleCap, 1);
    EXPECT_EQ(map->wumbItems.size(), 10u);
    EXPECT_EQ(map->bottleItems.size(), 1u);
}

TEST_F(MapSpawnTest, TheSameSeedGivesTheSameItemsInTheSameOrder) {
    stage.advance(60.05);
    // A golden list: any change of the draw order (spawner against wandering) moves these.
    EXPECT_EQ(describe(map->wumbItems), "1@140,918 4@933,471 3@1230,1699 1@1577,933 1@512,1311 ");
    EXPECT_EQ(describe(map->ballItems), "-1@1516,1434 -1@1208,1208 -1@1659,1413 ");
    EXPECT_EQ(describe(map->coinItems), "-1@1208,348 -1@1475,1004 -1@410,594 ");
}

TEST_F(MapSpawnTest, OnlyItemsWithin200PixelsAreShownAndFootprintsShowForHiddenMonsters) {
    stage.advance(10.1);
    eng::MenuItem* ball = map->ballItems[0];
    bringNear(ball, Vec2(199, 0));
    EXPECT_TRUE(ball->isVisible());
    // The limit is exclusive: 199 pixels shows the ball and exactly 200 hides it.
    bringNear(ball, Vec2(200, 0));
    EXPECT_FALSE(ball->isVisible());
    eng::MenuItem* monster = map->wumbItems[0];
    bringNear(monster, Vec2(50, 50));
    EXPECT_TRUE(monster->isVisible());
    // Footprints share their index with the monsters, and a visible monster's footprint is hidden.
    EXPECT_FALSE(map->footprints[0]->isVisible());
}

TEST_F(MapSpawnTest, HiddenMonstersWanderAndLeaveTheirFootprintWithThem) {
    stage.advance(10.1);
    map->mapScroll->setContentOffset(Vec2(0, 0));  // the avatar far from monsters near the middle
    std::vector<Vec2> before;
    for (eng::MenuItem* m : map->wumbItems) before.push_back(m->getPosition());
    stage.advance(1.0);
    for (size_t i = 0; i < map->wumbItems.size(); ++i) {
        if (map->wumbItems[i]->isVisible()) continue;
        // One second holds ten wander ticks, so a tenth of the distance is the mean step per tick.
        const Vec2 step = (map->wumbItems[i]->getPosition() - before[i]) / 10;
        // The direction follows from the monster's index: monster 3 gets x = 3 / 3 % 3 - 1 = 0 and
        // y = 3 % 3 - 1 = -1. The tolerance of 0.11 leaves room for one tick more or less.
        EXPECT_NEAR(step.x, float(int(i) / 3 % 3 - 1), 0.11f) << i;
        EXPECT_NEAR(step.y, float(int(i) % 3 - 1), 0.11f) << i;
        EXPECT_EQ(map->footprints[i]->getPosition(), map->wumbItems[i]->getPosition());
    }
}

TEST_F(MapSpawnTest, PickingUpABallCoinAndBottleCountsAfterTheFlyIn) {
    stage.advance(10.1);
    // Set after the map was built, so the pick-up has to add to the stored number for 5 to come
    // out.
    stage.store()->setIntegerForKey("numberOfBalls", 4);
    eng::MenuItem* ball = map->ballItems[0];
    bringNear(ball, Vec2(60, 0));
    stage.tapNode(ball);
    // The ball leaves the list at the tap, ahead of its count, so it cannot be picked up twice
    // during the flight.
    EXPECT_EQ(map->ballItems.size(), 2u);
    EXPECT_EQ(stage.store()->getIntegerForKey("numberOfBalls"), 4);  // counted on arrival
    stage.advance(0.25);
    EXPECT_EQ(stage.store()->getIntegerForKey("numberOfBalls"), 5);
    EXPECT_EQ(map->ballCountLabel->getString(), "5");

    const int coins = stage.store()->getIntegerForKey("total_count_coin");
    eng::MenuItem* coin = map->coinItems[0];
    bringNear(coin, Vec2(0, 60));
    stage.tapNode(coin);
    stage.advance(0.25);
    EXPECT_EQ(stage.store()->getIntegerForKey("total_count_coin"), coins + 1);
    EXPECT_EQ(map->coinCountLabel->getString(), std::to_string(coins + 1));
    EXPECT_EQ(map->coinCount, coins + 1);

    eng::MenuItem* bottle = map->bottleItems[0];
    bringNear(bottle, Vec2(-60, 0));
    stage.tapNode(bottle);
    stage.advance(0.25);
    EXPECT_EQ(stage.store()->getIntegerForKey("numberOfhBotels"), 1);
    EXPECT_EQ(map->bottleCount, 1);
    EXPECT_EQ(map->bottleCountLabel->getString(), "1");
}

TEST_F(MapSpawnTest, AFullMapCreatesNothingAtTheNextTick) {
    stage.advance(10.1);
    // The first tick already filled the map up to its starting caps, so the next one has nothing
    // to add.
    const size_t n = total();
    stage.advance(10);
    EXPECT_EQ(total(), n);
}
