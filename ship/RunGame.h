#pragma once
// The ship dodger's play screen: the ship follows the finger at twice its speed while colour bars
// fall at one of three speeds; coins and three power-ups (shield, clearing, small ship) fall too.
// A bar meeting the ship ends the run. The clock and the coins go to the store at every tick.

#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/ref.h"
#include "ship/ShipRules.h"

namespace eng {
class Label;
class LayerColor;
class ProgressTimer;
class Sprite;
}  // namespace eng

class RunGame : public eng::Layer {
public:
    static eng::Scene* createScene();
    static RunGame* create();
    bool init() override;
    const char* typeName() const override { return "RunGame"; }

    /// Starts and stops the eleven interval functions (clock, drops, collision checks).
    void schdule();
    void unschdule();
    /// Stores the best and opens the result screen.
    void Gameover();
    /// The pause panel's home button: back to the title screen.
    void home(eng::Ref* sender);
    /// The pause button: pauses a started, running run and shows the pause panel.
    void Resume(eng::Ref* sender);
    /// The pause panel's play button: the countdown back into the run.
    void play(eng::Ref* sender);
    /// One step of the resume countdown (4: the panel leaves; 3, 2, 1; 0: "START" and the run goes on).
    void countdown(float dt);

    // ---- the interval functions ----
    void clockTick(float dt);
    void coinDrop(float dt);
    void barDrop(float dt);
    void checkBars(float dt);
    void checkCoins(float dt);
    void checkShields(float dt);
    void checkCleans(float dt);
    void checkSmalls(float dt);
    void shieldDrop(float dt);
    void cleanDrop(float dt);
    void smallDrop(float dt);

    int seconds() const { return clock.seconds(); }
    int subCount() const { return clock.subCount(); }
    int speedLevel() const { return speed.level(); }

    static constexpr int kTouchScale = 2;
    /// The timer keys, in the order they are scheduled.
    static const std::vector<std::string>& timerKeys();

    // Falling items, oldest first; the lists hold a reference to each.
    std::vector<eng::Ptr<eng::LayerColor>> bars;
    std::vector<eng::Ptr<eng::Sprite>> coins, lifePickups, cleanPickups, smallPickups;
    ship::RunClock clock;
    ship::SpeedRule speed;
    ship::ShipDefence defence;
    int colourSet = 0;  ///< "name", read once a run
    int coinTotal = 0;
    int runCoins = 0;
    int countdownStep = 0;
    int touchScale = kTouchScale;
    eng::Label* timeLabel = nullptr;
    eng::Label* coinLabel = nullptr;
    eng::Weak<eng::Label> dragHint;
    eng::Sprite* ship = nullptr;
    eng::Weak<eng::Sprite> pausePicture;
    eng::Vec2 touchPoint, shipStart;
    float offsetX = 0, offsetY = 0;
    float barFallTime = 0;
    bool waitingFirstTouch = true;
    bool steerable = true;
    bool onePerTick = true;
    bool running = true;
    bool pausePanelShown = false;
    eng::LayerColor* topBar = nullptr;
    eng::Weak<eng::LayerColor> lastBar;
    eng::Weak<eng::LayerColor> lastHitBar;
    eng::LayerColor* background = nullptr;
    eng::Weak<eng::LayerColor> pauseLayer;
    eng::Weak<eng::ProgressTimer> shieldRing;

protected:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;

private:
    void buildTopBar();
    /// A pick-up or coin at a random tenth of the width, falling from 0.9 of the height in 2 s.
    eng::Sprite* dropPickup(const char* picture, float scale, std::vector<eng::Ptr<eng::Sprite>>& list);
    /// Every interval function clears the first-touch wait when it runs.
    void ran() { waitingFirstTouch = false; }
    /// A pick-up list's pass: the first item meeting the ship is taken (removed) and returned; fallen
    /// items are removed. Null when none was taken.
    eng::Sprite* takeFrom(std::vector<eng::Ptr<eng::Sprite>>& list);
    void removeShieldRing();
    void crash(eng::LayerColor* bar);
    void showCoins();
    /// Pauses or resumes every bar and pick-up.
    void setFallingPaused(bool paused);
    float floorY() const;

    eng::Size visibleSize;
    eng::Vec2 visibleOrigin;
};
