#pragma once
// Layout helpers of the ship dodger's screens: the white full-view layer they stand on, points of
// the visible area, the template's one font, its clock text and the checked store reads.

#include <string>

#include "engine/base.h"
#include "engine/layer.h"
#include "hub/Layout.h"

namespace shiplayout {

using layout::num;
using layout::placeAt;
using layout::store;

constexpr const char* kFont = "fonts/Marker Felt.ttf";
/// The dark grey of the play screen's texts and the grey of the title and shop texts.
constexpr eng::Color4B kDark{30, 30, 30, 255};
constexpr eng::Color4B kGrey{60, 60, 60, 255};

/// A point of the visible area: its origin plus fractions of its size.
eng::Vec2 visiblePoint(float fx, float fy);
/// A white layer of the visible size at the visible origin, added to `parent` at z 1.
eng::LayerColor* whiteLayer(eng::Node* parent);
/// A label in the template's font.
eng::Label* label(const std::string& text, float size, eng::Color4B colour);
/// "%d:%d" and the seconds sign (a double quote).
std::string clockText(int seconds, int subCount);
/// The stored ship 1..7 ("play"); a value outside is logged and read as ship 1.
int storedShip();
/// The stored colour set 0..9 ("name"); a value outside is logged and read as set 0.
int storedColourSet();

}  // namespace shiplayout
