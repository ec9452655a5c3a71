#pragma once
// The two-player duel: a countdown of random length, then the first tap decides the round for
// the player whose half of the screen it lands in. Five rounds make a match; a box between the
// rounds shows the standing and a final box lists every round.

#include <vector>

#include "duel/DuelRules.h"
#include "engine/base.h"
#include "engine/layer.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class GamePlayScene : public eng::Layer {
public:
    static GamePlayScene* create();
    static eng::Scene* createScene();
    bool init() override;
    const char* typeName() const override { return "GamePlayScene"; }

    /// Places the figures and the score boxes and runs the countdown of the round.
    void gamestarting_method();
    /// BACK: the start screen.
    void go_to_back(eng::Ref* sender);
    /// NEXT after a round, RESTART after the match.
    void start_again(eng::Ref* sender);

    const duel::DuelMatch& match() const { return match_; }
    bool tapsOpen() const { return round_.tapsOpen(); }
    /// True while the box on screen goes on to the next round.
    bool continuesMatch() const { return continue_; }

protected:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

private:
    void loserFalls(duel::Side winner);
    void roundResult();
    void showBetweenRoundsBox(const std::string& standing);
    void showFinalBox(const std::string& standing);
    void showScores();

    duel::DuelRound round_;
    duel::DuelMatch match_;
    eng::Vec2 upPosition_, downPosition_;
    bool continue_ = false;
    eng::Sprite* upFigure_ = nullptr;
    eng::Sprite* downFigure_ = nullptr;
    eng::Label* upScoreLabel_ = nullptr;
    eng::Label* downScoreLabel_ = nullptr;
    eng::Vec2 lastTap_;
    eng::Node* betweenBox_ = nullptr;
    eng::Node* finalBox_ = nullptr;
};
