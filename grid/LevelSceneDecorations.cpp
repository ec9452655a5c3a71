// The level list's map: its background pictures, the rain, the sunflowers and the wind turbines.

#include <cstdio>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "grid/LevelScene.h"
#include "hub/Layout.h"

namespace {
eng::Size win() { return eng::Director::getInstance()->getWinSize(); }

// Turns forever by each angle in its time, one after another.
eng::Action* turning(std::initializer_list<std::pair<float, float>> turns) {
    // The turns are relative, so a loop starts at the angle where the last one ended. Lists that
    // add up to 0 or a full circle bring the picture back to its first angle each time.
    std::vector<eng::Action*> steps;
    for (const auto& [seconds, degrees] : turns) steps.push_back(eng::RotateBy::create(seconds, degrees));
    return eng::RepeatForever::create(eng::Sequence::createWithVector(steps));
}
}  // namespace

void LevelScene::addBackgrounds() {
    const float W = win().width, H = win().height;
    eng::Sprite* bottom = eng::Sprite::create("Level Screen BG LV1.jpg");
    // The centre lies half a height below 0, so the picture's top edge meets the map's lower end.
    // It can be seen when the map is pulled past its end.
    bottom->setPosition(0.5f * W, -bottom->getContentSize().height / 2);
    container->addChild(bottom, 3);
    for (int i = 0; i < 3; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "levelImage%d.jpg", i + 1);
        eng::Sprite* part = eng::Sprite::create(name);
        // Half the picture's height is added because sprites are placed by their centre: the lower
        // edges sit at 0, H and 2H.
        part->setPosition(0.5f * W, float(i) * H + part->getContentSize().height / 2);
        container->addChild(part);
    }
    eng::Sprite* top = eng::Sprite::create("Level Screen BG LV3.png");
    // One and a half heights put the lower edge a full picture height above 2.23 H. With H 1000
    // and a picture 100 high, the centre is at 2380 and the edge at 2330.
    top->setPosition(0.5f * W, 2.23f * H + 1.5f * top->getContentSize().height);
    container->addChild(top);
}

void LevelScene::addDecorations() {
    eng::ParticleRain* rain = eng::ParticleRain::create();
    // The height is a fixed map coordinate while the middle follows the window's width; as a child
    // of the container, the rain scrolls with the map.
    rain->setPosition(0.5f * win().width, 1534);
    rain->setScale(2);
    rain->setStartSize(6);
    rain->setStartSizeVar(2);
    rain->setEndSize(2);
    rain->setStartColor(eng::Color4F(1, 0.3f, 0, 0.2f));
    rain->setEndColor(eng::Color4F(1, 0.5f, 0.5f, 0.5f));
    container->addChild(rain);
    for (int k = 1; k <= 4; ++k) addSunflower(k);
    for (int k = 1; k <= 2; ++k) addTurbine(k);
}

void LevelScene::addSunflower(int k) {
    // Map coordinates for k from 1 to 4, read at k - 1.
    static const eng::Vec2 stems[4] = {{260, 120}, {650, 1113}, {543, 1954}, {215, 2346}};
    eng::Sprite* stem = eng::Sprite::create("Sun Flower lv.png");
    stem->setPosition(stems[k - 1]);
    if (k == 2 || k == 3) stem->setFlippedY(true);
    container->addChild(stem);
    eng::Sprite* face = eng::Sprite::create("Sun Flower face.png");
    // Half a stem height above the stem's top edge. As a child of the stem, the face needs no map
    // position of its own.
    layout::placeAt(face, stem, 0.5f, 1.5f);
    stem->addChild(face);
    eng::Sprite* shade = eng::Sprite::create("Flower Shd.png");
    layout::placeAt(shade, stem, 0.5f, 0.1f);
    // The negative order draws the shade behind its parent, as it does for the petals behind the
    // face.
    stem->addChild(shade, -1);
    eng::Sprite* petals = eng::Sprite::create(k == 1 || k == 4 ? "Sun Flower animation .png" : "Sun Flower animation2.png");
    layout::placeAt(petals, face, 0.5f, 0.5f);
    // One full turn each way in 8 s. The petals are a child of the face, so they spin without
    // turning it.
    petals->runAction(turning({{4.0f, 360}, {4.0f, -360}}));
    face->addChild(petals, -1);
}

void LevelScene::addTurbine(int k) {
    eng::Sprite* stand = eng::Sprite::create("TRBN stand.png");
    stand->setPosition(k == 1 ? eng::Vec2(609, 415) : eng::Vec2(223, 1537));
    container->addChild(stand);
    eng::Sprite* fan = eng::Sprite::create("TRBN Fan.png");
    // The height above the stand's base is measured in fan heights, so a different fan picture
    // moves the hub as well.
    fan->setPosition(0.5f * stand->getContentSize().width, 1.2f * fan->getContentSize().height);
    stand->addChild(fan);
    const float way = k == 1 ? -1.0f : 1.0f;
    if (k == 2) fan->setFlippedY(true);
    // The three turns add up to 360 degrees in 12.5 s at slightly uneven speeds, and the sign
    // makes the two turbines spin in opposite directions.
    fan->runAction(turning({{4.2f, way * 180}, {4.0f, way * 90}, {4.3f, way * 90}}));
}
