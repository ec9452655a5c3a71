/*
 * Holds the default settings of a gesture recognizer and delivers finished gestures to its
 * handler. A concrete recognizer builds a gesture and passes it to the matching fire method, which
 * notes the id and then calls the handler if one is set.
 */
#include "app/TGestureRecognizer.h"

// Repeats the member initializers of the header, so a changed default must be changed in both
// places. It also clears the handler: call setGestureHandler after init, not before.
bool TGestureRecognizer::init() {
    tapEnabled_ = doubleTapEnabled_ = longPressEnabled_ = panEnabled_ = true;
    pinchEnabled_ = rotationEnabled_ = swipeEnabled_ = true;
    tapMoveTolerance_ = eng::Vec2(10, 10);
    tapThreshold_ = 1.0f;
    doubleTapInterval_ = 0.3f;
    longPressThreshold_ = 0.05f;
    tapRequiresDoubleTapFail_ = true;
    rotationTolerance_ = 0.5f;
    pinchTolerance_ = 0.1f;
    swipeThreshold_ = 0.3f;
    // With -1 as the last id, nextId gives 0 for the first gesture of each kind.
    lastTapId_ = lastLongPressId_ = lastPanId_ = lastPinchId_ = lastRotationId_ = lastSwipeId_ = -1;
    handler_ = nullptr;
    return true;
}

void TGestureRecognizer::fireTapEvent(TGestureTap* gesture) {
    // Recorded before the handler runs, so a handler that asks for the last id gets that of the
    // gesture it is handling. The other fire methods keep this order.
    lastTapId_ = gesture->getID();
    if (handler_) handler_->onGestureTap(gesture);
}

void TGestureRecognizer::fireLongPressEvent(TGestureLongPress* gesture) {
    lastLongPressId_ = gesture->getID();
    if (handler_) handler_->onGestureLongPress(gesture);
}

void TGestureRecognizer::firePanEvent(TGesturePan* gesture) {
    lastPanId_ = gesture->getID();
    if (handler_) handler_->onGesturePan(gesture);
}

void TGestureRecognizer::firePinchEvent(TGesturePinch* gesture) {
    lastPinchId_ = gesture->getID();
    if (handler_) handler_->onGesturePinch(gesture);
}

void TGestureRecognizer::fireRotationEvent(TGestureRotation* gesture) {
    lastRotationId_ = gesture->getID();
    if (handler_) handler_->onGestureRotation(gesture);
}

void TGestureRecognizer::fireSwipeEvent(TGestureSwipe* gesture) {
    // Recorded even without a handler, so numbering goes on: after id 4, nextId gives 5.
    lastSwipeId_ = gesture->getID();
    if (handler_) handler_->onGestureSwipe(gesture);
}
