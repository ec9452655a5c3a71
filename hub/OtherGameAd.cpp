/*
 * Shows a dimmed popup whose only control is a close button. Initialisation builds the button,
 * then wraps it in a menu that bounces down from one screen height above. Closing slides that menu
 * back up and removes the layer, and the destructor clears the shared open flag.
 */
#include "hub/OtherGameAd.h"

#include "app/CustomMenuItemImage.h"
#include "app/TouchBackdrop.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/menu.h"

bool OtherGameAd::isPopUpOpen = false;

OtherGameAd* OtherGameAd::create() { return eng::createWith<OtherGameAd>(); }

OtherGameAd::~OtherGameAd() { isPopUpOpen = false; }

bool OtherGameAd::init() {
    isPopUpOpen = true;
    if (!eng::LayerColor::initWithColor(eng::Color4B(0, 0, 0, 175))) return false;
    setKeyboardEnabled(true);
    // Must precede createComponent, which positions the button made here.
    initComponent();
    createComponent();
    return true;
}

void OtherGameAd::initComponent() {
    adCloseButton = CustomMenuItemImage::create("Close button.png", "Close button.png",
                                                [this](eng::Ref* s) { closePopup(s); });
}

void OtherGameAd::createComponent() {
    if (TouchableLayer* backdrop = TouchableLayer::createLayer(eng::Color4B(0, 0, 0, 160))) addChild(backdrop);
    const float h = eng::Director::getInstance()->getWinSize().height;
    adCloseButton->setPosition(20, 20);
    adCloseButton->setScale(0.82f);
    adMenu = eng::Menu::create(adCloseButton);
    adMenu->setAnchorPoint(eng::Vec2(0, 0));
    adMenu->setPosition(0, h);
    addChild(adMenu);
    adMenu->runAction(eng::EaseBounceOut(eng::MoveTo::create(0.6f, eng::Vec2(0, 0))));
}

void OtherGameAd::closePopup(eng::Ref*) { startBackAnim(); }

void OtherGameAd::startBackAnim() {
    const float h = eng::Director::getInstance()->getWinSize().height;
    // Stops a drop-in still running, so two moves don't fight over the menu. A repeated tap also
    // drops the pending removal and restarts the slide from the current position.
    adMenu->stopAllActions();
    adMenu->runAction(eng::Sequence::create(eng::EaseBackIn(eng::MoveTo::create(0.5f, eng::Vec2(0, h))),
                                            eng::CallFunc::create([this] { removeFromParent(); })));
}
