#pragma once
// The ship dodger's title screen: the title pictures, the best time and the coin count, with the
// buttons to a run, to the ship shop and (the board button) to a run again.

#include "engine/layer.h"

namespace eng {
class LayerColor;
}  // namespace eng

class StartScene : public eng::Layer {
public:
    static eng::Scene* createScene();
    static StartScene* create();
    bool init() override;
    const char* typeName() const override { return "StartScene"; }

    void menuStart(eng::Ref* sender);
    void menuSet(eng::Ref* sender);
    void board(eng::Ref* sender);
    /// Does nothing.
    void rateus(eng::Ref* sender);

    int bestSeconds = 0;
    eng::LayerColor* background = nullptr;

private:
    void buildCoinBox();
};
