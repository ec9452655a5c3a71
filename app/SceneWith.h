#pragma once
// The scene a screen's createScene() returns: a new scene holding the screen's layer.

#include "engine/layer.h"

namespace screens {

/// A new scene holding the layer (an empty scene when the layer failed to build).
inline eng::Scene* sceneWith(eng::Node* layer) {
    eng::Scene* scene = eng::Scene::create();
    if (layer) scene->addChild(layer);
    return scene;
}

}  // namespace screens
