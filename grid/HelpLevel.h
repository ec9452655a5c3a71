#pragma once
// The grid game's level 1: a scripted lesson on a fixed board. Text popups alternate with single
// arrows marked by a pointing hand; the enemy answers at set points of the script. The hero goes
// 31, 25, 19 (the collectible), 18, 12 and 6 (the door) and wins.

#include "grid/GridBoardLayer.h"

namespace eng {
class Sprite;
}

class HelpLayerNuts;
class Wumblet;

class HelpLevel : public GridBoardLayer {
public:
    static eng::Scene* createScene();
    static HelpLevel* create();
    bool init() override;
    const char* typeName() const override { return "HelpLevel"; }

    /// Moves the script on: a text, an arrow or the enemy's answer, by `helpStep`.
    void setNextHelp();
    /// The enemy's answer to a hero step d (-1, +1, -6 or +6).
    void cellClickFunction(int d);
    /// Once the answer has made its steps, the script goes on.
    void checkHelpMove();
    void CheckCellType();
    void cellTapped(eng::Ref* sender);

    // Kept from the screen's interface: empty, or called by nothing.
    void downCall(eng::Ref*) {}
    void leftCall(eng::Ref*) {}
    void rightCall(eng::Ref*) {}
    void importLevel() {}
    void showHelpPopup() {}
    void checkNextStep() { ++helpStep; }

    Wumblet* wumblet = nullptr;
    eng::Sprite* highlight = nullptr;
    eng::Sprite* hand = nullptr;
    HelpLayerNuts* helpLayer = nullptr;
    int helpStep = 1;
    int handIndex = 0;
    int lastMove = 0;

    static constexpr float kFirstHelpDelay = 1.0f;
    static constexpr float kBombLoseDelay = 0.4f;

protected:
    /// The banner and the enemy are left as they are: the enemy goes on with its answer.
    void levelWon() override;
    void levelLost() override;

private:
    void buildBoard();
    void showArrow();
    void parkHand();
    void disableCells();
};
