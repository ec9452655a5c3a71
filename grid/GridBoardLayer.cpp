/*
 * Builds the shared parts of a grid screen and plays back what the rules report. makeCells() has
 * to run before placeCells(), which indexes the cells it made. The answer methods each run one
 * phase on board_, which must be set, and pass the Report to animate(); that moves the enemy,
 * plays its sound and calls the subclass hooks for arrows, win and loss. The back button and the
 * keys work on the same popup through exitPopup.
 */
#include "grid/GridBoardLayer.h"

#include "app/CommonNuts.h"
#include "app/CustomMenuItemImage.h"
#include "app/SoundController.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "grid/GamePausePopup_Nuts.h"
#include "grid/GridPieces.h"
#include "grid/GridScreen.h"

void GridBoardLayer::makeCells(const std::function<void(eng::Ref*)>& tapped) {
    cells.reserve(GridLevels::CELLS);
    for (int n = 0; n < GridLevels::CELLS; ++n) {
        CellGame* cell = CellGame::create("Hightlight.png", "cell bg.png", tapped);
        cell->setTag(n);
        cell->setDisabledImage("cell bg.png");
        cell->centrePictures();
        // Cells start disabled and nothing here enables them, so the screen has to enable a cell
        // before it can be tapped.
        cell->setEnabled(false);
        cells.emplace_back(cell);
    }
}

void GridBoardLayer::placeCells(int z) {
    for (int n = 0; n < GridLevels::CELLS; ++n) {
        CellGame* cell = cells[size_t(n)];
        cell->setCellNumber(n);
        cell->setRow(GridBoard::rowOf(n));
        cell->setColumn(GridBoard::columnOf(n));
        cell->setPosition(gridscreen::cellCentre(n));
        eng::Menu* menu = eng::Menu::create(cell);
        // With the menu at the origin, the cell's position counts from the layer's own origin.
        menu->setPosition(0, 0);
        addChild(menu, z);
    }
}

void GridBoardLayer::addButtons(const std::vector<eng::MenuItem*>& more) {
    const eng::Size w = eng::Director::getInstance()->getWinSize();
    backButton = gridscreen::button("Back Button.png", eng::Vec2(0.2f * w.width, 0.95f * w.height),
                                    [this](eng::Ref* s) { backCall(s); });
    profileButton = gridscreen::button("Facebook Profile.png", eng::Vec2(0.3f * w.width, 0.12f * w.height),
                                       [this](eng::Ref* s) { connectToFbCall(s); });
    // The settings button is made but never put on the screen.
    gridscreen::button("Setting.png", eng::Vec2(0.8f * w.width, 0.95f * w.height), [this](eng::Ref* s) { settingCall(s); });
    gridscreen::addProfileStand(this, profileButton);
    std::vector<eng::MenuItem*> items{backButton, profileButton};
    items.insert(items.end(), more.begin(), more.end());
    eng::Menu* menu = eng::Menu::createWithArray(items);
    menu->setPosition(0, 0);
    addChild(menu, 2);
}

void GridBoardLayer::moveFigure(eng::Node* figure, int cell) {
    figure->runAction(eng::MoveTo::create(kStepTime, gridscreen::stepPlace(cell)));
}

void GridBoardLayer::addCoin() {
    // Raised before storeCoins(), which is given the label and no amount.
    ++CommonNuts::totalCoin;
    gridscreen::storeCoins(coinLabel);
}

// The board has already reached its new state when this runs. Events are handled back to back with
// no wait, so a step followed by Lost calls levelLost() while the 0.2 s move is just starting. The
// answer phases report none of the kinds that fall to default.
void GridBoardLayer::animate(const GridBoard::Report& report) {
    for (const GridBoard::Event& e : report) {
        switch (e.kind) {
            case GridBoard::EventKind::EnemyStep:
                moveFigure(enemy, e.to);
                SoundController::playEffectSound(kEffectEnemyStep);
                break;
            case GridBoard::EventKind::ShowArrows: showArrows(); break;
            case GridBoard::EventKind::Won: levelWon(); break;
            case GridBoard::EventKind::Lost: levelLost(); break;
            default: break;
        }
    }
}

void GridBoardLayer::checkGameOver() { animate(board_->checkGameOver()); }

void GridBoardLayer::ZombiVerMove() { animate(board_->ZombiVerMove()); }

void GridBoardLayer::ZombiHorMove() { animate(board_->ZombiHorMove()); }

void GridBoardLayer::ZombiMove() { animate(board_->ZombiMove()); }

void GridBoardLayer::backCall(eng::Ref*) { GamePausePopup_Nuts::openOver(this, exitPopup); }

void GridBoardLayer::onKeyReleased(int, eng::Event*) { GamePausePopup_Nuts::keyReleasedOver(this, exitPopup); }
