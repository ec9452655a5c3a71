/*
 * Builds a fixed scene out of sprites, labels, a menu, progress timers, a scroll view and
 * particles, and hands it to the director when the application launches. Small helpers create a
 * node, place it and attach it to a parent, so makeDemoScene reads as a layout in design units,
 * roughly from top to bottom. Motion comes from endless actions rather than from code run each
 * frame. The one callback defined here belongs to the button and rewrites the caption label, which
 * is created before it.
 */
#include "demo_scene.h"

#include <memory>
#include <string>

#include "engine/action.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/progress.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"

namespace runner {
namespace {

using namespace eng;

constexpr const char* kFont = "fonts/Marker Felt.ttf";

Sprite* picture(Node* parent, const char* file, Vec2 pos, float scale) {
    Sprite* s = Sprite::create(file);
    s->setPosition(pos);
    s->setScale(scale);
    parent->addChild(s);
    return s;
}

Label* label(Node* parent, const std::string& text, float size, Vec2 pos, Color4B color = Color4B::WHITE) {
    Label* l = Label::createWithTTF(text, kFont, size);
    l->setPosition(pos);
    l->setTextColor(color);
    parent->addChild(l);
    return l;
}

/// A menu button whose taps are counted into the caption.
void addButton(Node* parent, Label* caption) {
    Sprite* pressed = Sprite::create("graphic/lower Button BG.png");
    // Both states use the same picture, so this tint is what shows that the button is held down.
    pressed->setColor(Color3B(200, 160, 255));
    // The count lives on the heap because the callback outlives this function; copies of the
    // callback share it.
    auto taps = std::make_shared<int>(0);
    // Held weakly, so a tap after the caption is gone is counted but writes to nothing.
    Weak<Label> shown = caption;
    MenuItemImage* button = MenuItemImage::create(
        Sprite::create("graphic/lower Button BG.png"), pressed, [taps, shown](Ref*) {
            ++*taps;
            if (Label* c = shown.get())
                c->setString("Tapped " + std::to_string(*taps) + (*taps == 1 ? " time" : " times"));
        });
    button->setName(demo::kButton);
    button->setPosition(demo::kButtonX, demo::kButtonY);
    Label* text = Label::createWithTTF("Tap", kFont, 34, Size(130, 130), HAlign::Center, VAlign::Center);
    text->setAnchorPoint(Vec2(0, 0));
    text->enableOutline(Color4B(60, 30, 0, 255), 2);
    button->addChild(text, 1);
    parent->addChild(Menu::create(button));
}

ScrollView* addScrollView(Node* parent) {
    ScrollView* scroll = ScrollView::create(Size(300, 260));
    scroll->setName(demo::kScroll);
    scroll->setPosition(40, 40);
    scroll->setDirection(ScrollView::Direction::VERTICAL);
    const int cards = 6;
    // Each card takes 130 units, 120 of height and a gap of 10, with 10 more at the end: 6 * 130 +
    // 10 = 790, which leaves 790 - 260 = 530 to scroll.
    scroll->setContainerSize(Size(300, 130 * cards + 10));
    for (int i = 0; i < cards; ++i) {
        // Red rises and blue falls by 25 a card, ending at 195 and 85. The casts limit the count:
        // a ninth card would need red 270 and wrap.
        LayerColor* card = LayerColor::create(Color4B(uint8_t(70 + 25 * i), 150, uint8_t(210 - 25 * i), 255), 280, 120);
        // y runs up, so the index is reversed: the first card sits at 10 + 130 * 5 = 660 and the
        // last at 10.
        card->setPosition(10, 10 + 130 * float(cards - 1 - i));
        scroll->getContainer()->addChild(card);
        Sprite* icon = picture(card, "mapscreen/coin animation02.png", Vec2(60, 60), 0.6f);
        // A turn takes 3 seconds on the first card and 8 on the last, so the icons run out of
        // step.
        icon->runAction(RepeatForever::create(RotateBy::create(3 + float(i), 360)));
        Label* text = label(card, "Card " + std::to_string(i + 1), 36, Vec2(180, 60), Color4B(20, 20, 40, 255));
        (void)text;
    }
    // Show the first card at the top.
    scroll->setContentOffset(scroll->minContainerOffset());
    parent->addChild(scroll);
    return scroll;
}

}  // namespace

eng::Scene* makeDemoScene() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(28, 62, 104, 255)));

    Label* title = label(scene, "Mirabuddy engine demo", 44, Vec2(384, 975), Color4B(255, 230, 120, 255));
    title->enableOutline(Color4B(90, 40, 0, 255), 3);

    // A 9-slice bar with a coin and a count, as a top bar has.
    Scale9Sprite* bar = Scale9Sprite::create("upperIcon/scrool bar top 1.png");
    bar->setPreferredSize(Size(520, 70));
    bar->setPosition(384, 890);
    scene->addChild(bar);
    picture(bar, "upperIcon/coin sd.png", Vec2(40, 35), 1);
    label(bar, "500", 34, Vec2(120, 35));

    // A row of pictures: plain, turning, tilted (squashed), mirrored and tinted, pulsing.
    const float y = 760;
    // The five centres are 142 units apart, with the third at 384, half the design width.
    picture(scene, "graphic/wumblet 01.png", Vec2(100, y), 0.55f);
    Sprite* spinner = picture(scene, "graphic/wumblet 02.png", Vec2(242, y), 0.55f);
    spinner->setName(demo::kSpinner);
    spinner->setRotation(20);
    spinner->runAction(RepeatForever::create(RotateBy::create(4, 360)));
    Sprite* tilted = picture(scene, "graphic/wumblet 03.png", Vec2(384, y), 0.55f);
    tilted->setRotationX(60);
    Sprite* mirrored = picture(scene, "graphic/wumblet 04.png", Vec2(526, y), 0.55f);
    mirrored->setFlippedX(true);
    mirrored->setColor(Color3B(255, 170, 170));
    Sprite* pulsing = picture(scene, "graphic/wumblet 05.png", Vec2(668, y), 0.55f);
    // ScaleTo aims at absolute scales, so the pulse keeps swinging between 0.65 and 0.5 without
    // drifting from the starting 0.55.
    pulsing->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.6f, 0.65f), ScaleTo::create(0.6f, 0.5f))));
    label(scene, "plain   turning   tilted   mirrored   pulsing", 26, Vec2(384, 665));

    // The map picture scaled far down, and a coin jumping over it.
    Sprite* map = picture(scene, "mapscreen/map screen.png", Vec2(170, 520), 0.11f);
    map->setOpacity(230);
    Sprite* coin = picture(scene, "mapscreen/coin animation02.png", Vec2(120, 500), 0.5f);
    coin->runAction(RepeatForever::create(JumpBy::create(1.2f, Vec2(100, 0), 60, 2)));
    // JumpBy is relative, so each 1.2 second run would leave the coin 100 units further right;
    // this second action has the same period and puts it back at the start.
    coin->runAction(RepeatForever::create(Sequence::create(DelayTime::create(1.2f), Place::create(Vec2(120, 500)))));

    // A radial timer over a circle, and a bar filling over its back.
    Sprite* ring = picture(scene, "mapscreen/white circle.png", Vec2(560, 520), 0.7f);
    ring->setColor(Color3B(60, 60, 80));
    ProgressTimer* radial = ProgressTimer::create(Sprite::create("mapscreen/white circle.png"));
    // Same centre and scale as the ring, so the filled part covers it exactly.
    radial->setPosition(560, 520);
    radial->setScale(0.7f);
    radial->getSprite()->setColor(Color3B(120, 230, 120));
    radial->runAction(RepeatForever::create(ProgressFromTo::create(3, 0, 100)));
    scene->addChild(radial);

    picture(scene, "barBack.png", Vec2(384, 380), 1);
    ProgressTimer* fill = ProgressTimer::create(Sprite::create("barTop.png"));
    fill->setName(demo::kProgress);
    fill->setType(ProgressTimer::Type::BAR);
    // The midpoint at the left edge and a change rate in x alone make the bar grow from left to
    // right at full height.
    fill->setMidpoint(Vec2(0, 0.5f));
    fill->setBarChangeRate(Vec2(1, 0));
    fill->setPosition(384, 380);
    fill->setPercentage(35);
    fill->runAction(RepeatForever::create(ProgressFromTo::create(4, 0, 100)));
    scene->addChild(fill);
    label(scene, "Loading", 30, Vec2(384, 425));

    addScrollView(scene);

    Label* caption = label(scene, "Tap the button", 30, Vec2(demo::kButtonX, demo::kButtonY - 105));
    caption->setName(demo::kCaption);
    // The caption has to exist first, since the button's callback refers to it.
    addButton(scene, caption);

    ParticleFire* fire = ParticleFire::createWithTotalParticles(90);
    fire->setPosition(405, 50);
    scene->addChild(fire);
    return scene;
}

bool DemoApplication::applicationDidFinishLaunching() {
    eng::Director::getInstance()->runWithScene(makeDemoScene());
    return true;
}

void DemoApplication::applicationDidEnterBackground() { eng::Director::getInstance()->stopAnimation(); }

void DemoApplication::applicationWillEnterForeground() { eng::Director::getInstance()->startAnimation(); }

}  // namespace runner
