// The grid win, lose and exit popups: the progress and coin arithmetic, where each button leads,
// the exit popup's flag and the back key, and leaving the grid game with one scene on the stack.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/sprite.h"
#include "grid/GameLose.h"
#include "grid/GameWin2.h"
#include "grid/LevelScene.h"
#include "grid_stage.h"
#include "hub/MapLayer.h"

using eng::Vec2;
using eng::test::hostCalls;
using grid_test::GridStage;

namespace {

// Narrows the stage's search to one subtree, so a button with the same picture elsewhere on the
// screen is not picked.
CustomMenuItemImage* button(GridStage& stage, const eng::Node* root, const std::string& file) {
    return stage.buttonShowing(file, root);
}

// A failed assertion returns from this helper only, not from the test that called it. A missing
// button is thus reported without being pressed, and the test goes on to its next check.
void press(GridStage& stage, const eng::Node* item) {
    ASSERT_NE(item, nullptr);
    stage.press(item);
}

bool onlyTheMap(const GridStage& stage) {
    return stage.director()->getSceneCount() == 1 && stage.map() != nullptr;
}

// The level list in place of the grid screen, over the map that opened the grid game.
LevelScene* onTheList(const GridStage& stage) {
    // Two scenes are expected, the map below and the list on top. Any other depth gives null, so a
    // list pushed over the play scene instead of replacing it fails as well.
    if (stage.director()->getSceneCount() != 2) return nullptr;
    return stage.findType<LevelScene>(stage.scene());
}

// One row of the table: the level won and the unlock value stored before it, then the current
// level and the unlock value expected after the win.
struct WinCase {
    int level, unlockedBefore;
    int currentAfter, unlockedAfter;
};
// GoogleTest finds this by argument lookup when it prints a parameter, so it has to stay in the
// same namespace as WinCase. Without it, failures would show raw bytes.
void PrintTo(const WinCase& c, std::ostream* os) { *os << "level " << c.level << " unlocked " << c.unlockedBefore; }

class GridWinProgressTest : public ::testing::TestWithParam<WinCase> {};

}  // namespace

TEST_P(GridWinProgressTest, WinningMovesTheProgressPastTheLevel) {
    const WinCase& c = GetParam();
    GridStage stage;
    GameScene_Nuts* play = stage.open(c.level);
    // Stored after the scene is open, so the win has to read the value at that moment. A value
    // remembered from opening would give a wrong result.
    stage.store()->setIntegerForKey("last_unlock_level", c.unlockedBefore);
    play->gameWin();
    EXPECT_EQ(CommonNuts::currentLevel, c.currentAfter);
    EXPECT_EQ(stage.store()->getIntegerForKey("last_unlock_level", 1), c.unlockedAfter);
    const auto events = hostCalls("setEvent");
    // One win reports exactly one event and asks for one interstitial. The event carries the level
    // that was won as text, not the level that comes next.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].args, (std::vector<eng::HostArg>{"Game Event Nuts", "Game Win", std::to_string(c.level)}));
    EXPECT_EQ(hostCalls("showInterstitialAd").size(), 1u);
}

// The unlock value becomes the next button's number unless the stored one is higher. After level
// 48 the twelfth gate comes next, and 48 plus 12 gives button 60. A next level of 101 or more
// stands for a gate.
INSTANTIATE_TEST_SUITE_P(Levels, GridWinProgressTest,
                         ::testing::Values(WinCase{3, 1, 4, 4},       // the next level
                                           WinCase{4, 4, 101, 5},     // gate 1 comes next
                                           WinCase{4, 7, 101, 7},     // never lowered
                                           WinCase{5, 3, 6, 7},       // level 6 is on button 7
                                           WinCase{48, 59, 112, 60},  // the last gate
                                           WinCase{1, 1, 2, 2}));     // the tutorial's row

TEST(GridPopupsTest, NextPlaysTheNextLevelOrLeavesForTheListBeforeAGate) {
    GridStage stage;
    GameScene_Nuts* play = stage.open(3);
    play->gameWin();
    press(stage, button(stage, play, "win Next Button.png"));
    GameScene_Nuts* next = stage.play();
    ASSERT_NE(next, nullptr);
    // After the press the old pointer is used for this comparison only. Its scene has been
    // replaced, so it must not be read through any more.
    EXPECT_NE(next, play);
    EXPECT_EQ(next->level(), 4);
    EXPECT_EQ(stage.director()->getSceneCount(), 2u) << "the play scene replaced itself over the map";

    // This scene plays level 4, which is followed by a gate. The same Next button therefore leads
    // to the list here instead of to another play scene.
    next->gameWin();
    press(stage, button(stage, next, "win Next Button.png"));
    EXPECT_NE(onTheList(stage), nullptr);
    EXPECT_EQ(stage.store()->getIntegerForKey("last_unlock_level", 1), 5) << "gate 1 waits on the list";
}

TEST(GridPopupsTest, TheWinPopupsLevelButtonLeavesWithASecondInterstitial) {
    GridStage stage;
    GameScene_Nuts* play = stage.open(7);
    play->gameWin();
    press(stage, button(stage, play, "win level Button.png"));
    // The win itself asked for the first interstitial and the level button asks for the second.
    EXPECT_EQ(hostCalls("showInterstitialAd").size(), 2u);
    EXPECT_NE(onTheList(stage), nullptr);
}

TEST(GridPopupsTest, LosingTakesACoinEvenBelowZeroAndReplayPlaysTheSameLevel) {
    GridStage stage;
    GameScene_Nuts* play = stage.open(9);
    ASSERT_EQ(CommonNuts::totalCoin, 0);
    play->gameLose();
    GameLose* lose = stage.findType<GameLose>(play);
    ASSERT_NE(lose, nullptr);
    // The coin is taken without a floor at zero, from 0 to -1. Both the shared total and the
    // stored value go negative, and the replayed scene's label shows it too.
    EXPECT_EQ(CommonNuts::totalCoin, -1);
    EXPECT_EQ(stage.store()->getIntegerForKey("game_coin", 0), -1);
    EXPECT_EQ(eng::AudioEngine::getInstance()->getBackgroundMusicFile(), "game lose music.mp3");
    const auto events = hostCalls("setEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].args, (std::vector<eng::HostArg>{"Game Event Nuts", "LoseScreen", "9"}));
    // The picture drops from above the screen to its middle in a second.
    EXPECT_EQ(lose->picture->getPosition(), Vec2(384, 1536));
    // The picture falls from y 1536 to 512 in one second, so 1.05 s leaves a small margin for it
    // to have landed.
    stage.advance(1.05);
    EXPECT_EQ(lose->picture->getPosition(), Vec2(384, 512));

    press(stage, button(stage, lose, "replay btn.png"));
    GameScene_Nuts* again = stage.play();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, play);
    EXPECT_EQ(again->level(), 9);
    EXPECT_EQ(again->coinLabel->getString(), "-1");
}

TEST(GridPopupsTest, TheLosePopupsLevelButtonLeaves) {
    GridStage stage;
    GameScene_Nuts* play = stage.open(9);
    play->gameLose();
    stage.advance(1.05);
    press(stage, button(stage, play, "win level Button.png"));
    EXPECT_NE(onTheList(stage), nullptr);
}

TEST(GridPopupsTest, TheSwitchesAndTheBackButtonStillWorkUnderTheWinAndLosePopups) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "win popup" : "lose popup");
        GridStage stage;
        GameScene_Nuts* play = stage.open(5);
        if (won) play->gameWin();
        else play->gameLose();
        stage.advance(1.05);
        // Taps at the buttons' places on the screen, through the popup.
        stage.tap(GridStage::worldCenter(play->soundButton));
        stage.advance(0.35);
        EXPECT_FALSE(SoundController::isEffectOn);
        stage.tap(GridStage::worldCenter(play->backButton));
        stage.advance(0.35);
        GamePausePopup_Nuts* exit = stage.findType<GamePausePopup_Nuts>(play);
        ASSERT_NE(exit, nullptr) << "the exit popup opens over the end popup";
        // The end popups sit at order 5, so the exit popup has to be higher to be drawn over them.
        EXPECT_GT(exit->getLocalZOrder(), 5);
    }
}

// ---------------------------------------------------------------- the exit popup

TEST(GridExitPopupTest, TheBackButtonOpensOneExitPopup) {
    GridStage stage;
    GameScene_Nuts* play = stage.open(12);
    press(stage, play->backButton);
    ASSERT_TRUE(GamePausePopup_Nuts::isGamePausePopupShow);
    GamePausePopup_Nuts* popup = stage.findType<GamePausePopup_Nuts>(play);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 100);
    EXPECT_EQ(popup->getOpacity(), 175);
    EXPECT_NE(stage.find([](const eng::Node* n) {
        auto* l = dynamic_cast<const eng::Label*>(n);
        return l && l->getString() == "Level 12";
    }),
              nullptr);
    EXPECT_EQ(hostCalls("showRectAd").size(), 1u);
    // A second request while the popup is open must not stack another one, so the count stays at
    // 1.
    play->backCall(nullptr);
    EXPECT_EQ(stage.findAllType<GamePausePopup_Nuts>(play).size(), 1u);
    // It takes every touch: an arrow under it does not react.
    stage.tapCell(31);
    // A selected cell of -1 means that no arrow is chosen, so the tap on 31 did not even start a
    // preview.
    EXPECT_EQ(play->board()->selectedCell(), -1);
}

TEST(GridExitPopupTest, OneBackKeyOpensItTheNextClosesItOnly) {
    GridStage stage;
    GameScene_Nuts* play = stage.open(12);
    stage.back();
    ASSERT_NE(stage.findType<GamePausePopup_Nuts>(play), nullptr);
    // The weak reference turns null once the popup is destroyed. A plain pointer could not show
    // that, as it would keep its old address.
    eng::Weak<GamePausePopup_Nuts> popup = stage.findType<GamePausePopup_Nuts>(play);
    stage.back();
    EXPECT_EQ(popup.get(), nullptr) << "closed and gone";
    EXPECT_FALSE(GamePausePopup_Nuts::isGamePausePopupShow);
    // The popup and the scene both handle the back key. If the release that closed the popup also
    // reached the scene with the flag already down, a new popup would open right away.
    EXPECT_EQ(stage.findType<GamePausePopup_Nuts>(play), nullptr) << "the same release does not reopen it";
    EXPECT_EQ(hostCalls("hideRectAd").size(), 1u);
    stage.back();
    EXPECT_NE(stage.findType<GamePausePopup_Nuts>(play), nullptr);
    // Another key closes it from the scene's side.
    stage.key(eng::KEY_BACK + 1);
    EXPECT_EQ(stage.findType<GamePausePopup_Nuts>(play), nullptr);
}

TEST(GridExitPopupTest, NoAndCloseCloseItAndYesLeavesForTheListWhoseBackLeavesOneScene) {
    GridStage stage;
    GameScene_Nuts* play = stage.open(12);
    // Both ways of closing are tried on the same scene, so the second pass also shows that the
    // popup can be opened again after the first.
    for (const char* picture : {"No", "Close"}) {
        SCOPED_TRACE(picture);
        play->backCall(nullptr);
        GamePausePopup_Nuts* popup = stage.findType<GamePausePopup_Nuts>(play);
        ASSERT_NE(popup, nullptr);
        // The No button is found by its caption and the close button by its picture. The predicate
        // has already tested the type, so the static cast only restores what the general search
        // result lost.
        CustomMenuItemImage* b = std::string(picture) == "No"
                                     ? static_cast<CustomMenuItemImage*>(stage.find(
                                           [](const eng::Node* n) {
                                               auto* i = dynamic_cast<const CustomMenuItemImage*>(n);
                                               return i && i->getCaption() && i->getCaption()->getString() == "No";
                                           },
                                           popup))
                                     : button(stage, popup, "Close Button.png");
        press(stage, b);
        EXPECT_EQ(stage.findType<GamePausePopup_Nuts>(play), nullptr);
        EXPECT_FALSE(GamePausePopup_Nuts::isGamePausePopupShow);
    }
    // Each of the two closings played sound 0 once.
    EXPECT_EQ(GridStage::heard(0), 2);

    play->backCall(nullptr);
    GamePausePopup_Nuts* popup = stage.findType<GamePausePopup_Nuts>(play);
    press(stage, stage.find(
                     [](const eng::Node* n) {
                         auto* i = dynamic_cast<const CustomMenuItemImage*>(n);
                         return i && i->getCaption() && i->getCaption()->getString() == "Yes";
                     },
                     popup));
    LevelScene* list = onTheList(stage);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(GamePausePopup_Nuts::isGamePausePopupShow);
    bool exitEvent = false;
    // All reported events are searched, since the exit event need not be the only one or come at a
    // fixed place.
    for (const eng::HostCall& c : hostCalls("setEvent"))
        exitEvent |= c.args == std::vector<eng::HostArg>{"Game Event Nuts", "level 12", "game exit"};
    EXPECT_TRUE(exitEvent);
    // The list's back: a new map as the only scene.
    stage.back();
    // One more frame is run after the key before the stack is checked, so that the change of scene
    // can take effect.
    stage.step();
    EXPECT_TRUE(onlyTheMap(stage));
}

TEST(GridExitPopupTest, AGateOpensItFromTheBackKeyWithTheGatesTitle) {
    GridStage stage;
    GameScene_Nuts* play = stage.open(107);
    // The key is used because a gate scene holds just the catch layer at first. The popup's title
    // shows the gate's raw number, 107.
    stage.back();
    ASSERT_NE(stage.findType<GamePausePopup_Nuts>(play), nullptr);
    EXPECT_NE(stage.find([](const eng::Node* n) {
        auto* l = dynamic_cast<const eng::Label*>(n);
        return l && l->getString() == "Level 107";
    }),
              nullptr);
}
