#pragma once
// Menus and their items. A menu routes the touches of its direct item children: it claims a touch
// that begins on an enabled, visible item, selects the item under the finger while it moves and
// activates the item the finger is lifted on (after unselecting it).

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/base.h"
#include "engine/event.h"
#include "engine/layer.h"
#include "engine/node.h"
#include "engine/ref.h"

namespace eng {

class Label;

/// The plain item: a content size and a callback, no picture; it may hold children.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create();
    static MenuItem* create(Callback callback);
    bool init() override;
    virtual bool initWithCallback(Callback callback);
    const char* typeName() const override { return "MenuItem"; }
    std::string describe() const override;

    /// Calls the callback (with this item) only if the item is enabled at that moment.
    virtual void activate();
    /// The finger came onto the item.
    virtual void selected();
    /// The finger left the item or was lifted.
    virtual void unselected();
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }

protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

/// An item showing a normal, a selected or a disabled picture for its state. Pictures are
/// children placed with anchor (0, 0) at (0, 0); they draw at the item's own place in drawing
/// order, under every child of z >= 0 (captions stay on top when a picture is replaced).
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normal, const std::string& selected, Callback callback = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, std::nullptr_t);
    /// An empty name means no picture for that state.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback callback = nullptr);
    static MenuItemImage* create(Node* normal, Node* selected, Callback callback = nullptr);
    static MenuItemImage* create(Node* normal, Node* selected, Node* disabled, Callback callback = nullptr);

    bool init() override;
    virtual bool initWithNormalImage(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback);
    virtual bool initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback);
    const char* typeName() const override { return "MenuItemImage"; }
    /// The picture shown now.
    std::string describe() const override;

    /// Replaces a picture (null removes it). A file name gives a sprite of that picture.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    void setNormalImage(const std::string& file);
    void setSelectedImage(const std::string& file);
    void setDisabledImage(const std::string& file);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selectedImage_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }
    /// The picture node visible for the current state (null when it has none).
    Node* getShownImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;
    /// An explicit size stops the content size from following the normal picture.
    void setContentSize(const Size& s) override;

    void visit(DisplayList& list, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor,
               bool parentCascadesOpacity, bool parentCascadesColor) override;

protected:
    /// Shows the picture for the state and hides the others.
    void updateImagesVisibility();

private:
    void replace(Ptr<Node>& slot, Node* image);
    bool isPicture(const Node* n) const;

    Ptr<Node> normal_, selectedImage_, disabled_;
    bool sizeSet_ = false;
};

/// An item showing a label; disabled, the label takes the disabled colour.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, Callback callback = nullptr);
    bool init() override;
    virtual bool initWithLabel(Node* label, Callback callback);
    const char* typeName() const override { return "MenuItemLabel"; }
    std::string describe() const override;

    /// The label becomes the only content: anchor (0, 0) at (0, 0), the item takes its size.
    void setLabel(Node* label);
    Node* getLabel() const { return label_.get(); }
    /// Sets the text of a Label and takes its new size.
    void setString(const std::string& text);
    void setDisabledColor(const Color3B& c) { disabledColor_ = c; }
    const Color3B& getDisabledColor() const { return disabledColor_; }
    void setEnabled(bool on) override;

private:
    Ptr<Node> label_;
    Color3B disabledColor_{114, 114, 116};
    Color3B colorBackup_ = Color3B::WHITE;
};

/// Window-sized, placed by its lower-left corner at (0, 0). One swallowing one-by-one listener at
/// the menu's place in drawing order. Cascades opacity and colour to its items.
class Menu : public Layer {
public:
    static Menu* create();
    /// Null entries are skipped (so a trailing nullptr is harmless).
    template <class... Items>
    static Menu* create(MenuItem* first, Items... rest) {
        return createWithArray(std::vector<MenuItem*>{first, static_cast<MenuItem*>(rest)...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item) { return createWithArray({item}); }

    bool init() override;
    virtual bool initWithArray(const std::vector<MenuItem*>& items);
    const char* typeName() const override { return "Menu"; }

    /// Disabled, the menu claims nothing: the touch reaches what lies behind.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    /// The item children, in drawing order.
    std::vector<MenuItem*> getItems() const;
    /// The enabled, visible item containing the world point, topmost first; null when none.
    MenuItem* getItemForTouch(const Vec2& world) const;
    MenuItem* getSelectedItem() const { return selected_.get(); }
    bool isTrackingTouch() const { return touch_.get() != nullptr; }

    void onExit() override;

    /// Distance (design units) a touch moves from its start before a scroll view around the menu
    /// takes it over.
    static constexpr float kScrollHandOverDistance = 10.0f;

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    /// Ends the tracked touch: the scroll view's hand-over, or unselect (then activate on release).
    void finishTouch(Touch* touch, bool activate);

private:
    bool enabled_ = true;
    Ptr<Touch> touch_;       // the touch being tracked
    Ptr<MenuItem> selected_;
    Ptr<Node> scroll_;       // the scroll view dragging the tracked touch after a hand-over
};

}  // namespace eng
