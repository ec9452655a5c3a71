/*
 * Plays a whole match on one layer, round after round, without changing the scene.
 * gamestarting_method sets up a round and its countdown opens the taps; the deciding tap is
 * recorded, the loser's figure leaves, and roundResult adds the score and brings up a box. The
 * box's button leads to start_again, which clears the round's nodes and calls gamestarting_method
 * again. round_ decides whether a tap counts, match_ carries the standing, and continue_ remembers
 * which box is up.
 */
#include "duel/GamePlayScene.h"

#include "app/SceneWith.h"
#include "duel/DuelWidgets.h"
#include "duel/StartGame.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sys.h"
#include "hub/Layout.h"

using duel::Side;

GamePlayScene* GamePlayScene::create() { return eng::createWith<GamePlayScene>(); }

eng::Scene* GamePlayScene::createScene() { return screens::sceneWith(create()); }

bool GamePlayScene::init() {
    if (!eng::Layer::init()) return false;
    setTouchEnabled(true, true);
    gamestarting_method();
    return true;
}

void GamePlayScene::gamestarting_method() {
    const duel_ui::Visible v = duel_ui::Visible::current();
    upFigure_ = eng::Sprite::create("spr4.png");
    upPosition_ = v.at(0.5f, 0.9f);
    upFigure_->setPosition(upPosition_);
    addChild(upFigure_);
    downFigure_ = eng::Sprite::create("spr3.png");
    downPosition_ = v.at(0.5f, 0.15f);
    downFigure_->setPosition(downPosition_);
    addChild(downFigure_);

    const int wait = duel::startWait(eng::sys::lrand48());
    eng::log("our value is %d", wait);
    duel_ui::CountdownHooks hooks;
    hooks.growing = true;
    // Taps open as soon as the last caption appears, not when its time is up as in the trainer.
    hooks.lastShown = [this] { round_.openTaps(); };
    duel_ui::runCountdown(this, duel::duelCountdown(match_.round(), wait), std::move(hooks));

    // A fresh pair of score boxes every round, over the ones before.
    auto scoreBox = [&](float fy, eng::Label*& label, Side side) {
        eng::Sprite* box = eng::Sprite::create("cellBg.png");
        box->setPosition(v.at(0.1f, fy));
        addChild(box);
        label = layout::label(layout::num(match_.score(side)), "fonts/Marker Felt1.ttf", 50, eng::Color4B::WHITE);
        layout::placeAt(label, box, 0.5f, 0.5f);
        box->addChild(label);
    };
    scoreBox(0.95f, upScoreLabel_, Side::Up);
    scoreBox(0.05f, downScoreLabel_, Side::Down);
}

bool GamePlayScene::onTouchBegan(eng::Touch* touch, eng::Event*) {
    Side winner;
    // winner has no value until tap returns true, so it must not be read before this test.
    if (!round_.tap(duel_ui::Visible::current().split(), touch->getLocation().y, winner)) return true;
    lastTap_ = touch->getLocation();
    match_.recordRound(winner);
    // The loser starts to fall after 0.02 s and the result follows 2.2 s later. That is just the
    // time the lower figure needs, 1.2 s of turning plus 1 s of moving; the upper one takes 2 s.
    runAction(eng::Sequence::create(eng::DelayTime::create(0.02f), eng::CallFunc::create([this, winner] {
                                        loserFalls(winner);
                                    }),
                                    eng::DelayTime::create(2.2f), eng::CallFunc::create([this] { roundResult(); })));
    return true;
}

void GamePlayScene::loserFalls(Side winner) {
    // The loser spins once and leaves by its own edge of the screen.
    const bool upWon = winner == Side::Up;
    eng::Sprite* loser = upWon ? downFigure_ : upFigure_;
    if (!loser) return;
    loser->runAction(eng::Sequence::create(eng::RotateBy::create(upWon ? 1.2f : 1.0f, 360),
                                           eng::MoveBy::create(1, eng::Vec2(0, upWon ? -200.0f : 200.0f))));
}

void GamePlayScene::showScores() {
    layout::setCount(upScoreLabel_, match_.score(Side::Up));
    layout::setCount(downScoreLabel_, match_.score(Side::Down));
}

// The order matters: the round is scored before the labels and the standing are read, and
// finishResult comes after the last question to match_. continue_ keeps the answer for
// start_again, which runs much later.
void GamePlayScene::roundResult() {
    match_.scoreLastRound();
    showScores();
    if (!match_.isFinalResult()) {
        showBetweenRoundsBox(match_.standing());
        continue_ = true;
    } else {
        showFinalBox(match_.standing());
        continue_ = false;
    }
    match_.finishResult();
}

void GamePlayScene::go_to_back(eng::Ref*) { eng::Director::getInstance()->replaceScene(StartGame::createScene()); }

void GamePlayScene::start_again(eng::Ref*) {
    // A reference to the member itself, so that setting box to null below clears betweenBox_ or
    // finalBox_ and not a copy.
    eng::Node*& box = continue_ ? betweenBox_ : finalBox_;
    // match_ has to move on first, because gamestarting_method reads the round number and the
    // scores from it.
    if (continue_) match_.nextRound();
    else match_.restart();
    for (eng::Node* n : {static_cast<eng::Node*>(upFigure_), static_cast<eng::Node*>(downFigure_), box})
        if (n) n->removeFromParent();
    // Removal may free the figures, so the old pointers are dropped before new ones are made.
    upFigure_ = downFigure_ = nullptr;
    box = nullptr;
    gamestarting_method();
}
