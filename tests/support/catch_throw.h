#pragma once
// Throws in the catch mini-game through real touches: a swipe from the ball, and a throw aimed so
// that the wind carries the ball back onto the monster at the hit test (0.94 s after release).

#include "engine/action.h"
#include "support/stage.h"

namespace eng::test {

/// The ball waits at (0.5 W, 0.1 H) of the 768 x 1024 window.
inline constexpr float kCatchW = 768, kCatchH = 1024;
inline const Vec2 kCatchBall(0.5f * kCatchW, 0.1f * kCatchH);

/// Down, a move halfway, up; one frame each.
inline void swipe(Stage& stage, Vec2 from, Vec2 to) {
    stage.touchDown(from);
    stage.step();
    stage.touchMove((from + to) * 0.5f);
    stage.step();
    stage.touchUp(to);
    stage.step();
}

/// From the ball, a tenth of the window up, sideways against the wind so the drift brings it back.
inline void throwAgainst(Stage& stage, float wind) {
    const float drift = wind * 0.06f * kCatchW * 0.94f;
    const float aimX = -drift / easeValue(EaseKind::CircleOut, 0.94f);
    const float dy = 0.1f * kCatchH;
    swipe(stage, kCatchBall, kCatchBall + Vec2(aimX * dy / (0.55f * kCatchW), dy));
}

}  // namespace eng::test
