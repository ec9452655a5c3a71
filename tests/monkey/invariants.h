#pragma once
// What must hold however the game is played: a bounded scene stack, stored counters in their
// ranges, no node left alive outside the tree once a screen is left, and a store that reads back
// exactly what it held after being closed and opened again.

#include <cstddef>
#include <set>
#include <string>

namespace eng {
class Node;
}

namespace monkey {

/// Scenes the stack may hold: the map, a mini-game pushed over it and one more screen of it.
constexpr size_t kMaxScenes = 3;

/// Empty when the scene stack and the stored counters are sane; else what is wrong.
std::string checkStackAndCounters();

/// Nodes in the tree under `root`, itself included.
size_t treeSize(const eng::Node* root);
/// The type names of the layers in the tree under `root` (the screens and popups it shows).
std::set<std::string> layerTypes(const eng::Node* root);
/// Live nodes that are in no scene of the stack (a leak once a screen has been left).
size_t nodesOutsideTheScenes();

/// Closes the store and opens it again; empty when it holds exactly the same keys and values.
std::string reopenStore();

}  // namespace monkey
