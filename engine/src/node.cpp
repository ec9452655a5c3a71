/*
 * Keeps the scene tree: ownership and order of children, transforms, entering and leaving the
 * running state, and drawing. A parent holds one reference to each child, taken in addChild and
 * given up in detachChild or the destructor. Adding a child or changing its z only marks the list
 * dirty; lookups, onEnter, onExit and visit sort it when they need the order. Actions, timers and
 * listeners are kept by the Director's managers under the node's address, so onEnter and onExit
 * pause or unpause actions and timers, while cleanup and the destructor remove all three.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/log.h"
#include "director_internal.h"

namespace eng {
namespace {
// One rising counter serves all nodes, so two nodes do not share a stamp and sorting by z and then
// stamp leaves no ties.
unsigned nextArrival() {
    static unsigned counter = 0;
    return ++counter;
}
size_t g_liveNodes = 0;
}  // namespace

Node* Node::create() { return createWith<Node>(); }

Node::Node() : arrival_(nextArrival()) { ++g_liveNodes; }

size_t Node::liveCount() { return g_liveNodes; }

// Children get no exit or cleanup call from here. Their parent pointer is cleared before the
// release because a child that someone else still holds lives on and must not point at a destroyed
// parent.
Node::~Node() {
    --g_liveNodes;
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
    children_.clear();
    // The managers key their entries by this address, so they must forget it now. The test covers
    // nodes destroyed when there is no director.
    if (Director* d = detail::currentDirector()) {
        d->getScheduler()->unscheduleAll(this);
        d->getActionManager()->removeAllActionsFromTarget(this);
        d->getEventDispatcher()->removeListenersForNode(this);
    }
}

// ---------------------------------------------------------------- children

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

// The tag is written only if the child's parent is this node, so a child refused because it sits
// under another parent keeps its own tag.
void Node::addChild(Node* child, int localZ, int tag) {
    addChild(child, localZ);
    if (child && child->parent_ == this) child->tag_ = tag;
}

void Node::addChild(Node* child, int localZ, const std::string& name) {
    addChild(child, localZ);
    if (child && child->parent_ == this) child->name_ = name;
}

void Node::addChild(Node* child, int localZ) {
    if (!child) {
        log("addChild: null child ignored");
        return;
    }
    // A child is never moved silently; the caller has to remove it from its old parent first.
    if (child->parent_) {
        log("addChild: child already has a parent; refused");
        return;
    }
    if (child == this) {
        log("addChild: a node cannot be its own child; refused");
        return;
    }
    child->retain();
    child->parent_ = this;
    child->localZ_ = localZ;
    // A fresh stamp puts a child that is added again on top of its siblings with the same z.
    child->arrival_ = nextArrival();
    children_.push_back(child);
    childrenDirty_ = true;
    // Comes last because enterTree runs hooks that may edit the tree, and by now the child is
    // fully linked.
    if (running_) child->enterTree();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, size_t(it - children_.begin()), cleanup);
}

// Runs the child's exit and cleanup while it is still linked, so its hooks can reach the parent,
// and only then unlinks it.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Keep the child alive through its exit and cleanup hooks.
    child->retain();
    if (child->running_) child->exitTree();
    // Without cleanup the child keeps its actions, timers and listeners; onExit has paused the
    // first two, so they can go on when the child is added again.
    if (cleanup) child->cleanup();
    // The exit hook may have edited the children; find the child again.
    if (index >= children_.size() || children_[index] != child) {
        auto it = std::find(children_.begin(), children_.end(), child);
        index = it == children_.end() ? children_.size() : size_t(it - children_.begin());
    }
    // An index equal to the size means that a hook has already removed the child. Skipping the
    // block then keeps the parent's reference from being dropped twice.
    if (index < children_.size()) {
        children_.erase(children_.begin() + long(index));
        child->parent_ = nullptr;
        ReleasePool::instance().releaseAfterCallbacks(child);  // the parent's reference
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // removeChild edits children_, so the loop walks a copy. The extra references keep each
    // pointer valid even if one child's hooks remove another, which removeChild then ignores.
    std::vector<Node*> copy = children_;
    for (Node* c : copy) c->retain();
    for (Node* c : copy) removeChild(c, cleanup);
    for (Node* c : copy) c->release();
}

// Sorting first makes the answer definite when several children share a tag: the one drawn first
// wins.
Node* Node::getChildByTag(int tag) const {
    sortChildren();
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    sortChildren();
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// This is the live list, not a copy. Adding or removing children while iterating over it
// invalidates the iterators.
const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return children_;
}

// Orders by z, then by stamp. Children given as (z, stamp) (0, 5), (-1, 9), (0, 7) end up as (-1,
// 9), (0, 5), (0, 7).
void Node::sortChildren() const {
    if (!childrenDirty_) return;
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    // The node goes to the top of its new z level. Setting the z it already has returns earlier
    // and keeps its place.
    arrival_ = nextArrival();
    if (parent_) parent_->childrenDirty_ = true;
}

// ---------------------------------------------------------------- geometry

Affine Node::getNodeToParentTransform() const {
    float sx = scaleX_, sy = scaleY_;
    // Tilting about the x or y axis is flattened to a scale: rotationY_ of 60 degrees has cosine
    // 0.5, so a scaleX_ of 2 acts as 1.
    if (rotationY_ != 0) sx *= std::cos(degToRad(rotationY_));
    if (rotationX_ != 0) sy *= std::cos(degToRad(rotationX_));
    float cr = 1, sr = 0;
    if (rotation_ != 0) {
        float r = degToRad(rotation_);
        cr = std::cos(r);
        sr = std::sin(r);
    }
    // Clockwise rotation on screen (y up): x' = x cos + y sin, y' = -x sin + y cos.
    Affine m;
    m.a = cr * sx;
    m.b = -sr * sx;
    m.c = sr * sy;
    m.d = cr * sy;
    // The anchor is the fixed point of scaling and rotation, even when it is ignored for
    // positioning. With A = (50, 25), position (10, 10), scale 2 and ignoreAnchor_ set, base is
    // (60, 35) and the translation (-40, -15); without the flag, base is (10, 10) and the
    // translation (-90, -40).
    Vec2 A = getAnchorPointInPoints();
    Vec2 base = ignoreAnchor_ ? position_ + A : position_;
    m.tx = base.x - (m.a * A.x + m.c * A.y);
    m.ty = base.y - (m.b * A.x + m.d * A.y);
    return m;
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    // Each ancestor's transform is multiplied on the left, so the node's own applies first and the
    // root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// Returns false and leaves out untouched when the transform has no inverse, as with a scale of 0.
bool Node::convertToNodeSpace(const Vec2& world, Vec2& out) const {
    Affine t = getNodeToWorldTransform();
    if (!t.invertible()) return false;
    out = t.inverse().apply(world);
    return true;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    Vec2 out;
    if (convertToNodeSpace(world, out)) return out;
    // Any real point could pass for a valid result. NaN marks the failure, since tests such as x
    // >= 0 are false for it.
    float nan = std::numeric_limits<float>::quiet_NaN();
    return Vec2(nan, nan);
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

bool Node::hitTest(const Vec2& world) const {
    Vec2 p;
    // A node flattened to nothing cannot be hit.
    if (!convertToNodeSpace(world, p)) return false;
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(p);
}

// ---------------------------------------------------------------- visibility, opacity, colour

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// Multiplies up the chain until a parent does not cascade. The division truncates: 128 under a
// displayed 128 gives 16384 / 255 = 64, while a parent at 255 changes nothing.
uint8_t Node::getDisplayedOpacity() const {
    if (parent_ && parent_->cascadeOpacity_) return uint8_t(opacity_ * parent_->getDisplayedOpacity() / 255);
    return opacity_;
}

Color3B Node::getDisplayedColor() const {
    if (parent_ && parent_->cascadeColor_) {
        Color3B p = parent_->getDisplayedColor();
        return Color3B(uint8_t(color_.r * p.r / 255), uint8_t(color_.g * p.g / 255), uint8_t(color_.b * p.b / 255));
    }
    return color_;
}

// ---------------------------------------------------------------- lifecycle

void Node::enterTree() { onEnter(); }
void Node::exitTree() { onExit(); }

void Node::onEnter() {
    // Set before the children enter, so a child added by a hook in the loop is entered by addChild
    // itself; the running_ test below then keeps children from entering twice.
    running_ = true;
    sortChildren();
    std::vector<Ptr<Node>> copy(children_.begin(), children_.end());
    for (auto& c : copy)
        if (c->parent_ == this && !c->running_) c->enterTree();
    // A node paused by hand stays paused on entering; resume has to lift that.
    if (!paused_) {
        Director* d = Director::getInstance();
        d->getScheduler()->setPaused(this, false);
        d->getActionManager()->setPaused(this, false);
    }
}

// Children leave before their parent, and running_ drops only after them. Actions and timers are
// paused rather than removed, so the node can enter again and continue.
void Node::onExit() {
    sortChildren();
    std::vector<Ptr<Node>> copy(children_.begin(), children_.end());
    for (auto& c : copy)
        if (c->parent_ == this && c->running_) c->exitTree();
    Director* d = Director::getInstance();
    d->getScheduler()->setPaused(this, true);
    d->getActionManager()->setPaused(this, true);
    running_ = false;
}

void Node::cleanup() {
    Director* d = Director::getInstance();
    d->getActionManager()->removeAllActionsFromTarget(this);
    d->getScheduler()->unscheduleAll(this);
    d->getEventDispatcher()->removeListenersForNode(this);
    // The copy holds references because a child's cleanup may change the list. The links between
    // parent and children stay as they are.
    std::vector<Ptr<Node>> copy(children_.begin(), children_.end());
    for (auto& c : copy) c->cleanup();
}

// Acts on this node only; its children keep running.
void Node::pause() {
    paused_ = true;
    Director* d = Director::getInstance();
    d->getScheduler()->setPaused(this, true);
    d->getActionManager()->setPaused(this, true);
}

void Node::resume() {
    paused_ = false;
    // Outside the running tree only the flag is cleared, and onEnter does the unpausing later.
    if (!running_) return;
    Director* d = Director::getInstance();
    d->getScheduler()->setPaused(this, false);
    d->getActionManager()->setPaused(this, false);
}

// ---------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
    if (!action) {
        log("runAction: null action ignored");
        return nullptr;
    }
    // An action added to a node that is paused or not running starts paused, until onEnter or
    // resume lifts it. The timer methods below pass the same condition.
    Director::getInstance()->getActionManager()->addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Director::getInstance()->getActionManager()->removeAction(action); }
// Does the same as the plural form, since both end in removeAllActionsByTag.
void Node::stopActionByTag(int tag) { stopAllActionsByTag(tag); }
void Node::stopAllActionsByTag(int tag) { Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return Director::getInstance()->getActionManager()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---------------------------------------------------------------- timers

void Node::scheduleUpdate() {
    Director::getInstance()->getScheduler()->scheduleUpdate(this, [this](float dt) { update(dt); }, !running_ || paused_);
}

void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

void Node::schedule(TimerCallback cb, float interval, const std::string& key) {
    schedule(std::move(cb), interval, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::schedule(TimerCallback cb, float interval, unsigned repeat, float delay, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(this, key, std::move(cb), interval, repeat, delay,
                                                      !running_ || paused_);
}

void Node::scheduleOnce(TimerCallback cb, float delay, const std::string& key) {
    schedule(std::move(cb), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { Director::getInstance()->getScheduler()->unschedule(this, key); }
void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler()->unscheduleAll(this); }
bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(this, key);
}

// ---------------------------------------------------------------- drawing

void Node::visit(DisplayList& list, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor,
                 bool parentCascadesOpacity, bool parentCascadesColor) {
    // Hiding a node cuts off its whole subtree, as the children are reached only from here.
    if (!visible_) return;
    Affine world = parentToWorld * getNodeToParentTransform();
    // The parent's values come in as arguments, so the walk gets the same result as
    // getDisplayedOpacity without climbing the tree for each node.
    uint8_t op = parentCascadesOpacity ? uint8_t(opacity_ * parentOpacity / 255) : opacity_;
    Color3B col = color_;
    if (parentCascadesColor)
        col = Color3B(uint8_t(color_.r * parentColor.r / 255), uint8_t(color_.g * parentColor.g / 255),
                      uint8_t(color_.b * parentColor.b / 255));
    sortChildren();
    size_t i = 0, n = children_.size();
    // Children with negative z are drawn behind the node itself, the rest in front. The count is
    // taken beforehand and the list is the live one, so drawing must not add or remove children of
    // this node.
    for (; i < n && children_[i]->localZ_ < 0; ++i)
        children_[i]->visit(list, world, op, col, cascadeOpacity_, cascadeColor_);
    draw(list, world, Color4B(col, op));
    for (; i < n; ++i) children_[i]->visit(list, world, op, col, cascadeOpacity_, cascadeColor_);
}

}  // namespace eng
