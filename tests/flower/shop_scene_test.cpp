// The flower power shop reached from the level map: powers bought for gold, combo packs completed
// by the host and refreshing the shop over the world map below it, the tabs, the reward video's
// single gold and the way back.

#include <gtest/gtest.h>

#include <string>

#include "app/HostCallbacks.h"
#include "engine/jni_bridge.h"
#include "engine/scroll_view.h"
#include "flower/ShopItems.h"
#include "flower/ShopScene.h"
#include "level_map_stage.h"
#include "support/host_calls.h"

using flower_test::LevelMapStage;

namespace {

// The six offers as the shop lists them, with the count each raises and the header picture.
struct Offer {
    // The key under which the store keeps the count of this power.
    const char* key;
    const char* name;
    // The label sent to the host with a purchase. It is separate from the shown name and differs
    // from it for several offers.
    const char* eventLabel;
    int price;
    const char* header;
};
// The order matters: position i here is powerItems[i] and headerIcons[i] in the shop, while an
// item's own index counts from 1. Moving a row would test an offer against another one's price.
const Offer kOffers[] = {
    {"power_hammer", "Watering Jug", "Water Jug", 600, "hammer.png"},
    {"power_both", "Blossom HoneyComb", "Honey Comb Both Direction", 2000, "hor_ver_egg_btn.png"},
    {"power_vr", "Vertical HoneyComb", "Honey Comb Vertical", 700, "vertical power btn.png"},
    {"power_hr", "Horizontal HoneyComb", "Honey Comb Horizontal", 1200, "horizontal power btn.png"},
    {"power_sameNum", "Sunflower", "Sunflower", 1400, "same_number_egg btn.png"},
    {"power_bomb", "Fountain", "Fountain", 1800, "bomb button.png"},
};

// The shop of a player with `gold` and two of each power, as the first run leaves them.
ShopScene* openShop(LevelMapStage& stage, int gold) {
    // Gold and counts are stored before the first scene opens, so the shop is built with them. The
    // result is null when the map or the shop did not come up, which is why callers assert on it
    // before using it.
    stage.store()->setIntegerForKey("total_count_coin", gold);
    for (const Offer& offer : kOffers) stage.store()->setIntegerForKey(offer.key, 2);
    LevelSelectionScene* map = stage.openFromWorldMap();
    if (!map) return nullptr;
    stage.tapNode(map->shopButton);
    stage.advance(0.4);
    stage.step();
    // The shop is looked up in the scene now running, after the tap and the change of scene have
    // had time to finish.
    return stage.scene() ? dynamic_cast<ShopScene*>(stage.scene()->getChildByTag(ShopScene::TAG_SCREEN)) : nullptr;
}

std::string shownCount(const HeaderPowerIcons* icon) { return icon->countLabel->getString(); }

// Whether a label in the subtree of `node` reads `text`.
bool shows(const LevelMapStage& stage, const eng::Node* node, const std::string& text) {
    // The whole text has to match, so a price of 600 is not found inside a longer number.
    for (const eng::Label* l : stage.findAllType<eng::Label>(node))
        if (l->getString() == text) return true;
    return false;
}

int hostCalls(const char* method) { return int(eng::test::hostCalls(method).size()); }

}  // namespace

// Each offer is tried with exactly its price and with one gold less. The first must succeed and
// leave 0, which shows that the price itself is enough.
TEST(ShopSceneTest, EachPowerIsBoughtWithItsPriceAndNotWithOneGoldLess) {
    for (int index = 1; index <= 6; ++index) {
        const Offer& offer = kOffers[index - 1];
        for (int gold : {offer.price, offer.price - 1}) {
            SCOPED_TRACE(std::string(offer.name) + " with " + std::to_string(gold));
            LevelMapStage stage;
            ShopScene* shop = openShop(stage, gold);
            ASSERT_NE(shop, nullptr);
            PowerShopItems* item = shop->powerItems[size_t(index - 1)];
            EXPECT_TRUE(shows(stage, item, offer.name));
            EXPECT_TRUE(shows(stage, item->buyButton, std::to_string(offer.price)));
            EXPECT_EQ(shop->headerIcons[size_t(index - 1)]->getFileName(), offer.header);
            EXPECT_EQ(item->buyButton->isEnabled(), gold >= offer.price);
            // Cleared so that the log holds just what the purchase causes, and its last entry can
            // be read as the purchase event.
            eng::JniBridge::clearCallLog();
            // Calling the handler directly goes past the disabled button, so the handler's own
            // check of the gold has to refuse the purchase.
            item->buyBtnClicked();  // a tap that reaches it whatever the button shows
            stage.step();
            const bool bought = gold >= offer.price;
            EXPECT_EQ(stage.stored("total_count_coin"), bought ? 0 : gold);
            EXPECT_EQ(stage.stored(offer.key), bought ? 3 : 2);
            EXPECT_EQ(shownCount(shop->headerIcons[size_t(index - 1)]), bought ? "3" : "2");
            EXPECT_EQ(stage.text(shop->goldLabel), bought ? "0" : std::to_string(gold));
            EXPECT_EQ(hostCalls("setEvent"), bought ? 1 : 0);
            if (bought) {
                const eng::HostCall event = eng::JniBridge::callLog().back();
                EXPECT_EQ(event.args, (std::vector<eng::HostArg>{"Shop", "power purchased", offer.eventLabel}));
            }
            // A purchase changes the gold for all offers, so all the buttons are looked at. After
            // buying at the exact price nothing is affordable; after a refusal the others still
            // follow their own price, as 1999 gold still pays for the Fountain at 1800.
            for (PowerShopItems* other : shop->powerItems)
                EXPECT_EQ(other->buyButton->isEnabled(), !bought && gold >= kOffers[other->index - 1].price)
                    << other->index;
        }
    }
}

// Goes through a real tap this time. 1300 less 600 leaves 700, exactly the price of the Vertical
// HoneyComb, so that offer must stay enabled while the one at 1200 goes dead.
TEST(ShopSceneTest, ATapOnAnEnabledBuyButtonBuysTheWateringJug) {
    LevelMapStage stage;
    ShopScene* shop = openShop(stage, 1300);
    ASSERT_NE(shop, nullptr);
    stage.tapNode(shop->powerItems[0]->buyButton);
    stage.advance(0.4);
    EXPECT_EQ(stage.stored("total_count_coin"), 700);
    EXPECT_EQ(stage.stored("power_hammer"), 3);
    EXPECT_TRUE(shop->powerItems[2]->buyButton->isEnabled()) << "700 still pays for the Vertical HoneyComb";
    EXPECT_FALSE(shop->powerItems[3]->buyButton->isEnabled()) << "but not for the Horizontal one";
    EXPECT_EQ(stage.stored("shop_key"), 0) << "the game itself never counts a purchase for Busy Buyer";
}

// Follows a pack from the tap, through the request to the host, to the grant. The shop is already
// open when the grant arrives and must show the new values without being rebuilt.
TEST(ShopSceneTest, APackBoughtThroughTheStoreRefreshesTheShopOverTheWorldMap) {
    LevelMapStage stage;
    ShopScene* shop = openShop(stage, 100);
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(stage.director()->getSceneCount(), 2u) << "the world map waits below";
    // The combo page has to be showing and scrolled to its end before the tap, since the last
    // pack's button must lie on the screen to be hit.
    shop->combosTabClicked();
    shop->combosScroll->setContentOffset(shop->combosScroll->minContainerOffset());  // Platinum is last
    eng::JniBridge::clearCallLog();
    stage.tapNode(shop->comboItems[4]->buyButton);
    stage.advance(0.4);
    ASSERT_EQ(hostCalls("startInAppPurchaseWithSku"), 1);
    // Packs are numbered from 0, so Platinum is 4. The host hands the same number back when the
    // purchase completes.
    EXPECT_EQ(eng::JniBridge::callLog().back().args, (std::vector<eng::HostArg>{4}));
    EXPECT_EQ(stage.stored("total_count_coin"), 100) << "nothing is granted before the store answers";

    // This is the moment of granting: 30000 gold on top of 100, and ten of each power on top of
    // the two already there.
    HostCallbacks::purchaseCompleted(4);
    stage.step(2);
    EXPECT_EQ(stage.stored("total_count_coin"), 30100);
    EXPECT_EQ(stage.text(shop->goldLabel), "30100");
    for (HeaderPowerIcons* icon : shop->headerIcons) {
        EXPECT_EQ(shownCount(icon), "12") << icon->index;
        // The pulse is a running action on the icon, so a count above zero shows it has begun.
        EXPECT_GT(icon->getNumberOfRunningActions(), 0u) << "the changed count pulses";
    }
    // 30100 is well above the dearest offer at 2000, so no button may stay disabled from the time
    // when the shop held 100.
    for (PowerShopItems* item : shop->powerItems) EXPECT_TRUE(item->buyButton->isEnabled()) << item->index;
}

// The shop opens with no gold, because packs are paid for through the store and must be on offer
// even to a player with nothing.
TEST(ShopSceneTest, EachComboPackShowsItsNameAndPriceAndAsksTheStoreForItsItem) {
    const struct {
        const char* name;
        eng::Color4B colour;
        const char* price;
    } packs[] = {
        {"Bronze", {134, 89, 45, 255}, "1$"},     {"Silver", {163, 163, 117, 255}, "2$"},
        {"Gold", {230, 184, 0, 255}, "5$"},       {"Crystal", {153, 0, 204, 255}, "10$"},
        {"Platinum", {173, 173, 133, 255}, "20$"},
    };
    LevelMapStage stage;
    ShopScene* shop = openShop(stage, 0);
    ASSERT_NE(shop, nullptr);
    for (int item = 0; item < 5; ++item) {
        CombosShopItems* pack = shop->comboItems[size_t(item)];
        // The label is found by its text first, since its colour can be checked only once the
        // right one is known.
        const eng::Label* name = nullptr;
        for (const eng::Label* l : stage.findAllType<eng::Label>(pack))
            if (l->getString() == packs[item].name) name = l;
        ASSERT_NE(name, nullptr) << packs[item].name;
        EXPECT_EQ(name->getTextColor(), packs[item].colour) << packs[item].name;
        EXPECT_TRUE(shows(stage, pack->buyButton, packs[item].price)) << packs[item].name;
        eng::JniBridge::clearCallLog();
        // The handler is called directly, so the packs need neither the tab nor any scrolling.
        pack->buyBtnClicked();
        ASSERT_EQ(hostCalls("startInAppPurchaseWithSku"), 1) << packs[item].name;
        EXPECT_EQ(eng::JniBridge::callLog().back().args, (std::vector<eng::HostArg>{item})) << packs[item].name;
    }
}

// 500 gold is below the cheapest offer at 600, so all the buttons start disabled. The 5,000 coins
// give 5500, enough for each offer, and the power counts must stay at two.
TEST(ShopSceneTest, CoinsAloneEnableTheOffersTheyNowPayFor) {
    LevelMapStage stage;
    ShopScene* shop = openShop(stage, 500);
    ASSERT_NE(shop, nullptr);
    for (PowerShopItems* item : shop->powerItems) ASSERT_FALSE(item->buyButton->isEnabled());
    // Numbers 0 to 4 are the combo packs, so 5 is the first one after them.
    HostCallbacks::purchaseCompleted(5);  // a coin pack of the map's shop: 5,000 coins, no power
    stage.step(2);
    EXPECT_EQ(stage.text(shop->goldLabel), "5500");
    for (PowerShopItems* item : shop->powerItems) EXPECT_TRUE(item->buyButton->isEnabled()) << item->index;
    for (HeaderPowerIcons* icon : shop->headerIcons) EXPECT_EQ(shownCount(icon), "2");
}

// Both pages occupy the same part of the screen, so a tap must reach the visible one alone. The
// test tries it in both directions and then switches back.
TEST(ShopSceneTest, TheHiddenTabTakesNoTap) {
    LevelMapStage stage;
    ShopScene* shop = openShop(stage, 5000);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->powersScroll->isVisible());
    EXPECT_FALSE(shop->combosScroll->isVisible());
    eng::JniBridge::clearCallLog();
    // The first pack's buy button lies under the powers page while it shows.
    stage.tap(eng::test::Stage::worldCenter(shop->comboItems[0]->buyButton));
    stage.advance(0.4);
    EXPECT_EQ(hostCalls("startInAppPurchaseWithSku"), 0);

    stage.tapNode(shop->combosTab);
    stage.advance(0.4);
    EXPECT_FALSE(shop->powersScroll->isVisible());
    EXPECT_TRUE(shop->combosScroll->isVisible());
    // The selected tab is the one whose normal image is visible.
    EXPECT_TRUE(shop->combosTab->getNormalImage()->isVisible());
    EXPECT_FALSE(shop->powersTab->getNormalImage()->isVisible());
    stage.tap(eng::test::Stage::worldCenter(shop->powerItems[0]->buyButton));
    stage.advance(0.4);
    // 5000 gold would pay for the Watering Jug, so an unchanged amount means the tap never reached
    // the offer.
    EXPECT_EQ(stage.stored("total_count_coin"), 5000) << "a hidden power offer buys nothing";
    stage.tapNode(shop->comboItems[0]->buyButton);
    stage.advance(0.4);
    EXPECT_EQ(hostCalls("startInAppPurchaseWithSku"), 1);

    stage.tapNode(shop->powersTab);
    stage.advance(0.4);
    EXPECT_TRUE(shop->powersScroll->isVisible());
    EXPECT_FALSE(shop->combosScroll->isVisible());
}

// Asking for a video and being paid for it are separate steps: the click calls the host, disables
// the button and writes the stamp, while the gold comes later, when the shop finds the flag the
// host has set.
TEST(ShopSceneTest, ARewardVideoPaysOneGoldOnceAndTheNextWaitsHalfAnHour) {
    LevelMapStage stage;
    ShopScene* shop = openShop(stage, 40);
    ASSERT_NE(shop, nullptr);
    eng::JniBridge::clearCallLog();
    shop->freeGoldEggsClicked(nullptr);
    EXPECT_EQ(hostCalls("showRewardedVideo"), 1);
    EXPECT_FALSE(shop->rewardButton->isEnabled());
    EXPECT_EQ(stage.store()->getStringForKey("last_reward_time", ""), "227772:0:0");
    stage.advance(0.5);
    EXPECT_EQ(stage.stored("total_count_coin"), 40) << "no video finished yet";
    stage.store()->setBoolForKey("video_completed", true);  // as the host writes it
    // The running shop notices the flag by itself; no call is made from here.
    stage.advance(0.2);
    EXPECT_EQ(stage.stored("total_count_coin"), 41);
    EXPECT_EQ(stage.text(shop->goldLabel), "41");
    // The default is true, so this passes only if the shop has really stored false, and a flag
    // that was merely removed would fail.
    EXPECT_FALSE(stage.store()->getBoolForKey("video_completed", true));
    // The flag is set again without a new click. No video is awaited now, so it must not pay a
    // second gold.
    stage.store()->setBoolForKey("video_completed", true);
    stage.advance(1.0);
    EXPECT_EQ(stage.stored("total_count_coin"), 41) << "one video pays once";
    // The half-hour runs from the click, so 1,800 s from here are more than enough to make the
    // button live again.
    stage.advance(1800, 1.0f);
    EXPECT_TRUE(shop->rewardButton->isEnabled()) << "the next reward is ready after 30 minutes";
}

// The wait is worked out from the stored stamp and not from a counter, so it carries on across
// visits to the shop.
TEST(ShopSceneTest, TheRewardTimerResumesFromItsStamp) {
    LevelMapStage stage;
    stage.store()->setStringForKey("last_reward_time", "227771:50:0");  // ten minutes ago
    ShopScene* shop = openShop(stage, 0);
    ASSERT_NE(shop, nullptr);
    shop->setRewardTimer();
    // Ten minutes are 600 of the 1,800 s, which leaves 1,200.
    EXPECT_EQ(shop->rewardSeconds, 1200);
    stage.store()->setStringForKey("last_reward_time", "227773:0:0");  // ahead: the clock was set back
    shop->setRewardTimer();
    // A stamp in the future gives no usable elapsed time, so the full wait starts over and the
    // stamp is moved to the present. Otherwise the wait could last longer than half an hour.
    EXPECT_EQ(shop->rewardSeconds, 1800);
    EXPECT_EQ(stage.store()->getStringForKey("last_reward_time", ""), "227772:0:0");
    stage.store()->setStringForKey("last_reward_time", "");
    shop->setRewardTimer();
    EXPECT_TRUE(shop->rewardReady);
}

// Both ways back must do the same, so the loop runs the same checks for the button and for the
// key.
TEST(ShopSceneTest, BackAndTheBackKeyReturnToTheLevelMap) {
    for (bool key : {false, true}) {
        LevelMapStage stage;
        ShopScene* shop = openShop(stage, 0);
        ASSERT_NE(shop, nullptr);
        if (key) {
            stage.back();
        } else {
            stage.tapNode(shop->backButton);
            stage.advance(0.4);
        }
        stage.step();
        EXPECT_NE(stage.levelMap(), nullptr) << (key ? "key" : "button");
        // The count is still two, as it was with the shop open: the level map takes the shop's
        // place above the world map instead of being stacked on top of it.
        EXPECT_EQ(stage.director()->getSceneCount(), 2u);
    }
}

// The same call is made with the switch off and on. Off, it grants nothing and leaves a line in
// the log; on, pack 1 brings 1500 gold, with no shop open.
TEST(ShopSceneTest, PacksAreGrantedOnlyByTheStoreUnlessATestAsks) {
    LevelMapStage stage;
    stage.store()->setIntegerForKey("total_count_coin", 0);
    CombosShopItems::testBuyItem(1);
    EXPECT_EQ(stage.stored("total_count_coin"), 0);
    EXPECT_TRUE(stage.logged("testBuyItem: test purchases are off"));
    CombosShopItems::allowTestPurchases = true;
    CombosShopItems::testBuyItem(1);
    // The switch is static, so it is turned off again before the check; left on, it would stay on
    // for tests that run later in the same process.
    CombosShopItems::allowTestPurchases = false;
    EXPECT_EQ(stage.stored("total_count_coin"), 1500);
}
