// The play screen's pause panel and the countdown back into the run.

#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "ship/RunGame.h"
#include "ship/ShipLayout.h"
#include "ship/StartScene.h"

using eng::Vec2;

namespace {
// Not among timerKeys(), so unschdule() leaves the countdown alone.
constexpr const char* kCountdownKey = "countdown";
}  // namespace

void RunGame::Resume(eng::Ref*) {
    // Nothing can be paused before the run starts, and running stays false until the countdown
    // ends, so a second tap cannot stack another panel.
    if (waitingFirstTouch || !running) return;
    running = steerable = false;
    pausePanelShown = true;
    setFallingPaused(true);
    unschdule();

    eng::LayerColor* layer = eng::LayerColor::create(eng::Color4B(0, 0, 0, 150), visibleSize.width, visibleSize.height);
    layer->setPosition(visibleOrigin);
    addChild(layer, 1);
    pauseLayer = layer;

    eng::Sprite* picture = eng::Sprite::create("pause.png");
    picture->setScale(1.3f);
    const eng::Size ls = layer->getContentSize();
    // Starts centred on the layer's top edge, then drops to its middle; countdown() later sends it
    // back the same way.
    picture->setPosition(0.5f * ls.width, ls.height);
    layer->addChild(picture);
    picture->runAction(eng::Ease::create(eng::EaseKind::ElasticOut, eng::MoveTo::create(1.0f, Vec2(0.5f * ls.width, 0.5f * ls.height))));
    pausePicture = picture;

    eng::Label* caption = shiplayout::label("pause", 32, eng::Color4B::BLACK);
    shiplayout::placeAt(caption, picture, 0.5f, 0.75f);
    picture->addChild(caption);
    auto* homeItem = eng::MenuItemImage::create("home.png", "home.png", [this](eng::Ref* s) { home(s); });
    shiplayout::placeAt(homeItem, picture, 0.3f, 0.3f);
    auto* playItem = eng::MenuItemImage::create("play.png", "play.png", [this](eng::Ref* s) { play(s); });
    shiplayout::placeAt(playItem, picture, 0.7f, 0.3f);
    eng::Menu* menu = eng::Menu::create(homeItem, playItem);
    menu->setPosition(0, 0);
    picture->addChild(menu);
}

void RunGame::play(eng::Ref*) {
    // countdown() clears pausePanelShown in its first step, so a second tap on play does not start
    // another countdown.
    if (running || !pausePanelShown) return;
    countdownStep = 4;
    // Five steps 1 s apart: the first now, the other four after it.
    countdown(0);
    schedule([this](float dt) { countdown(dt); }, 1.0f, 3, 0.0f, kCountdownKey);
}

// Each call shows one step and lowers the counter. Counted from the tap, step 4 runs at 0 s, the
// numbers 3, 2 and 1 appear at 1, 2 and 3 s, and START comes at 4 s. The panel needs 1 s to leave,
// so it is gone about when the 3 appears.
void RunGame::countdown(float) {
    pausePanelShown = false;
    if (countdownStep == 4) {
        if (eng::LayerColor* layer = pauseLayer.get()) {
            const eng::Size ls = layer->getContentSize();
            if (pausePicture)
                pausePicture->runAction(
                    eng::Ease::create(eng::EaseKind::ElasticIn, eng::MoveTo::create(1.0f, Vec2(0.5f * ls.width, ls.height))));
            layer->runAction(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::RemoveSelf::create()));
        }
    } else {
        eng::Label* count = shiplayout::label(countdownStep > 0 ? shiplayout::num(countdownStep) : "START", 62,
                                              eng::Color4B::ORANGE);
        count->setPosition(shiplayout::visiblePoint(0.5f, 0.5f));
        addChild(count, 1);
        count->runAction(eng::Sequence::create(eng::FadeOut::create(1.0f), eng::RemoveSelf::create()));
        if (countdownStep == 0) {
            // Undoes what Resume() did: steering, the falling items and the timers. The clock and
            // speed rule are not reset, so the run carries on from its old time.
            running = steerable = true;
            setFallingPaused(false);
            schdule();
        }
    }
    --countdownStep;
}

// Leaves without Gameover(), so the best time is not updated; the coins were already stored by
// clockTick().
void RunGame::home(eng::Ref*) { eng::Director::getInstance()->replaceScene(StartScene::createScene()); }
