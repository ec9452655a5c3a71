/*
 * Puts a decorated panel on screen, then a menu whose close and start buttons are visible and
 * whose other buttons are created hidden. Those hidden buttons drive three timed demos: a falling
 * coin, a row of eggs and two clocks. Each demo is a callback scheduled under a key, and its stop
 * button unschedules that same key. The demos share state: the coin and the eggs both advance
 * tickCount, both clocks count in the same seconds, minutes and hours, and several of them write
 * to valueLabel and captionLabel. The panel must be built before the buttons, because the start
 * button is placed from it.
 */
#include "ship/MyHelloWorld.h"

#include "app/SceneWith.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/progress.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "engine/sys.h"
#include "ship/LeaderBoard.h"
#include "ship/ShipLayout.h"

using eng::Vec2;
using shiplayout::num;
using shiplayout::placeAt;
using shiplayout::store;

namespace {
constexpr const char* kFont2 = "fonts/Marker Felt2.ttf";
// The keys name the scheduled callbacks. Starting and stopping must use the same key, and the keys
// must differ so that stopping one callback leaves the others running.
constexpr const char* kCoinKey = "fallingCoin";
constexpr const char* kEggKey = "eggRow";
constexpr const char* kClockKey = "clock";
constexpr const char* kStoredClockKey = "storedClock";
// Serves as seconds in a minute and as minutes in an hour.
constexpr int kMinute = 60;

eng::Size visible() { return eng::Director::getInstance()->getVisibleSize(); }
Vec2 origin() { return eng::Director::getInstance()->getVisibleOrigin(); }
/// A point given as fractions of the visible size, not counted from the visible origin.
Vec2 ofVisible(float fx, float fy) { return Vec2(fx * visible().width, fy * visible().height); }
}  // namespace

eng::Scene* MyHelloWorld::createScene() { return screens::sceneWith(create()); }

MyHelloWorld* MyHelloWorld::create() { return eng::createWith<MyHelloWorld>(); }

bool MyHelloWorld::init() {
    if (!eng::Layer::init()) return false;
    buildPanel();
    buildButtons();
    return true;
}

void MyHelloWorld::buildPanel() {
    panel = eng::LayerColor::create(eng::Color4B::WHITE, 650, 800);
    // The panel has a fixed size of 650 x 800, while its corner follows the visible size.
    panel->setPosition(ofVisible(0.1f, 0.1f));
    addChild(panel);

    // Adds a still picture to the panel at fractions of the panel's size. Nothing keeps a pointer
    // to it, so it suits pictures that never change.
    auto picture = [this](const char* file, float fx, float fy) {
        eng::Sprite* s = eng::Sprite::create(file);
        placeAt(s, panel, fx, fy);
        panel->addChild(s);
    };
    picture("starhop text.png", 0.5f, 0.72f);
    eng::LayerColor* bar = eng::LayerColor::create(eng::Color4B(0, 255, 0, 255), 175, 50);
    placeAt(bar, panel, 0.6f, 0.92f);
    panel->addChild(bar);
    eng::Sprite* coin = eng::Sprite::create("coin.png");
    placeAt(coin, bar, 0.1f, 0.5f);
    bar->addChild(coin);
    // Kept as a member because the coin, the eggs, the clocks' hours and the counter button all
    // write their numbers here.
    valueLabel = layout::label("200", kFont2, 35, eng::Color4B(255, 0, 0, 255));
    placeAt(valueLabel, bar, 0.5f, 0.4f);
    bar->addChild(valueLabel);
    picture("space ship.png", 0.5f, 0.45f);
    // Also the clocks' minutes display: a full minute replaces this text.
    captionLabel = layout::label("ORLEVA -261", kFont2, 50, eng::Color4B(255, 0, 0, 255));
    placeAt(captionLabel, panel, 0.5f, 0.18f);
    panel->addChild(captionLabel);
    picture("leader board icon.png", 0.3f, 0.07f);
    picture("shop.png", 0.5f, 0.07f);
    picture("rate us.png", 0.7f, 0.07f);
}

void MyHelloWorld::buildButtons() {
    using Tap = void (MyHelloWorld::*)(eng::Ref*);
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1);
    // Creates an item that calls the given member function and adds it to the one shared menu. The
    // item is returned so the caller can keep it for later enabling or moving.
    auto add = [this, menu](const char* normal, const char* pressed, Tap tap, Vec2 at, bool shown) {
        auto* item = eng::MenuItemImage::create(normal, pressed, [this, tap](eng::Ref* s) { (this->*tap)(s); });
        item->setPosition(at);
        item->setVisible(shown);
        menu->addChild(item);
        return item;
    };
    auto hidden = [this, &add](const char* normal, const char* pressed, Tap tap, float fx, float fy) {
        // ofVisible leaves the visible origin out, so it is added here for the menu's buttons.
        const Vec2 o = origin();
        return add(normal, pressed, tap, o + ofVisible(fx, fy), false);
    };

    // Created at 0,0 first, because its final place depends on its own size, known only once the
    // picture is loaded.
    eng::MenuItemImage* close = add("CloseNormal.png", "CloseSelected.png", &MyHelloWorld::menuCloseCallback, Vec2(), true);
    const eng::Size cs = close->getContentSize();
    // Half its size in from the right and bottom edges, so the whole picture fits in the corner.
    close->setPosition(origin() + Vec2(visible().width - cs.width / 2, cs.height / 2));

    // The menu belongs to the layer and not to the panel, so the panel's position is added. The
    // offset inside the panel is 377 across and 336 up.
    const Vec2 startAt = panel->getPosition() + Vec2(0.58f * 650, 0.42f * 800);
    startButton = add("start button.png", "start button.png", &MyHelloWorld::layerchange_button, startAt, true);
    bottomButton = hidden("collect egg.png", "play.png", &MyHelloWorld::BottomButton, 0.7f, 0.2f);
    coinStartButton = hidden("collect egg.png", "play.png", &MyHelloWorld::randonButton1, 0.5f, 0.8f);
    coinStopButton = hidden("collect egg.png", "play.png", &MyHelloWorld::randonButton2, 0.8f, 0.8f);
    falseButton = hidden("collect egg.png", "play.png", &MyHelloWorld::falsebutton, 0.3f, 0.2f);
    leftButton = hidden("collect egg.png", "play.png", &MyHelloWorld::LeftButton, 0.1f, 0.2f);
    clockStartButton = hidden("AB.png", "player4.png", &MyHelloWorld::timestarting, 0.3f, 0.5f);
    clockPauseButton = hidden("Pause-button1.png", "player5.png", &MyHelloWorld::timepauseing, 0.8f, 0.5f);
    storedClockStartButton = hidden("AB.png", "player4.png", &MyHelloWorld::timestarting_default, 0.3f, 0.5f);
    storedClockPauseButton = hidden("Pause-button1.png", "player5.png", &MyHelloWorld::timepauseing_default, 0.8f, 0.5f);
    counterButton = hidden("6.png", "3.png", &MyHelloWorld::levelupdate_func, 0.3f, 0.5f);
    slideButton = hidden("bigcoin.png", "3.png", &MyHelloWorld::repleacescene_change, 0.7f, 0.5f);
}

// ---------------------------------------------------------------- buttons

void MyHelloWorld::menuCloseCallback(eng::Ref*) { eng::Director::getInstance()->end(); }

void MyHelloWorld::layerchange_button(eng::Ref*) { eng::Director::getInstance()->replaceScene(LeaderBoard::createScene()); }

// Stops the ticks that LeftButton started. Eggs already on screen and the counters stay as they
// are, so a new start carries on from there.
void MyHelloWorld::BottomButton(eng::Ref*) { unschedule(kEggKey); }

// A drop takes 1.24 s in all, so it is over before the next one begins 2 s after it.
void MyHelloWorld::randonButton1(eng::Ref*) { schedule([this](float dt) { randonButton(dt); }, 2.0f, kCoinKey); }

// Prevents further drops; one already falling runs to its end, because its sequence is an action
// and not part of the schedule.
void MyHelloWorld::randonButton2(eng::Ref*) { unschedule(kCoinKey); }

void MyHelloWorld::falsebutton(eng::Ref*) {}

void MyHelloWorld::LeftButton(eng::Ref*) { schedule([this](float dt) { UpButton(dt); }, 1.0f, kEggKey); }

void MyHelloWorld::timestarting(eng::Ref*) { schedule([this](float dt) { timerfunction(dt); }, 1.0f, kClockKey); }

void MyHelloWorld::timepauseing(eng::Ref*) { pauseClock(false); }

void MyHelloWorld::timestarting_default(eng::Ref*) {
    schedule([this](float dt) { timerfunction_default(dt); }, 1.0f, kStoredClockKey);
}

void MyHelloWorld::timepauseing_default(eng::Ref*) { pauseClock(true); }

void MyHelloWorld::pauseClock(bool stored) {
    // A reference, so setting it below changes the member of the chosen clock.
    bool& paused = stored ? storedClockPaused : clockPaused;
    // Null until the clock has completed its first minute, hence the test before pausing.
    eng::ProgressTimer* ring = stored ? storedClockRing.get() : clockRing.get();
    if (!paused) {
        if (ring) ring->pause();
        paused = true;
    }
    // Done even when the clock is already paused. The counted time stays, and the next tick after
    // a restart clears the flag and resumes the ring.
    unschedule(stored ? kStoredClockKey : kClockKey);
}

void MyHelloWorld::levelupdate_func(eng::Ref*) {
    // Raised before it is stored, then read back, so the label shows what the store holds.
    store()->setIntegerForKey("scene_label_value", ++labelValue);
    labelValueRead = store()->getIntegerForKey("scene_label_value", 0);
    valueLabel->setString(num(labelValueRead));
}

void MyHelloWorld::repleacescene_change(eng::Ref*) {
    // Both buttons are disabled for the slide, so neither the counter nor a second slide can start
    // before the scene changes.
    counterButton->setEnabled(false);
    slideButton->setEnabled(false);
    // One and a half visible widths from the origin lies beyond the right edge, so the button
    // leaves the screen. The scene changes at 1.6 s, just after the move of 1.5 s.
    slideButton->runAction(eng::MoveTo::create(1.5f, origin() + ofVisible(1.5f, 0.5f)));
    runAction(eng::Sequence::create(eng::DelayTime::create(1.6f), eng::CallFunc::create([this] {
        eng::Director::getInstance()->replaceScene(LeaderBoard::createScene());
        counterButton->setEnabled(true);
        slideButton->setEnabled(true);
    })));
}

// ---------------------------------------------------------------- the falling coin

void MyHelloWorld::randonButton(float) {
    // One drop in four steps: create the coin, wait out its fall, remove it, count it, and free
    // the start button. The wait of 1.2 s must match the duration of the move in rendomballButton;
    // a shorter wait would remove the coin in mid-air.
    runAction(eng::Sequence::create(eng::CallFunc::create([this] { rendomballButton(); }), eng::DelayTime::create(1.2f),
                                    eng::CallFunc::create([this] { rendomballButton1(); }), eng::DelayTime::create(0.02f),
                                    eng::CallFunc::create([this] { rendomballButton2(); }), eng::DelayTime::create(0.02f),
                                    eng::CallFunc::create([this] { rendomballButton3(); })));
}

void MyHelloWorld::rendomballButton() {
    // Stays disabled until the last step of the drop enables it again.
    coinStartButton->setEnabled(false);
    coinDigit = int(eng::sys::lrand48() % 10);
    const float x = float(coinDigit) / 10;
    // Digits 3 to 9 give columns 0.3 to 0.9. The digits 0, 1 and 2 would fall further left and are
    // sent to 0.4, so that column comes up for four digits out of ten.
    coinX = x >= 0.3f && x <= 0.9f ? x : 0.4f;
    eng::Sprite* coin = eng::Sprite::create("bigcoin.png");
    coin->setPosition(ofVisible(coinX, 0.96f));
    addChild(coin);
    coin->runAction(eng::MoveTo::create(1.2f, ofVisible(coinX, 0.02f)));
    // Remembered for the removal step, which runs later from another callback.
    fallingCoin = coin;
}

void MyHelloWorld::rendomballButton1() {
    if (fallingCoin) fallingCoin->removeFromParent();
}

// The same counter that UpButton advances, so with both demos running a fallen coin also brings
// the next egg nearer.
void MyHelloWorld::rendomballButton2() { valueLabel->setString(num(++tickCount)); }

void MyHelloWorld::rendomballButton3() { coinStartButton->setEnabled(true); }

// ---------------------------------------------------------------- the egg row

void MyHelloWorld::UpButton(float) {
    // Shows the count as it stood before this tick changes it.
    valueLabel->setString(num(tickCount));
    // Left to itself the count climbs from 0 to 5 in five ticks, and the sixth adds an egg and
    // starts again from 0.
    if (tickCount == 5) {
        tickCount = 0;
        if (eggStep >= 1 && eggStep <= 4) {
            eng::Sprite* egg = eng::Sprite::create("collect egg.png");
            egg->setPosition(ofVisible(eggX, 0.9f));
            addChild(egg);
            eggs_.emplace_back(egg);
            // The step moves on after the egg is placed, so eggX already holds the next place.
            // From step 2 it goes to 3 and eggX becomes 0.6. After the fourth egg the step is 5,
            // which means the row is full.
            ++eggStep;
            eggX = 0.2f * float(eggStep);
        } else if (eggStep == 5) {
            eggStep = 1;
            eggStepWidth = eggX = 0.2f;
        }
        // The tick that resets the count does not also raise it.
        return;
    }
    // On the tick after the fourth egg the row is full and the count is still 0, so the eggs are
    // cleared and the next row starts at 0.2. With no coin falling in between, a full row stands
    // for one tick.
    if (eggStep == 5 && tickCount == 0) {
        // The references are tested before use, then dropped together, so the next row starts from
        // an empty list.
        for (auto& egg : eggs_)
            if (egg) egg->removeFromParent();
        eggs_.clear();
        eggStep = 1;
        eggStepWidth = eggX = 0.2f;
    }
    // Reached also right after a row is cleared, so that tick already counts towards the next egg.
    ++tickCount;
}

// ---------------------------------------------------------------- the clocks

eng::ProgressTimer* MyHelloWorld::newRing() {
    // Returns a ring already added to the layer. Taking down an earlier ring and setting the
    // percentage are left to the caller.
    auto* ring = eng::ProgressTimer::create(eng::Sprite::create("AB.png"));
    ring->setType(eng::ProgressTimer::Type::RADIAL);
    ring->setPosition(ofVisible(0.7f, 0.9f));
    addChild(ring, 0);
    return ring;
}

void MyHelloWorld::timerfunction(float) { clockTick(false); }

void MyHelloWorld::timerfunction_default(float) { clockTick(true); }

void MyHelloWorld::clockTick(bool stored) {
    // References to the chosen clock's flag and ring, so one body serves both clocks. The counters
    // below are shared, which means that running both clocks advances the same time twice a
    // second.
    bool& paused = stored ? storedClockPaused : clockPaused;
    eng::Weak<eng::ProgressTimer>& ring = stored ? storedClockRing : clockRing;
    // Until the first full minute there is no ring, and the seconds label is never built: the
    // tick leaves what is missing alone.
    if (paused) {
        if (ring) ring->resume();
        paused = false;
    }
    // Aims for empty in the seconds that are left: with 45 read, the ring gets 15 s. secondsRead
    // is refreshed by the stored clock alone.
    if (ring) ring->runAction(eng::ProgressTo::create(float(kMinute - secondsRead), 0));
    // The 60th tick takes the count from 59 to 60, which completes a minute. It is wrapped to 0
    // before it is stored, so "key_sec" receives 0 to 59.
    const bool minute = ++clockSeconds > kMinute - 1;
    if (minute) clockSeconds = 0;
    if (stored) {
        store()->setIntegerForKey("key_sec", clockSeconds);
        secondsRead = store()->getIntegerForKey("key_sec", 0);
        layout::setCount(secondsLabel, secondsRead);
    } else if (minute) {
        layout::setCount(secondsLabel, 0);
    }
    // Everything below runs once a minute: a new ring, then the carry into minutes and hours.
    if (!minute) return;

    if (stored && ring) ring->removeFromParent();
    eng::ProgressTimer* fresh = newRing();
    // Points the clock's own reference at the new ring, so later ticks and pauses act on this one.
    ring = fresh;
    if (stored) {
        // Starts full and empties over the coming minute: the seconds have just wrapped, so the
        // duration is 60 - 0 = 60 s.
        fresh->setPercentage(100);
        fresh->runAction(eng::ProgressTo::create(float(kMinute - secondsRead), 0));
    }

    // An ordinary minute ends here: going from 12 to 13, the caption becomes "13:" and the hours
    // are left alone.
    if (++clockMinutes < kMinute) {
        if (stored) {
            store()->setIntegerForKey("key_min", clockMinutes);
            minutesRead = store()->getIntegerForKey("key_min", 0);
        }
        captionLabel->setString(num(stored ? minutesRead : clockMinutes) + ":");
        return;
    }
    // The 60th minute carries: minutes return to 0 and the hour goes up by one, with 23 followed
    // by 0.
    clockMinutes = 0;
    if (stored) store()->setIntegerForKey("key_min", 0);
    captionLabel->setString("0:");
    if (++clockHours >= 24) clockHours = 0;
    if (stored) {
        // Stored after the wrap, so "key_hour" receives 0 to 23. The label then shows the value
        // read back.
        store()->setIntegerForKey("key_hour", clockHours);
        hoursRead = store()->getIntegerForKey("key_hour", 0);
        valueLabel->setString(num(hoursRead));
    } else {
        valueLabel->setString(num(clockHours) + ":");
    }
}
