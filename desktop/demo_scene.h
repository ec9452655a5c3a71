#pragma once
// The engine demo: one scene built only from engine types, shown by `--open demo`, and shared with
// the runner's tests and benchmarks.

#include "engine/director.h"
#include "engine/layer.h"

namespace runner {

/// Names of the demo's nodes that tests and scripts look for.
namespace demo {
constexpr const char* kCaption = "caption";      // label whose text the button changes
constexpr const char* kButton = "button";        // menu item at (kButtonX, kButtonY)
constexpr const char* kScroll = "scroll";        // scroll view with a column of cards
constexpr const char* kSpinner = "spinner";      // rotating sprite
constexpr const char* kProgress = "progress";    // progress bar
constexpr float kButtonX = 590, kButtonY = 220;  // design units
}  // namespace demo

/// A colour background, pictures from the asset root (scaled, rotated, squashed), labels,
/// progress timers, a scroll view and a particle system, animated a little; tapping the menu
/// button changes the caption. Call with a director view in place (design 768x1024).
eng::Scene* makeDemoScene();

/// The application object of a build without the game: runs the demo scene; background and
/// foreground stop and start the frame loop.
class DemoApplication : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace runner
