#pragma once
// The duel's start screen: START MATCH opens the two-player duel, TRAINING MODE the trainer.

#include "engine/layer.h"

class StartGame : public eng::Layer {
public:
    static StartGame* create();
    static eng::Scene* createScene();
    bool init() override;
    const char* typeName() const override { return "StartGame"; }

    void Match_Start(eng::Ref* sender);
    void Training_Start(eng::Ref* sender);
};
