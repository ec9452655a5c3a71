/*
 * Places things by fractions of the visible area, formats the clock, and passes the stored ship
 * and colour set through the ship rules' checks, so that screens get a usable number whatever the
 * store holds.
 */
#include "ship/ShipLayout.h"

#include <cstdio>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "ship/ShipRules.h"

namespace shiplayout {

// With origin (0, 50) and size 640 by 1000, the fractions 0.5 and 0.35 give (320, 400).
eng::Vec2 visiblePoint(float fx, float fy) {
    const eng::Director* d = eng::Director::getInstance();
    const eng::Size s = d->getVisibleSize();
    const eng::Vec2 o = d->getVisibleOrigin();
    return {o.x + fx * s.width, o.y + fy * s.height};
}

eng::LayerColor* whiteLayer(eng::Node* parent) {
    const eng::Size s = eng::Director::getInstance()->getVisibleSize();
    eng::LayerColor* layer = eng::LayerColor::create(eng::Color4B::WHITE, s.width, s.height);
    layer->setPosition(visiblePoint(0, 0));
    parent->addChild(layer, 1);
    return layer;
}

eng::Label* label(const std::string& text, float size, eng::Color4B colour) {
    return layout::label(text, kFont, size, colour);
}

// Numbers are not padded: 12 and 5 give 12:5 and the sign. Two ints of up to 11 characters each
// fit the buffer.
std::string clockText(int seconds, int subCount) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%d\"", seconds, subCount);
    return buf;
}

int storedShip() {
    // A missing key reads as 1, which is valid and so logs nothing.
    const int stored = store()->getIntegerForKey(ship::kKeyShip, 1);
    const int ship = ship::validShip(stored);
    if (ship != stored) eng::log("ship: stored ship %d is not 1..7; ship 1 is used", stored);
    return ship;
}

int storedColourSet() {
    const int stored = store()->getIntegerForKey(ship::kKeyColourSet, 0);
    const int set = ship::validColourSet(stored);
    if (set != stored) eng::log("ship: stored colour set %d is not 0..9; set 0 is used", stored);
    return set;
}

}  // namespace shiplayout
