#pragma once
// Actions: interval and instant actions, composites and eases, and the manager that steps them.
// Position actions are relative (concurrent moves add up); absolute properties go last-wins.
// Every interval action ends exactly on its end value.

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/base.h"
#include "engine/ref.h"

namespace eng {

class Node;

/// Targets of progress actions (progress timers).
class PercentageTarget {
public:
    virtual ~PercentageTarget() = default;
    virtual float getPercentage() const = 0;
    virtual void setPercentage(float p) = 0;
};

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    /// Captures the start state; called when the action first steps (or when a composite reaches it).
    virtual void startWithTarget(Node* target);
    /// Advances by dt. Returns the time left over when the action completed in this step, else -1.
    virtual double step(double dt) = 0;
    virtual bool isDone() const { return done_; }
    /// Called once when the action is removed from the manager or its composite stops it.
    virtual void stop();
    /// The node that was last started; null before start.
    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    /// Total duration in seconds (instant = 0, forever = infinity).
    virtual double getDuration() const { return 0; }
    bool isStopped() const { return stopped_; }
    bool isStarted() const { return started_; }

protected:
    Node* target_ = nullptr;
    int tag_ = INVALID_TAG;
    bool done_ = false;
    bool stopped_ = false;
    bool started_ = false;
};

/// Base of timed actions: update(t) with t on [0, 1]; t = 1 exactly on the completing step.
class ActionInterval : public Action {
public:
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    double getDuration() const override { return duration_; }
    double getElapsed() const { return elapsed_; }
    /// Applies progress t (eased callers may pass values outside [0, 1]).
    virtual void update(float t) = 0;

protected:
    explicit ActionInterval(double duration) : duration_(duration < 0 ? 0 : duration) {}
    double duration_;
    double elapsed_ = 0;
};

/// Base of instant actions: execute() in their first step.
class ActionInstant : public Action {
public:
    double step(double dt) override;
    virtual void execute() = 0;
};

// ---------------------------------------------------------------- interval actions

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float d, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(float d, const Vec2& delta) : ActionInterval(d), delta_(delta) {}
    /// The offset from the start point at progress t.
    virtual Vec2 offsetAt(float t) const { return delta_ * t; }
    Vec2 delta_;
    Vec2 start_;
    Vec2 lastSet_;   // where this action last left the node
    Vec2 others_;    // what code and other actions moved the node by since the start
    Vec2 exactEnd_;  // start + the whole offset (the target itself for the -to forms)
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float d, const Vec2& point);
    void startWithTarget(Node* target) override;

private:
    MoveTo(float d, const Vec2& point) : MoveBy(d, Vec2()), point_(point) {}
    Vec2 point_;
};

/// Straight move plus arcs: height * 4f(1-f), f = frac(t * jumps).
class JumpBy : public MoveBy {
public:
    static JumpBy* create(float d, const Vec2& delta, float height, int jumps);

protected:
    JumpBy(float d, const Vec2& delta, float height, int jumps) : MoveBy(d, delta), height_(height), jumps_(jumps) {}
    Vec2 offsetAt(float t) const override;
    float height_;
    int jumps_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float d, const Vec2& point, float height, int jumps);
    void startWithTarget(Node* target) override;

private:
    JumpTo(float d, const Vec2& point, float height, int jumps) : JumpBy(d, Vec2(), height, jumps), point_(point) {}
    Vec2 point_;
};

/// Relative path through absolute points, equal time per segment, end points repeated.
class CardinalSplineTo : public MoveBy {
public:
    static CardinalSplineTo* create(float d, const std::vector<Vec2>& points, float tension);
    void startWithTarget(Node* target) override;

protected:
    CardinalSplineTo(float d, const std::vector<Vec2>& points, float tension)
        : MoveBy(d, Vec2()), points_(points), tension_(tension) {}
    Vec2 offsetAt(float t) const override;
    Vec2 pointAt(float t) const;
    std::vector<Vec2> points_;
    float tension_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float d, float s) { return create(d, s, s); }
    static ScaleTo* create(float d, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

/// end = start x factor; (-1, 1) mirrors over time.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float d, float f) { return create(d, f, f); }
    static ScaleBy* create(float d, float fx, float fy);
    void startWithTarget(Node* target) override;

private:
    ScaleBy(float d, float fx, float fy) : ScaleTo(d, fx, fy), fx_(fx), fy_(fy) {}
    float fx_, fy_;
};

/// Shortest way; the final value is exactly the angle given.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float d, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo(float d, float angle) : ActionInterval(d), end_(angle) {}
    float start_ = 0, diff_ = 0, end_;
};

/// end = start + delta, not normalised.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float d, float delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy(float d, float delta) : ActionInterval(d), delta_(delta) {}
    float start_ = 0, delta_;
};

/// From the current opacity to a fixed one (fade-in 255, fade-out 0).
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float d, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float d, uint8_t o) : ActionInterval(d), end_(o) {}
    uint8_t start_ = 255, end_;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float d);

private:
    explicit FadeIn(float d) : FadeTo(d, 255) {}
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float d);

private:
    explicit FadeOut(float d) : FadeTo(d, 0) {}
};

/// From the current percentage of a progress timer.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float d, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTo(float d, float to) : ActionInterval(d), to_(to) {}
    float from_ = 0, to_;
    bool fromCurrent_ = true;
};

class ProgressFromTo : public ProgressTo {
public:
    static ProgressFromTo* create(float d, float from, float to);

private:
    ProgressFromTo(float d, float from, float to) : ProgressTo(d, to) { from_ = from; fromCurrent_ = false; }
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float d);
    void update(float) override {}

private:
    explicit DelayTime(float d) : ActionInterval(d) {}
};

/// Animates the vertical-axis turn (rotation Y) from `from` by `delta` degrees.
class OrbitCamera : public ActionInterval {
public:
    static OrbitCamera* create(float d, float from, float delta);
    void update(float t) override;

private:
    OrbitCamera(float d, float from, float delta) : ActionInterval(d), from_(from), delta_(delta) {}
    float from_, delta_;
};

// ---------------------------------------------------------------- instant actions

class Show : public ActionInstant {
public:
    static Show* create();
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void execute() override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& p);
    void execute() override;

private:
    explicit Place(const Vec2& p) : p_(p) {}
    Vec2 p_;
};

/// Removes the target from its parent, with cleanup.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void execute() override;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void execute() override;

private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    void execute() override;

private:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    std::function<void(Node*)> fn_;
};

/// The instant mirror: a zero-length scale by (-1, 1).
ScaleBy* FlipXInstant();

// ---------------------------------------------------------------- composites

/// Members one after another; leftover time carries into the next member, and consecutive
/// instant members fire in order within one step.
class Sequence : public Action {
public:
    static Sequence* create(std::initializer_list<Action*> actions) { return createWithVector(std::vector<Action*>(actions)); }
    template <class... A>
    static Sequence* create(Action* first, A*... rest) { return createWithVector({first, rest...}); }
    static Sequence* createWithVector(const std::vector<Action*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void stop() override;
    double getDuration() const override;

private:
    std::vector<Action*> actions_;
    size_t current_ = 0;
    bool memberStarted_ = false;
};

/// Members in parallel; the duration is the longest member's.
class Spawn : public Action {
public:
    static Spawn* create(std::initializer_list<Action*> actions) { return createWithVector(std::vector<Action*>(actions)); }
    template <class... A>
    static Spawn* create(Action* first, A*... rest) { return createWithVector({first, rest...}); }
    static Spawn* createWithVector(const std::vector<Action*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void stop() override;
    double getDuration() const override;

private:
    std::vector<Action*> actions_;
    std::vector<bool> finished_;
    double elapsed_ = 0;
};

/// Runs the inner action n times, each pass restarting from the node's current state.
class Repeat : public Action {
public:
    static Repeat* create(Action* inner, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void stop() override;
    double getDuration() const override;

private:
    Action* inner_ = nullptr;
    unsigned times_ = 1;
    unsigned count_ = 0;
    bool innerStarted_ = false;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* inner);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void stop() override;
    double getDuration() const override;

private:
    Action* inner_ = nullptr;
    bool innerStarted_ = false;
};

// ---------------------------------------------------------------- eases

enum class EaseKind { BackIn, BackOut, BounceOut, ElasticIn, ElasticOut, CircleIn, CircleOut, CircleInOut, CubicIn };
/// The curve of an ease; maps 0 -> 0 and 1 -> 1 exactly.
float easeValue(EaseKind kind, float t);

class Ease : public ActionInterval {
public:
    static Ease* create(EaseKind kind, ActionInterval* inner);
    ~Ease() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Ease(EaseKind kind, ActionInterval* inner);
    EaseKind kind_;
    ActionInterval* inner_;
};

inline Ease* EaseBackIn(ActionInterval* a) { return Ease::create(EaseKind::BackIn, a); }
inline Ease* EaseBackOut(ActionInterval* a) { return Ease::create(EaseKind::BackOut, a); }
inline Ease* EaseBounceOut(ActionInterval* a) { return Ease::create(EaseKind::BounceOut, a); }
inline Ease* EaseElasticIn(ActionInterval* a) { return Ease::create(EaseKind::ElasticIn, a); }
inline Ease* EaseElasticOut(ActionInterval* a) { return Ease::create(EaseKind::ElasticOut, a); }
inline Ease* EaseCircleIn(ActionInterval* a) { return Ease::create(EaseKind::CircleIn, a); }
inline Ease* EaseCircleOut(ActionInterval* a) { return Ease::create(EaseKind::CircleOut, a); }
inline Ease* EaseCircleInOut(ActionInterval* a) { return Ease::create(EaseKind::CircleInOut, a); }
inline Ease* EaseCubicIn(ActionInterval* a) { return Ease::create(EaseKind::CubicIn, a); }

// ---------------------------------------------------------------- manager

/// Steps every running action once per frame, in start order. Retains each action and its target.
class ActionManager {
public:
    ~ActionManager();
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    /// Every running action of the target with the tag.
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void setPaused(Node* target, bool paused);
    /// Marks the current frame: actions started from now on first step in the next frame.
    void setFrame(uint64_t frame) { frame_ = frame; }
    void update(float dt, uint64_t frame);
    size_t actionCount() const;
    /// Stops the actions of every node that is in no tree and held by nothing but its actions, so it
    /// is freed: those actions could never run. The director calls it after the frame's pool drains.
    void stopActionsOfUnheldNodes();
    void clear();

private:
    struct Entry {
        Action* action;
        Node* target;
        uint64_t startFrame;
        bool paused;
        bool dead;
    };
    void kill(Entry& e);
    void compact();
    std::vector<Entry> entries_;
    uint64_t frame_ = 0;
    int stepping_ = 0;
};

}  // namespace eng
