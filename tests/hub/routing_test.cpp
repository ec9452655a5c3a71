// Finished videos and purchases routed to the visible map screen by child tags.

#include <gtest/gtest.h>

#include "app/HostCallbacks.h"
#include "engine/label.h"
#include "engine/progress.h"
#include "hub/HealthPopup.h"
#include "hub/WumbletHitLayer.h"
#include "support/map_stage.h"

namespace {
struct RoutingFixture : ::testing::Test {
    eng::test::MapStage stage;
    MapLayer* map = nullptr;
    void SetUp() override { map = stage.runMap(); }
};
}  // namespace

using RoutingTest = RoutingFixture;

TEST_F(RoutingTest, AVideoWithTheCatchLayerAndTheEnergyPopupOpenGoesToTheCatchLayerOnly) {
    stage.store()->setBoolForKey("key_catch_tutorial", false);
    WumbletHitLayer* out = WumbletHitLayer::createLayer(0, 3);  // no balls: the out-of-balls popup shows
    map->catchLayer = out;
    map->addChild(out, 5, MapLayer::TAG_CATCH_LAYER);
    map->healthBar->stopAllActions();
    map->healthBar->setPercentage(0);
    map->phealthBotelCall();
    stage.step();
    eng::Weak<WumbletHitLayer> old(out);
    HostCallbacks::rewardVideoCompleted();
    stage.step(2);
    auto* reopened = dynamic_cast<WumbletHitLayer*>(map->getChildByTag(MapLayer::TAG_CATCH_LAYER));
    ASSERT_NE(reopened, nullptr);
    EXPECT_NE(reopened, old.get());
    EXPECT_EQ(reopened->kind, 3);
    EXPECT_EQ(stage.store()->getIntegerForKey("numberOfBalls"), 5 - 1);  // five, one readied
    // The energy popup did not get it: still open, bar still empty.
    EXPECT_NE(dynamic_cast<HealthPopup*>(map->getChildByTag(MapLayer::TAG_HEALTH_POPUP)), nullptr);
    EXPECT_FLOAT_EQ(map->healthBar->getPercentage(), 0);
}

TEST_F(RoutingTest, APurchaseOnTheMapWithTheShopClosedGrantsAndRefreshesNothing) {
    const std::string shown = map->coinCountLabel->getString();
    HostCallbacks::purchaseCompleted(7);
    stage.step();
    EXPECT_EQ(stage.store()->getIntegerForKey("total_count_coin"), 50000);
    EXPECT_EQ(map->coinCountLabel->getString(), shown);
}

TEST_F(RoutingTest, AVideoWithNothingOpenChangesNothing) {
    map->healthBar->stopAllActions();
    map->healthBar->setPercentage(55);
    HostCallbacks::rewardVideoCompleted();
    stage.step();
    EXPECT_FLOAT_EQ(map->healthBar->getPercentage(), 55);
    EXPECT_EQ(map->getChildByTag(MapLayer::TAG_CATCH_LAYER), nullptr);
}
