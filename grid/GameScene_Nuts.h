#pragma once
// The grid chase game's play scene. For a level (CommonNuts::currentLevel 1..48) it builds the
// board and lets the player step the hero by tapping an arrow twice; the first tap previews the
// enemy's answer with a shadow. The enemy answers with up to two steps, and the level ends in the
// win or lose popup. For a gate (101..112) it only hosts the throwing mini-game.
//
// The rules live in GridBoard; this layer runs its phases with action chains and animates what
// each one reports. Set-up and the switches are here, the board in GameScene_NutsBoard.cpp, taps
// and turns in GameScene_NutsTurn.cpp.

#include <cstdint>
#include <vector>

#include "grid/GridBoardLayer.h"

class Wumblet;

class GameScene_Nuts : public GridBoardLayer {
public:
    /// True from a layer's construction to its destruction.
    static bool isGameScene;

    /// A new scene holding a new layer for the current CommonNuts::currentLevel.
    static eng::Scene* createScene();
    static GameScene_Nuts* create();
    GameScene_Nuts();
    ~GameScene_Nuts() override;
    bool init() override;
    const char* typeName() const override { return "GameScene_Nuts"; }

    // ---- taps and turns ----
    void cellclick(eng::Ref* sender);
    void setUserMovePoint();
    void CheckCellType();
    void zombiShadowZombiVerMove(CellGame* cell);
    void zombiShadowZombiHorMove(CellGame* cell);
    void zombiShadowZombiMove(CellGame* cell);
    void resetZombieShadowPos();
    void gameWin();
    void gameLose();
    void gameLoseDelay() { gameLose(); }

    // ---- switches ----
    void soundCall(eng::Ref* sender);
    void musicCall(eng::Ref* sender);
    /// The looping star skeleton over the hero's head.
    void loseAnima();

    int level() const { return level_; }
    bool isGateLevel() const { return !board_; }
    bool isGameOver() const { return board_ && board_->isGameOver; }

    /// The level's collectible cell and piece (one entry until it is taken).
    std::vector<int> collectibleCells;
    std::vector<eng::Ptr<Wumblet>> collectibles;
    /// The cell of the last first tap, or null.
    CellGame* selectedCell() const;

    Zombi* shadow = nullptr;
    CustomMenuItemImage* soundButton = nullptr;
    CustomMenuItemImage* musicButton = nullptr;

    static constexpr float kPreviewDelay = 0.3f;
    static constexpr float kBombLoseDelay = 0.1f;
    static constexpr uint8_t kShadowOpacity = 40;

protected:
    void showArrows() override { setUserMovePoint(); }
    void levelWon() override { gameWin(); }
    void levelLost() override { gameLose(); }

private:
    void buildSwitches();
    void buildGate();
    void setMidLayer();
    void setLevel();
    void restoreArrow(CellGame* cell);
    void preview(CellGame* cell);
    void confirm(CellGame* cell);
    void showHint();
    /// Hides the figures, plays the effect and shows the win or lose popup.
    void endLevel(int effect, eng::Node* popup);

    int level_ = 1;
};
