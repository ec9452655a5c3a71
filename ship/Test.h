#pragma once
// A leftover test screen of the template: "image_show" pictures in a vertically scrolling grid of
// rows of three (a started row is always filled).

#include "engine/layer.h"

namespace eng {
class ScrollView;
}  // namespace eng

class Test : public eng::Layer {
public:
    static eng::Scene* createScene();
    static Test* create();
    bool init() override;
    const char* typeName() const override { return "Test"; }

    /// The most pictures the grid holds (20 rows of three); a larger stored count is cut to it.
    static constexpr int kMaxImages = 60;

    int imageCount = 0;
    eng::ScrollView* grid = nullptr;
};
