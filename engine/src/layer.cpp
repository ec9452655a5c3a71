/*
 * Sets up window-sized nodes that can take input and, in one case, draw a filled rectangle. Scene
 * and Layer share the same start: a centred anchor that is ignored for positioning, and the
 * Director's window size. A Layer switches input on by creating a listener, pointing its callbacks
 * at the layer's own handlers and adding it to the event dispatcher with itself as the node.
 * LayerColor builds on Layer::init, then puts its own size in place and appends one quad command
 * per draw.
 */
#include "engine/layer.h"

#include "engine/director.h"

namespace eng {

Scene* Scene::create() { return createWith<Scene>(); }

bool Scene::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer* Layer::create() { return createWith<Layer>(); }

bool Layer::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setKeyboardEnabled(bool on) {
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    if (!on) {
        if (keyListener_) d->removeListener(keyListener_);
        keyListener_ = nullptr;
        return;
    }
    // The pointer alone does not settle it: a listener that reports itself unregistered is
    // replaced by a new one, which is then added.
    if (keyListener_ && keyListener_->isRegistered()) return;
    keyListener_ = KeyboardListener::create();
    keyListener_->onKeyPressed = [this](int code, Event* e) { onKeyPressed(code, e); };
    keyListener_->onKeyReleased = [this](int code, Event* e) { onKeyReleased(code, e); };
    d->addListenerWithNode(keyListener_, this);
}

void Layer::setTouchEnabled(bool on, bool swallow) {
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    if (!on) {
        if (touchListener_) d->removeListener(touchListener_);
        touchListener_ = nullptr;
        return;
    }
    // An already registered listener keeps its registration; only the swallow flag is updated.
    if (touchListener_ && touchListener_->isRegistered()) {
        touchListener_->setSwallowTouches(swallow);
        return;
    }
    touchListener_ = TouchListener::create();
    touchListener_->setSwallowTouches(swallow);
    // The callbacks capture a bare this, so they must not run after the layer is gone. Node's
    // destructor takes the node's listeners out of the dispatcher.
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    d->addListenerWithNode(touchListener_, this);
}

LayerColor* LayerColor::create() { return createWith<LayerColor>(); }
LayerColor* LayerColor::create(const Color4B& color) {
    auto* l = new LayerColor();
    if (l->initWithColor(color)) { l->autorelease(); return l; }
    delete l;
    return nullptr;
}
LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    if (l->initWithColor(color, width, height)) { l->autorelease(); return l; }
    delete l;
    return nullptr;
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Alpha is stored apart from RGB: (200, 100, 50, 128) becomes colour (200, 100, 50) and
    // opacity 128, so fading leaves the colour alone.
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Has to follow Layer::init, which sets the window size.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(DisplayList& list, const Affine& toWorld, Color4B displayed) {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Quad;
    cmd.node = this;
    cmd.quad.transform = toWorld;
    cmd.quad.rect = Rect(0, 0, contentSize_.width, contentSize_.height);
    cmd.quad.color = displayed;
    list.commands.push_back(std::move(cmd));
}

}  // namespace eng
