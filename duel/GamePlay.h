#pragma once
// A selection screen the template carries but nothing opens: twelve numbered tiles, the stored
// "count" at the top, and a scrolling list of ten names of which one can be marked selected.

#include <vector>

#include "engine/layer.h"

namespace eng {
class Label;
}

class GamePlay : public eng::Layer {
public:
    static GamePlay* create();
    static eng::Scene* createScene();
    bool init() override;
    const char* typeName() const override { return "GamePlay"; }

    /// The close button: does nothing.
    void menuCloseCallback1(eng::Ref* sender);
    /// A row's select button: marks that row's name and unmarks the others.
    void menuCloseCallback2(eng::Ref* sender);

    const std::vector<eng::Label*>& nameLabels() const { return nameLabels_; }

private:
    std::vector<eng::Label*> nameLabels_;
    eng::LayerColor* listLayer_ = nullptr;
    int row_ = 0, column_ = 0;
};
