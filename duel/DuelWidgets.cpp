/*
 * Builds the widgets the duel's screens put on a host node: a timed run of captions and a result
 * box with texts and buttons. The countdown is one action sequence on the host, and the caller's
 * hooks fire from inside it at the last caption. A result box is made above the screen by
 * addResultBox, filled through addBoxText and addBoxButtons, then brought in by dropBox. Nothing
 * is stored here: the nodes belong to the parents they are added to.
 */
#include "duel/DuelWidgets.h"

#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "hub/Layout.h"

namespace duel_ui {

const char* const kCountdownFont = "fonts/Marker Felt2.ttf";
const char* const kButtonFont = "fonts/Marker Felt1.ttf";

namespace {
// The only link between the callback that shows a caption and the one that removes it, so no other
// child of the host may carry this tag.
constexpr int kCountdownTag = 0xC0D0;
constexpr float kBoxWidth = 540;
const eng::Color4B kRed(255, 0, 0, 255);
}  // namespace

Visible Visible::current() {
    eng::Director* d = eng::Director::getInstance();
    return {d->getVisibleOrigin(), d->getVisibleSize()};
}

eng::Label* addButtonCaption(eng::MenuItem* button, const std::string& text, const char* font, float size, float fx) {
    eng::Label* caption = layout::label(text, font, size, kRed);
    layout::placeAt(caption, button, fx, 0.5f);
    button->addChild(caption);
    return caption;
}

// Each step adds a show callback, a delay and a remove callback to one flat sequence, so a caption
// is gone before the next appears. With no steps nothing runs and neither hook is called; a single
// step counts as the last and does not grow.
void runCountdown(eng::Node* host, const std::vector<duel::CountdownStep>& steps, CountdownHooks hooks) {
    const eng::Vec2 middle = Visible::current().at(0.5f, 0.5f);
    std::vector<eng::Action*> actions;
    for (size_t i = 0; i < steps.size(); ++i) {
        const bool last = i + 1 == steps.size();
        const std::string text = steps[i].text;
        const bool grows = hooks.growing && !last;
        actions.push_back(eng::CallFunc::create([host, text, grows, middle] {
            eng::Label* caption = layout::label(text, kCountdownFont, kCountdownFontSize, kRed);
            caption->setPosition(middle);
            if (grows)
                caption->runAction(eng::Sequence::create(eng::ScaleTo::create(1, 2), eng::FadeOut::create(1)));
            host->addChild(caption, 0, kCountdownTag);
        }));
        // An empty hook is left out of the sequence, since calling an empty std::function throws.
        if (last && hooks.lastShown) actions.push_back(eng::CallFunc::create(hooks.lastShown));
        actions.push_back(eng::DelayTime::create(steps[i].seconds));
        if (last && hooks.lastDone) actions.push_back(eng::CallFunc::create(hooks.lastDone));
        actions.push_back(eng::CallFunc::create([host] { host->removeChildByTag(kCountdownTag); }));
    }
    if (!actions.empty()) host->runAction(eng::Sequence::createWithVector(actions));
}

eng::LayerColor* addResultBox(eng::Node* host, float height) {
    const Visible v = Visible::current();
    eng::LayerColor* box = eng::LayerColor::create(eng::Color4B::GRAY, kBoxWidth, height);
    box->setPosition(0.2f * v.size.width, 1.2f * v.size.height);
    host->addChild(box);
    return box;
}

eng::Label* addBoxText(eng::Node* box, const std::string& text, float fontSize, float fx, float fy) {
    eng::Sprite* picture = eng::Sprite::create("btn_label.png");
    picture->setScale(4);
    layout::placeAt(picture, box, fx, fy);
    box->addChild(picture);
    // The label is a child of the picture and inherits its scale of 4, so a font size of 20
    // appears as large as 80.
    eng::Label* label = layout::label(text, "fonts/arial.ttf", fontSize, eng::Color4B::WHITE);
    layout::placeAt(label, picture, 0.5f, 0.5f);
    picture->addChild(label);
    return label;
}

void addBoxButtons(eng::Node* box, float fy, const std::string& againCaption, eng::MenuItem::Callback back,
                   eng::MenuItem::Callback again) {
    eng::MenuItemImage* backButton = eng::MenuItemImage::create("f1.png", "f1.png", std::move(back));
    backButton->setScale(2);
    layout::placeAt(backButton, box, 0.2f, fy);
    addButtonCaption(backButton, "BACK", kButtonFont, 18, 0.6f);

    eng::MenuItemImage* againButton = eng::MenuItemImage::create("btn_again.png", "btn_again.png", std::move(again));
    againButton->setScale(1.2f);
    layout::placeAt(againButton, box, 0.75f, fy);
    addButtonCaption(againButton, againCaption, kButtonFont, 30);

    eng::Menu* menu = eng::Menu::create(backButton, againButton);
    // With the menu at the box's corner, the button positions worked out against the box hold
    // unchanged inside the menu.
    menu->setPosition(0, 0);
    box->addChild(menu);
}

void dropBox(eng::Node* box, float fy) {
    const Visible v = Visible::current();
    // The x is the same 0.2 W that addResultBox uses, so the box falls straight down.
    box->runAction(eng::EaseBounceOut(eng::MoveTo::create(1, eng::Vec2(0.2f * v.size.width, fy * v.size.height))));
}

}  // namespace duel_ui
