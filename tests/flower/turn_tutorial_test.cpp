// The turn model under the tutorial's rules, against the play scene's where they differ: the length
// rule, the watering jug's walk before each bloom, no win at the end of a turn, power flowers that
// stay, the power buttons only the script turns on, the drop counter's first step, and the
// reseeding at every cracking.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "flower/LevelTables.h"
#include "turn_fixture.h"

using namespace flower;
using flower_test::emptyAbove;
using flower_test::Game;

namespace {

using Cells = std::set<std::pair<int, int>>;

TurnOptions playRules() { return {}; }

// The cells the first removal after the drop took, each once (the jug needs more than a second to
// reach the first flower, so nothing bloomed yet).
Cells takenByTheDrop(Game& g, int column, int number) {
    g.view.runs.clear();
    g.serve(number);
    g.model.dropEgg(column);
    g.model.advance(1.0);
    Cells cells;
    for (const RunRecord& run : g.view.runs)
        for (int id : run.taken) {
            const Flower& f = g.board().flower(id);
            EXPECT_TRUE(cells.insert({f.row, f.column}).second) << "taken twice: " << f.row << "," << f.column;
        }
    return cells;
}

}  // namespace

TEST(TutorialRules, AFlowerBloomsWhenItsNumberIsTheLengthOfItsStretch) {
    const struct {
        const char* what;
        std::vector<std::string> rows;  // the lowest rows, top first
        int column, number;
        Cells taken;
    } cases[] = {
        {"a row of three takes its threes, not the four", {"3 4 . . . . . ."}, 2, 3, {{0, 0}, {0, 2}}},
        {"a hard flower counts toward the length and is never taken", {"4 x 4 . . . . ."}, 3, 2, {{0, 0}, {0, 2}}},
        {"a flower on ice counts and stays", {"a3 3 . . . . . ."}, 2, 3, {{0, 1}, {0, 2}}},
        {"a flower on a tied cell is taken too", {"T3 3 . . . . . ."}, 2, 3, {{0, 0}, {0, 1}, {0, 2}}},
        {"a column of two takes the two, not the three under it", {"3 . . . . . . ."}, 0, 2, {{1, 0}}},
        {"a flower two long both ways is taken once", {". 4 . . . . . .", "3 5 . . . . . ."}, 0, 2, {{1, 0}}},
        {"a lone one is taken", {". . . . . . . ."}, 4, 1, {{0, 4}}},
        {"two twos side by side are a stretch of two", {"2 . . . . . . ."}, 1, 2, {{0, 0}, {0, 1}}},
        {"two fours side by side are not", {"4 . . . . . . ."}, 1, 4, {}},
        {"three equal flowers in a row of three need the number three", {"2 . 2 . . . . ."}, 1, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game g(1, emptyAbove(c.rows), TurnOptions::tutorial());
        ASSERT_TRUE(g.view.runs.empty()) << "the board was still before the drop";
        EXPECT_EQ(takenByTheDrop(g, c.column, c.number), c.taken);
    }
}

TEST(TutorialRules, TheSameDropsMeetThePlaySceneRuleOtherwise) {
    // Three twos in a row burst in the play scene and stay in the tutorial; a row 3, 4, 3 the other way round.
    Game play(1, emptyAbove({"2 . 2 . . . . ."}), playRules());
    play.drop(1, 2);
    EXPECT_EQ(play.view.bloomed.size(), 3u);
    Game tutorial(1, emptyAbove({"2 . 2 . . . . ."}), TurnOptions::tutorial());
    tutorial.drop(1, 2);
    EXPECT_TRUE(tutorial.view.bloomed.empty());

    Game play2(1, emptyAbove({"3 4 . . . . . ."}), playRules());
    play2.drop(2, 3);
    EXPECT_TRUE(play2.view.bloomed.empty());
    Game tutorial2(1, emptyAbove({"3 4 . . . . . ."}), TurnOptions::tutorial());
    tutorial2.drop(2, 3);
    EXPECT_EQ(tutorial2.view.bloomed.size(), 2u);
}

TEST(TutorialRules, ATakenFlowerOnATiedCellStaysAndUntiesIt) {
    Game g(1, emptyAbove({"T3 3 . . . . . ."}), TurnOptions::tutorial());
    g.drop(2, 3);
    EXPECT_EQ(g.at(0, 0), 3);
    EXPECT_EQ(g.board().cell(0, 0).type, kNormalCell);
    EXPECT_EQ(g.at(0, 1), 0);
    EXPECT_EQ(g.view.untied, 1);
}

TEST(TutorialRules, EachFlowerBloomsWhenTheJugReachesIt) {
    // A row of five fives: the jug starts right of the last one and jumps from flower to flower,
    // last to first; gravity waits a second after the last bloom.
    Game g(1, emptyAbove({"5 5 5 5 . . . ."}), TurnOptions::tutorial());
    const double dropAt = g.model.now();
    g.serve(5);
    g.model.dropEgg(4);
    const double checkAt = dropAt + 8 * 0.07 + 0.08;
    g.model.settle();
    ASSERT_EQ(g.view.runs.size(), 1u);
    ASSERT_EQ(g.view.bloomTimes.size(), 5u);
    // The first jump: from (35 + 36, 28) beside the last flower's centre, 45.6 units, takes 0.098 s;
    // the jug sets off 0.7 s after the check and waits 0.4 s at every flower.
    EXPECT_NEAR(g.view.bloomTimes[0] - checkAt, 0.7 + 0.0977 + 0.4, 0.002);
    for (size_t i = 1; i < 5; ++i)
        EXPECT_NEAR(g.view.bloomTimes[i] - g.view.bloomTimes[i - 1], 70 * 0.18 / 70 / 1.2 + 0.4, 1e-6) << i;
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(g.board().flower(g.view.bloomed[i]).column, int(4 - i)) << "last to first";
    // The play scene blooms a run 0.1 s after its check.
    Game play(1, emptyAbove({"5 5 . . . . . ."}), playRules());
    const double playDrop = play.model.now();
    play.drop(2, 5);
    ASSERT_EQ(play.view.bloomTimes.size(), 3u);
    EXPECT_NEAR(play.view.bloomTimes.front() - playDrop, 8 * 0.07 + 0.08 + 0.1, 0.002);
}

TEST(TutorialRules, CountingDelaysTheJugAndEveryBloomAfterIt) {
    Game g(1, emptyAbove({"3 4 . . . . . ."}), TurnOptions::tutorial());
    g.view.runDelay = 2.4;
    const double dropAt = g.model.now();
    g.drop(2, 3);
    ASSERT_EQ(g.view.runs.size(), 1u);
    EXPECT_DOUBLE_EQ(g.view.runs[0].startDelay, 2.4);
    ASSERT_FALSE(g.view.bloomTimes.empty());
    EXPECT_GT(g.view.bloomTimes.front() - dropAt, 0.64 + 2.4 + 0.7);
}

TEST(TutorialRules, TheLevelDoesNotEndWhenTheTargetIsReachedOnlyWhenTheMovesRunOut) {
    Game g(1, emptyAbove({"3 4 . . . . . ."}), TurnOptions::tutorial());
    g.model.score().currentScore = g.model.score().scoreTarget;
    g.drop(2, 3);
    EXPECT_FALSE(g.model.isGameWon);
    EXPECT_TRUE(g.model.isInputEnabled()) << "the next flower is served";
    g.model.setBudget(1);
    g.drop(6, 4);
    ASSERT_EQ(g.view.won.size(), 1u);
    EXPECT_EQ(g.view.won[0].second, 0) << "the scene, not the model, gives the popup its five moves";

    Game play(1, emptyAbove({"3 4 . . . . . ."}), playRules());
    play.model.score().currentScore = play.model.score().scoreTarget;
    play.drop(6, 4);
    EXPECT_TRUE(play.model.isGameWon) << "the play scene wins at the end of the turn";
}

TEST(TutorialRules, AConfirmedPowerOnlyMakesItsPowerFlower) {
    Game g(1, emptyAbove({"2 3 4 5 2 3 4 5"}), TurnOptions::tutorial());
    const int before = g.model.score().budgetLeft;
    ASSERT_TRUE(g.model.usePower(kRowPowerId, {0, 1}));
    EXPECT_FALSE(g.model.isBusy()) << "nothing follows";
    EXPECT_TRUE(g.model.isInputEnabled());
    g.model.settle();
    EXPECT_EQ(g.typeAt(0, 1), kRowEgg);
    EXPECT_EQ(g.at(0, 1), 3) << "it keeps its number";
    EXPECT_TRUE(g.view.fired.empty());
    EXPECT_EQ(g.model.score().budgetLeft, before);

    Game play(1, emptyAbove({"2 3 4 5 2 3 4 5"}), playRules());
    play.model.usePower(kRowPowerId, {0, 1});
    play.model.settle();
    EXPECT_EQ(play.view.fired.size(), 1u) << "the play scene fires it at once";
}

TEST(TutorialRules, PowerFlowersFireWithoutTheirSounds) {
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "play scene");
        TurnOptions rules = tutorial ? TurnOptions::tutorial() : playRules();
        rules.powerFlowerStays = false;
        Game g(1, emptyAbove({"2 3 4 5 2 3 4 5"}), rules);
        g.view.sounds.clear();
        g.model.usePower(kColumnPowerId, {0, 2});
        g.model.settle();
        ASSERT_EQ(g.view.fired.size(), 1u);
        EXPECT_EQ(std::count(g.view.sounds.begin(), g.view.sounds.end(), 6), tutorial ? 0 : 1);
    }
}

TEST(TutorialRules, OnlyTheScriptTurnsThePowerButtonsOnAndAJugGivesThemBackAsItFoundThem) {
    Game g(1, emptyAbove({"4 5 2 . . . . ."}), TurnOptions::tutorial());
    EXPECT_TRUE(std::none_of(g.view.menu.begin(), g.view.menu.end(), [](bool on) { return on; }))
        << "serving turned no button on";
    EXPECT_FALSE(g.model.powerMenuOn);
    // The jug from the game-over popup, with the buttons off: they stay off.
    g.model.usePower(kHammer, {0, 2});
    g.model.settle();
    EXPECT_FALSE(g.model.powerMenuOn);
    EXPECT_TRUE(g.model.isInputEnabled());
    // The script turns them on; a jug's cascade gives them back on.
    g.model.enablePowers();
    g.model.usePower(kHammer, {0, 1});
    EXPECT_FALSE(g.model.powerMenuOn) << "off while its cascade runs";
    g.model.settle();
    EXPECT_TRUE(g.model.powerMenuOn);
    // The next drop turns them off, and the serving after it does not turn them on.
    g.drop(6, 3);
    EXPECT_FALSE(g.model.powerMenuOn);
}

TEST(TutorialRules, TheDropCounterStartsAtTheFirstServingAndTheRowRisesAfterTheFifthDrop) {
    TurnOptions rules = TurnOptions::tutorial();
    BoardModel board;
    board.load(flower_test::levelFile(emptyAbove({"2 3 4 5 2 3 4 5"})));
    TurnModel model;
    flower_test::Recorder view;
    model.setView(&view);
    model.random().usePrivate(3, 1767268800);
    rules.logging = false;
    model.start(1, board, rules);
    EXPECT_EQ(model.dropsSinceRise, 0) << "no step at construction";
    EXPECT_EQ(model.board().flowerAt(1, 0), nullptr) << "no rows at the start of a move level";
    model.settle();
    EXPECT_EQ(model.dropsSinceRise, 1) << "the first serving's step";
    // Drops into the emptiest columns; the row rises after the fifth.
    for (int drop = 1; drop <= 5; ++drop) {
        EXPECT_EQ(view.rises, 0) << drop;
        const int column = drop % 2 ? 0 : 7;
        model.beginDrop();
        ASSERT_TRUE(model.dropEgg(column)) << drop;
        model.settle();
    }
    EXPECT_EQ(view.rises, 1);
}

TEST(TutorialRules, EveryCrackingReseedsTheGenerator) {
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "play scene");
        flower_test::ScriptedDraws draws;
        // A hard flower beside the stretch that blooms: one crack.
        Game g(1, emptyAbove({"x . . . . . . .", "3 4 . . . . . ."}), tutorial ? TurnOptions::tutorial() : playRules(), "",
               -1);
        if (!tutorial) {
            // The play scene's run: three threes under the hard flower.
            g.model.board().flower(g.model.board().cell(0, 1).flower).number = 3;
        }
        const int hard = g.board().cell(1, 0).flower;
        draws.seeds.clear();
        g.drop(2, 3);
        EXPECT_EQ(g.board().flower(hard).type, kPlainEgg) << "the hard flower cracked open";
        EXPECT_EQ(draws.seeds.size(), tutorial ? 1u : 0u);
    }
}
