// The level map's lives clock and daily gold box on the stage clock: lives caught up on every
// build, the one-second tick, a clock set back, bought lives, the box filling by day and emptied.

#include <gtest/gtest.h>

#include <string>

#include "engine/jni_bridge.h"
#include "engine/progress.h"
#include "engine/sprite.h"
#include "flower/NoMoreLivePopup.h"
#include "level_map_stage.h"

using flower_test::LevelMapStage;

namespace {
// The stage clock starts at 2026-01-01 12:00:00, the stamp 227772:0:0.
void storeLives(eng::UserDefault* store, int lives, const char* stamp) {
    // Both keys have to be in the store before the map is built, because the build itself does the
    // catching up from this stamp.
    store->setIntegerForKey("lives", lives);
    store->setStringForKey("last_life_time", stamp);
}

std::string boxPicture(const LevelSelectionScene* map) { return flower_test::picture(map->dailyBoxButton); }

// Counts logged day queries whose first argument equals `reset`. The check for empty arguments
// comes first, so a call logged without arguments is skipped instead of being indexed.
int daysCalls(int reset) {
    int n = 0;
    for (const eng::HostCall& c : eng::JniBridge::callLog())
        if (c.method == "getDaysSpentSinceLastEgg" && !c.args.empty() && c.args[0].i == reset) ++n;
    return n;
}
}  // namespace

// A life takes 1,800 s, and the stamp moves on by whole half-hours so the remainder is kept. From
// 227769:30:1 there are 8,999 s: four lives use 7,200, the 1,799 left over show as 00:01, and the
// stamp moves two hours to 227771:30:1.
TEST(LivesClockOnTheMap, EachBuildCatchesTheLivesUpFromTheStamp) {
    const struct {
        // Lives and stamp are what the store holds before the build. A stamp reads
        // hours:minutes:seconds on one running hour count, so 227771:30:1 lies 1,799 s before
        // 227772:0:0.
        int lives;
        const char* stamp;
        // Expected both on the label and in the store, so a catch-up that is merely displayed but
        // not saved fails the row.
        int shown;
        const char* clock;
        // The stamp moves in half-hour steps even when the lives are capped at five. The damaged
        // 12:5 counts as 12:5:0, and the last step from it that is not past the stage clock is
        // 227771:35:0, not the present moment.
        const char* storedStamp;
    } cases[] = {
        {2, "227772:0:0", 2, "30:00", "227772:0:0"},
        {2, "227771:30:1", 2, "00:01", "227771:30:1"},   // 1,799 s ago
        {2, "227771:30:0", 3, "30:00", "227772:0:0"},    // 1,800 s
        {2, "227771:0:0", 4, "30:00", "227772:0:0"},     // 3,600 s
        {0, "227769:30:1", 4, "00:01", "227771:30:1"},   // 8,999 s
        {0, "227769:30:0", 5, "Full", "227772:0:0"},     // 9,000 s
        {1, "1:0:0", 5, "Full", "227772:0:0"},           // years ago
        {6, "227772:0:0", 5, "Full", "227772:0:0"},      // a win on a full set left six
        {3, "227773:0:0", 3, "30:00", "227772:0:0"},     // an hour ahead: the clock was set back
        {3, "12:5", 5, "Full", "227771:35:0"},           // a damaged stamp: its seconds read 0
    };
    for (const auto& c : cases) {
        // Each row gets its own stage, so its clock stands at noon again and the expected stamps
        // hold.
        LevelMapStage stage;
        storeLives(stage.store(), c.lives, c.stamp);
        LevelSelectionScene* map = stage.openFromWorldMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(stage.text(map->livesCountLabel), std::to_string(c.shown)) << c.lives << " @ " << c.stamp;
        EXPECT_EQ(stage.text(map->lifeTimerLabel), c.clock) << c.lives << " @ " << c.stamp;
        EXPECT_EQ(stage.stored("lives"), c.shown) << c.lives << " @ " << c.stamp;
        EXPECT_EQ(stage.store()->getStringForKey("last_life_time", ""), c.storedStamp) << c.lives << " @ " << c.stamp;
        // The ticking callback exists just while a life is missing; with five lives there is
        // nothing left to count.
        EXPECT_EQ(map->isScheduled("lives clock"), c.shown < 5);
    }
}

// Starts one second short of a life: 1,799 s have passed since the stamp, so the first tick
// completes the 1,800 and the countdown begins afresh.
TEST(LivesClockOnTheMap, TheClockTicksALifeBackAndStopsWhenTheSetIsFull) {
    LevelMapStage stage;
    storeLives(stage.store(), 3, "227771:30:1");
    LevelSelectionScene* map = stage.openFromWorldMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(stage.text(map->lifeTimerLabel), "00:01");
    stage.advance(1.0);
    EXPECT_EQ(stage.text(map->livesCountLabel), "4");
    EXPECT_EQ(stage.text(map->lifeTimerLabel), "30:00");
    EXPECT_EQ(stage.stored("lives"), 4);
    // The old stamp plus 1,800 s, which here is also the present moment on the stage clock.
    EXPECT_EQ(stage.store()->getStringForKey("last_life_time", ""), "227772:0:1");
    // 600 of the 1,800 s pass and leave 1,200, shown as 20:00. The 1,200 s after that bring the
    // fifth life and end the countdown.
    stage.advance(600, 1.0f);
    EXPECT_EQ(stage.text(map->lifeTimerLabel), "20:00");
    stage.advance(1200, 1.0f);
    EXPECT_EQ(stage.text(map->livesCountLabel), "5");
    EXPECT_EQ(stage.text(map->lifeTimerLabel), "Full");
    EXPECT_FALSE(map->isScheduled("lives clock"));
}

// Covers the catch-up when the map is left and built again, first with time gone by and then with
// a stamp that lies in the future.
TEST(LivesClockOnTheMap, TimeAwayCountsAndAClockSetBackTakesNothing) {
    LevelMapStage stage;
    storeLives(stage.store(), 1, "227772:0:0");
    stage.openFromWorldMap();
    stage.back();  // to the world map
    stage.step();
    // 4,200 s away give two lives for 3,600 s, so 1 becomes 3. The other 600 s count towards the
    // next life, leaving 20:00.
    stage.away(3600 + 600);
    LevelSelectionScene* map = stage.rebuild();
    EXPECT_EQ(stage.text(map->livesCountLabel), "3");
    EXPECT_EQ(stage.text(map->lifeTimerLabel), "20:00");

    // The device clock goes back two hours: the lives stay, the next one is 30 minutes away.
    stage.setClock("2026-01-01 11:00:00");
    // The stamp now lies ahead of the clock. The build must not turn the negative difference into
    // lost lives; it keeps the three and puts the stamp at the present, 227771:0:0, which starts a
    // full half-hour.
    map = stage.rebuild();
    EXPECT_EQ(stage.text(map->livesCountLabel), "3");
    EXPECT_EQ(stage.text(map->lifeTimerLabel), "30:00");
    EXPECT_EQ(stage.stored("lives"), 3);
    EXPECT_EQ(stage.store()->getStringForKey("last_life_time", ""), "227771:0:0");
}

// The rows sit on both sides of each price: 499 and 500 for one life, 1999 and 2000 for five. A
// refused purchase must leave both lives and gold as they were.
TEST(BuyingLives, TheLivesPopupSellsOneOrFiveLivesWhenTheGoldIsEnough) {
    const struct {
        int gold;
        bool five;
        int lives, goldAfter;
        const char* clock;
    } cases[] = {
        {499, false, 0, 499, "30:00"},
        {500, false, 1, 0, "30:00"},
        {1999, true, 0, 1999, "30:00"},
        {2000, true, 5, 0, "Full"},
        {2500, false, 1, 2000, "30:00"},
    };
    for (const auto& c : cases) {
        LevelMapStage stage;
        storeLives(stage.store(), 0, "227772:0:0");
        stage.store()->setIntegerForKey("total_count_coin", c.gold);
        LevelSelectionScene* map = stage.openFromWorldMap();
        ASSERT_NE(map, nullptr);
        // With no lives left, a tap on a level brings up the lives popup instead of starting the
        // level.
        stage.tapLevel(1);
        NoMoreLivePopup* popup = stage.popup<NoMoreLivePopup>();
        ASSERT_NE(popup, nullptr);
        stage.tapNode(c.five ? popup->buy5Button : popup->buy1Button);
        stage.advance(0.4);
        EXPECT_EQ(stage.popup<NoMoreLivePopup>(), nullptr) << "the popup closes either way";
        EXPECT_EQ(stage.stored("lives"), c.lives) << c.gold;
        EXPECT_EQ(stage.stored("total_count_coin"), c.goldAfter) << c.gold;
        EXPECT_EQ(stage.text(map->livesCountLabel), std::to_string(c.lives)) << c.gold;
        EXPECT_EQ(stage.text(map->goldLabel), std::to_string(c.goldAfter)) << c.gold;
        // One bought life still leaves the set short, so the countdown must keep running; five
        // fill it and must stop it.
        EXPECT_EQ(map->isScheduled("lives clock"), c.lives < 5) << c.gold;
        // Looks for the time within the label's text, so other words around it do not matter here.
        EXPECT_NE(stage.text(map->lifeTimerLabel).find(c.clock), std::string::npos) << c.gold;
        EXPECT_EQ(stage.store()->getStringForKey("last_life_time", ""), "227772:0:0") << "bought lives keep the stamp";
        // The flag is static and outlives this scene, so if it stayed set it would carry over to
        // the next map.
        EXPECT_FALSE(LevelSelectionScene::isLevelClick) << "the map takes level taps again";
    }
}

// Each new day adds 50 gold up to 250, and the picture number follows in steps of 50: egg1 at 50,
// egg5 at 250. Building the map does the counting, so repeated builds with an unchanged day count
// must add nothing.
TEST(DailyGoldBox, FillsByTheDayNeverPast250HoweverOftenTheMapIsBuilt) {
    LevelMapStage stage;
    LevelMapStage::hostDays(1);
    LevelSelectionScene* map = stage.openFromWorldMap();
    EXPECT_EQ(stage.stored("gold_egg_tokari"), 50);
    EXPECT_EQ(boxPicture(map), "tokari egg1.png");
    for (int build = 0; build < 5; ++build) map = stage.rebuild();
    EXPECT_EQ(stage.stored("gold_egg_tokari"), 50) << "the same day is not counted again";
    LevelMapStage::hostDays(2);
    map = stage.rebuild();
    EXPECT_EQ(stage.stored("gold_egg_tokari"), 100);
    // The added days are worth far more than the 150 gold still missing, so the cap decides the
    // amount.
    LevelMapStage::hostDays(30);
    for (int build = 0; build < 3; ++build) map = stage.rebuild();
    EXPECT_EQ(stage.stored("gold_egg_tokari"), 250);
    EXPECT_EQ(boxPicture(map), "tokari egg5.png");
    stage.store()->setIntegerForKey("gold_egg_tokari", 4000);  // written by something else
    // With no day to add, the build still has to bring the stored amount back to 250; the cap
    // applies to what is read as well as to what is added.
    LevelMapStage::hostDays(0);
    map = stage.rebuild();
    EXPECT_EQ(stage.stored("gold_egg_tokari"), 250);
    EXPECT_EQ(boxPicture(map), "tokari egg5.png");
}

// Follows 150 gold from the box to the player's 100, giving 250, and checks that store, map and
// open popup all agree afterwards.
TEST(DailyGoldBox, CollectEmptiesTheBoxIntoTheGoldOnce) {
    LevelMapStage stage;
    stage.store()->setIntegerForKey("total_count_coin", 100);
    stage.store()->setIntegerForKey("gold_egg_tokari", 150);
    LevelSelectionScene* map = stage.openFromWorldMap();
    ASSERT_NE(map, nullptr);
    stage.tapNode(map->dailyBoxButton);
    stage.advance(0.4);
    DailyRewardPopup* popup = stage.popup<DailyRewardPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(stage.text(popup->fillLabel), "150/250");
    // 150 of 250 is 60 percent.
    EXPECT_FLOAT_EQ(popup->fillBar->getPercentage(), 60);
    ASSERT_TRUE(popup->collectButton->isEnabled());
    // Clears the log so that the count below covers just the calls made by collecting.
    eng::JniBridge::clearCallLog();
    stage.tapNode(popup->collectButton);
    stage.advance(0.4);
    EXPECT_EQ(stage.stored("total_count_coin"), 250);
    EXPECT_EQ(stage.text(map->goldLabel), "250");
    EXPECT_EQ(stage.stored("gold_egg_tokari"), 0);
    EXPECT_EQ(daysCalls(1), 1) << "the host restarts its day count";
    EXPECT_EQ(boxPicture(map), "tokari egg0.png");
    // The popup updates in place: its button goes dead at once, so a second tap cannot pay out the
    // same gold again.
    EXPECT_FALSE(popup->collectButton->isEnabled());
    EXPECT_EQ(stage.text(popup->fillLabel), "0/250");
    EXPECT_FLOAT_EQ(popup->fillBar->getPercentage(), 0);
    // The popup stays until closed; the next build finds the box empty.
    stage.tapNode(popup->closeButton);
    stage.advance(0.4);
    EXPECT_EQ(stage.popup<DailyRewardPopup>(), nullptr);
    EXPECT_FALSE(DailyRewardPopup::isPopUpOpen);
    // A new build reads the box from the store, so this shows that the emptying was saved and not
    // just drawn.
    map = stage.rebuild();
    EXPECT_EQ(boxPicture(map), "tokari egg0.png");
    stage.tapNode(map->dailyBoxButton);
    stage.advance(0.4);
    ASSERT_NE(stage.popup<DailyRewardPopup>(), nullptr);
    EXPECT_FALSE(stage.popup<DailyRewardPopup>()->collectButton->isEnabled()) << "an empty box has nothing to collect";
}
