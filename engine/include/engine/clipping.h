#pragma once
// A node that draws its children only where its stencil covers (or, inverted, where it does not).
// Drawing only: touches are not clipped.

#include "engine/node.h"
#include "engine/ref.h"

namespace eng {

class ClippingNode : public Node {
public:
    /// The stencil is not a child: it is laid out in the clipping node's space and never runs.
    static ClippingNode* create(Node* stencil = nullptr);
    bool init() override { return true; }
    bool initWithStencil(Node* stencil);
    const char* typeName() const override { return "ClippingNode"; }

    void setStencil(Node* stencil) { stencil_ = stencil; }
    Node* getStencil() const { return stencil_.get(); }
    /// Inverted: children show only where the stencil does not cover.
    void setInverted(bool on) { inverted_ = on; }
    bool isInverted() const { return inverted_; }
    /// Stencil pixels with alpha at or below the threshold do not cover (1 = every pixel covers).
    void setAlphaThreshold(float t) { alphaThreshold_ = t; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    /// Headless answer to "is this world point drawn?": inside the content rect of any visible node
    /// of the stencil subtree (flipped when inverted). Without a stencil everything shows.
    bool isWorldPointShown(Vec2 world) const;

    void visit(DisplayList& list, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor,
               bool parentCascadesOpacity, bool parentCascadesColor) override;

private:
    Ptr<Node> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1;
};

}  // namespace eng
