#pragma once
// The scene tree as text: one line per node, indented by depth.

#include <string>

#include "engine/node.h"

namespace runner {

/// "Sprite tag=3 name='coin' pos=(384.0,512.0) size=(128.0x128.0) visible <describe text>"
std::string describeNode(const eng::Node* node);
/// The whole subtree; "(no scene)" for null.
std::string sceneTree(const eng::Node* root);

}  // namespace runner
