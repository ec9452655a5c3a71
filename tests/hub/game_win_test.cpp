// The catch success popup, reached by playing a catch: its nodes and host calls, the grid coin,
// continue on the map (the XP particle and the XP level) and in a grid gate (the grid progress).

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/CommonNuts.h"
#include "app/CustomMenuItemImage.h"
#include "engine/jni_bridge.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "hub/GameWin.h"
#include "hub/WumbletHitLayer.h"
#include "support/catch_throw.h"
#include "support/host_calls.h"
#include "support/map_stage.h"

using eng::Vec2;
using eng::test::hostCalls;

namespace {
// The window size the expected positions are worked out from; it has to match the stage's.
constexpr float W = 768, H = 1024;

// Finds a sprite by its exact file name below root, or returns null. The cast holds because the
// predicate accepts only sprites.
eng::Sprite* sprite(eng::test::Stage& stage, const eng::Node* root, const std::string& file) {
    return static_cast<eng::Sprite*>(stage.find(
        [&](const eng::Node* n) {
            auto* s = dynamic_cast<const eng::Sprite*>(n);
            return s && s->getFileName() == file;
        },
        root));
}

struct WinTest : ::testing::Test {
    eng::test::MapStage stage;
    MapLayer* map = nullptr;
    int coinsBefore = 0, levelBefore = 0;

    void SetUp() override {
        eng::InProcessHost::reset();
        eng::JniBridge::clearCallLog();
        // The coin total and grid level are statics that outlive a test. They are saved before the
        // map runs, so that TearDown can put back what was there before.
        coinsBefore = CommonNuts::totalCoin;
        levelBefore = CommonNuts::currentLevel;
        map = stage.runMap();
        ASSERT_NE(map, nullptr);
        // Switches the catch tutorial flag off after the map has started and before a test opens a
        // catch layer.
        stage.store()->setBoolForKey("key_catch_tutorial", false);
    }
    void TearDown() override {
        CommonNuts::totalCoin = coinsBefore;
        CommonNuts::currentLevel = levelBefore;
        eng::InProcessHost::reset();
        eng::JniBridge::clearCallLog();
    }
    // def is returned for a key that was never written. Tests pass 1 for progress that starts at
    // 1, so an untouched store does not read as 0.
    int stored(const char* key, int def = 0) const { return stage.store()->getIntegerForKey(key, def); }

    /// Aimed so that the wind carries the ball back onto the monster; the popup shows a second later.
    GameWin* catchIt(WumbletHitLayer* layer) {
        // The throw is aimed with the layer's own wind, so it does not depend on the kind. Two
        // seconds cover the flight and the popup's delay; a miss gives null, which callers assert
        // on.
        eng::test::throwAgainst(stage, layer->wind);
        stage.advance(2.0);
        return stage.findType<GameWin>(layer);
    }
    // Builds the catch layer without pressing a monster, so the map's pointer, the z order and the
    // tag are set by hand. The ball count goes into the store as well as the layer, because a map
    // catch uses up the player's own balls.
    WumbletHitLayer* openOnMap(int kind, int balls) {
        stage.store()->setIntegerForKey("numberOfBalls", balls);
        WumbletHitLayer* layer = WumbletHitLayer::createLayer(balls, kind);
        map->catchLayer = layer;
        map->addChild(layer, 5, MapLayer::TAG_CATCH_LAYER);
        stage.step();
        return layer;
    }
    void tapContinue(GameWin* popup) {
        auto* proceed = stage.findType<CustomMenuItemImage>(popup);
        // A failed assertion leaves only this helper and not the calling test.
        ASSERT_NE(proceed, nullptr);
        stage.tapNode(proceed);
        stage.advance(0.35);  // the button fires 0.3 s after release
    }
};

TEST_F(WinTest, ACatchOnTheMapShowsThePopupAndAddsAGridCoin) {
    CommonNuts::totalCoin = 7;
    CommonNuts::currentLevel = 1;
    // 9 serves as a marker: a map catch must leave the grid progress alone, so the same 9 is
    // expected at the end.
    stage.store()->setIntegerForKey("last_unlock_level", 9);
    WumbletHitLayer* layer = openOnMap(5, 3);
    eng::JniBridge::clearCallLog();
    GameWin* popup = catchIt(layer);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), layer);
    EXPECT_EQ(popup->getLocalZOrder(), 0);
    EXPECT_EQ(popup->getColor(), eng::Color3B(10, 10, 10));
    EXPECT_EQ(popup->getOpacity(), 0);

    eng::Sprite* backdrop = sprite(stage, popup, "bg blur.jpg");
    eng::Sprite* panel = sprite(stage, popup, "win popup.png");
    eng::Sprite* burst = sprite(stage, popup, "win Animation Effect.png");
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(backdrop->getOpacity(), 10);
    EXPECT_EQ(backdrop->getPosition(), Vec2(0.5f * W, 0.5f * H));
    EXPECT_EQ(panel->getPosition(), Vec2(0.5f * W, 0.5f * H));
    EXPECT_EQ(burst->getParent(), panel);
    EXPECT_EQ(burst->getOpacity(), 180);
    const eng::Size p = panel->getContentSize();
    EXPECT_EQ(burst->getPosition(), Vec2(0.5f * p.width, 0.5f * p.height));
    const float turned = burst->getRotation();
    stage.advance(0.8);
    // 0.8 s is two turns of 30 degrees, so 60, with one degree of tolerance for frame timing.
    EXPECT_NEAR(burst->getRotation() - turned, 60, 1);  // 30 degrees every 0.4 s
    auto* proceed = stage.findType<CustomMenuItemImage>(popup);
    ASSERT_NE(proceed, nullptr);
    EXPECT_TRUE(dynamic_cast<eng::Sprite*>(proceed->getNormalImage())->getFileName() == "continue button small.png");
    EXPECT_EQ(proceed->getPosition(), Vec2(0.5f * p.width, 0.2f * p.height));
    EXPECT_EQ(proceed->getParent()->getParent(), panel);

    // One interstitial and the win event at building; the grid coin; the grid progress untouched.
    const auto ads = hostCalls("showInterstitialAd");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0].args, std::vector<eng::HostArg>{2});
    // Other events may be logged during the catch, so the win event is searched for and not
    // counted.
    bool event = false;
    for (const auto& c : hostCalls("setEvent"))
        if (c.args == std::vector<eng::HostArg>{"Game Event Nuts", "Game Win", "1"}) event = true;
    EXPECT_TRUE(event);
    // The coin is added to the running total and also written to the store, 7 + 1 = 8 in both.
    EXPECT_EQ(CommonNuts::totalCoin, 8);
    EXPECT_EQ(stored("game_coin"), 8);
    EXPECT_EQ(stored("last_unlock_level", 1), 9);
    EXPECT_EQ(CommonNuts::currentLevel, 1);
}

TEST_F(WinTest, ContinueClosesTheCatchAndFliesTheXpToTheBar) {
    stage.store()->setIntegerForKey("scoreincrease", 4);  // one short of level 1's target of 5
    // Redraws the bar from the score just stored, which was written after the map had started.
    map->updateWumbProgressBar();
    ASSERT_EQ(map->levelLabel->getString(), "1");
    WumbletHitLayer* layer = openOnMap(1, 3);
    // The weak pointer turns null only when the layer is destroyed, so it shows that continue
    // frees the layer and does not merely detach it.
    eng::Weak<WumbletHitLayer> watch = layer;
    GameWin* popup = catchIt(layer);
    ASSERT_NE(popup, nullptr);
    // The score is stored at the catch, 4 + 1 = 5, but the map still shows level 1. The level
    // changes when the particle arrives.
    EXPECT_EQ(stored("scoreincrease"), 5);
    EXPECT_EQ(map->levelLabel->getString(), "1");  // the bar moves only after continue
    eng::JniBridge::clearCallLog();

    tapContinue(popup);
    // The log was cleared after the popup appeared, so this interstitial is a second one, caused
    // by continue.
    EXPECT_EQ(hostCalls("showInterstitialAd").size(), 1u);
    EXPECT_EQ(map->getChildByTag(101), nullptr);
    EXPECT_EQ(watch.get(), nullptr);
    EXPECT_FALSE(WumbletHitLayer::islayerCreated);
    EXPECT_EQ(map->catchLayer.get(), nullptr);
    ASSERT_NE(map->xpParticle.get(), nullptr);  // on its way to the bar
    EXPECT_EQ(map->levelLabel->getString(), "1");

    // After this wait the particle has landed and is gone. Reaching 5 of 5 raises the level to 2,
    // sets the score back to 0 and brings the next target, 10.
    stage.advance(0.6);
    EXPECT_EQ(map->xpParticle.get(), nullptr);
    EXPECT_EQ(map->levelLabel->getString(), "2");
    EXPECT_EQ(stored("islevels"), 2);
    EXPECT_EQ(stored("scoreincrease"), 0);
    EXPECT_EQ(map->xpLabel->getString(), "0/10");
    // One of the three balls was thrown.
    EXPECT_EQ(map->ballCountLabel->getString(), "2");
}

TEST_F(WinTest, BelowTheTargetContinueOnlyFillsTheBar) {
    WumbletHitLayer* layer = openOnMap(3, 2);
    GameWin* popup = catchIt(layer);
    ASSERT_NE(popup, nullptr);
    tapContinue(popup);
    stage.advance(0.6);
    EXPECT_EQ(map->levelLabel->getString(), "1");
    // No score was stored, so the catch makes it 1 of level 1's 5 and the level stays.
    EXPECT_EQ(map->xpLabel->getString(), "1/5");
    EXPECT_EQ(stored("islevels", 1), 1);
}

// ---------------------------------------------------------------- grid gates

struct GateCase {
    int level;          // CommonNuts::currentLevel while the gate runs (100 + k)
    int unlockedBefore;
    int unlockedAfter;
    int levelAfter;
};

// GoogleTest finds this by argument type, so it has to stay in GateCase's namespace. Without it,
// failures would print the struct as raw bytes.
void PrintTo(const GateCase& c, std::ostream* os) { *os << "gate level " << c.level << ", unlocked " << c.unlockedBefore; }

// Adding WithParamInterface gives the existing fixture parameters, so the gate tests share
// WinTest's setup and helpers.
struct GateWinTest : WinTest, ::testing::WithParamInterface<GateCase> {};

TEST_P(GateWinTest, ACatchMovesTheGridPastTheGate) {
    const GateCase& c = GetParam();
    CommonNuts::currentLevel = c.level;
    CommonNuts::totalCoin = 30;
    stage.store()->setIntegerForKey("last_unlock_level", c.unlockedBefore);
    stage.store()->setIntegerForKey("numberOfBalls", 6);
    // The grid play layer stands in as a plain layer hosting the gate's catch.
    eng::Layer* host = eng::Layer::create();
    stage.scene()->addChild(host, 10);
    // The last argument, false, marks a catch off the map. Four balls are passed in while the
    // store holds 6, so the two counts can be told apart.
    WumbletHitLayer* layer = WumbletHitLayer::createLayer(4, 11, false);
    ASSERT_NE(layer, nullptr);
    host->addChild(layer);
    stage.step();

    GameWin* popup = catchIt(layer);
    ASSERT_NE(popup, nullptr);
    // Progress only moves forward: gate 103 lifts 12 to 16 but leaves 20 as it is.
    EXPECT_EQ(stored("last_unlock_level", 1), c.unlockedAfter);
    EXPECT_EQ(CommonNuts::currentLevel, c.levelAfter);
    EXPECT_EQ(CommonNuts::totalCoin, 31);
    EXPECT_EQ(stored("game_coin"), 31);
    EXPECT_EQ(stored("numberOfBalls"), 6);  // the gate's four balls live in the layer only
    // The throw took one of the layer's four balls; the player's six were not touched.
    EXPECT_EQ(layer->ballsLeft, 3);
    EXPECT_EQ(stored("scoreincrease"), 1);
    EXPECT_EQ(stored("key_wumblet_collect_11"), 1);

    tapContinue(popup);
    // Continue removes the catch layer from its host and leaves the host in the scene.
    EXPECT_EQ(host->getChildrenCount(), 0u);
    EXPECT_NE(host->getParent(), nullptr);        // the grid play layer stays
    EXPECT_EQ(map->xpParticle.get(), nullptr);    // no particle off the map
    EXPECT_EQ(CommonNuts::currentLevel, c.levelAfter);
    // The log has not been cleared since the setup, so it holds both interstitials: one from the
    // popup and one from continue.
    EXPECT_EQ(hostCalls("showInterstitialAd").size(), 2u);
}

// For gate 100 + k the expected level is 4k + 1 and the expected unlock 5k + 1, unless more was
// already unlocked. Gate 112 has k = 12, so 49 and 61.
INSTANTIATE_TEST_SUITE_P(Gates, GateWinTest,
                         ::testing::Values(GateCase{103, 12, 16, 13}, GateCase{103, 20, 20, 13},
                                           GateCase{101, 1, 6, 5}, GateCase{112, 55, 61, 49}),
                         [](const ::testing::TestParamInfo<GateCase>& i) {
                             // Test names have to be unique and may hold only letters, digits and
                             // underscores. Gate 103 occurs twice, so the unlocked level is part
                             // of the name.
                             return "L" + std::to_string(i.param.level) + "_unlocked" +
                                    std::to_string(i.param.unlockedBefore);
                         });

TEST_F(WinTest, AGateCatchWithoutAGateLevelLeavesTheGridAlone) {
    CommonNuts::currentLevel = 7;
    stage.store()->setIntegerForKey("last_unlock_level", 12);
    eng::Layer* host = eng::Layer::create();
    stage.scene()->addChild(host, 10);
    WumbletHitLayer* layer = WumbletHitLayer::createLayer(4, 11, false);
    host->addChild(layer);
    stage.step();
    // Clearing the log first ties the message below to this catch.
    stage.clearLog();
    ASSERT_NE(catchIt(layer), nullptr);
    EXPECT_TRUE(stage.logged("GameWin: a gate catch with grid level 7 (not a gate), grid progress unchanged"));
    EXPECT_EQ(CommonNuts::currentLevel, 7);
    EXPECT_EQ(stored("last_unlock_level", 1), 12);
}

TEST_F(WinTest, AMapCatchDuringAGateLevelLeavesTheGridAlone) {
    // Only the layer's host decides: a map catch never moves the grid, whatever the current level.
    CommonNuts::currentLevel = 105;
    stage.store()->setIntegerForKey("last_unlock_level", 3);
    WumbletHitLayer* layer = openOnMap(1, 2);
    ASSERT_NE(catchIt(layer), nullptr);
    // 105 is a valid gate, which off the map would lead to level 21 and unlock 26. Unchanged
    // values show that the host was checked and not just the number.
    EXPECT_EQ(CommonNuts::currentLevel, 105);
    EXPECT_EQ(stored("last_unlock_level", 1), 3);
}

}  // namespace
