/*
 * Lays out one framed card per friend, left to right in the order given, inside a horizontal
 * scroll view on the panel. A running offset places the cards and finally sets the width that can
 * be scrolled.
 */
#include "flower/FriendStrip.h"

#include "engine/label.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "flower/FlowerLook.h"
#include "flower/FriendPhoto.h"

namespace friends {

eng::ScrollView* addFriendStrip(eng::Node* panel, const std::vector<LevelFriend>& entries, StripStyle style) {
    const eng::Size bg = panel->getContentSize();
    eng::ScrollView* strip = eng::ScrollView::create(eng::Size(kStripWidth, kStripHeight));
    strip->setDirection(eng::ScrollView::Direction::HORIZONTAL);
    // Half the strip's size is taken off, so its centre lies midway across the panel and at 0.315
    // of its height.
    strip->setPosition(0.5f * bg.width - kStripWidth / 2, 0.315f * bg.height - kStripHeight / 2);
    eng::Node* content = strip->getContainer();
    float offset = 0;
    for (const LevelFriend& entry : entries) {
        eng::Sprite* frame = eng::Sprite::create("Facebook PIC Box.png");
        const eng::Size f = frame->getContentSize();
        frame->setPosition(offset + f.width / 2, kStripHeight / 2);
        // Each card advances by less than its width, so neighbours overlap by 6%: cards 200 wide
        // are centred at 100, 288 and 476.
        offset += 0.94f * f.width;
        eng::Sprite* photo = photoSprite(entry.id);
        const float ph = photo->getContentSize().height;
        if (ph > 0) photo->setScale(0.56f * f.height / ph);
        // Both coordinates use the frame's height, which keeps the photo at the same distance from
        // the left edge however wide the frame is.
        photo->setPosition(0.44f * f.height, 0.48f * f.height);
        frame->addChild(photo);
        // Anchored at its left edge, the text starts at the middle of the card, right of the
        // photo. Box width and y are fractions of the frame's size.
        const auto line = [&](const std::string& text, float size, float boxWidth, float y) {
            eng::Label* l = eng::Label::createWithTTF(text, flower::kComic, size,
                                                      eng::Size(boxWidth * f.width, 0.2f * f.height), eng::HAlign::Left,
                                                      eng::VAlign::Center);
            l->setAnchorPoint(eng::Vec2(0, 0.5f));
            if (style.outlined) l->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
            l->setPosition(0.5f * f.width, y * f.height);
            frame->addChild(l);
        };
        line(entry.name, 0.14f * f.height, 0.4f, 0.7f);
        line(entry.score, 0.12f * f.height, style.scoreBoxWidth, 0.41f);
        content->addChild(frame);
    }
    // Set after the loop, when the offset is final. With no entries only the small margin remains,
    // and the empty strip is still added and returned.
    strip->setContainerSize(eng::Size(offset + 0.04f * kStripWidth, kStripHeight));
    panel->addChild(strip, 1);
    return strip;
}

}  // namespace friends
