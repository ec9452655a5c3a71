// The grid play scene played as a player plays it: the board built from the tables, the two-tap
// confirm with the shadow's preview, the turn's timing, the input locks during the enemy's turn
// and under the end popups, bombs, the collectible and the door, the buttons and the back key.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "grid/GameLose.h"
#include "grid/GameWin2.h"
#include "grid_stage.h"
#include "hub/GameWin.h"
#include "hub/WumbletHitLayer.h"
#include "support/catch_throw.h"

using eng::Vec2;
using grid_test::enabledCells;
using grid_test::GridStage;

namespace {

// Gives the file name of a node drawn as a sprite and an empty string for anything else, a null
// node included, so callers can pass any child without checking its type first.
std::string picture(const eng::Node* n) {
    auto* s = dynamic_cast<const eng::Sprite*>(n);
    return s ? s->getFileName() : "";
}

// The picture a button shows on the screen.
std::string shown(const eng::MenuItemImage* item) {
    // The normal, selected and disabled pictures are tried in that order, and the first one that
    // exists and is visible decides the answer. An item with none visible gives an empty string,
    // which matches no expected file name.
    for (const eng::Node* n : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()})
        if (n && n->isVisible()) return picture(n);
    return "";
}

// Compares each axis on its own with a tolerance just under 0.001, for positions the scene
// computes in fractions. The whole-number positions below are compared exactly instead.
bool near(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; }

// Passed as a predicate to the stage's node search. The whole text must match, so a changed
// wording would make the tests that expect no hint pass for the wrong reason.
bool isHint(const eng::Node* n) {
    auto* l = dynamic_cast<const eng::Label*>(n);
    return l && l->getString() == "Tap same arrow again";
}

// The level-5 opening: the hero on 32, the enemy on 5; a step left to 31 is answered 5 -> 4 -> 10.
const Vec2 kHeroStart(293, 199), kHeroOn31(192, 206);
// The step from 5 to 4 moves 102 left and 7 up, while 4 to 10 keeps x at 459 and drops y from 651
// to 562. The preview test relies on that purely vertical second step.
const Vec2 kEnemyStart(561, 644), kEnemyOn4(459, 651), kEnemyOn10(459, 562);

}  // namespace

TEST(GridPlaySceneTest, TheBoardIsBuiltFromTheLevelTables) {
    GridStage stage;
    GameScene_Nuts* play = stage.open(5);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->hero->getPosition(), kHeroStart);
    EXPECT_EQ(play->enemy->getPosition(), kEnemyStart);
    // Before any preview the shadow waits 15 left of the enemy, at x 546. Once a preview has run,
    // it goes back to the enemy's exact position instead, so the two resting places differ.
    EXPECT_EQ(play->shadow->getPosition(), kEnemyStart - Vec2(15, 0));
    EXPECT_FALSE(play->shadow->isVisible());
    EXPECT_EQ(play->shadow->getDisplayedOpacity(), 40);
    EXPECT_EQ(play->shadow->getSkeleton()->getDisplayedOpacity(), 40) << "the see-through reaches the figure";
    EXPECT_TRUE(near(play->door->getPosition(), Vec2(76.4944f, 553.4832f))) << "a pitch below and left of cell 6";
    ASSERT_EQ(play->collectibles.size(), 1u);
    EXPECT_EQ(play->collectibleCells, std::vector<int>{19});
    EXPECT_EQ(picture(play->collectibles[0]->getPicture()), "wumblet1.png");

    // The hero's first arrows: left, right and up.
    EXPECT_EQ(enabledCells(play), (std::vector<int>{26, 31, 33}));
    // An arrow cell's rotation tells its direction: 0 points left, 90 up and 180 right. Cells are
    // numbered in rows of six, so 26 is directly above 32.
    EXPECT_EQ(play->cells[31]->getRotation(), 0);
    EXPECT_EQ(play->cells[33]->getRotation(), 180);
    EXPECT_EQ(play->cells[26]->getRotation(), 90);
    EXPECT_EQ(shown(play->cells[31]), "Hightlight.png");
    EXPECT_EQ(shown(play->cells[0]), "cell bg.png");

    // Walls: one sprite per walled cell on its edge (cell 29 has its top wall, cell 30 its right).
    std::vector<const eng::Sprite*> walls;
    for (eng::Node* n : play->getChildren()) {
        const std::string p = picture(n);
        // The search from position 0 makes this a starts-with test. Only sprites yield a non-empty
        // picture name, which is why the static cast holds for every node that gets this far.
        if (p.rfind("border", 0) == 0) walls.push_back(static_cast<const eng::Sprite*>(n));
    }
    EXPECT_EQ(walls.size(), 13u);
    bool top29 = false, right30 = false;
    for (const eng::Sprite* w : walls) {
        // The rotation is checked along with the place because it tells the edges apart: 90 for a
        // wall along a cell's top, 0 for one on its right side.
        if (near(w->getPosition(), Vec2(610.5616f, 425.4608f)) && w->getRotation() == 90) top29 = true;
        if (near(w->getPosition(), Vec2(215.5056f, 286.4496f)) && w->getRotation() == 0) right30 = true;
        EXPECT_EQ(w->getScale(), 0.9f);
    }
    EXPECT_TRUE(top29);
    EXPECT_TRUE(right30);
    EXPECT_EQ(play->cells[29]->getTopBorder(), 1);
    EXPECT_EQ(play->cells[30]->getRightBorder(), 1);
    EXPECT_TRUE(stage.logged("Cell--- tb 1"));
}

TEST(GridPlaySceneTest, TheCollectibleShowsItsLevelsPicture) {
    const std::pair<int, const char*> cases[] = {{2, "wumblet2.png"}, {8, "wumblet6.png"}, {48, "wumblet5.png"}};
    // Each level gets its own stage, built and torn down within one pass, so nothing the previous
    // level left behind can decide the picture.
    for (const auto& [level, file] : cases) {
        GridStage stage;
        GameScene_Nuts* play = stage.open(level);
        ASSERT_EQ(play->collectibles.size(), 1u) << level;
        EXPECT_EQ(picture(play->collectibles[0]->getPicture()), file) << level;
    }
}

TEST(GridPlaySceneTest, ABombCellHoldsItsBombAndDoesNotPulse) {
    GridStage stage;
    GameScene_Nuts* play = stage.open(18);  // the bomb on cell 33
    // The pulse needs some time to move the scale away from 1. Checked at once, the bomb cell and
    // its neighbours could not be told apart.
    stage.advance(0.25);
    CellGame* bomb = play->cells[33];
    ASSERT_TRUE(bomb->isDarkCell);
    ASSERT_NE(bomb->bomb, nullptr);
    EXPECT_EQ(bomb->bomb->getPosition(), Vec2(0, -5));
    EXPECT_EQ(bomb->getScaleX(), 1.0f) << "a bomb cell stands still";
    EXPECT_GT(play->cells[32]->getScaleX(), 1.0f) << "the others pulse";
    // Together with the check above, this loop proves that cell 33 is the only dark cell on the
    // board.
    for (const eng::Ptr<CellGame>& c : play->cells) {
        if (c->getCellNumber() == 33) continue;
        EXPECT_FALSE(c->isDarkCell) << c->getCellNumber();
    }
}

TEST(GridPlaySceneTest, TheFirstTapPreviewsTheAnswerAndTheSecondStepsTheHero) {
    GridStage stage;
    GameScene_Nuts* play = stage.open(5);
    // One tap selects the arrow and starts the preview. The samples below are taken 0.25, 0.55,
    // 0.75 and 0.85 s after it, so changing one wait shifts all the later ones.
    stage.tapCell(31);
    EXPECT_EQ(play->selectedCell(), play->cells[31].get());
    EXPECT_EQ(picture(play->cells[31]->getNormalImage()), "yellow.png");
    EXPECT_EQ(play->cells[31]->getNormalImage()->getScale(), 1.3f);
    EXPECT_TRUE(play->shadow->isVisible());
    EXPECT_EQ(play->shadow->getPosition(), kEnemyStart);
    // The shadow acts the answer out, 0.3 s apart, while the hero and the enemy stay put.
    stage.advance(0.25);
    EXPECT_EQ(play->shadow->getPosition(), kEnemyStart);
    stage.advance(0.3);
    EXPECT_EQ(play->shadow->getPosition(), kEnemyOn4);
    stage.advance(0.2);
    const Vec2 halfway = play->shadow->getPosition();
    // From cell 4 to cell 10 only y changes, so x must already equal the target while y lies
    // strictly between 562 and 651. A shadow that jumped instead of moving would fail here.
    EXPECT_EQ(halfway.x, kEnemyOn10.x);
    EXPECT_GT(halfway.y, kEnemyOn10.y);
    EXPECT_LT(halfway.y, kEnemyOn4.y) << "on its way down to 10";
    stage.advance(0.1);
    EXPECT_FALSE(play->shadow->isVisible()) << "back on the enemy once its second step is done";
    EXPECT_EQ(play->shadow->getPosition(), kEnemyStart);
    EXPECT_EQ(play->hero->getPosition(), kHeroStart);
    EXPECT_EQ(play->enemy->getPosition(), kEnemyStart);
    EXPECT_EQ(GridStage::heard(30), 0);
    EXPECT_EQ(GridStage::heard(31), 0) << "the shadow makes no sound";

    // The second tap on the selected arrow is the confirm. It clears the selection, restores the
    // picture, disables the arrows and sounds the hero's step at once, before any time has passed.
    stage.tapCell(31);
    EXPECT_EQ(play->selectedCell(), nullptr);
    EXPECT_EQ(picture(play->cells[31]->getNormalImage()), "Hightlight.png");
    EXPECT_EQ(enabledCells(play), std::vector<int>{}) << "no arrows while the turn runs";
    EXPECT_EQ(GridStage::heard(30), 1);
    stage.advance(0.25);
    EXPECT_EQ(play->hero->getPosition(), kHeroOn31);
    EXPECT_EQ(play->board()->heroPos, 31);
}

TEST(GridPlaySceneTest, ASecondTapOnAnotherArrowPreviewsThatOneAndNeedsTwoMoreTaps) {
    GridStage stage;
    GameScene_Nuts* play = stage.open(5);
    stage.tapCell(31);
    // Taps count in pairs. A second tap on another arrow moves the selection and preview there but
    // also ends the pair, so cell 26 still needs a first and a second tap of its own.
    stage.tapCell(26);
    EXPECT_EQ(picture(play->cells[31]->getNormalImage()), "Hightlight.png");
    EXPECT_EQ(picture(play->cells[26]->getNormalImage()), "yellow.png");
    EXPECT_EQ(play->selectedCell(), play->cells[26].get());
    stage.tapCell(26);  // a first tap again
    stage.advance(0.3);
    // Three taps so far, two of them on 26, and the hero has not moved. Only the fourth tap
    // completes a pair on one cell.
    EXPECT_EQ(play->hero->getPosition(), kHeroStart);
    stage.tapCell(26);
    stage.advance(0.3);
    EXPECT_EQ(play->board()->heroPos, 26);
}

TEST(GridPlaySceneTest, TheTurnRunsCellCheckFirstAnswerThenTheSecondAnswer) {
    GridStage stage;
    GameScene_Nuts* play = stage.open(5);
    stage.stepTo(31);
    // The samples fall 0.27, 0.52, 0.57 and 0.87 s after the confirm. They bracket the first
    // answer at 0.3 s and the second at 0.6 s, so the margins are as small as 0.03 s.
    stage.advance(0.27);
    EXPECT_EQ(play->enemy->getPosition(), kEnemyStart) << "the first answer waits 0.3 s";
    stage.advance(0.25);
    EXPECT_EQ(play->enemy->getPosition(), kEnemyOn4);
    EXPECT_EQ(GridStage::heard(31), 1);
    stage.advance(0.05);
    EXPECT_EQ(play->enemy->getPosition(), kEnemyOn4) << "the second answer comes 0.3 s after the first";
    // The arrows stay off between the enemy's two steps, not just until its first one.
    EXPECT_EQ(enabledCells(play), std::vector<int>{});
    stage.advance(0.3);
    EXPECT_EQ(play->enemy->getPosition(), kEnemyOn10);
    EXPECT_EQ(GridStage::heard(31), 2);
    // The enemy faced the hero's row at the confirm; the arrows of 31 are back (30 lies behind a wall).
    EXPECT_EQ(play->enemy->getScaleX(), 1.0f);
    // Of the neighbours of 31, cell 25 above and cell 32 to the right are offered. Cell 30 on the
    // left is missing because its right wall stands between them.
    EXPECT_EQ(enabledCells(play), (std::vector<int>{25, 32}));
    EXPECT_EQ(play->cells[25]->getRotation(), 90);
    EXPECT_EQ(play->cells[32]->getRotation(), 180);
    EXPECT_EQ(play->hero->getScaleX(), 1.0f) << "a step left faces left";
    stage.stepTo(32);
    // The facing is the sign of the horizontal scale, 1 for left and -1 for right. It changes with
    // the confirm, as no time has passed since the step.
    EXPECT_EQ(play->hero->getScaleX(), -1.0f) << "a step right faces right";
}

TEST(GridPlaySceneTest, NoCellTapCountsUntilTheEnemysTurnHasEnded) {
    GridStage stage;
    GameScene_Nuts* play = stage.open(5);
    // A counter left above 1 brings the arrows back right after the first answer's step.
    play->board()->enemyStepCount = 2;
    stage.stepTo(31);
    stage.advance(0.33);
    ASSERT_EQ(enabledCells(play), (std::vector<int>{25, 32})) << "arrows shown mid-turn";
    // Had these taps counted, the first would have shown the shadow and the second would have
    // moved the hero to 25 and started another enemy turn.
    stage.stepTo(25);  // both taps while the second answer is still to come
    EXPECT_FALSE(play->shadow->isVisible()) << "no preview";
    EXPECT_EQ(picture(play->cells[25]->getNormalImage()), "Hightlight.png");
    stage.advance(0.5);
    EXPECT_EQ(play->board()->heroPos, 31) << "the hero did not move during the enemy's turn";
    EXPECT_EQ(play->hero->getPosition(), kHeroOn31);
    // Both planned steps still happen, from 5 to 4 to 10, so the refused taps neither cut the turn
    // short nor added to it.
    EXPECT_EQ(play->enemy->getPosition(), kEnemyOn10) << "exactly two enemy steps";
    EXPECT_EQ(GridStage::heard(30), 1);
    EXPECT_EQ(GridStage::heard(31), 2);
    // Once the turn is over the same arrow previews as usual.
    stage.tapCell(25);
    EXPECT_TRUE(play->shadow->isVisible());
}

TEST(GridPlaySceneTest, NothingOnTheBoardReactsUnderTheLosePopup) {
    GridStage stage;
    GameScene_Nuts* play = stage.open(5);
    // Back and forth: the enemy comes down column 2 and its second step lands on the hero.
    for (int cell : {31, 32, 31, 32}) {
        stage.stepTo(cell);
        // Waiting 0.7 s gets past the second answer, due at 0.6 s, so the next pair of taps falls
        // outside the enemy's turn and is accepted.
        stage.advance(0.7);
    }
    ASSERT_TRUE(play->isGameOver());
    GameLose* lose = stage.findType<GameLose>(play);
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(lose->getLocalZOrder(), 5);
    EXPECT_FALSE(play->hero->isVisible());
    EXPECT_FALSE(play->enemy->isVisible());
    EXPECT_EQ(GridStage::heard(35), 1);
    // The answer that caught the hero came with its arrows; none is enabled under the popup, and a
    // tap that still reached a cell would neither preview nor step.
    EXPECT_EQ(enabledCells(play), std::vector<int>{});
    const int heroSteps = GridStage::heard(30);
    // Calling the handler directly skips the check for an enabled cell, so the scene's own
    // game-over guard is what gets tested. Two calls are needed because one could at most preview.
    for (int i = 0; i < 2; ++i) play->cellclick(play->cells[26]);
    stage.advance(0.7);
    EXPECT_FALSE(play->shadow->isVisible());
    EXPECT_EQ(picture(play->cells[26]->getNormalImage()), "Hightlight.png");
    EXPECT_EQ(play->board()->heroPos, 32);
    EXPECT_EQ(GridStage::heard(30), heroSteps);
    // The extra 0.7 s would have been enough for a second turn to run, yet there is still exactly
    // one lose popup.
    EXPECT_EQ(stage.findAllType<GameLose>(play).size(), 1u);
}

TEST(GridPlaySceneTest, ABombLosesAfterATenthOfASecondAndTheEnemyStandsStill) {
    GridStage stage;
    GameScene_Nuts* play = stage.open(20);  // the hero starts on the bomb of cell 22
    // The hero has to leave the bomb first, because the bomb under the starting cell does not go
    // off. Stepping back onto it then counts as entering it.
    stage.stepTo(23);
    stage.advance(0.8);
    ASSERT_FALSE(play->isGameOver()) << "the bomb under the start is quiet";
    ASSERT_TRUE(play->cells[22]->isEnabled()) << "the bomb cell is an arrow now";
    EXPECT_EQ(play->cells[22]->getScaleX(), 1.0f) << "and still stands still";
    const Vec2 enemyBefore = play->enemy->getPosition();
    stage.stepTo(22);
    // The check at 0.3 s sets off the bomb and hides the hero, and the popup follows 0.1 s later.
    // The samples at 0.32 and 0.47 s lie on either side of that.
    stage.advance(0.32);  // the cell is checked 0.3 s after the confirm
    EXPECT_EQ(GridStage::heard(36), 1);
    EXPECT_FALSE(play->hero->isVisible());
    eng::SkeletonAnimation* bomb = play->cells[22]->bomb->getSkeleton();
    ASSERT_NE(bomb->getCurrent(0), nullptr);
    EXPECT_EQ(bomb->getCurrent(0)->name, "Action");
    EXPECT_EQ(stage.findType<GameLose>(play), nullptr) << "not yet";
    stage.advance(0.15);
    EXPECT_NE(stage.findType<GameLose>(play), nullptr);
    stage.advance(0.7);
    // By now 1.17 s have passed since the confirm, well beyond both answer times of 0.3 and 0.6 s,
    // so an enemy that was going to answer would have moved.
    EXPECT_EQ(play->enemy->getPosition(), enemyBefore);
    EXPECT_EQ(GridStage::heard(31), 2) << "only the first turn's two steps";
}

TEST(GridPlaySceneTest, TheCollectibleAddsACoinAndOpensTheDoorWhichWinsTheLevel) {
    GridStage stage;
    // The coin total is shared static state, so it is set before the scene opens. Starting from 4
    // shows that the pickup adds one rather than setting the total to 1.
    CommonNuts::totalCoin = 4;
    stage.store()->setIntegerForKey("last_unlock_level", 6);
    GameScene_Nuts* play = stage.open(5);
    // The whole route is 31, 25, 19, 18, 12, 6: moving up takes 6 off the cell number and moving
    // left takes 1. The collectible waits on 19 and the door is reached at 6.
    for (int cell : {31, 25}) {
        stage.stepTo(cell);
        stage.advance(0.7);
    }
    EXPECT_FALSE(play->door->isOpen) << "the closed door does nothing";
    stage.stepTo(19);
    stage.advance(0.32);
    EXPECT_EQ(CommonNuts::totalCoin, 5);
    EXPECT_EQ(stage.store()->getIntegerForKey("game_coin", 0), 5);
    EXPECT_EQ(play->coinLabel->getString(), "5");
    EXPECT_EQ(GridStage::heard(32), 1);
    EXPECT_TRUE(play->door->isOpen);
    EXPECT_EQ(play->door->getSkeleton()->getCurrent(0)->name, "open");
    // The scene's list is emptied at the cell check, while the node itself is only expected to
    // have left the tree after the further 1.05 s.
    EXPECT_TRUE(play->collectibles.empty());
    stage.advance(1.05);
    EXPECT_EQ(stage.findType<Wumblet>(play), nullptr) << "the collectible is gone a second later";

    for (int cell : {18, 12}) {
        stage.stepTo(cell);
        stage.advance(0.7);
    }
    stage.stepTo(6);
    stage.advance(0.32);
    GameWin2* win = stage.findType<GameWin2>(play);
    ASSERT_NE(win, nullptr) << "the open door wins at the cell check";
    EXPECT_EQ(win->getLocalZOrder(), 5);
    EXPECT_EQ(GridStage::heard(34), 1);
    EXPECT_FALSE(play->hero->isVisible());
    EXPECT_TRUE(stage.logged("GameScene_Nuts: level 5 won, 1 collected"));
    EXPECT_EQ(CommonNuts::currentLevel, 6);
    // The level number and the unlock value differ because gates take up list buttons too. The
    // next level is 6, but with one gate before it, it sits on button 7.
    EXPECT_EQ(stage.store()->getIntegerForKey("last_unlock_level", 1), 7);
    const Vec2 enemyAtWin = play->enemy->getPosition();
    stage.advance(0.7);
    // The win came at the 0.3 s check, the same moment the first answer is due, so this wait shows
    // that the win stops the enemy's turn.
    EXPECT_EQ(play->enemy->getPosition(), enemyAtWin) << "no answer to a won step";
}

TEST(GridPlaySceneTest, LevelTwoShowsTheHintOnEveryFirstTap) {
    GridStage stage;
    GameScene_Nuts* play = stage.open(2);
    // The tree is searched again on every call, so each count reflects the hints present at that
    // moment.
    auto hints = [&] { return stage.findAll(isHint); };
    const std::vector<int> arrows = enabledCells(play);
    ASSERT_GE(arrows.size(), 2u);
    stage.tapCell(arrows[0]);
    ASSERT_EQ(hints().size(), 1u);
    EXPECT_EQ(hints()[0]->getLocalZOrder(), 100);
    stage.tapCell(arrows[1]);  // a second tap elsewhere: no hint
    EXPECT_EQ(hints().size(), 1u);
    // The count rises to 2 because the first hint is still in the tree while it fades. Code that
    // counts hints must not take the number for the taps made just now.
    stage.tapCell(arrows[1]);  // a first tap again
    EXPECT_EQ(hints().size(), 2u);
    stage.advance(2.1);
    // The first hint can still be found at opacity 0, so fading out does not take the node from
    // the tree.
    EXPECT_EQ(hints()[0]->getOpacity(), 0) << "faded out in 2 s";
}

TEST(GridPlaySceneTest, OtherLevelsShowNoHint) {
    GridStage stage;
    GameScene_Nuts* play = stage.open(3);
    stage.tapCell(enabledCells(play)[0]);
    // Proves that the tap was accepted as a first tap. Without this, a tap that missed would also
    // leave no hint and the test would pass.
    EXPECT_TRUE(play->shadow->isVisible());
    EXPECT_TRUE(stage.findAll(isHint).empty());
}

TEST(GridPlaySceneTest, TheSwitchesTurnEffectsAndMusicOffAndOn) {
    GridStage stage;
    GameScene_Nuts* play = stage.open(5);
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    EXPECT_EQ(audio->getBackgroundMusicFile(), "game bg sound.mp3");
    stage.tapNode(play->soundButton);
    stage.advance(0.35);
    EXPECT_FALSE(SoundController::isEffectOn);
    // The default passed here is the opposite of the expected value, so a key that was never
    // written fails the check. The music key below is read the same way.
    EXPECT_FALSE(stage.store()->getBoolForKey("effect_sound_key", true));
    EXPECT_EQ(shown(play->soundButton), "setting Sound off.png");
    stage.tapNode(play->soundButton);
    stage.advance(0.35);
    EXPECT_TRUE(SoundController::isEffectOn);
    EXPECT_EQ(shown(play->soundButton), "setting Sound on.png");

    stage.tapNode(play->musicButton);
    stage.advance(0.35);
    EXPECT_FALSE(SoundController::isBackgroundOn);
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    EXPECT_EQ(shown(play->musicButton), "music_off.png");
    stage.tapNode(play->musicButton);
    stage.advance(0.35);
    EXPECT_TRUE(stage.store()->getBoolForKey("background_sound_key", false));
    EXPECT_EQ(audio->getBackgroundMusicFile(), "welcome.mp3") << "the switch starts music 1";
}

TEST(GridPlaySceneTest, AGateHostsTheCatchGameOnly) {
    GridStage stage;
    GameScene_Nuts* play = stage.open(103);
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->isGateLevel());
    EXPECT_TRUE(play->cells.empty());
    // The catch layer is the gate's only child: there are no cells, so the board members the other
    // tests use have nothing to show here.
    ASSERT_EQ(play->getChildrenCount(), 1u);
    auto* catchLayer = dynamic_cast<WumbletHitLayer*>(play->getChildren()[0]);
    ASSERT_NE(catchLayer, nullptr);
    EXPECT_EQ(catchLayer->ballBudget, 4);
    EXPECT_EQ(catchLayer->kind, 11);
    EXPECT_FALSE(catchLayer->isHostedByMap());
}

TEST(GridPlaySceneTest, AGatesCatchMovesTheProgressPastItAndLeavesTheSceneEmpty) {
    GridStage stage;
    stage.store()->setBoolForKey("key_catch_tutorial", false);
    // Saved before opening, so the win starts from 12. Gate 103 leads to level 13, and with three
    // gates before it that level is on button 16, the value expected below.
    stage.store()->setIntegerForKey("last_unlock_level", 12);
    GameScene_Nuts* play = stage.open(103);
    auto* catchLayer = stage.findType<WumbletHitLayer>(play);
    ASSERT_NE(catchLayer, nullptr);
    eng::test::throwAgainst(stage, catchLayer->wind);
    stage.advance(2.0);
    GameWin* popup = stage.findType<GameWin>(catchLayer);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(stage.store()->getIntegerForKey("last_unlock_level", 1), 16);
    EXPECT_EQ(CommonNuts::currentLevel, 13);
    EXPECT_EQ(CommonNuts::totalCoin, 1);

    stage.tapNode(stage.findType<CustomMenuItemImage>(popup));
    stage.advance(0.35);
    // Closing the win popup takes the whole catch layer with it, leaving the gate scene without
    // children. The scene itself stays and still answers the back key, checked next.
    EXPECT_EQ(play->getChildrenCount(), 0u) << "nothing but the back key is left";
    stage.back();
    ASSERT_NE(stage.findType<GamePausePopup_Nuts>(play), nullptr);
}
