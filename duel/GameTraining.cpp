/*
 * Measures one reaction per scene. The countdown's end arms clock_ and starts a scheduled tick
 * that feeds it frame times; a tap in the lower half stops the tick, and if the clock was armed,
 * the marker's flight leads to showResult. Both buttons of the result box replace the scene.
 */
#include "duel/GameTraining.h"

#include "app/SceneWith.h"
#include "duel/DuelWidgets.h"
#include "duel/StartGame.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sys.h"

namespace {
// Schedule and unschedule must use the same key, or the tick would go on after the tap.
const char* const kClockKey = "total_time";
}

GameTraining* GameTraining::create() { return eng::createWith<GameTraining>(); }

eng::Scene* GameTraining::createScene() { return screens::sceneWith(create()); }

bool GameTraining::init() {
    if (!eng::Layer::init()) return false;
    setTouchEnabled(true, true);
    const duel_ui::Visible v = duel_ui::Visible::current();
    marker_ = eng::Sprite::create("life.png");
    marker_->setPosition(v.at(0.5f, 0.1f));
    // The marker waits unseen over the figure, at the same spot, until a measured tap fades it in.
    marker_->setOpacity(0);
    addChild(marker_, 1);
    figure_ = eng::Sprite::create("spr4.png");
    figure_->setPosition(v.at(0.5f, 0.1f));
    addChild(figure_, 0);

    const int wait = duel::startWait(eng::sys::lrand48());
    eng::log("our value is %d", wait);
    duel_ui::CountdownHooks hooks;
    // Arming waits until the last caption's time is up, so a tap during the countdown gives no
    // result.
    hooks.lastDone = [this] {
        clock_.arm();
        schedule([this](float dt) { total_time(dt); }, 0.01f, kClockKey);
    };
    duel_ui::runCountdown(this, duel::trainingCountdown(wait), std::move(hooks));
    return true;
}

void GameTraining::total_time(float dt) { clock_.add(dt); }

bool GameTraining::onTouchBegan(eng::Touch* touch, eng::Event*) {
    lastTap_ = touch->getLocation();
    const duel_ui::Visible v = duel_ui::Visible::current();
    const bool measured = clock_.tap(v.split(), lastTap_.y);
    if (v.split().inTrainingLowerHalf(lastTap_.y)) unschedule(kClockKey);
    // The clock disarms on the measured tap, so further taps end here and cannot start a second
    // flight or a second box.
    if (!measured) return true;
    // The marker shows and flies off the top of the screen before the result box comes down.
    marker_->runAction(eng::Sequence::create(
        eng::FadeIn::create(0.02f), eng::DelayTime::create(0.02f),
        eng::MoveTo::create(2, eng::Vec2(0.5f * v.size.width + v.origin.x, 1.01f * v.size.height)),
        eng::DelayTime::create(0.01f), eng::CallFunc::create([this] { showResult(); })));
    return true;
}

// Runs about 2.05 s after the tap, yet the text is still the tapped time, because the clock
// stopped adding then.
void GameTraining::showResult() {
    eng::LayerColor* box = duel_ui::addResultBox(this, 400);
    duel_ui::addBoxText(box, clock_.text(), 20, 0.5f, 0.8f);
    duel_ui::addBoxButtons(
        box, 0.3f, "LEARN AGAIN", [this](eng::Ref* s) { go_to_back(s); }, [this](eng::Ref* s) { start_again(s); });
    duel_ui::dropBox(box, 0.3f);
}

void GameTraining::go_to_back(eng::Ref*) { eng::Director::getInstance()->replaceScene(StartGame::createScene()); }

// The clock has no reset, so a new attempt needs a new scene, whose clock starts at 0.
void GameTraining::start_again(eng::Ref*) { eng::Director::getInstance()->replaceScene(GameTraining::createScene()); }
