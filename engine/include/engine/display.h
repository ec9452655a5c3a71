#pragma once
// The display list: what a visit of the running scene shows, in drawing order.
// The desktop runner draws it; tests read it.

#include <string>
#include <vector>

#include "engine/base.h"

namespace eng {

class Node;

enum class Blend { Normal, Additive };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

/// A textured (or plain) quad: the local rect mapped to the screen by `transform`.
struct QuadCmd {
    Affine transform;        ///< local -> world, design units
    Rect rect;               ///< local rect that is drawn
    std::string texture;     ///< resolved full path of the picture; empty = plain colour rect
    Rect uv{0, 0, 1, 1};     ///< normalised source rect in the picture (y down from the picture's top)
    Color4B color;           ///< displayed colour with displayed opacity in alpha
    Blend blend = Blend::Normal;
    bool flipX = false, flipY = false;
};

struct DrawCommand {
    enum class Kind { Quad, Mesh, Text, ClipBegin, ClipEnd };
    Kind kind = Kind::Quad;
    const Node* node = nullptr;  ///< the node that emitted it (never dereferenced by drawers)
    float globalZ = 0;           ///< the node's global z: a higher value draws later, whatever the list order

    QuadCmd quad;  ///< Quad; for Mesh and Text only transform/texture/color/blend are used

    // Mesh: triangles in local space with normalised uvs (radial progress).
    std::vector<Vec2> vertices;
    std::vector<Vec2> uvs;

    // Text: drawn inside `quad.rect` (the label's content box) with these settings.
    std::string text;
    std::string font;       ///< resolved TTF path, or the requested name when not found
    float fontSize = 12;
    float lineHeight = 0;   ///< 0 = 1.2 x size
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = false;      ///< the label has a box width: lines wrap at quad.rect's width
    Color4B outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;
    bool shadow = false;
    Color4B shadowColor{0, 0, 0, 255};
    Vec2 shadowOffset{3, -3};
    bool glow = false;
    Color4B glowColor{255, 255, 255, 255};

    // ClipBegin: draw what follows only inside (or, inverted, outside) the stencil quads,
    // until the matching ClipEnd. Stencil quads come in world space through their transforms.
    std::vector<QuadCmd> stencil;
    bool inverted = false;
    float alphaThreshold = 1;
};

struct DisplayList {
    std::vector<DrawCommand> commands;
    void clear() { commands.clear(); }
    size_t size() const { return commands.size(); }
    /// True when no command has a lower global z than one before it.
    bool inGlobalZOrder() const;
    /// Orders the commands by global z, keeping the list order among equal values.
    void sortByGlobalZ();
};

}  // namespace eng
