#pragma once
// Small layout helpers shared by the map's screens: placing by fractions of a parent, captions,
// counters and the left-filling bars.

#include <cstdio>
#include <string>

#include "engine/label.h"
#include "engine/node.h"
#include "engine/progress.h"
#include "engine/sprite.h"
#include "engine/store.h"

namespace layout {

inline eng::UserDefault* store() { return eng::UserDefault::getInstance(); }

/// Places a child at fractions of its parent's content size.
inline void placeAt(eng::Node* child, const eng::Node* parent, float fx, float fy) {
    const eng::Size s = parent->getContentSize();
    child->setPosition(s.width * fx, s.height * fy);
}

/// A TTF caption in a text colour, with an optional box and alignment.
inline eng::Label* label(const std::string& text, const char* font, float size, eng::Color4B colour,
                         eng::Size box = eng::Size(0, 0), eng::HAlign h = eng::HAlign::Left,
                         eng::VAlign v = eng::VAlign::Top) {
    eng::Label* l = eng::Label::createWithTTF(text, font, size, box, h, v);
    l->setTextColor(colour);
    return l;
}

/// "%d" of a counter.
inline std::string num(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", v);
    return buf;
}

/// Shows a counter on a label, when there is one.
inline void setCount(eng::Label* l, int value) {
    if (l) l->setString(num(value));
}

/// A bar-type progress of the picture filling from its left end (midpoint (0, 0), rate (1, 0)).
inline eng::ProgressTimer* leftFillingBar(const char* picture) {
    eng::ProgressTimer* p = eng::ProgressTimer::create(eng::Sprite::create(picture));
    p->setType(eng::ProgressTimer::Type::BAR);
    p->setMidpoint(eng::Vec2(0, 0));
    p->setBarChangeRate(eng::Vec2(1, 0));
    return p;
}

}  // namespace layout
