/*
 * Slides a pause panel in from above the screen and its two buttons in from the sides, then
 * reverses the motion before the popup removes itself. The buttons are children of the panel, so
 * they travel with it and their positions are in its coordinates. Each closing step is timed to
 * follow the one before, which makes the durations depend on each other.
 */
#include "run/GamePausePopUpRun.h"

#include "app/CustomMenuItemImage.h"
#include "app/TouchBackdrop.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "run/RunNavigation.h"

using eng::Vec2;

bool GamePausePopUpRun::isPopupOpen = false;

GamePausePopUpRun* GamePausePopUpRun::create() { return eng::createWith<GamePausePopUpRun>(); }

GamePausePopUpRun::GamePausePopUpRun() { isPopupOpen = true; }

GamePausePopUpRun::~GamePausePopUpRun() { isPopupOpen = false; }

bool GamePausePopUpRun::init() {
    if (!eng::Layer::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    TouchableLayer* backdrop = TouchableLayer::createLayer(eng::Color4B(0, 0, 0, 100));
    if (!backdrop) return false;
    addChild(backdrop);

    panel = eng::Scale9Sprite::create("game_over_popup.png");
    panel->setPreferredSize(eng::Size(0.7f * win.width, 0.45f * win.height));
    // With a centre anchor and a height of 0.45 screens, the panel's lower edge starts at 1.25 -
    // 0.225 = 1.025 screen heights, just out of sight.
    panel->setPosition(0.5f * win.width, 1.25f * win.height);
    addChild(panel);
    panel->runAction(eng::EaseBackOut(eng::MoveTo::create(0.3f, Vec2(win.width / 2, win.height / 2))));

    leftButton = CustomMenuItemImage::create("Replay Button.png", "Replay Button.png",
                                             [this](eng::Ref* s) { homeBtnClicked(s); });
    rightButton = CustomMenuItemImage::create("Next Button.png", "Next Button.png",
                                              [this](eng::Ref* s) { continueBtnClicked(s); });
    leftButton->setPosition(-0.2f * win.width, 0.2f * win.height);
    rightButton->setPosition(1.2f * win.width, 0.2f * win.height);
    eng::Menu* menu = eng::Menu::create(leftButton, rightButton);
    menu->setPosition(0, 0);
    panel->addChild(menu);
    // Read after setPreferredSize, because the buttons' resting places are fractions of the
    // resized panel's width.
    const float panelWidth = panel->getContentSize().width;
    leftButton->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.2f),
        eng::EaseBackOut(eng::MoveTo::create(0.3f, Vec2(0.33f * panelWidth, 0.2f * win.height)))));
    // Starts 0.05 s after the left button, so the whole entrance ends at 0.55 s.
    rightButton->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.25f),
        eng::EaseBackOut(eng::MoveTo::create(0.3f, Vec2(0.67f * panelWidth, 0.2f * win.height)))));
    return true;
}

void GamePausePopUpRun::homeBtnClicked(eng::Ref*) { run::openModeScreen(); }

void GamePausePopUpRun::continueBtnClicked(eng::Ref*) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    leftButton->runAction(eng::EaseBackIn(eng::MoveTo::create(0.3f, Vec2(-0.2f * win.width, 0.2f * win.height))));
    rightButton->runAction(eng::EaseBackIn(eng::MoveTo::create(0.3f, Vec2(1.2f * win.width, 0.2f * win.height))));
    // The 0.3 s delay equals the buttons' exit time, so they are gone before the panel rises; the
    // popup ends after 0.6 s. A longer button exit needs a longer delay here.
    panel->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.3f),
        eng::EaseBackOut(eng::MoveTo::create(0.3f, Vec2(0.5f * win.width, 1.25f * win.height))),
        eng::CallFunc::create([this] {
            resumeGamePlay();
            // Kept last because removal may destroy the popup, after which its members must not be
            // touched.
            removeFromParent();
        })));
}

void GamePausePopUpRun::resumeGamePlay() {}
