#pragma once
// The five-star rating prompt the home screen's back key brings up: "Yes" opens the rating page
// and stops the prompt for good, "No" quits, the close button and the back key close it.

#include "engine/layer.h"

namespace eng {
class Label;
class Scale9Sprite;
}  // namespace eng
class CustomMenuItemImage;

class RateusPopup : public eng::LayerColor {
public:
    static RateusPopup* create();
    static eng::Scene* createScene();
    bool init() override;
    const char* typeName() const override { return "RateusPopup"; }

    CustomMenuItemImage* yesButton = nullptr;
    CustomMenuItemImage* noButton = nullptr;
    CustomMenuItemImage* closeButton = nullptr;
    eng::Label* rateText = nullptr;
    eng::Scale9Sprite* ratePanel = nullptr;

    void yesCall(eng::Ref* sender);
    void noCall(eng::Ref* sender);
    void closeCall(eng::Ref* sender);
    /// Removes the prompt.
    void backAnim();
    /// Slides the panel up off the window, then removes the prompt.
    void startBackAnim();

    bool onTouchBegan(eng::Touch*, eng::Event*) override { return true; }
    void onKeyReleased(int keyCode, eng::Event* event) override;
};
