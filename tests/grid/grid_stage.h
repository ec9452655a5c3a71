#pragma once
// The stage of the grid screens: the map running with the grid game pushed over it, as the game
// zone opens it; taps on board cells; the effects heard; the game statics put back afterwards.

#include <string>
#include <vector>

#include "app/CommonNuts.h"
#include "app/SoundController.h"
#include "engine/audio.h"
#include "engine/jni_bridge.h"
#include "engine/sprite.h"
#include "grid/GameScene_Nuts.h"
#include "grid/GamePausePopup_Nuts.h"
#include "grid/GridPieces.h"
#include "grid/GridScreen.h"
#include "support/host_calls.h"
#include "support/map_stage.h"

namespace grid_test {

/// The numbers of a board screen's cells that take taps, in cell order.
inline std::vector<int> enabledCells(const GridBoardLayer* screen) {
    std::vector<int> out;
    for (const eng::Ptr<CellGame>& c : screen->cells)
        if (c->isEnabled()) out.push_back(c->getCellNumber());
    return out;
}

class GridStage : public eng::test::MapStage {
public:
    GridStage()
        : level_(CommonNuts::currentLevel),
          coins_(CommonNuts::totalCoin),
          effectsOn_(SoundController::isEffectOn),
          musicOn_(SoundController::isBackgroundOn) {
        CommonNuts::totalCoin = 0;
        SoundController::isEffectOn = SoundController::isBackgroundOn = true;
        GamePausePopup_Nuts::isGamePausePopupShow = false;
    }
    ~GridStage() {
        eng::Director::reset();
        CommonNuts::currentLevel = level_;
        CommonNuts::totalCoin = coins_;
        SoundController::isEffectOn = effectsOn_;
        SoundController::isBackgroundOn = musicOn_;
        GamePausePopup_Nuts::isGamePausePopupShow = false;
    }

    /// The map, then the play scene of a level (or gate 100 + k) pushed over it.
    GameScene_Nuts* open(int level) {
        runMap();
        CommonNuts::currentLevel = level;
        director()->pushScene(GameScene_Nuts::createScene());
        step();
        eng::AudioEngine::getInstance()->clearCalls();
        eng::JniBridge::clearCallLog();
        return play();
    }
    /// The running play scene's layer, or null.
    GameScene_Nuts* play() const { return scene() ? findType<GameScene_Nuts>(scene()) : nullptr; }

    void tapCell(int cell) { tap(gridscreen::cellCentre(cell)); }
    /// The image button under `root` whose normal picture is `file`, or null.
    CustomMenuItemImage* buttonShowing(const std::string& file, const eng::Node* root = nullptr) const {
        return static_cast<CustomMenuItemImage*>(find(
            [&](const eng::Node* n) {
                auto* b = dynamic_cast<const CustomMenuItemImage*>(n);
                auto* s = b ? dynamic_cast<const eng::Sprite*>(b->getNormalImage()) : nullptr;
                return s && s->getFileName() == file;
            },
            root));
    }
    /// Taps an image button and waits out its 0.3 s delay.
    void press(const eng::Node* button) {
        tapNode(button);
        advance(0.35);
    }
    /// Two taps on a cell, as a player confirms a step.
    void stepTo(int cell) {
        tapCell(cell);
        tapCell(cell);
    }

    /// How often an effect id was played since the scene opened.
    static int heard(int effect) {
        const char* file = SoundController::effectEntry(effect).file;
        int n = 0;
        for (const eng::AudioCall& c : eng::AudioEngine::getInstance()->callsNamed("playEffect"))
            if (file && c.file == file) ++n;
        return n;
    }

private:
    int level_, coins_;
    bool effectsOn_, musicOn_;
};

}  // namespace grid_test
