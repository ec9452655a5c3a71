#pragma once
// Where the flower screens go back to.

namespace flower {

/// A new world map as the only scene: the scene stack is popped to its root, then replaced.
void openWorldMap();
/// The flower level map; until it exists, the world map the flower game is reached from.
void openLevelMap();

}  // namespace flower
