#pragma once
// A node whose children move at their own ratio of the motion of the parallax node and its ancestors.

#include <vector>

#include "engine/node.h"

namespace eng {

class ParallaxNode : public Node {
public:
    static ParallaxNode* create();
    const char* typeName() const override { return "ParallaxNode"; }

    using Node::addChild;
    /// At each visit the child is placed at offset + (ratio - 1) x P, where P is the summed position
    /// of this node and all its ancestors: on screen it moves at `ratio` of their motion.
    void addChild(Node* child, int z, Vec2 ratio, Vec2 offset);
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    /// Places the children as the next visit would.
    void placeChildren();
    void visit(DisplayList& list, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor,
               bool parentCascadesOpacity, bool parentCascadesColor) override;

private:
    struct Entry {
        Node* child;
        Vec2 ratio;
        Vec2 offset;
    };
    std::vector<Entry> entries_;
};

}  // namespace eng
