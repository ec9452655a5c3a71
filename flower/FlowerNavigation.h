#pragma once
// Where the flower screens go back to.

namespace flower {

/// A new world map as the only scene: the scene stack is popped to its root, then replaced.
void openWorldMap();
/// A new flower level map in place of the running scene.
void openLevelMap();

}  // namespace flower
