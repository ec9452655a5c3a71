// Long seeded random play on the map: taps, holds, drags and back keys anywhere, with the host
// completing videos and purchases; a mini-game the game zone opens is left by its back key. Nothing may crash or leak (this runs under the sanitizers too)
// and the counters and open overlays must stay sane.

#include <gtest/gtest.h>

#include "app/Common.h"
#include "app/HostCallbacks.h"
#include "engine/jni_bridge.h"
#include "hub/HealthPopup.h"
#include "hub/MagicBox.h"
#include "hub/Shop.h"
#include "hub/Spin.h"
#include "hub/WumbletHitLayer.h"
#include "support/map_stage.h"

namespace {

class MonkeyTest : public ::testing::TestWithParam<long> {};

int countOf(const eng::Node* parent, const std::function<bool(const eng::Node*)>& is) {
    int n = 0;
    for (const eng::Node* c : parent->getChildren())
        if (is(c)) ++n;
    return n;
}

TEST_P(MonkeyTest, RandomPlayKeepsTheMapSane) {
    eng::test::MapStage stage;
    // The host completes every reward video and purchase a frame later.
    eng::InProcessHost::set(AppActivityClassName, "showRewardedVideo", "()V", [](const auto&) {
        eng::InProcessHost::fire([] { HostCallbacks::rewardVideoCompleted(); }, 1);
        return 0;
    });
    eng::InProcessHost::set(AppActivityClassName, "startInAppPurchaseWithSku", "(I)V", [](const auto& args) {
        const int item = args.empty() ? 0 : args[0].i;
        eng::InProcessHost::fire([item] { HostCallbacks::purchaseCompleted(item); }, 1);
        return 0;
    });
    eng::sys::srand48(GetParam());
    stage.store()->setIntegerForKey("numberOfBalls", 6);
    MapLayer* map = stage.runMap();
    ASSERT_NE(map, nullptr);
    eng::sys::Rand48 monkey(GetParam() * 7919 + 1);  // the monkey's own draws, apart from the game's
    auto coord = [&](float max) { return float(monkey.nextUnit() * max); };
    for (int step = 0; step < 900; ++step) {  // about three minutes of play
        // Now and then a monster is caught on purpose, so the catch layer sees the same monkey.
        if (step % 150 == 149 && !map->wumbItems.empty() && !WumbletHitLayer::islayerCreated)
            map->Wumb_call(map->wumbItems.front());
        if (WumbletHitLayer::islayerCreated && monkey.next() % 2 == 0) {
            stage.drag(eng::Vec2(384, 102), eng::Vec2(300 + coord(168), 200 + coord(300)), 0.2);
            stage.advance(1.0);
            continue;
        }
        const long action = monkey.next() % 10;
        // A third of the touches go to the bottom bar and a third near the avatar, where the
        // buttons, items and popups are; the rest anywhere.
        eng::Vec2 p(coord(768), coord(1024));
        const long where = monkey.next() % 3;
        if (where == 0) p = eng::Vec2(54 + 630 * (0.18f + 0.18f * float(monkey.next() % 5)), 50);
        if (where == 1) p = eng::Vec2(184 + coord(400), 312 + coord(400));
        if (action < 6) {
            stage.tap(p);
        } else if (action < 8) {
            stage.drag(p, eng::Vec2(coord(768), coord(1024)), 0.3);
        } else if (action < 9) {
            stage.touchDown(p);
            stage.advance(1.0);
            stage.touchUp(p);
        } else {
            stage.back();
        }
        stage.advance(0.1);
        if (!stage.map()) {
            // A game-zone tile pushed a mini-game over the map; its back key leads home to a new
            // map that is the only scene.
            ASSERT_EQ(stage.director()->getSceneCount(), 2u);
            for (int press = 0; press < 3 && !stage.map(); ++press) {
                stage.back();
                stage.step(2);
            }
            ASSERT_NE(stage.map(), nullptr) << "the mini-game's back key leads to the map";
            EXPECT_EQ(stage.director()->getSceneCount(), 1u);
            map = stage.map();
        }
        ASSERT_EQ(stage.director()->getSceneCount(), 1u) << "the map scene must stay";
        EXPECT_GE(stage.store()->getIntegerForKey("numberOfBalls"), 0);
        EXPECT_GE(stage.store()->getIntegerForKey("total_count_coin"), 0);
        EXPECT_GE(stage.store()->getIntegerForKey("numberOfhBotels"), 0);
        EXPECT_LE(countOf(map, [](const eng::Node* n) { return dynamic_cast<const Shop*>(n) != nullptr; }), 1);
        EXPECT_LE(countOf(map, [](const eng::Node* n) { return dynamic_cast<const Spin*>(n) != nullptr; }), 1);
        EXPECT_LE(countOf(map, [](const eng::Node* n) { return dynamic_cast<const MagicBox*>(n) != nullptr; }), 1);
        EXPECT_LE(countOf(map, [](const eng::Node* n) { return dynamic_cast<const HealthPopup*>(n) != nullptr; }), 1);
        EXPECT_LE(countOf(map, [](const eng::Node* n) { return dynamic_cast<const WumbletHitLayer*>(n) != nullptr; }), 1);
        if (HasFailure()) break;
    }
    EXPECT_FALSE(stage.director()->isQuitRequested());
    // The play reached the bottom bar and the catch, and a purchase came back through the host.
    EXPECT_TRUE(stage.logged("sound effect play----31"));  // a throw
    EXPECT_TRUE(stage.logged("sound effect play----0"));
    EXPECT_GT(stage.store()->getIntegerForKey("total_count_coin"), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::Values(1L, 172L, 20261226L));

}  // namespace
