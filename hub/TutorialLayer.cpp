/*
 * Builds one bubble, figure and text in init(), then get_keys_tutorial() arranges them for a
 * single step and records it in the store. How a step ends depends on its number: a touch closes
 * steps 1 and 3, the button closes step 4, and step 2 has no closing path in this class. Steps 1
 * and 4 also call the map, which is found through the parent, so the layer has to be a direct
 * child of MapLayer for those calls to happen.
 */
#include "hub/TutorialLayer.h"

#include <cstdio>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "hub/Layout.h"
#include "hub/MapLayer.h"

namespace {
using layout::placeAt;
constexpr const char* kArial = "fonts/arial.ttf";
constexpr const char* kGirlFigure = "graphic/girl think bubble 01.png";
constexpr const char* kBoyFigure = "graphic/boy think bubble 01.png";
constexpr const char* kBubble = "graphic/talking bubble.png";
constexpr const char* kBoyBubble = "graphic/talking bubble boy.png";

}  // namespace

TutorialLayer* TutorialLayer::create() { return eng::createWith<TutorialLayer>(); }

bool TutorialLayer::init() {
    if (!eng::Layer::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getVisibleSize();

    panel = eng::LayerColor::create(eng::Color4B(0, 0, 0, 235), 650, 1200);
    panel->setPosition(0.1f * win.width, -0.01f * win.height);
    addChild(panel);

    talkingBubble = eng::Sprite::create(kBubble);
    panel->addChild(talkingBubble);
    thinkingFigure = eng::Sprite::create(kGirlFigure);
    placeAt(thinkingFigure, panel, 0.8f, 0.32f);
    panel->addChild(thinkingFigure);

    const eng::Size bubble = talkingBubble->getContentSize();
    textLabel = eng::Label::createWithTTF("YOUR TUTORIAL", kArial, 25, eng::Size(0.8f * bubble.width, bubble.height),
                                          eng::HAlign::Center, eng::VAlign::Center);
    textLabel->setTextColor(eng::Color4B::BLACK);
    placeAt(textLabel, talkingBubble, 0.5f, 0.6f);
    talkingBubble->addChild(textLabel);

    setTouchEnabled(true, true);
    return true;
}

// Null without a parent or under a parent of another type, so callers test it.
MapLayer* TutorialLayer::map() const { return dynamic_cast<MapLayer*>(getParent()); }

void TutorialLayer::get_keys_tutorial(bool done, int shown) {
    // A refused call leaves step as it was, 0 on a new layer, and onTouchBegan() then closes
    // nothing.
    if (done || shown < 1 || shown > 4) return;
    step = shown;
    const bool boy = step == 1 || step == 4;
    // Neither branch undoes the flips of the other, so each step needs a fresh layer.
    if (boy) {
        thinkingFigure->setTexture(kBoyFigure);
        thinkingFigure->setFlippedX(true);
        placeAt(thinkingFigure, panel, 0.2f, 0.2f);
        talkingBubble->setTexture(kBoyBubble);
        placeAt(talkingBubble, panel, 0.5f, 0.35f);
    } else {
        thinkingFigure->setTexture(kGirlFigure);
        placeAt(thinkingFigure, panel, 0.8f, 0.19f);
        talkingBubble->setTexture(kBubble);
        placeAt(talkingBubble, panel, 0.46f, 0.22f);
        // Mirrored top-bottom with its children; the label is turned back upright.
        talkingBubble->setScaleY(-1);
        textLabel->setScaleY(-1);
    }
    if (step == 3) panel->setOpacity(120);
    if (step == 4) {
        eng::MenuItemImage* button = eng::MenuItemImage::create(
            "graphic/lower Button BG.png", "graphic/lower Button BG.png", [this](eng::Ref* s) { m_buttoncall(s); });
        placeAt(button, panel, 0.8f, 0.05f);
        eng::Sprite* icon = eng::Sprite::create("graphic/more game icon.png");
        placeAt(icon, button, 0.5f, 0.7f);
        button->addChild(icon);
        eng::Menu* menu = eng::Menu::create();
        menu->setPosition(0, 0);
        menu->addChild(button);
        panel->addChild(menu, 4);
    }
    const std::string* texts[] = {&chooseAvatarText, &catchMonsterText, &walkText, &gameZoneText};
    // The range check at the top keeps the index within 0..3; step 3, for example, reads texts[2],
    // the walking text.
    textLabel->setString(*texts[step - 1]);
    char key[32];
    std::snprintf(key, sizeof key, "key_tutorial%d", step);
    eng::UserDefault::getInstance()->setBoolForKey(key, true);
}

void TutorialLayer::m_buttoncall(eng::Ref* sender) {
    // The map is called before the removal because map() reads the parent, which
    // removeFromParent() clears.
    if (MapLayer* m = map()) m->m_button_call(sender);
    removeFromParent();
}

bool TutorialLayer::onTouchBegan(eng::Touch*, eng::Event*) {
    if (step == 1) {
        if (MapLayer* m = map()) m->Avatar_call();
        removeFromParent();
    } else if (step == 3) {
        removeFromParent();
    }
    // Claims the touch at steps 2 and 4 too, although the bubble stays open.
    return true;
}
