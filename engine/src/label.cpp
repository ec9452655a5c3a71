/*
 * A text node that works out its size from character counts instead of font metrics and draws
 * itself as one text command. Changes to the text, font size, line height or dimensions go through
 * updateContentSize, so contentSize_ follows them at once. Fonts and effects don't enter the
 * estimate and are only stored until draw copies them into the command.
 */
#include "engine/label.h"

#include <algorithm>

#include "asset_notes.h"
#include "engine/files.h"
#include "engine/log.h"

namespace eng {

namespace {
/// Code points of a UTF-8 run: every byte that does not continue a sequence starts one.
int codePoints(const std::string& s, size_t begin, size_t end) {
    int n = 0;
    for (size_t i = begin; i < end; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
}

// Scales one colour channel by another, with 255 as full strength. 255 leaves the other value
// unchanged, and 128 times 128 gives 64, as the division rounds down.
uint8_t mul(uint8_t a, uint8_t b) { return uint8_t(unsigned(a) * unsigned(b) / 255u); }
}  // namespace

Label* Label::create() { return createWith<Label>(); }

// On success the label is autoreleased, so a caller who wants to keep it must retain it or add it
// to a parent. On failure it is deleted and null is returned.
Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, HAlign hAlign, VAlign vAlign) {
    auto* l = new Label();
    if (l->initWithTTF(text, fontFile, fontSize, dimensions, hAlign, vAlign)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, HAlign hAlign, VAlign vAlign) {
    auto* l = new Label();
    l->init();
    // A system font is a name, not an asset: no search, no missing-font note.
    l->fontFile_ = l->fontPath_ = fontName;
    l->fontFound_ = false;
    l->fontSize_ = std::max(0.0f, fontSize);
    l->dimensions_ = dimensions;
    l->hAlign_ = hAlign;
    l->vAlign_ = vAlign;
    l->text_ = text;
    // init already computed a size, but from the default fields, so it has to be done again now
    // that text and font size are set.
    l->updateContentSize();
    l->autorelease();
    return l;
}

bool Label::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
    updateContentSize();
    return true;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, HAlign hAlign, VAlign vAlign) {
    // The qualified name runs this class's init even when a subclass overrides it.
    if (!Label::init()) return false;
    resolveFont(fontFile);
    fontSize_ = std::max(0.0f, fontSize);
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    text_ = text;
    updateContentSize();
    return true;
}

// When the search fails, fontPath_ falls back to the requested name, so draw still passes on
// something to identify the font. An empty name skips the search and counts as not found.
void Label::resolveFont(const std::string& fontFile) {
    fontFile_ = fontFile;
    std::string path = fontFile.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(fontFile);
    fontFound_ = !path.empty();
    fontPath_ = fontFound_ ? path : fontFile;
    if (!fontFound_ && detail::firstMissingNote("font", fontFile))
        log("Label: font \"%s\" not found, the text keeps it by name", fontFile.c_str());
}

std::string Label::describe() const { return "\"" + text_ + "\""; }

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateContentSize();
}

// No size update is needed, because the estimate uses the font size but not the font itself.
void Label::setFontFile(const std::string& fontFile) { resolveFont(fontFile); }

void Label::setFontSize(float size) {
    fontSize_ = std::max(0.0f, size);
    updateContentSize();
}

void Label::enableOutline(const Color4B& color, float width) {
    outlineColor_ = color;
    // A width of 0 means no outline, which is also how disableEffects turns it off. Negative
    // widths end up as 0.
    outlineWidth_ = std::max(0.0f, width);
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blur) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = blur;
}

void Label::enableGlow(const Color4B& color) {
    glow_ = true;
    glowColor_ = color;
}

void Label::disableEffects() {
    outlineWidth_ = 0;
    shadow_ = false;
    glow_ = false;
}

void Label::setDimensions(float width, float height) {
    // 0 on an axis leaves it unconstrained, and the estimate applies there. Negative values become
    // 0.
    dimensions_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    updateContentSize();
}

void Label::setLineHeight(float h) {
    lineHeight_ = std::max(0.0f, h);
    updateContentSize();
}

int Label::getStringNumLines() const {
    if (text_.empty()) return 0;
    // A trailing newline opens one more line, so "a\n" has 2. estimateSize counts in the same way.
    return 1 + int(std::count(text_.begin(), text_.end(), '\n'));
}

int Label::getStringLength() const {
    // Counts code points, not bytes, and leaves out line breaks: "é\nb" has length 2.
    return codePoints(text_, 0, text_.size()) - int(std::count(text_.begin(), text_.end(), '\n'));
}

// Takes 0.6 of the font size per character and, without a set line height, 1.2 of it per line.
// "ab\ncde" at size 10 has a longest line of 3 and 2 lines, giving 18 by 24. A positive dimension
// replaces the estimate on its axis. Lines that would wrap at a fixed width are not added to the
// height.
Size Label::estimateSize(const std::string& text, float fontSize, float lineHeight, Size dimensions) {
    int lines = 0, longest = 0;
    if (!text.empty()) {
        size_t start = 0;
        while (true) {
            size_t nl = text.find('\n', start);
            size_t end = nl == std::string::npos ? text.size() : nl;
            longest = std::max(longest, codePoints(text, start, end));
            ++lines;
            // Tested after counting, so the last line is included even when it is empty after a
            // final newline.
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
    }
    float lh = lineHeight > 0 ? lineHeight : 1.2f * fontSize;
    Size s(0.6f * fontSize * float(longest), lh * float(lines));
    if (dimensions.width > 0) s.width = dimensions.width;
    if (dimensions.height > 0) s.height = dimensions.height;
    return s;
}

void Label::updateContentSize() { setContentSize(estimateSize(text_, fontSize_, lineHeight_, dimensions_)); }

void Label::draw(DisplayList& list, const Affine& toWorld, Color4B displayed) {
    // Empty text adds no command at all, even when fixed dimensions give the label an area.
    if (text_.empty()) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.node = this;
    cmd.quad.transform = toWorld;
    // The rectangle starts at the node's own origin, and toWorld places it in the world.
    cmd.quad.rect = Rect(0, 0, contentSize_.width, contentSize_.height);
    cmd.quad.color = Color4B(mul(textColor_.r, displayed.r), mul(textColor_.g, displayed.g),
                             mul(textColor_.b, displayed.b), mul(textColor_.a, displayed.a));
    cmd.text = text_;
    cmd.font = fontPath_;
    cmd.fontSize = fontSize_;
    cmd.lineHeight = lineHeight_;
    cmd.hAlign = hAlign_;
    cmd.vAlign = vAlign_;
    // Only a fixed width gives the text an edge to wrap at. A fixed height alone doesn't turn
    // wrapping on.
    cmd.wrap = dimensions_.width > 0;
    if (outlineWidth_ > 0) {
        cmd.outlineColor = outlineColor_;
        cmd.outlineWidth = outlineWidth_;
    }
    // Shadow and glow settings are copied even when off, so the flags decide whether they count.
    // The outline has no flag and goes by its width.
    cmd.shadow = shadow_;
    cmd.shadowColor = shadowColor_;
    cmd.shadowOffset = Vec2(shadowOffset_.width, shadowOffset_.height);
    cmd.glow = glow_;
    cmd.glowColor = glowColor_;
    list.commands.push_back(std::move(cmd));
}

}  // namespace eng
