#pragma once
// Where the flower screens go next.

namespace eng {
class Scene;
}

namespace flower {

/// A new world map as the only scene: the scene stack is popped to its root, then replaced.
void openWorldMap();
/// A new flower level map in place of the running scene.
void openLevelMap();

/// The level of `Common::currentLevel` again, in place of the running scene: level 1 as the tutorial,
/// any other level in the play scene.
void replayLevel();

}  // namespace flower
