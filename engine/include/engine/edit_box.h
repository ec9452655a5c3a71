#pragma once
// A single-line text input. Headless there is no keyboard: the text is set from code.

#include <string>

#include "engine/node.h"
#include "engine/ref.h"

namespace eng {

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* /*box*/) {}
    virtual void editBoxEditingDidEnd(EditBox* /*box*/) {}
    virtual void editBoxTextChanged(EditBox* /*box*/, const std::string& /*text*/) {}
    virtual void editBoxReturn(EditBox* /*box*/) {}
};

class EditBox : public Node {
public:
    /// `background` (a 9-slice sprite or any node) is stretched to the size; it may be null.
    static EditBox* create(Size size, Node* background = nullptr);
    bool init() override { return true; }
    bool initWithSize(Size size, Node* background);
    const char* typeName() const override { return "EditBox"; }
    std::string describe() const override { return text_.empty() ? placeholder_ : text_; }

    void setContentSize(const Size& s) override;
    Node* getBackground() const { return background_.get(); }

    /// Cut to the maximum length (in characters, UTF-8 aware); tells the delegate when it changed.
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceholder(const std::string& text) { placeholder_ = text; }
    const std::string& getPlaceholder() const { return placeholder_; }
    void setFontName(const std::string& name) { fontName_ = name; }
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size) { fontSize_ = size; }
    float getFontSize() const { return fontSize_; }
    void setFontColor(const Color3B& c) { fontColor_ = c; }
    const Color3B& getFontColor() const { return fontColor_; }
    void setPlaceholderFontColor(const Color3B& c) { placeholderColor_ = c; }
    const Color3B& getPlaceholderFontColor() const { return placeholderColor_; }
    /// Characters; 0 or less = no limit. Lowering it cuts the current text.
    void setMaxLength(int n);
    int getMaxLength() const { return maxLength_; }
    /// Not retained.
    void setDelegate(EditBoxDelegate* d) { delegate_ = d; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    /// Headless stand-in for a typing session: begin, the text, end, return.
    void typeText(const std::string& text);

    /// The text (or the greyed placeholder) drawn inside the box, over the background.
    void draw(DisplayList& list, const Affine& toWorld, Color4B displayed) override;

private:
    std::string limited(const std::string& text) const;

    Ptr<Node> background_;  // also a child
    std::string text_;
    std::string placeholder_;
    std::string fontName_ = "Arial";
    float fontSize_ = 20;
    Color3B fontColor_ = Color3B::WHITE;
    Color3B placeholderColor_ = Color3B::GRAY;
    int maxLength_ = 0;
    EditBoxDelegate* delegate_ = nullptr;
};

}  // namespace eng
