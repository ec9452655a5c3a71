#pragma once
// The grid win popup: it moves the grid progress past the level just won and offers the level
// list or the next level. It takes no touches, so the play scene's buttons still work under it.

#include "engine/layer.h"

class GameWin2 : public eng::LayerColor {
public:
    static GameWin2* create();
    static eng::Scene* createScene();
    bool init() override;
    const char* typeName() const override { return "GameWin2"; }
    void homeCall(eng::Ref* sender);
    void nextCall(eng::Ref* sender);
    void backCall(eng::Ref* sender);
    int postScoreToFacebook(int score) { return score; }
};
