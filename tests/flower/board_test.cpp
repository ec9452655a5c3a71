// The board's picture and cells built from drawn level files: cell places, ties, ice, flowers in the
// scene, tiles and white edges, the column highlight; and the cell's ice and tie going away once.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/layer.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "flower/Board.h"
#include "flower/Egg.h"
#include "flower_stage.h"

using namespace flower;

namespace {

// Holds one board drawn from a text level. Each test calls build() first, since scene and board
// are null until then.
class BoardTest : public testing::Test {
protected:
    flower_test::FlowerStage stage;
    eng::Scene* scene = nullptr;
    Board* board = nullptr;
    std::vector<Cell*> tapped;

    void build(const std::vector<std::string>& rows) {
        // The drawn rows become the stage's level 901 first, so that the board built below is made
        // from them.
        stage.useBoard(901, rows);
        scene = eng::Scene::create();
        board = Board::create();
        // With the anchor in force, the position is that of the board's centre: 560 x 640 around
        // (384, 450.56) puts its lower left corner at (104, 130.56).
        board->setIgnoreAnchorPointForPosition(false);
        board->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        board->setPosition(384, 450.56f);
        scene->addChild(board, 4, 1);
        board->drawBoardStructure(scene);
        board->drawLevel([this](eng::Ref* r) { tapped.push_back(static_cast<Cell*>(r)); });
        board->addHighlightSprite();
        stage.run(scene);
    }
    std::vector<eng::LayerColor*> edges() const {
        std::vector<eng::LayerColor*> out;
        // Tiles and white bars are children of the same node; the type tells them apart.
        for (eng::Node* n : board->getBoardStructure()->getChildren())
            if (auto* l = dynamic_cast<eng::LayerColor*>(n)) out.push_back(l);
        return out;
    }
    std::vector<eng::Sprite*> tiles() const {
        std::vector<eng::Sprite*> out;
        for (eng::Node* n : board->getBoardStructure()->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(n)) out.push_back(s);
        return out;
    }
};

// Four flowers in the bottom row: a 3 under ice of level 2, a tied 5, a hard one and a 2. rows[0]
// is the top row, so the hole is cell (7, 0).
std::vector<std::string> mixed() {
    auto rows = flower_test::emptyAbove({"b3 T5 x . . . . 2"});
    rows[0] = "# . . . . . . .";
    return rows;
}

}  // namespace

TEST_F(BoardTest, CellsSitInTheirPlacesWithTheirTiesIceAndFlowers) {
    build(mixed());
    EXPECT_EQ(board->getContentSize(), eng::Size(560, 640));
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            Cell* cell = board->getCell(r, c);
            ASSERT_NE(cell, nullptr);
            // Cells are 70 x 80 and the whole grid is raised by 0.4: cell (2, 3) sits at (210,
            // 160.4).
            EXPECT_EQ(cell->getPosition(), eng::Vec2(70.0f * c, 80.0f * r + 0.4f));
            EXPECT_EQ(cell->getContentSize(), eng::Size(70, 80));
            EXPECT_EQ(cell->getRow(), r);
            EXPECT_EQ(cell->getCollumn(), c);
        }
    }
    EXPECT_EQ(board->getCell(8, 0), nullptr);

    Cell* frozen = board->getCell(0, 0);
    EXPECT_EQ(frozen->getCellType(), kFrozenCell);
    EXPECT_EQ(frozen->getFreezeLevel(), 2);
    ASSERT_NE(frozen->getFreezeSprite(), nullptr);
    EXPECT_EQ(frozen->getFreezeSprite()->getJsonFile(), "freeze02.json");
    EXPECT_EQ(frozen->getFreezeSprite()->getPosition(), eng::Vec2(35, -5));
    Cell* tied = board->getCell(0, 1);
    EXPECT_EQ(tied->getCellType(), kTiedCell);
    ASSERT_NE(tied->getTieSprite(), nullptr);
    EXPECT_EQ(tied->getTieSprite()->getJsonFile(), "String.json");
    EXPECT_EQ(board->getCell(7, 0)->getCellType(), kHoleCell);
    EXPECT_EQ(board->getCell(3, 3)->getColor(), eng::Color3B(210, 220, 220)) << "code 1 tints a normal cell";

    // Flowers are the scene's children at z 3, at their cells' centres.
    Egg* three = frozen->getEgg();
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->getParent(), scene);
    EXPECT_EQ(three->getLocalZOrder(), 3);
    // The flower is not a child of the board, so places are compared in world space. The cell's
    // centre is half of 70, and half of 80 plus the 0.4.
    EXPECT_EQ(eng::test::Stage::worldCenter(three), board->convertToWorldSpace(eng::Vec2(35, 40.4f)));
    EXPECT_EQ(three->getEggNumber(), 3);
    EXPECT_EQ(three->getSkeleton()->getJsonFile(), "3egg.json");
    Egg* bud = board->getCell(0, 2)->getEgg();
    ASSERT_NE(bud, nullptr);
    EXPECT_EQ(bud->getEggType(), kHardEgg);
    EXPECT_EQ(bud->getSkeleton()->getJsonFile(), "hard_egg.json");
    EXPECT_TRUE(board->getCell(0, 3)->isEmpty);
    EXPECT_EQ(stage.findAllType<Egg>().size(), 4u);
    ASSERT_EQ(board->placedEggs().size(), 4u);
    EXPECT_EQ(board->placedEggs()[0].get(), three) << "indexed like the model's flowers";

    // A tap on a cell activates it with the cell.
    stage.tap(eng::test::Stage::worldCenter(board->getCell(4, 5)));
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(tapped[0], board->getCell(4, 5));
}

TEST_F(BoardTest, TilesAlternateAndWhiteEdgesOutlineTheBoard) {
    build(mixed());
    const auto t = tiles();
    EXPECT_EQ(t.size(), 63u) << "no tile on the hole";
    // Finds the tile whose centre is the cell's, without the 0.4 that cells add: (0, 1) is looked
    // for at (105, 40). These halves are exact in float, so == is enough.
    auto tileAt = [&](int r, int c) -> std::string {
        const eng::Vec2 p((c + 0.5f) * 70, (r + 0.5f) * 80);
        for (eng::Sprite* s : t)
            if (s->getPosition() == p) return s->getFileName();
        return "none";
    };
    EXPECT_EQ(tileAt(0, 0), "block_02.png");
    EXPECT_EQ(tileAt(0, 1), "block_03.png");
    EXPECT_EQ(tileAt(1, 0), "block_01.png");
    EXPECT_EQ(tileAt(1, 1), "block_04.png");
    EXPECT_EQ(tileAt(7, 0), "none");

    // The outline of the board with its top-left corner cut: 7 bars above row 7, the hole's lower
    // and right sides, 8 below row 0, 7 on the left (rows 0..6), 8 on the right.
    const auto e = edges();
    EXPECT_EQ(e.size(), 7u + 2u + 8u + 7u + 8u);
    auto has = [&](float w, float h, float x, float y) {
        return std::any_of(e.begin(), e.end(), [&](eng::LayerColor* l) {
            return l->getContentSize() == eng::Size(w, h) && l->getPosition() == eng::Vec2(x, y) &&
                   l->getColor() == eng::Color3B(255, 255, 255) && l->getOpacity() == 255;
        });
    };
    // A bar is 4 thick and reaches 4 past the cell at both ends: 70 + 8 = 78 and 80 + 8 = 88.
    // Lower and left bars lie just outside the cell, upper and right ones just inside it, so cell
    // (7, 7), which spans x 490 to 560, has its right bar at 560 - 4 = 556.
    EXPECT_TRUE(has(78, 4, -4, -4)) << "below cell (0, 0)";
    EXPECT_TRUE(has(78, 4, 486, 636)) << "above cell (7, 7): y = 640 - 4";
    EXPECT_TRUE(has(4, 88, 556, 556)) << "right of cell (7, 7)";
    EXPECT_TRUE(has(78, 4, -4, 556)) << "the hole's lower side";
    EXPECT_TRUE(has(4, 88, 66, 556)) << "the hole's right side";
    EXPECT_FALSE(has(4, 88, -4, 556)) << "no bar left of the hole";
}

TEST_F(BoardTest, TheHighlightFollowsColumnsThatHaveCells) {
    build({
        ". . . . # . . .", ". . . . # . . .", ". . . . # . . .", ". . . . # . . .",
        ". . . . # . . .", ". . . . # . . .", ". . . . # . . .", ". . . . # . . .",
    });
    eng::Sprite* h = board->getHighlightSprite();
    EXPECT_FALSE(h->isVisible());
    EXPECT_EQ(h->getOpacity(), 50);
    // The column is x / 70 in the board's own space: 100 / 70 gives 1, and the highlight is
    // centred on it at 70 + 35 = 105.
    EXPECT_EQ(board->getCellByPosition(eng::Vec2(100, 300)), 1);
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->getPosition(), eng::Vec2(105, h->getContentSize().height / 2 + 0.4f));
    EXPECT_EQ(board->getCellByPosition(eng::Vec2(300, 300)), 4) << "a column of holes";
    EXPECT_EQ(h->getPosition().x, 105) << "leaves the highlight where it was";
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(board->getCellByPosition(eng::Vec2(-10, 300)), 0) << "truncated: just left of the board is column 0";
    EXPECT_FALSE(h->isVisible()) << "but the highlight goes";
    // 600 / 70 gives 8 and -80 / 70 gives -1: columns off the board come back as they are, so
    // callers must check the range before using one as an index.
    EXPECT_EQ(board->getCellByPosition(eng::Vec2(600, 300)), 8);
    EXPECT_EQ(board->getCellByPosition(eng::Vec2(-80, 300)), -1);
    EXPECT_FALSE(board->isRowEmpty(3, 4));
    // The seven other columns have 8 cells each; the hole column would make it 0 if it were not
    // skipped.
    EXPECT_EQ(board->getMinCellInColumn(), 8);
    // A start row of 8 is above the board, so the whole column is scanned and row 0 found; in
    // column 4 there is nothing to land on.
    EXPECT_EQ(board->getBottomMostEmptyCell(8, 2), board->getCell(0, 2));
    EXPECT_EQ(board->getBottomMostEmptyCell(8, 4), nullptr);
    EXPECT_EQ(board->getMaxEggNumber(), 5);
}

TEST_F(BoardTest, IceThawsLevelByLevelAndEachPictureGoesOnce) {
    build(flower_test::emptyAbove({"c1 . . . . . . ."}));
    Cell* cell = board->getCell(0, 0);
    eng::SkeletonAnimation* thick = cell->getFreezeSprite();
    ASSERT_NE(thick, nullptr);
    // A weak pointer turns null once the picture is freed and does not keep it alive, so it can
    // show when that happens.
    eng::Weak<eng::SkeletonAnimation> oldIce = thick;
    flower_test::FlowerStage::clearSounds();
    cell->setFreezeLevel(2);
    EXPECT_EQ(flower_test::FlowerStage::effects(), (std::vector<std::string>{"freeze break.mp3"}));
    EXPECT_EQ(thick->getCurrent(0)->name, "attack");
    eng::SkeletonAnimation* thinner = cell->getFreezeSprite();
    ASSERT_NE(thinner, nullptr);
    EXPECT_EQ(thinner->getJsonFile(), "freeze02.json");
    EXPECT_EQ(thinner->getOpacity(), 0) << "new ice over old fades in";
    stage.advance(1.05);
    EXPECT_EQ(oldIce.get(), nullptr) << "the old ice goes after 1 s";
    EXPECT_EQ(thinner->getOpacity(), 255);
    EXPECT_EQ(stage.countLogged("before remove freeze"), 1u);

    // Thawed to 0: the picture goes after 1 s and the cell forgets it at once, so a second thaw
    // does not remove it again.
    eng::Weak<eng::SkeletonAnimation> last = thinner;
    cell->setFreezeLevel(0);
    EXPECT_EQ(cell->getFreezeSprite(), nullptr);
    cell->setFreezeLevel(0);
    stage.advance(1.1);
    EXPECT_EQ(last.get(), nullptr);
    // One removal for 3 to 2 and one for 2 to 0; the repeated thaw adds none.
    EXPECT_EQ(stage.countLogged("before remove freeze"), 2u);
    EXPECT_EQ(stage.countLogged("afetr remove freeze"), 2u);
}

TEST_F(BoardTest, AnUntiedCellIgnoresASecondUntie) {
    build(flower_test::emptyAbove({"T4 . . . . . . ."}));
    Cell* cell = board->getCell(0, 0);
    eng::Weak<eng::SkeletonAnimation> tie = cell->getTieSprite();
    ASSERT_TRUE(tie.get());
    flower_test::FlowerStage::clearSounds();
    cell->untieString();
    EXPECT_EQ(cell->getCellType(), kNormalCell) << "normal at once";
    EXPECT_EQ(tie.get()->getCurrent(0)->name, "attack");
    EXPECT_EQ(cell->getTieSprite(), nullptr);
    cell->untieString();  // the same flower listed twice unties twice
    EXPECT_EQ(flower_test::FlowerStage::effects(), (std::vector<std::string>{"string break.mp3"}));
    // 1.75 s is just short of the 1.8 s and 1.85 s just past it, which pins the moment of removal.
    stage.advance(1.75);
    EXPECT_TRUE(tie.get());
    stage.advance(0.1);
    EXPECT_FALSE(tie.get()) << "the tie goes after 1.8 s, once";
    EXPECT_EQ(stage.countLogged("before remove freeze"), 1u);
    EXPECT_EQ(cell->getEgg()->getEggNumber(), 4) << "the flower stays";
}

TEST_F(BoardTest, BlinkingFadesTheCellUpAndDownOnce) {
    build(mixed());
    eng::LayerColor* blink = board->getCell(2, 2)->getBlinkLayer();
    // Frames until the blink is over, and its brightest moment.
    auto run = [&](bool slow) {
        board->getCell(2, 2)->blinkCell(slow);
        int peak = 0, frames = 0;
        // The layer is still at 0 before the first step, so the step comes before the check. The
        // cap of 600 frames, 10 s, ends the loop if the blink does not fade.
        do {
            stage.step();
            ++frames;
            peak = std::max(peak, int(blink->getOpacity()));
        } while (blink->getOpacity() > 0 && frames < 600);
        return std::make_pair(peak, frames);
    };
    const auto [fastPeak, fastFrames] = run(false);
    // 0.14 s is 8.4 frames, so no frame falls on the peak; frame 8 of a linear fade reaches 200 *
    // 8 / 8.4, about 190.
    EXPECT_GE(fastPeak, 185) << "200 falls between two frames";
    EXPECT_NEAR(fastFrames, 17, 1) << "0.14 s up and 0.14 s down";
    const auto [slowPeak, slowFrames] = run(true);
    // 1.1 s is 66 whole frames, so a frame lands on the peak; both halves make 132.
    EXPECT_EQ(slowPeak, 200);
    EXPECT_NEAR(slowFrames, 132, 1) << "1.1 s each half";
}
