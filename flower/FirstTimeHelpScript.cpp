// The tutorial's messages: Dovi's panel sliding up from below, the dimmer with its spotlights, the
// full-screen Next, each step's decoration, and the advance from one step to the next.

#include <algorithm>
#include <cstring>

#include "app/CustomMenuItemImage.h"
#include "engine/action.h"
#include "engine/clipping.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "flower/Egg.h"
#include "flower/FirstTimeHelp.h"

using namespace flower;

namespace {

eng::Size winSize() { return eng::Director::getInstance()->getWinSize(); }

// A spotlight of the panel's picture stretched to a size, centred at a point.
eng::Node* stretchedSpotlight(float width, float height, eng::Vec2 centre) {
    eng::Sprite* shape = eng::Sprite::create("first_level_popup.png");
    const eng::Size s = shape->getContentSize();
    // Each axis is scaled by itself, so the picture may be distorted: 308 wanted from a 616 wide
    // picture gives 0.5. The floor of 1 avoids dividing by zero when the picture has no size.
    shape->setScale(width / std::max(1.0f, s.width), height / std::max(1.0f, s.height));
    shape->setPosition(centre);
    return shape;
}

}  // namespace

void FirstTimeHelp::showStepMessage() {
    const int step = script.step();
    // Several moments of a turn ask for the message, and remembering the step makes it appear
    // once. A step without a message leaves the memory untouched.
    if (messageStep_ == step || !TutorialScript::message(step)) return;
    messageStep_ = step;
    showFirstLevelHelpText(TutorialScript::message(step), TutorialScript::withNext(step));
}

void FirstTimeHelp::showFirstLevelHelpText(const char* text, bool withNext) {
    const eng::Size win = winSize();
    // Everything below is added to what helpLayer already holds; clearing the previous message is
    // the work of msgPopupClicked.
    helpLayer->setVisible(true);

    // The dimmer shows everywhere except under the step's spotlights.
    eng::Node* stencil = eng::Node::create();
    eng::ClippingNode* clip = eng::ClippingNode::create(stencil);
    clip->setInverted(true);
    // Nearly transparent parts of a spotlight picture do not count, so the opening follows its
    // shape and not its rectangle.
    clip->setAlphaThreshold(0.05f);
    // Without a Next the player has to act on the board, so the dimmer starts fully transparent;
    // step 7 darkens it again.
    eng::LayerColor* dimmer = eng::LayerColor::create(eng::Color4B(0, 0, 0, withNext ? 100 : 0), win.width, win.height);
    clip->addChild(dimmer);
    helpLayer->addChild(clip);

    eng::Sprite* panel = eng::Sprite::create("first_level_popup.png");
    const eng::Size ps = panel->getContentSize();
    panel->setPosition(0.5f * win.width, -0.1f * win.height);
    // Slides up from below the screen's edge; a panel 200 high stops with its position at y = 98.
    panel->runAction(eng::MoveTo::create(0.5f, eng::Vec2(0.5f * win.width, 0.49f * ps.height)));
    helpLayer->addChild(panel, 1);
    eng::Label* label = eng::Label::createWithTTF(text, "ComicSansMSBold_2266.ttf", 25, eng::Size(0.76f * ps.width, 0.8f * ps.height),
                                                  eng::HAlign::Left, eng::VAlign::Center);
    label->setTextColor(eng::Color4B(0, 0, 0, 255));
    label->setPosition(0.53f * ps.width, 0.5f * ps.height);
    panel->addChild(label);
    eng::SkeletonAnimation* dovi = eng::SkeletonAnimation::createWithJsonFile("dovi.json", "dovi.atlas", 0.55f);
    dovi->setAnimation(0, "stand", true);
    dovi->setScaleX(-1);
    dovi->setPosition(0.01f * ps.width, 0.28f * ps.height);
    panel->addChild(dovi);

    if (withNext) {
        // The item is as large as the window, so a press anywhere moves the script on. The arrow
        // below is only a picture.
        eng::MenuItem* next = eng::MenuItem::create([this](eng::Ref*) { msgPopupClicked(); });
        next->setContentSize(win);
        next->setPosition(0.5f * win.width, 0.5f * win.height);
        eng::Menu* menu = eng::Menu::createWithItem(next);
        menu->setPosition(0, 0);
        helpLayer->addChild(menu, 2);
        eng::Sprite* arrow = eng::Sprite::create("help next.png");
        arrow->setPosition(0.98f * ps.width, 0.3f * ps.height);
        panel->addChild(arrow);
    }

    // The decoration follows the script's step and not the text, so a caller that advances the
    // script must do so before showing its message.
    switch (script.step()) {
        case 2:
            // Repeats until msgPopupClicked stops it, so the cell and direction here must match
            // the ones there; the same holds for step 4.
            if (EggsSequence* marker = markerAt(0, 4)) marker->animateSequenceForHelpLevel(kHorizontal, true);
            stencil->addChild(stretchedSpotlight(308, 88, eng::Vec2(314, 0.16f * win.height)));
            break;
        case 3: addColumnHighlight(490); break;
        case 4:
            if (EggsSequence* marker = markerAt(5, 3)) marker->animateSequenceForHelpLevel(kVertical, true);
            stencil->addChild(stretchedSpotlight(70, 520, eng::Vec2(349, 0.37f * win.height)));
            break;
        case 5: addColumnHighlight(350); break;
        case 6: addColumnHighlight(280); break;
        case 7: {
            // Darkens the screen whatever withNext said, leaving only the circle bright while the
            // jug is the one power button enabled.
            dimmer->setOpacity(100);
            eng::Sprite* circle = eng::Sprite::create("circle.png");
            circle->setPosition(480, 0.07f * win.height);
            stencil->addChild(circle);
            enableOnlyTheJug();
            raisePanel(panel);
            break;
        }
        case 8: raisePanel(panel); break;
        default:
            // The watering jug's panel, pressed again after step 8, stays clear of its YES too.
            if (std::strcmp(text, TutorialScript::jugMessage()) == 0) raisePanel(panel);
            break;
    }
}

void FirstTimeHelp::addColumnHighlight(float x) {
    eng::Sprite* highlight = eng::Sprite::create("help grid hilight.png");
    // Anchored at the middle of its lower edge, so x is the centre of the lit column and 127 its
    // foot. It pulses between opacity 50 and 0 every 0.8 s and goes when helpLayer is emptied.
    highlight->setAnchorPoint(eng::Vec2(0.5f, 0));
    highlight->setPosition(x, 127);
    highlight->setOpacity(50);
    highlight->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::FadeOut::create(0.4f), eng::FadeTo::create(0.4f, 50))));
    helpLayer->addChild(highlight);
}

void FirstTimeHelp::raisePanel(eng::Node* panel) {
    const eng::Size win = winSize();
    // The slide started in showFirstLevelHelpText is still running; left alone, two moves would
    // drive the panel's position at once.
    panel->stopAllActions();
    panel->runAction(eng::MoveTo::create(0.5f, eng::Vec2(0.5f * win.width, 0.66f * win.height)));
}

void FirstTimeHelp::msgPopupClicked() {
    // Kept from before the advance, because the clean-up below belongs to the step being left.
    const int found = script.step();
    // From the last step nothing moves, and its panels stay.
    if (!script.advance()) return;
    helpLayer->removeAllChildren();
    // These animations run on the board's markers, outside helpLayer, so emptying the layer does
    // not stop them.
    if (found == 2) {
        if (EggsSequence* marker = markerAt(0, 4)) marker->stopSequenceAnimation(kHorizontal);
    } else if (found == 4) {
        if (EggsSequence* marker = markerAt(5, 3)) marker->stopSequenceAnimation(kVertical);
    }
    // Only after steps 1, 2 and 4 does the next message follow at once. Otherwise it waits for a
    // serving or a still board, or the jug shows its own text.
    if (found == 1 || found == 2 || found == 4) showStepMessage();
}
