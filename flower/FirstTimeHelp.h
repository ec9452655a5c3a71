#pragma once
// Level 1 played as a guided tutorial: the play scene with the tutorial's rules on its turn model
// (a flower blooms when its number is the length of its row or column stretch), the stems and
// length markers that show those lengths, the watering jug's walk over each run, and the ten steps
// of the script told by Dovi. Its files: construction, input and powers here; stems, markers and
// the jug's walk in FirstTimeHelpBoard.cpp; the script's messages and spotlights in
// FirstTimeHelpScript.cpp; the steps themselves are flower/TutorialScript.h.

#include "flower/GameScene.h"
#include "flower/TutorialScript.h"

namespace eng {
class Layer;
class SkeletonAnimation;
}  // namespace eng

class FirstTimeHelp : public GameScene {
public:
    static eng::Scene* createScene();
    static FirstTimeHelp* create();
    const char* typeName() const override { return "FirstTimeHelp"; }

    // ---- the script (FirstTimeHelpScript.cpp) ----
    /// Shows a message panel with the current step's spotlights and decoration.
    void showFirstLevelHelpText(const char* text, bool withNext);
    /// Moves the script on by one step (the Next of a message, a gated drop, the watering jug).
    void msgPopupClicked();
    /// The script's step, 1..10.
    int helpStep() const { return script.step(); }

    // ---- input and powers ----
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(int keyCode, eng::Event* event) override;
    void powerHammerCall() override;

    // ---- the board (FirstTimeHelpBoard.cpp) ----
    void addStemsIfNecessary();
    void removeStemsIfNecessary();
    void removeUnusedSequences();
    void addNewSequneces();
    /// The marker of a cell (row-major), null outside the board.
    EggsSequence* markerAt(int row, int column) const;
    /// The watering jug spills water where it stands.
    void spiltWaterFromJug(eng::SkeletonAnimation* jug);

    flower::TutorialScript script;
    eng::Layer* helpLayer = nullptr;

    // ---- flower::TurnView ----
    void served(bool first) override;
    int servingNumber(bool first) override { return script.servingNumber(first); }
    double runStartDelay() override;
    void runRemoved(const flower::RunRecord& run) override;
    void checkFoundNothing() override;
    void stemsDue() override { addStemsIfNecessary(); }
    void checkStarted() override;
    void housekeeping(bool markers) override;
    void flowerHit(int id) override { clearMarkersOf(id); }
    void runFlowerTaken(int id) override { clearMarkersOf(id); }
    void hammerUsed(int id) override { hammerAnim(id); }
    void levelWon(int score, int budgetLeft) override;

protected:
    flower::TurnOptions turnOptions() const override { return flower::TurnOptions::tutorial(); }
    void componentsAdded() override;
    void dropInto(int column) override;
    void choosePower(int powerId) override;
    void applyConfirmedPower(int powerId, flower::CellRef target) override;

private:
    /// The step's own message, once, at the moment the script says it comes.
    void showStepMessage();
    void addColumnHighlight(float x);
    /// Both length markers of the flower's cell go.
    void clearMarkersOf(int id);
    /// Step 7: only the watering jug can be pressed.
    void enableOnlyTheJug();
    /// The panel rises to 0.66 of the screen's height (steps 7 and 8).
    void raisePanel(eng::Node* panel);

    int messageStep_ = 0;  // the step whose own message was last shown
};
