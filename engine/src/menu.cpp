/*
 * Turns touches on a menu into selection and activation of its items, and keeps each item's look
 * in step with its state. An item holds the enabled and selected flags plus a callback; the image
 * item picks one of three pictures from those flags, and the label item swaps its label's colour.
 * Menu is a touch-swallowing layer that tracks one touch at a time: began selects an item, moved
 * shifts the selection or hands the touch to an enclosing scroll view, and ended unselects and
 * then activates. Ending, cancelling and leaving the screen all clear the tracked state.
 */
#include "engine/menu.h"

#include <algorithm>

#include "engine/label.h"
#include "engine/log.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "scroll_handover.h"

namespace eng {

// ---------------------------------------------------------------- plain item

MenuItem* MenuItem::create() { return createWith<MenuItem>(); }

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem();
    if (item->initWithCallback(std::move(callback))) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItem::init() { return initWithCallback(nullptr); }

bool MenuItem::initWithCallback(Callback callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    callback_ = std::move(callback);
    enabled_ = true;
    selected_ = false;
    return true;
}

std::string MenuItem::describe() const {
    std::string out = enabled_ ? "enabled" : "disabled";
    if (selected_) out += " selected";
    return out;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // Keeps the item alive while the callback runs, since the callback may remove it from its menu
    // and drop the last other reference.
    Ptr<MenuItem> hold(this);
    CallbackScope scope;
    Callback cb = callback_;  // the callback may replace itself
    cb(this);
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }
void MenuItem::setEnabled(bool on) { enabled_ = on; }

// ---------------------------------------------------------------- image item

namespace {
// An empty file name means that the slot has no picture, which is not treated as an error.
Node* pictureFor(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }
}  // namespace

MenuItemImage* MenuItemImage::create() { return createWith<MenuItemImage>(); }

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Callback callback) {
    return create(normal, selected, std::string(), std::move(callback));
}

// Takes a literal nullptr as the third argument and turns it into an empty callback, so activate
// returns without doing anything.
MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, std::nullptr_t) {
    return create(normal, selected, std::string(), Callback());
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    auto* item = new MenuItemImage();
    if (item->initWithNormalImage(normal, selected, disabled, std::move(callback))) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

MenuItemImage* MenuItemImage::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemImage* MenuItemImage::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = new MenuItemImage();
    if (item->initWithNodes(normal, selected, disabled, std::move(callback))) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemImage::init() { return initWithNodes(nullptr, nullptr, nullptr, nullptr); }

bool MenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, Callback callback) {
    return initWithNodes(pictureFor(normal), pictureFor(selected), pictureFor(disabled), std::move(callback));
}

bool MenuItemImage::initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!MenuItem::initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Swaps the node in one picture slot and keeps the child list in step. A picture owned by another
// parent is refused and the slot keeps its old content; null empties the slot. A picture that is
// already a child of this item is accepted and not added a second time.
void MenuItemImage::replace(Ptr<Node>& slot, Node* image) {
    if (image == slot.get()) return;
    if (image && image->getParent() && image->getParent() != this) {
        log("MenuItemImage: the picture already has a parent; refused");
        return;
    }
    if (slot && slot->getParent() == this) removeChild(slot.get(), true);
    slot = image;
    if (image) {
        // With anchor and position at zero the picture's lower left corner sits on the item's
        // origin, so the picture covers the same area as a content size taken from it.
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        if (image->getParent() != this) addChild(image);
    }
}

void MenuItemImage::setNormalImage(Node* image) {
    replace(normal_, image);
    // The base version is called by name because this class's own setContentSize would set
    // sizeSet_ and freeze the size. Until a caller sets one, the size follows the normal picture
    // and falls back to Size() without one.
    if (!sizeSet_) Node::setContentSize(normal_ ? normal_->getContentSize() : Size());
    updateImagesVisibility();
}

void MenuItemImage::setSelectedImage(Node* image) {
    replace(selectedImage_, image);
    updateImagesVisibility();
}

void MenuItemImage::setDisabledImage(Node* image) {
    replace(disabled_, image);
    updateImagesVisibility();
}

void MenuItemImage::setNormalImage(const std::string& file) { setNormalImage(pictureFor(file)); }
void MenuItemImage::setSelectedImage(const std::string& file) { setSelectedImage(pictureFor(file)); }
void MenuItemImage::setDisabledImage(const std::string& file) { setDisabledImage(pictureFor(file)); }

// Disabled outranks selected, and a missing picture falls back to the normal one. An item that is
// both disabled and selected, with no disabled picture, shows the normal picture. The result is
// null when the fallback is empty too.
Node* MenuItemImage::getShownImage() const {
    if (!enabled_) return disabled_ ? disabled_.get() : normal_.get();
    if (selected_ && selectedImage_) return selectedImage_.get();
    return normal_.get();
}

// Has to run after each change of a flag or slot, because visibility is stored on the pictures and
// not worked out while drawing. Comparing pointers gives a node used in two slots the same answer
// both times.
void MenuItemImage::updateImagesVisibility() {
    Node* shown = getShownImage();
    for (Node* n : {normal_.get(), selectedImage_.get(), disabled_.get()})
        if (n) n->setVisible(n == shown);
}

std::string MenuItemImage::describe() const {
    std::string out = MenuItem::describe();
    if (Node* shown = getShownImage()) {
        std::string picture = shown->describe();
        if (!picture.empty()) out += " " + picture;
    }
    return out;
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemImage::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    updateImagesVisibility();
}

void MenuItemImage::setContentSize(const Size& s) {
    // From here on a new normal picture no longer changes the item's size.
    sizeSet_ = true;
    Node::setContentSize(s);
}

bool MenuItemImage::isPicture(const Node* n) const {
    return n == normal_.get() || n == selectedImage_.get() || n == disabled_.get();
}

// Composes transform, opacity and colour as Node::visit does, but takes the pictures out of the z
// order. A child at z -1 lies behind the pictures and one at z 0 in front of them, whatever z the
// pictures have themselves.
void MenuItemImage::visit(DisplayList& list, const Affine& parentToWorld, uint8_t parentOpacity, Color3B parentColor,
                          bool parentCascadesOpacity, bool parentCascadesColor) {
    if (!visible_) return;
    Affine world = parentToWorld * getNodeToParentTransform();
    uint8_t op = parentCascadesOpacity ? uint8_t(opacity_ * parentOpacity / 255) : opacity_;
    Color3B col = color_;
    if (parentCascadesColor)
        col = Color3B(uint8_t(color_.r * parentColor.r / 255), uint8_t(color_.g * parentColor.g / 255),
                      uint8_t(color_.b * parentColor.b / 255));
    sortChildren();
    // Pictures draw at the item's own slot, the other children by z as usual.
    std::vector<Node*> children = children_;
    // The index runs on through both loops: the list is sorted, so the first loop stops at the
    // first child with z 0 or more and the second starts right there.
    size_t i = 0, n = children.size();
    for (; i < n && children[i]->getLocalZOrder() < 0; ++i)
        if (!isPicture(children[i])) children[i]->visit(list, world, op, col, cascadeOpacity_, cascadeColor_);
    draw(list, world, Color4B(col, op));
    // A slot can still hold a picture that was removed from the item through removeChild; the
    // parent test keeps such a picture from being drawn.
    for (Node* picture : {normal_.get(), selectedImage_.get(), disabled_.get()})
        if (picture && picture->getParent() == this)
            picture->visit(list, world, op, col, cascadeOpacity_, cascadeColor_);
    for (; i < n; ++i)
        if (!isPicture(children[i])) children[i]->visit(list, world, op, col, cascadeOpacity_, cascadeColor_);
}

// ---------------------------------------------------------------- label item

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    auto* item = new MenuItemLabel();
    if (item->initWithLabel(label, std::move(callback))) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemLabel::init() { return initWithLabel(nullptr, nullptr); }

bool MenuItemLabel::initWithLabel(Node* label, Callback callback) {
    if (!MenuItem::initWithCallback(std::move(callback))) return false;
    setLabel(label);
    return true;
}

// Puts a new label in place and takes over its size. A label that has a parent is refused and the
// old one stays; null removes the label and leaves the item with Size().
void MenuItemLabel::setLabel(Node* label) {
    if (label == label_.get()) return;
    if (label && label->getParent()) {
        log("MenuItemLabel: the label already has a parent; refused");
        return;
    }
    if (label_ && label_->getParent() == this) removeChild(label_.get(), true);
    label_ = label;
    if (label) {
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(Vec2(0, 0));
        addChild(label);
        // The colour is saved before any tint, so that setEnabled(true) can bring it back. A label
        // given to a disabled item is tinted at once.
        colorBackup_ = label->getColor();
        if (!enabled_) label->setColor(disabledColor_);
    }
    setContentSize(label ? label->getContentSize() : Size());
}

void MenuItemLabel::setString(const std::string& text) {
    // Only a Label has text to change; with another kind of node, or none, the call does nothing.
    auto* l = dynamic_cast<Label*>(label_.get());
    if (!l) return;
    l->setString(text);
    // The item does not follow its label's size by itself, and hitTest uses the item's size, so it
    // is copied after each text change.
    setContentSize(l->getContentSize());
}

void MenuItemLabel::setEnabled(bool on) {
    // Without this return a second setEnabled(false) would save the disabled colour as the backup,
    // and enabling would no longer restore the real one.
    if (on == enabled_) return;
    if (label_) {
        if (!on) {
            colorBackup_ = label_->getColor();
            label_->setColor(disabledColor_);
        } else {
            label_->setColor(colorBackup_);
        }
    }
    MenuItem::setEnabled(on);
}

std::string MenuItemLabel::describe() const {
    std::string out = MenuItem::describe();
    if (label_) {
        std::string text = label_->describe();
        if (!text.empty()) out += " " + text;
    }
    return out;
}

// ---------------------------------------------------------------- menu

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* m = new Menu();
    if (m->initWithArray(items)) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setPosition(Vec2(0, 0));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    enabled_ = true;
    // Null entries in the array are skipped, so callers may pass the results of failed creates.
    for (MenuItem* item : items)
        if (item) addChild(item);
    Layer::setTouchEnabled(true, true);
    return true;
}

// Lists the items from bottom to top, as getChildren sorts first. The vector is a copy, so the
// menu may be changed while walking it.
std::vector<MenuItem*> Menu::getItems() const {
    std::vector<MenuItem*> out;
    for (Node* c : getChildren())
        if (auto* item = dynamic_cast<MenuItem*>(c)) out.push_back(item);
    return out;
}

// Hidden and disabled items are passed over and do not block: a touch on a disabled item that
// covers an enabled one reaches the lower item.
MenuItem* Menu::getItemForTouch(const Vec2& world) const {
    const auto& children = getChildren();  // drawing order: the last is topmost
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->hitTest(world)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // A touch the dispatcher has forgotten (a scene switch) is held only here and no longer counts.
    if (touch_ && touch_->referenceCount() == 1) {
        // If touch_ stayed set, the test below would refuse each new touch from then on.
        touch_.reset();
        selected_.reset();
        scroll_.reset();
    }
    // A second finger is refused while the first is tracked, and so is a touch that hits no item.
    if (!enabled_ || touch_ || !isVisibleInTree()) return false;
    MenuItem* item = getItemForTouch(touch->getLocation());
    if (!item) return false;
    // An override of selected() may remove the item or the menu; these references keep both alive
    // until the method returns.
    Ptr<Menu> self(this);
    Ptr<MenuItem> hold(item);
    // The state is complete before the item's hook runs, so code called from that hook sees the
    // touch as tracked.
    touch_ = touch;
    selected_ = item;
    scroll_.reset();
    CallbackScope scope;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!touch || touch != touch_.get()) return;
    Ptr<Menu> self(this);
    CallbackScope scope;
    // After a hand-over the touch belongs to the scroll view until it ends; items are no longer
    // looked up for it.
    if (scroll_) {
        scrollTouchMoved(static_cast<ScrollView*>(scroll_.get()), touch);
        return;
    }
    // The distance is measured in a straight line from the start of the touch, not summed over
    // moves. If no scroll view encloses the menu, or it cannot drag, the touch goes on selecting
    // items.
    if (touch->getLocation().distance(touch->getStartLocation()) > kScrollHandOverDistance) {
        ScrollView* view = findScrollAncestor(this);
        if (view && scrollCanDrag(view)) {
            scroll_ = view;
            // The selection is emptied before the item is told, and finishTouch takes its scroll
            // branch from now on, so a drag never activates the item it began on.
            Ptr<MenuItem> old = std::move(selected_);
            selected_.reset();
            if (old) old->unselected();
            scrollTakeOver(view, touch);
            return;
        }
    }
    // The selection follows the finger. Sliding off all items makes it null, so lifting there
    // activates nothing, while sliding back selects again.
    MenuItem* now = getItemForTouch(touch->getLocation());
    if (now == selected_.get()) return;
    Ptr<MenuItem> old = selected_;
    Ptr<MenuItem> next(now);
    selected_ = next;
    if (old) old->unselected();
    if (next) next->selected();
}

void Menu::onTouchEnded(Touch* touch, Event*) { finishTouch(touch, true); }

void Menu::onTouchCancelled(Touch* touch, Event*) { finishTouch(touch, false); }

// Shared end of a touch; a cancel differs only in that the item is not activated.
void Menu::finishTouch(Touch* touch, bool activate) {
    if (!touch || touch != touch_.get()) return;
    Ptr<Menu> self(this);
    CallbackScope scope;
    // Cleared before any hook or callback runs, so a new touch can already begin from inside them.
    // The touch parameter is still used below.
    touch_.reset();
    if (scroll_) {
        Ptr<Node> view = std::move(scroll_);
        scroll_.reset();
        scrollTouchEnded(static_cast<ScrollView*>(view.get()), touch);
        return;
    }
    Ptr<MenuItem> item = std::move(selected_);
    selected_.reset();
    if (!item) return;
    // Unselecting comes first, so the callback finds the item in its normal state.
    item->unselected();
    // An item taken out of the menu by its own unselect is not activated.
    if (activate && item->getParent() == this) item->activate();
}

void Menu::onExit() {
    // Leaving the screen ends the tracked touch: the selected item goes back to normal.
    Ptr<MenuItem> item = std::move(selected_);
    selected_.reset();
    // With touch_ empty, late move or end events for this touch fail the check in their handlers,
    // so nothing is activated after the exit.
    touch_.reset();
    scroll_.reset();
    if (item) item->unselected();
    Layer::onExit();
}

}  // namespace eng
