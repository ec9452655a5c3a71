/*
 * Builds a track tile as a layer a quarter of the window wide, with a tint over its box. An ice
 * block also gets a skeleton and an empty caption for others to fill; on other kinds both pointers
 * stay null, which is what dogHit tests. Draw order is the shade and skeleton at the bottom, the
 * caption at 1 and the refill picture at 2.
 */
#include "run/TileSprite.h"

#include "engine/director.h"
#include "engine/label.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/sys.h"

TileSprite* TileSprite::createSprite(DOG_KILL_TYPE kind) {
    uint8_t tint[3];
    // The low byte of each draw is one colour part, 0 to 255.
    for (uint8_t& part : tint) part = uint8_t(eng::sys::lrand48() & 0xFF);
    return createSprite(kind, tint);
}

TileSprite* TileSprite::createSprite(DOG_KILL_TYPE kind, const uint8_t tint[3]) {
    return eng::createWith<TileSprite>(kind, tint);
}

bool TileSprite::init(DOG_KILL_TYPE kind, const uint8_t tint[3]) {
    if (!eng::Layer::init()) return false;
    dogKillType = kind;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // In a window 1,200 high an ice block is 450 high and another tile 300.
    const eng::Size size(0.25f * win.width, (kind == ICE_BLOCK ? 0.375f : 0.25f) * win.height);
    setContentSize(size);
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));

    // An alpha of 13 out of 255 is about 5 percent, so what lies behind shows through.
    eng::LayerColor* shade = eng::LayerColor::create(eng::Color4B(tint[0], tint[1], tint[2], 13), size.width, size.height);
    addChild(shade);

    if (kind == ICE_BLOCK) {
        iceSkeleton = eng::SkeletonAnimation::createWithJsonFile("ice_01.json", "ice_01.atlas", 1);
        iceSkeleton->setPosition(0.5f * size.width, 0.1f * size.height);
        iceSkeleton->setAnimation(0, "stand", true);
        addChild(iceSkeleton);

        caption = eng::Label::createWithTTF("", "ObelixPro-cyr.ttf", 28, size, eng::HAlign::Center, eng::VAlign::Center);
        caption->setTextColor(eng::Color4B(0, 102, 0, 160));
        caption->setPosition(size.width / 2, size.height / 2);
        addChild(caption, 1);
    }
    return true;
}

void TileSprite::dogHit() {
    // Replaces the looping "stand" on track 0 and plays once.
    if (iceSkeleton) iceSkeleton->setAnimation(0, "attack", false);
}

void TileSprite::addTimeRefillImage() {
    // A repeated call keeps the first picture, so markers never pile up.
    if (refillImage) return;
    refillImage = eng::Sprite::create("time_refill.png");
    const eng::Size s = getContentSize();
    refillImage->setPosition(s.width / 2, s.height / 2);
    refillImage->setOpacity(200);
    refillImage->setScale(0.85f);
    addChild(refillImage, 2);
}
