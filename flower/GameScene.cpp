/*
 * Runs a flower level on screen: a turn model holds the rules and the state, and the scene turns
 * touches into calls on it and draws the result. A touch picks a column, its release slides the
 * current flower over that column, and dropEggIfPossible then either drops it or cancels the turn.
 * Each frame update advances the model and, if cells have changed, copies its board into the
 * visible cells. Flowers are matched by id, which is an index into eggs_. The popups stop and
 * resume the level through the small methods near the end.
 */
#include "flower/GameScene.h"

#include <cstdio>

#include "app/Common.h"
#include "app/CustomMenuItemImage.h"
#include "app/SceneWith.h"
#include "app/SoundController.h"
#include "app/TouchBackdrop.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "engine/sys.h"
#include "flower/Board.h"
#include "flower/Egg.h"
#include "flower/GamePausePopup.h"
#include "flower/LevelTables.h"
#include "flower/ScoreBoardLayer.h"

using namespace flower;

namespace {
eng::Size winSize() { return eng::Director::getInstance()->getWinSize(); }
// The visible part can be narrower than the window, so things at the sides are placed from (window
// width - visible width) / 2.
float visibleWidth() { return eng::Director::getInstance()->getVisibleSize().width; }
}  // namespace

eng::Scene* GameScene::createScene() { return screens::sceneWith(create()); }

GameScene* GameScene::create() { return eng::createWith<GameScene>(); }

// Detaches the scene, so the model is not left holding a view that is being destroyed.
GameScene::~GameScene() { model.setView(nullptr); }

bool GameScene::init() {
    if (!eng::Layer::init()) return false;
    setKeyboardEnabled(true);
    setTouchEnabled(true, false);
    initComponents();
    // Updates start only after initComponents, because update drives a model that has to be
    // prepared first.
    scheduleUpdate();
    return true;
}

void GameScene::initComponents() {
    const eng::Size win = winSize();
    const int level = Common::currentLevel;
    Common::setEvent("Game event flower", "level " + std::to_string(level), "game start");
    eng::UserDefault::getInstance()->flush();
    // Set before prepare and startLevel, so the model already has its view when they run.
    model.setView(this);

    powerArrowSprite = eng::SkeletonAnimation::createWithJsonFile("hand select.json", "hand select.atlas", 1.0f);
    powerArrowSprite->setAnimation(0, "animation", true);
    powerArrowSprite->setVisible(false);

    SoundController::playBackGroundMusic(LevelTables::musicForLevel(level));
    getPowerFromUserDefault();
    helpTapItem = eng::MenuItem::create([this](eng::Ref*) { /* the help popup is never shown */ });
    helpTapItem->setContentSize(win);
    helpTapItem->setPosition(win.width / 2, win.height / 2);
    // The item covers the whole window, so it is disabled to keep it from taking the touches meant
    // for the board.
    helpTapItem->setEnabled(false);
    eng::Menu* helpMenu = eng::Menu::createWithItem(helpTapItem);
    helpMenu->setPosition(0, 0);
    addChild(helpMenu);

    // The level file is read with the board; the turn model starts from it.
    board = Board::create();
    model.prepare(level, board->model(), turnOptions());

    scoreBoard = ScoreBoardLayer::create();
    // Attached after prepare, when the model's score belongs to this level; the levelType test
    // below relies on the same order.
    scoreBoard->attachModel(&model.score());
    scoreBoard->setCurrentLavel(level);
    scoreBoard->addScoreBoard();
    scoreBoard->setPosition(0, win.height - scoreBoard->getContentSize().height);

    if (model.score().levelType == kTimeBudget) startTimeLevelWatch();

    pauseButton = CustomMenuItemImage::create("pause.png", "pause.png", [this](eng::Ref* s) { backCall(s); });
    const float visW = visibleWidth();
    // The right edge of the visible part: with a window 1000 wide and 800 visible it is 100 + 800
    // = 900.
    const float right = (win.width - visW) / 2 + visW;
    pauseButton->setPosition(right - 0.6f * pauseButton->getContentSize().width,
                             scoreBoard->getPositionY() + scoreBoard->getContentSize().height / 2);
    eng::Menu* pauseMenu = eng::Menu::createWithItem(pauseButton);
    pauseMenu->setPosition(0, 0);

    gameBackground = eng::Sprite::create("game bg.jpg");
    gameBackground->setPosition(win.width / 2, win.height / 2);
    addChild(gameBackground, -1);
    createCloud();
    eng::Sprite* flowerSet = eng::Sprite::create("flower set bg.png");
    flowerSet->setPosition(0.69f * win.width, 0.89f * win.height);
    // The negative scale mirrors the picture and draws it at 70% of its width.
    flowerSet->setScaleX(-0.7f);
    addChild(flowerSet);
    const eng::Size bg = gameBackground->getContentSize();
    Common::startWaterFall(gameBackground, eng::Vec2(0.5f * bg.width, 0.57f * bg.height));

    bunny = Bunny::createBunny();
    bunny->normalBunny();
    // The board is placed by its centre. This has to come before the markers and the flowers,
    // whose positions are taken from its bounding box.
    board->setIgnoreAnchorPointForPosition(false);
    board->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    board->setPosition(0.5f * win.width, 0.44f * win.height);
    bottomBorder = eng::Sprite::create("bottomBorder.png");
    bottomBorder->setPosition(win.width / 2, 0);
    addChild(bottomBorder, 4);

    model.firstDropCounterStep();
    addChild(board, 4, 1);
    board->drawBoardStructure(this);
    stemsNode = eng::Node::create();
    addChild(stemsNode, 3);
    board->drawLevel([this](eng::Ref* cell) { powerCellClick(cell); });
    // prepare read the level from the board's own model; from here on the board follows the turn
    // model's copy of the state.
    board->attachModel(&model.board());
    // The order of the placed flowers matters, because eggOf uses the model's flower id as the
    // index into this list.
    eggs_.assign(board->placedEggs().begin(), board->placedEggs().end());
    board->addHighlightSprite();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            EggsSequence* marker = EggsSequence::create(r, c);
            // Columns are 70 apart and rows 80, counted from the board's lower left corner: row 2,
            // column 3 lies 210 to the right and 160 up.
            marker->setPosition(boardLeft() + 70.0f * c, board->getBoundingBox().minY() + 80.0f * r);
            addChild(marker, 3);
            cellMarkers.push_back(marker);
        }
    }

    const float starX[3] = {0.155f, 0.155f, 0.14f}, starY[3] = {0.935f, 0.967f, 0.995f};
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* star = eng::Sprite::create("power down star.png");
        star->setScale(1.1f);
        star->setPosition((win.width - visW) / 2 + starX[i] * win.width, starY[i] * win.height);
        addChild(star, 2);
        // The stars are children of the scene, yet the score board keeps pointers to them.
        scoreBoard->starSlots[i] = star;
    }

    addPowerButtons();
    addConfirmPopup();
    // Started after the power buttons and the confirmation exist, and before updatePowerCount.
    model.startLevel();
    updatePowerCount();
    confirmPopup->setVisible(false);
    board->getCellMenu()->setEnabled(false);
    addChild(bunny, 1);
    addChild(scoreBoard);
    addChild(pauseMenu);
    addChild(confirmPopup, 5);
    addChild(powerArrowSprite, 5);
    componentsAdded();
}

// The level's clock does not start with the scene but when the watch has finished: 0.5 s dropping
// in, 1.1 s turning and 0.5 s shrinking into the corner, 2.1 s in all.
void GameScene::startTimeLevelWatch() {
    const eng::Size win = winSize();
    TouchableLayer* white = TouchableLayer::createLayer(eng::Color4B(255, 255, 255, 130));
    eng::Sprite* watch = eng::Sprite::create("timer_watch.png");
    watch->setScale(1.25f);
    watch->setPosition(win.width / 2, win.height + watch->getContentSize().height / 2);
    white->addChild(watch);
    addChild(white, 5);
    const float visW = visibleWidth();
    // The layer is the parent of the watch that runs this action, so the callback holds it weakly
    // and does not keep its own owner alive.
    eng::Weak<TouchableLayer> layer = white;
    watch->runAction(eng::Sequence::create(
        eng::EaseBackOut(eng::MoveTo::create(0.5f, eng::Vec2(win.width / 2, win.height / 2))),
        eng::EaseCircleOut(eng::RotateBy::create(1.1f, 630)),
        eng::Spawn::create(eng::MoveTo::create(0.5f, eng::Vec2((win.width - visW) / 2 + 0.06f * win.width, 0.95f * win.height)),
                           eng::ScaleTo::create(0.5f, 0.001f)),
        eng::CallFunc::create([this, layer] {
            if (TouchableLayer* l = layer.get()) l->removeFromParent();
            model.startTimerInTimeMode();
            if (scoreBoard && scoreBoard->budgetLabel)
                scoreBoard->budgetLabel->runAction(eng::Sequence::create(
                    eng::EaseBounceOut(eng::ScaleTo::create(0.7f, 1.3f)), eng::ScaleTo::create(0.25f, 1.0f)));
        })));
}

// The model moves first, so that its changes show in the same frame. However many cells change in
// that step, the board is copied once.
void GameScene::update(float dt) {
    model.advance(dt);
    if (cellsDirty_) syncCells();
}

float GameScene::boardLeft() const { return board->getBoundingBox().minX(); }

eng::Vec2 GameScene::cellCentre(int row, int column) const {
    return board->convertToWorldSpace(Board::cellCentre(row, column));
}

// An id outside the list, such as the negative one of an empty cell, gives null, so callers have
// to test the result.
Egg* GameScene::eggOf(int id) const { return id >= 0 && id < int(eggs_.size()) ? eggs_[size_t(id)].get() : nullptr; }

// The model decides: a cell with a negative id is emptied, and another is touched only when it
// holds a different flower.
void GameScene::syncCells() {
    cellsDirty_ = false;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            Cell* cell = board->getCell(r, c);
            const int id = model.board().cell(r, c).flower;
            if (id < 0) cell->clearEgg();
            else if (cell->getEgg() != eggOf(id)) cell->setEgg(eggOf(id));
        }
    }
}

// ---------------------------------------------------------------- input

void GameScene::chooseColumn(eng::Touch* touch) {
    const int c = board->getCellByPosition(board->convertTouchToNodeSpace(touch));
    // A touch beside the board keeps the last choice, and a drag within one column does not
    // restart the slide.
    if (c < 0 || c >= kColumns || c == chosenColumn) return;
    chosenColumn = c;
    if (Egg* egg = eggOf(model.currentEgg())) {
        egg->stopAllActions();
        // The half step aims at the middle of the column: column 2 is 2.5 * 70 = 175 from the
        // board's left edge. The older slide is stopped first so that two moves do not pull at the
        // same flower.
        egg->runAction(eng::MoveTo::create(0.3f, eng::Vec2(boardLeft() + (c + 0.5f) * 70, egg->getPositionY())));
    }
    bunny->moveBunny(c);
}

bool GameScene::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Refusing the touch means no move or end follows for it. A touch that begins while input is
    // off is still accepted, so its release can drop a flower if input has come on by then.
    if (isConfirmShown) return false;
    if (model.isInputEnabled()) chooseColumn(touch);
    return true;
}

void GameScene::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (model.isInputEnabled()) chooseColumn(touch);
}

void GameScene::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (!model.isInputEnabled()) return;
    const int c = board->getCellByPosition(board->convertTouchToNodeSpace(touch));
    if (c < 0 || c >= kColumns) return;
    // Opens the turn before the short slide. Each way through dropEggIfPossible then closes it, by
    // a drop or by cancelDrop.
    model.beginDrop();
    Egg* egg = eggOf(model.currentEgg());
    if (!egg) {
        dropEggIfPossible();
        return;
    }
    egg->stopAllActions();
    // The drop waits for the 0.1 s slide, so the flower falls from above its column even when a
    // quick tap cut the longer move short.
    egg->runAction(eng::Sequence::create(
        eng::MoveTo::create(0.1f, eng::Vec2(boardLeft() + (c + 0.5f) * 70, egg->getPositionY())),
        eng::CallFunc::create([this] { dropEggIfPossible(); })));
}

void GameScene::dropEggIfPossible() {
    eng::Sprite* highlight = board->getHighlightSprite();
    // A visible highlight is the condition for a drop; without it the turn is cancelled and the
    // flower stays.
    if (highlight && highlight->isVisible()) {
        highlight->setVisible(false);
        if (chosenColumn >= 0 && chosenColumn < kColumns) dropInto(chosenColumn);
        else model.cancelDrop();
    } else {
        model.cancelDrop();
    }
    // Forgetting the column lets the next touch choose the same one again, which chooseColumn
    // would otherwise ignore.
    chosenColumn = -1;
}

void GameScene::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode != eng::KEY_BACK) return;
    if (GamePausePopup::isGamePausePopupShow) {
        // The pause popup closed itself on this press.
        GamePausePopup::isGamePausePopupShow = false;
        return;
    }
    if (isHelpShown) return;
    if (isConfirmShown) {
        // Back is the confirmation's NO, and does nothing while NO is off (the watering jug bought
        // for a flower pushed over the top must be used).
        if (noButton->isEnabled()) powerGrayCall();
        return;
    }
    openPausePopup(false);
}

void GameScene::backCall(eng::Ref*) {
    // The flag also covers the button, so a second press cannot stack another pause popup.
    if (isHelpShown || GamePausePopup::isGamePausePopupShow) return;
    openPausePopup(true);
}

void GameScene::openPausePopup(bool withSound) {
    if (withSound) SoundController::playEffectSound(17);
    // Raised before the popup is made, and the timer is stopped with it; GamePausePopup::backAnim
    // starts the timer again through resumeFromPause.
    GamePausePopup::isGamePausePopupShow = true;
    model.stopTimer();
    if (GamePausePopup* popup = GamePausePopup::create()) addChild(popup, 6);
}

void GameScene::resumeFromPause() { model.resumeTimer(); }

// ---------------------------------------------------------------- what the popups ask for

void GameScene::resumeAfterGameOver() { model.clearGameOver(); }

void GameScene::setBudgetLeft(int left) {
    // Replaces what is left instead of adding to it, then redraws the number at once.
    model.setBudget(left);
    if (scoreBoard) scoreBoard->showBudget();
}

// Expects the new seconds to have been set through setBudgetLeft already. A next flower is served
// here only if the model allows one and is idle.
void GameScene::restartClock() {
    model.resumeTimer();
    model.clearTimeUp();
    // A running cascade serves at its own end.
    if (model.mayServeNext && !model.isBusy()) model.setNewDropEgg();
}

// ---------------------------------------------------------------- clouds

void GameScene::createCloud() {
    const eng::Size win = winSize();
    const eng::Size bg = gameBackground->getContentSize();
    eng::Sprite* cloud = eng::Sprite::create("cloud_home.png");
    // The start lies between 0.2 and 0.79 of the window's width, as the random part runs from 0 to
    // 59 hundredths.
    const float x = 0.2f * win.width + win.width * float(eng::sys::lrand48() % 60) / 100;
    cloud->setPosition(x, 0.7f * bg.height);
    cloud->setOpacity(0);
    cloud->setScale(0.1f);
    gameBackground->addChild(cloud);
    cloud->runAction(eng::FadeIn::create(3.5f));
    cloud->runAction(eng::ScaleTo::create(10, 1));
    // While rising, the cloud moves to 2.5 times its distance from the centre: one starting at 0.7
    // of the width ends at 1.0, one starting at 0.2 ends at -0.25, outside the window.
    cloud->runAction(eng::Sequence::create(
        eng::EaseCubicIn(eng::MoveTo::create(10, eng::Vec2(0.5f * win.width + 2.5f * (x - 0.5f * win.width), bg.height))),
        eng::RemoveSelf::create()));
    // The next cloud comes after 2.2 to 3.19 s while each lives for 10 s, so several drift at
    // once. Every call plans its successor, so one call from initComponents keeps the sky going;
    // the delay runs on the scene and ends with it.
    const float next = 2.2f + float(eng::sys::lrand48() % 100) / 100;
    runAction(eng::Sequence::create(eng::DelayTime::create(next), eng::CallFunc::create([this] { createCloud(); })));
}
