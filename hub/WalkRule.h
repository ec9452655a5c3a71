#pragma once
// The walking rule of the map: the avatar stays at the screen centre and the map scrolls
// opposite to the held finger, 7 pixels along the dominant axis per 0.1 s tick.

#include <optional>

#include "engine/base.h"

namespace walk {

constexpr float kStep = 7.0f;
/// The map's angle factor (deliberately not 180/pi).
constexpr double kAngleFactor = 57.324840764331206;

/// The full step s toward the finger, or none when the finger is exactly at the centre.
std::optional<eng::Vec2> fullStep(eng::Vec2 touch, eng::Vec2 centre);

/// The step applied to the scroll offset `o` (bounds minX <= ox <= 0, minY <= oy <= 0, tested
/// before the step), or none when the map stays still.
std::optional<eng::Vec2> appliedStep(eng::Vec2 o, float minX, float minY, eng::Vec2 touch, eng::Vec2 centre);

/// Avatar rotation toward the finger: 360 - atan(dy/dx) x factor (+180 left of the centre) - 90.
/// None at the exact centre (the rotation is kept).
std::optional<float> avatarRotation(eng::Vec2 touch, eng::Vec2 centre);

}  // namespace walk

namespace energy {

/// Percentage after time away: saved + elapsed x 100 / 360 (double precision), at most 100.
float restore(float saved, double elapsedSeconds);
/// Seconds to drain from p to 0: a full bar lasts 90 s of walking (whole seconds, truncated).
int drainSeconds(float p);
/// Seconds to refill from p to 100: an empty bar refills in 360 s.
int refillSeconds(float p);

}  // namespace energy
