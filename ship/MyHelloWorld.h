#pragma once
// A leftover test screen of the template: a mock title panel whose start button opens the number
// board, over hidden test buttons: a falling coin, a label counter, a row of eggs and two clocks
// with a one-minute ring, one of which keeps its time in the store. Nothing opens it.

#include <vector>

#include "engine/layer.h"
#include "engine/ref.h"

namespace eng {
class Label;
class LayerColor;
class MenuItemImage;
class ProgressTimer;
class Sprite;
}  // namespace eng

class MyHelloWorld : public eng::Layer {
public:
    static eng::Scene* createScene();
    static MyHelloWorld* create();
    bool init() override;
    const char* typeName() const override { return "MyHelloWorld"; }

    // ---- buttons ----
    /// Quits the application.
    void menuCloseCallback(eng::Ref* sender);
    /// The start button: the number board in place of this screen.
    void layerchange_button(eng::Ref* sender);
    void BottomButton(eng::Ref* sender);
    void randonButton1(eng::Ref* sender);
    void randonButton2(eng::Ref* sender);
    /// Does nothing.
    void falsebutton(eng::Ref* sender);
    void LeftButton(eng::Ref* sender);
    void timestarting(eng::Ref* sender);
    void timepauseing(eng::Ref* sender);
    void timestarting_default(eng::Ref* sender);
    void timepauseing_default(eng::Ref* sender);
    void levelupdate_func(eng::Ref* sender);
    /// Slides the slide button away, then opens the number board.
    void repleacescene_change(eng::Ref* sender);

    // ---- ticks ----
    /// The falling coin, every 2 s.
    void randonButton(float dt);
    void rendomballButton();
    void rendomballButton1();
    void rendomballButton2();
    void rendomballButton3();
    /// The egg row, every 1 s.
    void UpButton(float dt);
    /// The plain clock and the stored clock, every 1 s.
    void timerfunction(float dt);
    void timerfunction_default(float dt);

    int tickCount = 0;
    int unusedOne = 1, unusedTwo = 1;
    int labelValue = 0;
    int clockHours = 0, clockMinutes = 0, clockSeconds = 0;
    int eggStep = 1;
    float eggStepWidth = 0.2f, eggX = 0.2f;
    int coinDigit = 0;
    float coinX = 0;
    int labelValueRead = 0;
    bool clockPaused = false, storedClockPaused = false;
    int hoursRead = 0, minutesRead = 0, secondsRead = 0;
    int secondsLeft = 0;
    eng::MenuItemImage* startButton = nullptr;
    eng::MenuItemImage* bottomButton = nullptr;
    eng::MenuItemImage* coinStartButton = nullptr;
    eng::MenuItemImage* coinStopButton = nullptr;
    eng::MenuItemImage* falseButton = nullptr;
    eng::MenuItemImage* leftButton = nullptr;
    eng::MenuItemImage* clockStartButton = nullptr;
    eng::MenuItemImage* clockPauseButton = nullptr;
    eng::MenuItemImage* storedClockStartButton = nullptr;
    eng::MenuItemImage* storedClockPauseButton = nullptr;
    eng::MenuItemImage* counterButton = nullptr;
    eng::MenuItemImage* slideButton = nullptr;
    /// The rings exist only after their clock's first full minute.
    eng::Weak<eng::ProgressTimer> clockRing;
    eng::Weak<eng::ProgressTimer> storedClockRing;
    eng::LayerColor* panel = nullptr;
    eng::Weak<eng::Sprite> fallingCoin;
    eng::Label* valueLabel = nullptr;
    eng::Label* captionLabel = nullptr;
    /// Never built: the ticks that would show the seconds skip it.
    eng::Label* secondsLabel = nullptr;

private:
    void buildPanel();
    void buildButtons();
    /// One tick of either clock; `stored` writes and reads the store's clock keys.
    void clockTick(bool stored);
    /// Stops a clock's ticks and, once, its ring.
    void pauseClock(bool stored);
    eng::ProgressTimer* newRing();
    std::vector<eng::Weak<eng::Sprite>> eggs_;
};
