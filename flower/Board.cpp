/*
 * Builds the playing field from the current level's file and answers questions about its cells.
 * Board loads the file into a model, and drawLevel turns each model cell into a Cell in a menu and
 * each flower into an Egg. Queries ask the model for a row and return the Cell at that place,
 * while Cell handles its own ice, string and blink pictures. drawBoardStructure has to run before
 * drawLevel if tiles and edges are wanted, because they are drawn into the node it creates.
 */
#include "flower/Board.h"

#include <cstdio>

#include "app/Common.h"
#include "app/SoundController.h"
#include "engine/action.h"
#include "engine/log.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "flower/Egg.h"

using namespace flower;

namespace {
const eng::Color3B kTint(210, 220, 220);
const eng::Color4B kEdge(255, 255, 255, 255);
}  // namespace

// ---------------------------------------------------------------- Cell

Cell* Cell::create(Callback callback) {
    auto* cell = new Cell();
    if (!cell->initWithCallback(std::move(callback))) {
        delete cell;
        return nullptr;
    }
    // The new cell is handed to the autorelease pool, so the caller must add it to a parent or
    // retain it to keep it.
    cell->autorelease();
    return cell;
}

bool Cell::initWithCallback(Callback callback) {
    if (!eng::MenuItem::initWithCallback(std::move(callback))) return false;
    setContentSize(eng::Size(kWidth, kHeight));
    setAnchorPoint(eng::Vec2(0, 0));
    // Starts with alpha 0, so it is seen only while blinkCell fades it.
    blinkLayer = eng::LayerColor::create(eng::Color4B(180, 180, 180, 0), kWidth, kHeight);
    blinkLayer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    blinkLayer->setPosition(35, 35);
    addChild(blinkLayer);
    isEmpty = true;
    freezeLevel = 0;
    cellType = kNormalCell;
    return true;
}

std::string Cell::describe() const {
    // Longer text is cut to the buffer, with the terminator kept.
    char buf[80];
    std::snprintf(buf, sizeof buf, "row %d col %d type %d freeze %d%s", row, column, cellType, freezeLevel,
                  isEmpty ? "" : " flower");
    return buf;
}

// Copies the cell's own row and column to the egg, so those must be set first. Null empties the
// cell.
void Cell::setEgg(Egg* e) {
    egg = e;
    isEmpty = e == nullptr;
    if (e) {
        e->setRow(row);
        e->setColumn(column);
    }
}

void Cell::clearEgg() {
    // Only the cell lets go of the egg; its node is not taken out of the scene here.
    egg.reset();
    isEmpty = true;
}

// Sets the type and the look that goes with it. A hole gets nothing, and the ice of a frozen cell
// comes from setFreezeLevel; other types without a string are tinted.
void Cell::setCellType(int type) {
    cellType = type;
    if (type == kTiedCell) {
        eng::SkeletonAnimation* tie = eng::SkeletonAnimation::createWithJsonFile("String.json", "String.atlas", 1.0f);
        tie->setAnimation(0, "stand", true);
        tie->setPosition(32.9f, -2);
        addChild(tie);
        tieSprite = tie;
    } else if (type != kHoleCell && type != kFrozenCell) {
        setColor(kTint);
    }
}

void Cell::showMsg() {
    eng::log("before remove freeze----------  row %d  col %d freze level %d", row, column, freezeLevel);
}

void Cell::showMsg2() {
    eng::log("afetr remove freeze----------  row %d  col %d freze level %d", row, column, freezeLevel);
}

void Cell::removeLater(eng::SkeletonAnimation* picture, float seconds) {
    picture->setAnimation(0, "attack", false);
    // The picture may be gone before the delay ends, so it is held weakly and looked up again when
    // the callback runs.
    eng::Weak<eng::SkeletonAnimation> weak = picture;
    runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create([this, weak] {
                                        showMsg();
                                        if (eng::SkeletonAnimation* p = weak.get()) p->removeFromParent();
                                        showMsg2();
                                    })));
}

// Replaces the ice picture with the one for the new level. Going from 3 to 2, the old ice plays
// its attack animation for a second while the new one fades in over 0.8 seconds; going to 0, the
// old one just leaves.
void Cell::setFreezeLevel(int level) {
    freezeLevel = level;
    eng::SkeletonAnimation* old = freezeSprite.get();
    if (old) {
        SoundController::playEffectSound(24);
        removeLater(old, 1.0f);
        // Forgotten at once although it is still on screen, so that another change within the
        // second does not remove it twice.
        freezeSprite.reset();
    }
    // Pictures are loaded for levels 1 to 3, level 2 using freeze02; other values are stored but
    // show no ice.
    if (level < 1 || level > 3) return;
    const std::string name = "freeze0" + std::to_string(level);
    eng::SkeletonAnimation* ice = eng::SkeletonAnimation::createWithJsonFile(name + ".json", name + ".atlas", 1.0f);
    ice->setAnimation(0, "stand", false);
    ice->setPosition(35, -5);
    // old serves only as a flag here: ice that replaces other ice fades in, while the first ice of
    // a cell appears at once.
    if (old) {
        ice->setOpacity(0);
        ice->runAction(eng::FadeIn::create(0.8f));
    }
    addChild(ice);
    freezeSprite = ice;
}

void Cell::untieString() {
    // Makes a repeated call harmless: the first one turns the cell normal, and later ones play no
    // sound and remove nothing.
    if (cellType != kTiedCell) return;
    SoundController::playEffectSound(25);
    if (eng::SkeletonAnimation* tie = tieSprite.get()) removeLater(tie, 1.8f);
    tieSprite.reset();
    // The cell counts as normal right away, while the string's picture stays for another 1.8
    // seconds.
    setCellType(kNormalCell);
}

void Cell::blinkCell(bool slow) {
    const float half = slow ? 1.1f : 0.14f;
    // A blink still running is cut off, so two fades never pull on the same layer. A full blink
    // takes 0.28 seconds, or 2.2 when slow.
    blinkLayer->stopAllActions();
    blinkLayer->runAction(eng::Sequence::create(eng::FadeTo::create(half, 200), eng::FadeTo::create(half, 0)));
}

// ---------------------------------------------------------------- Board

Board* Board::create() { return eng::createWith<Board>(); }

bool Board::init() {
    if (!initWithColor(eng::Color4B(0, 0, 0, 0))) return false;
    initComponents();
    return true;
}

void Board::initComponents() {
    setNumOfRow(kRows);
    setNumOfColumn(kColumns);
    setContentSize(eng::Size(kWidth, kHeight));
    selectLevel();
}

void Board::selectLevel() {
    eng::log("Before reading level file");
    // Runs as part of init, so Common::currentLevel has to be set before the board is created.
    file_ = LevelFile::load(Common::currentLevel);
    ownModel_.load(file_);
    std::copy(std::begin(file_.levelUpOdds), std::end(file_.levelUpOdds), levelUpOdds);
    std::copy(std::begin(file_.dropOdds), std::end(file_.dropOdds), dropOdds);
}

void Board::drawLevel(eng::MenuItem::Callback callback) {
    cellMenu = eng::Menu::create();
    cellMenu->setPosition(0, 0);
    // One slot per flower, indexed by the model's flower number; the slots are weak and do not
    // keep the eggs alive.
    placedEggs_.assign(size_t(ownModel_.flowerCount()), eng::Weak<Egg>());
    // Eggs become children of the board's parent, not of the board, so the board has to be added
    // to its parent before this call; otherwise they get neither position nor parent.
    eng::Node* parent = getParent();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // The level file's codes are laid out 8 to a row: row 2, column 3 is entry 19.
            const int k = 8 * r + c;
            Cell* cell = Cell::create(callback);
            cell->setRow(r);
            cell->setColumn(c);
            const flower::CellState& data = ownModel_.cell(r, c);
            const int code = LevelFile::at(file_.cellCodes, k);
            if (data.type == kHoleCell) {
                cell->cellType = kHoleCell;
            } else if (data.type == kFrozenCell) {
                cell->setCellType(kFrozenCell);
                cell->setFreezeLevel(data.freezeLevel);
            } else if (data.type == kTiedCell) {
                cell->setCellType(kTiedCell);
            } else if (code == 1) {
                cell->setCellType(kNormalCell);
            }
            if (!data.isEmpty()) {
                const Flower& f = ownModel_.flower(data.flower);
                Egg* egg = Egg::create();
                egg->setEggType(f.type);
                // A plain egg carries a number, while other types carry a hardness level instead.
                if (f.type == kPlainEgg) egg->setEggNumber(f.number);
                else egg->setHardnessLevel(f.hardness);
                cell->setEgg(egg);
                // The centre of the cell in board coordinates, such as 175 and 120.4 for row 1,
                // column 2, converted because the egg lives in the parent.
                const eng::Vec2 world = convertToWorldSpace(eng::Vec2((c + 0.5f) * 70, (r + 0.5f) * 80 + 0.4f));
                if (parent) {
                    egg->setPosition(parent->convertToNodeSpace(world));
                    parent->addChild(egg, 3);
                }
                placedEggs_[size_t(data.flower)] = egg;
            }
            // Cells are anchored at their lower left corner, so this is the corner and not the
            // centre used for the egg.
            cell->setPosition(70.0f * c, 80.0f * r + 0.4f);
            cellMenu->addChild(cell);
            rows[r][c] = cell;
        }
    }
    setMaxEggNumber(ownModel_.maxEggNumber());
    addChild(cellMenu, 3);
    drawEmptyCells();
}

void Board::drawBoardStructure(eng::Node* parent) {
    boardStructure = eng::Node::create();
    boardStructure->setContentSize(getContentSize());
    boardStructure->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // The node gets the board's size and centre, so tiles can be placed in it by the same 70 by 80
    // grid.
    const eng::Vec2 world = convertToWorldSpace(eng::Vec2(kWidth / 2, kHeight / 2));
    boardStructure->setPosition(parent->convertToNodeSpace(world));
    parent->addChild(boardStructure);
}

// Draws a tile for each cell that is not a hole, and white edges around the resulting shape. Does
// nothing if drawBoardStructure has not made the node.
void Board::drawEmptyCells() {
    if (!boardStructure) return;
    const flower::BoardModel& m = ownModel_;
    auto hole = [&](int r, int c) { return m.cell(r, c).type == kHoleCell; };
    auto bar = [&](float w, float h, float x, float y) {
        eng::LayerColor* edge = eng::LayerColor::create(kEdge, w, h);
        edge->setPosition(x, y);
        boardStructure->addChild(edge);
    };
    // Picked by odd and even row and column, so four tile pictures repeat in blocks of two by two.
    static const char* const kTiles[2][2] = {{"block_02.png", "block_03.png"}, {"block_01.png", "block_04.png"}};
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const bool isHole = hole(r, c);
            if (!isHole) {
                eng::Sprite* tile = eng::Sprite::create(kTiles[r % 2][c % 2]);
                tile->setPosition((c + 0.5f) * 70, (r + 0.5f) * 80);
                boardStructure->addChild(tile);
            }
            const float x = 70.0f * c, y = 80.0f * r;
            // On the board's rim a solid cell draws the edge; inside, the hole draws it towards a
            // solid neighbour. Each border is thus drawn once, and two adjoining holes get none.
            // Bars overhang the cell by 4 on both ends to close the corners: a hole at row 2,
            // column 3 has its lower bar from x 206 to 284.
            if (r == 0 ? !isHole : isHole && !hole(r - 1, c)) bar(78, 4, x - 4, y - 4);
            if (r == kRows - 1 ? !isHole : isHole && !hole(r + 1, c)) bar(78, 4, x - 4, y + 76);
            if (c == 0 ? !isHole : isHole && !hole(r, c - 1)) bar(4, 88, x - 4, y - 4);
            if (c == kColumns - 1 ? !isHole : isHole && !hole(r, c + 1)) bar(4, 88, x + 66, y - 4);
        }
    }
}

void Board::addHighlightSprite() {
    highlightSprite = eng::Sprite::create("grid_highlight.png");
    highlightSprite->setOpacity(50);
    // Hidden until getCellByPosition finds an empty column under the point.
    highlightSprite->setVisible(false);
    addChild(highlightSprite, 4);
}

Cell* Board::getCell(int row, int column) const {
    return BoardModel::inside(row, column) ? rows[row][column] : nullptr;
}

int Board::getCellByPosition(const eng::Vec2& point) {
    // Columns are 70 wide, so x = 145 gives 2. The division cuts towards zero, so x = -30 gives 0
    // as well, and the test on point.x below then hides the highlight. The result is returned
    // unclamped, so callers must check its range.
    const int c = int(point.x) / 70;
    if (c >= 0 && c < kColumns && model().isRowEmpty(c) && highlightSprite) {
        if (point.x / 70 >= 0) {
            highlightSprite->setPosition(70.0f * c + 35, highlightSprite->getContentSize().height / 2 + 0.4f);
            highlightSprite->setVisible(true);
        } else {
            highlightSprite->setVisible(false);
        }
    }
    return c;
}

// The row argument is ignored: the question is put to the model for the column.
bool Board::isRowEmpty(int, int column) const { return model().isRowEmpty(column); }

Cell* Board::getBottomMostEmptyCell(int startRow, int column) const {
    // The model answers with a row number, negative when there is none, which becomes a null cell
    // here.
    const int r = model().getBottomMostEmptyCell(startRow, column);
    return r < 0 ? nullptr : getCell(r, column);
}

Cell* Board::getTopMostCellWithEgg(int column) const {
    const int r = model().getTopMostCellWithEgg(column);
    return r < 0 ? nullptr : getCell(r, column);
}

int Board::getMinCellInColumn() const { return model().getMinCellInColumn(); }
