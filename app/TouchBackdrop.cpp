#include "app/TouchBackdrop.h"

bool TouchBackdrop::init(const eng::Color4B& colour) {
    if (!initWithColor(colour)) return false;
    // Swallowing, at the layer's own place in drawing order: popup buttons above see touches first.
    setTouchEnabled(true, true);
    return true;
}
