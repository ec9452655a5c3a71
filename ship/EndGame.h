#pragma once
// The ship dodger's result screen: the run's time and the best, the run's coins with a one-time
// button to double them, and buttons sliding in one after another: rate us, home, shop, replay.

#include "engine/layer.h"

namespace eng {
class Label;
class LayerColor;
class Node;
}  // namespace eng

class EndGame : public eng::Layer {
public:
    static eng::Scene* createScene();
    static EndGame* create();
    bool init() override;
    const char* typeName() const override { return "EndGame"; }

    void menuRestart(eng::Ref* sender);
    void menuHome(eng::Ref* sender);
    void menuSet(eng::Ref* sender);
    /// Doubles the run's coins, once.
    void reward(eng::Ref* sender);
    /// Scheduled every second; does nothing.
    void rewardtimer(float dt);

    static constexpr float kSlideGap = 0.2f;

    int bestSeconds = 0;
    int runSeconds = 0;
    int runCoins = 0;
    bool canDouble = true;
    eng::LayerColor* background = nullptr;
    eng::Label* coinLabel = nullptr;

private:
    /// Slide `index` 0..5: builds its element and moves it in.
    void slide(int index);
    void slideIn(eng::Node* node, eng::Vec2 to);
};
