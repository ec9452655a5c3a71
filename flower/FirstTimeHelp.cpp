/*
 * Builds the tutorial scene and puts the script between the player and the ordinary play scene.
 * Touches, drops and power presses are checked against the current step first, then passed to
 * GameScene or the turn model. Calls coming back during a turn, such as a serving or a check that
 * found nothing, are the moments when a step's message may appear. The step lives in script, and
 * the panels live in helpLayer, which must exist before the first message is shown.
 */
#include "flower/FirstTimeHelp.h"

#include "app/CustomMenuItemImage.h"
#include "app/SceneWith.h"
#include "engine/event.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/store.h"
#include "flower/Board.h"
#include "flower/Egg.h"
#include "flower/GamePausePopup.h"
#include "flower/LevelTables.h"

using namespace flower;

eng::Scene* FirstTimeHelp::createScene() { return screens::sceneWith(create()); }

FirstTimeHelp* FirstTimeHelp::create() { return eng::createWith<FirstTimeHelp>(); }

void FirstTimeHelp::componentsAdded() {
    drawsSameNumberBeams = false;
    if (sameNumberButton) sameNumberButton->setDisabledImage("same_number_egg btn_disable.png");
    addStemsIfNecessary();
    helpLayer = eng::Layer::create();
    helpLayer->setVisible(false);
    // Order 6 keeps the messages above the walking jug and its water, which are added at 5.
    addChild(helpLayer, 6);
    showStepMessage();
}

// ---------------------------------------------------------------- input

bool FirstTimeHelp::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    if (script.declinesBoardTouches()) return false;
    return GameScene::onTouchBegan(touch, event);
}

void FirstTimeHelp::onKeyReleased(int keyCode, eng::Event*) {
    // The pause popup closed itself on this press; the back key does nothing else here.
    if (keyCode == eng::KEY_BACK && GamePausePopup::isGamePausePopupShow) GamePausePopup::isGamePausePopupShow = false;
}

void FirstTimeHelp::dropInto(int column) {
    const int allowed = script.allowedColumn();
    // A full column refuses the drop before the step's column is looked at.
    if (allowed < 0 || model.board().getBottomMostEmptyCell(kRows, column) < 0) {
        // Without a gated column, or when the column is full, the model alone decides and the
        // script stays on its step.
        model.dropEgg(column);
        return;
    }
    if (column != allowed) {
        model.cancelDrop();
        return;
    }
    // The script moves on before the drop, so anything the model calls back during dropEgg already
    // reads the new step.
    msgPopupClicked();
    model.dropEgg(column);
}

// ---------------------------------------------------------------- powers

void FirstTimeHelp::choosePower(int powerId) {
    GameScene::choosePower(powerId);
    // A chosen power must be confirmed.
    if (isPowerChosen) noButton->setEnabled(false);
}

void FirstTimeHelp::powerHammerCall() {
    if (isPowerChosen) return;
    // This has to come before the jug's message, because it empties helpLayer and would take the
    // new panel with it.
    msgPopupClicked();
    showFirstLevelHelpText(TutorialScript::jugMessage(), false);
    choosePower(kHammer);
}

void FirstTimeHelp::applyConfirmedPower(int powerId, CellRef target) {
    if (powerId != kHammer) {
        GameScene::applyConfirmedPower(powerId, target);
        return;
    }
    // The tutorial's watering jug is free: the stock only has to be there.
    if (eng::UserDefault::getInstance()->getIntegerForKey(LevelTables::powerStockKey(kHammer), 0) < 1) {
        if (hammerButton) hammerButton->setEnabled(false);
        return;
    }
    // Undoes the lock that choosePower put on the no button.
    noButton->setEnabled(true);
    msgPopupClicked();
    model.usePower(kHammer, target);
}

void FirstTimeHelp::enableOnlyTheJug() {
    model.enablePowers();
    for (CustomMenuItemImage* button : {bombButton, hammerButton, rowButton, columnButton, crossButton, sameNumberButton})
        if (button) button->setEnabled(button == hammerButton);
}

// ---------------------------------------------------------------- the script's moments in a turn

void FirstTimeHelp::served(bool first) {
    GameScene::served(first);
    if (script.showsAtServing()) showStepMessage();
}

void FirstTimeHelp::checkFoundNothing() {
    if (script.showsWhenBoardIsStill()) showStepMessage();
}

double FirstTimeHelp::runStartDelay() {
    const TutorialScript::Counting* counting = script.counting();
    // A step that counts no run aloud adds no delay.
    return counting ? counting->startDelay : 0;
}

void FirstTimeHelp::levelWon(int score, int) {
    // The tutorial's win popup always counts five moves left.
    GameScene::levelWon(score, 5);
}
