/*
 * Turns a node and its descendants into indented text, depth first with a parent before its
 * children, by running the single-node formatter on each node reached.
 */
#include "scene_tree.h"

#include <cstdio>
#include <functional>

namespace runner {

std::string describeNode(const eng::Node* n) {
    char buf[512];
    const eng::Vec2 p = n->getPosition();
    const eng::Size s = n->getContentSize();
    // Output longer than 511 characters is cut here, so a very long name can lose the fields after
    // it. The node's own description is appended afterwards as a string and is not cut.
    std::snprintf(buf, sizeof buf, "%s tag=%d name='%s' pos=(%.1f,%.1f) size=(%.1fx%.1f) %s", n->typeName(),
                  n->getTag(), n->getName().c_str(), p.x, p.y, s.width, s.height,
                  n->isVisible() ? "visible" : "hidden");
    std::string line = buf;
    const std::string extra = n->describe();
    if (!extra.empty()) line += " " + extra;
    return line;
}

std::string sceneTree(const eng::Node* root) {
    if (!root) return "(no scene)\n";
    std::string out;
    std::function<void(const eng::Node*, int)> walk = [&](const eng::Node* n, int depth) {
        out.append(size_t(depth) * 2, ' ');
        out += describeNode(n);
        out += '\n';
        for (const eng::Node* c : n->getChildren()) walk(c, depth + 1);
    };
    walk(root, 0);
    return out;
}

}  // namespace runner
