/*
 * Builds a row of counters from stored values and hangs it on the given parent. The strip is the
 * root: the badge, icons and counts are placed by fractions of its size, and the level, caption
 * and bar by fractions of the badge. Values are read once, so a later change in the store reaches
 * the screen only if the caller updates the parts it gets back.
 */
#include "hub/CounterHeader.h"

#include <cstdio>

#include "engine/layer.h"
#include "engine/log.h"
#include "hub/Layout.h"

namespace layout {
namespace {
constexpr const char* kArial = "fonts/arial.ttf";
constexpr const char* kObelix = "fonts/ObelixPro-cyr.ttf";
}  // namespace

CounterHeader addCounterHeader(eng::Node* parent, float fx, float fy, float coinFontSize) {
    CounterHeader h;
    h.strip = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), 650, 83);
    placeAt(h.strip, parent, fx, fy);
    parent->addChild(h.strip, 4);

    h.badge = eng::Sprite::create("upperIcon/scrool bar top 1.png");
    placeAt(h.badge, h.strip, 0.28f, 0.5f);
    h.strip->addChild(h.badge, 1);

    // The fallbacks for a fresh store give level 1 and a count of 0/5.
    const int level = store()->getIntegerForKey("islevels", 1);
    const int target = store()->getIntegerForKey("setProgressLevel", 5);
    const int score = store()->getIntegerForKey("scoreincrease", 0);

    eng::Label* levelLabel = label(num(level), kArial, 23, eng::Color4B::BLACK);
    // Anchored at the corner, so a longer number grows to the right instead of spreading both
    // ways.
    levelLabel->setAnchorPoint(eng::Vec2(0, 0));
    placeAt(levelLabel, h.badge, 0.1f, 0.33f);
    h.badge->addChild(levelLabel);
    eng::Label* xpCaption = label("xp", kArial, 15, eng::Color4B::BLACK);
    placeAt(xpCaption, h.badge, 0.15f, 0.25f);
    h.badge->addChild(xpCaption);

    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", score, target);
    eng::Label* xpText = label(text, kArial, 20, eng::Color4B::WHITE);
    xpText->setAnchorPoint(eng::Vec2(0, 0));
    placeAt(xpText, h.strip, 0.27f, 0.33f);
    h.strip->addChild(xpText, 2);

    h.xpBar = leftFillingBar("upperIcon/progressImage.png");
    placeAt(h.xpBar, h.badge, 0.6f, 0.42f);
    h.badge->addChild(h.xpBar, 1);
    // Guards the division. A score of 3 with a target of 5 fills 60 %, and the float casts keep
    // integer division from cutting that to 0.
    if (target > 0) {
        h.xpBar->setPercentage(float(score) * 100.0f / float(target));
    } else {
        eng::log("counter header: \"setProgressLevel\" is %d; the XP bar shows 0 %%", target);
        h.xpBar->setPercentage(0);
    }

    auto icon = [&h](const char* picture, float scale, float x, float y) {
        eng::Sprite* s = eng::Sprite::create(picture);
        s->setScale(scale);
        placeAt(s, h.strip, x, y);
        h.strip->addChild(s);
    };
    // A missing key counts as 0. The label is returned because the coin count is kept in the
    // result.
    auto counter = [&h](const char* key, float size, eng::Color4B colour, float x, int z) {
        eng::Label* l = label(num(store()->getIntegerForKey(key, 0)), kObelix, size, colour);
        l->setAnchorPoint(eng::Vec2(0, 0));
        placeAt(l, h.strip, x, 0.3f);
        h.strip->addChild(l, z);
        return l;
    };
    icon("spin/gift2.png", 0.9f, 0.48f, 0.55f);
    counter("numberOfhBotels", 18, eng::Color4B::BLACK, 0.52f, 0);
    icon("mapscreen/wumblet ball.png", 0.3f, 0.63f, 0.5f);
    counter("numberOfBalls", 18, eng::Color4B::BLACK, 0.68f, 0);
    icon("upperIcon/coin sd.png", 1, 0.89f, 0.5f);
    // The count starts at x 559 of 650, left of the coin picture's centre at 578.5, so z 1 keeps
    // it in front.
    h.coinLabel = counter("total_count_coin", coinFontSize, eng::Color4B::WHITE, 0.86f, 1);
    return h;
}

}  // namespace layout
