/*
 * Shows a press as a short change of scale and holds the callback back until that can be seen.
 * selected and unselected run opposite scale actions around restScale_, while activate queues the
 * base class call as an action on the button. Pictures follow the press only while autoSelection_
 * is on; setSelected switches them directly.
 */
#include "app/CustomMenuItemImage.h"

#include "engine/action.h"
#include "engine/label.h"
#include "engine/log.h"

namespace {
// Shared by the shrink and the grow-back, so each can cancel the other. The delayed callback in
// activate carries no such tag and therefore survives these cancellations.
constexpr int kPressActionTag = 0xB077;
}

CustomMenuItemImage* CustomMenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                                 Callback callback) {
    return createAs<CustomMenuItemImage>(normalImage, selectedImage, std::move(callback));
}

bool CustomMenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                              Callback callback) {
    // Goes through the override below, so restScale_ is reset to 1 along with the node's scale.
    setScale(1.0f);
    caption_ = nullptr;
    autoSelection_ = true;
    pressAnimation_ = true;
    selectedShown_ = false;
    return eng::MenuItemImage::initWithNormalImage(normalImage, selectedImage, "", std::move(callback));
}

void CustomMenuItemImage::setScale(float scale) {
    eng::Node::setScale(scale);
    restScale_ = scale;
}

void CustomMenuItemImage::selected() {
    // With auto selection off, the call skips the image class and goes to its base, so a press
    // does not run the picture switch and a toggle keeps what setSelected chose.
    if (autoSelection_) eng::MenuItemImage::selected();
    else eng::MenuItem::selected();
    if (pressAnimation_) {
        // A quick press and release would otherwise leave two scale actions pulling the button
        // towards different sizes.
        stopAllActionsByTag(kPressActionTag);
        // Relative to the rest scale, so a button resting at 0.8 shrinks to 0.72 and not to 0.9.
        eng::Action* press = eng::ScaleTo::create(kPressDuration, kPressedScale * restScale_);
        press->setTag(kPressActionTag);
        runAction(press);
    }
}

void CustomMenuItemImage::unselected() {
    if (autoSelection_) eng::MenuItemImage::unselected();
    else eng::MenuItem::unselected();
    if (pressAnimation_) {
        stopAllActionsByTag(kPressActionTag);
        // The target is the remembered rest scale, not the current one, so a press interrupted
        // halfway still ends at the exact rest size.
        eng::Action* back = eng::ScaleTo::create(kPressDuration, restScale_);
        back->setTag(kPressActionTag);
        runAction(back);
    }
}

void CustomMenuItemImage::activate() {
    // With no animation to wait for, the callback runs inside this call, before activate returns.
    if (!pressAnimation_) {
        eng::MenuItem::activate();
        return;
    }
    // The delayed call belongs to the button: it never fires once the button has left the screen.
    runAction(eng::Sequence::create(eng::DelayTime::create(kCallbackDelay),
                                    eng::CallFunc::create([this] { eng::MenuItem::activate(); })));
}

void CustomMenuItemImage::setSelected(bool on) {
    selectedShown_ = on;
    if (on) eng::MenuItemImage::selected();
    else eng::MenuItemImage::unselected();
}

void CustomMenuItemImage::addLabel(const std::string& text, const std::string& fontFile, float fontSize,
                                   const eng::Color4B& colour) {
    caption_ = eng::Label::createWithTTF(text, fontFile, fontSize);
    caption_->setTextColor(colour);
    // Child positions count from the button's lower left corner, so a 200 x 80 button puts its
    // caption at (100, 40). As a child, the caption also shrinks with the press.
    const eng::Size s = getContentSize();
    caption_->setPosition(s.width / 2, s.height / 2);
    addChild(caption_);
}

void CustomMenuItemImage::addLabelStroke(const eng::Color4B& colour) {
    if (!caption_) {
        eng::log("addLabelStroke: the button has no caption");
        return;
    }
    caption_->enableOutline(colour);
}
