/*
 * Runs time-based changes on nodes. ActionManager::update calls step(dt) on each due action; a
 * negative result means it has not finished, while zero or more is unused time that Sequence and
 * Repeat pass to the next member or pass. ActionInterval turns elapsed time into a fraction t for
 * update(t), and ActionInstant calls execute() once. startWithTarget must come before step,
 * because it captures the node's start state. Composites hold a reference to each member, and the
 * manager holds both the action and its target until the entry is compacted away.
 */
#include "engine/action.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log.h"
#include "engine/node.h"

namespace eng {
namespace {
// Accumulated frame times may miss an exact duration by a rounding error.
constexpr double kEpsilon = 1e-6;

// Hands the creation reference to the autorelease pool, so a caller of create() owns nothing. A
// composite or the manager must retain the action to keep it past the pool's next drain.
template <class T>
T* pooled(T* a) {
    a->autorelease();
    return a;
}

// Clamps before narrowing, since an overshooting ease can leave 0..255: 300 would otherwise wrap
// to 44. Halves round away from zero, so 127.5 gives 128.
uint8_t toOpacity(float v) {
    long r = std::lround(v);
    return uint8_t(std::clamp(r, 0L, 255L));
}
}  // namespace

// ---------------------------------------------------------------- base

void Action::startWithTarget(Node* target) {
    target_ = target;
    // Clearing both flags lets Repeat and RepeatForever start the same object again for every
    // pass.
    done_ = false;
    stopped_ = false;
    started_ = true;
}

// Only sets a flag. Composites test it right after a member's step returns, and done_ stays false.
void Action::stop() { stopped_ = true; }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

// With duration 1, elapsed 0.9 and dt 0.3, the action ends and returns about 0.2 for the next
// member. A zero duration ends on the first step, so the division below is never reached with
// zero.
double ActionInterval::step(double dt) {
    if (done_) return 0;
    elapsed_ += dt;
    if (elapsed_ + kEpsilon >= duration_) {
        // Must be set before update(1), because the updates test done_ to pick their exact end
        // value.
        done_ = true;
        update(1.0f);
        // The epsilon can end the action slightly early. Without the clamp the small negative
        // remainder would read as "still running".
        return std::max(0.0, elapsed_ - duration_);
    }
    update(float(elapsed_ / duration_));
    return -1;
}

// Takes no time, so the whole dt is handed back and a sequence can run several instants in one
// frame.
double ActionInstant::step(double dt) {
    if (done_) return dt;
    done_ = true;
    execute();
    return dt;
}

// ---------------------------------------------------------------- moves

MoveBy* MoveBy::create(float d, const Vec2& delta) { return pooled(new MoveBy(d, delta)); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    lastSet_ = start_;
    others_ = Vec2();
    // Taken from the curve itself, so a path whose offset at 1 differs from delta_ still ends
    // where it should.
    exactEnd_ = start_ + offsetAt(1.0f);
}

// Each step keeps what code and other actions moved the node since this action's last step, and
// adds this action's own offset to it. Alone, the node ends bit-exactly on the end point.
void MoveBy::update(float t) {
    // If this action last set x to 10 and other code then moved the node to 13, others_ becomes 3.
    // When the own path reaches 12, the node is put at 15.
    others_ += target_->getPosition() - lastSet_;
    // t alone does not prove the end: BounceOut touches 1 part way through, and done_ tells the
    // two cases apart.
    const Vec2 own = (t == 1.0f && done_) ? exactEnd_ : start_ + offsetAt(t);
    lastSet_ = own + others_;
    target_->setPosition(lastSet_);
}

MoveTo* MoveTo::create(float d, const Vec2& point) { return pooled(new MoveTo(d, point)); }

// delta_ has to be known before MoveBy starts, which already evaluates offsetAt(1). The end is
// then replaced by point_ itself, since start + (point - start) can be off by rounding.
void MoveTo::startWithTarget(Node* target) {
    delta_ = point_ - target->getPosition();
    MoveBy::startWithTarget(target);
    exactEnd_ = point_;
}

JumpBy* JumpBy::create(float d, const Vec2& delta, float height, int jumps) {
    return pooled(new JumpBy(d, delta, height, jumps));
}

// Adds one parabola per jump to a straight move; 4f(1-f) peaks at 1 when f is 0.5. With 2 jumps,
// height 50 and t 0.25, ft is 0.5 and the lift is the full 50. A jump count below 1 is treated as
// 1.
Vec2 JumpBy::offsetAt(float t) const {
    float ft = t * float(std::max(jumps_, 1));
    float f = ft - std::floor(ft);
    // Keeps an ease that overshoots past 1 from beginning another hop.
    if (t >= 1.0f) f = 0;
    return Vec2(delta_.x * t, delta_.y * t + height_ * 4 * f * (1 - f));
}

JumpTo* JumpTo::create(float d, const Vec2& point, float height, int jumps) {
    return pooled(new JumpTo(d, point, height, jumps));
}

// Same order as MoveTo: delta_ first, the base start next, the exact end point last.
void JumpTo::startWithTarget(Node* target) {
    delta_ = point_ - target->getPosition();
    JumpBy::startWithTarget(target);
    exactEnd_ = point_;
}

CardinalSplineTo* CardinalSplineTo::create(float d, const std::vector<Vec2>& points, float tension) {
    return pooled(new CardinalSplineTo(d, points, tension));
}

// The path is used relative to its first point, so it begins wherever the node stands and ends at
// start + (last - first). It meets the listed points themselves only if the node starts on the
// first one.
void CardinalSplineTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    if (points_.empty()) exactEnd_ = start_;
}

// Finds the segment holding t, then blends its two ends with one neighbour on each side. With 4
// points and t 0.5, t / seg is about 1.5, so p is 1 and u is 0.5: halfway between points 1 and 2.
// Values of t outside 0..1 stop at the end points.
Vec2 CardinalSplineTo::pointAt(float t) const {
    const size_t n = points_.size();
    if (n == 0) return Vec2();
    if (n == 1 || t <= 0) return points_.front();
    if (t >= 1) return points_.back();
    const float seg = 1.0f / float(n - 1);
    size_t p = size_t(t / seg);
    // Rounding just below t = 1 could give p = n - 1, a segment that does not exist.
    if (p > n - 2) p = n - 2;
    const float u = (t - float(p) * seg) / seg;
    // The first and last segments lack an outer neighbour, so the clamp uses the end point twice.
    auto at = [&](long i) { return points_[size_t(std::clamp(i, 0L, long(n) - 1))]; };
    const Vec2 p0 = at(long(p) - 1), p1 = at(long(p)), p2 = at(long(p) + 1), p3 = at(long(p) + 2);
    // Tension 0 gives s = 0.5, the Catmull-Rom curve; tension 1 gives s = 0, straight lines
    // between points. The four weights sum to 1: at s = 0.5 and u = 0.5 they are -0.0625, 0.5625,
    // 0.5625 and -0.0625.
    const float s = (1 - tension_) / 2;
    const float u2 = u * u, u3 = u2 * u;
    const float b0 = -s * u3 + 2 * s * u2 - s * u;
    const float b1 = (2 - s) * u3 + (s - 3) * u2 + 1;
    const float b2 = (s - 2) * u3 + (3 - 2 * s) * u2 + s * u;
    const float b3 = s * u3 - s * u2;
    return p0 * b0 + p1 * b1 + p2 * b2 + p3 * b3;
}

Vec2 CardinalSplineTo::offsetAt(float t) const {
    if (points_.empty()) return Vec2();
    return pointAt(t) - points_.front();
}

// ---------------------------------------------------------------- scale, rotate, fade, progress

ScaleTo* ScaleTo::create(float d, float sx, float sy) { return pooled(new ScaleTo(d, sx, sy)); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    // Writes the stored end values, free of interpolation rounding.
    if (t == 1.0f && done_) {
        target_->setScaleX(endX_);
        target_->setScaleY(endY_);
        return;
    }
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float d, float fx, float fy) { return pooled(new ScaleBy(d, fx, fy)); }

// The end depends on the scale at each start, so repeats compound: factor 2 from scale 1.5 ends at
// 3, and the next pass at 6.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * fx_;
    endY_ = startY_ * fy_;
}

// With duration 0 the x scale changes sign on the first step; running it again flips back.
ScaleBy* FlipXInstant() { return ScaleBy::create(0, -1, 1); }

RotateTo* RotateTo::create(float d, float angle) { return pooled(new RotateTo(d, angle)); }

// Turns the shorter way round. From 350 to 10, fmod gives -340 and adding 360 makes the turn +20.
// The last update then writes 10, not 370.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    diff_ = std::fmod(end_ - start_, 360.0f);
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
    target_->setRotation(t == 1.0f && done_ ? end_ : start_ + diff_ * t);
}

RotateBy* RotateBy::create(float d, float delta) { return pooled(new RotateBy(d, delta)); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

// No wrapping here: a delta of 720 makes two full turns.
void RotateBy::update(float t) { target_->setRotation(start_ + delta_ * t); }

FadeTo* FadeTo::create(float d, uint8_t o) { return pooled(new FadeTo(d, o)); }
FadeIn* FadeIn::create(float d) { return pooled(new FadeIn(d)); }
FadeOut* FadeOut::create(float d) { return pooled(new FadeOut(d)); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    target_->setOpacity(t == 1.0f && done_ ? end_ : toOpacity(float(start_) + (float(end_) - float(start_)) * t));
}

ProgressTo* ProgressTo::create(float d, float percent) { return pooled(new ProgressTo(d, percent)); }
ProgressFromTo* ProgressFromTo::create(float d, float from, float to) { return pooled(new ProgressFromTo(d, from, to)); }

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // When false, from_ keeps the value it already had. A target without a percentage counts as 0.
    if (fromCurrent_) {
        auto* p = dynamic_cast<PercentageTarget*>(target);
        from_ = p ? p->getPercentage() : 0;
    }
}

void ProgressTo::update(float t) {
    auto* p = dynamic_cast<PercentageTarget*>(target_);
    // On other kinds of node the action changes nothing but still uses up its duration.
    if (!p) return;
    p->setPercentage(t == 1.0f && done_ ? to_ : from_ + (to_ - from_) * t);
}

DelayTime* DelayTime::create(float d) { return pooled(new DelayTime(d)); }

OrbitCamera* OrbitCamera::create(float d, float from, float delta) { return pooled(new OrbitCamera(d, from, delta)); }

// The angle comes from from_ and not from the node: from 0 with delta 90, t 0.5 sets 45 whatever
// the rotation was.
void OrbitCamera::update(float t) { target_->setRotationY(from_ + delta_ * t); }

// ---------------------------------------------------------------- instants

Show* Show::create() { return pooled(new Show()); }
void Show::execute() { target_->setVisible(true); }
Hide* Hide::create() { return pooled(new Hide()); }
void Hide::execute() { target_->setVisible(false); }
Place* Place::create(const Vec2& p) { return pooled(new Place(p)); }
void Place::execute() { target_->setPosition(p_); }
RemoveSelf* RemoveSelf::create() { return pooled(new RemoveSelf()); }
// Removal may come back into the manager and stop this action. Its entry keeps action and target
// referenced until the manager's step is over.
void RemoveSelf::execute() { target_->removeFromParentAndCleanup(true); }
CallFunc* CallFunc::create(std::function<void()> fn) { return pooled(new CallFunc(std::move(fn))); }
void CallFunc::execute() {
    if (fn_) {
        auto fn = fn_;  // the call may stop (and free) this action's sequence
        fn();
    }
}
CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) { return pooled(new CallFuncN(std::move(fn))); }
void CallFuncN::execute() {
    if (fn_) {
        auto fn = fn_;
        fn(target_);
    }
}

// ---------------------------------------------------------------- composites

namespace {
// Drops nulls, so the composites can use their members without testing them. An action listed
// twice is retained twice, matching the releases in releaseAll.
std::vector<Action*> retainAll(const std::vector<Action*>& in) {
    std::vector<Action*> out;
    for (Action* a : in) {
        if (!a) continue;
        a->retain();
        out.push_back(a);
    }
    return out;
}
void releaseAll(std::vector<Action*>& v) {
    for (Action* a : v) a->release();
    v.clear();
}
}  // namespace

Sequence* Sequence::createWithVector(const std::vector<Action*>& actions) {
    auto* s = new Sequence();
    s->actions_ = retainAll(actions);
    return pooled(s);
}

Sequence::~Sequence() { releaseAll(actions_); }

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = 0;
    memberStarted_ = false;
    // The first member sees the node as the sequence does (later members start as they are reached).
    if (!actions_.empty()) {
        actions_[0]->startWithTarget(target);
        memberStarted_ = true;
    }
}

// Unused time flows on. With members of 0.5 s and 1 s and dt 0.7, the first returns 0.2 and the
// second starts and steps by 0.2 in the same call. An empty sequence finishes at once and returns
// all of dt.
double Sequence::step(double dt) {
    if (done_) return dt;
    // A callback in a member may drop the last outside reference; this one keeps the members valid
    // until the function returns.
    Ptr<Sequence> hold(this);
    double left = dt;
    while (current_ < actions_.size()) {
        Action* a = actions_[current_];
        // Starting late lets the member capture the node as the previous member left it.
        if (!memberStarted_) {
            a->startWithTarget(target_);
            memberStarted_ = true;
        }
        double r = a->step(left);
        if (stopped_) return -1;  // a callback stopped this node's actions
        if (r < 0) return -1;
        left = r;
        ++current_;
        memberStarted_ = false;
    }
    done_ = true;
    return left;
}

// Only a member that was started is told to stop; later ones have no state yet.
void Sequence::stop() {
    if (current_ < actions_.size() && memberStarted_) actions_[current_]->stop();
    Action::stop();
}

double Sequence::getDuration() const {
    double d = 0;
    for (Action* a : actions_) d += a->getDuration();
    return d;
}

Spawn* Spawn::createWithVector(const std::vector<Action*>& actions) {
    auto* s = new Spawn();
    s->actions_ = retainAll(actions);
    return pooled(s);
}

Spawn::~Spawn() { releaseAll(actions_); }

// Members start together, so they capture the same node state. finished_ must match actions_ in
// size, since step indexes both.
void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (Action* a : actions_) a->startWithTarget(target);
}

// Ends with its slowest member and returns the smallest remainder. Members of 0.5 s and 1 s with
// dt 1.2 leave 0.7 and 0.2, so 0.2 is returned. Members that finished in earlier steps are skipped
// and do not affect the minimum.
double Spawn::step(double dt) {
    if (done_) return dt;
    Ptr<Spawn> hold(this);
    double minLeft = std::numeric_limits<double>::infinity();
    bool all = true;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        double r = actions_[i]->step(dt);
        if (stopped_) return -1;
        if (r >= 0) {
            finished_[i] = true;
            minLeft = std::min(minLeft, r);
        } else {
            all = false;
        }
    }
    if (!all) return -1;
    done_ = true;
    // Still infinite only when there were no members to step; then no time was used.
    return std::isinf(minLeft) ? dt : minLeft;
}

void Spawn::stop() {
    // finished_ is empty until the first start, so it must be tested before it is indexed.
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_.empty() && !finished_[i]) actions_[i]->stop();
    Action::stop();
}

double Spawn::getDuration() const {
    double d = 0;
    for (Action* a : actions_) d = std::max(d, a->getDuration());
    return d;
}

Repeat* Repeat::create(Action* inner, unsigned times) {
    auto* r = new Repeat();
    if (inner) inner->retain();
    r->inner_ = inner;
    r->times_ = times;
    return pooled(r);
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    count_ = 0;
    innerStarted_ = inner_ && times_ > 0;
    if (innerStarted_) inner_->startWithTarget(target);
}

// Runs as many passes as dt covers: an inner action of 0.3 s repeated 3 times with dt 1.0 leaves
// about 0.7, 0.4 and then 0.1, which is returned. Zero-length passes all run in one step, and
// count_ bounds the loop.
double Repeat::step(double dt) {
    if (done_) return dt;
    if (!inner_ || times_ == 0) {
        done_ = true;
        return dt;
    }
    Ptr<Repeat> hold(this);
    double left = dt;
    while (true) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        double r = inner_->step(left);
        if (stopped_ || r < 0) return -1;
        // Forces a fresh start, and a new start state, for the next pass. After the last pass it
        // also keeps stop() from reaching a finished inner action.
        innerStarted_ = false;
        if (++count_ >= times_) {
            done_ = true;
            return r;
        }
        left = r;
    }
}

void Repeat::stop() {
    if (inner_ && innerStarted_) inner_->stop();
    Action::stop();
}

double Repeat::getDuration() const { return inner_ ? inner_->getDuration() * times_ : 0; }

RepeatForever* RepeatForever::create(Action* inner) {
    auto* r = new RepeatForever();
    if (inner) inner->retain();
    r->inner_ = inner;
    return pooled(r);
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    innerStarted_ = inner_ != nullptr;
    if (innerStarted_) inner_->startWithTarget(target);
}

// Never reports an end, so anything placed after it in a sequence is not reached. The pass limit
// bounds the work of one step; time left after 1000 passes is dropped.
double RepeatForever::step(double dt) {
    if (!inner_) return -1;
    Ptr<RepeatForever> hold(this);
    double left = dt;
    // A pass of zero length runs once per frame, never in an endless loop.
    for (int passes = 0; passes < 1000; ++passes) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        double r = inner_->step(left);
        if (stopped_ || r < 0) return -1;
        innerStarted_ = false;
        if (inner_->getDuration() <= 0) return -1;
        left = r;
    }
    return -1;
}

void RepeatForever::stop() {
    if (inner_ && innerStarted_) inner_->stop();
    Action::stop();
}

double RepeatForever::getDuration() const { return std::numeric_limits<double>::infinity(); }

// ---------------------------------------------------------------- eases

float easeValue(EaseKind kind, float t) {
    // The ends are pinned because a formula may miss them: ElasticIn would give about -0.0005 at
    // 0.
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return 1.0f;
    constexpr float s = 1.70158f;
    constexpr float pi = 3.14159265358979323846f;
    switch (kind) {
        // Dips below 0 before rising: at t 0.5 it gives about -0.088. BackOut mirrors it, with
        // about 1.088 at 0.5.
        case EaseKind::BackIn: return t * t * ((s + 1) * t - s);
        case EaseKind::BackOut: {
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        // Four pieces of one parabola that meet at 1, with low points of 0.75, 0.9375 and 0.984375
        // between the bounces.
        case EaseKind::BounceOut: {
            if (t < 1 / 2.75f) return 7.5625f * t * t;
            if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
            if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
            t -= 2.625f / 2.75f;
            return 7.5625f * t * t + 0.984375f;
        }
        case EaseKind::ElasticIn: {
            // The quarter-period shift puts the sine at -1 when t is 1, so the curve arrives at 1
            // as its swing grows.
            constexpr float period = 0.3f, q = period / 4;
            float u = t - 1;
            return -std::pow(2.0f, 10 * u) * std::sin((u - q) * pi * 2 / period);
        }
        case EaseKind::ElasticOut: {
            constexpr float period = 0.3f, q = period / 4;
            return std::pow(2.0f, -10 * t) * std::sin((t - q) * pi * 2 / period) + 1;
        }
        // An enclosing ease can pass t above 1; the max keeps the square root from giving NaN.
        case EaseKind::CircleIn: return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
        case EaseKind::CircleOut: {
            float u = t - 1;
            return std::sqrt(std::max(0.0f, 1 - u * u));
        }
        // Two quarter circles at half size, which meet at 0.5 when t is 0.5.
        case EaseKind::CircleInOut:
            if (t < 0.5f) return (1 - std::sqrt(std::max(0.0f, 1 - 4 * t * t))) / 2;
            {
                float u = 2 * t - 2;
                return (std::sqrt(std::max(0.0f, 1 - u * u)) + 1) / 2;
            }
        case EaseKind::CubicIn: return t * t * t;
    }
    return t;
}

// The duration is read from the inner action once, here. A null inner gives duration 0 and an
// action that changes nothing.
Ease::Ease(EaseKind kind, ActionInterval* inner)
    : ActionInterval(inner ? inner->getDuration() : 0), kind_(kind), inner_(inner) {
    if (inner_) inner_->retain();
}

Ease* Ease::create(EaseKind kind, ActionInterval* inner) { return pooled(new Ease(kind, inner)); }

Ease::~Ease() {
    if (inner_) inner_->release();
}

void Ease::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

// Feeds the warped fraction straight to the inner update, bypassing its step, so its elapsed time
// stays 0 until the end. One step longer than its duration then marks it done and makes it write
// its exact end.
void Ease::update(float t) {
    if (!inner_) return;
    if (t == 1.0f && done_) {
        // Let the inner action take its exact-end path.
        inner_->step(inner_->getDuration() + 1);
        return;
    }
    inner_->update(easeValue(kind_, t));
}

void Ease::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

// ---------------------------------------------------------------- manager

ActionManager::~ActionManager() { clear(); }

// Does not start the action. The entry is stamped with the current frame and first becomes due in
// an update with a higher frame number.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    action->retain();
    target->retain();
    entries_.push_back(Entry{action, target, frame_, paused, false});
}

// Only marks the entry, so indexes stay valid while update is walking the list; compact() removes
// it later.
void ActionManager::kill(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    e.action->stop();
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : entries_)
        if (!e.dead && e.action == action) {
            kill(e);
            break;
        }
    if (!stepping_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (auto& e : entries_)
        if (!e.dead && e.target == target) kill(e);
    if (!stepping_) compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    for (auto& e : entries_)
        if (!e.dead && e.target == target && e.action->getTag() == tag) kill(e);
    if (!stepping_) compact();
}

// Returns the earliest added match without retaining it.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (auto& e : entries_)
        if (!e.dead && e.target == target && e.action->getTag() == tag) return e.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    size_t n = 0;
    for (auto& e : entries_)
        if (!e.dead && e.target == target) ++n;
    return n;
}

void ActionManager::setPaused(Node* target, bool paused) {
    for (auto& e : entries_) {
        if (e.dead || e.target != target || e.paused == paused) continue;
        e.paused = paused;
        // A resumed action waits for the next frame and does not step in the frame that resumed
        // it.
        if (!paused) e.startFrame = frame_;
    }
}

// Frame numbers must rise: an action added during frame 7 first steps when this is called with 8.
// Starting and stepping are separate passes over the entries present at entry.
void ActionManager::update(float dt, uint64_t frame) {
    frame_ = frame;
    // A counter, not a flag, so a nested update cannot compact the list under the outer loop.
    ++stepping_;
    const size_t n = entries_.size();  // actions started during this step begin next frame
    auto due = [&](const Entry& e) { return !e.dead && !e.paused && e.startFrame < frame; };
    // Every action due to begin this frame captures its start state before any action steps, so
    // the order actions were started in does not change where they take the node.
    for (size_t i = 0; i < n; ++i)
        if (due(entries_[i]) && !entries_[i].action->isStarted()) entries_[i].action->startWithTarget(entries_[i].target);
    for (size_t i = 0; i < n; ++i) {
        if (!due(entries_[i])) continue;
        // Copied out because a callback may add actions and reallocate entries_, which would break
        // a reference into it.
        Action* action = entries_[i].action;
        Node* target = entries_[i].target;
        CallbackScope scope;
        if (!action->isStarted()) action->startWithTarget(target);
        action->step(dt);
        // The vector may have grown during the step; index i still names this entry.
        if (!entries_[i].dead && action->isDone()) kill(entries_[i]);
    }
    --stepping_;
    if (!stepping_) compact();
}

void ActionManager::compact() {
    // Every frame ends here: without a finished action the list is left as it is, not copied.
    if (std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; })) return;
    std::vector<Entry> keep;
    std::vector<Entry> gone;
    keep.reserve(entries_.size());
    for (auto& e : entries_) (e.dead ? gone : keep).push_back(e);
    // The live list is complete, in its old order, before the first release can call back in.
    entries_.swap(keep);
    // Releasing may destroy targets whose destructors edit the manager again.
    for (auto& e : gone) {
        e.action->release();
        e.target->release();
    }
}

// An entry keeps its target alive, so a detached node with an endless action would never be freed.
// This drops the actions of nodes that nothing else holds.
void ActionManager::stopActionsOfUnheldNodes() {
    // Freeing one node can leave others (its children, what its actions held) unheld: repeat.
    for (bool freed = true; freed;) {
        freed = false;
        std::vector<Ptr<Node>> detached;
        for (const Entry& e : entries_)
            if (!e.dead && !e.target->getParent() && !e.target->isRunning() &&
                std::none_of(detached.begin(), detached.end(), [&](const Ptr<Node>& n) { return n.get() == e.target; }))
                detached.emplace_back(e.target);
        for (const Ptr<Node>& node : detached) {
            // Each entry holds one reference, and so does `detached`.
            const auto held = std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.target == node.get(); });
            // A node with 2 live entries must count exactly 3 references; a fourth means other
            // code still holds it, so its actions stay.
            if (node->referenceCount() != held + 1) continue;
            removeAllActionsFromTarget(node.get());
            freed = true;
        }
    }
}

size_t ActionManager::actionCount() const {
    size_t n = 0;
    for (auto& e : entries_)
        if (!e.dead) ++n;
    return n;
}

// Marks entries directly, so the actions are released without a stop() call.
void ActionManager::clear() {
    for (auto& e : entries_) e.dead = true;
    compact();
}

}  // namespace eng
