#pragma once
// Scene, layer and colour layer.

#include "engine/base.h"
#include "engine/event.h"
#include "engine/node.h"

namespace eng {

/// Window-sized root of a screen.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* typeName() const override { return "Scene"; }
};

/// Window-sized, placed by its lower-left corner.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* typeName() const override { return "Layer"; }

    /// Registers a keyboard listener bound to onKeyPressed/onKeyReleased.
    void setKeyboardEnabled(bool on);
    virtual void onKeyPressed(int /*keyCode*/, Event* /*event*/) {}
    virtual void onKeyReleased(int /*keyCode*/, Event* /*event*/) {}
    /// Registers a one-by-one touch listener bound to the touch hooks below.
    void setTouchEnabled(bool on, bool swallow = false);
    virtual bool onTouchBegan(Touch*, Event*) { return false; }
    virtual void onTouchMoved(Touch*, Event*) {}
    virtual void onTouchEnded(Touch*, Event*) {}
    virtual void onTouchCancelled(Touch*, Event*) {}

private:
    KeyboardListener* keyListener_ = nullptr;
    TouchListener* touchListener_ = nullptr;
};

/// A layer filled with one colour; its alpha is its opacity. Does not intercept touches by itself.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);
    const char* typeName() const override { return "LayerColor"; }
    void draw(DisplayList& list, const Affine& toWorld, Color4B displayed) override;
};

}  // namespace eng
