#pragma once
// The tutorial level's text popup: a dim layer with a picture that drops in with one of the
// lesson's texts; a tap once it has stood for a second sends it back up and moves the lesson on.

#include <string>

#include "engine/layer.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class CustomMenuItemImage;

class HelpLayerNuts : public eng::LayerColor {
public:
    /// True while a help layer exists.
    static bool isHelpShow;
    /// The lesson's texts by help counter (0..8; the last is never reached).
    static const char* const kTexts[9];

    static HelpLayerNuts* create();
    HelpLayerNuts();
    ~HelpLayerNuts() override;
    bool init() override;
    const char* typeName() const override { return "HelpLayerNuts"; }

    /// Shows text `helpCounter`: the first at once, the others after a second.
    void drawHelp();
    void showPopupAnim();
    void hidePopup();
    /// The popup is back up: the tutorial level goes on with its script.
    void popUpEnable();
    void backCall(eng::Ref* sender);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch*, eng::Event*) override {}
    void onTouchEnded(eng::Touch*, eng::Event*) override {}
    /// Whether the layer's touches also reach the screen below (the tutorial lets them through).
    void setSwallowTouches(bool on) { setTouchEnabled(true, on); }

    eng::Sprite* popup = nullptr;
    eng::Label* text = nullptr;
    CustomMenuItemImage* backButton = nullptr;
    int helpCounter = 0;
    bool canHide = false;

    static constexpr float kLaterTextDelay = 1.0f;
    static constexpr float kSlideTime = 0.3f;
    static constexpr float kStandTime = 1.0f;
    static constexpr float kFadeTime = 1.0f;
};
