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

using SceneFactory = eng::Scene* (*)();
/// The tutorial twin of the play scene provides its scene here.
void setTutorialScene(SceneFactory factory);
/// The level of `Common::currentLevel` again, in place of the running scene: level 1 as the tutorial
/// (the play scene while no tutorial is provided), any other level in the play scene.
void replayLevel();

}  // namespace flower
