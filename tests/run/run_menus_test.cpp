// The run game's menus: the mode screen with its XP locks and rule popups, the best-scores list,
// and leaving the run game for a map that is the only scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Common.h"
#include "app/CustomMenuItemImage.h"
#include "engine/jni_bridge.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "run/GameOverPopupRun.h"
#include "run/LevelModeIcon.h"
#include "run/ModeInfoPopUp.h"
#include "run/ModeSelectionScreen.h"
#include "run/SingleScoreItem.h"
#include "run/TopScoresLayer.h"
#include "support/run_stage.h"

namespace {

using eng::test::RunStage;

// Fixture for the tests that start from the map. The helpers look nodes up again at every call
// instead of keeping pointers, because leaving a screen replaces its scene and a kept pointer
// would name a node that is gone.
struct RunMenusTest : ::testing::Test {
    RunStage stage;

    /// The map, then the mode screen pushed over it as the game zone opens it.
    ModeSelectionScreen* openModeScreen(int versionCode = 0, int xpLevel = 0) {
        // The host's answer is set before the mode screen is made. The default version 0 locks no
        // mode, so a test that is not about locks can tap any icon at level 0.
        eng::InProcessHost::setResult(AppActivityClassName, "getCurrentVersion", "()I", versionCode);
        stage.runMap();
        // The map copies its XP level into the key at every refresh; the mode screen reads the key.
        stage.store()->setIntegerForKey("key_upgrade_level", xpLevel);
        // The scene is pushed, not replaced, so the map stays underneath and the director holds
        // two scenes from here on.
        stage.director()->pushScene(ModeSelectionScreen::createScene());
        stage.step();
        return modeScreen();
    }
    // Null once another screen has taken over, which the tests use to tell whether the mode screen
    // was left.
    ModeSelectionScreen* modeScreen() const { return stage.findType<ModeSelectionScreen>(); }
    // Returns null when the shown screen has no icon for the mode. tapIcon uses the result
    // unchecked, so call it only while the mode screen is up.
    LevelModeIcon* icon(int mode) const {
        for (LevelModeIcon* i : stage.findAllType<LevelModeIcon>())
            if (i->mode == mode) return i;
        return nullptr;
    }
    void tapIcon(int mode) {
        // Off the info button, near the icon's bottom-left quarter.
        const LevelModeIcon* i = icon(mode);
        // The point is worked out in the icon's own space and then converted, so it follows the
        // icon's place and scale. An icon of 200 x 100 is tapped at its local point (60, 60).
        stage.tap(i->convertToWorldSpace(eng::Vec2(0.3f * i->getContentSize().width, 0.6f * i->getContentSize().height)));
        stage.step(2);
    }
};

// A lock needs both a version above 10 and an XP level below the mode's own: 2 for Classic, 5 for
// Zen, 7 for Relay, 10 for Rush. Level 4 therefore opens Classic but not Zen, and level 10 opens
// Rush because reaching the number is enough. Arcade is open even at level 0.
TEST_F(RunMenusTest, XpLocksHoldOnlyAboveVersionTenAndBelowEachModesLevel) {
    struct Case {
        int version, level;
        bool locked[5];  // Arcade .. Rush
    } cases[] = {
        {11, 4, {false, false, true, true, true}},
        {11, 10, {false, false, false, false, false}},
        {11, 0, {false, true, true, true, true}},
        {10, 0, {false, false, false, false, false}},
        {0, 0, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        // A new stage per case keeps one case's store and scene out of the next. The fixture's own
        // stage is not used in this test.
        RunStage fresh;
        eng::InProcessHost::setResult(AppActivityClassName, "getCurrentVersion", "()I", c.version);
        // No map runs here, so nothing copies another XP level over the key before the screen
        // reads it.
        fresh.store()->setIntegerForKey("key_upgrade_level", c.level);
        fresh.run(ModeSelectionScreen::createScene());
        for (int mode = ARCADE; mode <= TOP_SCORES; ++mode) {
            LevelModeIcon* i = nullptr;
            for (LevelModeIcon* each : fresh.findAllType<LevelModeIcon>())
                if (each->mode == mode) i = each;
            ASSERT_NE(i, nullptr) << mode;
            const eng::Node* lock = i->getChildByTag(ModeSelectionScreen::TAG_LOCK);
            // The test against RUSH comes first because locked has five entries, one per playable
            // mode. The best-scores icon would index past its end.
            const bool expected = mode <= RUSH && c.locked[mode - 1];
            EXPECT_EQ(lock != nullptr, expected) << "version " << c.version << " level " << c.level << " mode " << mode;
            if (lock) {
                auto* text = dynamic_cast<const eng::Label*>(lock->getChildByTag(ModeSelectionScreen::TAG_LOCK_TEXT));
                ASSERT_NE(text, nullptr);
                // Indexed by mode - 1. Arcade's text is empty because no case expects a lock on
                // it.
                const char* texts[5] = {"", "Unlocks at Xp 2", "Unlocks at Xp 5", "Unlocks at Xp 7", "Unlocks at Xp 10"};
                EXPECT_EQ(text->getString(), texts[mode - 1]);
            }
            EXPECT_EQ(i->infoButton != nullptr, mode != TOP_SCORES) << "the best scores have no rules";
        }
    }
}

TEST_F(RunMenusTest, ALockedModeBlinksAndStaysAnOpenOneStartsItsPlayScreen) {
    // Level 4 lies between Classic's 2 and Zen's 5, so one screen offers both an open and a locked
    // mode.
    ModeSelectionScreen* screen = openModeScreen(11, 4);
    tapIcon(ZEN);
    stage.advance(0.4);
    // The text is matched as the game logs it, odd as it is. Rewording it there breaks this check.
    EXPECT_TRUE(stage.logged("is this wooooooooooooooooooooo"));
    // Comparing pointers also rules out that the mode screen was replaced by a new one of the same
    // type.
    EXPECT_EQ(modeScreen(), screen) << "a locked mode stays on the mode screen";
    auto* red = icon(ZEN)->getChildByTag(ModeSelectionScreen::TAG_LOCK)->getChildByTag(ModeSelectionScreen::TAG_LOCK_BLINK);
    EXPECT_GT(red->getNumberOfRunningActions(), 0u) << "the red text blinks";
    tapIcon(CLASSIC);
    // The assertion stops the test before the next line would follow a null play screen.
    ASSERT_NE(stage.screen(), nullptr);
    EXPECT_EQ(stage.screen()->controller()->mode, CLASSIC);
}

TEST_F(RunMenusTest, TheInfoPopupShowsTheRulesAndTheBackKeyClosesOnlyIt) {
    openModeScreen();
    stage.tapNode(icon(RELAY)->infoButton);
    stage.advance(0.4);
    ASSERT_TRUE(ModeInfoPopUp::isPopUpOpen);
    // rfind with position 0 can match only at the start of the string, so this is a prefix test.
    // The rest of the rules text may change without breaking it.
    EXPECT_NE(stage.find([](const eng::Node* n) {
                  auto* l = dynamic_cast<const eng::Label*>(n);
                  return l && l->getString().rfind("Relay Mode ! Jump over", 0) == 0;
              }),
              nullptr);
    stage.back();
    stage.step(2);
    // The open flag is static and outlives the popup, so the flag and the node are checked
    // separately. A flag left set would carry over into later tests.
    EXPECT_FALSE(ModeInfoPopUp::isPopUpOpen);
    EXPECT_EQ(stage.findType<ModeInfoPopUp>(), nullptr);
    ASSERT_NE(modeScreen(), nullptr) << "one press closes only the popup";
    stage.back();
    stage.step(2);
    EXPECT_EQ(modeScreen(), nullptr);
    EXPECT_NE(stage.map(), nullptr);
    EXPECT_EQ(stage.director()->getSceneCount(), 1u) << "the new map is the only scene";
}

TEST_F(RunMenusTest, TheHeaderShowsTheHubsCountersReadOnce) {
    // The counters are stored before the screen opens, since the header does not pick up later
    // changes.
    stage.store()->setIntegerForKey("total_count_coin", 1234);
    stage.store()->setIntegerForKey("numberOfBalls", 7);
    stage.store()->setIntegerForKey("islevels", 3);
    stage.store()->setIntegerForKey("scoreincrease", 4);
    stage.store()->setIntegerForKey("setProgressLevel", 15);
    ModeSelectionScreen* screen = openModeScreen();
    // Searches below the header only and compares whole strings, so a 7 elsewhere on the screen or
    // inside a longer number does not count.
    auto shows = [&](const std::string& text) {
        return stage.find([&](const eng::Node* n) {
                   auto* l = dynamic_cast<const eng::Label*>(n);
                   return l && l->getString() == text;
               }, screen->header) != nullptr;
    };
    EXPECT_TRUE(shows("1234"));
    EXPECT_TRUE(shows("7"));
    EXPECT_TRUE(shows("3"));
    EXPECT_TRUE(shows("4/15"));
    // 4 of 15 fills the bar to about 26.67 %, the same pair the label shows as 4/15.
    EXPECT_NEAR(screen->xpBar->getPercentage(), 4 * 100.0 / 15, 1e-3);
    // A new value and a full second of frames must leave the old text standing.
    stage.store()->setIntegerForKey("total_count_coin", 99);
    stage.advance(1);
    EXPECT_TRUE(shows("1234")) << "the counters do not follow the store while shown";
}

TEST_F(RunMenusTest, EveryWayOutOfTheRunGameLeavesOneMapScene) {
    openModeScreen();
    // The map plus the mode screen pushed over it. This is the count the later steps must keep
    // until the run game is left.
    EXPECT_EQ(stage.director()->getSceneCount(), 2u);
    // Mode screen -> Arcade -> a lost run -> home -> best scores -> back -> mode screen -> map.
    tapIcon(ARCADE);
    ASSERT_NE(stage.screen(), nullptr);
    stage.tapTile(stage.tile(1));  // not the Start block: the first row fails
    // Two seconds let the failed row check play out and the game-over popup appear.
    stage.advance(2);
    GameOverPopupRun* popup = stage.findType<GameOverPopupRun>();
    ASSERT_NE(popup, nullptr);
    stage.tapNode(popup->homeButton);
    stage.advance(0.4);
    ASSERT_NE(modeScreen(), nullptr);
    tapIcon(TOP_SCORES);
    ASSERT_NE(stage.findType<TopScoresLayer>(), nullptr);
    stage.back();
    stage.step(2);
    ASSERT_NE(modeScreen(), nullptr);
    // Still two after four changes of screen. Had any of them pushed instead of replacing, the
    // count would have grown and leaving would not end at one scene.
    EXPECT_EQ(stage.director()->getSceneCount(), 2u) << "the run game's screens replace each other";
    stage.back();
    stage.step(2);
    EXPECT_NE(stage.map(), nullptr);
    EXPECT_EQ(stage.director()->getSceneCount(), 1u);
}

// ---- best scores ----

std::vector<SingleScoreItem*> rowsTopDown(RunStage& stage) {
    std::vector<SingleScoreItem*> rows = stage.findAllType<SingleScoreItem>();
    // The search order need not be the order on screen, so the rows are sorted by height, highest
    // first. Positions are relative to the parent, so the comparison holds only while the rows
    // share one.
    std::sort(rows.begin(), rows.end(),
              [](const SingleScoreItem* a, const SingleScoreItem* b) { return a->getPositionY() > b->getPositionY(); });
    return rows;
}

TEST(RunBestScores, AFreshInstallShowsDashesEverywhereButArcade) {
    RunStage stage;
    stage.run(TopScoresLayer::createScene());
    const std::vector<SingleScoreItem*> rows = rowsTopDown(stage);
    // The loop below indexes two tables of eleven entries, so a wrong row count has to stop the
    // test here.
    ASSERT_EQ(rows.size(), 11u);
    // Pairs of mode and difficulty from top to bottom. Classic, Zen and Relay list their hardest
    // difficulty first, while Arcade and Rush have a single row with difficulty 1.
    const std::pair<int, int> order[11] = {{ARCADE, 1}, {CLASSIC, 3}, {CLASSIC, 2}, {CLASSIC, 1}, {ZEN, 3}, {ZEN, 2},
                                           {ZEN, 1},    {RELAY, 3},   {RELAY, 2},   {RELAY, 1},   {RUSH, 1}};
    const char* details[11] = {"", "250 Jumps", "100 Jumps", "50 Jumps", "60 seconds", "30 seconds", "15 seconds",
                               "60 Jumps/10sec", "50 Jumps/10sec", "40 Jumps/10sec", ""};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->mode, order[i].first);
        EXPECT_EQ(rows[i]->difficulty, order[i].second);
        EXPECT_EQ(rows[i]->scoreLabel->getString(), i == 0 ? "" : "---");
        EXPECT_EQ(rows[i]->detailLabel->getString(), details[i]);
        EXPECT_EQ(rows[i]->leaderboardId, run::leaderboardId(order[i].first, order[i].second));
    }
}

// A best below 1 counts as none, which Arcade shows as an empty text and the others as dashes.
// Zen, Relay and Arcade cut the fraction off, so 61.9 becomes 61, while Classic and Rush print
// three decimals, so 23.25 becomes 23.250.
TEST(RunBestScores, StoredBestsAsTheRowsShowThem) {
    struct Case {
        int mode, difficulty;
        float best;
        const char* score;
        const char* detail;
    } cases[] = {
        {CLASSIC, 1, 0.5f, "---", "50 Jumps"},
        {CLASSIC, 1, 23.25f, "23.250 \"", "50 Jumps"},
        {ZEN, 2, 37, "37 Jumps", "30 seconds"},
        {RELAY, 3, 61.9f, "61 Jumps", "60 Jumps/10sec"},
        {ARCADE, 1, 12, "12 Jumps", ""},
        {ARCADE, 1, 0.9f, "", ""},
        {RUSH, 1, 4.25f, "4.250 Jumps/sec", ""},
        {RUSH, 1, 0.75f, "---", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        RunStage stage;
        stage.store()->setFloatForKey(run::bestScoreKey(c.mode, c.difficulty), c.best);
        stage.run(TopScoresLayer::createScene());
        SingleScoreItem* row = nullptr;
        // Both values are needed to pick the row, since Classic, Zen and Relay have three rows
        // each.
        for (SingleScoreItem* r : stage.findAllType<SingleScoreItem>())
            if (r->mode == c.mode && r->difficulty == c.difficulty) row = r;
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->scoreLabel->getString(), c.score);
        EXPECT_EQ(row->detailLabel->getString(), c.detail);
    }
}

TEST(RunBestScores, AStoredBestThatIsNoScoreShowsAsNone) {
    // Texts a damaged store may hold: each row shows no best (and nothing overflows making it).
    struct Case {
        // Kept as text because a float could not carry some of these. 1e39 is beyond the float
        // range, and 3000000000 fits a float but not a 32-bit int, whose largest value is
        // 2147483647.
        const char* stored;
        const char* zen;
        const char* rush;
    } cases[] = {
        {"37", "37 Jumps", "37.000 Jumps/sec"},  // a real best, as a control
        {"1e39", "---", "---"},
        {"inf", "---", "---"},
        {"nan", "---", "---"},
        {"-inf", "---", "---"},
        {"-40", "---", "---"},
        {"3000000000", "---", "---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        RunStage stage;
        // The same text goes to one mode shown as a whole number and one shown with decimals, so
        // both ways of formatting meet it.
        stage.store()->setStringForKey(run::bestScoreKey(ZEN, 2), c.stored);
        stage.store()->setStringForKey(run::bestScoreKey(RUSH, 1), c.stored);
        stage.run(TopScoresLayer::createScene());
        for (SingleScoreItem* r : stage.findAllType<SingleScoreItem>()) {
            if (r->mode == ZEN && r->difficulty == 2) EXPECT_EQ(r->scoreLabel->getString(), c.zen);
            if (r->mode == RUSH) EXPECT_EQ(r->scoreLabel->getString(), c.rush);
        }
    }
}

TEST(RunBestScores, TheListOpensAtArcadeAndScrollsDownToRush) {
    RunStage stage;
    stage.run(TopScoresLayer::createScene());
    auto* layer = stage.findType<TopScoresLayer>();
    const eng::Rect view = layer->getList()->getViewRectInWorld();
    const std::vector<SingleScoreItem*> rows = rowsTopDown(stage);
    // A row counts as shown only when its full height is inside the list's view. Its bounding box
    // is in the parent's space, so the parent's transform brings it to world space.
    auto shown = [&](const SingleScoreItem* row) {
        const eng::Rect r = row->getParent()->getNodeToWorldTransform().applyRect(row->getBoundingBox());
        return r.minY() >= view.minY() && r.maxY() <= view.maxY();
    };
    EXPECT_TRUE(shown(rows.front())) << "Arcade at the top";
    EXPECT_FALSE(shown(rows.back()));
    // The finger moves 600 units up, which carries the content up with it and brings the lower
    // rows into view.
    stage.drag(eng::Vec2(384, 200), eng::Vec2(384, 800), 0.3);
    // Gives the list time to settle before the rows are measured again.
    stage.advance(0.5);
    EXPECT_TRUE(shown(rows.back())) << "Rush at the bottom";
    EXPECT_FALSE(shown(rows.front()));
}

TEST(RunBestScores, ARowsButtonSignsInAndTheBackKeyReturnsToTheModeScreen) {
    RunStage stage;
    stage.run(TopScoresLayer::createScene());
    const std::vector<SingleScoreItem*> rows = rowsTopDown(stage);
    // Cleared right before the tap, so a sign-in call from building the screen cannot satisfy the
    // check.
    eng::JniBridge::clearCallLog();
    // The search starts at the top row, so this is Arcade's button and not that of another row.
    const eng::MenuItem* button = stage.findType<CustomMenuItemImage>(rows.front());
    stage.tapNode(button);
    stage.advance(0.4);
    bool signIn = false;
    for (const eng::HostCall& call : eng::JniBridge::callLog()) signIn |= call.method == "gameServicesSignIn";
    EXPECT_TRUE(signIn);
    stage.back();
    stage.step(2);
    EXPECT_NE(stage.findType<ModeSelectionScreen>(), nullptr);
}

}  // namespace
