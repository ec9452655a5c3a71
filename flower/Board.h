#pragma once
// The flower board's picture and cells: 8 x 8 cells of 70 x 80 (row 0 at the bottom), the tiles and
// white edges of the non-hole area, the column highlight, and the flowers the level file places. The
// rules and queries live in the board model it was read into (flower/BoardModel.h).

#include <functional>
#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/ref.h"
#include "flower/BoardModel.h"
#include "flower/LevelFile.h"

namespace eng {
class SkeletonAnimation;
class Sprite;
}  // namespace eng

class Egg;

class Cell : public eng::MenuItem {
public:
    static constexpr float kWidth = 70, kHeight = 80;

    static Cell* create(Callback callback);
    bool initWithCallback(Callback callback) override;
    const char* typeName() const override { return "Cell"; }
    std::string describe() const override;

    void setEgg(Egg* egg);
    /// The cell holds no flower any more.
    void clearEgg();
    Egg* getEgg() const { return egg.get(); }
    int getRow() const { return row; }
    int getCollumn() const { return column; }
    int getCellType() const { return cellType; }
    int getFreezeLevel() const { return freezeLevel; }
    void setRow(int r) { row = r; }
    void setColumn(int c) { column = c; }
    /// Type 2 adds the tie picture; types 1 and 3 change no picture; any other type tints the cell.
    void setCellType(int type);
    /// Levels 1..3 show their ice (fading in over 0.8 s when it replaces older ice); the old ice
    /// cracks and goes after 1 s.
    void setFreezeLevel(int level);
    /// The tie snaps and goes after 1.8 s; the cell is normal at once. Nothing on an untied cell.
    void untieString();
    void blinkCell(bool slow);
    void showMsg();
    void showMsg2();

    eng::SkeletonAnimation* getTieSprite() const { return tieSprite.get(); }
    eng::SkeletonAnimation* getFreezeSprite() const { return freezeSprite.get(); }
    eng::LayerColor* getBlinkLayer() const { return blinkLayer; }

    int freezeLevel = 0;
    int row = 0, column = 0;
    int cellType = flower::kNormalCell;
    eng::Weak<eng::SkeletonAnimation> freezeSprite;
    eng::Weak<eng::SkeletonAnimation> tieSprite;
    eng::LayerColor* blinkLayer = nullptr;
    eng::Weak<Egg> egg;
    bool isEmpty = true;

private:
    /// The ice or tie picture plays "attack" and goes after `seconds`, with the freeze log lines.
    void removeLater(eng::SkeletonAnimation* picture, float seconds);
};

class Board : public eng::LayerColor {
public:
    static constexpr float kWidth = 560, kHeight = 640;

    static Board* create();
    bool init() override;
    const char* typeName() const override { return "Board"; }
    void initComponents();
    /// Reads the level file of `Common::currentLevel` into the code lists, the odds and the model.
    void selectLevel();
    /// Builds the 64 cells (each activating `callback`) and the flowers the file places, which go into
    /// the board's parent at z 3. Needs the board in its parent.
    void drawLevel(eng::MenuItem::Callback callback);
    /// The tiles and edges, in a node of the board's size centred on the board, added to `parent`.
    void drawBoardStructure(eng::Node* parent);
    void addHighlightSprite();

    Cell* getCell(int row, int column) const;
    /// The column under a point in board space (possibly outside 0..7); moves and shows the
    /// highlight over a column with cells.
    int getCellByPosition(const eng::Vec2& point);
    bool isRowEmpty(int row, int column) const;
    Cell* getBottomMostEmptyCell(int startRow, int column) const;
    Cell* getTopMostCellWithEgg(int column) const;
    int getMinCellInColumn() const;
    void setMaxEggNumber(int n) { maxEggNumber = n; }
    int getMaxEggNumber() const { return 5; }
    int getNumOfRow() const { return numOfRow; }
    int getNumOfColumn() const { return numOfColumn; }
    void setNumOfRow(int n) { numOfRow = n; }
    void setNumOfColumn(int n) { numOfColumn = n; }
    int getHeight() const { return height; }
    int getWidth() const { return width; }
    void setHeight(int) {}
    void setWidth(int) {}
    void drawBoardCell() {}
    std::vector<Cell*> getVecCell() const { return vecCell; }
    void setVecCell(const std::vector<Cell*>&) {}

    /// The centre of cell (row, column) in board space.
    static eng::Vec2 cellCentre(int row, int column) { return eng::Vec2(70.0f * column + 35, 80.0f * row + 40); }
    /// The model the queries answer from: the board's own, or the one a play scene attaches.
    flower::BoardModel& model() { return *model_; }
    const flower::BoardModel& model() const { return *model_; }
    void attachModel(flower::BoardModel* model) { model_ = model ? model : &ownModel_; }
    /// The flowers drawLevel placed, by their model index.
    const std::vector<eng::Weak<Egg>>& placedEggs() const { return placedEggs_; }
    const flower::LevelFile& levelFile() const { return file_; }
    eng::Node* getBoardStructure() const { return boardStructure; }
    eng::Sprite* getHighlightSprite() const { return highlightSprite; }
    eng::Menu* getCellMenu() const { return cellMenu; }

    int levelUpOdds[4] = {100, 0, 0, 0};
    int dropOdds[7] = {100, 0, 0, 0, 0, 0, 0};

private:
    void drawEmptyCells();

    std::vector<Cell*> vecCell;
    int height = 0, width = 0;
    int numOfRow = 0, numOfColumn = 0;
    int maxEggNumber = 0;
    eng::Node* boardStructure = nullptr;
    eng::Menu* cellMenu = nullptr;
    eng::Sprite* highlightSprite = nullptr;
    Cell* rows[flower::kRows][flower::kColumns] = {};
    flower::LevelFile file_;
    flower::BoardModel ownModel_;
    flower::BoardModel* model_ = &ownModel_;
    std::vector<eng::Weak<Egg>> placedEggs_;
};
