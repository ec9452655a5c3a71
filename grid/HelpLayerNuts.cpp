/*
 * Drops a picture with one lesson text in from above the window and sends it back up on a tap. The
 * level sets helpCounter and calls drawHelp, which leads to showPopupAnim; canHide then opens the
 * popup for taps, onTouchBegan starts hidePopup, and the end of that slide calls popUpEnable,
 * which hands control to the parent level. Both slides are relative moves of one window height, so
 * showing and hiding must alternate or the popup comes to rest at the wrong height.
 */
#include "grid/HelpLayerNuts.h"

#include "app/CustomMenuItemImage.h"
#include "app/SoundController.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "grid/HelpLevel.h"
#include "hub/Layout.h"

bool HelpLayerNuts::isHelpShow = false;

const char* const HelpLayerNuts::kTexts[9] = {
    "Let's Learn how to play . tap arrow cell to move our Hero",
    "As you move one step . your enemy move two steps towards you.",
    "As our Hero moved vertical, enemy will also start with vertical step.it is similar for horizontal move.",
    "Tap the Wumblet to collect . this will open the door",
    "Now ,you and your enemy are in same row so , he will always move towards you.",
    "Well Done ! You trapped your enemy he cannot towards you because of block .",
    "Now you moved vertical again and your enemy will also move first vertical step as well.",
    "Now you are just one step away from door . Tap the door to enter.",
    "hello this is first hint popup for help",
};

namespace {
constexpr int kEffectClick = 0;
eng::Size win() { return eng::Director::getInstance()->getWinSize(); }
}  // namespace

HelpLayerNuts* HelpLayerNuts::create() { return eng::createWith<HelpLayerNuts>(); }

HelpLayerNuts::HelpLayerNuts() { isHelpShow = true; }

HelpLayerNuts::~HelpLayerNuts() { isHelpShow = false; }

bool HelpLayerNuts::init() {
    if (!initWithColor(eng::Color4B(0, 0, 0, 150))) return false;
    setTouchEnabled(true, true);
    const eng::Size w = win();
    canHide = false;
    popup = eng::Sprite::create("help popup.png");
    // Waits one whole window height above its resting place: in a window 1000 high it starts at y
    // 1500, and the slide of -1000 brings it to 500.
    popup->setPosition(0.5f * w.width, 1.5f * w.height);
    addChild(popup);
    const eng::Size p = popup->getContentSize();
    text = layout::label("help", "ObelixPro-cyr.ttf", 25, eng::Color4B(0, 0, 0, 220), eng::Size(0.9f * p.width, 0.9f * p.height),
                         eng::HAlign::Center, eng::VAlign::Center);
    text->enableOutline(eng::Color4B::WHITE, 2);
    layout::placeAt(text, popup, 0.5f, 0.5f);
    popup->addChild(text);

    // The back button is made but never put on the screen.
    backButton = CustomMenuItemImage::create("help back button.png", "help back button.png",
                                             [this](eng::Ref* s) { backCall(s); });
    backButton->setPosition(0.5f * w.width, 103);
    eng::Label* caption = layout::label("BACK", "ObelixPro-cyr.ttf", 28, eng::Color4B::WHITE);
    caption->enableShadow(eng::Color4B(0, 0, 0, 225), eng::Size(3, 3), -5);
    layout::placeAt(caption, backButton, 0.5f, 0.4f);
    backButton->addChild(caption);
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu);
    return true;
}

void HelpLayerNuts::drawHelp() {
    // Keeps the index inside kTexts. A counter outside 0..8 shows nothing, so no tap follows and
    // the lesson does not move on.
    if (helpCounter < 0 || helpCounter > 8) return;
    text->setString(kTexts[helpCounter]);
    if (helpCounter == 0) {
        showPopupAnim();
        return;
    }
    // The new text is set while the popup is still out of sight; just the drop waits. The first
    // text needs no wait here because the level has already held it back by its own first delay.
    runAction(eng::Sequence::create(eng::DelayTime::create(kLaterTextDelay),
                                    eng::CallFunc::create([this] { showPopupAnim(); })));
}

void HelpLayerNuts::showPopupAnim() {
    setVisible(true);
    popup->runAction(eng::Ease::create(eng::EaseKind::BackOut, eng::MoveBy::create(kSlideTime, eng::Vec2(0, -win().height))));
    // The stand time counts from the start of the 0.3 s slide, so a tap works from about 0.7 s
    // after the popup has landed.
    runAction(eng::Sequence::create(eng::DelayTime::create(kStandTime), eng::CallFunc::create([this] { canHide = true; })));
}

void HelpLayerNuts::hidePopup() {
    popup->runAction(eng::Sequence::create(
        eng::Ease::create(eng::EaseKind::BackIn, eng::MoveBy::create(kSlideTime, eng::Vec2(0, win().height))),
        eng::CallFunc::create([this] { popUpEnable(); })));
    // The dim backdrop goes with the first text and does not come back.
    runAction(eng::FadeOut::create(kFadeTime));
}

void HelpLayerNuts::popUpEnable() {
    // Under a parent of another type the popup still goes up, but the chain ends here.
    if (auto* level = dynamic_cast<HelpLevel*>(getParent())) level->setNextHelp();
}

void HelpLayerNuts::backCall(eng::Ref*) {
    SoundController::playEffectSound(kEffectClick);
    removeFromParent();
}

bool HelpLayerNuts::onTouchBegan(eng::Touch*, eng::Event*) {
    // Clearing canHide first lets one showing start just one hide. A second tap during the slide
    // would otherwise add another window height and another call of setNextHelp.
    if (canHide) {
        canHide = false;
        hidePopup();
    }
    return true;
}
