#pragma once
// Hand-over of a touch from a menu inside a scroll view's container to the scroll view.
//
// A menu that claimed a touch and sees it move more than 10 units from where it began:
//   1. unselects its item (no activation),
//   2. calls scrollTakeOver(view, touch) when scrollCanDrag(view),
//   3. forwards every later moved of that touch to scrollTouchMoved and its end (or cancel)
//      to scrollTouchEnded; from then on the menu does nothing else with it.
// The dispatcher keeps delivering the touch to the menu (its claimer), never to the scroll view.

namespace eng {

class Node;
class ScrollView;
class Touch;

/// The nearest ScrollView among the node's ancestors (the node itself excluded); null when none.
ScrollView* findScrollAncestor(Node* node);
/// True when the view exists, has dragging on and it and all its ancestors are visible.
bool scrollCanDrag(ScrollView* view);
/// Starts a drag of the view with the touch, as if the view had claimed it at the touch's
/// current location (the drag follows from here; the 10 units already moved are not applied).
void scrollTakeOver(ScrollView* view, Touch* touch);
/// A move of the handed-over touch; ignored for a touch the view is not dragging.
void scrollTouchMoved(ScrollView* view, Touch* touch);
/// The end (or cancel) of the handed-over touch: ends the drag (bounce back when needed).
void scrollTouchEnded(ScrollView* view, Touch* touch);

}  // namespace eng
