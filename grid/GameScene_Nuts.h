#pragma once
// The grid chase game's play scene. For a level (CommonNuts::currentLevel 1..48) it builds the
// board and lets the player step the hero by tapping an arrow twice; the first tap previews the
// enemy's answer with a shadow. The enemy answers with up to two steps, and the level ends in the
// win or lose popup. For a gate (101..112) it only hosts the throwing mini-game.
//
// The rules live in GridBoard; this layer runs its phases with action chains and animates what
// each one reports. Set-up and the buttons are here, the board in GameScene_NutsBoard.cpp, taps
// and turns in GameScene_NutsTurn.cpp.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/layer.h"
#include "engine/ref.h"
#include "grid/GridBoard.h"

namespace eng {
class Label;
class LayerColor;
}  // namespace eng

class CellGame;
class CustomMenuItemImage;
class Door;
class GamePausePopup_Nuts;
class Heero;
class Wumblet;
class Zombi;

class GameScene_Nuts : public eng::Layer {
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
    void checkGameOver();
    void ZombiVerMove();
    void ZombiHorMove();
    void ZombiMove();
    void zombiShadowZombiVerMove(CellGame* cell);
    void zombiShadowZombiHorMove(CellGame* cell);
    void zombiShadowZombiMove(CellGame* cell);
    void resetZombieShadowPos();
    void gameWin();
    void gameLose();
    void gameLoseDelay() { gameLose(); }

    // ---- buttons and keys ----
    void backCall(eng::Ref* sender);
    void soundCall(eng::Ref* sender);
    void musicCall(eng::Ref* sender);
    void connectToFbCall(eng::Ref*) {}
    void settingCall(eng::Ref*) {}
    void onKeyReleased(int keyCode, eng::Event* event) override;
    /// The looping star skeleton over the hero's head.
    void loseAnima();

    /// The level's rules and state; null for a gate.
    GridBoard* board() const { return board_.get(); }
    int level() const { return level_; }
    bool isGateLevel() const { return !board_; }
    bool isGameOver() const { return board_ && board_->isGameOver; }

    /// Index = cell number; empty for a gate.
    std::vector<eng::Ptr<CellGame>> cells;
    /// The level's collectible cell and piece (one entry until it is taken).
    std::vector<int> collectibleCells;
    std::vector<eng::Ptr<Wumblet>> collectibles;
    /// The cell of the last first tap, or null.
    CellGame* selectedCell() const;

    Heero* hero = nullptr;
    Zombi* enemy = nullptr;
    Zombi* shadow = nullptr;
    Door* door = nullptr;
    eng::Label* coinLabel = nullptr;
    CustomMenuItemImage* backButton = nullptr;
    CustomMenuItemImage* soundButton = nullptr;
    CustomMenuItemImage* musicButton = nullptr;
    CustomMenuItemImage* profileButton = nullptr;
    eng::Weak<GamePausePopup_Nuts> exitPopup;

    // Timings of a turn (seconds).
    static constexpr float kStepTime = 0.2f;
    static constexpr float kAnswerDelay = 0.3f;
    static constexpr float kPreviewDelay = 0.3f;
    static constexpr float kBombLoseDelay = 0.1f;
    static constexpr uint8_t kShadowOpacity = 40;

private:
    void buildHud();
    void buildGate();
    void setMidLayer();
    void setLevel();
    void restoreArrow(CellGame* cell);
    void preview(CellGame* cell);
    void confirm(CellGame* cell);
    void showHint();
    /// Animates what a phase of the enemy's answer reported.
    void animate(const GridBoard::Report& report);
    void moveFigure(eng::Node* figure, int cell);
    /// Hides the figures, plays the effect and shows the win or lose popup.
    void endLevel(int effect, eng::Node* popup);

    std::unique_ptr<GridBoard> board_;
    int level_ = 1;
};
