#pragma once
// What the grid play scene and the tutorial level share as screens: the level's rules, the 36
// cells in their menus, the figures, the buttons of the top and the bottom, the exit popup on the
// back button and keys, and the enemy's answer animated from what the rules report.

#include <functional>
#include <memory>
#include <vector>

#include "engine/layer.h"
#include "engine/ref.h"
#include "grid/GridBoard.h"

namespace eng {
class Label;
class MenuItem;
}  // namespace eng

class CellGame;
class CustomMenuItemImage;
class Door;
class GamePausePopup_Nuts;
class Heero;
class Zombi;

class GridBoardLayer : public eng::Layer {
public:
    /// The level's rules and state; null for a gate.
    GridBoard* board() const { return board_.get(); }

    // ---- the enemy's answer and the decision ----
    void checkGameOver();
    void ZombiVerMove();
    void ZombiHorMove();
    void ZombiMove();

    // ---- buttons and keys ----
    /// Opens the exit popup unless one is open.
    void backCall(eng::Ref* sender);
    void connectToFbCall(eng::Ref*) {}
    void settingCall(eng::Ref*) {}
    /// Any key: closes the open exit popup, else opens one.
    void onKeyReleased(int keyCode, eng::Event* event) override;

    /// Index = cell number; empty for a gate.
    std::vector<eng::Ptr<CellGame>> cells;
    Heero* hero = nullptr;
    Zombi* enemy = nullptr;
    Door* door = nullptr;
    eng::Label* coinLabel = nullptr;
    CustomMenuItemImage* backButton = nullptr;
    CustomMenuItemImage* profileButton = nullptr;
    eng::Weak<GamePausePopup_Nuts> exitPopup;

    static constexpr float kStepTime = 0.2f;
    static constexpr float kAnswerDelay = 0.3f;

    // Sound effects of the board's moves and ends.
    static constexpr int kEffectHeroStep = 30;
    static constexpr int kEffectEnemyStep = 31;
    static constexpr int kEffectCollect = 32;
    static constexpr int kEffectWin = 34;
    static constexpr int kEffectLose = 35;

protected:
    /// The 36 cells, disabled, each calling `tapped` with itself.
    void makeCells(const std::function<void(eng::Ref*)>& tapped);
    /// Numbers the cells and puts each at its centre in a menu of its own, added with z.
    void placeCells(int z);
    /// The back and profile buttons (and `more` after them) in one menu at z 2, the unshown
    /// settings button and the profile button's stand.
    void addButtons(const std::vector<eng::MenuItem*>& more = {});
    /// Runs a figure's step onto a cell (0.2 s).
    void moveFigure(eng::Node* figure, int cell);
    /// Plays what a phase of the answer reported: the enemy's steps with their sound, the
    /// arrows, the win and the loss.
    void animate(const GridBoard::Report& report);
    /// Adds one grid coin: counted, stored and shown.
    void addCoin();
    virtual void showArrows() {}
    virtual void levelWon() = 0;
    virtual void levelLost() = 0;

    std::unique_ptr<GridBoard> board_;
};
