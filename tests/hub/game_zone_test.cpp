// The game-zone overlay on the real map: its XP locks and bars, the bottom bar and the back key
// that open and close it, and the visits to the mini-games it starts, each coming back to a map
// that is the only scene.

#include <gtest/gtest.h>

#include <string>

#include "app/Common.h"
#include "engine/jni_bridge.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/progress.h"
#include "engine/scroll_view.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "flower/LevelSelectionScene.h"
#include "grid/LevelScene.h"
#include "hub/GameZoneLayer.h"
#include "hub/InventryLayer.h"
#include "hub/Shop.h"
#include "hub/Spin.h"
#include "run/ModeSelectionScreen.h"
#include "support/map_stage.h"

namespace {

using eng::test::MapStage;

const char* const kTap = "TAP ICON to play";
const char* const kGrid8 = "Unlocks at XP Level 8";
const char* const kRun2 = "Unlocks at XP Level 2";
const char* const kFlower4 = "Unlocks at XP Level 4";

// The stage is built before the constructor body, so host calls made while building it are cleared
// too. The map is not started here because open() first has to set the version code.
struct GameZoneTest : ::testing::Test {
    MapStage stage;
    MapLayer* map = nullptr;

    GameZoneTest() { eng::JniBridge::clearCallLog(); }

    /// The map with the host's version code, the XP level the overlay reads written after the map's
    /// own refresh, and the overlay opened from the bottom bar.
    GameZoneLayer* open(int version, int level) {
        eng::InProcessHost::setResult(AppActivityClassName, "getCurrentVersion", "()I", version);
        // The map is started once per test and reused by later calls, so one test can go through
        // many levels on the same map.
        if (!map) map = stage.runMap();
        stage.store()->setIntegerForKey("key_upgrade_level", level);
        stage.tapNode(map->gameZoneButton);
        stage.step();
        return zone();
    }
    // Looks in the running scene each time and returns null when no overlay is there, so it also
    // serves as the check that the overlay has closed.
    GameZoneLayer* zone() const { return stage.findType<GameZoneLayer>(); }
    int scenes() const { return int(stage.director()->getSceneCount()); }
};

/// What a player sees of one tile: locked (with its lock picture and the door on it) or open.
struct TileSeen {
    // Taken from whether the tile is enabled, not from its lock picture, so a tile that is
    // disabled without a lock, or locked in looks only, shows up as a mismatch.
    bool locked;
    std::string lockPicture, doorPicture, prompt;
    float bar;
};

TileSeen seen(eng::MenuItem* tile, eng::Label* prompt, eng::ProgressTimer* bar) {
    TileSeen s{!tile->isEnabled(), "", "", prompt->getString(), bar->getPercentage()};
    // An open tile has no child with this tag. Both picture names then stay empty, which is what
    // the table expects for it.
    if (auto* lock = dynamic_cast<eng::Sprite*>(tile->getChildByTag(GameZoneLayer::TAG_LOCK))) {
        s.lockPicture = lock->getFileName();
        EXPECT_EQ(lock->getOpacity(), 100);
        // Half of the tile's 230 by 230 size.
        EXPECT_EQ(lock->getPosition(), eng::Vec2(115, 115)) << "centred on the tile";
        if (!lock->getChildren().empty()) {
            // The door is read as the lock's first child, so adding another child in front of it
            // would change what is reported here.
            auto* door = dynamic_cast<eng::Sprite*>(lock->getChildren().front());
            if (door) {
                s.doorPicture = door->getFileName();
                const eng::Size picture = lock->getContentSize();
                EXPECT_EQ(door->getPosition(), eng::Vec2(picture.width / 2, picture.height / 2)) << "centred on the lock";
            }
        }
    }
    return s;
}

TEST_F(GameZoneTest, LocksBarsAndPromptsByVersionCodeAndXpLevel) {
    struct Expect {
        bool locked;
        const char* prompt;
        float bar;
    };
    struct Case {
        int version, level;
        Expect grid, run, flower;
    };
    // Each bar is the level divided by the tile's own threshold, capped at 100. At level 3 the
    // grid bar shows 3 / 8 = 37.5 and the flower bar 3 / 4 = 75; at level 4 the flower bar is full
    // and its tile opens.
    std::vector<Case> cases = {
        {11, 0, {true, kGrid8, 0}, {true, kRun2, 0}, {true, kFlower4, 0}},
        {11, 1, {true, kGrid8, 12.5f}, {false, kTap, 100}, {true, kFlower4, 25}},
        {11, 3, {true, kGrid8, 37.5f}, {false, kTap, 100}, {true, kFlower4, 75}},
        {11, 4, {true, kGrid8, 50}, {false, kTap, 100}, {false, kTap, 100}},
        {11, 7, {true, kGrid8, 87.5f}, {false, kTap, 100}, {false, kTap, 100}},
        {11, 8, {false, kTap, 100}, {false, kTap, 100}, {false, kTap, 100}},
    };
    // At version 10 or below (0: no host) nothing locks, only the flower plate has a prompt, and the
    // bars still follow the level.
    for (int version : {0, 10}) {
        // The three bar lists run parallel to levels: index 2 is level 3, with bars 37.5, 100 and
        // 75. They repeat the values of the version 11 rows, because only the locks and prompts
        // depend on the version.
        const float grid[] = {0, 12.5f, 37.5f, 50, 87.5f, 100}, run[] = {0, 100, 100, 100, 100, 100},
                    flower[] = {0, 25, 75, 100, 100, 100};
        const int levels[] = {0, 1, 3, 4, 7, 8};
        for (int i = 0; i < 6; ++i)
            cases.push_back({version, levels[i], {false, "", grid[i]}, {false, "", run[i]}, {false, kTap, flower[i]}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version) + ", L " + std::to_string(c.level));
        GameZoneLayer* z = open(c.version, c.level);
        ASSERT_NE(z, nullptr);
        // All three tiles are read before anything is compared, and SCOPED_TRACE names the tile in
        // a failure.
        const struct {
            const char* name;
            TileSeen got;
            Expect want;
            const char* lockPicture;
        } tiles[] = {
            {"grid", seen(z->gridTile, z->gridPrompt, z->gridBar), c.grid, "game2 disable.png"},
            {"run", seen(z->runTile, z->runPrompt, z->runBar), c.run, "game1 disable.png"},
            {"flower", seen(z->flowerTile, z->flowerPrompt, z->flowerBar), c.flower, "game3 disable.png"},
        };
        for (const auto& t : tiles) {
            SCOPED_TRACE(t.name);
            EXPECT_EQ(t.got.locked, t.want.locked);
            EXPECT_EQ(t.got.lockPicture, t.want.locked ? t.lockPicture : "");
            EXPECT_EQ(t.got.doorPicture, t.want.locked ? "level screen/door_close.png" : "");
            EXPECT_EQ(t.got.prompt, t.want.prompt);
            EXPECT_FLOAT_EQ(t.got.bar, t.want.bar);
        }
        // The overlay has to be gone before the next case. An open one would be kept when the
        // button is pressed again, and would still show the previous version and level.
        map->Map_button_call(nullptr);
        stage.step();
        ASSERT_EQ(zone(), nullptr);
    }
}

TEST_F(GameZoneTest, TheOverlayShowsItsPlatesAndAnimatedTiles) {
    // Level 8 is the highest threshold, so all three tiles are open.
    GameZoneLayer* z = open(11, 8);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->getParent(), map);
    EXPECT_EQ(z->getLocalZOrder(), 2);
    EXPECT_TRUE(GameZoneLayer::islayerCreated);
    // Each row ties a plate to its tile, title and figure. tileX is the tile's place as a fraction
    // of the plate's width, and the grid tile stands slightly further left than the others.
    const struct {
        eng::Sprite* plate;
        eng::MenuItem* tile;
        const char* title;
        const char* skeleton;
        float tileX;
    } plates[] = {
        {z->gridPlate, z->gridTile, "WUMBLET FUN", "skeleton/play_wumblet.json", 0.23f},
        {z->runPlate, z->runTile, "WUMBLET RUN", "skeleton/play_tevrolin.json", 0.25f},
        {z->flowerPlate, z->flowerTile, "PETALKIN", "skeleton/play_flower.json", 0.25f},
    };
    for (const auto& p : plates) {
        SCOPED_TRACE(p.title);
        EXPECT_EQ(p.plate->getFileName(), "graphic/text BG.png");
        EXPECT_NE(stage.find([&](const eng::Node* n) {
                      auto* l = dynamic_cast<const eng::Label*>(n);
                      return l && l->getString() == p.title;
                  }, p.plate),
                  nullptr);
        // The tile stands on its plate by its bottom centre.
        const eng::Size plate = p.plate->getContentSize();
        // 115 is half the tile's width, so this is the middle of its bottom edge. Both points are
        // converted to world space, so the comparison does not depend on which nodes lie between
        // tile and plate.
        const eng::Vec2 bottom = p.tile->convertToWorldSpace(eng::Vec2(115, 0));
        const eng::Vec2 expected = p.plate->convertToWorldSpace(eng::Vec2(p.tileX * plate.width, 0.15f * plate.height));
        EXPECT_NEAR(bottom.x, expected.x, 1e-3);
        EXPECT_NEAR(bottom.y, expected.y, 1e-3);
        EXPECT_EQ(p.tile->getContentSize(), eng::Size(230, 230));
        auto* figure = stage.findType<eng::SkeletonAnimation>(p.tile);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->getJsonFile(), p.skeleton);
        // The figure has to play on track 1; an animation started on another track would leave
        // this null. It also has to loop, or the tile would stop moving after one pass.
        ASSERT_NE(figure->getCurrent(1), nullptr);
        EXPECT_EQ(figure->getCurrent(1)->name, "animation");
        EXPECT_TRUE(figure->getCurrent(1)->loop);
    }
    // The plates stand in the panel from the top: run, flower, grid.
    EXPECT_GT(z->runPlate->getPositionY(), z->flowerPlate->getPositionY());
    EXPECT_GT(z->flowerPlate->getPositionY(), z->gridPlate->getPositionY());
}

TEST_F(GameZoneTest, EachOpeningIsANewOverlayWithTheCurrentLevel) {
    // Level 3 is one short of the flower tile's threshold and level 4 reaches it, so the two
    // openings fall on either side of the unlock.
    GameZoneLayer* first = open(11, 3);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->flowerTile->isEnabled());
    map->m_button_call(nullptr);  // a second press keeps the one overlay
    stage.step();
    EXPECT_EQ(stage.findAllType<GameZoneLayer>().size(), 1u);
    map->Map_button_call(nullptr);
    stage.step();
    GameZoneLayer* second = open(11, 4);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->flowerTile->isEnabled());
    EXPECT_EQ(second->flowerPrompt->getString(), kTap);
    EXPECT_FLOAT_EQ(second->flowerBar->getPercentage(), 100);
    // The new tile is built without a lock, not with a hidden one.
    EXPECT_EQ(second->flowerTile->getChildByTag(GameZoneLayer::TAG_LOCK), nullptr);
}

TEST_F(GameZoneTest, TheBottomBarAndTheBackKeyCloseIt) {
    // Each row pairs a button with a check that the press also did its own job. The map button
    // opens nothing, so its check is just true.
    struct Case {
        const char* pressed;
        eng::MenuItemImage* MapLayer::*button;
        bool (*opened)();
    } cases[] = {
        {"map", &MapLayer::mapButton, [] { return true; }},
        {"collection", &MapLayer::collectionButton, [] { return InventryLayer::isLayerCreated; }},
        {"wheel", &MapLayer::spinButton, [] { return Spin::isLayerCreated; }},
        {"shop", &MapLayer::shopButton, [] { return Shop::isLayerCreated; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressed);
        ASSERT_NE(open(11, 1), nullptr);
        stage.tapNode(map->*c.button);  // the bar lies above the overlay
        stage.step();
        EXPECT_EQ(zone(), nullptr);
        EXPECT_FALSE(GameZoneLayer::islayerCreated);
        EXPECT_TRUE(c.opened());
        // Closes whatever the button opened, so the next round starts from a map with no overlay.
        map->Map_button_call(nullptr);
        stage.step();
    }

    ASSERT_NE(open(11, 1), nullptr);
    // The game zone icon is enlarged to 1.2 while its overlay is open. The back key has to return
    // it to 1 and give the highlight back to the map icon at 1.4.
    EXPECT_NEAR(map->gameZoneIcon->getScale(), 1.2f, 1e-5);
    stage.back();
    stage.step();
    EXPECT_EQ(zone(), nullptr);
    EXPECT_FALSE(GameZoneLayer::islayerCreated);
    // The map's pointer has to be empty as well as the flag false.
    EXPECT_FALSE(map->gameZoneLayer);
    EXPECT_NEAR(map->gameZoneIcon->getScale(), 1, 1e-5);
    EXPECT_NEAR(map->gameZoneIcon->getPositionY(), 0.75f * map->gameZoneButton->getContentSize().height, 1e-3);
    EXPECT_NEAR(map->mapIcon->getScale(), 1.4f, 1e-5);
    stage.back();  // nothing open: the map stays
    EXPECT_EQ(stage.map(), map);
    // With nothing open the key neither leaves the map nor asks to quit the game.
    EXPECT_FALSE(stage.director()->isQuitRequested());
}

TEST_F(GameZoneTest, AFingerHeldOnTheOverlayDoesNotWalkTheMapUnderIt) {
    ASSERT_NE(open(11, 1), nullptr);
    // The offset is read after opening and before the touch, so any walking during the one second
    // hold or the half second after it would change it.
    const eng::Vec2 offset = map->mapScroll->getContentOffset();
    stage.touchDown({620, 420});  // beside the flower plate's bar, on no tile
    stage.step();
    stage.advance(1);
    stage.touchUp({620, 420});
    stage.advance(0.5);
    EXPECT_EQ(map->mapScroll->getContentOffset(), offset);
    // The touch is swallowed and nothing more: it does not close the overlay either.
    EXPECT_NE(zone(), nullptr);
}

TEST_F(GameZoneTest, TheBackKeyClosesTheWheelBeforeTheGameZone) {
    ASSERT_NE(open(11, 1), nullptr);
    // The wheel's own opening closes the game zone, so both stand open only when built by hand.
    Spin* wheel = Spin::create();
    // Both the pointer and the child are set by hand, as no button does it here. The first back
    // press must then take only the wheel, and the second the game zone.
    map->spinPopup = wheel;
    map->addChild(wheel, 20);
    stage.back();
    stage.step();
    EXPECT_FALSE(Spin::isLayerCreated);
    EXPECT_NE(zone(), nullptr);
    stage.back();
    stage.step();
    EXPECT_EQ(zone(), nullptr);
}

TEST_F(GameZoneTest, ThePickerDoesNotOpenOverTheGameZone) {
    ASSERT_NE(open(11, 1), nullptr);
    // The handler is called directly, so the overlay cannot just block the tap: the refusal has to
    // come from the map itself. The flag must stay false too, not only the popup be absent.
    map->Avatar_call();
    stage.step();
    EXPECT_EQ(stage.findType<CharactorSelection>(), nullptr);
    EXPECT_FALSE(CharactorSelection::isPopupShow);
}

TEST_F(GameZoneTest, ALockedTileDoesNothingAnOpenOnePushesItsGameOverTheMap) {
    // Level 0 is the one level in the lock table at which the run tile is locked.
    GameZoneLayer* z = open(11, 0);
    stage.tapNode(z->runTile);
    stage.step();
    EXPECT_EQ(scenes(), 1);
    EXPECT_EQ(stage.findType<ModeSelectionScreen>(), nullptr);

    // Tiles get their state when the overlay is built, so it is closed and opened again to pick up
    // level 1.
    map->Map_button_call(nullptr);
    stage.step();
    z = open(11, 1);
    stage.tapNode(z->runTile);
    stage.step();
    EXPECT_EQ(scenes(), 2);
    EXPECT_NE(stage.findType<ModeSelectionScreen>(), nullptr);
    // The map and its overlay wait under the pushed scene.
    EXPECT_TRUE(map->gameZoneLayer);
    EXPECT_TRUE(GameZoneLayer::islayerCreated);
}

TEST_F(GameZoneTest, TheFlowerTileHidesTheBannerAndPushesTheLevelMap) {
    GameZoneLayer* z = open(11, 4);
    // Cleared after opening, so a banner call found below comes from the tile.
    eng::JniBridge::clearCallLog();
    stage.tapNode(z->flowerTile);
    stage.step();
    bool hidden = false;
    // Pressing the tile may log other calls too, so the whole log is searched for this one.
    for (const eng::HostCall& call : eng::JniBridge::callLog()) hidden = hidden || call.method == "hideAdBanner";
    EXPECT_TRUE(hidden);
    EXPECT_EQ(scenes(), 2);
    EXPECT_NE(stage.findType<LevelSelectionScene>(), nullptr);
}

TEST_F(GameZoneTest, TenVisitsToEachGameLeaveOneMapAndNoNodesBehind) {
    // Each tile's first screen, and its way home: the back key.
    struct Case {
        const char* game;
        // A pointer to member, not a tile, because each visit has a new overlay with new tiles.
        eng::MenuItem* GameZoneLayer::*tile;
        bool (*opened)(const MapStage&);
    } cases[] = {
        {"grid", &GameZoneLayer::gridTile, [](const MapStage& s) { return s.findType<LevelScene>() != nullptr; }},
        {"run", &GameZoneLayer::runTile, [](const MapStage& s) { return s.findType<ModeSelectionScreen>() != nullptr; }},
        {"flower", &GameZoneLayer::flowerTile,
         [](const MapStage& s) { return s.findType<LevelSelectionScene>() != nullptr; }},
    };
    eng::InProcessHost::setResult(AppActivityClassName, "getCurrentVersion", "()I", 11);
    // Written once to the XP level itself, before the map starts, and not to the overlay's key as
    // open() does. Each visit ends on a new map whose own refresh would replace a value written to
    // that key by hand.
    stage.store()->setIntegerForKey("islevels", 8);  // every tile open
    stage.runMap();
    stage.step();
    // Counted after one frame with only the map running. Each later count is taken in the same
    // state, so the two can be compared exactly.
    const size_t baseline = eng::Node::liveCount();
    for (const Case& c : cases) {
        for (int visit = 1; visit <= 10; ++visit) {
            SCOPED_TRACE(std::string(c.game) + " visit " + std::to_string(visit));
            eng::Weak<MapLayer> left(stage.map());
            // The map is fetched from the stage each time, since the one from the previous visit
            // no longer exists. The fixture's map pointer stays unused in this test for the same
            // reason.
            stage.tapNode(stage.map()->gameZoneButton);
            stage.step();
            ASSERT_NE(zone(), nullptr);
            stage.tapNode(zone()->*c.tile);
            stage.step();
            // Fatal, because the back press below would otherwise act on the overlay and not on
            // the game's first screen.
            ASSERT_TRUE(c.opened(stage));
            EXPECT_EQ(scenes(), 2) << "pushed over the map";
            stage.back();
            // Two frames leave room for the change of scene and for the old scenes to be released
            // before they are checked.
            stage.step(2);
            ASSERT_NE(stage.map(), nullptr);
            EXPECT_EQ(left.get(), nullptr) << "the map that pushed the visit is gone with its overlay";
            EXPECT_EQ(scenes(), 1);
            EXPECT_EQ(zone(), nullptr);
            EXPECT_FALSE(GameZoneLayer::islayerCreated);
            // Checked after each of the 30 visits, so a single leaked node fails at the visit that
            // left it, and the trace names the game and the visit number.
            EXPECT_EQ(eng::Node::liveCount(), baseline);
        }
    }
}

}  // namespace
