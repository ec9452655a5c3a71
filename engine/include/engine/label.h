#pragma once
// Text labels. Headless, the content size is a deterministic estimate from the font size and the
// code points of the longest line; the desktop runner renders the text into that box.

#include <string>

#include "engine/base.h"
#include "engine/display.h"
#include "engine/node.h"

namespace eng {

class Label : public Node {
public:
    /// `fontFile` is resolved by search; a missing font still gives a label holding its text.
    /// A box side of 0 is automatic (the estimate).
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(0, 0), HAlign hAlign = HAlign::Left,
                                VAlign vAlign = VAlign::Top);
    /// A font name instead of a file; the same model otherwise.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(0, 0), HAlign hAlign = HAlign::Left,
                                       VAlign vAlign = VAlign::Top);
    static Label* create();

    bool init() override;
    virtual bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                             const Size& dimensions, HAlign hAlign, VAlign vAlign);
    const char* typeName() const override { return "Label"; }
    /// The text in double quotes.
    std::string describe() const override;

    /// "\n" breaks lines.
    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    /// Changes the font (resolved by search) and keeps everything else.
    void setFontFile(const std::string& fontFile);
    /// The name the font was asked for.
    const std::string& getFontFile() const { return fontFile_; }
    /// The resolved font path, or the requested name when not found.
    const std::string& getFontPath() const { return fontPath_; }
    bool isFontFound() const { return fontFound_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

    /// The text colour (RGBA); it multiplies with the node's displayed colour and opacity.
    void setTextColor(const Color4B& c) { textColor_ = c; }
    const Color4B& getTextColor() const { return textColor_; }

    void enableOutline(const Color4B& color, float width = 1);
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(3, -3), int blur = 0);
    void enableGlow(const Color4B& color);
    /// Turns every effect off.
    void disableEffects();
    bool hasOutline() const { return outlineWidth_ > 0; }
    const Color4B& getOutlineColor() const { return outlineColor_; }
    float getOutlineWidth() const { return outlineWidth_; }
    bool hasShadow() const { return shadow_; }
    const Color4B& getShadowColor() const { return shadowColor_; }
    Size getShadowOffset() const { return shadowOffset_; }
    int getShadowBlur() const { return shadowBlur_; }
    bool hasGlow() const { return glow_; }
    const Color4B& getGlowColor() const { return glowColor_; }

    /// The box; 0 sides are automatic.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHeight(float height) { setDimensions(dimensions_.width, height); }
    void setAlignment(HAlign h) { hAlign_ = h; }
    void setAlignment(HAlign h, VAlign v) { hAlign_ = h; vAlign_ = v; }
    void setHorizontalAlignment(HAlign h) { hAlign_ = h; }
    void setVerticalAlignment(VAlign v) { vAlign_ = v; }
    HAlign getHorizontalAlignment() const { return hAlign_; }
    VAlign getVerticalAlignment() const { return vAlign_; }
    /// Distance between baselines; 0 restores the default of 1.2 x the font size.
    void setLineHeight(float h);
    /// The line height in use.
    float getLineHeight() const { return lineHeight_ > 0 ? lineHeight_ : 1.2f * fontSize_; }

    /// Lines of the text ("" has none; a trailing "\n" starts an empty last line).
    int getStringNumLines() const;
    /// UTF-8 code points of the whole text, line breaks excluded.
    int getStringLength() const;

    /// The estimate (0.6 x size x code points of the longest line by line height x lines), with the
    /// box's non-zero sides in place of it. Effects never change it.
    static Size estimateSize(const std::string& text, float fontSize, float lineHeight, Size dimensions);

    /// One Text command over the content box.
    void draw(DisplayList& list, const Affine& toWorld, Color4B displayed) override;

protected:
    void updateContentSize();
    void resolveFont(const std::string& fontFile);

    std::string text_;
    std::string fontFile_;
    std::string fontPath_;
    bool fontFound_ = false;
    float fontSize_ = 12;
    Size dimensions_;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    float lineHeight_ = 0;
    Color4B textColor_ = Color4B::WHITE;
    Color4B outlineColor_{0, 0, 0, 0};
    float outlineWidth_ = 0;
    bool shadow_ = false;
    Color4B shadowColor_ = Color4B::BLACK;
    Size shadowOffset_{3, -3};
    int shadowBlur_ = 0;
    bool glow_ = false;
    Color4B glowColor_ = Color4B::WHITE;
};

}  // namespace eng
