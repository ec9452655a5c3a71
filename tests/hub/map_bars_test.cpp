// The map's top bar XP, the wheel cool-down display and the back key.

#include <gtest/gtest.h>

#include "app/Common.h"
#include "app/TimeStamp.h"
#include "engine/label.h"
#include "engine/progress.h"
#include "engine/sprite.h"
#include "hub/GameZoneLayer.h"
#include "hub/InventryLayer.h"
#include "hub/Shop.h"
#include "hub/Spin.h"
#include "support/map_stage.h"

namespace {
// The map is built on request and not in SetUp, so a test can first set the clock and write the
// wheel's stamp that the map reads while it starts. Until build() runs, map is null.
struct BarsFixture : ::testing::Test {
    eng::test::MapStage stage;
    MapLayer* map = nullptr;
    void build() { map = stage.runMap(); }
};
}  // namespace

using MapBarsTest = BarsFixture;

TEST_F(MapBarsTest, FreshStoreShowsLevelOneAndAnEmptyBar) {
    build();
    EXPECT_EQ(map->levelLabel->getString(), "1");
    EXPECT_EQ(map->xpLabel->getString(), "0/5");
    EXPECT_FLOAT_EQ(map->xpBar->getPercentage(), 0);
    // Building the map writes the starting level itself; the test stored nothing beforehand.
    EXPECT_EQ(stage.store()->getIntegerForKey("key_upgrade_level"), 1);
    EXPECT_EQ(map->ballCountLabel->getString(), "0");
}

TEST_F(MapBarsTest, TheFifthCatchRaisesTheLevelAtTheNextRefresh) {
    build();
    stage.store()->setIntegerForKey("scoreincrease", 3);
    map->updateWumbProgressBar();
    // Gives the bar time to reach its new value, 3 of 5 or 60 percent.
    stage.advance(0.6);
    EXPECT_EQ(map->xpLabel->getString(), "3/5");
    EXPECT_NEAR(map->xpBar->getPercentage(), 60, 1e-3);
    stage.store()->setIntegerForKey("scoreincrease", 5);
    map->updateWumbProgressBar();
    // Reaching 5 of 5 moves to level 2, where the count restarts at 0 and the goal is 10. The
    // labels change within the call, with no frame in between.
    EXPECT_EQ(map->levelLabel->getString(), "2");
    EXPECT_EQ(map->xpLabel->getString(), "0/10");
    EXPECT_EQ(stage.store()->getIntegerForKey("key_upgrade_level"), 2);
}

TEST_F(MapBarsTest, TheXpParticleFliesToTheBarThenRefreshes) {
    build();
    stage.store()->setIntegerForKey("scoreincrease", 5);
    map->moveFireParticles();
    EXPECT_NE(map->xpParticle.get(), nullptr);
    // The score is already stored, but the level label must wait until the particle arrives.
    EXPECT_EQ(map->levelLabel->getString(), "1");
    stage.advance(0.6);
    EXPECT_EQ(map->xpParticle.get(), nullptr);
    EXPECT_EQ(map->levelLabel->getString(), "2");
}

TEST_F(MapBarsTest, WheelCountdownFromTheStoredStamp) {
    stage.setClock("2026-06-01 12:00:00");
    stamp::write("TIME_FOR_SPIN_START", Common::getCurrentTime());
    // The countdown shows 43199 s minus the stamp's age. After one tick the age is 43198 s,
    // leaving 00:00:01; the next tick reaches zero, which clears the label and the timerStart flag
    // and brings back the ready icon.
    stage.away(43197);  // 43198 s old at the first tick
    build();
    EXPECT_TRUE(stage.store()->getBoolForKey("timerStart"));
    EXPECT_EQ(map->spinIcon->getFileName(), "spin/disableSpin.png");
    stage.advance(1.0);
    EXPECT_EQ(map->spinCountdownLabel->getString(), "00:00:01");
    stage.advance(1.0);
    EXPECT_EQ(map->spinCountdownLabel->getString(), "");
    EXPECT_FALSE(stage.store()->getBoolForKey("timerStart"));
    EXPECT_EQ(map->spinIcon->getFileName(), "spin/remove2_addscommon.png");
}

TEST_F(MapBarsTest, AnOldStampShowsTheWheelReadyAndAComeBackEndsTheCountdown) {
    stage.setClock("2026-06-01 12:00:00");
    stamp::write("TIME_FOR_SPIN_START", Common::getCurrentTime());
    // More than the 12 hours of the cool-down, so the map starts with no countdown running.
    stage.away(50000);
    build();
    EXPECT_FALSE(stage.store()->getBoolForKey("timerStart"));
    EXPECT_EQ(map->spinIcon->getFileName(), "spin/remove2_addscommon.png");

    stamp::write("TIME_FOR_SPIN_START", Common::getCurrentTime());
    // Starts a countdown from the fresh stamp on a map that is already built. One second later
    // 43199 - 1 = 43198 s remain, shown as 11:59:58.
    map->spinTimer();
    stage.advance(1.0);
    EXPECT_EQ(map->spinCountdownLabel->getString(), "11:59:58");
    stage.background();
    stage.away(43200 + 120);  // back two minutes after it should have ended
    stage.foreground();
    stage.advance(1.05);  // the first frame after coming back has dt 0
    EXPECT_EQ(map->spinCountdownLabel->getString(), "");
    EXPECT_FALSE(stage.store()->getBoolForKey("timerStart"));
}

TEST_F(MapBarsTest, AStampNinetyYearsAheadKeepsTheWheelLockedWithItsCountdown) {
    // A device clock once set forward: the stamp lies beyond the int range of seconds ahead.
    stage.setClock("2026-06-01 12:00:00");
    Time_HMS ahead = Common::getCurrentTime();
    // Adds 788,400 hours, or 2,838,240,000 s, where a 32-bit int ends at 2,147,483,647.
    ahead.hours += 90 * 365 * 24;
    stamp::write("TIME_FOR_SPIN_START", ahead);
    build();
    EXPECT_TRUE(stage.store()->getBoolForKey("timerStart"));
    EXPECT_EQ(map->spinIcon->getFileName(), "spin/disableSpin.png");
    for (int tick = 0; tick < 3; ++tick) {
        stage.advance(1.0);
        // That many seconds are 277,789 h 46 min 39 s, and 277,789 leaves 49 when divided by 60.
        // The text is the same on all three ticks, so the remaining time does not run down while
        // the stamp is this far ahead.
        EXPECT_EQ(map->spinCountdownLabel->getString(), "49:46:39");  // of 1,000,043,199 s
        EXPECT_TRUE(stage.store()->getBoolForKey("timerStart"));
        EXPECT_EQ(map->spinIcon->getFileName(), "spin/disableSpin.png");
    }
    // The lock has to hold for the button too, not just for the icon.
    stage.tapNode(map->spinButton);
    EXPECT_FALSE(Spin::isLayerCreated);
}

TEST_F(MapBarsTest, BackWithNothingOpenNeverEndsTheScene) {
    build();
    stage.back();
    stage.back();
    EXPECT_FALSE(stage.director()->isQuitRequested());
    EXPECT_EQ(stage.map(), map);
}

// Walks through the overlays in one sequence, each step starting from what the last left open, so
// the order of the calls matters. The isLayerCreated flags tell which overlay exists.
TEST_F(MapBarsTest, BottomBarButtonsOpenAndCloseTheOverlaysThatExist) {
    build();
    stage.tapNode(map->shopButton);
    stage.advance(0.2);
    ASSERT_TRUE(Shop::isLayerCreated);
    eng::Node* shop = map->getChildByTag(MapLayer::TAG_SHOP_POPUP);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 20);
    // The shop covers the bar, so the next presses come from the map's own handlers.
    map->btnShopCall(nullptr);  // a second press keeps one shop
    EXPECT_EQ(map->getChildByTag(MapLayer::TAG_SHOP_POPUP), shop);
    map->btnSpinCall(nullptr);  // the wheel opens and the shop closes
    // A frame passes before the flags are read, so that the overlay being closed is gone by then.
    stage.step();
    EXPECT_TRUE(Spin::isLayerCreated);
    EXPECT_FALSE(Shop::isLayerCreated);
    map->Map_button_call(nullptr);  // the map button closes everything
    stage.step();
    EXPECT_FALSE(Spin::isLayerCreated);
    // The collection opens at z 2; the game zone's button opens the game zone in its place.
    map->Inventory_button_call(nullptr);
    EXPECT_TRUE(InventryLayer::isLayerCreated);
    EXPECT_EQ(map->collectionLayer->getLocalZOrder(), 2);
    map->m_button_call(nullptr);
    stage.step();
    EXPECT_FALSE(InventryLayer::isLayerCreated);
    EXPECT_TRUE(GameZoneLayer::islayerCreated);
}

TEST_F(MapBarsTest, TheBackKeyClosesTheTopmostOverlayOnly) {
    build();
    map->btnSpinCall(nullptr);
    stage.step();
    ASSERT_TRUE(Spin::isLayerCreated);
    stage.back();
    EXPECT_FALSE(Spin::isLayerCreated);
    // With the wheel closed, the map icon must be back at its enlarged scale.
    EXPECT_FLOAT_EQ(map->mapIcon->getScaleX(), 1.4f);
    map->btnShopCall(nullptr);
    stage.step();
    stage.back();
    EXPECT_FALSE(Shop::isLayerCreated);
    // Both overlays are closed by now, so this press must not fall through to ending the scene.
    stage.back();  // nothing open: nothing happens
    EXPECT_FALSE(stage.director()->isQuitRequested());
}
