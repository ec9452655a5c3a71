/*
 * Builds the small nodes the flower screens share and works out their placement from content sizes
 * or the window size. Helpers that take a parent or a button attach what they build before
 * returning it. The labels, image buttons, hearts and flowers that come from the other helpers
 * have no parent yet, so the caller must place and add them.
 */
#include "flower/FlowerLook.h"

#include <cstdio>

#include "app/CustomMenuItemImage.h"
#include "app/UserDefaultHandler.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "flower/BoardModel.h"
#include "flower/Egg.h"
#include "flower/LevelTables.h"

namespace flower {

eng::Label* caption(const std::string& text, const char* font, float size, eng::Color4B colour, eng::Color4B outline,
                    float outlineWidth) {
    eng::Label* l = eng::Label::createWithTTF(text, font, size);
    l->setTextColor(colour);
    if (outlineWidth > 0) l->enableOutline(outline, outlineWidth);
    return l;
}

CustomMenuItemImage* imageButton(const std::string& picture, eng::MenuItem::Callback callback) {
    return CustomMenuItemImage::create(picture, picture, std::move(callback));
}

eng::Label* addButtonCaption(eng::Node* button, const std::string& text, const char* font, float size,
                             eng::Color4B colour, eng::Color4B outline, float outlineWidth, float fx, float fy) {
    eng::Label* l = caption(text, font, size, colour, outline, outlineWidth);
    // The size is read in the button's own units, and the label becomes the button's child, so the
    // caption keeps its place when the button moves or scales.
    const eng::Size s = button->getContentSize();
    l->setPosition(fx * s.width, fy * s.height);
    button->addChild(l, 3);
    return l;
}

eng::Sprite* addTitledPanel(eng::Node* parent, const eng::Vec2& at, const std::string& title) {
    eng::Sprite* panel = eng::Sprite::create("achievement bg.png");
    panel->setPosition(at);
    parent->addChild(panel);
    eng::Label* l = caption(title, kObelix, 28, eng::Color4B::WHITE, eng::Color4B(0, 0, 0, 255), 2);
    const eng::Size s = panel->getContentSize();
    l->setPosition(0.5f * s.width, 0.955f * s.height);
    panel->addChild(l);
    return panel;
}

eng::Sprite* addGlow(eng::Node* parent, const eng::Vec2& at, int z) {
    eng::Sprite* glow = eng::Sprite::create("buttons_glow.png");
    glow->setPosition(at);
    parent->addChild(glow, z);
    return glow;
}

eng::LayerColor* addAdSpace(eng::Node* parent) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // t is the box's width. In a window 600 wide and 1000 high, t is 400, the box is about 267
    // high, and its lower left corner lands at x = 100 and y = (890 - 267) / 2, about 312.
    const float t = win.height / 2.5f;
    eng::LayerColor* box = eng::LayerColor::create(eng::Color4B(0, 0, 0, 150), t, 2 * t / 3);
    box->setPosition((win.width - t) / 2, (float(int(0.89f * win.height)) - 2 * t / 3) / 2);
    box->addChild(eng::Menu::create());
    parent->addChild(box);
    return box;
}

eng::SkeletonAnimation* heartEffect(float timeScale) {
    eng::SkeletonAnimation* heart =
        eng::SkeletonAnimation::createWithJsonFile("Heart Effect.json", "Heart Effect.atlas", 2.0f);
    heart->setAnimation(0, "animation", false);
    heart->setTimeScale(timeScale);
    return heart;
}

// One pulse takes twice `leg`. It ends at scale 1 whatever the node had before, so a node that
// rests at another scale does not get it back. `times` must not be negative, because it is cast to
// unsigned.
void pulse(eng::Node* node, int times, float peak, float leg) {
    node->runAction(eng::Repeat::create(
        eng::Sequence::create(eng::ScaleTo::create(leg, peak), eng::ScaleTo::create(leg, 1.0f)), unsigned(times)));
}

Egg* kindFlower(int kind) {
    Egg* flower = Egg::create();
    // Numbers and hardness count from 1: kind 0 becomes number 1, and kind 8, the first hard one,
    // becomes hardness 1. A kind outside both ranges sets neither.
    if (kind >= 0 && kind < kFirstHardKind) {
        flower->setEggType(kPlainEgg);
        flower->setEggNumber(kind + 1);
    } else if (kind >= kFirstHardKind && kind < kNoFlowerKind) {
        flower->setEggType(kHardEgg);
        flower->setHardnessLevel(kind - kFirstHardKind + 1);
    }
    return flower;
}

std::string num(int value) { return std::to_string(value); }

std::string levelTitle(int level) {
    char buf[64];
    // snprintf stops at the buffer's end, so a very long translated text is cut and the number
    // after it is the first thing lost.
    std::snprintf(buf, sizeof buf, "%s %2d", UserDefaultHandler::getUserDefaultText("Level", "5555e").c_str(), level);
    return buf;
}

}  // namespace flower
