#pragma once
// The best of every run mode and difficulty in a scrolling list, Arcade at the top; the back key
// returns to the mode screen.

#include "engine/layer.h"

namespace eng {
class ScrollView;
}

class TopScoresLayer : public eng::Layer {
public:
    static eng::Scene* createScene();
    static TopScoresLayer* create();
    bool init() override;
    const char* typeName() const override { return "TopScoresLayer"; }

    /// A new mode screen.
    void backCall(eng::Ref* sender);
    void onKeyReleased(int keyCode, eng::Event* event) override;

    eng::ScrollView* getList() const { return list_; }

private:
    eng::ScrollView* list_ = nullptr;
};
