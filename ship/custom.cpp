/*
 * Builds the shop from the stored coins, choices and ownership, and turns taps into changes of
 * both the store and the nodes on screen. Each box has its own touch listener, which passes the
 * box's tag to menuSelect or menuplayer once the touch ends without sliding. For ships, menuplayer
 * copies the store into a Hangar, lets ship::tapShip decide, writes the result back and then calls
 * Playerselect, which reads the store again. The store is thus the reference, and every write has
 * to come before the step that rereads it.
 */
#include "ship/custom.h"

#include <cstdio>

#include "app/SceneWith.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "ship/ShipLayout.h"
#include "ship/ShipRules.h"
#include "ship/StartScene.h"

using eng::Vec2;
using shiplayout::placeAt;
using shiplayout::store;

eng::Scene* custom::createScene() { return screens::sceneWith(create()); }

custom* custom::create() { return eng::createWith<custom>(); }

bool custom::init() {
    if (!eng::Layer::init()) return false;
    // Claims every touch that reaches the layer, so nothing behind the shop gets one.
    setTouchEnabled(true, true);
    const eng::Size vs = eng::Director::getInstance()->getVisibleSize();

    shopBackground = shiplayout::whiteLayer(this);
    auto* back = eng::MenuItemImage::create("shop/back.png", "shop/back.png", [this](eng::Ref* s) { menuBack(s); });
    back->setPosition(0.1f * vs.width, 0.95f * vs.height);
    eng::Menu* menu = eng::Menu::create(back);
    menu->setPosition(0, 0);
    shopBackground->addChild(menu);
    eng::Label* title = shiplayout::label("SHOP", 52, shiplayout::kGrey);
    placeAt(title, shopBackground, 0.5f, 0.8f);
    shopBackground->addChild(title);

    // Both rows have to be built before the stored choices are applied below, because those index
    // the vectors filled here.
    buildSets(addPanel("shop/Enemies.png", 0.6f, "ENEMIES", 0.75f));
    buildShips(addPanel("shop/Players.png", 0.3f, "PLAYER", 0.8f));

    eng::Sprite* coin = eng::Sprite::create("coin.png");
    placeAt(coin, shopBackground, 0.75f, 0.9f);
    shopBackground->addChild(coin);
    shipCoins = store()->getIntegerForKey(ship::kKeyCoins, 0);
    shipCoinLabel = shiplayout::label(shiplayout::num(shipCoins), 24, shiplayout::kDark);
    shipCoinLabel->setAnchorPoint(Vec2(0, 0));
    placeAt(shipCoinLabel, shopBackground, 0.81f, 0.88f);
    shopBackground->addChild(shipCoinLabel, 1);

    colourSetIndex = shiplayout::storedColourSet();
    setHighlights[size_t(colourSetIndex)]->setVisible(true);
    shipIndex = shiplayout::storedShip();
    shipSprites[size_t(shipIndex - 1)]->runAction(eng::ScaleTo::create(0.1f, kChosenScale));
    // Owned ships keep their coin icons until they are tapped.
    for (int k = 1; k <= ship::kShips; ++k)
        if (isOwned(k) || k == shipIndex) dropPriceOf(k, false);
    return true;
}

// Hands the panel back so that the caller can place its scroll row by fractions of the panel.
eng::Node* custom::addPanel(const char* picture, float fy, const char* title, float titleFy) {
    eng::Sprite* panel = eng::Sprite::create(picture);
    placeAt(panel, shopBackground, 0.5f, fy);
    shopBackground->addChild(panel);
    eng::Label* caption = shiplayout::label(title, 42, shiplayout::kGrey);
    placeAt(caption, panel, 0.3f, titleFy);
    panel->addChild(caption);
    return panel;
}

eng::ScrollView* custom::addRow(eng::Node* panel, float w, float h, float fx, float fy) {
    eng::ScrollView* view = eng::ScrollView::create(eng::Size(w, h));
    view->setDirection(eng::ScrollView::Direction::HORIZONTAL);
    // The views are 0.8 of the window wide, so 0.7 of a window width is left to scroll.
    view->setContainerSize(eng::Size(1.5f * eng::Director::getInstance()->getVisibleSize().width, h));
    placeAt(view, panel, fx, fy);
    panel->addChild(view);
    return view;
}

void custom::buildSets(eng::Node* panel) {
    const eng::Size vs = eng::Director::getInstance()->getVisibleSize();
    setsView = addRow(panel, 0.8f * vs.width, 0.15f * vs.height, 0.05f, 0.2f);
    eng::Node* row = setsView->getContainer();
    const float w = setsView->getViewSize().width, h = setsView->getViewSize().height;
    for (int i = 0; i < ship::kColourSets; ++i) {
        // Sets stand 0.19 of the view width apart: set 3 starts at 0.57 of it, and the later ones
        // are reached by scrolling.
        const float x = 1.9f * float(i) * w / 10;
        eng::LayerColor* square = eng::LayerColor::create(eng::Color4B::WHITE, 80, 80);
        // The 80-unit square shares its centre, (x + 50, 0.1h + 30), with the box added after it,
        // so it shows as a frame around the chosen set.
        square->setPosition(x + 10, 0.1f * h - 10);
        square->setVisible(false);
        row->addChild(square);
        setHighlights.push_back(square);

        eng::Sprite* box = eng::Sprite::create("temp.png");
        // The tag is the only link from a touched box back to its colour set; the touch listener
        // reads it when the finger lifts.
        box->setTag(i);
        box->setScale(1.8f);
        box->setPosition(x + 50, 0.1f * h + 30);
        row->addChild(box);
        addColorBoxTouchEvents(box);

        // Shows the colour this set gives at each speed level, with level 0 at the bottom. The
        // three 20-unit bars are centred on the box.
        for (int r = 0; r < ship::kSpeedLevels; ++r) {
            eng::LayerColor* bar = eng::LayerColor::create(ship::barColour(r, i), 60, 20);
            bar->setPosition(x + 20, 0.1f * h + 20 * float(r));
            row->addChild(bar);
        }
    }
}

void custom::buildShips(eng::Node* panel) {
    const eng::Size vs = eng::Director::getInstance()->getVisibleSize();
    shipsView = addRow(panel, 0.8f * vs.width, 0.25f * vs.height, 0.05f, 0.05f);
    eng::Node* row = shipsView->getContainer();
    const float w = shipsView->getViewSize().width, h = shipsView->getViewSize().height;
    for (int k = 1; k <= ship::kShips; ++k) {
        const float x = 2.6f * float(k) * w / 10;
        eng::Sprite* box = eng::Sprite::create("shop/player.png");
        box->setTag(k);
        box->setPosition(x - 60, 0.4f * h);
        row->addChild(box);
        char picture[24];
        std::snprintf(picture, sizeof picture, "player%d.png", k);
        eng::Sprite* shipPicture = eng::Sprite::create(picture);
        placeAt(shipPicture, box, 0.5f, 0.5f);
        box->addChild(shipPicture);
        // Only the picture inside the box is scaled on a choice, so the touch area of the box
        // keeps its size.
        shipSprites.push_back(shipPicture);
        addColorBoxTouchEvents1(box);

        // Ship 1 has no coin icon, so the icon list starts at ship 2 and is one shorter than the
        // label list.
        if (k >= 2) {
            eng::Sprite* coin = eng::Sprite::create("coin.png");
            coin->setScale(0.6f);
            coin->setPosition(x - 100, 0.15f * h);
            row->addChild(coin);
            // Held weakly because dropPriceOf can take the icon off the screen while the shop
            // stays open.
            shipCoinIcons.emplace_back(coin);
        }
        eng::Label* price = shiplayout::label(shiplayout::num(ship::shipPrice(k)), 24, shiplayout::kGrey);
        price->setPosition(x + 85, 0.15f * h);
        row->addChild(price);
        shipPriceLabels.emplace_back(price);
    }
}

// ---------------------------------------------------------------- taps on the boxes

void custom::addColorBoxTouchEvents(eng::Node* box) { addBoxTouchEvents(box, &custom::menuSelect); }

void custom::addColorBoxTouchEvents1(eng::Node* box) { addBoxTouchEvents(box, &custom::menuplayer); }

void custom::addBoxTouchEvents(eng::Node* box, void (custom::*act)(int)) {
    eng::TouchListener* l = eng::TouchListener::create();
    // The touch has to pass on to the scroll view as well, or a drag that starts on a box could
    // not scroll the row.
    l->setSwallowTouches(false);
    // The bounding box is in the parent's space, so the touch is converted to that space, which
    // also accounts for how far the row has been scrolled. If there is no parent or the conversion
    // fails, the box does not take the touch.
    l->onTouchBegan = [box](eng::Touch* t, eng::Event*) {
        const eng::Node* parent = box->getParent();
        eng::Vec2 p;
        return parent && parent->convertToNodeSpace(t->getLocation(), p) && box->getBoundingBox().containsPoint(p);
    };
    l->onTouchMoved = [this](eng::Touch* t, eng::Event*) {
        // In a window 640 units wide the finger may stray 32 units from where it went down.
        const float slop = kTapSlop * eng::Director::getInstance()->getWinSize().width;
        // Sliding back does not restore the tap: the flag stays false until the touch ends or is
        // cancelled.
        if (t->getLocation().distance(t->getStartLocation()) > slop) tapStillValid = false;
    };
    l->onTouchEnded = [this, box, act](eng::Touch*, eng::Event*) {
        if (tapStillValid) (this->*act)(box->getTag());
        // One flag serves all boxes of both rows, so it is set again after every touch; otherwise
        // one scroll would block the next tap.
        tapStillValid = true;
    };
    l->onTouchCancelled = [this](eng::Touch*, eng::Event*) { tapStillValid = true; };
    eng::Director::getInstance()->getEventDispatcher()->addListenerWithNode(l, box);
}

bool custom::onTouchBegan(eng::Touch*, eng::Event*) { return true; }

// ---------------------------------------------------------------- choices

void custom::menuBack(eng::Ref*) { eng::Director::getInstance()->replaceScene(StartScene::createScene()); }

void custom::menuSelect(int index) {
    if (index < 0 || index >= ship::kColourSets) return;
    // Sets every square, so exactly one is visible afterwards, and tapping the chosen set again
    // keeps it lit.
    for (size_t i = 0; i < setHighlights.size(); ++i) setHighlights[i]->setVisible(int(i) == index);
    colourSetIndex = index;
    store()->setIntegerForKey(ship::kKeyColourSet, index);
}

bool custom::isOwned(int k) const { return store()->getBoolForKey(ship::ownedKey(k), false); }

void custom::menuplayer(int index) {
    if (index < 1 || index > ship::kShips) return;
    ship::Hangar hangar;
    // Ownership and coins are read afresh on each tap. Ship 1 is left out because tapShip marks it
    // owned itself.
    for (int k = 2; k <= ship::kShips; ++k) hangar.owned[k] = owned[k] = isOwned(k);
    hangar.coins = shipCoins = store()->getIntegerForKey(ship::kKeyCoins, 0);
    hangar.chosen = shipIndex;
    switch (ship::tapShip(hangar, index)) {
        case ship::ShipTap::Bought:
            // Stored before Playerselect runs, since that asks the store whether the ship is
            // owned. With 700 coins, buying ship 4 for 600 leaves 100.
            store()->setBoolForKey(ship::ownedKey(index), true);
            shipCoins = hangar.coins;
            store()->setIntegerForKey(ship::kKeyCoins, shipCoins);
            shipCoinLabel->setString(shiplayout::num(shipCoins));
            store()->setIntegerForKey(ship::kKeyLastBought, index);
            break;
        case ship::ShipTap::TooFewCoins:
            enoughCoin();
            break;
        case ship::ShipTap::Chosen:
            break;
    }
    // Mirrors what tapShip did to the Hangar on any valid tap, a refused one included. Without it
    // a first tap on ship 1 would fail the ownership test in Playerselect.
    store()->setBoolForKey(ship::ownedKey(1), true);
    Playerselect(index);
}

void custom::Playerselect(int index) {
    // After a refused purchase this is false, so the stored choice and the price label stay as
    // they were.
    if (isOwned(index)) {
        shipSprites[size_t(index - 1)]->runAction(eng::ScaleTo::create(0.1f, kChosenScale));
        store()->setIntegerForKey(ship::kKeyShip, index);
        shipIndex = index;
        dropPriceOf(index, true);
    }
    // A ship already at normal size is unaffected by the shrink, so the previous choice needs no
    // separate tracking.
    for (int k = 1; k <= ship::kShips; ++k)
        if (k != index && isOwned(k)) shipSprites[size_t(k - 1)]->runAction(eng::ScaleTo::create(0.1f, 1.0f));
    // Started last, so it wins over a shrink of the same ship: an unowned tap leaves the choice enlarged.
    const int chosen = shiplayout::storedShip();
    shipSprites[size_t(chosen - 1)]->runAction(eng::ScaleTo::create(0.1f, kChosenScale));
}

void custom::dropPriceOf(int k, bool coinIconToo) {
    // A label that is already gone reads as null and is passed over, so choosing the same ship
    // again does no harm.
    if (eng::Label* price = shipPriceLabels[size_t(k - 1)].get()) price->removeFromParent();
    // Ship 2's icon is at index 0; for ship 1 the index would fall outside the list, hence the
    // test on k.
    if (coinIconToo && k >= 2)
        if (eng::Sprite* coin = shipCoinIcons[size_t(k - 2)].get()) coin->removeFromParent();
}

void custom::enoughCoin() {
    eng::Label* message = shiplayout::label("you don't have enough coins", 42, eng::Color4B::ORANGE);
    message->setPosition(shiplayout::visiblePoint(0.5f, 0.5f));
    // Starts invisible, so the text does not flash before the fade-in takes hold.
    message->setOpacity(0);
    addChild(message, 1);
    // The message removes itself after 1 + 3 seconds. Each refused tap adds its own, so quick taps
    // can show several at once.
    message->runAction(eng::Sequence::create(eng::FadeIn::create(1.0f), eng::FadeOut::create(3.0f), eng::RemoveSelf::create()));
}
