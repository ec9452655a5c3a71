#pragma once
// Full-screen coloured backdrops that take every touch reaching them, laid under a popup's
// content so nothing behind the popup reacts. The two classes behave alike.

#include "engine/layer.h"

/// The shared behaviour: a colour layer with a swallowing listener that claims every touch.
class TouchBackdrop : public eng::LayerColor {
public:
    bool init(const eng::Color4B& colour);
    bool onTouchBegan(eng::Touch*, eng::Event*) override { return true; }
    void onTouchMoved(eng::Touch*, eng::Event*) override {}
    void onTouchEnded(eng::Touch*, eng::Event*) override {}

protected:
    template <class T>
    static T* make(const eng::Color4B& colour) {
        auto* layer = new T();
        if (!layer->init(colour)) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }
};

class TouchableLayer : public TouchBackdrop {
public:
    /// A backdrop of the colour, or null when initialisation fails.
    static TouchableLayer* createLayer(const eng::Color4B& colour) { return make<TouchableLayer>(colour); }
    const char* typeName() const override { return "TouchableLayer"; }
};

class TouchColor : public TouchBackdrop {
public:
    static TouchColor* createLayer(const eng::Color4B& colour) { return make<TouchColor>(colour); }
    const char* typeName() const override { return "TouchColor"; }
};
