// The play scene's board: cells, door, walls, figures and the collectible, from the level tables.

#include "engine/sprite.h"
#include "engine/sys.h"
#include "grid/GameScene_Nuts.h"
#include "grid/GridPieces.h"
#include "grid/GridScreen.h"

namespace {
// The figures' first places stand this many pitches under their cells' centres.
constexpr float kStartBelow = 0.98f;
}  // namespace

void GameScene_Nuts::setMidLayer() {
    for (int n = 0; n < GridLevels::CELLS; ++n)
        if (board_->isBomb(n)) cells[size_t(n)]->setDarkCell();
    placeCells(5);

    door = Door::create();
    door->setDoorPos(cells[size_t(board_->doorPos)]);
    addChild(door, 4);

    setLevel();

    collectibleCells.push_back(board_->collectibleCell());
    hero = Heero::create();
    // The hero stands one point (0.01 of its width) left of the enemy's start offset.
    hero->setPosition(gridscreen::startPlace(board_->heroPos, -1, kStartBelow));
    addChild(hero, 6);
    enemy = Zombi::create();
    enemy->setZombi(true);
    enemy->setPosition(gridscreen::startPlace(board_->enemyPos, 0, kStartBelow));
    addChild(enemy, 6);
    shadow = Zombi::create();
    shadow->setZombi(false);
    shadow->setPosition(enemy->getPosition() - eng::Vec2(15, 0));
    shadow->setCascadeOpacityEnabled(true);  // so the see-through opacity reaches the skeleton
    shadow->setOpacity(kShadowOpacity);
    shadow->setVisible(false);
    addChild(shadow, 6);

    Wumblet* wumblet = Wumblet::create();
    wumblet->setPosition(gridscreen::cellCentre(board_->collectibleCell()));
    addChild(wumblet, 0);
    wumblet->setWumblet(level_ - 1);
    collectibles.emplace_back(wumblet);
}

void GameScene_Nuts::setLevel() {
    struct Edge {
        eng::Vec2 place;  // in the cell's own 100 x 100 space
        float rotation;
    };
    const Edge edges[] = {{}, {{50, 100}, 90}, {{100, 50}, 0}, {{50, 0}, 270}, {{0, 50}, 180}};
    for (int n = 0; n < GridLevels::CELLS; ++n) {
        CellGame* cell = cells[size_t(n)];
        // One draw per cell, walled or not, so the pictures follow the random sequence.
        eng::Sprite* wall = eng::Sprite::create(gridscreen::wallPicture(eng::sys::lrand48() % 100));
        wall->setScale(0.9f);
        const int code = board_->wallOf(n);
        if (code < GridLevels::WALL_TOP || code > GridLevels::WALL_LEFT) continue;
        switch (code) {
            case GridLevels::WALL_TOP: cell->setTopBorder(1); break;
            case GridLevels::WALL_RIGHT: cell->setRightBorder(1); break;
            case GridLevels::WALL_BOTTOM: cell->setBottomBorder(1); break;
            default: cell->setLeftBorder(1); break;
        }
        wall->setPosition(convertToNodeSpace(cell->convertToWorldSpace(edges[code].place)));
        wall->setRotation(edges[code].rotation);
        addChild(wall, 0);
    }
}
