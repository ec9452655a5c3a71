/*
 * Defines the shared colour constants and the larger rectangle and 2D affine calculations, which
 * return new values and change nothing.
 */
#include "engine/base.h"

#include <algorithm>

namespace eng {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::ORANGE{255, 128, 0};
const Color3B Color3B::GRAY{128, 128, 128};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const Color4B Color4B::ORANGE{255, 128, 0, 255};
const Color4B Color4B::GRAY{128, 128, 128, 255};

Rect Rect::intersection(const Rect& r) const {
    float x0 = std::max(minX(), r.minX()), y0 = std::max(minY(), r.minY());
    float x1 = std::min(maxX(), r.maxX()), y1 = std::min(maxY(), r.maxY());
    // Ranges 0..10 and 20..30 give x0 20 and x1 10, so the result is empty, not negative in size.
    // Touching edges also give size 0.
    if (x1 < x0 || y1 < y0) return Rect(x0, y0, 0, 0);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Needs a non-zero determinant. Scale 2 with tx 10 gives scale 0.5 with tx -5, so 10 maps back to
// 0.
Affine Affine::inverse() const {
    float det = determinant();
    Affine r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.tx = (c * ty - d * tx) / det;
    r.ty = (b * tx - a * ty) / det;
    return r;
}

// Uses all four corners, since rotation can make any one the extreme.
Rect Affine::applyRect(const Rect& rc) const {
    Vec2 p[4] = {apply({rc.minX(), rc.minY()}), apply({rc.maxX(), rc.minY()}),
                 apply({rc.minX(), rc.maxY()}), apply({rc.maxX(), rc.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace eng
