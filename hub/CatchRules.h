#pragma once
// Pure rules of the throwing mini-game: the per-kind pictures and winds, the wind streaks, the
// ball icon layout, the swipe test and the throw target.

#include <optional>
#include <string>

#include "engine/base.h"

namespace catching {

struct Kind {
    const char* background;
    const char* picture;    ///< monster picture, or null for a skeleton monster
    const char* skeleton;   ///< skeleton JSON for kinds 2 and 4
    const char* atlas;
    float wind;
};

/// Kinds 1..15; null outside.
const Kind* kind(int k);

struct Streaks {
    int count = 0;
    float fromX = 0, toX = 0;  ///< fractions of the window width
    float crossing = 0;        ///< seconds
};

/// The wind streak set for a wind value (none for 0).
Streaks streaksFor(float wind);

/// Place of ball icon i (from 0) as fractions of the window; only the first 10 are shown.
eng::Vec2 ballIconPlace(int i);

/// A throw happens when it started on the ball, rises more than 5 % of the window height from
/// its start, and the release lies above the ball's centre (dy > 0).
bool isThrow(bool fromBall, eng::Vec2 start, eng::Vec2 release, eng::Vec2 ball, float winHeight);

/// The ball's target: along the line from the ball through the release point, up to 0.55 x the
/// window width above its start. None unless the release lies above the ball.
std::optional<eng::Vec2> throwTarget(eng::Vec2 ball, eng::Vec2 release, float winWidth);

/// "%0.1f" of |wind|.
std::string windText(float wind);

}  // namespace catching
