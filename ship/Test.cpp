/*
 * Fills a scrolling grid with copies of one picture, as many as the stored count asks for once it
 * is held to the limits. The grid and the cell positions come from LeaderBoard, so a layout change
 * there moves these pictures too.
 */
#include "ship/Test.h"

#include "app/SceneWith.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "ship/LeaderBoard.h"
#include "ship/ShipLayout.h"

eng::Scene* Test::createScene() { return screens::sceneWith(create()); }

Test* Test::create() { return eng::createWith<Test>(); }

bool Test::init() {
    if (!eng::Layer::init()) return false;
    const int stored = shiplayout::store()->getIntegerForKey("image_show", 0);
    imageCount = stored < 0 ? 0 : stored > kMaxImages ? kMaxImages : stored;
    if (imageCount != stored) eng::log("Test: image_show %d is not 0..%d; %d pictures are shown", stored, kMaxImages, imageCount);

    grid = LeaderBoard::addGrid(this);
    // Whole rows: a row once started is filled.
    const int pictures = (imageCount + 2) / 3 * 3;
    // A count of 7 gives (7 + 2) / 3 * 3 = 9 pictures, and 60 stays 60.
    for (int i = 0; i < pictures; ++i) {
        eng::Sprite* picture = eng::Sprite::create("spr3.png");
        picture->setPosition(LeaderBoard::cellPosition(i));
        grid->getContainer()->addChild(picture);
    }
    return true;
}
