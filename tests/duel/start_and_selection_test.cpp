// The duel's start screen and the template's game-selection screen, and the names the runner
// opens them by.

#include <gtest/gtest.h>

#include <string>

#include "app/OpenScreens.h"
#include "duel/GamePlay.h"
#include "duel/GamePlayScene.h"
#include "duel/GameTraining.h"
#include "duel/StartGame.h"
#include "duel_stage.h"
#include "engine/scroll_view.h"

using eng::Vec2;

namespace {

TEST(StartScreen, TwoButtonsOpenTheDuelAndTheTrainer) {
    struct Case {
        const char* caption;
        float y;
        bool duel;
    } cases[] = {{"START MATCH", 512, true}, {"TRAINING MODE", 0.35f * 1024, false}};
    // Each case gets its own stage, because the tap replaces the start screen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        duel_test::DuelStage stage;
        stage.run(StartGame::createScene());
        eng::MenuItem* button = stage.button(c.caption);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getPosition(), Vec2(384, c.y));
        EXPECT_FLOAT_EQ(button->getScale(), 3);
        EXPECT_EQ(stage.label(c.caption)->getTextColor(), eng::Color4B(255, 0, 0, 255));
        EXPECT_EQ(stage.label(c.caption)->getFontSize(), 12);
        EXPECT_EQ(button->getParent()->getLocalZOrder(), 1);
        stage.tapNode(button);
        // The new scene is looked for only after a frame has run.
        stage.step();
        EXPECT_EQ(stage.findType<StartGame>(), nullptr);
        // Together with the next line this asks for one screen and rules out the other, so a
        // button that opens the wrong screen fails twice.
        EXPECT_EQ(stage.findType<GamePlayScene>() != nullptr, c.duel);
        EXPECT_EQ(stage.findType<GameTraining>() != nullptr, !c.duel);
    }
}

TEST(OpenScreens, TheDuelScreensOpenByNameInPlaceOfTheRunningScene) {
    struct Case {
        const char* name;
        const char* type;
    } cases[] = {{"duel", "StartGame"}, {"duel-training", "GameTraining"}, {"duel-select", "GamePlay"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        duel_test::DuelStage stage;
        // An empty scene runs first, so there is something to replace; the single child found
        // afterwards is the screen that was opened.
        stage.run(eng::Scene::create());
        const open_screens::Entry* entry = open_screens::find(c.name);
        ASSERT_NE(entry, nullptr);
        std::string error;
        ASSERT_TRUE(entry->open("", error)) << error;
        stage.step();
        ASSERT_EQ(stage.scene()->getChildrenCount(), 1u);
        EXPECT_STREQ(stage.scene()->getChildren().front()->typeName(), c.type);
    }
}

struct SelectionFixture : ::testing::Test {
    duel_test::DuelStage stage;
    GamePlay* screen = nullptr;
    // A test may call this more than once: the stage and its store stay, while `screen` is looked
    // up again for the new scene.
    void open() {
        stage.run(GamePlay::createScene());
        screen = stage.findType<GamePlay>();
        ASSERT_NE(screen, nullptr);
    }
    // Rows count from 1 and the labels from 0, so row 3 is label 2. at() throws on a row that does
    // not exist.
    std::string row(int i) const { return screen->nameLabels().at(size_t(i - 1))->getString(); }
    eng::MenuItem* rowButton(int i) const {
        // The tag alone could match another kind of node, so the type is tested too, which also
        // makes the static_cast valid.
        return static_cast<eng::MenuItem*>(stage.find([i](const eng::Node* n) {
            return n->getTag() == i && dynamic_cast<const eng::MenuItemImage*>(n);
        }));
    }
};

using SelectionScreen = SelectionFixture;

TEST_F(SelectionScreen, TheTopLabelShowsTheStoredCount) {
    open();
    EXPECT_NE(stage.label("count0"), nullptr);
    EXPECT_EQ(stage.label("count0")->getPosition(), Vec2(0.12f * 768, 0.95f * 1024));
    // Written between two openings: the second screen must pick up the stored 37, where the first
    // showed 0.
    stage.store()->setIntegerForKey("count", 37);
    open();
    EXPECT_NE(stage.label("count37"), nullptr);
}

// Four columns of 192 and three rows of 1024 / 3, each tile set 90 back from the far corner of its
// cell. Tile 5 is column 1 of row 2: (192 - 90, 682.67 - 90) = (102, 592.67).
TEST_F(SelectionScreen, TwelveTilesCarryTheirNumbersRowByRow) {
    open();
    auto tiles = stage.sprites("FB.png");
    EXPECT_EQ(tiles.size(), 12u);
    struct Case {
        const char* caption;
        Vec2 at;
    } cases[] = {
        {"count1", {192 - 90, 1024.0f / 3 - 90}},
        {"count4", {768 - 90, 1024.0f / 3 - 90}},
        {"count5", {192 - 90, 2 * 1024.0f / 3 - 90}},
        {"count12", {768 - 90, 1024 - 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        eng::Label* caption = stage.label(c.caption);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getPosition(), c.at);
        bool tileThere = false;
        // Searches all the tiles, so the check does not depend on the order in which they are
        // found.
        for (eng::Sprite* t : tiles) tileThere |= t->getPosition() == c.at;
        EXPECT_TRUE(tileThere);
    }
}

TEST_F(SelectionScreen, ASelectButtonMarksOnlyItsOwnRow) {
    open();
    auto* list = stage.findType<eng::ScrollView>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getViewSize(), eng::Size(0.6f * 768, 0.8f * 1024));
    EXPECT_EQ(list->getPosition(), Vec2(0.3f * 768, 0.1f * 1024));
    // The content is 1228.8 high in a view of 819.2, which leaves 409.6 to scroll.
    EXPECT_EQ(list->getContainerSize(), eng::Size(0.6f * 768, 1.2f * 1024));
    EXPECT_EQ(list->getContainer()->getDisplayedOpacity(), 100);

    stage.tapNode(rowButton(3));
    EXPECT_EQ(row(3), "Name3selected");
    EXPECT_TRUE(stage.logged("pen2-------3"));
    // The second choice has to take the mark off row 3 as well as set it on row 7; the loop below
    // covers the eight rows never tapped.
    stage.tapNode(rowButton(7));
    EXPECT_EQ(row(7), "Name7selected");
    EXPECT_EQ(row(3), "Name3");
    for (int i : {1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_EQ(row(i), "Name" + std::to_string(i));
}

TEST_F(SelectionScreen, RowsBelowTheListAndTheCloseButtonDoNothing) {
    open();
    // Rows 8 to 10 lie below the list's content, outside the view: a tap there reaches no row.
    eng::MenuItem* eighth = rowButton(8);
    ASSERT_NE(eighth, nullptr);
    EXPECT_LT(eighth->getPosition().y, 0);
    stage.tapNode(eighth);
    EXPECT_EQ(row(8), "Name8");
    // Choosing row 3 in the test above logged a line with this prefix, so its absence shows that
    // the tap on row 8 was not handled, beyond the label staying the same.
    EXPECT_FALSE(stage.logged("pen2"));

    // The row buttons are MenuItemImage too, so the close button is told apart by its picture.
    auto* close = static_cast<eng::MenuItemImage*>(stage.find([](const eng::Node* n) {
        auto* item = dynamic_cast<const eng::MenuItemImage*>(n);
        auto* picture = item ? dynamic_cast<const eng::Sprite*>(item->getNormalImage()) : nullptr;
        return picture && picture->getFileName() == "CloseNormal.png";
    }));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getPosition(), Vec2(256, close->getContentSize().height / 2));
    stage.tapNode(close);
    stage.step();
    // Compared with the stored pointer, not just with null, so that leaving for another screen
    // fails here.
    EXPECT_EQ(stage.findType<GamePlay>(), screen);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(row(i), "Name" + std::to_string(i));
}

}  // namespace
