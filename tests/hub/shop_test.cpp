// The coin shop on the real map, opened by the bottom bar's button: coin-priced cards, the
// insufficient-coins messages, the free coins' cool-down and coin packs through the host's store.
// Which overlay receives a finished video or purchase is routing_test's table.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Common.h"
#include "app/GameApplication.h"
#include "app/HostCallbacks.h"
#include "app/TimeStamp.h"
#include "engine/jni_bridge.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/progress.h"
#include "hub/MapLayer.h"
#include "hub/MapRules.h"
#include "hub/Shop.h"
#include "support/host_calls.h"
#include "support/map_stage.h"
#include "support/stage.h"

using eng::JniBridge;
using eng::test::hostCalls;

namespace {

// The options are built in a function because the fixture's stage member takes them in its
// initializer, before any constructor body could set the field.
eng::test::StageOptions withAssets() {
    eng::test::StageOptions o;
    o.assets = true;
    return o;
}

// Runs each test against a real map scene on its own stage. The map pointer is borrowed from that
// scene, so it is good only while the scene runs; a test that runs another scene must not touch
// it, or the helpers that use it, afterwards.
class ShopTest : public testing::Test {
protected:
    // The stage member is already built when this body runs. Clearing the host and the call log
    // here means that the host calls a test counts are its own and not left over from an earlier
    // one.
    ShopTest() {
        eng::InProcessHost::reset();
        JniBridge::clearCallLog();
    }
    // The body runs before the members are destroyed, so the host is reset while the stage still
    // exists.
    ~ShopTest() override { eng::InProcessHost::reset(); }

    // The search folders and the tutorial mark have to be in place before the map scene is
    // created. If the map isn't found, the fatal assertion here makes gtest skip the test body, so
    // tests can use the map without checking it.
    void SetUp() override {
        eng::FileUtils::getInstance()->setSearchPaths(GameApplication::searchFolders());
        eng::test::markTutorialShown();
        stage.run(MapLayer::createScene());
        map = dynamic_cast<MapLayer*>(stage.scene()->getChildByTag(MapLayer::TAG_MAP_LAYER));
        ASSERT_NE(map, nullptr);
    }

    eng::UserDefault* store() const { return stage.store(); }
    // A key that was never written reads as 0, so an expected 0 also covers "nothing stored".
    int stored(const char* key) const { return store()->getIntegerForKey(key, 0); }
    // Writes the store and leaves the labels alone. A test that calls this while the shop is open
    // therefore depends on the shop reading the store again.
    void setCoins(int coins) { store()->setIntegerForKey("total_count_coin", coins); }
    // Looks the shop up in the scene tree by tag, independently of the map's own shopPopup
    // pointer, so the two can be checked against each other.
    Shop* shopOnMap() const { return dynamic_cast<Shop*>(map->getChildByTag(MapLayer::TAG_SHOP_POPUP)); }

    /// Taps the bottom bar's shop button and returns the shop it opened.
    Shop* openShop() {
        // Fatal gtest assertions can't be used in a function that returns a value, so a failed
        // opening is recorded here and null is returned. Callers assert the result before they use
        // it.
        stage.tapNode(map->shopButton);
        Shop* shop = shopOnMap();
        EXPECT_NE(shop, nullptr);
        if (shop) {
            // An open shop is known in three places: as a child of the map, through the map's
            // pointer and through the static flag. All three must agree, and expectClosed() checks
            // the same three after a close.
            EXPECT_EQ(map->shopPopup.get(), shop);
            EXPECT_TRUE(Shop::isLayerCreated);
        }
        return shop;
    }

    void expectClosed() {
        // One frame passes first, so that a removal finished in the next frame still counts. Shop
        // pointers taken before the close should not be used after this call.
        stage.step();
        EXPECT_EQ(shopOnMap(), nullptr);
        EXPECT_EQ(map->shopPopup.get(), nullptr);
        EXPECT_FALSE(Shop::isLayerCreated);
    }

    /// The OKAY button of a message.
    eng::MenuItemImage* okayOf(eng::LayerColor* message) const {
        // Passes a missing message on as null instead of searching from it.
        return message ? stage.findType<eng::MenuItemImage>(message) : nullptr;
    }

    eng::test::Stage stage{withAssets()};
    MapLayer* map = nullptr;
};

// ---------------------------------------------------------------- building

TEST_F(ShopTest, TheShopButtonOpensOneShopWithEightCardsAndItsTopBar) {
    // The values are stored before the shop opens because its top bar is expected to show them at
    // once.
    setCoins(1234);
    store()->setIntegerForKey("numberOfBalls", 7);
    store()->setIntegerForKey("numberOfhBotels", 2);
    store()->setIntegerForKey("scoreincrease", 2);
    // With a stored score of 2 and a level size of 8 the bar stands at 2 / 8 = 25 percent and the
    // text reads "2/8".
    store()->setIntegerForKey("setProgressLevel", 8);
    Shop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 20);
    // The flag is true for a shop that has just opened and is idle, so it can't be read as "now
    // closing".
    EXPECT_TRUE(shop->isClosing);
    EXPECT_EQ(shop->shopCoinLabel->getString(), "1234");
    EXPECT_EQ(shop->shopXpBar->getPercentage(), 25);
    // The search starts at the top bar, so a label elsewhere in the shop or on the map can't
    // satisfy it.
    for (const char* text : {"7", "2", "2/8"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(stage.find([text](const eng::Node* n) {
                      auto* l = dynamic_cast<const eng::Label*>(n);
                      return l && l->getString() == text;
                  }, shop->shopTopBar),
                  nullptr);
    }
    // The tag of a coin-priced card equals the amount it grants, for example 25 balls. The tag of
    // a coin pack is its store item number plus one: the $2 pack has tag 6 and is bought as item
    // 5. The free card carries no tag.
    const struct {
        eng::MenuItemImage* button;
        int tag;
        const char* caption;
    } cards[] = {
        {shop->balls25Button, 25, "2,500 Coins"},    {shop->balls250Button, 250, "15,000 Coins"},
        {shop->bottles15Button, 15, "2,500 Coins"},  {shop->bottles150Button, 150, "15,000 Coins"},
        {shop->pack5Button, 7, "$5"},                {shop->pack15Button, 8, "$15"},
        {shop->freeButton, eng::Node::INVALID_TAG, "FREE"}, {shop->pack2Button, 6, "$2"},
    };
    for (const auto& c : cards) {
        SCOPED_TRACE(c.caption);
        ASSERT_NE(c.button, nullptr);
        EXPECT_EQ(c.button->getTag(), c.tag);
        EXPECT_TRUE(c.button->isEnabled());
        ASSERT_NE(stage.findType<eng::Label>(c.button), nullptr);
        EXPECT_EQ(stage.findType<eng::Label>(c.button)->getString(), c.caption);
    }
    // The open shop's button only re-places the icons.
    stage.tapNode(map->shopButton);
    EXPECT_EQ(stage.findAllType<Shop>().size(), 1u);
    EXPECT_EQ(shopOnMap(), shop);
}

TEST_F(ShopTest, CloseAndTheBackKeyEndTheShopAndAllowANewOne) {
    Shop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    setCoins(42);  // the close shows the stored coins on the map
    stage.tapNode(shop->closeButton);
    expectClosed();
    EXPECT_EQ(map->coinCountLabel->getString(), "42");
    // The map's bottom bar has its own icon enlarged again once the shop has gone.
    EXPECT_EQ(map->mapIcon->getScale(), 1.4f);

    // Opening again after each way out shows that the old shop left no flag or pointer behind that
    // would block a new one.
    ASSERT_NE(openShop(), nullptr);
    stage.back();
    expectClosed();
    ASSERT_NE(openShop(), nullptr);
}

// ---------------------------------------------------------------- coin-priced cards

TEST_F(ShopTest, ACardBuysWithExactlyItsPriceAndNotOneCoinLess) {
    // The rows hold pointers to members because every row opens a new shop, whose buttons don't
    // exist yet when the table is built. They are bound later with shop->*d.button and
    // map->*d.counter.
    const struct {
        eng::MenuItemImage* Shop::*button;
        int price;
        const char* key;
        int grant;
        eng::Label* MapLayer::*counter;
    } deals[] = {
        {&Shop::balls25Button, 2500, "numberOfBalls", 25, &MapLayer::ballCountLabel},
        {&Shop::balls250Button, 15000, "numberOfBalls", 250, &MapLayer::ballCountLabel},
        {&Shop::bottles15Button, 2500, "numberOfhBotels", 15, &MapLayer::bottleCountLabel},
        {&Shop::bottles150Button, 15000, "numberOfhBotels", 150, &MapLayer::bottleCountLabel},
    };
    for (const auto& d : deals) {
        SCOPED_TRACE(d.key + std::string(" +") + std::to_string(d.grant));
        // Starting from 3 tells adding from overwriting: 25 balls must give 28. It also undoes the
        // row before, since two rows share each key.
        store()->setIntegerForKey(d.key, 3);
        // One coin short: the message, nothing granted, the card waits for OKAY.
        setCoins(d.price - 1);
        Shop* shop = openShop();
        ASSERT_NE(shop, nullptr);
        eng::MenuItemImage* card = shop->*d.button;
        // A refused purchase must leave both the coins and the stock as they were and keep the
        // shop open, with the card disabled until its message is answered.
        stage.tapNode(card);
        EXPECT_EQ(stored(d.key), 3);
        EXPECT_EQ(stored("total_count_coin"), d.price - 1);
        EXPECT_EQ(shopOnMap(), shop);
        EXPECT_FALSE(card->isEnabled());
        ASSERT_NE(shop->coinMessage.get(), nullptr);
        EXPECT_EQ(shop->lastCardButton.get(), card);
        EXPECT_NE(stage.find([](const eng::Node* n) {
                      auto* l = dynamic_cast<const eng::Label*>(n);
                      return l && l->getString() == "OOPS, YOU DON'T HAVE SUFFICIENT COINS.. ";
                  }, shop->coinMessage.get()),
                  nullptr);
        // Gives the message time to finish dropping in, so that its button is in place when it is
        // tapped.
        stage.advance(1.2);
        stage.tapNode(okayOf(shop->coinMessage.get()));
        EXPECT_TRUE(card->isEnabled());
        EXPECT_EQ(shop->coinMessage.get(), nullptr);

        // Exactly the price: granted, 0 left, the shop closes and the map's counters follow.
        setCoins(d.price);
        // The same card in the same shop is tapped again, so this also proves that OKAY made it
        // usable. The coins were changed in the store after the shop opened, so the price must be
        // checked against the store.
        stage.tapNode(card);
        EXPECT_EQ(stored(d.key), 3 + d.grant);
        EXPECT_EQ(stored("total_count_coin"), 0);
        EXPECT_EQ((map->*d.counter)->getString(), std::to_string(3 + d.grant));
        EXPECT_EQ(map->coinCountLabel->getString(), "0");
        expectClosed();
    }
}

// The shop's coinMessage and lastCardButton follow the newest message, while two messages can be
// on screen. Each OKAY therefore has to know its own message and card and can't rely on those two
// fields. Both orders are played, each in a new shop.
TEST_F(ShopTest, EachMessageOkayFreesItsOwnCardAndRemovesOnlyItself) {
    for (bool olderFirst : {true, false}) {
        SCOPED_TRACE(olderFirst ? "older OKAY first" : "newer OKAY first");
        setCoins(0);
        Shop* shop = openShop();
        ASSERT_NE(shop, nullptr);
        stage.tapNode(shop->balls25Button);
        // Weak pointers turn empty when the message is freed, so its removal can be checked
        // without keeping a dangling pointer.
        eng::Weak<eng::LayerColor> older = shop->coinMessage.get();
        ASSERT_TRUE(older);
        stage.advance(1.2);  // the older message has dropped in
        // The message does not block the other cards.
        stage.tapNode(shop->bottles15Button);
        eng::Weak<eng::LayerColor> newer = shop->coinMessage.get();
        ASSERT_TRUE(newer);
        ASSERT_NE(newer.get(), older.get());
        // The second refusal replaces the first as the remembered card, yet the first card stays
        // disabled.
        EXPECT_EQ(shop->lastCardButton.get(), shop->bottles15Button);
        EXPECT_FALSE(shop->balls25Button->isEnabled());
        EXPECT_FALSE(shop->bottles15Button->isEnabled());

        if (olderFirst) {
            // Tapped while the newer message is still dropping from above the panel.
            stage.tapNode(okayOf(older.get()));
            stage.step();
            EXPECT_FALSE(older);
            EXPECT_TRUE(newer);
            EXPECT_TRUE(shop->balls25Button->isEnabled());
            EXPECT_FALSE(shop->bottles15Button->isEnabled());
            // The older message is not the one being tracked, so its OKAY must leave both fields
            // pointing at the newer message and its card.
            EXPECT_EQ(shop->coinMessage.get(), newer.get());
            EXPECT_EQ(shop->lastCardButton.get(), shop->bottles15Button);
            stage.advance(1.2);
            stage.tapNode(okayOf(newer.get()));
        } else {
            stage.advance(1.2);
            stage.tapNode(okayOf(newer.get()));
            stage.step();
            EXPECT_FALSE(newer);
            EXPECT_TRUE(older);
            EXPECT_TRUE(shop->bottles15Button->isEnabled());
            EXPECT_FALSE(shop->balls25Button->isEnabled());
            // The fields don't fall back to the older message although it is still shown. From
            // here the test reaches it through its own weak pointer.
            EXPECT_EQ(shop->coinMessage.get(), nullptr) << "cleared with the newest message";
            EXPECT_EQ(shop->lastCardButton.get(), nullptr);
            stage.tapNode(okayOf(older.get()));
        }
        stage.step();
        EXPECT_FALSE(older);
        EXPECT_FALSE(newer);
        EXPECT_TRUE(shop->balls25Button->isEnabled());
        EXPECT_TRUE(shop->bottles15Button->isEnabled());
        EXPECT_EQ(shop->coinMessage.get(), nullptr);
        EXPECT_EQ(shop->lastCardButton.get(), nullptr);
        stage.tapNode(shop->closeButton);
        expectClosed();
    }
}

// ---------------------------------------------------------------- free coins

TEST_F(ShopTest, WhileCoolingDownFreeShowsTheCountdownAndATapDoesNothing) {
    // The stamp is written and the clock moved before the shop opens, so the shop starts 100
    // seconds into a cool-down of 7200.
    stamp::writeNow("TIME_FOR_COIN_GET");
    stage.away(100);
    Shop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->freeCoinLabel->getString(), "FREE") << "for the first second";
    EXPECT_TRUE(store()->getBoolForKey("shoptimerStart", false));
    // The countdown replaces the opening text on a one-second tick; 1.1 seconds takes the test
    // just past the first.
    stage.advance(1.1);
    // 7200 - 100 - 2 is 7098 seconds, or 01:58:18. One second either way still begins with
    // "01:58:", which is why the text is compared by its first six characters.
    EXPECT_NEAR(shop->freeRemaining, 7200 - 100 - 2, 1);
    EXPECT_EQ(shop->freeCoinLabel->getString(), wheel::countdownText(shop->freeRemaining));
    EXPECT_EQ(shop->freeCoinLabel->getString().substr(0, 6), "01:58:");
    EXPECT_DOUBLE_EQ(store()->getDoubleForKey("SHOP_TIME_KEY", 0), shop->freeRemaining);
    stage.tapNode(shop->freeButton);
    EXPECT_TRUE(hostCalls("showRewardedVideo").empty());
    EXPECT_EQ(stored("total_count_coin"), 0);

    // The cool-down runs on from the stamp while the shop is closed.
    stage.tapNode(shop->closeButton);
    expectClosed();
    // Together with the first 100 seconds this is more than 7200 after the stamp, so the cool-down
    // has run out.
    stage.away(7200);
    shop = openShop();
    ASSERT_NE(shop, nullptr);
    // The default is the opposite of the expected value, so a key that was never written would
    // fail.
    EXPECT_FALSE(store()->getBoolForKey("shoptimerStart", true));
    stage.advance(2);
    EXPECT_EQ(shop->freeCoinLabel->getString(), "FREE");
}

TEST_F(ShopTest, AFreeCoinVideoGrants300AndRestartsTheFullCountdown) {
    // Four old stamps that must all count as cooled down: none, one exactly 7200 seconds old, one
    // three days old and one that can't be read. The unstamped case has to come first, because
    // every round writes a stamp.
    const struct {
        // "now" and "garbage" are markers for the loop below and are not themselves stored.
        const char* stampText;  // the old "TIME_FOR_COIN_GET"; null: never written
        double ago;             // seconds the clock moves after writing it
    } olds[] = {{nullptr, 0}, {"now", 7200}, {"now", 3 * 86400.0}, {"garbage", 0}};
    int coins = 50;
    setCoins(coins);
    for (const auto& old : olds) {
        SCOPED_TRACE(old.stampText ? old.stampText : "never stamped");
        SCOPED_TRACE(old.ago);
        if (old.stampText && std::string(old.stampText) == "now") stamp::writeNow("TIME_FOR_COIN_GET");
        if (old.stampText && std::string(old.stampText) == "garbage")
            store()->setStringForKey("TIME_FOR_COIN_GET", "x:y");
        stage.away(old.ago);
        Shop* shop = openShop();
        ASSERT_NE(shop, nullptr);
        // Waiting past the first tick matters, because even a shop that is cooling down shows FREE
        // for its first second.
        stage.advance(1.5);
        EXPECT_EQ(shop->freeCoinLabel->getString(), "FREE");
        JniBridge::clearCallLog();
        stage.tapNode(shop->freeButton);
        ASSERT_EQ(hostCalls("showRewardedVideo").size(), 1u);
        EXPECT_EQ(stored("total_count_coin"), coins) << "nothing before the video ends";

        // Stands in for the end of the video. The coins run on through the rounds: 50, 350, 650,
        // 950, 1250.
        Common::onRewardVideoCompleted();
        coins += 300;
        EXPECT_EQ(stored("total_count_coin"), coins);
        EXPECT_EQ(shop->shopCoinLabel->getString(), std::to_string(coins));
        // The full time is set at once, before any tick has counted it down.
        EXPECT_EQ(shop->freeRemaining, 7200);
        EXPECT_FALSE(store()->getBoolForKey("freebtnClick", true));
        EXPECT_TRUE(store()->getBoolForKey("shoptimerStart", false));
        EXPECT_EQ(stamp::read("TIME_FOR_COIN_GET").hours, Common::getCurrentTime().hours);
        stage.advance(1.1);
        EXPECT_NEAR(shop->freeRemaining, 7199, 1);
        // The tolerance above would admit 7200, which reads 02:00:00. This prefix rules that out,
        // so at least one tick must have run.
        EXPECT_EQ(shop->freeCoinLabel->getString().substr(0, 6), "01:59:");
        // The next tap during the new cool-down does nothing.
        stage.tapNode(shop->freeButton);
        // The log was not cleared since the first tap, so 1 means that no second video was asked
        // for.
        EXPECT_EQ(hostCalls("showRewardedVideo").size(), 1u);
        stage.tapNode(shop->closeButton);
        expectClosed();
        stage.away(7300);  // let the next case start with FREE whatever its stamp
    }
}

// ---------------------------------------------------------------- coin packs and routing

TEST_F(ShopTest, ACoinPackGoesThroughTheStoreAndReturnsItsButton) {
    // One pack is reported through the host callback and two directly, so both ways in must credit
    // the coins and free the button. The callback is given a frame before its result is checked.
    const struct {
        eng::MenuItemImage* Shop::*button;
        int item;
        int coins;
        bool byHostCallback;
    } packs[] = {
        {&Shop::pack2Button, 5, 5000, false},
        {&Shop::pack5Button, 6, 15000, true},
        {&Shop::pack15Button, 7, 50000, false},
    };
    int total = 10;
    setCoins(total);
    Shop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // The shop stays open for all three packs, and the total grows from 10 to 5010, 20010 and
    // 70010.
    for (const auto& p : packs) {
        SCOPED_TRACE(p.item);
        JniBridge::clearCallLog();
        eng::MenuItemImage* pack = shop->*p.button;
        stage.tapNode(pack);
        const auto calls = hostCalls("startInAppPurchaseWithSku");
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0].args.size(), 1u);
        EXPECT_EQ(calls[0].args[0].i, p.item);
        // The shop keeps the button's tag, which is one more than the item number sent to the
        // host.
        EXPECT_EQ(shop->purchaseTag, p.item + 1);
        EXPECT_FALSE(pack->isEnabled());
        stage.tapNode(pack);
        EXPECT_EQ(hostCalls("startInAppPurchaseWithSku").size(), 1u) << "disabled until the host reports";

        if (p.byHostCallback) {
            HostCallbacks::purchaseCompleted(p.item);
            stage.step();
        } else {
            Common::onItemPurchased(p.item);
        }
        total += p.coins;
        EXPECT_EQ(stored("total_count_coin"), total);
        EXPECT_EQ(shop->shopCoinLabel->getString(), std::to_string(total));
        EXPECT_EQ(map->coinCountLabel->getString(), std::to_string(total));
        EXPECT_TRUE(pack->isEnabled());
        // The finished purchase also lets go of its button, which leaves the shop ready for the
        // next pack.
        EXPECT_EQ(shop->pendingPackButton.get(), nullptr);
    }
}

// The purchase is still pending when its shop closes, so the button that started it is gone by the
// time the report arrives. The coins must still be credited, and the new shop must cope with
// having no button to free.
TEST_F(ShopTest, APurchaseReachingAReopenedShopOnlyRefreshesTheLabels) {
    Shop* first = openShop();
    ASSERT_NE(first, nullptr);
    stage.tapNode(first->pack2Button);
    stage.tapNode(first->closeButton);
    expectClosed();
    Shop* second = openShop();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->pendingPackButton.get(), nullptr);
    // Item 5 is the $2 pack, worth 5000 coins on top of none.
    Common::onItemPurchased(5);
    stage.step();
    EXPECT_EQ(second->shopCoinLabel->getString(), "5000");
    EXPECT_EQ(map->coinCountLabel->getString(), "5000");
    for (eng::MenuItemImage* b : {second->pack2Button, second->pack5Button, second->pack15Button})
        EXPECT_TRUE(b->isEnabled());
}

TEST_F(ShopTest, AFlowerPackWhileTheShopIsOpenRefreshesBothLabels) {
    // Indexed by item number, 0 to 4. The running total is 1500, 3500, 8500, 20500 and 50500.
    const int flowerCoins[] = {1500, 2000, 5000, 12000, 30000};
    Shop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    int total = 0;
    for (int item = 0; item < 5; ++item) {
        SCOPED_TRACE(item);
        Common::onItemPurchased(item);
        total += flowerCoins[item];
        EXPECT_EQ(shop->shopCoinLabel->getString(), std::to_string(total));
        EXPECT_EQ(map->coinCountLabel->getString(), std::to_string(total));
        // Unlike a purchase with coins, a pack leaves the shop open.
        EXPECT_EQ(shopOnMap(), shop);
    }
}

TEST_F(ShopTest, AloneInItsSceneTheShopWorksWithoutAMap) {
    setCoins(2500);
    // This replaces the map scene, so from here the test goes through the stage and the store and
    // leaves the fixture's map pointer alone.
    stage.run(Shop::createScene());
    auto* shop = stage.findType<Shop>();
    ASSERT_NE(shop, nullptr);
    stage.tapNode(shop->balls25Button);
    EXPECT_EQ(stored("numberOfBalls"), 25);
    // The purchase closes the shop here too, with no map to report to. expectClosed() can't be
    // used because it reads the map.
    EXPECT_EQ(stage.findType<Shop>(), nullptr);
    EXPECT_FALSE(Shop::isLayerCreated);
}

}  // namespace
