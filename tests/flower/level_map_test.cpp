// The flower level map as a player meets it: the buttons and stars of a fresh and of a played
// game, a level tap, the greeting of a new level, leaving for the world map and the reward video.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/HostCallbacks.h"
#include "engine/action.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "flower/NoMoreLivePopup.h"
#include "level_map_stage.h"

using flower_test::LevelMapStage;
using flower_test::picture;

namespace {

// The star pictures drawn on a level button, left to right.
std::string stars(const eng::Node* button) {
    // Adds one character for each star child, "*" for yellow and "." for gray, so one star out of
    // three reads "*..". Children with other pictures are skipped. A button without star children
    // gives an empty string, which is how the tests tell a locked level from an open one that has
    // earned nothing.
    std::string out;
    for (const eng::Node* child : button->getChildren())
        if (auto* s = dynamic_cast<const eng::Sprite*>(child)) {
            if (s->getFileName() == "star yellow.png") out += "*";
            if (s->getFileName() == "star gray.png") out += ".";
        }
    return out;
}

// The key is the level number directly followed by "levelScore", for example "4levelScore" for
// level 4. The tests write it before the map is opened, so the scores are already in the store
// when the stars are worked out.
void setBest(eng::UserDefault* store, int level, int score) {
    store->setIntegerForKey(std::to_string(level) + "levelScore", score);
}

}  // namespace

// Nothing is written to the store before the map opens, so the values expected below are the ones
// a first start falls back to.
TEST(LevelMapTest, AFreshGameShowsLevelOnePulsingAtTheBottomOfTheMap) {
    LevelMapStage stage;
    LevelSelectionScene* map = stage.openFromWorldMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->levelButtons.size(), 50u);
    EXPECT_EQ(picture(map->levelButtons[0]), "current level.png");
    EXPECT_TRUE(map->levelButtons[0]->isEnabled());
    EXPECT_GT(map->levelButtons[0]->getNumberOfRunningActions(), 0u) << "the current level pulses";
    // Levels count from 1 and the button vector from 0, so level n is at index n - 1 here and in
    // the tests below.
    for (int level = 2; level <= 50; ++level) {
        EXPECT_FALSE(map->levelButtons[size_t(level - 1)]->isEnabled()) << level;
        EXPECT_EQ(picture(map->levelButtons[size_t(level - 1)]), "disable level.png") << level;
    }
    EXPECT_EQ(stars(map->levelButtons[0]), "...");
    EXPECT_EQ(stars(map->levelButtons[1]), "") << "locked levels carry no stars";
    // The gate's own button says whether it can be pressed, while its star count sits on a tagged
    // child plate. Both are checked, because a shut gate has to be disabled and also show the red
    // plate.
    for (eng::MenuItemImage* gate : map->gateButtons) {
        EXPECT_FALSE(gate->isEnabled());
        auto* plate = dynamic_cast<eng::Sprite*>(gate->getChildByTag(LevelSelectionScene::TAG_GATE_PLATE));
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->getFileName(), "stars_num_plate_red.png");
    }
    EXPECT_EQ(map->mapScroller->getContentOffset().y, 0);
    EXPECT_TRUE(stage.logged("music call 9"));
    EXPECT_EQ(stage.text(map->livesCountLabel), "5");
    EXPECT_EQ(stage.text(map->lifeTimerLabel), "Full");
    EXPECT_EQ(stage.text(map->starsLabel), "0");
    // The fallback of -1 tells a stored 5 from a key that was never written.
    EXPECT_EQ(stage.stored("lives", -1), 5) << "the map writes the lives on every build";
    EXPECT_EQ(stage.store()->getStringForKey("last_life_time", ""), "227772:0:0");
}

// The scores sit on and just beside the star thresholds, for score levels, which count from their
// own target, and for collect levels 4, 8 and 12, which use fixed thresholds.
TEST(LevelMapTest, StarsComeFromTheBestScoresAndAddUpInTheTopBar) {
    LevelMapStage stage;
    eng::UserDefault* store = stage.store();
    // With 17 unlocked, the levels scored below are open and so draw their stars. Level 17 is also
    // far enough up the map that the view has to scroll to it.
    store->setIntegerForKey("last_unlock_Level_flower", 17);
    setBest(store, 1, 25000);   // exactly the target: one star
    setBest(store, 2, 31249);   // one below 1.25 x 25000
    setBest(store, 3, 37500);   // 1.5 x 25000: three
    setBest(store, 4, 124999);  // a collect level: one
    setBest(store, 8, 125000);  // two
    setBest(store, 12, 150000); // three
    setBest(store, 5, 37999);   // below the target of 38000: none
    LevelSelectionScene* map = stage.openFromWorldMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(stars(map->levelButtons[0]), "*..");
    EXPECT_EQ(stars(map->levelButtons[1]), "*..");
    EXPECT_EQ(stars(map->levelButtons[2]), "***");
    EXPECT_EQ(stars(map->levelButtons[3]), "*..");
    EXPECT_EQ(stars(map->levelButtons[7]), "**.");
    EXPECT_EQ(stars(map->levelButtons[11]), "***");
    EXPECT_EQ(stars(map->levelButtons[4]), "...");
    // The sum is 1 + 1 + 3 + 1 + 2 + 3 + 0 = 11, taking levels 1, 2, 3, 4, 8, 12 and 5 in the
    // order they were set. The total is a static shared by the flower screens, which the stage
    // puts back to 0.
    EXPECT_EQ(LevelTables::totalStar, 11);
    EXPECT_EQ(stage.text(map->starsLabel), "11");
    // Level 17 is current and stands in the middle of the view.
    EXPECT_EQ(picture(map->levelButtons[16]), "current level.png");
    // The button's position is taken in world coordinates, because its position within the
    // scrolled map would not show where it ends up on the screen. The middle of a 1024 high screen
    // is 512.
    const eng::Vec2 onScreen = eng::test::Stage::worldCenter(map->levelButtons[16]);
    EXPECT_NEAR(onScreen.y, 512, 1);
    EXPECT_FALSE(stage.logged("music call 9")) << "past level 15 the map starts no music";
}

TEST(LevelMapTest, TheFlowerStripStaysAtTheFootOfTheMapAndTheSkyScrollsAtAFifthOfItsSpeed) {
    LevelMapStage stage;
    stage.store()->setIntegerForKey("last_unlock_Level_flower", 17);
    LevelSelectionScene* map = stage.openFromWorldMap();
    ASSERT_NE(map, nullptr);
    const auto skies = stage.findAll([](const eng::Node* n) {
        auto* s = dynamic_cast<const eng::Sprite*>(n);
        return s && s->getFileName() == "sky_image.png";
    });
    ASSERT_EQ(skies.size(), 1u);
    // Scrolled 424 up to level 17: the strip has slid off the screen, the sky 84.8 down.
    ASSERT_EQ(map->mapScroller->getContentOffset().y, -424);
    // The strip stands at -300 while the map is at -424, so its position is not simply a copy of
    // the scroll offset.
    EXPECT_EQ(map->bottomFlowerStrip->getPositionY(), -300);
    // Kept from before the drag, so that the last check measures how far the sky moved rather than
    // where it stands.
    const float skyUp = eng::test::Stage::worldCenter(skies[0]).y;

    // Dragged back down to the map's foot: the strip is back along the screen's bottom.
    stage.drag(eng::Vec2(384, 300), eng::Vec2(384, 900), 0.5);
    // The drag covers 600, more than the 424 the map was scrolled, so it would overshoot the foot
    // by 176 if nothing held it. The wait gives the map time to come to rest at exactly 0.
    stage.advance(2.0);
    ASSERT_EQ(map->mapScroller->getContentOffset().y, 0);
    EXPECT_EQ(map->bottomFlowerStrip->getPositionY(), 0);
    // The map moved up by 424 and the sky by a fifth of that, 424 x 0.2 = 84.8.
    EXPECT_NEAR(eng::test::Stage::worldCenter(skies[0]).y - skyUp, 84.8f, 0.01f);
}

// There are 50 buttons, so a stored level of 73 used unchanged as an index would run past the end
// of the vector. The map has to treat it as 50, with the last button current and the ones before
// it open.
TEST(LevelMapTest, ALastLevelPastFiftyIsTheFiftieth) {
    LevelMapStage stage;
    stage.store()->setIntegerForKey("last_unlock_Level_flower", 73);
    LevelSelectionScene* map = stage.openFromWorldMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(picture(map->levelButtons[49]), "current level.png");
    for (eng::MenuItemImage* button : map->levelButtons) EXPECT_TRUE(button->isEnabled());
}

TEST(LevelMapTest, ALevelTapOpensItsStartPopupOnceAndWithNoLifeTheLivesPopup) {
    LevelMapStage stage;
    stage.store()->setIntegerForKey("last_unlock_Level_flower", 3);
    LevelSelectionScene* map = stage.openFromWorldMap();
    ASSERT_NE(map, nullptr);
    stage.tapLevel(2);
    EXPECT_EQ(Common::currentLevel, 2);
    ASSERT_EQ(stage.findAllType<LevelStartPopup>(map).size(), 1u);
    EXPECT_TRUE(LevelStartPopup::isLevelPopupShow);
    // A second tap while the popup is up: the popup swallows it, and the map would ignore it.
    map->LevelSelectionCall(map->levelButtons[2]);
    // The same wait as in tapLevel, so a wrongly accepted call would have had time to open a
    // second popup.
    stage.advance(0.4);
    EXPECT_EQ(stage.findAllType<LevelStartPopup>(map).size(), 1u);
    // The second call passed the button of level 3, so this would read 3 if the map had handled
    // it.
    EXPECT_EQ(Common::currentLevel, 2);

    // Closed, the map takes taps again; with no life left a tap offers lives instead.
    stage.tapNode(stage.popup<LevelStartPopup>()->closeButton);
    stage.advance(0.4);
    EXPECT_EQ(stage.popup<LevelStartPopup>(), nullptr);
    // Both flags are statics and outlive the popup. They have to drop when it closes, or the next
    // map would start with them still set.
    EXPECT_FALSE(LevelSelectionScene::isLevelClick);
    EXPECT_FALSE(LevelStartPopup::isLevelPopupShow);
    // The count is changed on the running map and not in the store, since the tap is decided by
    // the map's own member.
    map->livesCount = 0;
    stage.tapLevel(3);
    EXPECT_EQ(stage.popup<LevelStartPopup>(), nullptr);
    EXPECT_NE(stage.popup<NoMoreLivePopup>(), nullptr);
}

TEST(LevelMapTest, AWonLevelIsGreetedAndItsStartPopupOpensByItself) {
    LevelMapStage stage;
    stage.store()->setIntegerForKey("last_unlock_Level_flower", 6);
    Common::isNewLevelUnlocked = true;
    Common::currentLevel = 6;
    LevelSelectionScene* map = stage.openFromWorldMap();
    ASSERT_NE(map, nullptr);
    // The flag is used up while the map is built, so a later rebuild does not greet the same level
    // again.
    EXPECT_FALSE(Common::isNewLevelUnlocked);
    EXPECT_NE(stage.findType<TouchableLayer>(map), nullptr) << "no tap reaches the map meanwhile";
    // The two waits bracket the greeting: no popup after 0.9 s, a popup after 1.1 s. By then the
    // layer that held off taps must be gone too, or the popup would open on a map that stays
    // blocked.
    stage.advance(0.9);
    EXPECT_EQ(stage.popup<LevelStartPopup>(), nullptr);
    stage.advance(0.2);
    LevelStartPopup* popup = stage.popup<LevelStartPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(stage.text(popup->titleLabel), "Level  6");
    EXPECT_EQ(stage.findType<TouchableLayer>(map), nullptr);
}

TEST(LevelMapTest, AWonGateLevelIsGreetedAtItsGateWithNoPopup) {
    LevelMapStage stage;
    stage.store()->setIntegerForKey("last_unlock_Level_flower", 15);
    stage.store()->setIntegerForKey("maps_cleared", 1);
    Common::isNewLevelUnlocked = true;
    LevelSelectionScene* map = stage.openFromWorldMap();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->gateButtons[0]->isEnabled());
    // Two seconds is well past the 1.1 s in which an ordinary new level opens its popup, so
    // finding none here means it will not come.
    stage.advance(2.0);
    EXPECT_EQ(stage.popup<LevelStartPopup>(), nullptr);
    const auto hearts = stage.findAll([](const eng::Node* n) {
        auto* s = dynamic_cast<const eng::SkeletonAnimation*>(n);
        return s && s->getJsonFile() == "Heart Effect.json";
    });
    ASSERT_EQ(hearts.size(), 1u) << "the heart stays on the gate";
    EXPECT_EQ(hearts[0]->getPosition(), map->gateButtons[0]->getPosition());
}

TEST(LevelMapTest, EachActionPlaysItsSound) {
    using Strings = std::vector<std::string>;
    // The table is built before there is a map, so a case can't hold a button itself. It holds a
    // pointer to the member, which is resolved on the map of its own run.
    const auto tapping = [](eng::MenuItemImage* LevelSelectionScene::*button) {
        return [button](LevelMapStage& s, LevelSelectionScene* map) {
            s.tapNode(map->*button);
            s.advance(0.4);
        };
    };
    // Each case prepares the store, acts on the map and lists the sounds it should hear in order.
    // An empty list, as for the back key, demands silence.
    const struct {
        const char* what;
        std::function<void(LevelMapStage&)> before;  // on the store, before the map is built
        std::function<void(LevelMapStage&, LevelSelectionScene*)> act;
        Strings heard;
    } cases[] = {
        {"a level tap and its popup", nullptr, [](LevelMapStage& s, LevelSelectionScene*) { s.tapLevel(1); },
         {"map entry click.mp3", "swish popup.mp3"}},
        {"a new level's greeting and its popup",
         [](LevelMapStage& s) {
             s.store()->setIntegerForKey("last_unlock_Level_flower", 2);
             Common::isNewLevelUnlocked = true;
         },
         [](LevelMapStage& s, LevelSelectionScene*) { s.advance(1.2); },
         {"egg collect tokari.mp3", "swish popup.mp3"}},
        {"a gate that opens",
         [](LevelMapStage& s) {
             s.store()->setIntegerForKey("last_unlock_Level_flower", 15);
             s.store()->setIntegerForKey("maps_cleared", 1);
             // Ten levels with three stars make 30, exactly what the first gate asks. A score of
             // 200000 gives three stars on either kind of level, since the collect levels 4 and 8
             // need 150000 and the highest score target here, 55000, needs 82500.
             for (int level = 1; level <= 10; ++level)  // three stars each
                 s.store()->setIntegerForKey(std::to_string(level) + "levelScore", 200000);
         },
         [](LevelMapStage& s, LevelSelectionScene* map) {
             // Calls the gate's handler directly, so the case does not depend on the gate being
             // within the view.
             map->levelGateClicked(map->gateButtons[0]);
             s.advance(1.0);
         },
         {"gate open.mp3", "egg collect tokari.mp3"}},
        {"the gold box emptied", [](LevelMapStage& s) { s.store()->setIntegerForKey("gold_egg_tokari", 100); },
         [](LevelMapStage& s, LevelSelectionScene* map) {
             // Two taps but one expected sound: opening the box's popup is silent, and the collect
             // button makes the sound. The popup can be looked up only after the first tap's
             // action has run.
             s.tapNode(map->dailyBoxButton);
             s.advance(0.4);
             s.tapNode(s.popup<DailyRewardPopup>()->collectButton);
             s.advance(0.4);
         },
         {"egg collect tokari.mp3"}},
        {"the shop button", nullptr, tapping(&LevelSelectionScene::shopButton), {"click.mp3"}},
        {"the achievement button", nullptr, tapping(&LevelSelectionScene::achievementButton), {"click.mp3"}},
        {"the back button", nullptr, tapping(&LevelSelectionScene::backButton), {"click.mp3"}},
        {"the back key", nullptr, [](LevelMapStage& s, LevelSelectionScene*) { s.back(); }, {}},
    };
    for (const auto& c : cases) {
        // A new stage for each case resets the shared statics, so a flag left by one case, such as
        // a popup still open, can't change the next.
        LevelMapStage stage;
        if (c.before) c.before(stage);
        stage.run(MapLayer::createScene());
        // The world map is run by hand instead of through openFromWorldMap, so that the sounds can
        // be cleared between the two scenes. What is heard afterwards, including during the build,
        // belongs to the level map.
        LevelMapStage::clearSounds();
        stage.director()->pushScene(LevelSelectionScene::createScene());
        stage.step();
        LevelSelectionScene* map = stage.levelMap();
        ASSERT_NE(map, nullptr) << c.what;
        c.act(stage, map);
        // The whole list is compared, so an extra, missing or reordered sound fails the case as
        // well.
        EXPECT_EQ(LevelMapStage::effects(), c.heard) << c.what;
    }
}

TEST(LevelMapTest, EveryFourthBuildAsksForAnInterstitial) {
    LevelMapStage stage;
    stage.openFromWorldMap();
    // The first build was the opening above, so the loop starts at 2. The log is cleared before
    // each rebuild, which ties a logged request to that one build.
    for (int build = 2; build <= 5; ++build) {
        stage.clearLog();
        stage.rebuild();
        EXPECT_EQ(stage.logged("calling showRewardVideo from common"), build == 4) << build;
    }
    // After five builds the stored count is 2, so it starts over around the request instead of
    // running on.
    EXPECT_EQ(stage.stored("interstitial_ad_count"), 2);
}

TEST(LevelMapTest, LeavingForTheWorldMapLeavesOneSceneHoweverOftenTheGameIsVisited) {
    LevelMapStage stage;
    stage.run(MapLayer::createScene());
    for (int visit = 0; visit < 10; ++visit) {
        stage.director()->pushScene(LevelSelectionScene::createScene());
        stage.step();
        ASSERT_EQ(stage.director()->getSceneCount(), 2u) << visit;
        LevelSelectionScene* map = stage.levelMap();
        ASSERT_NE(map, nullptr);
        // Even visits leave by the back key and odd ones by the button, five times each. A
        // leftover scene from either way would add up and break the count of 2 on the next visit.
        if (visit % 2) {
            stage.tapNode(map->backButton);
            stage.advance(0.4);
        } else {
            stage.back();
        }
        stage.step();
        EXPECT_EQ(stage.director()->getSceneCount(), 1u) << visit;
        ASSERT_NE(stage.scene()->getChildByTag(MapLayer::TAG_MAP_LAYER), nullptr) << visit;
    }
    EXPECT_TRUE(Common::isComeFromMapScreen);
}

TEST(LevelMapTest, AFinishedRewardVideoPaysTwentyGoldOnTheMap) {
    LevelMapStage stage;
    stage.store()->setIntegerForKey("total_count_coin", 480);
    LevelSelectionScene* map = stage.openFromWorldMap();
    ASSERT_NE(map, nullptr);
    stage.tapNode(map->earnGoldButton);
    stage.advance(0.4);
    EXPECT_EQ(eng::JniBridge::callLog().back().method, "showRewardedVideo");
    // Plays the host's part, reporting the video as finished. The tap alone only asks the host to
    // show it, so the gold is checked after this call: 480 + 20 = 500.
    HostCallbacks::rewardVideoCompleted();
    stage.step(2);
    EXPECT_EQ(stage.stored("total_count_coin"), 500);
    EXPECT_EQ(stage.text(map->goldLabel), "500");
    EXPECT_GT(map->goldPanel->getNumberOfRunningActions(), 0u) << "the gold panel pulses";
    // A second report without a new tap pays again, 500 + 20 = 520, so the first one leaves no
    // state behind that blocks later payments.
    HostCallbacks::rewardVideoCompleted();
    stage.step(2);
    EXPECT_EQ(stage.stored("total_count_coin"), 520) << "each video pays once";
}
