#include "engine/clipping.h"

namespace eng {

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* n = new ClippingNode();
    if (n->initWithStencil(stencil)) {
        n->autorelease();
        return n;
    }
    delete n;
    return nullptr;
}

bool ClippingNode::initWithStencil(Node* stencil) {
    if (!init()) return false;
    stencil_ = stencil;
    return true;
}

namespace {
// True when `local` (in the stencil root's parent space) lies in a visible node of the subtree.
bool covers(const Node* node, Vec2 local) {
    if (!node->isVisible()) return false;
    const Size& s = node->getContentSize();
    if (s.width > 0 && s.height > 0 && node->hitTest(local)) return true;
    for (const Node* c : node->getChildren())
        if (covers(c, local)) return true;
    return false;
}
}  // namespace

bool ClippingNode::isWorldPointShown(Vec2 world) const {
    if (!stencil_) return true;
    Vec2 local;
    // A clipping node that cannot be inverted (scale 0) shows nothing.
    if (!convertToNodeSpace(world, local)) return false;
    // The stencil has no parent, so its "world" is this node's local space.
    bool covered = covers(stencil_.get(), local);
    return inverted_ ? !covered : covered;
}

void ClippingNode::visit(DisplayList& list, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor,
                         bool parentCascadesOpacity, bool parentCascadesColor) {
    if (!isVisible()) return;
    if (!stencil_) {
        Node::visit(list, parentToWorld, parentOpacity, parentColor, parentCascadesOpacity, parentCascadesColor);
        return;
    }
    Affine world = parentToWorld * getNodeToParentTransform();
    DisplayList shape;
    stencil_->visit(shape, world, 255, Color3B::WHITE, false, false);
    DrawCommand begin;
    begin.kind = DrawCommand::Kind::ClipBegin;
    begin.node = this;
    for (auto& cmd : shape.commands)
        if (cmd.kind == DrawCommand::Kind::Quad) begin.stencil.push_back(std::move(cmd.quad));
    begin.inverted = inverted_;
    begin.alphaThreshold = alphaThreshold_;
    list.commands.push_back(std::move(begin));
    Node::visit(list, parentToWorld, parentOpacity, parentColor, parentCascadesOpacity, parentCascadesColor);
    DrawCommand end;
    end.kind = DrawCommand::Kind::ClipEnd;
    end.node = this;
    list.commands.push_back(std::move(end));
}

}  // namespace eng
