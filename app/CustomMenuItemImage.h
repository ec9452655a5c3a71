#pragma once
// The image button of nearly every screen: it shrinks to 0.9 while pressed and fires its callback
// 0.3 s after release, so the press can be seen before the screen changes.

#include <string>

#include "engine/menu.h"

namespace eng {
class Label;
}

class CustomMenuItemImage : public eng::MenuItemImage {
public:
    /// A button of the two pictures (found on the search folders); null when initialisation fails.
    static CustomMenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                       Callback callback);
    /// The same for a subclass T.
    template <class T>
    static T* createAs(const std::string& normalImage, const std::string& selectedImage, Callback callback) {
        T* button = new T();
        if (!button->initWithNormalImage(normalImage, selectedImage, std::move(callback))) {
            delete button;
            return nullptr;
        }
        button->autorelease();
        return button;
    }
    virtual bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                     Callback callback);
    const char* typeName() const override { return "CustomMenuItemImage"; }

    /// Sets the scale and remembers it as the rest scale the press animation works from.
    void setScale(float scale) override;
    void activate() override;
    void selected() override;
    void unselected() override;

    void setAutoSelectionEnabled(bool on) { autoSelection_ = on; }
    void setPressAnimationEnabled(bool on) { pressAnimation_ = on; }
    /// Shows the selected or the normal picture, with no animation and no callback (toggles, tabs).
    void setSelected(bool on);
    /// What setSelected last showed (a press in between does not change it).
    bool isSelectedShown() const { return selectedShown_; }
    /// A centred caption in the TTF font.
    void addLabel(const std::string& text, const std::string& fontFile, float fontSize, const eng::Color4B& colour);
    /// An outline on the caption at the default width; needs a caption.
    void addLabelStroke(const eng::Color4B& colour);

    float getRestScale() const { return restScale_; }
    eng::Label* getCaption() const { return caption_; }

    static constexpr float kPressedScale = 0.9f;
    static constexpr float kPressDuration = 0.12f;
    static constexpr float kCallbackDelay = 0.3f;

private:
    float restScale_ = 1;
    bool autoSelection_ = true;
    bool pressAnimation_ = true;
    bool selectedShown_ = false;
    eng::Label* caption_ = nullptr;
};
