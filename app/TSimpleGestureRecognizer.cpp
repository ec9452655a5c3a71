/*
 * Turns raw touch callbacks into gesture events. A touch takes one of two finger slots when it
 * begins; moves update the slot and drive pan, pinch and rotation at once; the lift of a lone
 * first finger is judged as tap, double tap or swipe from its duration and whether it strayed.
 * Long press and the delayed single tap come from scheduler timers instead, and flags decide
 * whether a timer that runs out still counts. A continuing gesture keeps one object, and so one
 * id, across its events.
 */
#include "app/TSimpleGestureRecognizer.h"

#include <cmath>

#include "engine/director.h"
#include "engine/sys.h"

namespace {
constexpr const char* kLongPressKey = "gesture.longPress";
constexpr const char* kDelayedTapKey = "gesture.delayedTap";
// Two taps further apart than this (squared design units) are no double tap.
constexpr float kDoubleTapDistanceSq = 400;

double wallSeconds() {
    const eng::sys::TimeVal t = eng::sys::gettimeofday();
    return double(t.sec) + double(t.usec) / 1e6;
}

// Stays squared to match the limit it is compared with: an offset of (12, 16) gives 144 + 256 =
// 400, which is already too far because the comparison is strict.
float distanceSq(eng::Vec2 a, eng::Vec2 b) {
    const eng::Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

// Degrees turned from `from` to `to` about the centre, clockwise on screen positive.
float turnDegrees(eng::Vec2 centre, eng::Vec2 from, eng::Vec2 to) {
    const eng::Vec2 a = from - centre, b = to - centre;
    // The cross product gives the sign and the dot product the quadrant, so the result covers a
    // half turn either way. From (1, 0) to (0, 1) about the origin is +90 here and -90 once
    // negated.
    const float counterClockwise = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
    return -counterClockwise * 180.0f / float(M_PI);
}

eng::Scheduler* scheduler() { return eng::Director::getInstance()->getScheduler(); }
}  // namespace

void TSimpleGestureRecognizer::Finger::follow(eng::Touch* t) {
    touch = t;
    start = previous = current = t->getLocation();
    moved = false;
}

// Any move event sets the flag, however short the step, and that alone rules out a long press for
// this finger.
void TSimpleGestureRecognizer::Finger::moveTo(eng::Vec2 p) {
    moved = true;
    previous = current;
    current = p;
}

TSimpleGestureRecognizer* TSimpleGestureRecognizer::create() { return eng::createWith<TSimpleGestureRecognizer>(); }

// The timer callbacks hold a bare pointer to this object, so they must not outlive it.
TSimpleGestureRecognizer::~TSimpleGestureRecognizer() { scheduler()->unscheduleAll(this); }

bool TSimpleGestureRecognizer::init() {
    if (!TGestureRecognizer::init()) return false;
    first_ = Finger();
    second_ = Finger();
    tapCandidate_ = longPressPending_ = delayedTapArmed_ = false;
    pendingTap_.reset();
    pan_.reset();
    pinch_.reset();
    rotation_.reset();
    return true;
}

// The old timer is removed first, so the delay counts from the latest call. Separate keys let the
// long press and the delayed tap wait side by side.
void TSimpleGestureRecognizer::arm(const std::string& key, float delay, void (TSimpleGestureRecognizer::*fire)()) {
    scheduler()->unschedule(this, key);
    scheduler()->schedule(this, key, [this, fire](float) { (this->*fire)(); }, 0, 0, delay);
}

TGestureTap* TSimpleGestureRecognizer::newTap(int clicks, eng::Vec2 location) const {
    TGestureTap* tap = TGestureTap::create();
    tap->setID(nextId(getLastTapID()));
    tap->setNumClicks(clicks);
    tap->setLocation(location);
    return tap;
}

bool TSimpleGestureRecognizer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Only a touch that finds the first slot free starts the clock and the tap and long press
    // checks. A second finger is merely followed, and a third is ignored.
    if (first_.touch) {
        if (!second_.touch) second_.follow(touch);
        return false;
    }
    first_.follow(touch);
    beginTime_ = endTime_ = wallSeconds();
    tapCandidate_ = true;
    longPressPending_ = false;
    if (getLongPressEnabled()) {
        arm(kLongPressKey, getLongPressThreshold(), &TSimpleGestureRecognizer::longPressTimer);
        longPressPending_ = true;
    }
    return false;
}

void TSimpleGestureRecognizer::longPressTimer() {
    // A lift clears the flag but leaves the timer scheduled, so a late call has to be turned away
    // here.
    if (!longPressPending_ || !first_.touch || first_.moved) return;
    longPressPending_ = false;
    eng::Ptr<TGestureLongPress> press = TGestureLongPress::create();
    press->setID(nextId(getLastLongPressID()));
    press->setLocation(first_.start);
    press->setThreshold(getLongPressThreshold());
    fireLongPressEvent(press);
}

void TSimpleGestureRecognizer::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (touch == first_.touch.get()) {
        first_.moveTo(touch->getLocation());
        // The step runs from the previous event, not from the touch-down. With a tolerance of 10,
        // several steps of 3 leave the touch a tap candidate, while a single step of 11 ends that
        // for good.
        const eng::Vec2 step = first_.current - first_.previous;
        const eng::Vec2 tolerance = getTapFingerMoveTolerance();
        if ((getTapEnabled() || getDoubleTapEnabled()) && tapCandidate_ &&
            (std::fabs(step.x) > tolerance.x || std::fabs(step.y) > tolerance.y))
            tapCandidate_ = false;
        // A second finger pauses the pan without ending it: pan_ is kept, so once that finger
        // lifts the pan goes on under the same id.
        if (getPanEnabled() && !second_.touch) {
            if (!pan_) {
                pan_ = TGesturePan::create();
                pan_->setID(nextId(getLastPanID()));
            }
            pan_->setLocation(first_.current);
            pan_->setTranslation(step);
            firePanEvent(pan_);
        }
    } else if (touch == second_.touch.get()) {
        second_.moveTo(touch->getLocation());
    } else {
        return;
    }
    if (first_.touch && second_.touch && first_.moved && second_.moved) twoFingerMoved();
}

void TSimpleGestureRecognizer::twoFingerMoved() {
    const eng::Vec2 startMid = (first_.start + second_.start) * 0.5f;
    const float s = first_.start.distance(second_.start);
    const float c = first_.current.distance(second_.current);
    // Fingers that start or meet at one point give no ratio.
    if (s == 0 || c == 0) return;
    // Relative change of the finger distance since touch-down. From 100 to 125 apart, s / c is 0.8
    // and d is 0.2, while the reported scale c / s is 1.25. Pinch needs d above its tolerance and
    // rotation needs it below its own, so one move can report both if the two ranges overlap.
    const float d = std::fabs(s / c - 1);

    if (getPinchEnabled() && d > getPinchFingersDistanceChangeTolerance()) {
        if (!pinch_) {
            pinch_ = TGesturePinch::create();
            pinch_->setID(nextId(getLastPinchID()));
            pinch_->setLocation(startMid);
        }
        pinch_->setScale(c / s);
        firePinchEvent(pinch_);
    }
    if (getRotationEnabled() && d < getRotationFingersDistanceChangeTolerance()) {
        if (!rotation_) {
            rotation_ = TGestureRotation::create();
            rotation_->setID(nextId(getLastRotationID()));
            rotation_->setLocation(startMid);
        }
        const eng::Vec2 centre = rotation_->getLocation();
        const float a = turnDegrees(centre, first_.start, first_.current);
        const float b = turnDegrees(centre, second_.start, second_.current);
        // Both angles are measured from the touch-down points, so this is the total turn, not a
        // step. The finger that turned further wins with its sign kept: -30 and 20 give -30.
        rotation_->setRotation(std::fabs(a) >= std::fabs(b) ? a : b);
        fireRotationEvent(rotation_);
    }
}

void TSimpleGestureRecognizer::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (touch == first_.touch.get()) {
        longPressPending_ = false;
        // Lifted while the second finger is down: the first is let go all the same, so the next
        // touch starts afresh instead of being taken for a second finger.
        if (!second_.touch) firstFingerLifted(touch->getLocation());
    }
    letGo(touch);
}

void TSimpleGestureRecognizer::letGo(eng::Touch* touch) {
    // The gestures the finger took part in end with it, so the next ones get ids and centres of
    // their own.
    if (touch == first_.touch.get()) {
        first_.touch.reset();
        longPressPending_ = false;
        pan_.reset();
    } else if (touch == second_.touch.get()) {
        second_.touch.reset();
    } else {
        return;
    }
    pinch_.reset();
    rotation_.reset();
}

void TSimpleGestureRecognizer::firstFingerLifted(eng::Vec2 location) {
    first_.current = location;
    endTime_ = wallSeconds();
    const double held = endTime_ - beginTime_;

    if ((getTapEnabled() || getDoubleTapEnabled()) && tapCandidate_) {
        eng::Ptr<TGestureTap> pending = pendingTap_;
        const double pendingTime = pendingTapTime_;
        // Cleared before judging, so a waiting tap is paired with at most one later touch, even if
        // that touch proves too slow to be a tap.
        pendingTap_.reset();
        const bool quick = held < getTapThreshold();
        // The gap runs from the lift of the earlier tap to the touch-down of this one, so the time
        // this finger is held does not count against the interval.
        const bool isDouble = quick && getDoubleTapEnabled() && pending &&
                              beginTime_ - pendingTime < getDoubleTapInterval() &&
                              distanceSq(pending->getLocation(), first_.start) < kDoubleTapDistanceSq;
        // A tap still waiting to be reported that this touch does not complete is reported now,
        // not dropped with the wait it shares with the new one.
        if (pending && !isDouble && delayedTapArmed_) {
            delayedTapArmed_ = false;
            scheduler()->unschedule(this, kDelayedTapKey);
            fireTapEvent(pending);
        }
        if (!quick) return;

        eng::Ptr<TGestureTap> single = newTap(1, first_.start);
        if (getTapEnabled()) {
            const bool waitForDouble = getTapRequiresDoubleTapRecognitionToFail();
            if (isDouble) {
                // Without waiting, a double tap is reported as click counts 1, 1, 2, the first
                // from the earlier lift. With waiting, only the 2 is sent.
                if (!waitForDouble) fireTapEvent(single);
                eng::Ptr<TGestureTap> twice = newTap(2, single->getLocation());
                fireTapEvent(twice);
            } else if (getDoubleTapEnabled() && waitForDouble) {
                arm(kDelayedTapKey, getDoubleTapInterval(), &TSimpleGestureRecognizer::delayedTapTimer);
                delayedTapArmed_ = true;
            } else {
                fireTapEvent(single);
            }
        }
        // A completed double tap is not remembered, so a third quick tap starts a new sequence
        // instead of making a second double.
        if (getDoubleTapEnabled() && !isDouble) {
            pendingTap_ = single;
            pendingTapTime_ = endTime_;
        }
    } else if (getSwipeEnabled() && held < getSwipeThreshold()) {
        eng::Ptr<TGestureSwipe> swipe = TGestureSwipe::create();
        swipe->setID(nextId(getLastSwipeID()));
        swipe->setLocation(first_.start);
        swipe->setEndLocation(first_.current);
        swipe->setDuration(float(held));
        fireSwipeEvent(swipe);
    }
}

void TSimpleGestureRecognizer::delayedTapTimer() {
    if (!delayedTapArmed_) return;
    delayedTapArmed_ = false;
    eng::Ptr<TGestureTap> tap = pendingTap_;
    // Null when a double tap has used up the waiting tap, since that path leaves this timer
    // running.
    if (tap) fireTapEvent(tap);
}

void TSimpleGestureRecognizer::onTouchCancelled(eng::Touch* touch, eng::Event*) {
    // As a lift that reports nothing.
    letGo(touch);
}
