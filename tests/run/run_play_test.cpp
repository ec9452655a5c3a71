// The run play screen as a player meets it: the tilted track, taps and hops, the difficulty bar,
// the labels and the back key.

#include <gtest/gtest.h>

#include <cmath>

#include "app/CustomMenuItemImage.h"
#include "app/OpenScreens.h"
#include "engine/label.h"
#include "engine/skeleton.h"
#include "run/GameOverPopupRun.h"
#include "run/ModeSelectionScreen.h"
#include "run/TopScoresLayer.h"
#include "support/run_stage.h"

namespace {

using eng::Rect;
using eng::Vec2;
using eng::test::RunStage;

// Plays the run game through its screen and checks what a player would see: tiles are tapped, time
// is advanced, and the labels, the model and the drawn frame are read. A RunStage supplies the
// store, the director and the screen, and the fixture gives each TEST_F a new one. Ice columns and
// stored values are set before the screen opens, because the tests use its tiles and labels as
// soon as play returns. Tests that loop over cases build a stage inside the loop, so no case
// inherits another's store or score. The last two tests open screens by name from the map instead.
struct RunPlayTest : ::testing::Test {
    RunStage stage;
    // The columns go in through a static call, not through the stage object, and must be set
    // before play, which returns a screen whose rows already stand.
    GameScreenRun* start(int mode, std::vector<int> columns = {1, 1, 2, 3}, int fallback = 2) {
        RunStage::iceColumns(std::move(columns), fallback);
        return stage.play(mode);
    }
    // The result of stateOf is dereferenced unchecked, so the tile must still have a state on the
    // current screen.
    const RunTile& state(const TileSprite* t) { return *stage.screen()->stateOf(t); }
};

// Each touch lands 3 units to one side of a drawn edge, so hit testing that used the unsquashed
// height would pick another tile or none.
TEST(RunPlayTrack, TheTrackDrawsSquashedByItsTiltAndTouchesHitWhatIsDrawn) {
    // Rows: ice in columns 1, 1, 2, 3. Column 2 holds row 0 and row 1 empty, row 2's ice block.
    struct Case {
        const char* what;
        int edgeRow;        // the row whose drawn edge the touch sits beside
        bool top;           // beside its top edge (else its bottom)
        float offset;       // from that edge, up positive
        int expectedRow;    // the row of the tile counted, -1: none
    } cases[] = {
        {"below the near row", 0, false, -3, -1},
        {"just inside the near row", 0, false, 3, 0},
        {"just inside row 1's top", 1, true, -3, 1},
        {"just above row 1, on the far ice block", 1, true, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunStage fresh;  // each touch on a new Arcade screen, where any tile counts
        RunStage::iceColumns({1, 1, 2, 3});
        GameScreenRun* screen = fresh.play(ARCADE);
        // Tiles are stored three to a row, nearest row first, so row * 3 + 1 is the middle one:
        // row 1 gives tile 4 and row 2 gives tile 7.
        const TileSprite* edgeTile = fresh.tile(size_t(c.edgeRow) * 3 + 1);
        const Rect drawn = fresh.drawnRect(edgeTile);
        // The tilt is a squash of cos 22 degrees: a 256-unit empty tile draws about 237 high.
        EXPECT_NEAR(drawn.size.height, 256 * std::cos(22 * 3.14159265f / 180), 0.01);
        const float y = (c.top ? drawn.maxY() : drawn.minY()) + c.offset;
        fresh.tap(Vec2(drawn.midX(), y));
        const float score = screen->controller()->score;
        if (c.expectedRow < 0) {
            EXPECT_EQ(score, 0) << "nothing is drawn there";
            continue;
        }
        EXPECT_EQ(score, 1);
        const TileSprite* hit = fresh.tile(size_t(c.expectedRow) * 3 + 1);
        // An empty tile adds to the score but is not marked as tapped, so isTapped must agree with
        // the tile being ice: false in rows 0 and 1, true in row 2.
        EXPECT_EQ(hit->getdogKillType() == ICE_BLOCK, fresh.screen()->stateOf(hit)->isTapped);
        // The comparison above would also hold for an empty, untapped tile, so the far row needs
        // its own check that the ice block took the touch.
        if (c.expectedRow == 2) {
            EXPECT_TRUE(fresh.screen()->stateOf(hit)->isTapped) << "the far row's ice block";
        }
    }
}

// Classic counts down from its target of 50. A tap on an empty tile is still counted and moves the
// character, and the loss is decided only when the row is checked.
TEST_F(RunPlayTest, ClassicCountsTheComingRowOnlyAndAnEmptyTileEndsAtTheRowCheck) {
    GameScreenRun* screen = start(CLASSIC);
    EXPECT_EQ(screen->scoreLabel->getString(), "50");
    TileSprite* startBlock = stage.tile(0);
    ASSERT_EQ(startBlock->caption->getString(), "Start");
    stage.tapTile(startBlock);
    EXPECT_EQ(screen->scoreLabel->getString(), "49");
    stage.tapTile(startBlock);
    EXPECT_EQ(screen->scoreLabel->getString(), "49") << "a second tap on a tapped block does nothing";
    stage.tapTile(stage.tile(9));  // row 3, beyond the coming row
    EXPECT_EQ(screen->scoreLabel->getString(), "49");
    stage.advance(0.3);
    EXPECT_TRUE(state(stage.tile(0)).isChecked);

    TileSprite* empty = stage.coming(3);  // row 1's ice block is in column 1
    ASSERT_EQ(empty->getdogKillType(), EMPTY_TILE);
    stage.tapTile(empty);
    EXPECT_EQ(screen->scoreLabel->getString(), "48") << "an empty tile of the coming row counts";
    // The clock is saved between the tap and the next advance, so the later equality shows that it
    // stopped at the tap and not at the row check.
    const float clock = screen->model().clock;
    EXPECT_FALSE(stage.logged("Game Over Condition"));
    stage.advance(0.2);
    EXPECT_TRUE(stage.logged("Game Over Condition")) << "the row check, rowDuration later";
    EXPECT_TRUE(screen->isGameOver());
    EXPECT_EQ(screen->model().clock, clock) << "the clock stopped at the tap";
    EXPECT_EQ(screen->model().characterColumn, 3) << "the character hopped onto the empty tile";
    EXPECT_EQ(screen->character->getCurrent(0)->name, "splash");
    EXPECT_EQ(stage.findType<GameOverPopupRun>(), nullptr);
    // The row failed at some point within the 0.2 s before this, so 1.25 s more is enough to pass
    // the 1.2 s delay.
    stage.advance(1.25);
    EXPECT_NE(stage.findType<GameOverPopupRun>(), nullptr) << "the result follows 1.2 s after the failed row";
    // Column 1 holds the ice block of row 1, a tap that would have brought the label to 47 during
    // play.
    stage.tapTile(stage.coming(1));
    EXPECT_EQ(screen->scoreLabel->getString(), "48") << "touches are ignored once over";
}

TEST_F(RunPlayTest, ArcadeRowsComeByThemselvesAndAnUntappedBlockEndsTheGame) {
    GameScreenRun* screen = start(ARCADE, {1, 2, 3, 1}, 2);
    stage.tapTile(stage.tile(0));  // Start
    // Tile 3 is row 1, column 1. Row 1 has its ice in column 2, so this tile is empty and can be
    // tapped below without saving the row.
    const float y0 = stage.tile(3)->getPositionY();
    stage.advance(0.1);
    EXPECT_LT(stage.tile(3)->getPositionY(), y0) << "the rows scroll without taps";
    // Empty tiles count and never end the game.
    stage.tapTile(stage.tile(3));
    // One for the Start block and one for the empty tile.
    EXPECT_EQ(screen->scoreLabel->getString(), "2");
    EXPECT_FALSE(screen->isGameOver());
    stage.advance(0.5);
    EXPECT_TRUE(screen->isGameOver()) << "row 1's block was not tapped before the character landed";
    EXPECT_TRUE(screen->isPaused());
}

// The Rush score is a speed, 1 / rowDuration with three decimals: a row of 0.5 s reads 2.000.
TEST_F(RunPlayTest, RushShowsItsRowsPerSecond) {
    GameScreenRun* screen = start(RUSH);
    EXPECT_EQ(screen->scoreLabel->getString(), "0.000");
    stage.tapTile(stage.tile(0));
    EXPECT_EQ(screen->scoreLabel->getString(), "2.000");
    EXPECT_EQ(screen->controller()->score, 2);
    // Slightly longer than one row at the starting 0.5 s, so at least one speed-up has been
    // applied.
    stage.advance(0.55);
    ASSERT_FALSE(screen->isGameOver());
    EXPECT_LT(screen->model().rowDuration, 0.5f) << "every row speeds up";
    stage.tapTile(stage.coming(1));
    // The expected text is built from the model's current rowDuration, so the check does not
    // depend on how large each speed-up is.
    EXPECT_EQ(screen->scoreLabel->getString(), run::fixed3(1 / screen->model().rowDuration));
}

TEST_F(RunPlayTest, NearerRowsDrawOverFartherOnesWhileRowsComeAndGo) {
    GameScreenRun* screen = start(CLASSIC, {1, 2, 3, 1, 2, 3, 1}, 2);
    // The place in the frame where a tile's tint is drawn; -1 when it was not drawn.
    auto drawnAt = [&](const TileSprite* tile) {
        // The display list holds the last frame's commands in drawing order, so a higher index is
        // painted later and lies on top.
        const auto& commands = stage.director()->getLastDisplayList().commands;
        for (size_t i = 0; i < commands.size(); ++i)
            if (commands[i].node && commands[i].node->getParent() == tile &&
                dynamic_cast<const eng::LayerColor*>(commands[i].node))
                return int(i);
        return -1;
    };
    const int firstTile = screen->getTiles().front()->tileId;
    // The first pass looks at the untouched track. Each of the other three follows one good tap,
    // so the order is also checked after rows have been added and removed.
    for (int taps = 0; taps < 4; ++taps) {
        SCOPED_TRACE(taps);
        if (taps > 0) {
            // A good tap on the coming row's ice block: row r holds it in column r % 3 + 1.
            TileSprite* ice = stage.coming((taps - 1) % 3 + 1);
            ASSERT_NE(ice, nullptr);
            ASSERT_EQ(ice->getdogKillType(), ICE_BLOCK);
            stage.tapTile(ice);
        }
        // Time must pass before the tiles are read: the hop has to finish and a new frame has to
        // be drawn, or the display list would describe the track before the tap.
        stage.advance(0.3);
        const auto& tiles = screen->getTiles();
        ASSERT_GE(tiles.size(), 12u);
        // Row by row from the nearest: each row's tiles draw after every tile of the rows behind it.
        for (size_t near = 0; near + 3 < tiles.size(); near += 3) {
            const int nearest = drawnAt(tiles[near].get());
            ASSERT_GE(nearest, 0);
            for (size_t far = near + 3; far < tiles.size(); ++far) {
                const int farther = drawnAt(tiles[far].get());
                // A tile that was not drawn gives -1, which would pass the less-than check below
                // unnoticed.
                EXPECT_GE(farther, 0) << "tile " << far << " is drawn";
                EXPECT_LT(farther, nearest) << "tile " << far << " over tile " << near;
            }
        }
    }
    EXPECT_NE(screen->getTiles().front()->tileId, firstTile) << "the rows passed over have left the track";
}

TEST_F(RunPlayTest, TheDifficultyButtonsChooseBeforeTheFirstTapOnly) {
    // The key holds the mode and then the difficulty, so this best belongs to Zen at difficulty 3
    // and should show up only after the third button is chosen.
    stage.store()->setFloatForKey("best_score_3_3", 12);
    GameScreenRun* screen = start(ZEN);
    ASSERT_EQ(screen->difficultyButtons.size(), 3u);
    EXPECT_EQ(screen->timeLabel->getString(), "15");
    EXPECT_EQ(screen->difficultyButtons[1]->getCaption()->getString(), "30 sec");
    stage.tapNode(screen->difficultyButtons[2]);
    stage.advance(0.35);
    EXPECT_EQ(stage.store()->getIntegerForKey("mode_3_difficulty"), 3);
    EXPECT_EQ(screen->timeLabel->getString(), "60");
    EXPECT_EQ(screen->model().clock, 60);
    EXPECT_EQ(screen->model().storedBest, 12);
    EXPECT_TRUE(screen->difficultyButtons[2]->isSelected());
    EXPECT_FALSE(screen->difficultyButtons[0]->isSelected());

    stage.tapTile(stage.tile(0));
    // The handler is called directly, so it is the handler itself that must refuse the change once
    // play has begun, whatever state the button is in.
    screen->difficultyMenuClicked(screen->difficultyButtons[0]);
    EXPECT_EQ(stage.store()->getIntegerForKey("mode_3_difficulty"), 3) << "ignored after the first tap";
    EXPECT_EQ(screen->controller()->givenTime, 60);
}

// Outside 1 to 3, Classic plays to 100, the same target as difficulty 2, yet the second button is
// not lit. In the table, selected 0 means no button.
TEST(RunPlayDifficulty, AStoredDifficultyOutsideOneToThreeSelectsNoButton) {
    struct Case {
        int stored, selected;
        const char* target;
    } cases[] = {{1, 1, "50"}, {3, 3, "250"}, {0, 0, "100"}, {7, 0, "100"}, {-2, 0, "100"}};
    for (const Case& c : cases) {
        RunStage fresh;
        fresh.store()->setIntegerForKey("mode_2_difficulty", c.stored);
        GameScreenRun* screen = fresh.play(CLASSIC);
        ASSERT_NE(screen, nullptr) << c.stored;
        for (int d = 1; d <= 3; ++d)
            EXPECT_EQ(screen->difficultyButtons[size_t(d - 1)]->isSelected(), d == c.selected) << c.stored;
        EXPECT_EQ(screen->scoreLabel->getString(), c.target) << c.stored;
        // Opening the screen only reads the key; an odd value such as 7 is not rewritten to a
        // valid one.
        EXPECT_EQ(fresh.store()->getIntegerForKey("mode_2_difficulty"), c.stored) << "the stored value stays";
    }
}

TEST(RunPlayDifficulty, ArcadeAndRushShowTheBarWithoutButtons) {
    for (int mode : {ARCADE, RUSH}) {
        RunStage fresh;
        GameScreenRun* screen = fresh.play(mode);
        EXPECT_TRUE(screen->difficultyButtons.empty());
        EXPECT_FALSE(screen->timeLabel->isVisible());
        // With no buttons to choose from, the difficulty stays at 1, which also fixes the key
        // their best is stored under.
        EXPECT_EQ(screen->controller()->difficulty, 1);
    }
}

// The banner needs a score strictly above the stored best. Arcade counts any tile, so the three
// tiles of row 0 give scores 1, 2 and 3.
TEST_F(RunPlayTest, TheNewRecordBannerShowsOnceWhenTheBestIsBeaten) {
    stage.store()->setFloatForKey("best_score_1_1", 1);
    start(ARCADE, {1, 1, 1, 1}, 1);
    auto banners = [&] {
        return stage.findAll([](const eng::Node* n) {
            auto* l = dynamic_cast<const eng::Label*>(n);
            return l && l->getString() == "New Record";
        }).size();
    };
    stage.tapTile(stage.tile(0));
    EXPECT_EQ(banners(), 0u) << "1 does not beat a best of 1";
    stage.tapTile(stage.tile(1));
    EXPECT_EQ(banners(), 1u);
    // A score of 3 beats the old best again, which would raise a second banner if the first had
    // not used up the chance.
    stage.tapTile(stage.tile(2));
    stage.advance(1.6);
    EXPECT_EQ(banners(), 0u) << "it leaves after its flight and does not come back";
}

TEST_F(RunPlayTest, TheBackKeyLeavesOnlyWhileTheGameIsNeitherOverNorPaused) {
    GameScreenRun* screen = start(CLASSIC);
    stage.tapTile(stage.tile(0));
    stage.advance(0.2);
    stage.tapTile(stage.coming(3));  // empty: over
    stage.advance(0.3);
    ASSERT_TRUE(screen->isGameOver());
    stage.back();
    stage.step(2);
    EXPECT_EQ(stage.screen(), screen) << "the back key does nothing while over";

    // Unlike the key, the button is not blocked by the end of the game.
    stage.tapNode(screen->backButton);
    stage.advance(0.4);
    EXPECT_EQ(stage.screen(), nullptr) << "the top bar's back button still leaves";
    EXPECT_NE(stage.findType<ModeSelectionScreen>(), nullptr);
    // One scene on the stack means that mode selection took the play screen's place and was not
    // pushed on top of it.
    EXPECT_EQ(stage.director()->getSceneCount(), 1u);
}

TEST_F(RunPlayTest, TheBackKeyBeforeTheFirstTapLeavesTheRunGame) {
    start(RELAY);
    stage.back();
    stage.step(2);
    EXPECT_EQ(stage.screen(), nullptr);
    EXPECT_NE(stage.findType<ModeSelectionScreen>(), nullptr);
}

}  // namespace

namespace {

// Places count from 0, so "4" is the fifth mode, Rush, and "5" is refused with a message naming
// the range.
TEST(RunOpenScreens, RunLevelOpensTheModeByItsPlaceOverTheMap) {
    eng::test::RunStage stage;
    stage.runMap();
    const open_screens::Entry* entry = open_screens::find("run-level");
    ASSERT_NE(entry, nullptr);
    std::string error;
    EXPECT_FALSE(entry->open("5", error));
    EXPECT_NE(error.find("from 0 to 4"), std::string::npos) << error;
    ASSERT_TRUE(entry->open("4", error)) << error;
    stage.step();
    ASSERT_NE(stage.screen(), nullptr);
    EXPECT_EQ(stage.screen()->controller()->mode, RUSH);
    // The map and one pushed screen make two, so the refused "5" pushed nothing.
    EXPECT_EQ(stage.director()->getSceneCount(), 2u) << "pushed over the map, as the game zone opens it";
}

TEST(RunOpenScreens, TheModeScreenAndTheBestScoresOpenOverTheMap) {
    for (const char* name : {"run-mode", "run-best"}) {
        eng::test::RunStage stage;
        stage.runMap();
        std::string error;
        ASSERT_TRUE(open_screens::find(name)->open("", error)) << name;
        stage.step();
        EXPECT_EQ(stage.director()->getSceneCount(), 2u) << name;
        // Both types are looked up for each name, so an entry that opened the other screen, or
        // both, would fail.
        const bool mode = stage.findType<ModeSelectionScreen>() != nullptr;
        const bool best = stage.findType<TopScoresLayer>() != nullptr;
        EXPECT_EQ(mode, std::string(name) == "run-mode");
        EXPECT_EQ(best, std::string(name) == "run-best");
    }
}

}  // namespace
