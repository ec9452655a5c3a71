// The economy flows against the Java stand-in host in the real VM: a purchase the host completes
// reaches the open coin shop, a finished video reaches the energy popup, at the next frame.

#include <gtest/gtest.h>

#include "app/Common.h"
#include "app/GameApplication.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/progress.h"
#include "engine/store.h"
#include "flower/ShopItems.h"
#include "flower/ShopScene.h"
#include "hub/HealthPopup.h"
#include "hub/MapLayer.h"
#include "hub/Shop.h"
#include "jvm_environment.h"
#include "support/map_stage.h"
#include "support/stage.h"

namespace {

eng::test::StageOptions mapStage() {
    eng::test::StageOptions o;
    o.captureLog = false;  // Java threads log too: the thread-safe capture takes the lines
    o.assets = true;
    return o;
}

class JvmFlowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(hosttest::vm(), nullptr);
        hosttest::captureLog();
        hosttest::setSystemProperty("host.purchaseDelayMs", "20");
        hosttest::setSystemProperty("host.rewardDelayMs", "20");
        eng::FileUtils::getInstance()->setSearchPaths(GameApplication::searchFolders());
        eng::test::markTutorialShown();
        stage.run(MapLayer::createScene());
        map = stage.map();
        ASSERT_NE(map, nullptr);
    }
    void TearDown() override {
        hosttest::setSystemProperty("host.purchaseFail", "true");
        hosttest::setSystemProperty("host.rewardComplete", "false");
        EXPECT_FALSE(hosttest::env()->ExceptionCheck());
    }
    // Frames until the queued native has run (the host thread posts to the engine-thread queue).
    void stepUntilQueuedWorkRan() {
        for (int i = 0; i < 5; ++i) stage.step();
    }
    struct Stage : eng::test::Stage {
        Stage() : eng::test::Stage(mapStage()) {}
        MapLayer* map() const { return dynamic_cast<MapLayer*>(scene()->getChildByTag(MapLayer::TAG_MAP_LAYER)); }
    } stage;
    MapLayer* map = nullptr;
};

TEST_F(JvmFlowTest, APurchaseCompletedByTheHostGrantsAndRefreshesTheOpenShop) {
    hosttest::setSystemProperty("host.purchaseFail", "false");
    stage.store()->setIntegerForKey("total_count_coin", 40);
    map->btnShopCall(nullptr);
    stage.step();
    auto* shop = dynamic_cast<Shop*>(map->getChildByTag(MapLayer::TAG_SHOP_POPUP));
    ASSERT_NE(shop, nullptr);
    Common::buyInappItem(5);  // the $2 pack: 5,000 coins
    ASSERT_TRUE(hosttest::waitForLog("host callback nativeUpdateGoldOrGemsOnPurchase: item 5"));
    EXPECT_EQ(stage.store()->getIntegerForKey("total_count_coin"), 40);  // not before the next frame
    stepUntilQueuedWorkRan();
    EXPECT_EQ(stage.store()->getIntegerForKey("total_count_coin"), 5040);
    EXPECT_EQ(shop->shopCoinLabel->getString(), "5040");
    EXPECT_EQ(map->coinCountLabel->getString(), "5040");
}

TEST_F(JvmFlowTest, AComboPackBoughtInTheFlowerShopIsGrantedAndShown) {
    hosttest::setSystemProperty("host.purchaseFail", "false");
    stage.store()->setIntegerForKey("total_count_coin", 40);
    stage.store()->setIntegerForKey("power_bomb", 1);
    // The shop over the world map, as the level map replaced by it leaves them.
    stage.director()->pushScene(ShopScene::createScene());
    stage.step();
    auto* shop = dynamic_cast<ShopScene*>(stage.scene()->getChildByTag(ShopScene::TAG_SCREEN));
    ASSERT_NE(shop, nullptr);
    shop->comboItems[1]->buyBtnClicked();  // Silver: store item 1
    ASSERT_TRUE(hosttest::waitForLog("host callback nativeUpdateGoldOrGemsOnPurchase: item 1"));
    stepUntilQueuedWorkRan();
    EXPECT_EQ(stage.store()->getIntegerForKey("total_count_coin"), 2040);
    EXPECT_EQ(stage.store()->getIntegerForKey("power_bomb"), 2);
    EXPECT_EQ(shop->goldLabel->getString(), "2040");
    EXPECT_EQ(shop->headerIcons[5]->countLabel->getString(), "2") << "the Fountain's count";
    EXPECT_TRUE(shop->powerItems[5]->buyButton->isEnabled()) << "2,040 gold pays for a Fountain";
}

TEST_F(JvmFlowTest, AFinishedVideoReachesTheEnergyPopup) {
    hosttest::setSystemProperty("host.rewardComplete", "true");
    map->healthBar->stopAllActions();
    map->healthBar->setPercentage(0);
    map->phealthBotelCall();
    stage.step();
    ASSERT_NE(dynamic_cast<HealthPopup*>(map->getChildByTag(MapLayer::TAG_HEALTH_POPUP)), nullptr);
    Common::showRewardVideo();
    ASSERT_TRUE(hosttest::waitForLog("host callback onRewardVideoCompleted"));
    stepUntilQueuedWorkRan();
    EXPECT_FLOAT_EQ(map->healthBar->getPercentage(), 30);
    EXPECT_EQ(map->getChildByTag(MapLayer::TAG_HEALTH_POPUP), nullptr);
    EXPECT_FALSE(map->isHealthPopupShown);
}

}  // namespace
