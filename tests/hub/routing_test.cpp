// Finished videos and purchases routed to the visible map screen by child tags: one table of the
// overlays open on the map and the one that receives.

#include <gtest/gtest.h>

#include <string>

#include "app/HostCallbacks.h"
#include "engine/label.h"
#include "engine/progress.h"
#include "hub/HealthPopup.h"
#include "hub/Shop.h"
#include "hub/WumbletHitLayer.h"
#include "support/map_stage.h"

namespace {

// Opens a chosen set of overlays on a real map, fires one finished video or purchase through the
// host callbacks, and works out from the effects which overlay took it. Each table row names the
// event, the open overlays and the expected receiver. The test sets coins and energy to known
// values first, so that each receiver leaves a different trace: a new catch layer, a closed popup
// with a part-filled bar, or a changed shop label. All three traces are checked in every row, so
// an event that reaches two overlays fails too.
enum class Event { Video, Purchase };
// The last state covers a purchase that is asked for in the shop but comes back once the shop has
// gone.
enum class ShopState { None, Open, ClosedAfterAPack };
enum class Receiver { Nobody, CatchLayer, EnergyPopup, Shop };

struct Route {
    const char* what;
    Event event;
    bool catchLayer, energyPopup;
    ShopState shop;
    Receiver receiver;
};

// GoogleTest finds this by its name and argument type and prints the row's text instead of its raw
// bytes.
void PrintTo(const Route& r, std::ostream* os) { *os << r.what; }

class RoutingTest : public ::testing::TestWithParam<Route> {};

TEST_P(RoutingTest, TheFrontmostOverlayThatTakesItReceives) {
    const Route& r = GetParam();
    eng::test::MapStage stage;
    MapLayer* map = stage.runMap();
    ASSERT_NE(map, nullptr);
    eng::UserDefault* store = stage.store();
    store->setIntegerForKey("total_count_coin", 7);
    // The map was built before the store was changed, so its label has to be brought to the same 7
    // by hand.
    map->coinCountLabel->setString("7");

    Shop* shop = nullptr;
    if (r.shop != ShopState::None) {
        stage.tapNode(map->shopButton);
        shop = dynamic_cast<Shop*>(map->getChildByTag(MapLayer::TAG_SHOP_POPUP));
        ASSERT_NE(shop, nullptr);
        if (r.shop == ShopState::ClosedAfterAPack) {
            stage.tapNode(shop->pack15Button);  // its purchase comes back after the close
            stage.tapNode(shop->closeButton);
            // The frame lets the close finish, so the check below finds the tag free.
            stage.step();
            ASSERT_EQ(map->getChildByTag(MapLayer::TAG_SHOP_POPUP), nullptr);
            shop = nullptr;
        }
    }
    HealthPopup* popup = nullptr;
    // Without its refill the bar stays at 0, so a later 30 can only come from the energy popup.
    map->healthBar->stopAllActions();
    map->healthBar->setPercentage(0);
    if (r.energyPopup) {
        map->phealthBotelCall();
        map->isHealthPopupShown = true;
        stage.step();
        popup = dynamic_cast<HealthPopup*>(map->getChildByTag(MapLayer::TAG_HEALTH_POPUP));
        ASSERT_NE(popup, nullptr);
    }
    // A weak pointer reads as null once the layer is destroyed, so comparing against it later is
    // valid even if the layer was replaced.
    eng::Weak<WumbletHitLayer> catchLayer;
    if (r.catchLayer) {
        store->setBoolForKey("key_catch_tutorial", false);
        WumbletHitLayer* out = WumbletHitLayer::createLayer(0, 3);  // no balls: the out-of-balls popup shows
        map->catchLayer = out;
        map->addChild(out, 5, MapLayer::TAG_CATCH_LAYER);
        catchLayer = out;
        stage.step();
    }

    if (r.event == Event::Video) HostCallbacks::rewardVideoCompleted();
    else HostCallbacks::purchaseCompleted(7);  // 50,000 coins
    stage.step(2);

    // The catch layer took it: it reopened with five balls, one readied.
    auto* catchNow = dynamic_cast<WumbletHitLayer*>(map->getChildByTag(MapLayer::TAG_CATCH_LAYER));
    // Taking the video means reopening: a different layer now stands under the same tag.
    const bool catchTook = r.catchLayer && catchNow && catchNow != catchLayer.get();
    EXPECT_EQ(catchTook, r.receiver == Receiver::CatchLayer);
    if (catchTook) {
        EXPECT_EQ(catchNow->kind, 3);
        // Five balls are granted and the new layer readies one at once, which leaves 4 in the
        // store.
        EXPECT_EQ(store->getIntegerForKey("numberOfBalls"), 5 - 1);
    }
    if (r.catchLayer && !catchTook) {
        EXPECT_EQ(catchNow, catchLayer.get());
    }
    // The energy popup took it: closed, and the bar at 30 %.
    const bool energyTook = r.energyPopup && !map->getChildByTag(MapLayer::TAG_HEALTH_POPUP);
    EXPECT_EQ(energyTook, r.receiver == Receiver::EnergyPopup);
    EXPECT_FLOAT_EQ(map->healthBar->getPercentage(), energyTook ? 30 : 0);
    // The shop took it: a video's 300 free coins, or the purchase shown on its label and the map's.
    const int coins = store->getIntegerForKey("total_count_coin");
    // Starting from 7 coins, the video's 300 make 307 and the pack's 50000 make 50007.
    const std::string shopShows = r.event == Event::Video ? "307" : "50007";
    const bool shopTook = shop && shop->shopCoinLabel->getString() == shopShows;
    EXPECT_EQ(shopTook, r.receiver == Receiver::Shop);
    if (r.event == Event::Video) {
        // The free coins depend on the shop receiving the video; if another overlay or nobody
        // takes it, the count stays at 7.
        EXPECT_EQ(coins, shopTook ? 7 + 300 : 7);
    } else {
        EXPECT_EQ(coins, 7 + 50000) << "the goods are granted whoever shows them";
        // The store has the purchase either way, but the map's label is refreshed only through an
        // open shop.
        EXPECT_EQ(map->coinCountLabel->getString(), shopTook ? "50007" : "7");
    }
}

// The order for videos is catch layer, energy popup, shop. A purchase passes over the energy
// popup, as the last row shows.
INSTANTIATE_TEST_SUITE_P(
    OverlaysOnTheMap, RoutingTest,
    ::testing::Values(
        Route{"video, nothing open", Event::Video, false, false, ShopState::None, Receiver::Nobody},
        Route{"video, shop", Event::Video, false, false, ShopState::Open, Receiver::Shop},
        Route{"video, energy popup over the shop", Event::Video, false, true, ShopState::Open, Receiver::EnergyPopup},
        Route{"video, catch layer and energy popup", Event::Video, true, true, ShopState::None, Receiver::CatchLayer},
        Route{"video, catch layer, energy popup and shop", Event::Video, true, true, ShopState::Open,
              Receiver::CatchLayer},
        Route{"purchase, nothing open", Event::Purchase, false, false, ShopState::None, Receiver::Nobody},
        Route{"purchase, shop closed after asking for a pack", Event::Purchase, false, false,
              ShopState::ClosedAfterAPack, Receiver::Nobody},
        Route{"purchase, shop", Event::Purchase, false, false, ShopState::Open, Receiver::Shop},
        Route{"purchase, energy popup over the shop", Event::Purchase, false, true, ShopState::Open, Receiver::Shop}),
    [](const ::testing::TestParamInfo<Route>& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "video, shop" becomes
        // "video__shop". The cast is needed because isalnum is undefined for negative char values.
        for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}  // namespace
