#pragma once
// Scenes that show one effect layer each, for the runner's demo and its headless shots.

#include "engine/layer.h"

namespace effects_demo {
/// Values of `which`.
enum Effect { kRain = 0, kWater = 1, kSparkle = 2, kRocket = 3, kStars = 4, kFigures = 5, kEffectCount = 6 };
/// Name of the layer that holds the effect in every demo scene.
constexpr const char* kStageName = "effects";
}  // namespace effects_demo

/// A scene on a dark backdrop with one effect running: 0 rain, 1 falling water, 2 sparkle bursts
/// (one a second), 3 rockets (one every 1.5 s), 4 star sparkle, 5 every figure. An unknown value
/// is logged and gives the bare backdrop. Figures are found through the game's search folders,
/// which are put in place when no search folders are set. Call with a director view in place.
eng::Scene* makeEffectsScene(int which);
