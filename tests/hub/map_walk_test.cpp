// The map scene, walking and the energy bar, played through real touches.

#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/progress.h"
#include "engine/scroll_view.h"
#include "engine/skeleton.h"
#include "hub/HealthPopup.h"
#include "support/map_stage.h"

using eng::Vec2;

namespace {
// Plays the map scene through touches and a simulated clock, and reads the results from the scroll
// offset, the avatar's animation and the energy bar. The avatar stays at the screen centre while
// the map scrolls beneath it, so walking shows up as a change of offset. Holding a finger down
// drives movement, footsteps and the drain of the bar; a release or a cancel ends them and lets
// the bar refill. The helper here gives an empty name when a track plays nothing, so a comparison
// fails without a null access.
std::string current(eng::SkeletonAnimation* s, int track) {
    const auto* e = s->getCurrent(track);
    return e ? e->name : "";
}

struct WalkFixture : ::testing::Test {
    eng::test::MapStage stage;
    MapLayer* map = nullptr;
    void SetUp() override {
        map = stage.runMap();
        ASSERT_NE(map, nullptr);
    }
    Vec2 offset() const { return map->mapScroll->getContentOffset(); }
};
}  // namespace

using MapWalkTest = WalkFixture;

TEST_F(MapWalkTest, BuildsTheLayerStack) {
    EXPECT_EQ(map->getTag(), 102);
    EXPECT_EQ(map->avatar->getLocalZOrder(), 1);
    EXPECT_EQ(map->avatar->getPosition(), Vec2(384, 512));
    EXPECT_FLOAT_EQ(map->avatar->getScaleX(), 0.25f);
    EXPECT_EQ(map->mapSprite->getContentSize(), eng::Size(2048, 2048));
    EXPECT_NEAR(offset().x, -0.3f * 2048, 1e-3);
    EXPECT_FLOAT_EQ(map->healthBar->getPercentage(), 100);  // a first launch restores a full bar
    EXPECT_EQ(map->mapScroll->getLocalZOrder(), 0);
    EXPECT_EQ(map->topBar->getLocalZOrder(), 4);
    EXPECT_EQ(map->bottomBar->getLocalZOrder(), 3);
}

TEST_F(MapWalkTest, AFingerRightOfTheCentreMovesTheMapSevenPixelsPerTick) {
    const Vec2 start = offset();
    // The finger is 100 pixels right of the avatar and level with it, so only x may change.
    stage.touchDown(Vec2(484, 512));
    stage.step();
    stage.advance(1.0);
    const Vec2 moved = offset();
    EXPECT_NEAR(moved.x - start.x, -70, 7.5f);  // ten ticks of -7 (the last may still be animating)
    EXPECT_NEAR(moved.y, start.y, 1e-3);
    EXPECT_FLOAT_EQ(map->avatar->getRotation(), 270);
    EXPECT_EQ(current(map->avatar, 1), "walk");
    stage.touchUp(Vec2(484, 512));
    // The last tick's movement may still be running at the release, so it gets time to end before
    // the rest position is taken.
    stage.advance(0.5);
    const Vec2 rest = offset();
    stage.advance(1.0);
    EXPECT_EQ(offset(), rest);
    EXPECT_EQ(current(map->avatar, 1), "idle");
}

TEST_F(MapWalkTest, FootstepsEveryHalfSecondWhileWalking) {
    eng::AudioEngine::getInstance()->clearCalls();
    stage.touchDown(Vec2(484, 600));
    // Steps fall at 0.5, 1.0, 1.5 and 2.0 s; the extra 0.02 s makes sure the fourth is counted.
    stage.advance(2.02);
    stage.touchUp(Vec2(484, 600));
    stage.advance(1.0);
    int steps = 0;
    for (const auto& c : eng::AudioEngine::getInstance()->callsNamed("playEffect"))
        if (c.file == "footstep2.mp3") ++steps;
    EXPECT_EQ(steps, 4);
}

TEST_F(MapWalkTest, ACancelledTouchStopsTheWalkLikeARelease) {
    stage.touchDown(Vec2(100, 512));
    stage.advance(0.5);
    stage.touchCancel(Vec2(100, 512));
    stage.advance(0.2);
    const Vec2 rest = offset();
    stage.advance(1.0);
    EXPECT_EQ(offset(), rest);
    EXPECT_EQ(current(map->avatar, 1), "idle");
    EXPECT_FALSE(map->isScheduled("updateMap"));
    EXPECT_FALSE(map->isScheduled("soundSchedule"));
    const float p = map->healthBar->getPercentage();
    stage.advance(3.6);
    // The bar refills 1 % per 3.6 s. The cap at 100 matters here, because half a second of walking
    // costs only about 0.56 %.
    EXPECT_NEAR(map->healthBar->getPercentage(), std::min(100.0f, p + 1.0f), 0.2f);  // refilling again
}

TEST_F(MapWalkTest, AFullBarEmptiesAfter90SecondsAndThePopupOpensOnce) {
    stage.touchDown(Vec2(384, 900));
    stage.advance(45);
    EXPECT_NEAR(map->healthBar->getPercentage(), 50, 0.5f);
    stage.advance(45.2);
    EXPECT_FLOAT_EQ(map->healthBar->getPercentage(), 0);
    stage.advance(0.2);
    EXPECT_TRUE(map->isHealthPopupShown);
    EXPECT_NE(dynamic_cast<HealthPopup*>(map->getChildByTag(103)), nullptr);
    const Vec2 stuck = offset();
    // The finger is still down, so it is the empty bar that holds the map in place.
    stage.advance(2.0);
    EXPECT_EQ(offset(), stuck);  // an empty bar moves nothing
    int popups = 0;
    for (eng::Node* c : map->getChildren())
        if (dynamic_cast<HealthPopup*>(c)) ++popups;
    EXPECT_EQ(popups, 1);
}

TEST_F(MapWalkTest, EnergyIsSavedEveryFrameAndRestoredFromTheStamp) {
    // Stopping the refill keeps the bar at exactly 40 until the next frame saves it.
    map->healthBar->stopAllActions();
    map->healthBar->setPercentage(40);
    stage.step();
    EXPECT_FLOAT_EQ(stage.store()->getFloatForKey("saveHealtPercentage"), 40);
    // Close the app at 40 % and reopen 180 s later: 90 %; after 216 s: 100 %.
    stage.director()->replaceScene(eng::Scene::create());
    // The old map must be gone before time passes, or it would go on saving its own percentage.
    stage.step();
    stage.away(180);
    MapLayer* again = stage.runMap();
    // 180 s at 3.6 s per percent adds 50 to the saved 40.
    EXPECT_NEAR(again->healthBar->getPercentage(), 90, 0.01f);
    stage.director()->replaceScene(eng::Scene::create());
    stage.step();
    // The second map has been saving its bar of about 90, so 40 is written back; 216 s then adds
    // 60 and just fills the bar.
    stage.store()->setFloatForKey("saveHealtPercentage", 40);
    stage.away(216);
    again = stage.runMap();
    EXPECT_NEAR(again->healthBar->getPercentage(), 100, 0.01f);
}
