// The grid game's rules on small fixture boards: the arrows, the two-tap confirm, the enemy's
// answer of up to two steps with its counter, the shadow's preview, bombs, the door and the
// collectible, and the tutorial's variant of the answer.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "grid/GridBoard.h"

using Kind = GridBoard::EventKind;

namespace {

// A board written as the level sheet writes one: six groups of six wall codes, top row first.
GridLevels::GridLevel board(const char* walls, int hero, int enemy, int wumblet = 35, int door = 30,
                            std::initializer_list<int> bombs = {}) {
    GridLevels::GridLevel l{};
    int c = 0;
    for (const char* p = walls; *p && c < GridLevels::CELLS; ++p)
        if (*p >= '0' && *p <= '4') l.walls[c++] = *p - '0';
    for (int b : bombs) l.bombs[b] = 1;
    l.hero = hero;
    l.enemy = enemy;
    l.wumblet = wumblet;
    l.door = door;
    l.picture = 1;
    return l;
}

constexpr const char* kOpen = "000000 000000 000000 000000 000000 000000";

// A report as text: "enemy 5>4", "shadow 4>10", "arrows", "bomb 22", "collect 19", "door",
// "shadow shown", "won", "lost".
std::string text(const GridBoard::Report& r) {
    std::string s;
    for (const GridBoard::Event& e : r) {
        if (!s.empty()) s += ", ";
        switch (e.kind) {
            case Kind::EnemyStep: s += "enemy " + std::to_string(e.from) + ">" + std::to_string(e.to); break;
            case Kind::ShadowStep: s += "shadow " + std::to_string(e.from) + ">" + std::to_string(e.to); break;
            case Kind::ShadowShown: s += "shadow shown"; break;
            case Kind::ShowArrows: s += "arrows"; break;
            case Kind::Bomb: s += "bomb " + std::to_string(e.to); break;
            case Kind::Collected: s += "collect " + std::to_string(e.to); break;
            case Kind::DoorOpened: s += "door"; break;
            case Kind::Won: s += "won"; break;
            case Kind::Lost: s += "lost"; break;
        }
    }
    return s;
}

// One turn phase by phase, as the play scene runs it; each phase's report as text.
struct Turn {
    std::string cell, first, second, check;
};
Turn turn(GridBoard& b, int target) {
    const bool horizontal = GridBoard::rowOf(target) == GridBoard::rowOf(b.heroPos);
    EXPECT_TRUE(b.heroStep(target)) << b.heroPos << " -> " << target;
    Turn t;
    t.cell = text(b.CheckCellType());
    t.first = text(horizontal ? b.ZombiHorMove() : b.ZombiVerMove());
    t.second = text(b.ZombiMove());
    t.check = text(b.checkGameOver());
    b.endTurn();
    return t;
}

std::vector<std::string> arrowText(const GridBoard& b) {
    std::vector<std::string> out;
    for (const GridBoard::Arrow& a : b.arrows()) out.push_back(std::to_string(a.cell) + "@" + std::to_string(int(a.rotation)));
    return out;
}

}  // namespace

// ---------------------------------------------------------------- arrows and taps

TEST(GridBoardTest, ArrowsAreTheOpenNeighboursLeftRightUpDown) {
    struct Case {
        const char* walls;
        int hero;
        std::vector<std::string> arrows;
    } cases[] = {
        {kOpen, 14, {"13@0", "15@180", "8@90", "20@270"}},
        {kOpen, 0, {"1@180", "6@270"}},    // top-left corner
        {kOpen, 35, {"34@0", "29@90"}},    // bottom-right corner
        {kOpen, 6, {"7@180", "0@90", "12@270"}},  // no wrap to cell 5 of the row above
        {kOpen, 11, {"10@0", "5@90", "17@270"}},  // no wrap to cell 12 of the row below
        // The hero's own walls: left edge of 14, then the right edge of 14.
        {"000000 000000 004000 000000 000000 000000", 14, {"15@180", "8@90", "20@270"}},
        {"000000 000000 002000 000000 000000 000000", 14, {"13@0", "8@90", "20@270"}},
        // The neighbours' walls on the shared edge: 13 right, 15 left, 8 bottom, 20 top.
        {"000000 000000 020000 000000 000000 000000", 14, {"15@180", "8@90", "20@270"}},
        {"000000 000000 000400 000000 000000 000000", 14, {"13@0", "8@90", "20@270"}},
        {"000000 003000 000000 000000 000000 000000", 14, {"13@0", "15@180", "20@270"}},
        {"000000 000000 000000 001000 000000 000000", 14, {"13@0", "15@180", "8@90"}},
        // Walls on the far edges of the neighbours do not count.
        {"000000 001000 040200 003000 000000 000000", 14, {"13@0", "15@180", "8@90", "20@270"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.walls) + " hero " + std::to_string(c.hero));
        GridBoard b(board(c.walls, c.hero, 3));
        EXPECT_EQ(arrowText(b), c.arrows);
    }
}

TEST(GridBoardTest, TheFirstTapPreviewsAndASecondTapOnTheSameArrowConfirms) {
    GridBoard b(board(kOpen, 14, 0));
    EXPECT_EQ(b.tap(13), GridBoard::Tap::Preview);
    EXPECT_EQ(b.selectedCell(), 13);
    EXPECT_EQ(b.tap(13), GridBoard::Tap::Confirm);
    EXPECT_EQ(b.selectedCell(), -1);

    // Another arrow in between is selected and previewed, and then needs two more taps.
    GridBoard c(board(kOpen, 14, 0));
    EXPECT_EQ(c.tap(13), GridBoard::Tap::Preview);
    EXPECT_EQ(c.tap(15), GridBoard::Tap::Reselect);
    EXPECT_EQ(c.replacedSelection(), 13);
    EXPECT_EQ(c.selectedCell(), 15);
    EXPECT_EQ(c.tap(15), GridBoard::Tap::Preview);
    EXPECT_EQ(c.tap(15), GridBoard::Tap::Confirm);
}

TEST(GridBoardTest, NoTapCountsDuringTheEnemysTurnOrOnceTheLevelIsDecided) {
    GridBoard b(board(kOpen, 14, 0));
    ASSERT_EQ(b.tap(13), GridBoard::Tap::Preview);
    ASSERT_EQ(b.tap(13), GridBoard::Tap::Confirm);
    ASSERT_TRUE(b.heroStep(13));
    EXPECT_TRUE(b.isTurnRunning());
    EXPECT_EQ(b.tap(12), GridBoard::Tap::Ignored);
    EXPECT_EQ(b.tap(12), GridBoard::Tap::Ignored);
    b.endTurn();
    // The ignored taps did not count toward a confirm.
    EXPECT_EQ(b.tap(12), GridBoard::Tap::Preview);

    b.isGameOver = true;
    EXPECT_EQ(b.tap(12), GridBoard::Tap::Ignored);
}

TEST(GridBoardTest, TheHeroStepsOnlyOntoAnOpenNeighbour) {
    GridBoard b(board("000000 000000 004000 000000 000000 000000", 14, 0));
    for (int target : {13, 16, 26, 7, 14, -1, 36}) EXPECT_FALSE(b.heroStep(target)) << target;
    EXPECT_EQ(b.heroPos, 14);
    EXPECT_FALSE(b.isTurnRunning());
    EXPECT_TRUE(b.heroStep(20));
    EXPECT_EQ(b.heroPos, 20);
}

// ---------------------------------------------------------------- the enemy's answer

struct AnswerCase {
    const char* name;
    const char* walls;
    int hero, enemy, step;
    const char* first;
    const char* second;
    const char* check;
    int counterAfter;
};

class EnemyAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(EnemyAnswerTest, OneTurn) {
    const AnswerCase& c = GetParam();
    GridBoard b(board(c.walls, c.hero, c.enemy));
    const Turn t = turn(b, c.step);
    EXPECT_EQ(t.cell, "");
    EXPECT_EQ(t.first, c.first);
    EXPECT_EQ(t.second, c.second);
    EXPECT_EQ(t.check, c.check);
    EXPECT_EQ(b.enemyStepCount, c.counterAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, EnemyAnswerTest,
    ::testing::Values(
        // Level 5's walls: no shared line, so the first answer follows the hero's horizontal
        // step (left to 4) and the second closes the row gap (down to 10).
        AnswerCase{"LevelFiveOpening", "203440 032000 000000 002034 000001 200014", 32, 5, 31, "enemy 5>4",
                   "enemy 4>10, arrows", "", 0},
        // After a vertical step the first answer closes the row gap first.
        AnswerCase{"VerticalFollowsVertical", kOpen, 33, 2, 27, "enemy 2>8", "enemy 8>14, arrows", "", 0},
        // Sharing a column with a wall between: no answer at all, the arrows come back at once.
        AnswerCase{"ColumnWithAWallBetween", "000000 000000 000000 001000 000000 000000", 33, 14, 32, "arrows", "",
                   "", 1},
        // A horizontal step into the enemy's column: it walks down the column, not sideways.
        AnswerCase{"HorizontalStepIntoTheColumn", kOpen, 28, 3, 27, "enemy 3>9", "enemy 9>15, arrows", "", 0},
        // A same-row answer walks along the row; the level is lost the moment it lands on the hero.
        AnswerCase{"SameLineLandsOnTheHero", kOpen, 14, 16, 15, "enemy 16>15, lost", "", "", 1},
        // The first answer's own step lands on the hero: the second finds no gap and loses.
        AnswerCase{"OwnStepLandsOnTheHero", kOpen, 20, 8, 14, "enemy 8>14", "lost", "", 2},
        // A blocked first answer means no second answer, though going down would be free.
        AnswerCase{"BlockedFirstAnswerEndsTheTurn", "000000 000000 002000 000000 000000 000000", 33, 15, 32,
                   "arrows", "", "", 1},
        // A blocked row step in the second answer falls back to the column.
        AnswerCase{"SecondAnswerFallsBackToTheColumn", "000000 000030 000000 000000 000000 000000", 33, 11, 32,
                   "enemy 11>10", "enemy 10>9, arrows", "", 0},
        // The hero steps onto the enemy: nothing stops the step, the last check loses.
        AnswerCase{"HeroStepsOntoTheEnemy", kOpen, 14, 15, 15, "arrows", "", "lost", 1}),
    [](const ::testing::TestParamInfo<AnswerCase>& i) { return std::string(i.param.name); });

TEST(GridBoardTest, ACounterLeftAboveOneBringsTheArrowsBackAfterTheFirstStep) {
    // The enemy on 14 cannot go down (the wall on the top edge of 20): two answers that only show
    // the arrows leave the counter at 2. The next answer's first step then shows the arrows and
    // resets the counter, and its second step still follows.
    GridBoard b(board("000000 000000 000000 001000 000000 000000", 32, 14));
    EXPECT_EQ(turn(b, 26).first, "arrows");
    EXPECT_EQ(turn(b, 32).first, "arrows");
    ASSERT_EQ(b.enemyStepCount, 2);
    const Turn t = turn(b, 31);
    EXPECT_EQ(t.first, "enemy 14>13, arrows");
    EXPECT_EQ(t.second, "enemy 13>19");
    EXPECT_EQ(b.enemyStepCount, 1);
}

TEST(GridBoardTest, BombsAndTheDoorNeverStopTheEnemy) {
    GridBoard b(board(kOpen, 33, 2, /*wumblet*/ 35, /*door*/ 8, {14}));
    const Turn t = turn(b, 27);
    EXPECT_EQ(t.first, "enemy 2>8");
    EXPECT_EQ(t.second, "enemy 8>14, arrows");
    EXPECT_FALSE(b.isGameOver);
}

// ---------------------------------------------------------------- the hero's cell

TEST(GridBoardTest, ABombLosesAtOnceAndTheEnemyStandsStill) {
    GridBoard b(board(kOpen, 14, 0, /*wumblet*/ 15, /*door*/ 30, {15}));
    const Turn t = turn(b, 15);
    // The collectible on the bomb is still taken.
    EXPECT_EQ(t.cell, "bomb 15, collect 15, door");
    EXPECT_EQ(t.first, "");
    EXPECT_EQ(t.second, "");
    EXPECT_EQ(t.check, "");
    EXPECT_EQ(b.enemyPos, 0);
    EXPECT_TRUE(b.isGameOver);
}

TEST(GridBoardTest, ABombUnderTheStartIsQuietUntilTheHeroStepsBack) {
    GridBoard b(*GridLevels::level(20));  // the hero starts on the bomb of cell 22
    ASSERT_EQ(b.heroPos, 22);
    ASSERT_TRUE(b.isBomb(22));
    EXPECT_EQ(turn(b, 23).cell, "");
    EXPECT_FALSE(b.isGameOver);
    EXPECT_EQ(turn(b, 22).cell, "bomb 22");
    EXPECT_TRUE(b.isGameOver);
}

TEST(GridBoardTest, TheCollectibleOpensTheDoorAndTheOpenDoorWins) {
    GridBoard b(board(kOpen, 31, 5, /*wumblet*/ 32, /*door*/ 30));
    // The closed door does nothing.
    EXPECT_EQ(turn(b, 30).cell, "");
    EXPECT_EQ(turn(b, 31).cell, "");
    EXPECT_EQ(turn(b, 32).cell, "collect 32, door");
    EXPECT_TRUE(b.doorOpen);
    EXPECT_EQ(b.collectedCount, 1);
    EXPECT_EQ(b.collectibleCell(), -1);
    turn(b, 31);
    const Turn t = turn(b, 30);
    EXPECT_EQ(t.cell, "won");
    EXPECT_EQ(t.first, "") << "the enemy does not answer a won step";
    EXPECT_TRUE(b.isGameOver);
}

TEST(GridBoardTest, ACollectibleOnTheDoorWinsOnlyAtTheEndOfTheAnswer) {
    GridBoard b(board(kOpen, 31, 5, /*wumblet*/ 30, /*door*/ 30));
    const Turn t = turn(b, 30);
    EXPECT_EQ(t.cell, "collect 30, door");
    EXPECT_EQ(t.first, "enemy 5>4");
    EXPECT_EQ(t.second, "enemy 4>10, arrows, won");

    // A same-line step checks the level at once, and so finds the win in the first answer.
    GridBoard column(board(kOpen, 31, 0, /*wumblet*/ 30, /*door*/ 30));
    EXPECT_EQ(turn(column, 30).first, "enemy 0>6, won");
}

TEST(GridBoardTest, TheEnemyReachingTheHeroOnTheOpenDoorLosesFirst) {
    GridBoard b(board(kOpen, 19, 12, /*wumblet*/ 18, /*door*/ 18));
    const Turn t = turn(b, 18);
    EXPECT_EQ(t.cell, "collect 18, door");
    EXPECT_EQ(t.first, "enemy 12>18, lost");
    EXPECT_EQ(t.check, "");
}

// ---------------------------------------------------------------- the preview

TEST(GridBoardTest, TheShadowActsOutTheAnswerWithoutTouchingTheEnemy) {
    GridBoard b(*GridLevels::level(5));
    b.startPreview();
    EXPECT_EQ(text(b.zombiShadowZombiHorMove(31)), "shadow 5>4");
    EXPECT_EQ(text(b.zombiShadowZombiMove(31)), "shadow 4>10");
    EXPECT_EQ(b.enemyPos, 5);
    EXPECT_EQ(b.enemyStepCount, 0);
    EXPECT_EQ(b.heroPos, 32);
    b.resetZombieShadowPos();
    EXPECT_EQ(b.shadowPos, 5);
    // The real answer to the same step is the one the shadow showed.
    const Turn t = turn(b, 31);
    EXPECT_EQ(t.first, "enemy 5>4");
    EXPECT_EQ(t.second, "enemy 4>10, arrows");
}

TEST(GridBoardTest, ADownwardShadowStepShowsTheShadowAndABlockedOneMakesNoSecondStep) {
    GridBoard b(board(kOpen, 33, 2));
    b.startPreview();
    EXPECT_EQ(text(b.zombiShadowZombiVerMove(27)), "shadow 2>8, shadow shown");
    EXPECT_EQ(text(b.zombiShadowZombiMove(27)), "shadow 8>14");

    GridBoard up(board(kOpen, 3, 32));
    up.startPreview();
    EXPECT_EQ(text(up.zombiShadowZombiVerMove(9)), "shadow 32>26");  // an upward step: no show

    GridBoard blocked(board("000000 000000 002000 000000 000000 000000", 33, 15));
    blocked.startPreview();
    EXPECT_EQ(text(blocked.zombiShadowZombiHorMove(32)), "");
    EXPECT_EQ(text(blocked.zombiShadowZombiMove(32)), "");
    EXPECT_EQ(blocked.shadowPos, 15);
}

TEST(GridBoardTest, ThePreviewDoesNothingOnceTheLevelIsDecided) {
    GridBoard b(*GridLevels::level(5));
    b.startPreview();
    b.isGameOver = true;
    EXPECT_EQ(text(b.zombiShadowZombiHorMove(31)), "");
    EXPECT_EQ(text(b.zombiShadowZombiVerMove(26)), "");
    b.shadowMoved = true;
    EXPECT_EQ(text(b.zombiShadowZombiMove(31)), "");
    EXPECT_EQ(b.shadowPos, 5);
}

// ---------------------------------------------------------------- the tutorial's variant

TEST(GridBoardTest, TheTutorialAnswersComeOutAsScripted) {
    GridBoard b(GridLevels::tutorial(), GridBoard::Rules::Tutorial);
    // The hero's steps with the answer that follows each (none after the step to 18).
    struct Step {
        int cell;
        bool answered;
        const char* first;
        const char* second;
    } steps[] = {
        {31, true, "enemy 5>4", "enemy 4>10"},
        {25, true, "enemy 10>16", "enemy 16>22"},
        {19, true, "enemy 22>21", ""},  // the wall on the right edge of 20 stops the second step
        {18, false, "", ""},
        {12, true, "enemy 21>15", "enemy 15>14"},
        {6, true, "won, enemy 14>8", "enemy 8>7"},  // the win comes first; the enemy goes on under it
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("hero to " + std::to_string(s.cell));
        const bool horizontal = GridBoard::rowOf(s.cell) == GridBoard::rowOf(b.heroPos);
        ASSERT_TRUE(b.heroStep(s.cell));
        const std::string cell = text(b.CheckCellType());
        EXPECT_EQ(cell, s.cell == 19 ? "collect 19, door" : "") << "the tutorial never wins on its cell";
        b.endTurn();
        if (!s.answered) continue;
        // The answer: a check first, then the two steps and a check; the script reads the counter.
        std::string first = text(b.checkGameOver());
        const std::string step = text(horizontal ? b.ZombiHorMove() : b.ZombiVerMove());
        first += (first.empty() || step.empty() ? "" : ", ") + step;
        EXPECT_EQ(first, s.first);
        std::string second = text(b.ZombiMove());
        second += text(b.checkGameOver());
        EXPECT_EQ(second, s.second);
        EXPECT_GT(b.enemyStepCount, 1);
        b.enemyStepCount = 0;  // the script moves on and resets it
    }
    EXPECT_TRUE(b.isGameOver);
    EXPECT_EQ(b.enemyPos, 7);
}

TEST(GridBoardTest, TheTutorialNeverWinsOnItsCellAndShowsNoArrows) {
    GridBoard b(board("000000 000000 000000 000000 000000 000000", 19, 1, /*wumblet*/ 20, /*door*/ 20),
                GridBoard::Rules::Tutorial);
    ASSERT_TRUE(b.heroStep(20));
    EXPECT_EQ(text(b.CheckCellType()), "collect 20, door") << "no win on the door in the tutorial";
    EXPECT_FALSE(b.isGameOver);
    b.endTurn();
    // A blocked or impossible first answer simply ends, with no arrows.
    EXPECT_EQ(text(b.ZombiVerMove()), "enemy 1>7");
    GridBoard c(board("000000 000000 000000 000000 000000 000000", 14, 15), GridBoard::Rules::Tutorial);
    c.heroStep(15);
    EXPECT_EQ(text(c.ZombiHorMove()), "");
    EXPECT_EQ(text(c.ZombiMove()), "");
}
