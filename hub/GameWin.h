#pragma once
// The catch success popup: a grid coin, the grid progress past a gate, and a continue button
// that closes the catch layer and, on the map, flies the XP particle.

#include "engine/layer.h"

class GameWin : public eng::LayerColor {
public:
    static GameWin* create();
    static eng::Scene* createScene();
    bool init() override;
    const char* typeName() const override { return "GameWin"; }
    void homeCall(eng::Ref* sender);
    void nextCall(eng::Ref* sender);
    void backCall(eng::Ref* sender);
    int postScoreToFacebook(int score) { return score; }

private:
    friend class WumbletHitLayer;
    /// The popup of a catch; a gate level's catch also moves the grid progress past the gate.
    static GameWin* create(bool gateLevel);
    bool init(bool gateLevel);
};
