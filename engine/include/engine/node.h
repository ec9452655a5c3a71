#pragma once
// The node tree: children with z and tag/name, geometry, visibility, opacity and colour,
// enter/exit, pause/cleanup, and the node's actions, timers and listeners.

#include <functional>
#include <string>
#include <vector>

#include "engine/base.h"
#include "engine/display.h"
#include "engine/ref.h"

namespace eng {

class Action;
class Touch;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    Node();
    virtual bool init() { return true; }
    ~Node() override;
    /// Nodes of every kind constructed and not yet destroyed; a screen left and rebuilt should bring
    /// it back to where it was (what leak checks compare).
    static size_t liveCount();

    /// Type name for tree dumps and inspectors.
    virtual const char* typeName() const { return "Node"; }

    // ---- children ----
    /// Adding null or a node that already has a parent is logged and refused.
    /// Adding to a running parent enters the child at once.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZ);
    virtual void addChild(Node* child, int localZ, int tag);
    virtual void addChild(Node* child, int localZ, const std::string& name);
    /// Removing a detached node or removing twice is a no-op. Cleanup (default) stops actions,
    /// timers and listeners of the whole subtree.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    /// Direct children only; the first in drawing order.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    /// Children in drawing order (sorted by z, ties by arrival).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// Changes the z within the parent; a new value gives a fresh arrival number.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    void setGlobalZOrder(float z) { globalZ_ = z; }
    float getGlobalZOrder() const { return globalZ_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // ---- geometry ----
    virtual void setPosition(const Vec2& p) { position_ = p; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(const Vec2& a) { anchor_ = a; }
    const Vec2& getAnchorPoint() const { return anchor_; }
    /// Anchor in points: anchor x content size.
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    virtual void setContentSize(const Size& s) { contentSize_ = s; }
    const Size& getContentSize() const { return contentSize_; }
    /// On: the lower-left corner (not the anchor) sits at the position.
    void setIgnoreAnchorPointForPosition(bool on) { ignoreAnchor_ = on; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    /// Uniform scale; overridable (the image button records its rest scale here).
    /// Engine code never calls it: actions set x and y directly.
    virtual void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    /// Scale x (the uniform scale when both are equal).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Degrees, clockwise on screen, never normalised.
    void setRotation(float deg) { rotation_ = deg; }
    float getRotation() const { return rotation_; }
    /// Tilt about the horizontal axis: an orthographic squash y x cos(deg) about the anchor.
    void setRotationX(float deg) { rotationX_ = deg; }
    float getRotationX() const { return rotationX_; }
    /// Turn about the vertical axis: an orthographic squash x x cos(deg) about the anchor.
    void setRotationY(float deg) { rotationY_ = deg; }
    float getRotationY() const { return rotationY_; }

    /// Local -> parent.
    Affine getNodeToParentTransform() const;
    /// Local -> world (the space of the root of this node's tree, the scene when attached).
    Affine getNodeToWorldTransform() const;
    /// Parent-space box of the transformed rect (0, 0, content size); children do not count.
    Rect getBoundingBox() const;
    /// World -> local. Returns false (and leaves `out` alone) when the transform cannot be inverted.
    bool convertToNodeSpace(const Vec2& world, Vec2& out) const;
    /// World -> local; a non-invertible transform yields a point far outside every rect.
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    /// As above, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    /// True when the world point lies in (0, 0, content size) of this node.
    bool hitTest(const Vec2& world) const;

    // ---- visibility, opacity, colour ----
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    /// True when this node and all its ancestors are visible.
    bool isVisibleInTree() const;
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }
    /// Own value x the parent's displayed value, where the parent cascades.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // ---- lifecycle ----
    /// Enter hook: the node became running. Overrides call the base.
    virtual void onEnter();
    /// Exit hook, children first. Overrides call the base.
    virtual void onExit();
    /// Stops every action, timer and listener of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    /// Pauses only this node's own actions, timers and listeners.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // ---- actions ----
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    /// Stops every action of this node with the tag (both names do the same).
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- timers ----
    using TimerCallback = std::function<void(float)>;
    /// Per-frame update() with dt.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    /// Interval timer; repeat r means r + 1 runs, default forever; interval 0 = every frame.
    /// Re-scheduling an existing key updates the interval and keeps the elapsed time.
    void schedule(TimerCallback cb, float interval, const std::string& key);
    void schedule(TimerCallback cb, float interval, unsigned repeat, float delay, const std::string& key);
    /// One call after `delay` (0 = the next frame).
    void scheduleOnce(TimerCallback cb, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // ---- drawing ----
    /// Emits this subtree into the list in drawing order (hidden subtrees emit nothing).
    virtual void visit(DisplayList& list, const Affine& parentToWorld, uint8_t parentOpacity,
                       Color3B parentColor, bool parentCascadesOpacity, bool parentCascadesColor);
    /// Emits what this node itself shows; the plain node shows nothing.
    virtual void draw(DisplayList& /*list*/, const Affine& /*toWorld*/, Color4B /*displayed*/) {}
    /// A node that clips the touches of its descendants to a world rect (scroll views).
    virtual bool clipsDescendantTouches(Rect& /*worldRect*/) const { return false; }
    /// Extra text for tree dumps and inspectors (label text, picture name, percentage).
    virtual std::string describe() const { return {}; }

    /// Sorts children by (z, arrival) if needed.
    void sortChildren() const;
    /// Arrival number among siblings (later = drawn in front at equal z).
    unsigned getArrival() const { return arrival_; }

protected:
    virtual void enterTree();
    virtual void exitTree();
    void detachChild(Node* child, size_t index, bool cleanup);

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    int localZ_ = 0;
    float globalZ_ = 0;
    unsigned arrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0, rotationX_ = 0, rotationY_ = 0;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    bool running_ = false;
    bool paused_ = false;
};

}  // namespace eng
