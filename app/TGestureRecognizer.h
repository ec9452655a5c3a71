#pragma once
// The recognizer's settings and the firing of gestures to its handler; a concrete recognizer
// turns touches into gestures.

#include "app/TGesture.h"
#include "engine/base.h"
#include "engine/ref.h"

namespace eng {
class Event;
class Touch;
}  // namespace eng

class TGestureRecognizer : public eng::Ref {
public:
    ~TGestureRecognizer() override = default;

    virtual bool getTapEnabled() const { return tapEnabled_; }
    virtual void setTapEnabled(bool on) { tapEnabled_ = on; }
    virtual bool getDoubleTapEnabled() const { return doubleTapEnabled_; }
    virtual void setDoubleTapEnabled(bool on) { doubleTapEnabled_ = on; }
    virtual bool getLongPressEnabled() const { return longPressEnabled_; }
    virtual void setLongPressEnabled(bool on) { longPressEnabled_ = on; }
    virtual bool getPanEnabled() const { return panEnabled_; }
    virtual void setPanEnabled(bool on) { panEnabled_ = on; }
    virtual bool getPinchEnabled() const { return pinchEnabled_; }
    virtual void setPinchEnabled(bool on) { pinchEnabled_ = on; }
    virtual bool getRotationEnabled() const { return rotationEnabled_; }
    virtual void setRotationEnabled(bool on) { rotationEnabled_ = on; }
    virtual bool getSwipeEnabled() const { return swipeEnabled_; }
    virtual void setSwipeEnabled(bool on) { swipeEnabled_ = on; }
    /// A single move larger than this in x or in y ends a tap (design units).
    virtual eng::Vec2 getTapFingerMoveTolerance() const { return tapMoveTolerance_; }
    virtual void setTapFingerMoveTolerance(const eng::Vec2& t) { tapMoveTolerance_ = t; }
    /// A tap is released within this many seconds of going down.
    virtual float getTapThreshold() const { return tapThreshold_; }
    virtual void setTapThreshold(float seconds) { tapThreshold_ = seconds; }
    /// Seconds from a tap's release to the next touch's begin for a double tap.
    virtual float getDoubleTapInterval() const { return doubleTapInterval_; }
    virtual void setDoubleTapInterval(float seconds) { doubleTapInterval_ = seconds; }
    /// Seconds a still finger is held before a long press.
    virtual float getLongPressThreshold() const { return longPressThreshold_; }
    virtual void setLongPressThreshold(float seconds) { longPressThreshold_ = seconds; }
    /// On: a single tap waits a double-tap interval and is dropped when it becomes a double tap.
    virtual bool getTapRequiresDoubleTapRecognitionToFail() const { return tapRequiresDoubleTapFail_; }
    virtual void setTapRequiresDoubleTapRecognitionToFail(bool on) { tapRequiresDoubleTapFail_ = on; }
    /// Rotation is reported while |start distance / current distance - 1| stays below this.
    virtual float getRotationFingersDistanceChangeTolerance() const { return rotationTolerance_; }
    virtual void setRotationFingersDistanceChangeTolerance(float t) { rotationTolerance_ = t; }
    /// Pinch is reported once |start distance / current distance - 1| exceeds this.
    virtual float getPinchFingersDistanceChangeTolerance() const { return pinchTolerance_; }
    virtual void setPinchFingersDistanceChangeTolerance(float t) { pinchTolerance_ = t; }
    /// A flick released within this many seconds is a swipe.
    virtual float getSwipeThreshold() const { return swipeThreshold_; }
    virtual void setSwipeThreshold(float seconds) { swipeThreshold_ = seconds; }

    /// Ids of the last gesture fired of each kind; -1 before the first.
    virtual int getLastTapID() const { return lastTapId_; }
    virtual int getLastLongPressID() const { return lastLongPressId_; }
    virtual int getLastPanID() const { return lastPanId_; }
    virtual int getLastPinchID() const { return lastPinchId_; }
    virtual int getLastRotationID() const { return lastRotationId_; }
    virtual int getLastSwipeID() const { return lastSwipeId_; }

    /// Not owned; null fires to no one.
    virtual TGestureHandler* getGestureHandler() const { return handler_; }
    virtual void setGestureHandler(TGestureHandler* handler) { handler_ = handler; }

    /// Every setting back to its default and the last ids to -1.
    virtual bool init();

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event) = 0;
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event) = 0;
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event) = 0;
    virtual void onTouchCancelled(eng::Touch* touch, eng::Event* event) = 0;

    /// Each records the gesture's id as the last of its kind, then hands it to the handler.
    virtual void fireTapEvent(TGestureTap* gesture);
    virtual void fireLongPressEvent(TGestureLongPress* gesture);
    virtual void firePanEvent(TGesturePan* gesture);
    virtual void firePinchEvent(TGesturePinch* gesture);
    virtual void fireRotationEvent(TGestureRotation* gesture);
    virtual void fireSwipeEvent(TGestureSwipe* gesture);

protected:
    TGestureRecognizer() = default;
    /// The id of a new gesture after the last one fired: last + 1, never below 0.
    static int nextId(int lastId) { return lastId + 1 < 0 ? 0 : lastId + 1; }

private:
    bool tapEnabled_ = true;
    bool doubleTapEnabled_ = true;
    bool longPressEnabled_ = true;
    bool panEnabled_ = true;
    bool pinchEnabled_ = true;
    bool rotationEnabled_ = true;
    bool swipeEnabled_ = true;
    eng::Vec2 tapMoveTolerance_{10, 10};
    float tapThreshold_ = 1.0f;
    float doubleTapInterval_ = 0.3f;
    float longPressThreshold_ = 0.05f;
    bool tapRequiresDoubleTapFail_ = true;
    float rotationTolerance_ = 0.5f;
    float pinchTolerance_ = 0.1f;
    float swipeThreshold_ = 0.3f;
    int lastTapId_ = -1;
    int lastLongPressId_ = -1;
    int lastPanId_ = -1;
    int lastPinchId_ = -1;
    int lastRotationId_ = -1;
    int lastSwipeId_ = -1;
    TGestureHandler* handler_ = nullptr;
};
