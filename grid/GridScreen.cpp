/*
 * Turns cell numbers into screen positions and supplies the bands, buttons, coin display and exit
 * that grid screens share. The placement functions build on one pitch, taken from the window
 * width, and on the cell centre, so a change there shifts them all. No state is kept here: the
 * coin count lives in CommonNuts and the store.
 */
#include "grid/GridScreen.h"

#include <cmath>

#include "app/CommonNuts.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "grid/GridLevels.h"
#include "grid/GridPieces.h"
#include "grid/LevelScene.h"
#include "hub/Layout.h"

namespace gridscreen {
namespace {
eng::Size win() { return eng::Director::getInstance()->getWinSize(); }
}  // namespace

float pitch() { return kGridCellFraction * win().width; }

eng::Vec2 cellCentre(int cell) {
    const float s = pitch();
    const int r = cell / GridLevels::SIDE, c = cell % GridLevels::SIDE;
    // Screen y grows upwards, so rows are subtracted. With a width of 1000 the pitch is 115.9, and
    // cell 8 (row 1, column 2) lies at (410.75, 629.05). The offsets 121 and 687 do not scale with
    // the window.
    return eng::Vec2(121 + s * float(c) + s / 2, 687 - s * float(r) + s / 2);
}

eng::Vec2 stepPlace(int cell) {
    const eng::Vec2 c = cellCentre(cell);
    const float s = pitch();
    // Whole units only: cell 8 in a window 1000 wide gives (329, 524).
    return eng::Vec2(std::trunc(c.x - 0.7f * s), std::trunc(c.y - 0.9f * s));
}

eng::Vec2 startPlace(int cell, float dx, float below) {
    const eng::Vec2 c = cellCentre(cell);
    const float s = pitch();
    // dx is added after the truncation, so a fraction in it survives.
    return eng::Vec2(std::trunc(c.x - 0.55f * s) + dx, std::trunc(c.y - below * s));
}

eng::Label* addBands(eng::Node* layer, eng::LayerColor** greenBand) {
    const eng::Size w = win();
    struct Band {
        eng::Color4B colour;
        float bottom, height;  // fractions of the window height
    };
    // Each band begins where the one below ends, and together they fill the height. The order
    // matters: entries 1 and 3 are picked out below as the green band and the coin band.
    const Band bands[] = {{{255, 255, 0, 255}, 0, 0.05f},
                          {{0, 255, 0, 255}, 0.05f, 0.2f},
                          {{0, 0, 255, 255}, 0.25f, 0.6f},
                          {{255, 0, 0, 255}, 0.85f, 0.15f}};
    eng::LayerColor* made[4] = {};
    for (int i = 0; i < 4; ++i) {
        made[i] = eng::LayerColor::create(bands[i].colour, w.width, bands[i].height * w.height);
        made[i]->setPosition(0, bands[i].bottom * w.height);
        layer->addChild(made[i], 0);
    }
    eng::Label* coins = eng::Label::createWithTTF(layout::num(CommonNuts::totalCoin), "ObelixPro-cyr.ttf", 20);
    layout::placeAt(coins, made[3], 0.75f, 0.5f);
    made[3]->addChild(coins);
    if (greenBand) *greenBand = made[1];
    return coins;
}

void addBackground(eng::Node* layer) {
    eng::Sprite* bg = eng::Sprite::create("Game play BG.jpg");
    bg->setPosition(0.5f * win().width, 0.5f * win().height);
    layer->addChild(bg, 0);
}

CustomMenuItemImage* button(const char* picture, eng::Vec2 place, CustomMenuItemImage::Callback callback) {
    CustomMenuItemImage* b = CustomMenuItemImage::create(picture, picture, std::move(callback));
    b->setPosition(place);
    return b;
}

void addProfileStand(eng::Node* layer, const eng::Node* profileButton) {
    eng::Sprite* stand = eng::Sprite::create("FB profile stand.png");
    // The height is a fraction of the window's width, not its height. Position the profile button
    // first, as its x is read only here.
    stand->setPosition(profileButton->getPositionX(), 0.01f * win().width);
    layer->addChild(stand, 2);
}

// Call it after changing CommonNuts::totalCoin; it does not alter the count itself.
void storeCoins(eng::Label* coinLabel) {
    eng::UserDefault::getInstance()->setIntegerForKey("game_coin", CommonNuts::totalCoin);
    layout::setCount(coinLabel, CommonNuts::totalCoin);
}

// The tests run in order, so 15 gives border2 although 5 divides it too. Over 0..99 border1 comes
// up 50 times, border2 17, border4 26 and border3 7.
const char* wallPicture(long r) {
    if (r % 2 == 0) return "border1.png";
    if (r % 3 == 0) return "border2.png";
    if (r % 5 != 0) return "border4.png";
    return "border3.png";
}

void openLevelList() { eng::Director::getInstance()->replaceScene(LevelScene::createScene()); }

}  // namespace gridscreen
