// The grid tutorial level played through as a player plays it: each text dismissed by a tap once
// it has stood for a second, each single arrow tapped, and the enemy's scripted answers coming out
// exactly; the collectible, the win under which the enemy goes on, and the back key.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/sprite.h"
#include "grid/GameWin2.h"
#include "grid/HelpLayerNuts.h"
#include "grid/HelpLevel.h"
#include "grid_stage.h"

using eng::Vec2;
using grid_test::enabledCells;
using grid_test::GridStage;

namespace {

const Vec2 kAside(700, 150);  // a tap on nothing but the help layer

struct TutorialStage : GridStage {
    HelpLevel* open() {
        runMap();
        CommonNuts::currentLevel = 1;
        director()->pushScene(HelpLevel::createScene());
        step();
        return findType<HelpLevel>(scene());
    }
    /// Steps frames until `done` holds, for at most `seconds`; false when it never did.
    bool waitFor(const std::function<bool()>& done, double seconds) {
        for (int f = 0; f < int(seconds / kDt); ++f) {
            if (done()) return true;
            step();
        }
        return done();
    }
};

// The text's picture is on the screen (it drops from 1.5 to 0.5 of the height), or all the way back up.
bool popupDown(const HelpLevel* level) { return level->helpLayer->popup->getPositionY() < 1024; }
bool popupUp(const HelpLevel* level) { return level->helpLayer->popup->getPositionY() >= 1536 - 0.01f; }

}  // namespace

TEST(GridTutorialTest, TheLessonPlaysThroughWithItsScriptedAnswers) {
    TutorialStage stage;
    HelpLevel* level = stage.open();
    ASSERT_NE(level, nullptr);
    GridBoard* board = level->board();
    EXPECT_EQ(board->heroPos, 32);
    EXPECT_EQ(board->enemyPos, 5);
    EXPECT_FALSE(level->helpLayer->isVisible());

    std::vector<std::string> texts;
    std::vector<std::string> answers;
    // Dismisses the text on show: a tap in its first second does nothing, the next one hides it.
    auto dismiss = [&] {
        ASSERT_TRUE(stage.waitFor([&] { return level->helpLayer->isVisible() && popupDown(level); }, 2.5));
        texts.push_back(level->helpLayer->text->getString());
        EXPECT_TRUE(enabledCells(level).empty()) << "no arrow while a text shows";
        stage.advance(0.5);
        stage.tap(kAside);
        stage.advance(0.4);
        EXPECT_TRUE(popupDown(level)) << "a tap in the text's first second does nothing";
        ASSERT_TRUE(stage.waitFor([&] { return level->helpLayer->canHide; }, 1.0));
        stage.tap(kAside);
        ASSERT_TRUE(stage.waitFor([&] { return popupUp(level); }, 1.0));
    };
    // Taps the one arrow the hand shows.
    auto follow = [&](int cell, float rotation) {
        ASSERT_TRUE(stage.waitFor([&] { return !enabledCells(level).empty(); }, 2.0));
        EXPECT_EQ(enabledCells(level), std::vector<int>{cell});
        EXPECT_EQ(level->cells[size_t(cell)]->getRotation(), rotation);
        EXPECT_TRUE(level->hand->isVisible());
        EXPECT_EQ(level->hand->getPositionX(), gridscreen::cellCentre(cell).x);
        stage.tapCell(cell);
        EXPECT_FALSE(level->hand->isVisible());
        EXPECT_EQ(board->heroPos, cell);
        stage.advance(0.25);
        EXPECT_EQ(level->hero->getPosition(), gridscreen::stepPlace(cell));
    };
    // Follows the enemy cell by cell through the second after an answer starts.
    auto answer = [&] {
        std::string path = std::to_string(board->enemyPos);
        for (int at = board->enemyPos, f = 0; f < 60; ++f) {
            stage.step();
            if (board->enemyPos != at) path += ">" + std::to_string(at = board->enemyPos);
        }
        answers.push_back(path);
        EXPECT_EQ(level->enemy->getPosition(), gridscreen::stepPlace(board->enemyPos));
    };
    dismiss();
    follow(31, 0);
    dismiss();
    answer();
    follow(25, 90);
    dismiss();
    answer();
    dismiss();
    follow(19, 90);
    EXPECT_EQ(CommonNuts::totalCoin, 1) << "the collectible";
    EXPECT_EQ(stage.store()->getIntegerForKey("game_coin", 0), 1);
    EXPECT_EQ(level->coinLabel->getString(), "1");
    EXPECT_TRUE(level->door->isOpen);
    EXPECT_FALSE(level->wumblet->isVisible());
    dismiss();
    answer();
    follow(18, 0);
    dismiss();  // no answer after this step: the enemy is trapped
    follow(12, 90);
    dismiss();
    answer();
    dismiss();
    follow(6, 90);
    // The door wins at the answer's first check; the enemy goes on under the win popup.
    answer();
    EXPECT_NE(stage.findType<GameWin2>(level), nullptr);
    EXPECT_FALSE(level->hero->isVisible());
    EXPECT_TRUE(level->enemy->isVisible());
    EXPECT_EQ(GridStage::heard(34), 1);
    EXPECT_EQ(level->helpStep, 20);

    EXPECT_EQ(answers, (std::vector<std::string>{"5>4>10", "10>16>22", "22>21", "21>15>14", "14>8>7"}));
    std::vector<std::string> expectedTexts(HelpLayerNuts::kTexts, HelpLayerNuts::kTexts + 8);
    EXPECT_EQ(texts, expectedTexts);
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[0], "Let's Learn how to play . tap arrow cell to move our Hero");
    EXPECT_EQ(texts[5], "Well Done ! You trapped your enemy he cannot towards you because of block .");
    // Six steps, and the answer to the one step left that is answered plays the step sound again.
    EXPECT_EQ(GridStage::heard(30), 7);
    EXPECT_EQ(CommonNuts::currentLevel, 2);
    EXPECT_GE(stage.store()->getIntegerForKey("last_unlock_level", 1), 2);
}

TEST(GridTutorialTest, TheBackKeyOpensTheExitPopupAndTheNextOnlyClosesIt) {
    TutorialStage stage;
    HelpLevel* level = stage.open();
    stage.back();
    ASSERT_NE(stage.findType<GamePausePopup_Nuts>(level), nullptr);
    EXPECT_EQ(stage.findType<GamePausePopup_Nuts>(level)->getLocalZOrder(), 100);
    stage.back();
    EXPECT_EQ(stage.findType<GamePausePopup_Nuts>(level), nullptr);
    EXPECT_FALSE(GamePausePopup_Nuts::isGamePausePopupShow);
    stage.press(level->backButton);
    EXPECT_NE(stage.findType<GamePausePopup_Nuts>(level), nullptr);
}

TEST(GridTutorialTest, WinningLeadsToLevelTwoAndLosingReplaysLevelOneFromTheTables) {
    TutorialStage stage;
    HelpLevel* level = stage.open();
    // The same popups as the play scene, with the tutorial's level 1.
    level->addChild(GameWin2::create(), 5);
    EXPECT_EQ(CommonNuts::currentLevel, 2);
    stage.press(stage.buttonShowing("win Next Button.png"));
    ASSERT_NE(stage.play(), nullptr);
    EXPECT_EQ(stage.play()->level(), 2);

    CommonNuts::currentLevel = 1;
    stage.play()->gameLose();
    stage.advance(1.05);
    stage.press(stage.buttonShowing("replay btn.png"));
    ASSERT_NE(stage.play(), nullptr);
    EXPECT_EQ(stage.play()->level(), 1);
    EXPECT_EQ(stage.play()->board()->heroPos, 34) << "level 1's row of the tables, not the tutorial board";
    EXPECT_EQ(stage.findType<HelpLevel>(stage.scene()), nullptr);
}
