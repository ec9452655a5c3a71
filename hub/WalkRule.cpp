/*
 * Turns a finger position into map movement and an avatar angle, and converts energy percentages
 * to and from time. The functions keep no state: appliedStep() takes the step from fullStep() and
 * drops or changes parts of it when the offset is already out of bounds.
 */
#include "hub/WalkRule.h"

#include <cmath>
#include <limits>

namespace walk {

std::optional<eng::Vec2> fullStep(eng::Vec2 t, eng::Vec2 c) {
    // Centre minus touch makes the map move away from the finger: touch (140, 80) and centre (100,
    // 100) give (-40, 20), m = 40 and the step (-7, 3.5).
    const float dx = c.x - t.x, dy = c.y - t.y;
    const float m = std::max(std::fabs(dx), std::fabs(dy));
    if (m == 0) return std::nullopt;
    return eng::Vec2(kStep * dx / m, kStep * dy / m);
}

std::optional<eng::Vec2> appliedStep(eng::Vec2 o, float minX, float minY, eng::Vec2 t, eng::Vec2 c) {
    const auto full = fullStep(t, c);
    if (!full) return std::nullopt;
    const eng::Vec2 s = *full;
    const bool yOutside = o.y > 0 || o.y < minY;
    const bool yInside = !yOutside;
    // First matching row wins; the rows that reverse the vertical step are kept as they are.
    if (o.x > 0) {
        // The step's x would push the offset further out here, so just y is kept.
        if (t.x < c.x) return yInside ? std::optional<eng::Vec2>(eng::Vec2(0, s.y)) : std::nullopt;
        if (t.x > c.x) return o.y >= 0 ? eng::Vec2(s.x, 0) : eng::Vec2(s.x, -s.y);
        return std::nullopt;
    }
    if (o.x < minX) {
        if (t.x > c.x) return yInside ? std::optional<eng::Vec2>(eng::Vec2(0, s.y)) : std::nullopt;
        if (t.x < c.x) return o.y >= 0 ? eng::Vec2(s.x, 0) : eng::Vec2(s.x, -s.y);
        return std::nullopt;
    }
    if (o.y > 0) {
        if (t.y < c.y) return eng::Vec2(s.x, 0);
        if (t.y > c.y) return s;
        return std::nullopt;
    }
    if (o.y >= minY) return s;
    if (t.y > c.y) {
        if (o.x == minX && minX == 0) return std::nullopt;
        return eng::Vec2(s.x, 0);
    }
    if (t.y < c.y) return s;
    return std::nullopt;
}

std::optional<float> avatarRotation(eng::Vec2 t, eng::Vec2 c) {
    const float dx = t.x - c.x, dy = t.y - c.y;
    if (dx == 0 && dy == 0) return std::nullopt;
    const float q = dx == 0 ? (dy > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity())
                            : dy / dx;
    float angle = float(std::atan(q) * kAngleFactor);
    // atan covers just the right half, so the left half is turned by 180: a finger straight left
    // gives 360 - 180 - 90 = 90.
    if (t.x < c.x) angle += 180;
    return 360 - angle - 90;
}

}  // namespace walk

namespace energy {

float restore(float saved, double elapsedSeconds) {
    // Saved 40 and 90 s away give 40 + 25 = 65.
    double p = double(saved) + elapsedSeconds * 100.0 / 360.0;
    if (p > 100) p = 100;
    return float(p);
}

int drainSeconds(float p) { return int(p / 100.0f * 90.0f); }

int refillSeconds(float p) { return 360 - int(p / 100.0f * 360.0f); }

}  // namespace energy
