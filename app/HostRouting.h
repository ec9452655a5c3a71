#pragma once
// Routing of finished purchases and reward videos to the visible screen, by the fixed child tags
// of the running scene and the dynamic type of the node found.

namespace routing {

constexpr int TAG_SCREEN = 100;
constexpr int TAG_CATCH_LAYER = 101;
constexpr int TAG_MAP_LAYER = 102;
constexpr int TAG_HEALTH_POPUP = 103;
constexpr int TAG_SHOP_POPUP = 104;

/// After a purchase grant: refresh the flower shop, or the map's open coin shop, or nothing.
void purchase();
/// A finished reward video: the first matching screen takes it.
void rewardVideo();

}  // namespace routing
