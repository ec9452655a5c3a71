// The play screen's row cycle: the hop, the new row, the tiles' motion and the row check.

#include <algorithm>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/skeleton.h"
#include "run/GameScreenRun.h"
#include "run/TileSprite.h"

using eng::Vec2;

namespace {
// Arcade and Rush rows scroll past the four visible rows and two more before they leave.
constexpr float kScrollRows = 6;
// Arcade and Rush rows enter above the four visible rows.
constexpr float kEntryRows = 4;
}  // namespace

void GameScreenRun::setStartSpeed() {
    model_->setStartSpeed();
    // A quarter of the window height makes four rows fill the window. Tile placement and movement
    // are measured in this unit.
    rowHeight = 0.25f * eng::Director::getInstance()->getWinSize().height;
}

// Queues one round on the track: the hop picks its target before the new row is added, and the
// check waits until the rows have had `delay` seconds to move. The delay is fixed when the round
// is built. Without automatic scrolling the round ends there, and a tap starts the next.
void GameScreenRun::repetFunc(float delay, int column) {
    if (model_->isGameOver) return;
    std::vector<eng::Action*> steps = {
        eng::CallFunc::create([this, column] { jumpTheCharacter(column); }),
        eng::CallFunc::create([this] { moveTile(); }),
        eng::DelayTime::create(delay),
        eng::CallFunc::create([this] { checkGameOver(); }),
    };
    if (model_->autoScroll()) steps.push_back(eng::CallFunc::create([this] { repetFunc(model_->rowDuration, 1); }));
    track->runAction(eng::Sequence::createWithVector(steps));
}

void GameScreenRun::jumpTheCharacter(int column) {
    const RunModel::Hop hop = model_->hop(column);
    TileSprite* target = tileAt(hop.target);
    if (!target) return;
    character->setAnimation(0, "attack", false);
    // A hop cut short can leave the character in mid-air. It is put back on its base line at 0.112
    // of the height, which is also the y used below when the hop does not land on a tile.
    character->setPositionY(0.112f * eng::Director::getInstance()->getWinSize().height);
    character->stopAllActions();
    const Vec2 to = hop.ontoTile ? target->getPosition() : Vec2(target->getPositionX(), character->getPositionY());
    character->runAction(eng::JumpTo::create(model_->rowDuration, to, 15, 1));
}

void GameScreenRun::moveTile() {
    if (model_->isGameOver) return;
    const size_t before = tiles.size();
    // The list's end and its height are noted before the model adds a row, as both are needed to
    // place the new sprites. In the stepwise modes the row goes one rowHeight above the last;
    // scrolling rows enter at 0.375 + 4 x 0.25 = 1.375 of the window height.
    const float lastY = tiles.empty() ? 0 : tiles.back()->getPositionY();
    const RunModel::RowStep step = model_->moveTile();
    if (step.made) {
        const float winHeight = eng::Director::getInstance()->getWinSize().height;
        addTileSprites(before, model_->autoScroll() ? 0.375f * winHeight + kEntryRows * rowHeight : lastY + rowHeight);
        if (step.scrollNew)
            for (size_t i = before; i < tiles.size(); ++i) startScroll(tiles[i]);
    }
    if (model_->controller.mode == RUSH) eng::log("MOve Gap : %f", double(model_->rowDuration));
    if (step.retime) setTileTime(model_->rowDuration);
}

void GameScreenRun::setTileTime(float stepTime) {
    if (model_->isGameOver) return;
    const bool scroll = model_->autoScroll();
    // The list may shrink while a move finishes; work on a copy.
    const std::vector<eng::Ptr<TileSprite>> now = tiles;
    for (const eng::Ptr<TileSprite>& tile : now) {
        const RunTile* state = stateOf(tile);
        if (!state) continue;
        // A checked row is on its way out. Stepwise it goes down one more row and is removed; when
        // scrolling it is left alone, since its running move already ends in removal.
        if (state->isChecked) {
            if (!scroll) moveDown(tile, 1, stepTime, true);
            continue;
        }
        tile->stopAllActions();
        if (scroll) startScroll(tile);
        else moveDown(tile, 1, stepTime, false);
    }
}

void GameScreenRun::moveDown(TileSprite* tile, float rows, float seconds, bool thenRemove) {
    eng::Action* move = eng::MoveBy::create(seconds, Vec2(0, -rows * rowHeight));
    if (thenRemove)
        move = eng::Sequence::create(move, eng::CallFuncN::create([this](eng::Node* n) {
                                         removeTileFromArray(static_cast<TileSprite*>(n));
                                     }));
    tile->runAction(move);
}

void GameScreenRun::startScroll(TileSprite* tile) {
    // Six rows in six row durations keep the speed at one row per duration. A row entering at
    // 1.375 of the window height ends at -0.125, below the edge.
    moveDown(tile, kScrollRows, kScrollRows * model_->rowDuration, true);
}

void GameScreenRun::removeTileFromArray(TileSprite* tile) {
    if (!tile) return;
    // Erasing the entry and leaving the parent can both give up a reference, so this one keeps the
    // tile valid to the last line.
    const eng::Ptr<TileSprite> keep = tile;
    auto it = std::find_if(tiles.begin(), tiles.end(), [tile](const eng::Ptr<TileSprite>& t) { return t.get() == tile; });
    if (it != tiles.end()) {
        model_->removeTile(tile->tileId);
        tiles.erase(it);
    }
    tile->removeFromParent();
}

void GameScreenRun::checkGameOver() {
    const RunModel::CheckResult check = model_->checkRow();
    // Any other result leaves the game running and needs no action here.
    if (check.result == RunModel::Check::Won) classicWin();
    else if (check.result == RunModel::Check::Failed) failedRow(check.brokenTile);
}

void GameScreenRun::stopAllTileAnimation() {
    for (const eng::Ptr<TileSprite>& tile : tiles) tile->stopAllActions();
}

void GameScreenRun::gameOverEffect() {
    for (const eng::Ptr<TileSprite>& tile : tiles) moveDown(tile, 1, 0.5f, false);
}
