/*
 * A node that holds a line of text, keeps it within a character limit and draws it, or a
 * placeholder, as one text command. Text changes go through setText, also from typeText and
 * setMaxLength, so the limit and the change notice apply to each of them.
 */
#include "engine/edit_box.h"

namespace eng {

EditBox* EditBox::create(Size size, Node* background) {
    auto* b = new EditBox();
    if (b->initWithSize(size, background)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

bool EditBox::initWithSize(Size size, Node* background) {
    if (!init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // A background that already has a parent is left out and the box works without one. It is
    // adopted before setContentSize so that the override below sizes it too.
    if (background && !background->getParent()) {
        background_ = background;
        background_->setAnchorPoint(Vec2(0, 0));
        background_->setPosition(Vec2(0, 0));
        addChild(background_, -1);
    }
    setContentSize(size);
    return true;
}

void EditBox::setContentSize(const Size& s) {
    Node::setContentSize(s);
    if (background_) background_->setContentSize(s);
}

std::string EditBox::limited(const std::string& text) const {
    if (maxLength_ <= 0) return text;
    // Count UTF-8 characters: bytes that do not continue a sequence.
    int chars = 0;
    // With a limit of 2, "aéb" is the bytes 61 C3 A9 62: A9 is skipped as a continuation, and the
    // third character stops the count at i = 3, which keeps "aé" whole.
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars == maxLength_) return text.substr(0, i);
        ++chars;
    }
    return text;
}

void EditBox::setText(const std::string& text) {
    std::string next = limited(text);
    // Compared after limiting, so text that is cut back to the present value sends no notice.
    if (next == text_) return;
    text_ = std::move(next);
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::setMaxLength(int n) {
    maxLength_ = n;
    setText(text_);
}

// Plays a whole editing session and replaces the text instead of appending to it.
void EditBox::typeText(const std::string& text) {
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
    setText(text);
    if (delegate_) {
        delegate_->editBoxEditingDidEnd(this);
        delegate_->editBoxReturn(this);
    }
}

void EditBox::draw(DisplayList& list, const Affine& toWorld, Color4B displayed) {
    bool placeholder = text_.empty();
    if (placeholder && placeholder_.empty()) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.node = this;
    cmd.quad.transform = toWorld;
    cmd.quad.rect = Rect(0, 0, contentSize_.width, contentSize_.height);
    Color3B c = placeholder ? placeholderColor_ : fontColor_;
    // Only the alpha comes from the node's displayed colour.
    cmd.quad.color = Color4B(c, displayed.a);
    cmd.text = placeholder ? placeholder_ : text_;
    cmd.font = fontName_;
    cmd.fontSize = fontSize_;
    cmd.hAlign = HAlign::Left;
    cmd.vAlign = VAlign::Center;
    list.commands.push_back(std::move(cmd));
}

}  // namespace eng
