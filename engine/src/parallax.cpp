/*
 * Moves children at their own rate relative to the node's motion by setting their positions again
 * just before each visible draw.
 */
#include "engine/parallax.h"

#include <algorithm>

namespace eng {

ParallaxNode* ParallaxNode::create() { return createWith<ParallaxNode>(); }

void ParallaxNode::addChild(Node* child, int z, Vec2 ratio, Vec2 offset) {
    Node::addChild(child, z);
    if (!child || child->getParent() != this) return;  // refused (logged by the base)
    entries_.push_back(Entry{child, ratio, offset});
    child->setPosition(offset);
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    // The entry goes before the base call, which may let go of the child.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [child](const Entry& e) { return e.child == child; }),
                   entries_.end());
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    entries_.clear();
    Node::removeAllChildrenWithCleanup(cleanup);
}

void ParallaxNode::placeChildren() {
    Vec2 sum;
    // Adds up plain positions along the ancestors; scale and rotation do not enter.
    for (const Node* n = this; n; n = n->getParent()) sum += n->getPosition();
    for (const Entry& e : entries_) {
        if (e.child->getParent() != this) continue;
        Vec2 r = e.ratio;
        // The child already moves with its parents, so only the difference is added. With a sum of
        // 100, ratio 0.5 and offset 10 it is placed at -40 and appears at 60, which is 10 + 0.5 *
        // 100.
        e.child->setPosition(Vec2(e.offset.x + (r.x - 1) * sum.x, e.offset.y + (r.y - 1) * sum.y));
    }
}

void ParallaxNode::visit(DisplayList& list, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor,
                         bool parentCascadesOpacity, bool parentCascadesColor) {
    if (!isVisible()) return;
    placeChildren();
    Node::visit(list, parentToWorld, parentOpacity, parentColor, parentCascadesOpacity, parentCascadesColor);
}

}  // namespace eng
