// The play screen's input: touches on the tilted track, the difficulty buttons and the back key.

#include "app/CustomMenuItemImage.h"
#include "app/SoundController.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/store.h"
#include "run/GamePausePopUpRun.h"
#include "run/GameScreenRun.h"
#include "run/RunNavigation.h"
#include "run/RunLayout.h"
#include "run/TileSprite.h"

// Collects the list indices of the tiles under the finger and leaves the decision to the model,
// which may get none or several. The touch is claimed in every case, even after the end or when
// the point has no counterpart on the tilted track.
bool GameScreenRun::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (model_->isGameOver) return true;
    // Tiles are tested in the track's own space, so a touch hits the tile drawn under it.
    eng::Vec2 p;
    if (!track->convertToNodeSpace(touch->getLocation(), p)) return true;
    std::vector<int> hits;
    for (size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i]->getBoundingBox().containsPoint(p)) hits.push_back(int(i));
    runTap(model_->touch(hits));
    return true;
}

// Carries out what the model decided about a tap. The first tap starts the motion or the clock, a
// resuming tap goes through resumeGame, and a later tap starts another row cycle if the model asks
// for one.
void GameScreenRun::runTap(const RunModel::Tap& tap) {
    if (!tap.counted) return;
    // Looked up before anything else, because resumeGame can take sprites out of the list and
    // shift what an index means. The Ptr keeps the tile alive for dogHit at the end.
    const eng::Ptr<TileSprite> tile = tileAt(tap.tile);
    SoundController::playEffectSound(2);
    scoreLabel->setString(model_->scoreText());
    if (tap.banner) showRecordBanner();
    if (tap.firstTap) {
        removeDifficultyLayer();
        if (model_->autoScroll()) {
            for (const eng::Ptr<TileSprite>& t : tiles) startScroll(t);
        } else {
            schedule([this](float dt) { score_Timer(dt); }, 0, kClockKey);
        }
        repetFunc(model_->rowDuration, tap.cycleColumn);
    } else if (tap.resume) {
        removeDifficultyLayer();
        resumeGame(tap.cycleColumn);
    } else if (tap.cycle) {
        repetFunc(model_->rowDuration, tap.cycleColumn);
    }
    // Stands after the branches so that it also cancels a clock which this same tap has just
    // started.
    if (tap.stopClock) unschedule(kClockKey);
    if (tile) tile->dogHit();
}

void GameScreenRun::showRecordBanner() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Label* banner = eng::Label::createWithTTF("New Record", run::kObelix, 35);
    banner->setTextColor(eng::Color4B(0, 102, 0, 255));
    banner->setPosition(0.5f * win.width, 0.95f * win.height);
    banner->setOpacity(0);
    addChild(banner, 20);
    banner->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::FadeIn::create(0.3f), eng::MoveTo::create(0.4f, eng::Vec2(0.5f * win.width, 0.8f * win.height))),
        eng::DelayTime::create(0.5f), eng::MoveTo::create(0.3f, eng::Vec2(0.5f * win.width, 1.1f * win.height)),
        eng::RemoveSelf::create()));
}

void GameScreenRun::difficultyMenuClicked(eng::Ref* sender) {
    auto* pressed = dynamic_cast<CustomMenuItemImage*>(sender);
    // The buttons work while the model still has the difficulty open; later presses leave both the
    // store and the highlight as they are.
    if (!pressed || !model_->isDifficultyOpen) return;
    const int mode = model_->controller.mode;
    const int difficulty = pressed->getTag();
    for (CustomMenuItemImage* b : difficultyButtons) b->setSelected(b == pressed);
    store->setIntegerForKey(run::difficultyKey(mode), difficulty);
    store->flush();
    // The labels below show values of the controller, so the model must take the new difficulty
    // first. It is also given the record that belongs to that difficulty.
    model_->setDifficulty(difficulty, run::storedBest(mode, difficulty));
    if (mode == CLASSIC) scoreLabel->setString(run::floatText(model_->controller.targetScore));
    if (mode == ZEN || mode == RELAY) timeLabel->setString(run::floatText(model_->controller.givenTime));
}

void GameScreenRun::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode != eng::KEY_BACK) return;
    // With the pause popup open, the back key acts as its continue button. Both the flag and the
    // weak reference are tested, since the flag is shared and says nothing about this screen's
    // popup.
    if (GamePausePopUpRun::isPopupOpen && pausePopup) {
        pausePopup->continueBtnClicked(nullptr);
        return;
    }
    // After a continue the key waits for the resuming tap; the top bar's button still leaves.
    if (!model_->isGameOver && !model_->isPaused) backCall(nullptr);
}

void GameScreenRun::backCall(eng::Ref*) { run::openModeScreen(); }

void GameScreenRun::replayCall(eng::Ref*) {
    eng::Director::getInstance()->replaceScene(createScene(currentMode));
}
