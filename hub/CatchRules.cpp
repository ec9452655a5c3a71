/*
 * Answers the throwing game's questions about monsters, wind, ball icons and swipes. The monster
 * table is constant and the functions keep no state, so a result depends on the arguments alone. A
 * wind taken from the table can go straight to streaksFor and windText, while isThrow and
 * throwTarget both judge the release against the ball's position.
 */
#include "hub/CatchRules.h"

#include <cmath>
#include <cstdio>

namespace catching {
namespace {
constexpr const char* kBg1 = "catch wumblet/wumblet_bg.jpg";
constexpr const char* kBg2 = "catch wumblet/wumblet_bg2.jpg";

// Row n holds kind n + 1. A row sets either a picture or a skeleton with its atlas. The winds run
// from -4.5 to 5, inside the bands of streaksFor.
const Kind kKinds[15] = {
    {kBg1, "graphic/wumblet 01.png", nullptr, nullptr, 0},
    {kBg2, nullptr, "catch wumblet/spoon.json", "catch wumblet/spoon0.8.atlas", 2.1f},
    {kBg2, "graphic/wumblet 03.png", nullptr, nullptr, -2.2f},
    {kBg1, nullptr, "catch wumblet/wumblet 02.json", "catch wumblet/wumblet 02.atlas", -3},
    {kBg1, "graphic/wumblet 05.png", nullptr, nullptr, 3.2f},
    {kBg2, "graphic/wumblet 06.png", nullptr, nullptr, -3.5f},
    {kBg1, "graphic/wumblet 07.png", nullptr, nullptr, 3.8f},
    {kBg2, "graphic/wumblet 08.png", nullptr, nullptr, -4},
    {kBg2, "graphic/wumblet 09.png", nullptr, nullptr, -4.5f},
    {kBg1, "graphic/wumblet 010.png", nullptr, nullptr, 5},
    {kBg2, "graphic/wumblet 011.png", nullptr, nullptr, -4},
    {kBg2, "graphic/wumblet 012.png", nullptr, nullptr, 5},
    {kBg1, "graphic/wumblet 013.png", nullptr, nullptr, 5},
    {kBg2, "graphic/wumblet 014.png", nullptr, nullptr, 5},
    {kBg1, "graphic/wumblet 015.png", nullptr, nullptr, 5},
};
}  // namespace

const Kind* kind(int k) { return k >= 1 && k <= 15 ? &kKinds[k - 1] : nullptr; }

// Bands include their outer end: 2 gives 10 streaks, 2.1 gives 15. Zero or a wind beyond 5 either
// way gives a count of 0.
Streaks streaksFor(float w) {
    if (w > 0 && w <= 2) return {10, -0.8f, 1.5f, 2.0f};
    if (w > 2 && w <= 4) return {15, -0.8f, 1.5f, 1.5f};
    if (w > 4 && w <= 5) return {10, -0.8f, 1.5f, 1.5f};
    if (w >= -2 && w < 0) return {4, 1.5f, 0, 2.0f};
    if (w >= -4 && w < -2) return {7, 1.5f, 0, 1.5f};
    if (w >= -5 && w < -4) return {10, 1.5f, 0, 1.2f};
    return {};
}

// Icons 0 to 5 fill the first row. The second restarts at j = 1, so icon 6 sits at (0.64, 0.02),
// under icon 1.
eng::Vec2 ballIconPlace(int i) {
    const bool firstRow = i < 6;
    const int j = firstRow ? i : i - 5;
    return eng::Vec2(0.6f + 0.04f * float(j), firstRow ? 0.06f : 0.02f);
}

bool isThrow(bool fromBall, eng::Vec2 start, eng::Vec2 release, eng::Vec2 ball, float winHeight) {
    return fromBall && release.y - start.y > 0.05f * winHeight && release.y - ball.y > 0;
}

std::optional<eng::Vec2> throwTarget(eng::Vec2 ball, eng::Vec2 release, float winWidth) {
    const eng::Vec2 d = release - ball;
    // Rejects a zero or NaN rise before the division below.
    if (!(d.y > 0)) return std::nullopt;
    // Scales the rise to 0.55 of the width: for width 1000 and d = (50, 100), k is 5.5 and the
    // target lies (275, 550) from the ball.
    const float k = 0.55f * winWidth / d.y;
    return ball + d * k;
}

std::string windText(float wind) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0.1f", std::fabs(wind));
    return buf;
}

}  // namespace catching
