#pragma once
// A scroll view: a clipped window (the view) onto a container that is dragged by touch or moved
// from code. The offset is the container's position in the view.

#include "engine/base.h"
#include "engine/event.h"
#include "engine/layer.h"
#include "engine/ref.h"

namespace eng {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    /// Every offset change: from code, each animation or drag frame, and the bounce back.
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    /// Never sent (no zooming).
    virtual void scrollViewDidZoom(ScrollView* /*view*/) {}
};

class ScrollView : public Layer {
public:
    enum class Direction { HORIZONTAL, VERTICAL, BOTH };

    /// The view is `viewSize`, placed by its lower-left corner. Without a container a new layer
    /// of the view's size is made. The container is placed by its lower-left corner at offset (0, 0).
    static ScrollView* create(Size viewSize, Node* container = nullptr);
    bool init() override;
    bool initWithViewSize(Size viewSize, Node* container);
    ~ScrollView() override;
    const char* typeName() const override { return "ScrollView"; }

    // ---- view and content ----
    /// The view size is the scroll view's own content size.
    void setViewSize(Size s) { setContentSize(s); }
    Size getViewSize() const { return getContentSize(); }
    Node* getContainer() const { return container_.get(); }
    /// The scroll content size is the container's content size.
    void setContainerSize(Size s);
    Size getContainerSize() const;

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    /// Dragging by touch (default on). Off: the view claims no touch.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// On (default): a drag may pass the limits and springs back after release. Off: drags clamp.
    void setBounceable(bool on) { bounceable_ = on; }
    bool isBounceable() const { return bounceable_; }
    /// Not retained; may be set before the nodes it moves exist.
    void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // ---- offset ----
    /// Never clamped; moves both axes whatever the direction. Animated: over 0.15 s.
    void setContentOffset(Vec2 offset, bool animated = false);
    /// Linear from the current offset over `duration`; replaces any offset animation still running.
    void setContentOffsetInDuration(Vec2 offset, float duration);
    Vec2 getContentOffset() const;
    /// Drag limits per axis: view - content and 0.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    bool isDragging() const { return dragTouch_.get() != nullptr; }
    /// True while an offset animation (from code or the bounce) runs.
    bool isAnimatingOffset() const;

    /// The view rect in world space.
    Rect getViewRectInWorld() const;
    bool clipsDescendantTouches(Rect& worldRect) const override;
    void visit(DisplayList& list, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor,
               bool parentCascadesOpacity, bool parentCascadesColor) override;
    void onExit() override;

    // ---- drags ----
    /// Starts dragging with a touch another listener claimed (a menu item handing it over).
    void takeOverTouch(Touch* touch);
    /// The moves and end of a dragged touch; the view's own listener calls these, and so does
    /// the claimer of a handed-over touch.
    void dragMoved(Touch* touch);
    void dragEnded(Touch* touch);
    /// True when a touch would be claimed: dragging on, the view and its ancestors visible.
    bool canDrag() const;

    static constexpr float kBounceDuration = 0.2f;
    static constexpr float kAnimatedDuration = 0.15f;
    static constexpr int kOffsetActionTag = 0x5C501;

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    friend class ScrollOffsetTo;
    /// Sets the container position and tells the delegate.
    void applyOffset(Vec2 offset);
    Vec2 clampToLimits(Vec2 offset) const;
    void beginDrag(Touch* touch);
    void stopOffsetAnimation();

    Ptr<Node> container_;
    Direction direction_ = Direction::BOTH;
    bool touchEnabled_ = true;
    bool bounceable_ = true;
    ScrollViewDelegate* delegate_ = nullptr;
    Ptr<Touch> dragTouch_;
    bool dragMovedOffset_ = false;  // the current drag has moved the container
};

}  // namespace eng
