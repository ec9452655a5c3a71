#pragma once
// Pieces the duel's screens share: places in the visible area, the countdown captions, and the
// grey result box that bounces down from above the screen with its BACK and again buttons.

#include <functional>
#include <string>
#include <vector>

#include "duel/DuelRules.h"
#include "engine/base.h"
#include "engine/layer.h"
#include "engine/menu.h"

namespace eng {
class Label;
class Node;
class Sprite;
}  // namespace eng

namespace duel_ui {

/// The visible area of the running view, in design units.
struct Visible {
    eng::Vec2 origin;
    eng::Size size;
    static Visible current();
    /// (origin x + fx W, origin y + fy H).
    eng::Vec2 at(float fx, float fy) const {
        return {origin.x + fx * size.width, origin.y + fy * size.height};
    }
    duel::ScreenSplit split() const { return duel::ScreenSplit(origin.y, size.height); }
};

constexpr float kCountdownFontSize = 35;
extern const char* const kCountdownFont;  // "fonts/Marker Felt2.ttf"
extern const char* const kButtonFont;     // "fonts/Marker Felt1.ttf"

/// A caption of the image button: a label of the text in the font, red, centred on the button
/// or, with `fx`, at that fraction of its width and half its height.
eng::Label* addButtonCaption(eng::MenuItem* button, const std::string& text, const char* font, float size,
                             float fx = 0.5f);

struct CountdownHooks {
    /// The captions before the last one grow to scale 2 in 1 s and then fade out in 1 s.
    bool growing = false;
    /// When the last caption ("GO") shows.
    std::function<void()> lastShown;
    /// When the last caption's time is up, just before it goes.
    std::function<void()> lastDone;
};

/// Shows the steps one after another in the middle of the visible area of `host`, each for its
/// seconds (0 s: removed in the frame it shows).
void runCountdown(eng::Node* host, const std::vector<duel::CountdownStep>& steps, CountdownHooks hooks);

/// A grey box 540 wide and `height` high, its lower-left corner at (0.2 W, 1.2 H): above the screen.
eng::LayerColor* addResultBox(eng::Node* host, float height);
/// The "btn_label.png" picture scaled 4 at fractions of the box, a white "fonts/arial.ttf" text
/// centred on it.
eng::Label* addBoxText(eng::Node* box, const std::string& text, float fontSize, float fx, float fy);
/// The BACK button ("f1.png" scaled 2 at (0.2, fy) of the box) and the again button
/// ("btn_again.png" scaled 1.2 at (0.75, fy)) with its caption, in one menu on the box.
void addBoxButtons(eng::Node* box, float fy, const std::string& againCaption, eng::MenuItem::Callback back,
                   eng::MenuItem::Callback again);
/// Moves the box down to (0.2 W, fy H) in 1 s with a bouncing ease-out.
void dropBox(eng::Node* box, float fy);

}  // namespace duel_ui
