#pragma once
// The gestures a recognizer reports, and the handler that receives them. Locations are design
// units; times are seconds.

#include "engine/base.h"
#include "engine/ref.h"

class TGesture : public eng::Ref {
public:
    bool init() { return true; }
    int getID() const { return id_; }
    void setID(int id) { id_ = id; }
    eng::Vec2 getLocation() const { return location_; }
    void setLocation(const eng::Vec2& location) { location_ = location; }

private:
    int id_ = 0;
    eng::Vec2 location_;
};

class TGestureTap : public TGesture {
public:
    static TGestureTap* create() { return eng::createWith<TGestureTap>(); }
    /// 1 for a tap, 2 for a double tap.
    int getNumClicks() const { return clicks_; }
    void setNumClicks(int clicks) { clicks_ = clicks; }

private:
    int clicks_ = 1;
};

class TGestureLongPress : public TGesture {
public:
    static TGestureLongPress* create() { return eng::createWith<TGestureLongPress>(); }
    /// Seconds the finger was held.
    float getThreshold() const { return threshold_; }
    void setThreshold(float seconds) { threshold_ = seconds; }

private:
    float threshold_ = 0;
};

class TGesturePan : public TGesture {
public:
    static TGesturePan* create() { return eng::createWith<TGesturePan>(); }
    /// The finger's last move.
    eng::Vec2 getTranslation() const { return translation_; }
    void setTranslation(const eng::Vec2& t) { translation_ = t; }

private:
    eng::Vec2 translation_;
};

class TGesturePinch : public TGesture {
public:
    static TGesturePinch* create() { return eng::createWith<TGesturePinch>(); }
    /// Current finger distance over the starting one.
    float getScale() const { return scale_; }
    void setScale(float scale) { scale_ = scale; }

private:
    float scale_ = 1;
};

class TGestureRotation : public TGesture {
public:
    static TGestureRotation* create() { return eng::createWith<TGestureRotation>(); }
    /// Degrees since the fingers went down, positive clockwise on screen (as node rotations).
    float getRotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }

private:
    float rotation_ = 0;
};

class TGestureSwipe : public TGesture {
public:
    static TGestureSwipe* create() { return eng::createWith<TGestureSwipe>(); }
    /// The location is where the finger went down; this is where it was lifted.
    eng::Vec2 getEndLocation() const { return end_; }
    void setEndLocation(const eng::Vec2& end) { end_ = end; }
    /// Seconds from down to up.
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }

private:
    eng::Vec2 end_;
    float duration_ = 0;
};

/// Receives every gesture a recognizer fires; the gesture object lives at least for the call.
class TGestureHandler {
public:
    virtual ~TGestureHandler() = default;
    virtual void onGestureTap(TGestureTap* gesture) = 0;
    virtual void onGestureLongPress(TGestureLongPress* gesture) = 0;
    virtual void onGesturePan(TGesturePan* gesture) = 0;
    virtual void onGesturePinch(TGesturePinch* gesture) = 0;
    virtual void onGestureRotation(TGestureRotation* gesture) = 0;
    virtual void onGestureSwipe(TGestureSwipe* gesture) = 0;
};
