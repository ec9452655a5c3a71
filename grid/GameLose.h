#pragma once
// The grid lose popup: it takes one grid coin (the count may go below zero) and offers a replay
// of the same level or the level list. It takes no touches.

#include "engine/layer.h"

namespace eng {
class Sprite;
}

class GameLose : public eng::LayerColor {
public:
    static GameLose* create();
    static eng::Scene* createScene();
    bool init() override;
    const char* typeName() const override { return "GameLose"; }
    void replayCall(eng::Ref* sender);
    void homeCall(eng::Ref* sender);

    eng::Sprite* picture = nullptr;
    static constexpr float kDropTime = 1.0f;
};
