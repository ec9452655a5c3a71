/*
 * Draws the part of a sprite that a percentage covers, as a rectangle growing about a midpoint or
 * as a pie slice cut by radialFan(). Shapes are worked out in coordinates from 0 to 1 with y up;
 * draw() scales them to the content size while uvFor() maps the same points into the picture. The
 * setters for midpoint, rate and percentage clamp their input, and the geometry relies on those
 * ranges.
 */
#include "engine/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/log.h"

namespace eng {

namespace {
// Rounds down: 128 times 128 gives 64. A factor of 255 leaves the other value unchanged.
uint8_t mul(uint8_t a, uint8_t b) { return uint8_t(unsigned(a) * unsigned(b) / 255u); }
// NaN needs its own test because std::clamp would pass it through.
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kCornerEps = 1e-5f;
}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    if (p->initWithSprite(sprite)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

bool ProgressTimer::init() { return initWithSprite(nullptr); }

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
    // A missing sprite is not a failure: draw() emits nothing until setSprite() supplies one.
    if (!sprite) log("ProgressTimer: no sprite, the timer stays empty");
    setSprite(sprite);
    return true;
}

ProgressTimer::~ProgressTimer() = default;

std::string ProgressTimer::describe() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %.1f%%", type_ == Type::RADIAL ? "radial" : "bar", double(percentage_));
    std::string out = buf;
    if (sprite_ && !sprite_->getFileName().empty()) out += " " + sprite_->getFileName();
    return out;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // Takes the sprite's size at this moment; call setSprite() again after resizing the sprite.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setMidpoint(const Vec2& p) { midpoint_ = Vec2(clamp01(p.x), clamp01(p.y)); }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { barChangeRate_ = Vec2(clamp01(rate.x), clamp01(rate.y)); }

void ProgressTimer::setPercentage(float percent) {
    percentage_ = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

Rect ProgressTimer::getFilledRect() const {
    // Along an axis with rate r the filled share is (1 - r) + r * alpha, split about the midpoint.
    float alpha = percentage_ / 100.0f;
    // A rate of 0 keeps that axis full. With rate (1, 0), midpoint x 0.5 and 25%, the x share is
    // 0.25 and the filled part runs from 0.375 to 0.625 over the full height.
    Vec2 share((1 - barChangeRate_.x) + barChangeRate_.x * alpha, (1 - barChangeRate_.y) + barChangeRate_.y * alpha);
    Vec2 lo(midpoint_.x * (1 - share.x), midpoint_.y * (1 - share.y));
    Vec2 hi(midpoint_.x + share.x * (1 - midpoint_.x), midpoint_.y + share.y * (1 - midpoint_.y));
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

float ProgressTimer::getFilledFraction() const {
    // The share of the full turn, not of the area.
    if (type_ == Type::RADIAL) return percentage_ / 100.0f;
    Rect r = getFilledRect();
    return r.size.width * r.size.height;
}

Vec2 ProgressTimer::uvFor(const Vec2& n) const {
    Rect uv = sprite_ ? sprite_->getUvRect() : Rect(0, 0, 1, 1);
    float x = n.x, y = n.y;
    if (sprite_ && sprite_->isFlippedX()) x = 1 - x;
    if (sprite_ && sprite_->isFlippedY()) y = 1 - y;
    // Picture coordinates run downwards, so y is inverted: the top edge, y = 1, maps to the uv
    // origin.
    return Vec2(uv.origin.x + x * uv.size.width, uv.origin.y + (1 - y) * uv.size.height);
}

// Returns the centre, the start point, the corners passed and the end point, or nothing at 0%.
// From the middle, 25% gives (0.5, 0.5), (0.5, 1), (1, 1), (1, 0.5).
std::vector<Vec2> ProgressTimer::radialFan(const Vec2& midpoint, float percent, bool reverse) {
    std::vector<Vec2> out;
    float p = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
    if (p <= 0) return out;
    const Vec2 c(clamp01(midpoint.x), clamp01(midpoint.y));
    const float sign = reverse ? -1.0f : 1.0f;
    // Clockwise from 12 o'clock on screen: direction (sin a, cos a); reverse mirrors x.
    auto dir = [sign](float a) { return Vec2(sign * std::sin(a), std::cos(a)); };
    auto angleOf = [&](Vec2 q) {
        float a = std::atan2(sign * (q.x - c.x), q.y - c.y);
        return a < 0 ? a + kTwoPi : a;
    };
    // Follows the ray to the nearest edge it heads for. The eps tests skip edges it runs parallel
    // to, avoiding a division by almost zero.
    auto hit = [&](float a) {
        Vec2 d = dir(a);
        float t = std::numeric_limits<float>::infinity();
        const float eps = 1e-6f;
        if (d.x > eps) t = std::min(t, (1 - c.x) / d.x);
        if (d.x < -eps) t = std::min(t, -c.x / d.x);
        if (d.y > eps) t = std::min(t, (1 - c.y) / d.y);
        if (d.y < -eps) t = std::min(t, -c.y / d.y);
        if (!std::isfinite(t)) t = 0;
        return c + d * t;
    };
    const float end = p / 100.0f * kTwoPi;
    out.push_back(c);
    Vec2 start = hit(0);
    out.push_back(start);
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 q : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        // A corner that is the midpoint itself has no angle.
        if (q == c) continue;
        // A corner on the start or end ray is already the first or last point.
        float a = angleOf(q);
        if (a > kCornerEps && a < end - kCornerEps) corners.emplace_back(a, q);
    }
    // The order in which corners are passed depends on the midpoint and on reverse, so they are
    // sorted by angle.
    std::sort(corners.begin(), corners.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    for (auto& [a, q] : corners) out.push_back(q);
    // A full turn reuses the exact start point; computing it again at two pi could leave a thin
    // gap from rounding.
    out.push_back(p >= 100 ? start : hit(end));
    return out;
}

void ProgressTimer::draw(DisplayList& list, const Affine& toWorld, Color4B displayed) {
    if (!sprite_) return;
    std::string texture = sprite_->drawTextureName();
    float w = contentSize_.width, h = contentSize_.height;
    if (texture.empty() || w <= 0 || h <= 0 || percentage_ <= 0) return;
    Color3B sc = sprite_->getColor();
    Color4B color(mul(displayed.r, sc.r), mul(displayed.g, sc.g), mul(displayed.b, sc.b),
                  mul(displayed.a, sprite_->getOpacity()));
    DrawCommand cmd;
    cmd.node = this;
    cmd.quad.transform = toWorld;
    cmd.quad.texture = std::move(texture);
    cmd.quad.color = color;
    cmd.quad.blend = sprite_->getBlend();
    if (type_ == Type::BAR) {
        Rect f = getFilledRect();
        if (f.size.width <= 0 || f.size.height <= 0) return;
        cmd.kind = DrawCommand::Kind::Quad;
        cmd.quad.rect = Rect(f.minX() * w, f.minY() * h, f.size.width * w, f.size.height * h);
        // The uv covers the same part of the picture; a flipped sprite mirrors it and draws mirrored.
        Vec2 a = uvFor(Vec2(f.minX(), f.maxY())), b = uvFor(Vec2(f.maxX(), f.minY()));
        // Flips can swap which corner has the smaller uv, so the rectangle is rebuilt from minimum
        // and absolute difference.
        cmd.quad.uv = Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
        cmd.quad.flipX = sprite_->isFlippedX();
        cmd.quad.flipY = sprite_->isFlippedY();
        list.commands.push_back(std::move(cmd));
        return;
    }
    std::vector<Vec2> fan = radialFan(midpoint_, percentage_, reverse_);
    if (fan.size() < 3) return;
    cmd.kind = DrawCommand::Kind::Mesh;
    cmd.quad.rect = Rect(0, 0, w, h);
    // Writes separate triangles that repeat the centre: 4 fan points make 2 triangles and 6
    // vertices. The uvs stay parallel to the vertices and already include the flips.
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        for (Vec2 n : {fan[0], fan[i], fan[i + 1]}) {
            cmd.vertices.emplace_back(n.x * w, n.y * h);
            cmd.uvs.push_back(uvFor(n));
        }
    }
    list.commands.push_back(std::move(cmd));
}

}  // namespace eng
