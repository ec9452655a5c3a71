/*
 * Scrolls a container node inside a fixed-size window by moving the container, whose position is
 * the scroll offset itself. Drags, set calls and the timed action all end in applyOffset, which
 * moves the container and tells the delegate. A touch comes in through the view's own listener or
 * is handed over by a menu through the free functions at the end. Both ways lead to beginDrag,
 * dragMoved and dragEnded, which follow the one finger held in dragTouch_. Drawing puts the
 * subtree between a pair of clip commands.
 */
#include "engine/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/log.h"
#include "scroll_handover.h"

namespace eng {

/// Moves a scroll view's offset linearly from where it is when the action starts.
class ScrollOffsetTo : public ActionInterval {
public:
    static ScrollOffsetTo* create(float duration, Vec2 end) {
        auto* a = new ScrollOffsetTo(duration, end);
        a->autorelease();
        return a;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // Read here and not at creation, since the view may scroll between the two.
        start_ = static_cast<ScrollView*>(target)->getContentOffset();
    }
    void update(float t) override {
        auto* view = static_cast<ScrollView*>(target_);
        // The last step lands on end_ itself, because start_ + (end_ - start_) can miss it by
        // float rounding.
        view->applyOffset(t == 1.0f && done_ ? end_ : start_ + (end_ - start_) * t);
    }

private:
    ScrollOffsetTo(float duration, Vec2 end) : ActionInterval(duration), end_(end) {}
    Vec2 start_, end_;
};

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    auto* v = new ScrollView();
    if (v->initWithViewSize(viewSize, container)) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

bool ScrollView::init() { return initWithViewSize(Director::getInstance()->getWinSize(), nullptr); }

bool ScrollView::initWithViewSize(Size viewSize, Node* container) {
    if (!Layer::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    setIgnoreAnchorPointForPosition(true);
    setContentSize(viewSize);
    if (container && container->getParent()) {
        log("ScrollView: the given container already has a parent; a new one is used");
        container = nullptr;
    }
    if (!container) {
        container = Layer::create();
        container->setContentSize(viewSize);
    }
    // With the anchor ignored and the position at zero, the container's lower left corner sits on
    // the view's, so its position can serve directly as the offset.
    container->setIgnoreAnchorPointForPosition(true);
    container->setPosition(Vec2(0, 0));
    container_ = container;
    addChild(container);
    // The listener stays registered; whether it claims is decided at each touch.
    Layer::setTouchEnabled(true, true);
    return true;
}

ScrollView::~ScrollView() = default;

void ScrollView::setContainerSize(Size s) {
    if (container_) container_->setContentSize(s);
}

Size ScrollView::getContainerSize() const { return container_ ? container_->getContentSize() : Size(); }

// Only sets the flag that canDrag reads. Switching off also lets go of the finger, so its later
// moves are ignored and no bounce-back runs.
void ScrollView::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    if (!on) dragTouch_.reset();
}

// ---------------------------------------------------------------- offset

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

// The offset at which the content's top right corner meets the view's: a view 100 wide over
// content 300 wide gives -200. For content smaller than the view it is positive, above
// maxContainerOffset.
Vec2 ScrollView::minContainerOffset() const {
    Size view = getViewSize(), content = getContainerSize();
    return Vec2(view.width - content.width, view.height - content.height);
}

Vec2 ScrollView::maxContainerOffset() const { return Vec2(0, 0); }

void ScrollView::applyOffset(Vec2 offset) {
    if (!container_) return;
    container_->setPosition(offset);
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedDuration);
        return;
    }
    applyOffset(offset);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float duration) {
    stopOffsetAnimation();
    // Written as a negation so that a NaN duration is applied at once too, like zero and negative
    // ones.
    if (!(duration > 0)) {
        applyOffset(offset);
        return;
    }
    Action* a = ScrollOffsetTo::create(duration, offset);
    a->setTag(kOffsetActionTag);
    runAction(a);
}

void ScrollView::stopOffsetAnimation() { stopAllActionsByTag(kOffsetActionTag); }

bool ScrollView::isAnimatingOffset() const { return getActionByTag(kOffsetActionTag) != nullptr; }

Vec2 ScrollView::clampToLimits(Vec2 o) const {
    // Content smaller than the view pins to the minimum (its top or right end shows at the edge).
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    bool h = direction_ != Direction::VERTICAL, v = direction_ != Direction::HORIZONTAL;
    // Applying the lower limit last lets it win when lo is above hi, a case std::clamp does not
    // allow. With a view 100 wide and content 60 wide, lo is 40 and hi is 0, so x becomes 40.
    if (h) o.x = std::max(lo.x, std::min(hi.x, o.x));
    if (v) o.y = std::max(lo.y, std::min(hi.y, o.y));
    return o;
}

// ---------------------------------------------------------------- clipping

Rect ScrollView::getViewRectInWorld() const {
    Size s = getViewSize();
    return getNodeToWorldTransform().applyRect(Rect(0, 0, s.width, s.height));
}

bool ScrollView::clipsDescendantTouches(Rect& worldRect) const {
    worldRect = getViewRectInWorld();
    return true;
}

void ScrollView::visit(DisplayList& list, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor,
                       bool parentCascadesOpacity, bool parentCascadesColor) {
    if (!isVisible()) return;
    Size s = getViewSize();
    DrawCommand begin;
    begin.kind = DrawCommand::Kind::ClipBegin;
    begin.node = this;
    QuadCmd stencil;
    stencil.transform = parentToWorld * getNodeToParentTransform();
    stencil.rect = Rect(0, 0, s.width, s.height);
    begin.stencil.push_back(stencil);
    begin.inverted = false;
    list.commands.push_back(std::move(begin));
    Layer::visit(list, parentToWorld, parentOpacity, parentColor, parentCascadesOpacity, parentCascadesColor);
    // Has to follow the children's commands; without it the clip would stay open over whatever is
    // drawn next.
    DrawCommand end;
    end.kind = DrawCommand::Kind::ClipEnd;
    end.node = this;
    list.commands.push_back(std::move(end));
}

void ScrollView::onExit() {
    // A dragTouch_ left set would make onTouchBegan refuse new fingers after the view is entered
    // again.
    dragTouch_.reset();
    Layer::onExit();
}

// ---------------------------------------------------------------- touches

bool ScrollView::canDrag() const { return touchEnabled_ && isVisibleInTree(); }

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (!canDrag() || dragTouch_ || !container_) return false;
    if (!hitTest(touch->getLocation())) return false;
    beginDrag(touch);
    return true;
}

void ScrollView::beginDrag(Touch* touch) {
    // A finger put down halts a running scroll or bounce-back, which would otherwise compete with
    // the drag for the offset.
    stopOffsetAnimation();
    dragTouch_ = touch;
    dragMovedOffset_ = false;
}

// Starts a drag from a touch that began elsewhere, so there is no hit test. A refusal is silent:
// dragMoved and dragEnded then ignore the touch, as it is not dragTouch_.
void ScrollView::takeOverTouch(Touch* touch) {
    if (!touch || !canDrag() || dragTouch_ || !container_) return;
    beginDrag(touch);
}

void ScrollView::dragMoved(Touch* touch) {
    if (!touch || touch != dragTouch_.get()) return;
    // The finger's move in the view's space (the container's parent space), so scale counts.
    Vec2 now, before;
    if (!convertToNodeSpace(touch->getLocation(), now) || !convertToNodeSpace(touch->getPreviousLocation(), before))
        return;
    Vec2 delta = now - before;
    if (direction_ == Direction::HORIZONTAL) delta.y = 0;
    if (direction_ == Direction::VERTICAL) delta.x = 0;
    Vec2 old = getContentOffset();
    Vec2 next = old + delta;
    // A bounceable view follows the finger past the limits and is pulled back in dragEnded; any
    // other is held at them on each move.
    if (!bounceable_) next = clampToLimits(next);
    // At a limit next equals old, so the delegate is not called and the drag does not count as
    // having moved.
    if (next != old) {
        applyOffset(next);
        dragMovedOffset_ = true;
    }
}

void ScrollView::dragEnded(Touch* touch) {
    if (!touch || touch != dragTouch_.get()) return;
    dragTouch_.reset();
    // Only a drag bounces back: a still tap leaves an offset set from code where it is.
    if (!bounceable_ || !dragMovedOffset_) return;
    Vec2 offset = getContentOffset();
    Vec2 target = clampToLimits(offset);
    if (target != offset) setContentOffsetInDuration(target, kBounceDuration);
}

void ScrollView::onTouchMoved(Touch* touch, Event*) { dragMoved(touch); }
void ScrollView::onTouchEnded(Touch* touch, Event*) { dragEnded(touch); }
void ScrollView::onTouchCancelled(Touch* touch, Event*) { dragEnded(touch); }

// ---------------------------------------------------------------- hand-over from menus

ScrollView* findScrollAncestor(Node* node) {
    // Starts at the parent, so a scroll view passed as node is not its own answer; the nearest
    // enclosing one wins.
    for (Node* p = node ? node->getParent() : nullptr; p; p = p->getParent())
        if (auto* v = dynamic_cast<ScrollView*>(p)) return v;
    return nullptr;
}

// These four accept a null view, so the result of findScrollAncestor can be passed on unchecked.
bool scrollCanDrag(ScrollView* view) { return view && view->canDrag(); }
void scrollTakeOver(ScrollView* view, Touch* touch) { if (view) view->takeOverTouch(touch); }
void scrollTouchMoved(ScrollView* view, Touch* touch) { if (view) view->dragMoved(touch); }
void scrollTouchEnded(ScrollView* view, Touch* touch) { if (view) view->dragEnded(touch); }

}  // namespace eng
