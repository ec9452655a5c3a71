/*
 * Shows the collection of catchable kinds as a scrolling grid of cards, each with a progress bar,
 * and opens a profile over it when a card is tapped. A kind's number ties everything together: it
 * picks the table row, the picture, the stored catch count and the button's tag. The constructor
 * copies the table into the members, init then creates the buttons and hands each to its card, and
 * a tap reads the tag back to find the kind. Catch counts are read from the store whenever a card
 * or profile is built, so a bar already on screen does not follow later changes.
 */
#include "hub/InventryLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/Common.h"
#include "app/SoundController.h"
#include "app/TouchBackdrop.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/progress.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/store.h"

using eng::Vec2;

#include "hub/Layout.h"

namespace {
using layout::placeAt;
constexpr const char* kArial = "fonts/arial.ttf";
constexpr const char* kCardBg = "graphic/wumblet BG.png";
constexpr float kBarDrop = 115;  // the progress frame sits this far below a card's centre

struct Kind {
    const char* name;
    int target;
    int speed;
    float weight;
};
// Kinds count from 1 and rows from 0, so kind 1 is the first row and kind 15 the last. Reordering
// rows would attach names and targets to other kinds' pictures and stored counts. A missing row
// would still compile, leaving a null name and a target of 0.
constexpr Kind kKinds[InventryLayer::kKindCount] = {
    {"Wumb Spoony", 10, 10, 5.0f},     {"Angry Spoony", 15, 20, 8.0f},   {"Cool Spoony", 25, 50, 9.0f},
    {"Rocker bat", 28, 40, 7.5f},      {"Jangli bat", 30, 45, 8.0f},     {"Mud/wumb", 96, 10, 60.0f},
    {"Gunda Bat", 40, 10, 9.0f},       {"Snow bat", 45, 60, 2.15f},      {"Electrica", 50, 35, 30.0f},
    {"Fish Hunger", 60, 25, 35.0f},    {"Dark Bat", 70, 45, 1.25f},      {"Hellowin Happy", 80, 30, 45.0f},
    {"Bat 404", 100, 80, 80.2f},       {"Butcher Bat", 90, 25, 42.6f},   {"Warrior Spoon", 85, 50, 35.5f},
};

eng::Label* label(const std::string& text, float size, eng::Color4B colour) {
    eng::Label* l = eng::Label::createWithTTF(text, kArial, size);
    l->setTextColor(colour);
    return l;
}

// The 0 is a fixed character, not padding: kind 7 gives "wumblet 07.png" but kind 12 gives
// "wumblet 012.png". A %02d would ask for different files from kind 10 on.
std::string kindPicture(int kind) {
    char name[48];
    std::snprintf(name, sizeof name, "graphic/wumblet 0%d.png", kind);
    return name;
}
}  // namespace

bool InventryLayer::isLayerCreated = false;

InventryLayer::InventryLayer() {
    isLayerCreated = false;
    fillKindTable();
}

InventryLayer::~InventryLayer() { isLayerCreated = false; }

InventryLayer* InventryLayer::create() { return eng::createWith<InventryLayer>(); }

// When the layer cannot be built the caller still gets a scene, only an empty one.
eng::Scene* InventryLayer::createScene() {
    eng::Scene* s = eng::Scene::create();
    if (InventryLayer* layer = create()) s->addChild(layer);
    return s;
}

void InventryLayer::fillKindTable() {
    for (int i = 0; i < kKindCount; ++i) {
        wumbletNames[i] = kKinds[i].name;
        experienceTargets[i] = kKinds[i].target;
        speeds[i] = kKinds[i].speed;
        weights[i] = kKinds[i].weight;
    }
}

// A kind with no stored count reads as 0. The key, such as "key_wumblet_collect_7", is the link to
// the saved progress, so changing its spelling would make existing catches read as none.
int InventryLayer::caughtOf(int kind) {
    char key[40];
    std::snprintf(key, sizeof key, "key_wumblet_collect_%d", kind);
    return eng::UserDefault::getInstance()->getIntegerForKey(key, 0);
}

bool InventryLayer::init() {
    isLayerCreated = true;
    if (!eng::Layer::init()) return false;
    eng::Director* director = eng::Director::getInstance();
    const eng::Size win = director->getWinSize();
    const Vec2 origin = director->getVisibleOrigin();

    Common::setEvent("inventry", "open", "");

    cardButtons.clear();
    // The buttons are made in rising order, which puts kind k at index k - 1, where addCard
    // expects it. The tag is the only thing that tells CallByButtons which card was tapped.
    for (int kind = 1; kind <= kindCount; ++kind) {
        const std::string picture = kindPicture(kind);
        eng::MenuItemImage* button =
            eng::MenuItemImage::create(picture, picture, [this](eng::Ref* s) { CallByButtons(s); });
        button->setTag(kind);
        cardButtons.push_back(button);
    }

    backdrop = TouchColor::createLayer(eng::Color4B(255, 255, 255, 150));
    if (!backdrop) return false;
    addChild(backdrop);
    eng::LayerColor* panel = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), win.width, win.height);
    backdrop->addChild(panel);
    eng::Sprite* picture = eng::Sprite::create("graphic/BG wumblet shop.png");
    placeAt(picture, panel, 0.5f, 0.5f);
    panel->addChild(picture);

    // Five rows of cards plus the margin above them; the top row shows first.
    const float contentHeight = float(kindCount + 5) * rowPitch;
    scrollView = eng::ScrollView::create(eng::Size(win.width, 0.93f * win.height));
    scrollView->setDirection(eng::ScrollView::Direction::VERTICAL);
    scrollView->setPosition(origin);
    scrollView->setContainerSize(eng::Size(win.width, contentHeight));
    // The offset is negative for a tall container. With a window height of 1000 and a content
    // height of 3000 it is -2080, which puts the container's top edge at 920 instead of showing
    // its bottom first.
    scrollView->setContentOffset(Vec2(0, win.height - 80 - contentHeight));
    picture->addChild(scrollView);

    // From kind 15 down, three a row from the bottom: right of centre, centre, left of centre.
    const float cardWidth = eng::Sprite::create(kCardBg)->getContentSize().width;
    const float columnX[3] = {win.width / 2 + 1.1f * cardWidth, win.width / 2, win.width / 2 - 1.1f * cardWidth};
    row = 1;
    column = 0;
    // Kinds 15, 14 and 13 fill row 1 at the bottom from right to left, and 3, 2 and 1 end up in
    // row 5. Read from the top left, the cards therefore run 1, 2, 3 and onwards.
    for (int kind = kindCount; kind >= 1; --kind) {
        addCard(scrollView->getContainer(), kind, columnX[column], rowFraction * float(row) * win.height);
        if (++column == 3) {
            column = 0;
            ++row;
        }
    }
    return true;
}

eng::Node* InventryLayer::makeProgress(int caught, int target, bool withLabel) {
    eng::Sprite* frame = eng::Sprite::create("graphic/wumblet scrool brown.png");
    progressBar = layout::leftFillingBar("graphic/wumblet scrool green.png");
    // Whole-number division drops the fraction, so 7 of 15 fills 46 %. A count past its target,
    // such as 12 of 10, is held at 100 %, and a target of 0 gives an empty bar instead of a
    // division by zero.
    progressBar->setPercentage(target > 0 ? std::min(100.0f, float(caught * 100 / target)) : 0.0f);
    placeAt(progressBar, frame, 0.5f, 0.5f);
    frame->addChild(progressBar);
    if (withLabel) {
        // The label is capped like the bar, so 12 catches of 10 read "10/10".
        const int shown = std::min(caught, target);
        char text[32];
        std::snprintf(text, sizeof text, "%d/%d", shown, target);
        eng::Label* count = label(text, 25, eng::Color4B::WHITE);
        placeAt(count, frame, 0.5f, 0.5f);
        frame->addChild(count, 1);
    }
    return frame;
}

// Needs init's button list to be filled already. The button goes into a menu on the card and uses
// the card's coordinates, while the progress frame is a child of the container and so repeats the
// card's x and y, lowered by kBarDrop.
void InventryLayer::addCard(eng::Node* container, int kind, float x, float y) {
    eng::Sprite* card = eng::Sprite::create(kCardBg);
    card->setPosition(x, y);
    container->addChild(card);
    eng::MenuItemImage* button = cardButtons[size_t(kind - 1)];
    placeAt(button, card, 0.5f, 0.5f);
    eng::Menu* menu = eng::Menu::create(button);
    menu->setPosition(0, 0);
    card->addChild(menu, 1);

    eng::Node* progress = makeProgress(caughtOf(kind), experienceTargets[kind - 1], true);
    progress->setPosition(x, y - kBarDrop);
    container->addChild(progress);
}

// The tag is checked before it indexes the tables. A null sender or one that is not a node counts
// as kind 0 and is dropped with a log line.
void InventryLayer::CallByButtons(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::Node*>(sender);
    const int kind = button ? button->getTag() : 0;
    if (kind < 1 || kind > kindCount) {
        eng::log("collection: a card tap without a kind (%d) is ignored", kind);
        return;
    }
    const int caught = caughtOf(kind);
    const int target = experienceTargets[kind - 1];
    const std::string& name = wumbletNames[kind - 1];
    SoundController::playEffectSound(0);

    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // This layer is fully transparent; the darkening comes from the panel on it. The whole profile
    // hangs below it, so removing this one node closes everything.
    TouchColor* shade = TouchColor::createLayer(eng::Color4B(0, 0, 0, 0));
    if (!shade) return;
    addChild(shade, 1);
    profileBackdrop = shade;
    eng::LayerColor* panel = eng::LayerColor::create(eng::Color4B(0, 0, 0, 200), 630, 1000);
    panel->setPosition(0.1f * visible.width, 0.1f * visible.height);
    shade->addChild(panel);
    profilePanel = panel;

    eng::Sprite* details = eng::Sprite::create("graphic/wumblet ditails BG.png");
    placeAt(details, panel, 0.51f, 0.42f);
    panel->addChild(details);

    eng::Label* title = label(name, 40, eng::Color4B(50, 50, 50, 255));
    placeAt(title, details, 0.5f, 0.9f);
    details->addChild(title);

    eng::Sprite* frame = eng::Sprite::create(kCardBg);
    placeAt(frame, details, 0.25f, 0.5f);
    details->addChild(frame);
    eng::Sprite* portrait = eng::Sprite::create(kindPicture(kind));
    placeAt(portrait, frame, 0.5f, 0.5f);
    frame->addChild(portrait);

    // Built without the label because the profile prints its own line, with the count as stored
    // rather than capped at the target.
    eng::Node* progress = makeProgress(caught, target, false);
    placeAt(progress, details, 0.25f, 0.2f);
    details->addChild(progress);

    const eng::Color4B grey(100, 100, 100, 255);
    char text[64];
    std::snprintf(text, sizeof text, "Exp level- %d/%d", caught, target);
    eng::Label* experience = label(text, 30, grey);
    placeAt(experience, details, 0.7f, 0.43f);
    details->addChild(experience);
    // The buffer can be reused because label takes a std::string, which has already copied the
    // previous text.
    std::snprintf(text, sizeof text, "Speed- %dkm/H", speeds[kind - 1]);
    eng::Label* speed = label(text, 30, grey);
    placeAt(speed, details, 0.7f, 0.55f);
    details->addChild(speed);
    std::snprintf(text, sizeof text, "Weight- %0.2f", double(weights[kind - 1]));
    eng::Label* weight = label(text, 30, grey);
    placeAt(weight, details, 0.68f, 0.67f);
    details->addChild(weight);

    eng::Sprite* fighter = eng::Sprite::create("graphic/fighter text BG.png");
    placeAt(fighter, details, 0.7f, 0.2f);
    details->addChild(fighter);
    eng::Label* fighterText = label("FIGHTER", 40, eng::Color4B::WHITE);
    placeAt(fighterText, fighter, 0.5f, 0.5f);
    fighter->addChild(fighterText);

    eng::MenuItemImage* close = eng::MenuItemImage::create("graphic/cross button.png", "graphic/cross button.png",
                                                           [this](eng::Ref* s) { cencel_profile_button(s); });
    placeAt(close, details, 0.95f, 0.95f);
    eng::Menu* menu = eng::Menu::create(close);
    menu->setPosition(0, 0);
    details->addChild(menu, 1);

    Common::setEvent("inventry profile", name, std::to_string(caught));
}

void InventryLayer::cencel_profile_button(eng::Ref* sender) {
    // The backdrop holding this close button; the newest one when the sender is not inside one.
    TouchColor* shade = nullptr;
    // Climbs from the close button through its menu, the details and the panel until it reaches
    // the node directly below this layer. That finds the right backdrop even when a second profile
    // has been opened since and profileBackdrop points to the newer one.
    for (auto* n = dynamic_cast<eng::Node*>(sender); n && !shade; n = n->getParent())
        if (n->getParent() == this) shade = dynamic_cast<TouchColor*>(n);
    if (!shade) shade = profileBackdrop.get();
    if (!shade) return;
    // The remembered pointers are dropped only if they belong to the profile being closed; closing
    // an older one leaves the newer one's in place. This comes before the removal, after which the
    // backdrop may no longer exist.
    if (profileBackdrop.get() == shade) {
        profileBackdrop.reset();
        profilePanel.reset();
    }
    shade->removeFromParent();
}
