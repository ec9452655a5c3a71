#pragma once
// The concrete recognizer: at most two fingers, taps and double taps, long press, pan, pinch,
// rotation and swipe. Feed it from a touch listener that claims the touches (its touch began
// never claims); its timers run on the engine's scheduler and its times come from the wall clock.

#include <string>

#include "app/TGestureRecognizer.h"
#include "engine/event.h"

class TSimpleGestureRecognizer : public TGestureRecognizer {
public:
    static TSimpleGestureRecognizer* create();
    ~TSimpleGestureRecognizer() override;
    bool init() override;

    /// Returns false in every case.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    /// The fingers being followed (null when up).
    eng::Touch* getFirstTouch() const { return first_.touch.get(); }
    eng::Touch* getSecondTouch() const { return second_.touch.get(); }

private:
    struct Finger {
        eng::Ptr<eng::Touch> touch;
        eng::Vec2 start, previous, current;
        bool moved = false;
        void follow(eng::Touch* t);
        void moveTo(eng::Vec2 p);
    };

    /// One-shot timer on the scheduler; arming an armed one starts it again.
    void arm(const std::string& key, float delay, void (TSimpleGestureRecognizer::*fire)());
    void longPressTimer();
    void delayedTapTimer();
    void twoFingerMoved();
    /// The lift of a lone first finger: a tap, a double tap or a swipe.
    void firstFingerLifted(eng::Vec2 location);
    /// Stops following the finger, ending the gestures it took part in; other touches are ignored.
    void letGo(eng::Touch* touch);
    TGestureTap* newTap(int clicks, eng::Vec2 location) const;

    Finger first_, second_;
    double beginTime_ = 0, endTime_ = 0;
    bool tapCandidate_ = false;
    bool longPressPending_ = false;
    eng::Ptr<TGestureTap> pendingTap_;
    double pendingTapTime_ = 0;
    bool delayedTapArmed_ = false;
    eng::Ptr<TGesturePan> pan_;
    eng::Ptr<TGesturePinch> pinch_;
    eng::Ptr<TGestureRotation> rotation_;
};
