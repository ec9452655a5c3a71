/*
 * Builds the title screen from stored values and answers its buttons by replacing the running
 * scene. The best time and the coin total are read only during init, so new values appear when a
 * new StartScene is built, as the shop's back button does. The pictures, the menu and the coin box
 * hang on the layer itself, while the best-time line hangs on the white background, which
 * therefore has to be created first.
 */
#include "ship/StartScene.h"

#include <cstdio>

#include "app/SceneWith.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "ship/RunGame.h"
#include "ship/ShipLayout.h"
#include "ship/ShipRules.h"
#include "ship/custom.h"

using eng::Vec2;
using shiplayout::store;
using shiplayout::visiblePoint;

eng::Scene* StartScene::createScene() { return screens::sceneWith(create()); }

StartScene* StartScene::create() { return eng::createWith<StartScene>(); }

bool StartScene::init() {
    if (!eng::Layer::init()) return false;
    background = shiplayout::whiteLayer(this);

    struct Button {
        const char* picture;
        void (StartScene::*tap)(eng::Ref*);
        float fx, fy;
    };
    const Button buttons[] = {
        {"start/start button.png", &StartScene::menuStart, 0.5f, 0.35f},
        {"start/shop.png", &StartScene::menuSet, 0.5f, 0.15f},
        {"start/rate us.png", &StartScene::rateus, 0.7f, 0.15f},
        {"start/leader board icon.png", &StartScene::board, 0.3f, 0.15f},
    };
    eng::Menu* menu = eng::Menu::create();
    for (const Button& b : buttons) {
        // The member pointer is copied into the closure because the buttons array is gone by the
        // time a button is tapped.
        auto* item = eng::MenuItemImage::create(b.picture, b.picture, [this, tap = b.tap](eng::Ref* s) { (this->*tap)(s); });
        item->setPosition(visiblePoint(b.fx, b.fy));
        menu->addChild(item);
    }
    // With the menu at the origin, the item positions set above count as positions in the layer.
    menu->setPosition(0, 0);
    addChild(menu, 1);

    for (auto [picture, fy] : {std::pair{"start/space ship.png", 0.5f}, std::pair{"start/starhop text.png", 0.75f}}) {
        eng::Sprite* s = eng::Sprite::create(picture);
        s->setPosition(visiblePoint(0.5f, fy));
        addChild(s, 1);
    }

    bestSeconds = store()->getIntegerForKey(ship::kKeyBestSeconds, 0);
    const int bestSub = store()->getIntegerForKey(ship::kKeyBestSub, 0);
    // A best of 0 seconds, which is also the default for an unused store, shows no line. The
    // sub-count is printed as stored: 12 seconds and 480 read HIGHEST- 12:480".
    if (bestSeconds > 0) {
        char text[48];
        std::snprintf(text, sizeof text, "HIGHEST- %d:%d\"", bestSeconds, bestSub);
        eng::Label* best = shiplayout::label(text, 38, shiplayout::kGrey);
        const eng::Size vs = eng::Director::getInstance()->getVisibleSize();
        best->setPosition(0.5f * vs.width, 0.25f * vs.height);
        background->addChild(best);
    }
    buildCoinBox();
    return true;
}

void StartScene::buildCoinBox() {
    const eng::Size boxSize(160, 45);
    eng::LayerColor* box = eng::LayerColor::create(eng::Color4B(200, 200, 200, 255), boxSize.width, boxSize.height);
    // Subtracting the box size puts its top right corner, not its lower left one, at 0.95 and 0.96
    // of the visible area.
    box->setPosition(visiblePoint(0.95f, 0.96f) - Vec2(boxSize.width, boxSize.height));
    addChild(box, 1);
    eng::Sprite* coin = eng::Sprite::create("coin.png");
    shiplayout::placeAt(coin, box, 0, 0.5f);
    box->addChild(coin);
    eng::Label* count = shiplayout::label(shiplayout::num(store()->getIntegerForKey(ship::kKeyCoins, 0)), 24, shiplayout::kGrey);
    // Anchored at its lower left corner, the number keeps its start beside the coin and grows to
    // the right.
    count->setAnchorPoint(Vec2(0, 0));
    shiplayout::placeAt(count, box, 0.17f, 0.06f);
    box->addChild(count);
}

void StartScene::menuStart(eng::Ref*) { eng::Director::getInstance()->replaceScene(RunGame::createScene()); }

void StartScene::board(eng::Ref*) { eng::Director::getInstance()->replaceScene(RunGame::createScene()); }

void StartScene::menuSet(eng::Ref*) { eng::Director::getInstance()->replaceScene(custom::createScene()); }

void StartScene::rateus(eng::Ref*) {}
