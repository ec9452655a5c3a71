#pragma once
// The run game's first screen: six square icons (the five modes and the best scores) under the
// hub's counters, XP locks on the modes the map's level has yet to reach, and the rules of each mode.

#include "engine/layer.h"
#include "engine/ref.h"

namespace eng {
class LayerColor;
class ProgressTimer;
class Sprite;
}  // namespace eng
class LevelModeIcon;
class ModeInfoPopUp;

class ModeSelectionScreen : public eng::Layer {
public:
    static eng::Scene* createScene();
    static ModeSelectionScreen* create();
    bool init() override;
    const char* typeName() const override { return "ModeSelectionScreen"; }

    /// Stops the music, hides the banner and returns to the world map.
    void backCall(eng::Ref* sender);
    /// The action of every icon: a play screen, the best scores, or the blink of a locked mode.
    void modeSelectCall(eng::Ref* sender);
    /// The locked mode's overlay blinks red while the XP badge pulses.
    void disableBtnMsg();
    /// Does nothing.
    void soundCall();
    void onKeyReleased(int keyCode, eng::Event* event) override;

    /// Whether the XP locks hold (the host's version code, read when the screen was built).
    bool locksInForce() const { return locks_; }

    eng::LayerColor* header = nullptr;
    eng::Weak<ModeInfoPopUp> infoPopup;
    eng::Weak<LevelModeIcon> lastTappedIcon;
    eng::ProgressTimer* xpBar = nullptr;
    eng::Sprite* xpBadge = nullptr;

    static constexpr int TAG_LOCK = 10;
    static constexpr int TAG_LOCK_TEXT = 11;
    static constexpr int TAG_LOCK_BLINK = 12;

private:
    bool locks_ = false;
};
