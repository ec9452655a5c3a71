// The play scene's taps and turns: the arrows, the two-tap confirm with the shadow's preview, the
// turn's chain of actions and what each phase of the rules reported.

#include <algorithm>

#include "app/Common.h"
#include "app/CommonNuts.h"
#include "app/SoundController.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "grid/GameLose.h"
#include "grid/GameScene_Nuts.h"
#include "grid/GameWin2.h"
#include "grid/GridPieces.h"
#include "grid/GridScreen.h"

namespace {
constexpr int kEffectBomb = 36;
// The level on which a first tap also shows the "Tap same arrow again" text.
constexpr int kHintLevel = 2;

using Kind = GridBoard::EventKind;

// Faces a figure toward a row: +1 when the figure's row is above it, -1 when below.
void faceRow(eng::Node* figure, int figureCell, int rowCell) {
    // In the same row neither branch runs and the figure keeps the way it faced, so a caller that
    // wants a known facing has to set it first.
    const int fr = GridBoard::rowOf(figureCell), r = GridBoard::rowOf(rowCell);
    if (fr < r) figure->setScaleX(1);
    else if (fr > r) figure->setScaleX(-1);
}
}  // namespace

CellGame* GameScene_Nuts::selectedCell() const {
    // A gate has no board, so it takes the same -1 path as a board with nothing selected.
    const int n = board_ ? board_->selectedCell() : -1;
    return n >= 0 ? cells[size_t(n)].get() : nullptr;
}

// ---------------------------------------------------------------- arrows and taps

void GameScene_Nuts::setUserMovePoint() {
    if (!board_ || board_->isGameOver) return;  // no arrows under the win or lose popup
    if (GridBoard::rowOf(board_->heroPos) > GridBoard::rowOf(board_->enemyPos)) enemy->setRotation(-1);
    for (const GridBoard::Arrow& a : board_->arrows()) {
        CellGame* cell = cells[size_t(a.cell)];
        // This only switches arrows on. confirm() switches all cells off, which keeps the last
        // turn's arrows from staying live.
        cell->setEnabled(true);
        cell->setRotation(a.rotation);
    }
}

void GameScene_Nuts::cellclick(eng::Ref* sender) {
    auto* cell = dynamic_cast<CellGame*>(sender);
    if (!board_ || !cell) return;
    // The board decides what the tap means and remembers the selection; this layer only draws the
    // result. Tapping one arrow gives Preview, a different one then gives Reselect, and the
    // selected one again gives Confirm.
    switch (board_->tap(cell->getCellNumber())) {
        case GridBoard::Tap::Ignored: return;
        case GridBoard::Tap::Preview:
            if (level_ == kHintLevel) showHint();
            preview(cell);
            return;
        case GridBoard::Tap::Reselect:
            // The earlier arrow gets its plain picture back before the new one turns yellow, so
            // only one cell looks selected.
            restoreArrow(cells[size_t(board_->replacedSelection())]);
            preview(cell);
            return;
        case GridBoard::Tap::Confirm: confirm(cell); return;
    }
}

// Both pictures are replaced, or the arrow would change colour while pressed. Centring follows
// each change of picture so that the arrow still turns about the cell's middle.
void GameScene_Nuts::restoreArrow(CellGame* cell) {
    cell->setNormalImage("Hightlight.png");
    cell->setSelectedImage("Hightlight.png");
    cell->centrePictures();
}

void GameScene_Nuts::showHint() {
    const eng::Size w = eng::Director::getInstance()->getWinSize();
    eng::Label* hint = eng::Label::createWithTTF("Tap same arrow again", "ComicSansMSBold_2266.ttf", 45);
    hint->enableOutline(eng::Color4B::BLACK, 2);
    hint->setPosition(0.5f * w.width, 0.5f * w.height);
    addChild(hint, 100);
    // The fade ends after 2 s of the 7 s move, so the text is seen for only 2/7 of the way: about
    // 200 points upwards in a window 700 wide.
    hint->runAction(eng::Spawn::create(eng::MoveBy::create(7, eng::Vec2(0, w.width)), eng::FadeOut::create(2)));
}

void GameScene_Nuts::preview(CellGame* cell) {
    board_->startPreview();
    // Each preview starts from the enemy's present place, wherever an earlier preview left the
    // shadow.
    shadow->setPosition(enemy->getPosition());
    shadow->setVisible(true);
    cell->setNormalImage("yellow.png");
    cell->setSelectedImage("yellow.png");
    cell->centrePictures();
    cell->getNormalImage()->setScale(1.3f);

    const int t = cell->getCellNumber();
    // Cells are numbered along the rows, so a sideways neighbour differs by 1 and one above or
    // below by SIDE. From hero cell 7, a tap on 8 gives d = 1, a horizontal step.
    const int d = t - board_->heroPos;
    const bool horizontal = d == -1 || d == 1;
    const bool vertical = d == -GridLevels::SIDE || d == GridLevels::SIDE;
    if (!horizontal && !vertical) return;
    const bool blocked = board_->isBlocked(board_->heroPos, t);
    // A wall stops the preview at two different points: sideways the shadow does not even turn,
    // while up or down it still turns toward the tapped row and then takes no step.
    if (horizontal && blocked) return;
    faceRow(shadow, board_->shadowPos, t);
    if (blocked) return;
    // The two steps follow 0.3 s apart; a later tap or the confirm does not cancel them.
    eng::Ptr<CellGame> target(cell);
    // The first step comes at 0.3 s and the second at 0.6 s. Both callbacks hold the cell through
    // `target`, which keeps it alive until they have run.
    runAction(eng::Sequence::create(
        eng::DelayTime::create(kPreviewDelay), eng::CallFunc::create([this, target, horizontal] {
            if (horizontal) zombiShadowZombiHorMove(target);
            else zombiShadowZombiVerMove(target);
        }),
        eng::DelayTime::create(kPreviewDelay), eng::CallFunc::create([this, target] { zombiShadowZombiMove(target); })));
}

void GameScene_Nuts::confirm(CellGame* cell) {
    // Switching the cells off before anything moves keeps further taps out while the turn plays.
    for (const eng::Ptr<CellGame>& c : cells) c->setEnabled(false);
    shadow->setVisible(false);
    restoreArrow(cell);

    // Taken before heroStep(), so that `from` and `d` describe the step from the cell the hero is
    // leaving.
    const int from = board_->heroPos, t = cell->getCellNumber();
    const int d = t - from;
    const bool horizontal = d == -1 || d == 1;
    // A refused step ends here: no figure moves, no sound plays and no answer is scheduled.
    if (!board_->heroStep(t)) return;
    // Undoes an earlier mirroring, because faceRow() leaves the scale alone when enemy and hero
    // share a row. It has to come first, or it would wipe out the -1 that faceRow() may set.
    enemy->setScale(1);
    faceRow(enemy, board_->enemyPos, from);
    // A step to the next cell number mirrors the hero and a step to the previous one restores it;
    // a step up or down keeps the present facing.
    if (d == 1) hero->setScaleX(-1);
    else if (d == -1) hero->setScale(1);
    moveFigure(hero, t);
    SoundController::playEffectSound(kEffectHeroStep);

    // The cell, the first answer, 0.3 s, the second answer and the last check; cell taps count
    // again only once the whole chain has run.
    runAction(eng::Sequence::create(
        eng::DelayTime::create(kAnswerDelay), eng::CallFunc::create([this] { CheckCellType(); }),
        eng::CallFunc::create([this, horizontal] {
            if (horizontal) ZombiHorMove();
            else ZombiVerMove();
        }),
        eng::DelayTime::create(kAnswerDelay), eng::CallFunc::create([this] { ZombiMove(); }),
        eng::CallFunc::create([this] { checkGameOver(); }), eng::CallFunc::create([this] { board_->endTurn(); })));
}

// ---------------------------------------------------------------- the phases

void GameScene_Nuts::CheckCellType() {
    // The board has already applied the rules when it returns; the loop only plays the reported
    // events, in their order.
    const GridBoard::Report report = board_->CheckCellType();
    for (const GridBoard::Event& e : report) {
        switch (e.kind) {
            case Kind::Bomb:
                SoundController::playEffectSound(kEffectBomb);
                cells[size_t(e.to)]->bombAnim();
                hero->setVisible(false);
                // The short wait lets the blast start before endLevel() hides the figures and puts
                // up the popup.
                runAction(eng::Sequence::create(eng::DelayTime::create(kBombLoseDelay),
                                                eng::CallFunc::create([this] { gameLose(); })));
                break;
            case Kind::Won: gameWin(); break;
            case Kind::Collected: {
                // collectibleCells and collectibles run in parallel: entry i of one belongs to
                // entry i of the other, so both erase the same index. A cell no longer listed
                // breaks out before addCoin(), so a piece pays once.
                const auto at = std::find(collectibleCells.begin(), collectibleCells.end(), e.to);
                if (at == collectibleCells.end()) break;
                const size_t i = size_t(at - collectibleCells.begin());
                // Must come before the erase, which drops this list's hold on the piece and makes
                // index i invalid when it was the last entry.
                collectibles[i]->wumbletCollectAnimation();
                collectibles.erase(collectibles.begin() + long(i));
                collectibleCells.erase(at);
                SoundController::playEffectSound(kEffectCollect);
                addCoin();
                break;
            }
            case Kind::DoorOpened: door->doorOpen(); break;
            default: break;
        }
    }
}

// ---------------------------------------------------------------- the shadow

void GameScene_Nuts::zombiShadowZombiVerMove(CellGame* cell) {
    // Unlike the sideways version, this one also handles ShadowShown, which makes the shadow
    // visible without moving it.
    for (const GridBoard::Event& e : board_->zombiShadowZombiVerMove(cell->getCellNumber())) {
        if (e.kind == Kind::ShadowStep) moveFigure(shadow, e.to);
        else if (e.kind == Kind::ShadowShown) shadow->setVisible(true);
    }
}

void GameScene_Nuts::zombiShadowZombiHorMove(CellGame* cell) {
    for (const GridBoard::Event& e : board_->zombiShadowZombiHorMove(cell->getCellNumber()))
        if (e.kind == Kind::ShadowStep) moveFigure(shadow, e.to);
}

void GameScene_Nuts::zombiShadowZombiMove(CellGame* cell) {
    // The second step does not use moveFigure(), because the reset has to follow the end of the
    // move. With no ShadowStep reported, no reset is started from here, and the shadow stays until
    // confirm() or a later preview deals with it.
    for (const GridBoard::Event& e : board_->zombiShadowZombiMove(cell->getCellNumber())) {
        if (e.kind != Kind::ShadowStep) continue;
        shadow->runAction(eng::Sequence::create(eng::MoveTo::create(kStepTime, gridscreen::stepPlace(e.to)),
                                                eng::CallFunc::create([this] { resetZombieShadowPos(); })));
    }
}

void GameScene_Nuts::resetZombieShadowPos() {
    shadow->setPosition(enemy->getPosition());
    shadow->setVisible(false);
    // The board is reset along with the picture, so that both agree on where the next preview
    // starts.
    board_->resetZombieShadowPos();
}

// ---------------------------------------------------------------- the end of the level

void GameScene_Nuts::endLevel(int effect, eng::Node* popup) {
    // The figures stand at z 6 and the popup goes in at z 5, so figures left visible would be
    // drawn over it.
    hero->setVisible(false);
    enemy->setVisible(false);
    shadow->setVisible(false);
    SoundController::playEffectSound(effect);
    Common::hideAdBanner();
    addChild(popup, 5);
}

void GameScene_Nuts::gameWin() {
    // Reads board_ without a check, so this is for grid levels only; a gate has no board.
    eng::log("GameScene_Nuts: level %d won, %d collected", level_, board_->collectedCount);
    // The popup is created as an argument, so it is fully built before endLevel() hides the
    // figures, plays the sound or removes the banner.
    endLevel(kEffectWin, GameWin2::create());
}

// Reached from levelLost() and, after a bomb, from the delayed action in CheckCellType().
void GameScene_Nuts::gameLose() { endLevel(kEffectLose, GameLose::create()); }
