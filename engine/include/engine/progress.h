#pragma once
// A progress timer: shows part of a sprite's picture by percentage, as a radial sweep or a bar.

#include <vector>

#include "engine/action.h"
#include "engine/base.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/sprite.h"

namespace eng {

class ProgressTimer : public Node, public PercentageTarget {
public:
    enum class Type { RADIAL, BAR };

    /// Wraps the sprite (retained, not a child) and takes its size. A null sprite gives an empty timer.
    static ProgressTimer* create(Sprite* sprite);
    bool init() override;
    virtual bool initWithSprite(Sprite* sprite);
    ~ProgressTimer() override;
    const char* typeName() const override { return "ProgressTimer"; }
    /// Type and percentage.
    std::string describe() const override;

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    /// Radial (the default) or bar.
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    /// Radial only: counter-clockwise instead of clockwise.
    void setReverseDirection(bool on) { reverse_ = on; }
    bool isReverseDirection() const { return reverse_; }
    /// Normalised point in the picture: the radial centre, or where a bar grows from. Default (0.5, 0.5).
    void setMidpoint(const Vec2& p);
    const Vec2& getMidpoint() const { return midpoint_; }
    /// Bar only: how much each axis follows the percentage; (1, 0) fills along x only. Default (1, 1).
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }

    /// Clamped to 0..100.
    void setPercentage(float percent) override;
    float getPercentage() const override { return percentage_; }

    /// Bar: the filled part of the picture, normalised (x right, y up).
    Rect getFilledRect() const;
    /// Bar: the filled share of the picture's area; radial: the share of the full turn swept.
    float getFilledFraction() const;

    /// Bar: one Quad of the filled part with matching uv. Radial: a Mesh of triangles about the midpoint.
    void draw(DisplayList& list, const Affine& toWorld, Color4B displayed) override;

    /// The radial outline for a percentage: the midpoint, then points on the edge of the unit
    /// picture rect from 12 o'clock through the swept corners to the end of the sweep. Angles are
    /// taken in the picture's normalised space: a quarter turn about the centre ends at the middle of
    /// the right edge whatever the picture's shape.
    static std::vector<Vec2> radialFan(const Vec2& midpoint, float percent, bool reverse);

private:
    Vec2 uvFor(const Vec2& normalised) const;

    Ptr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    bool reverse_ = false;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    float percentage_ = 0;
};

}  // namespace eng
