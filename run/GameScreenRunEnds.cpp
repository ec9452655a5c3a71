// The play screen's clocks and ends: the per-frame clock with Relay's bonus, the Classic win, time
// up, a failed row, the result popup, and the continue after a reward video with its resume.

#include <algorithm>
#include <cstdio>

#include "app/AddAnimation.h"
#include "app/SoundController.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/progress.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "run/GameOverPopupRun.h"
#include "run/GamePausePopUpRun.h"
#include "run/GameScreenRun.h"
#include "run/TileSprite.h"

using eng::Vec2;

namespace {
eng::Size winSize() { return eng::Director::getInstance()->getWinSize(); }

// One burst of stars of the Classic finish: the sparkle burst, faster. The start colours are on
// the 0..255 scale and so saturate.
eng::ParticleSystem* starBurst(int count, Vec2 at, eng::Color4F start) {
    eng::ParticleConfig c = AddAnimation::sparkleBurstConfig();
    c.totalParticles = count;
    // Spreads the particles over exactly one duration: 20 particles in a burst of half a second
    // would need a rate of 40.
    c.emissionRate = float(count) / c.duration;
    c.speed = 120;
    c.startColor = start;
    eng::ParticleSystem* burst = eng::ParticleSystem::createWithConfig(c);
    burst->setTexture("animation_star.png");
    burst->setPosition(at);
    burst->setAutoRemoveOnFinish(true);
    return burst;
}
}  // namespace

// Runs as the scheduled clock under kClockKey in the modes without automatic scrolling. The model
// advances the time and reports what happened in this tick; the screen turns the flags into
// sounds, labels and the end of the game.
void GameScreenRun::score_Timer(float dt) {
    const RunModel::Tick tick = model_->tick(dt);
    timeLabel->setString(run::fixed3(model_->clock));
    if (tick.warn) SoundController::playEffectSound(44);
    if (tick.bonus) timeTextAnimation(10);
    // Comes after the clock text was written, so that the plain zero set by timeUp is what stays
    // on the label.
    if (tick.timeUp) timeUp();
    if (timeBar) timeBar->setPercentage(model_->timePercent());
}

void GameScreenRun::timeTextAnimation(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "+ %2d Sec", seconds);
    bonusLabel->setString(text);
    // A second bonus may arrive while the first is still fading. Stopping the old sequence keeps
    // its fade-out from hiding the new text.
    bonusLabel->stopAllActions();
    bonusLabel->runAction(eng::Sequence::create(eng::FadeIn::create(0.2f), eng::DelayTime::create(0.5f),
                                                eng::FadeOut::create(2)));
}

void GameScreenRun::timeUp() {
    const eng::Size win = winSize();
    timeLabel->setString(run::fixed3(0));
    unschedule(kClockKey);
    // The popup waits two seconds, which leaves the sign its 0.8 seconds to drop and grow. The
    // popup's z of 30 then puts it over the sign's 15.
    showGameOverPopUp(2);
    SoundController::playEffectSound(43);
    eng::Sprite* sign = eng::Sprite::create("time up.png");
    sign->setPosition(win.width / 2, win.height);
    sign->setScale(0.1f);
    addChild(sign, 15);
    sign->runAction(eng::Spawn::create(eng::MoveTo::create(0.6f, Vec2(win.width / 2, 0.6f * win.height)),
                                       eng::ScaleTo::create(0.8f, 1)));
}

void GameScreenRun::classicWin() {
    const eng::Size win = winSize();
    unschedule(kClockKey);
    // The final jump starts after 0.3 seconds and lasts one row's duration, so the popup after 1.5
    // seconds may cover its end if rows are slow.
    character->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.3f),
        eng::JumpBy::create(model_->rowDuration, Vec2(0, 1.2f * rowHeight), 15, 1)));
    addChild(starBurst(20, Vec2(0.33f * win.width, 0.7f * win.height), eng::Color4F(255, 255, 250, 255)), 15);
    addChild(starBurst(30, Vec2(0.65f * win.width, 0.75f * win.height), eng::Color4F(255, 50, 150, 255)), 15);
    showGameOverPopUp(1.5f);
}

// Ends the game on a row the model reported as failed. The index may match no tile, in which case
// no ice breaks but the rest of the ending still runs.
void GameScreenRun::failedRow(int brokenTile) {
    eng::log("Game Over Condition");
    SoundController::playEffectSound(30);
    if (TileSprite* tile = tileAt(brokenTile))
        if (tile->iceSkeleton) tile->iceSkeleton->setAnimation(0, "brack", false);
    character->setAnimation(0, "splash", false);
    pauseGame();
    showGameOverPopUp(1.2f);
}

void GameScreenRun::pauseGame() {
    model_->isPaused = true;
    // Scrolling tiles carry long moves of their own that must be halted one by one. In the other
    // modes a tile moves a single row at a time and may finish that step.
    if (model_->autoScroll()) stopAllTileAnimation();
    eng::log("Tiles Layer Paused");
    // The row cycle is an action on the track, so this cancels its remaining steps. It does not
    // reach the actions of the tiles or the character, which are their own nodes.
    track->stopAllActions();
    unschedule(kClockKey);
}

void GameScreenRun::showGameOverPopUp(float delay) {
    scheduleOnce(
        [this](float) {
            eng::log("Show Game Over POpup");
            // Built when the delay has run out, not when the end was detected, so it is handed the
            // controller as it stands at that moment.
            GameOverPopupRun* popup = GameOverPopupRun::createPopUp(&model_->controller);
            if (!popup) return;
            gameOverPopup = popup;
            addChild(popup, 30);
        },
        delay, "showGameOverPopUp");
}

void GameScreenRun::showPausePopUp() {
    GamePausePopUpRun* popup = GamePausePopUpRun::create();
    // Without a popup the method leaves before pauseGame; otherwise the game would stand still
    // with nothing on screen to continue it.
    if (!popup) return;
    pausePopup = popup;
    addChild(popup, 30);
    pauseGame();
}

void GameScreenRun::onRewardVideoCompleted() {
    // A video counts only for the popup that asked for it, and a game continues once: a late or
    // repeated completion, or one after a win or a time up, changes nothing.
    GameOverPopupRun* popup = gameOverPopup.get();
    if (!popup || popup->getParent() != this || !popup->isContinuePending() || !model_->isGameOver ||
        model_->controller.continued) {
        eng::log("Game screen: no continue is waiting for this video");
        return;
    }
    eng::log("Game screen On Video Completed");
    // The popup goes before the model continues. With the weak reference cleared too, a second
    // completion fails the test above.
    popup->removeFromParent();
    gameOverPopup.reset();
    character->setToSetupPose();
    const RunModel::Continue back = model_->continueAfterVideo();
    SoundController::playBackGroundMusic(12);
    scoreLabel->setString(model_->scoreText());

    // Puts the tiles back up by one row, the distance they came down in the failed round. A tile
    // at 0.125 of the window height returns to 0.375, where the first row started.
    for (const eng::Ptr<TileSprite>& tile : tiles) tile->setPositionY(tile->getPositionY() + rowHeight);
    difficultyBackground->setTexture("continue_tile.png");
    character->setPositionX(track->getContentSize().width / 2);
    // Brings back the bar's picture with its new texture. The difficulty buttons stay below the
    // edge, because removeDifficultyLayer sent them to a fixed place inside the layer.
    difficultyLayer->runAction(eng::MoveBy::create(0.15f, Vec2(0, 0.2f * winSize().height)));

    eng::log("Vector of tile Size :: %zd", tiles.size());
    // The game now waits: nothing is scheduled here, and the next counted tap reaches resumeGame
    // through runTap.
    if (TileSprite* start = tileAt(back.startTile)) {
        if (start->iceSkeleton) start->iceSkeleton->setToSetupPose();
        if (start->caption) start->caption->setString("Continue");
        eng::log("Start Tile found");
    }
}

// Restarts the motion that pauseGame stopped, either the scrolling or the clock, and then starts a
// new row cycle on the tapped column.
void GameScreenRun::resumeGame(int column) {
    character->setToSetupPose();
    if (model_->autoScroll()) {
        // The copy keeps the loops independent of the list, which loses entries below.
        const std::vector<eng::Ptr<TileSprite>> now = tiles;
        for (const eng::Ptr<TileSprite>& tile : now) {
            tile->stopAllActions();
            startScroll(tile);
        }
        // The model dropped the newest row when the tap resumed; its sprites leave the track.
        std::vector<eng::Ptr<TileSprite>> gone;
        for (const eng::Ptr<TileSprite>& tile : now)
            if (!stateOf(tile)) gone.push_back(tile);
        eng::log("Tiles To remove Size :: %d", int(gone.size()));
        for (const eng::Ptr<TileSprite>& tile : gone) {
            // Erased directly and not through removeTileFromArray, because the model has already
            // forgotten these tiles. The Ptr in gone keeps the sprite alive until it has left the
            // track.
            tiles.erase(std::find(tiles.begin(), tiles.end(), tile));
            tile->removeFromParent();
        }
        eng::log("Before Resuming Vector Size :: %d", int(tiles.size()));
    } else {
        schedule([this](float dt) { score_Timer(dt); }, 0, kClockKey);
    }
    repetFunc(model_->rowDuration, column);
}
