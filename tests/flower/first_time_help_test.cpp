// The flower tutorial on the stage, played through its ten steps as a player would: the Next taps,
// the drops each step asks for (and one it refuses), the watering jug and its YES. Each step's
// message, spotlight, column highlight and allowed columns are checked, and the blooms that follow
// the length rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/CustomMenuItemImage.h"
#include "engine/clipping.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "flower/Board.h"
#include "flower/Egg.h"
#include "flower/FirstTimeHelp.h"
#include "flower/GameOverLayer.h"
#include "flower/GamePausePopup.h"
#include "flower/GameWinLayer.h"
#include "flower_stage.h"

using namespace flower;

namespace {

constexpr float kH = 1024;

class FirstTimeHelpTest : public testing::Test {
protected:
    flower_test::FlowerStage stage;
    FirstTimeHelp* help = nullptr;

    /// The tutorial as REPLAY on level 1 opens it, on the shipped level 1, until its first flower waits.
    void start(int jugs = 2) {
        stage.store()->setIntegerForKey("power_hammer", jugs);
        Common::currentLevel = 1;
        GamePausePopup::isGamePausePopupShow = false;
        stage.run(FirstTimeHelp::createScene());
        help = stage.findType<FirstTimeHelp>();
        ASSERT_NE(help, nullptr);
        waitForTheNextFlower();
    }
    void waitForTheNextFlower() {
        for (int i = 0; i < 60 * 30 && !(help->model.isInputEnabled() && !help->model.isBusy()); ++i) stage.step();
        ASSERT_TRUE(help->model.isInputEnabled());
        stage.advance(0.6);  // the panel slides in, the next flowers settle
    }
    /// A tap anywhere: the Next of a message takes it.
    void next() {
        stage.tap(eng::Vec2(600, 600));
        stage.step();
    }
    eng::Vec2 over(int column) const { return help->board->convertToWorldSpace(eng::Vec2(70.0f * column + 35, 320)); }
    void lift(int column) {
        stage.touchDown(over(column));
        stage.step();
        stage.touchUp(over(column));
        stage.advance(0.2);
    }

    // ---- what the help layer shows ----
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (eng::Label* l : stage.findAllType<eng::Label>(help->helpLayer)) out.push_back(l->getString());
        return out;
    }
    std::string message() const {
        const std::vector<std::string> all = messages();
        return all.size() == 1 ? all[0] : "(" + std::to_string(all.size()) + " messages)";
    }
    eng::ClippingNode* dimmer() const { return stage.findType<eng::ClippingNode>(help->helpLayer); }
    /// The dimmer leaves the point bright.
    bool spotlit(eng::Vec2 p) const { return dimmer() && !dimmer()->isWorldPointShown(p); }
    int dimness() const {
        eng::ClippingNode* clip = dimmer();
        return clip && !clip->getChildren().empty() ? clip->getChildren().front()->getOpacity() : -1;
    }
    bool hasNext() const { return stage.findType<eng::Menu>(help->helpLayer) != nullptr; }
    /// The height of Dovi's message panel (the newest when they stack), -1 for none.
    float panelY() const {
        float y = -1;
        for (eng::Node* n : help->helpLayer->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(n); s && s->getFileName() == "first_level_popup.png") y = s->getPositionY();
        return y;
    }
    /// The scale of the flower at a cell.
    float scaleAt(int row, int column) const { return help->eggOf(help->model.board().cell(row, column).flower)->getScale(); }
    /// The x of the blinking column highlight, -1 for none.
    float highlightX() const {
        eng::Node* h = stage.find(
            [](const eng::Node* n) {
                auto* s = dynamic_cast<const eng::Sprite*>(n);
                return s && s->getFileName() == "help grid hilight.png";
            },
            help->helpLayer);
        return h ? h->getPositionX() : -1;
    }

    /// The watering jug walking a run (not the one on the message panel).
    const eng::Node* doviOverTheBoard() const {
        for (eng::SkeletonAnimation* s : stage.findAllType<eng::SkeletonAnimation>(help))
            if (s->getJsonFile() == "dovi.json" && s->getParent() == help) return s;
        return nullptr;
    }
    int numberAt(int row, int column) const {
        const Flower* f = help->model.board().flowerAt(row, column);
        return f ? f->number : 0;
    }
    bool onBoard(int id) const {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                if (help->model.board().cell(r, c).flower == id) return true;
        return false;
    }
    int moves() const { return help->model.score().budgetLeft; }
    int stored(const char* key) const { return stage.store()->getIntegerForKey(key, -99); }
};

const char* const kStep1 = "Hey! I am Dovi.\nI need your help to clear this level.";
const char* const kStep8 = "You can pick any flower by tapping it. Then tap \"Yes\" button.";

}  // namespace

TEST_F(FirstTimeHelpTest, TheTenStepsPlayedThrough) {
    start();
    const eng::Vec2 elsewhere(650, 600);

    // 1: Dovi says hello; the whole screen is a Next; the board takes nothing.
    EXPECT_EQ(help->helpStep(), 1);
    EXPECT_EQ(message(), kStep1);
    EXPECT_EQ(dimness(), 100);
    EXPECT_NEAR(panelY(), 0.49f * 130, 1) << "the panel stands on the bottom edge";
    EXPECT_FALSE(help->powerMenu->isEnabled());
    const int waiting = help->model.currentEgg(), movesAtStart = moves();
    EXPECT_EQ(help->model.board().flower(waiting).number, 2) << "the first flower is a two";
    EXPECT_EQ(help->model.board().flower(help->model.previewEgg()).number, 3) << "and the next a three";
    lift(5);  // a finger on the board is the message's Next
    EXPECT_EQ(help->helpStep(), 2);
    EXPECT_EQ(help->model.currentEgg(), waiting) << "nothing dropped";
    EXPECT_EQ(moves(), movesAtStart);

    // 2: the green stem of row 0 counts its four flowers under a spotlight.
    stage.advance(0.6);
    EXPECT_EQ(message(), "Green stem length is 4 because 4 flowers are connected with it");
    EXPECT_TRUE(hasNext());
    EXPECT_TRUE(spotlit(eng::Vec2(314, 0.16f * kH)));
    EXPECT_TRUE(spotlit(eng::Vec2(314 + 150, 0.16f * kH)));
    EXPECT_FALSE(spotlit(eng::Vec2(314 + 160, 0.16f * kH)));
    EXPECT_FALSE(spotlit(elsewhere));
    EXPECT_EQ(help->markerAt(0, 4)->getLength(kHorizontal), 4);
    next();

    // 3: only column 5 takes the flower.
    stage.advance(0.6);
    EXPECT_EQ(help->helpStep(), 3);
    EXPECT_EQ(message(), "Drop flower to make stem length 5. It will bloom 5 number flowers in stem");
    EXPECT_FALSE(hasNext());
    EXPECT_EQ(dimness(), 0);
    EXPECT_FLOAT_EQ(highlightX(), 490);
    EXPECT_FALSE(help->powerMenu->isEnabled()) << "no power before step 7";
    const int before = moves();
    lift(4);
    stage.advance(0.5);
    EXPECT_EQ(moves(), before) << "column 4 is refused";
    EXPECT_EQ(help->model.currentEgg(), waiting);
    EXPECT_TRUE(help->model.isInputEnabled());
    EXPECT_EQ(help->helpStep(), 3);
    flower_test::FlowerStage::clearSounds();
    lift(5);
    EXPECT_EQ(help->helpStep(), 4) << "the right column moves the script on at once";
    EXPECT_EQ(moves(), before - 1);
    EXPECT_FLOAT_EQ(highlightX(), -1);

    // The row of five blooms its fives (the play scene would see no run there), counted aloud first;
    // its marker moved to the new last cell.
    ASSERT_EQ(numberAt(0, 1), 5);
    stage.advance(1.0);
    EXPECT_EQ(help->markerAt(0, 5)->getLength(kHorizontal), 5);
    EXPECT_EQ(help->markerAt(0, 4)->getLength(kHorizontal), 0);
    ASSERT_NE(doviOverTheBoard(), nullptr);
    EXPECT_EQ(doviOverTheBoard()->getOpacity(), 0) << "the jug waits for the counting";
    stage.advance(2.3);
    const eng::Node* dovi = doviOverTheBoard();
    ASSERT_NE(dovi, nullptr) << "then walks the row";
    EXPECT_GT(dovi->getOpacity(), 0);
    EXPECT_NEAR(dovi->getPositionY(), help->board->convertToWorldSpace(Board::cellCentre(0, 0)).y + 40, 30);
    const auto counted = flower_test::FlowerStage::effects();
    EXPECT_NE(std::find(counted.begin(), counted.end(), "1to5 counter.mp3"), counted.end());
    EXPECT_EQ(numberAt(0, 1), 0) << "emptied at the check";
    waitForTheNextFlower();
    EXPECT_EQ(numberAt(0, 3), 1) << "the tied one stays";
    EXPECT_EQ(numberAt(0, 5), 2) << "the dropped two stays";

    // 4: at the serving, the yellow stem of column 3 counts its six flowers under a spotlight.
    EXPECT_EQ(message(), "Good Work! Now have a look at Yellow Stem. It has 6 flowers connected.");
    EXPECT_TRUE(hasNext());
    EXPECT_TRUE(spotlit(eng::Vec2(349, 0.37f * kH)));
    EXPECT_TRUE(spotlit(eng::Vec2(349, 0.37f * kH + 250)));
    EXPECT_FALSE(spotlit(eng::Vec2(349 + 40, 0.37f * kH)));
    EXPECT_EQ(help->markerAt(5, 3)->getLength(kVertical), 6);
    EXPECT_EQ(help->model.board().flower(help->model.currentEgg()).number, 3);
    next();

    // 5: only column 3; its seventh flower blooms the sevens.
    stage.advance(0.6);
    EXPECT_EQ(help->helpStep(), 5);
    EXPECT_EQ(message(), "Drop flower to make stem length 7. Tap in focusing column");
    EXPECT_FLOAT_EQ(highlightX(), 350);
    lift(2);
    stage.advance(0.5);
    EXPECT_EQ(help->helpStep(), 5) << "column 2 is refused";
    flower_test::FlowerStage::clearSounds();
    lift(3);
    EXPECT_EQ(help->helpStep(), 6);
    stage.advance(1.0);
    const auto counted7 = flower_test::FlowerStage::effects();
    EXPECT_NE(std::find(counted7.begin(), counted7.end(), "1to7 counter.mp3"), counted7.end());
    int sevens = 0;
    for (int r = 0; r < 8; ++r) sevens += numberAt(r, 3) == 7;
    EXPECT_EQ(sevens, 0);
    waitForTheNextFlower();

    // 6: at the serving; only column 2; the six blooms in its column of six.
    EXPECT_EQ(message(), "Now, Let us focus on remaining target. drop flower to achieve it.");
    EXPECT_FALSE(hasNext());
    EXPECT_FLOAT_EQ(highlightX(), 280);
    EXPECT_EQ(help->model.board().flower(help->model.currentEgg()).number, 6);
    lift(3);
    stage.advance(0.5);
    EXPECT_EQ(help->helpStep(), 6) << "column 3 is refused";
    lift(2);
    EXPECT_EQ(help->helpStep(), 7);
    waitForTheNextFlower();
    for (int r = 0; r < 8; ++r) EXPECT_NE(numberAt(r, 2), 6) << r;

    // 7: the watering jug alone is lit and can be pressed; the board takes nothing.
    EXPECT_EQ(message(), "Let's play with powers. Have it a try. Tap Watering Jug.");
    EXPECT_EQ(dimness(), 100);
    EXPECT_NEAR(panelY(), 0.66f * kH, 1) << "the panel rises clear of the power buttons";
    EXPECT_TRUE(spotlit(eng::Vec2(480, 0.07f * kH)));
    EXPECT_FALSE(spotlit(eng::Vec2(384, 0.07f * kH)));
    EXPECT_TRUE(help->powerMenu->isEnabled());
    EXPECT_TRUE(help->hammerButton->isEnabled());
    for (CustomMenuItemImage* b : {help->crossButton, help->rowButton, help->columnButton, help->sameNumberButton})
        EXPECT_FALSE(b->isEnabled());
    const int movesAt7 = moves();
    lift(6);
    EXPECT_EQ(moves(), movesAt7) << "the board declines every touch";
    EXPECT_FALSE(help->board->getHighlightSprite()->isVisible());

    // 8: the jug: pick a flower, and YES (NO is out of use).
    stage.tapNode(help->hammerButton);
    stage.advance(0.8);
    EXPECT_EQ(help->helpStep(), 8);
    EXPECT_EQ(message(), kStep8);
    EXPECT_NEAR(panelY(), 0.66f * kH, 1) << "above the confirmation";
    ASSERT_TRUE(help->isConfirmShown);
    EXPECT_FALSE(help->noButton->isEnabled());
    stage.tapNode(help->noButton);
    stage.advance(0.5);
    EXPECT_TRUE(help->isConfirmShown) << "a chosen jug must be confirmed";
    const int target = help->model.board().cell(1, 4).flower;
    ASSERT_GE(target, 0);
    stage.tap(help->board->convertToWorldSpace(Board::cellCentre(1, 4)));
    stage.step();
    stage.tapNode(help->yesButton);
    stage.advance(0.35);
    EXPECT_EQ(help->helpStep(), 9) << "YES moves the script on before the jug acts";
    stage.advance(0.5);
    EXPECT_FALSE(onBoard(target)) << "the jug took the flower picked";
    EXPECT_EQ(stored("power_hammer"), 2) << "the tutorial's jug is free";
    EXPECT_EQ(stored("power hammer key"), -99);

    // 9: when the board is still again.
    bool early = false;
    for (int i = 0; i < 60 * 60 && help->model.isBusy(); ++i) {
        early = early || !messages().empty();
        stage.step();
    }
    EXPECT_FALSE(early) << "no message while the flowers still move";
    stage.advance(0.6);
    EXPECT_EQ(message(), "You are mature enough now.\nTry it yourself.");
    EXPECT_TRUE(hasNext());
    next();

    // 10: nothing more to say; drops go into any column under the tutorial's rule.
    EXPECT_EQ(help->helpStep(), 10);
    EXPECT_TRUE(help->helpLayer->getChildren().empty());
    next();
    EXPECT_EQ(help->helpStep(), 10);
    const int movesAt10 = moves();
    lift(7);
    EXPECT_EQ(moves(), movesAt10 - 1);
}

TEST_F(FirstTimeHelpTest, TheGreenAndYellowStemsCountTheirFlowersOverAndOverUntilNext) {
    start();
    // Each flower of the stretch swells in turn, 0.4 s apart, and the count starts again 1 s after
    // its last flower; Next stops it. Row 0 at step 2, column 3 at step 4.
    auto countsUntilNext = [&](const std::vector<std::pair<int, int>>& cells) {
        auto swollen = [&] {
            std::vector<int> out;
            for (size_t i = 0; i < cells.size(); ++i)
                if (scaleAt(cells[i].first, cells[i].second) > 1.2f) out.push_back(int(i));
            return out;
        };
        double now = 0;  // since the message came
        const double pass = 0.4 * double(cells.size()) + 1;
        for (const double from : {0.0, pass}) {
            for (size_t i = 0; i < cells.size(); ++i) {
                const double peak = from + 0.4 * double(i) + 0.2;
                stage.advance(peak - now);
                now = peak;
                EXPECT_EQ(swollen(), std::vector<int>{int(i)}) << "pass " << (from > 0 ? 2 : 1) << ", flower " << i;
            }
        }
        next();
        for (int i = 0; i < 4 * 60; ++i) {
            stage.step();
            ASSERT_TRUE(swollen().empty()) << "frame " << i << " after Next";
        }
    };
    next();
    ASSERT_EQ(help->helpStep(), 2);
    countsUntilNext({{0, 1}, {0, 2}, {0, 3}, {0, 4}});
    lift(5);
    // Step 4's message comes with the next serving.
    for (int i = 0; i < 60 * 30 && messages().empty(); ++i) stage.step();
    ASSERT_EQ(help->helpStep(), 4);
    countsUntilNext({{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}});
    EXPECT_EQ(help->helpStep(), 5);
}

// Plays the script to step 7 (the three drops it asks for).
class FirstTimeHelpAtTheJug : public FirstTimeHelpTest {
protected:
    void toStep7(int jugs) {
        start(jugs);
        next();
        next();
        lift(5);
        waitForTheNextFlower();
        next();
        lift(3);
        waitForTheNextFlower();
        lift(2);
        waitForTheNextFlower();
        ASSERT_EQ(help->helpStep(), 7);
    }
    void chooseAndConfirmTheJug() {
        stage.tapNode(help->hammerButton);
        stage.advance(0.8);
        ASSERT_TRUE(help->isConfirmShown);
        stage.tapNode(help->yesButton);
        stage.advance(0.8);
    }
};

TEST_F(FirstTimeHelpAtTheJug, WithNoJugInStockTheStepStaysAtEightAndPlayGoesOnWithDrops) {
    toStep7(0);
    EXPECT_TRUE(help->hammerButton->isEnabled()) << "the step enables it whatever the stock";
    chooseAndConfirmTheJug();
    EXPECT_EQ(help->helpStep(), 8);
    EXPECT_FALSE(help->hammerButton->isEnabled());
    EXPECT_EQ(message(), kStep8) << "its panel stays";
    EXPECT_FALSE(help->model.isPowerCascade());
    EXPECT_EQ(stored("power_hammer"), 0);
    const int left = moves();
    lift(7);
    EXPECT_EQ(moves(), left - 1);
    EXPECT_FALSE(help->powerMenu->isEnabled()) << "the drop ends the powers' time";
}

TEST_F(FirstTimeHelpAtTheJug, TheJugAgainBeforeTheNextDropSkipsStepNineAndItsPanelsStayFromStepTen) {
    toStep7(3);
    chooseAndConfirmTheJug();
    EXPECT_EQ(help->helpStep(), 9);
    for (int i = 0; i < 60 * 60 && help->model.isBusy(); ++i) stage.step();
    EXPECT_TRUE(help->powerMenu->isEnabled()) << "the buttons come back until the next drop";
    // As the game-over popup's jug offer does it (the Next of step 9 covers the button).
    help->firstPowerArrowPos();
    help->powerHammerCall();
    EXPECT_EQ(help->helpStep(), 10) << "at once";
    EXPECT_EQ(message(), kStep8);
    stage.advance(0.8);
    stage.tapNode(help->yesButton);
    stage.advance(0.8);
    for (int i = 0; i < 60 * 60 && help->model.isBusy(); ++i) stage.step();
    help->powerHammerCall();
    stage.advance(0.8);
    EXPECT_EQ(messages(), std::vector<std::string>(2, kStep8)) << "advancing does nothing from step 10: they stack";
    EXPECT_EQ(stored("power_hammer"), 3);
}

TEST_F(FirstTimeHelpAtTheJug, TheJugsPanelStaysClearOfItsYesWhenPressedAgainAtStepTen) {
    toStep7(3);
    chooseAndConfirmTheJug();
    for (int i = 0; i < 60 * 60 && help->model.isBusy(); ++i) stage.step();
    stage.advance(0.6);
    next();
    ASSERT_EQ(help->helpStep(), 10);
    stage.tapNode(help->hammerButton);
    stage.advance(0.8);
    ASSERT_TRUE(help->isConfirmShown);
    ASSERT_EQ(message(), kStep8);
    auto worldBox = [](const eng::Node* n) {
        const eng::Vec2 a = n->convertToWorldSpace(eng::Vec2(0, 0));
        const eng::Vec2 b = n->convertToWorldSpace(eng::Vec2(n->getContentSize().width, n->getContentSize().height));
        return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    };
    const eng::Node* panel = nullptr;
    for (eng::Node* n : help->helpLayer->getChildren())
        if (auto* s = dynamic_cast<eng::Sprite*>(n); s && s->getFileName() == "first_level_popup.png") panel = s;
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(worldBox(panel).intersectsRect(worldBox(help->yesButton))) << "the message that says to tap YES hides it";
    EXPECT_NEAR(panelY(), 0.66f * kH, 1);
}

TEST_F(FirstTimeHelpTest, TheBackKeyOnlyClearsThePauseFlag) {
    start();
    stage.back();
    stage.step();
    EXPECT_TRUE(stage.findAllType<GamePausePopup>().empty()) << "no pause popup from the back key";
    EXPECT_EQ(help->helpStep(), 1);
    help->backCall(nullptr);
    stage.step();
    ASSERT_EQ(stage.findAllType<GamePausePopup>().size(), 1u) << "the pause button works";
    stage.back();
    stage.step();
    EXPECT_TRUE(stage.findAllType<GamePausePopup>().empty());
    EXPECT_FALSE(GamePausePopup::isGamePausePopupShow);
}

TEST_F(FirstTimeHelpTest, TheWinPopupCountsFiveMovesLeftWhateverIsLeft) {
    start();
    next();
    next();
    help->model.score().currentScore = help->model.score().scoreTarget;
    help->setBudgetLeft(1);
    lift(5);
    for (int i = 0; i < 60 * 30 && !help->model.isGameWon; ++i) stage.step();
    ASSERT_TRUE(help->model.isGameWon) << "won when the last move is played, not before";
    EXPECT_EQ(help->model.score().budgetLeft, 0);
    stage.step();
    GameWinLayer* win = stage.findType<GameWinLayer>();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->movesLeft, 5);
}

TEST_F(FirstTimeHelpTest, ReplayOnLevelOneOpensTheTutorialAgainFromItsFirstStepFromEitherScene) {
    start();
    next();
    next();
    ASSERT_EQ(help->helpStep(), 3);
    help->levelLost(1);
    stage.step();
    GameOverLayer* over = stage.findType<GameOverLayer>();
    ASSERT_NE(over, nullptr);
    over->clickReplay();
    stage.step();
    FirstTimeHelp* again = stage.findType<FirstTimeHelp>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, help);
    help = again;
    stage.advance(1.5);
    EXPECT_EQ(help->helpStep(), 1);
    EXPECT_EQ(message(), kStep1);

    // Level 1 started from the map plays in the play scene; its REPLAY opens the tutorial too.
    stage.run(GameScene::createScene());
    GameScene* game = stage.findType<GameScene>();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(stage.findType<FirstTimeHelp>(), nullptr);
    stage.advance(1.0);
    game->levelLost(1);
    stage.step();
    stage.findType<GameOverLayer>()->clickReplay();
    stage.step();
    EXPECT_NE(stage.findType<FirstTimeHelp>(), nullptr);
}


TEST_F(FirstTimeHelpTest, ItsChecksLogNoStretchesAndARunLogsItsMarkerBeforeEachFlower) {
    start();
    next();
    next();
    stage.clearLog();
    lift(5);
    stage.advance(1.0);
    auto logged = [&](const char* text) {
        return std::any_of(stage.logLines().begin(), stage.logLines().end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_FALSE(logged("EggRemove Function Called"));
    EXPECT_FALSE(logged("Remove Eggs Size"));
    // The row's marker on its new last cell, then each five from the last: its cell's markers go,
    // then the flower.
    std::vector<std::string> removal;
    for (const std::string& line : stage.logLines()) {
        const bool starts = line.rfind("Sequence Index", 0) == 0;
        if ((starts || !removal.empty()) && (starts || line.rfind("Before Enable", 0) == 0 ||
                                             line.rfind("Hor Seq Length", 0) == 0 || line.rfind("Removing", 0) == 0))
            removal.push_back(line);
    }
    removal.resize(std::min<size_t>(removal.size(), 15));
    std::vector<std::string> expected = {"Sequence Index :: 5", "Before Enable and blast sequence", "Hor Seq Length : 5, 1"};
    for (const int c : {4, 2, 1}) {
        const std::string cell = "0, " + std::to_string(c);
        expected.insert(expected.end(), {"Removing Sequence Row, COlumn , " + cell, "Removing Sequence Row, COlumn , " + cell,
                                         "Removing Egg Sequence Index :: " + std::to_string(c),
                                         "Removing Egg Row Column, 0 , " + std::to_string(c)});
    }
    EXPECT_EQ(removal, expected);

    // The play scene logs every stretch it judges.
    stage.clearLog();
    stage.run(GameScene::createScene());
    stage.advance(1.0);
    EXPECT_TRUE(logged("Horizontal EggRemove Function Called  :: Size :: 4"));
    EXPECT_TRUE(logged("Remove Eggs Size :: 0"));
}

TEST_F(FirstTimeHelpTest, StemsJoinNeighboursBelowTheTopRowAndGoWithThem) {
    // Two flowers in the top row (never stems there), and a row the first drop makes four long.
    stage.useBoard(1, {"5 4 . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .",
                       ". . . . . . . .", ". . . . . . . .", ". . . 3 . . . .", ". . 2 5 4 . . ."});
    start();
    auto egg = [&](int r, int c) { return help->eggOf(help->model.board().cell(r, c).flower); };
    EXPECT_EQ(egg(7, 0)->getStem(kHorizontal), nullptr) << "the top row gets none";
    EXPECT_NE(egg(0, 3)->getStem(kHorizontal), nullptr);
    EXPECT_NE(egg(0, 3)->getStem(kVertical), nullptr);
    EXPECT_EQ(egg(0, 4)->getStem(kHorizontal), nullptr) << "nothing on its right";
    EXPECT_EQ(egg(1, 3)->getStem(kVertical), nullptr) << "nothing above";
    next();
    next();
    // The two in column 5 makes the row four long: its four blooms, and the stem reaching it goes.
    lift(5);
    stage.advance(1.0);
    EXPECT_EQ(help->model.board().flowerAt(0, 4), nullptr);
    EXPECT_EQ(egg(0, 3)->getStem(kHorizontal), nullptr);
    EXPECT_NE(egg(0, 3)->getStem(kVertical), nullptr);
}

TEST_F(FirstTimeHelpAtTheJug, TheGameOverPopupsJugChoosesTheTutorialsFreeJug) {
    toStep7(1);
    chooseAndConfirmTheJug();
    for (int i = 0; i < 60 * 60 && help->model.isBusy(); ++i) stage.step();
    next();
    ASSERT_EQ(help->helpStep(), 10);
    // Lost for room later on: the jug offer acts on the tutorial under the popup.
    stage.store()->setIntegerForKey("total_count_coin", 650);
    help->levelLost(3);
    stage.step();
    GameOverLayer* over = stage.findType<GameOverLayer>();
    ASSERT_NE(over, nullptr);
    stage.tapNode(over->offerButton);
    stage.advance(0.4);
    over->popupOkCall();
    stage.advance(0.8);
    EXPECT_EQ(stored("total_count_coin"), 50);
    EXPECT_EQ(stored("power_hammer"), 2);
    ASSERT_TRUE(help->isPowerChosen);
    EXPECT_EQ(message(), kStep8);
    EXPECT_FALSE(help->noButton->isEnabled());
    stage.tapNode(help->yesButton);
    stage.advance(1.0);
    EXPECT_EQ(stored("power_hammer"), 2) << "not spent";
    EXPECT_EQ(help->helpStep(), 10);
}
