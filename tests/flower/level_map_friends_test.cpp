// The level map's friends: the gate-pass popup over the map opening the waiting gate with the
// fifth pass, where friends stand, and the photo bundles that a level tap folds away.

#include <gtest/gtest.h>

#include <string>

#include "flower/GateUnlockMessagesPopuP.h"
#include "flower/LevelPlayersImages.h"
#include "level_map_stage.h"

namespace {

using flower_test::LevelMapStage;

class LevelMapFriendsTest : public testing::Test {
protected:
    LevelMapStage stage;
};

TEST_F(LevelMapFriendsTest, TheFifthAcceptedPassOpensTheWaitingGate) {
    struct Case {
        const char* stored;
        int lastAfter;
    };
    // Three stored passes and the two gifts add up to five, and the last unlocked level moves from
    // 15 to 16. Four and two add up to six, and it stays at 15.
    for (Case c : {Case{"1,2,3", 16}, Case{"1,2,3,4", 15}}) {
        SCOPED_TRACE(c.stored);
        // Last level 15 with one map cleared is the state in which the first gate waits. The
        // values are stored before the map opens, so the new map is built with them.
        stage.store()->setIntegerForKey("last_unlock_Level_flower", 15);
        stage.store()->setIntegerForKey("maps_cleared", 1);
        stage.store()->setStringForKey("accepted_gate_passes", c.stored);
        stage.store()->setStringForKey("gate_passes_gift", "201:Dee,202:Eli");
        LevelSelectionScene* map = stage.openFromWorldMap();
        ASSERT_NE(map, nullptr);
        GateUnlockMessagesPopuP* popup = GateUnlockMessagesPopuP::create();
        map->addChild(popup, 20);
        stage.step();
        popup->acceptGatePassClicked(nullptr);
        stage.advance(1);
        EXPECT_EQ(stage.findType<GateUnlockMessagesPopuP>(), nullptr);
        EXPECT_EQ(stage.stored("last_unlock_Level_flower"), c.lastAfter);
        // The buttons are counted from zero, so index 15 is level 16, the first one behind the
        // gate.
        EXPECT_EQ(map->levelButtons[15]->isEnabled(), c.lastAfter == 16);
    }
}

TEST_F(LevelMapFriendsTest, FriendsStandOnTheLevelOfTheirScoresAndTheirBundlesFoldOnALevelTap) {
    stage.store()->setIntegerForKey("last_unlock_Level_flower", 7);
    stage.store()->setStringForKey("current_fb_id", "me");
    stage.store()->setStringForKey("FriendsList", "a,b,../x");
    stage.store()->setStringForKey("a_score", "100,200,300");
    // Sixty scores are more than the map has levels. The trailing comma also leaves an empty piece
    // at the end of the list.
    std::string sixty;
    for (int i = 0; i < 60; ++i) sixty += "5,";
    stage.store()->setStringForKey("b_score", sixty);
    stage.store()->setStringForKey("../x_score", "1,2");
    LevelSelectionScene* map = stage.openFromWorldMap();
    ASSERT_NE(map, nullptr);

    map->getLevelsUsersInfo();
    // The size is asserted first because the lines below index up to 49.
    ASSERT_EQ(map->levelUsers.size(), 50u);
    // A level's entry is a list of ids with a comma after each. The player stands on the last
    // unlocked level, 7, at index 6; a friend stands on the level of the last score, so three
    // scores give index 2. Sixty scores are held to the last level, index 49.
    EXPECT_EQ(map->levelUsers[6], "me,");
    EXPECT_EQ(map->levelUsers[2], "a,");
    EXPECT_EQ(map->levelUsers[49], "b,");
    EXPECT_EQ(map->levelUsers[1], "");  // the id with a path is never looked up
    EXPECT_TRUE(stage.logged("Last Unlocked level 7"));

    map->scheduleAddFbPhotos(0);
    const auto bundles = stage.findAllType<LevelPlayersImages>(map);
    // One bundle for each occupied level: 3, 7 and 50.
    ASSERT_EQ(bundles.size(), 3u);
    LevelPlayersImages* three = nullptr;
    // The bundle is recognised by its height on the map: entry 2 of the position table belongs to
    // level 3, where friend a stands.
    for (LevelPlayersImages* b : bundles)
        if (b->getPositionY() == float(LevelSelectionScene::posXY[2][1])) three = b;
    ASSERT_NE(three, nullptr);

    map->fbLevelPhotoClicked(three);
    EXPECT_EQ(map->openPhotoBundle, three);
    EXPECT_TRUE(three->isSelectedShown());
    // A second tap on the same bundle folds it. The third call opens it again, so that the level
    // tap below has an open bundle to fold.
    map->fbLevelPhotoClicked(three);
    EXPECT_EQ(map->openPhotoBundle, nullptr);
    map->fbLevelPhotoClicked(three);

    stage.tapLevel(3);
    EXPECT_EQ(map->openPhotoBundle, nullptr);
    EXPECT_FALSE(three->isSelectedShown());
}

}  // namespace
