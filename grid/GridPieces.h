#pragma once
// The pieces of a grid board: the tappable cell that is also the move arrow, the bomb inside a
// bomb cell, the door, the hero, the enemy with its see-through shadow, and the collectible.
// Figures, door and bomb are skeletons; each piece keeps only the state listed here.

#include "app/CustomMenuItemImage.h"
#include "app/SceneWith.h"
#include "engine/layer.h"
#include "grid/GridLevels.h"

namespace eng {
class SkeletonAnimation;
class Sprite;
}  // namespace eng

/// Cell pitch of the board as a fraction of the window width.
inline constexpr float kGridCellFraction = 0.1159f;

/// The bomb drawn inside a bomb cell.
class EffectedCell : public eng::Layer {
public:
    static EffectedCell* create();
    static eng::Scene* createScene() { return screens::sceneWith(create()); }
    bool init() override;
    const char* typeName() const override { return "EffectedCell"; }
    /// The skeleton grows to twice its size in 0.8 s while it plays "Action" once.
    void blastAnim();
    eng::SkeletonAnimation* getSkeleton() const { return skeleton_; }

private:
    eng::SkeletonAnimation* skeleton_ = nullptr;
};

/// A board cell: the button the player taps, showing the arrow while it is enabled.
class CellGame : public CustomMenuItemImage {
public:
    /// The button of the two pictures with no disabled picture, pulsing forever; the callback
    /// receives the cell when it is tapped while enabled.
    static CellGame* create(const std::string& normalImage, const std::string& selectedImage, Callback callback);
    const char* typeName() const override { return "CellGame"; }

    // The border and place getters write a log line each.
    int getTopBorder() const;
    int getRightBorder() const;
    int getBottomBorder() const;
    int getLeftBorder() const;
    void setTopBorder(int v) { topBorder_ = v; }
    void setRightBorder(int v) { rightBorder_ = v; }
    void setBottomBorder(int v) { bottomBorder_ = v; }
    void setLeftBorder(int v) { leftBorder_ = v; }
    int getCellNumber() const { return cellNumber_; }
    void setCellNumber(int n) { cellNumber_ = n; }
    int getRow() const;
    void setRow(int r) { row_ = r; }
    int getColumn() const;
    void setColumn(int c) { column_ = c; }
    bool isIsHeeroAvailable() const { return isHeeroAvailable_; }
    void setIsHeeroAvailable(bool on) { isHeeroAvailable_ = on; }
    bool isIsZombieAvailable() const { return isZombieAvailable_; }
    void setIsZombieAvailable(bool on) { isZombieAvailable_ = on; }

    /// Centres the normal, selected and disabled pictures on the cell, so the arrow turns about
    /// the cell's middle; call it after changing a picture.
    void centrePictures();

    /// Puts a bomb into the cell; a bomb cell stops pulsing.
    void setDarkCell();
    bool isDarkCell = false;
    EffectedCell* bomb = nullptr;
    void bombAnim();
    void setImageVisible(bool) {}

    static constexpr float kPulseUp = 1.1f, kPulseDown = 0.9f, kPulseHalf = 0.5f;

private:
    bool initCell(const std::string& normalImage, const std::string& selectedImage, Callback callback);
    int topBorder_ = 0, rightBorder_ = 0, bottomBorder_ = 0, leftBorder_ = 0;
    int cellNumber_ = 0, row_ = 0, column_ = 0;
    bool isHeeroAvailable_ = false, isZombieAvailable_ = false;
};

class Door : public eng::Layer {
public:
    static Door* create();
    static eng::Scene* createScene() { return screens::sceneWith(create()); }
    bool init() override;
    const char* typeName() const override { return "Door"; }
    /// Lower-left corner one cell pitch left of and below the cell's centre.
    void setDoorPos(const eng::Node* cell);
    void doorOpen();
    void doorClose();
    bool isOpen = false;
    eng::SkeletonAnimation* getSkeleton() const { return skeleton_; }

private:
    eng::SkeletonAnimation* skeleton_ = nullptr;
};

/// The player's figure.
class Heero : public eng::Layer {
public:
    static Heero* create();
    static eng::Scene* createScene() { return screens::sceneWith(create()); }
    bool init() override;
    const char* typeName() const override { return "Heero"; }
    eng::SkeletonAnimation* getSkeleton() const { return skeleton_; }

private:
    eng::SkeletonAnimation* skeleton_ = nullptr;
};

/// The enemy, or (set up with false) its see-through preview shadow.
class Zombi : public eng::Layer {
public:
    static Zombi* create();
    static eng::Scene* createScene() { return screens::sceneWith(create()); }
    bool init() override;
    const char* typeName() const override { return "Zombi"; }
    void setZombi(bool isEnemy);
    /// The enemy skeleton alone.
    void setZombiOnly();
    bool isEnemy() const { return isEnemy_; }
    eng::SkeletonAnimation* getSkeleton() const { return skeleton_; }

private:
    void load(const char* json, const char* atlas);
    eng::SkeletonAnimation* skeleton_ = nullptr;
    bool isEnemy_ = false;
};

/// The collectible: a picture on a highlight, breathing; taking it opens the door.
class Wumblet : public eng::Layer {
public:
    static Wumblet* create();
    static eng::Scene* createScene() { return screens::sceneWith(create()); }
    bool init() override;
    const char* typeName() const override { return "Wumblet"; }
    /// The picture of level index + 1 (index 0..47); another index leaves the picture empty.
    void setWumblet(int index);
    void setBoll(int);
    /// Hides the picture, plays the collect skeleton once and removes the piece 1 s later.
    void wumbletCollectAnimation();
    void removeWumblet();
    eng::Sprite* getPicture() const { return picture_; }
    eng::Sprite* getHighlight() const { return highlight_; }

    static constexpr float kRemoveDelay = 1.0f;

private:
    void breathe();
    eng::Sprite* picture_ = nullptr;
    eng::Sprite* highlight_ = nullptr;
    int pictures_[GridLevels::LEVELS];
};
