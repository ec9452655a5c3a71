#pragma once
// A stage for the run game's screens: the map's stage with the placeholder assets, a play screen
// run by mode, scripted ice columns, and what a tile draws.

#include <vector>

#include "engine/layer.h"
#include "engine/sys.h"
#include "run/GameScreenRun.h"
#include "run/TileSprite.h"
#include "support/map_stage.h"

namespace eng::test {

class RunStage : public MapStage {
public:
    /// Runs a new play screen of the mode (1..5) and returns it.
    GameScreenRun* play(int mode) {
        run(GameScreenRun::createScene(mode));
        return screen();
    }
    GameScreenRun* screen() const {
        return scene() ? dynamic_cast<GameScreenRun*>(scene()->getChildByTag(GameScreenRun::TAG_SCREEN)) : nullptr;
    }

    /// Scripts lrand48 so that row r's ice block stands in columns[r] (1..3), later rows in
    /// `fallback`; each row draws its column, then three tints per tile. Other draws (a result
    /// popup's hint) shift the script by one.
    static void iceColumns(std::vector<int> columns, int fallback = 2) {
        sys::setRandomSource([columns, fallback, n = size_t(0)]() mutable {
            const size_t k = n++;
            if (k % 10 != 0) return 90L;
            return long((k / 10 < columns.size() ? columns[k / 10] : fallback) - 1);
        });
    }

    /// The world rect the tile's tint covers in the last frame drawn; empty when it drew nothing.
    Rect drawnRect(const TileSprite* tile) const {
        const Node* shade = nullptr;
        for (const Node* child : tile->getChildren())
            if (dynamic_cast<const LayerColor*>(child)) shade = child;
        for (const DrawCommand& c : director()->getLastDisplayList().commands)
            if (c.node == shade && c.kind == DrawCommand::Kind::Quad) return c.quad.transform.applyRect(c.quad.rect);
        return Rect();
    }
    /// A tap at the centre of what the tile draws.
    void tapTile(const TileSprite* tile) {
        const Rect r = drawnRect(tile);
        tap(Vec2(r.midX(), r.midY()));
    }
    /// The tile of the model's list at `index`.
    TileSprite* tile(size_t index) const { return screen()->getTiles().at(index).get(); }
    /// The first tile of the coming row (unchecked) in a column.
    TileSprite* coming(int column) const {
        for (const auto& t : screen()->getTiles()) {
            const RunTile* s = screen()->stateOf(t);
            if (s && !s->isChecked && s->column == column) return t.get();
        }
        return nullptr;
    }
};

}  // namespace eng::test
