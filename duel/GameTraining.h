#pragma once
// The one-player trainer: after a countdown of random length the player taps the lower half as
// soon as "GO" has gone, and a box shows the reaction time in seconds.

#include "duel/ReactionClock.h"
#include "engine/base.h"
#include "engine/layer.h"

namespace eng {
class Sprite;
}

class GameTraining : public eng::Layer {
public:
    static GameTraining* create();
    static eng::Scene* createScene();
    bool init() override;
    const char* typeName() const override { return "GameTraining"; }

    /// BACK: the duel's start screen.
    void go_to_back(eng::Ref* sender);
    /// LEARN AGAIN: a fresh trainer with a new wait.
    void start_again(eng::Ref* sender);
    /// Adds the real time since the last call (seconds) to the reaction time.
    void total_time(float dt);

    const duel::ReactionClock& clock() const { return clock_; }

protected:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

private:
    void showResult();

    duel::ReactionClock clock_;
    eng::Sprite* figure_ = nullptr;
    eng::Sprite* marker_ = nullptr;
    eng::Vec2 lastTap_;
};
