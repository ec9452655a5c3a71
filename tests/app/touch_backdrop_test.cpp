// Backdrops under popups take every touch that nothing above them takes.

#include <gtest/gtest.h>

#include "app/TouchBackdrop.h"
#include "support/stage.h"

using namespace eng;

namespace {
// A full-screen node whose listener counts the touches it claims.
Node* counter(int* hits, bool swallow = true) {
    Node* n = Node::create();
    n->setContentSize(Size(768, 1024));
    auto* l = TouchListener::create();
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [hits](Touch*, Event*) {
        ++*hits;
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addListenerWithNode(l, n);
    return n;
}

template <class Backdrop>
void blocksEverythingBelow() {
    test::Stage stage;
    int map = 0, button = 0;
    Scene* scene = Scene::create();
    scene->addChild(counter(&map));
    Node* popup = Node::create();
    Backdrop* backdrop = Backdrop::createLayer(Color4B(0, 0, 0, 0));  // invisible, still blocking
    ASSERT_NE(backdrop, nullptr);
    popup->addChild(backdrop);
    popup->addChild(counter(&button));  // the popup's own content, above the backdrop
    scene->addChild(popup, 10);
    stage.run(scene);
    stage.tap(Vec2(100, 100));
    EXPECT_EQ(button, 1);
    EXPECT_EQ(map, 0);
    popup->removeChild(popup->getChildren().back());
    stage.tap(Vec2(100, 100));
    EXPECT_EQ(map, 0);  // the backdrop itself took it
    // A popup over a popup: the lower popup's content stops reacting too.
    int lower = 0;
    Node* top = Node::create();
    top->addChild(Backdrop::createLayer(Color4B(0, 0, 0, 120)));
    popup->addChild(counter(&lower));
    scene->addChild(top, 20);
    stage.tap(Vec2(5, 5));
    EXPECT_EQ(lower, 0);
    top->removeFromParent();
    stage.tap(Vec2(5, 5));
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(map, 0);
}
}  // namespace

TEST(TouchBackdropTest, TouchableLayerBlocksEverythingBelow) { blocksEverythingBelow<TouchableLayer>(); }
TEST(TouchBackdropTest, TouchColorBlocksEverythingBelow) { blocksEverythingBelow<TouchColor>(); }

TEST(TouchBackdropTest, RemovingTheBackdropRemovesItsListener) {
    test::Stage stage;
    int map = 0;
    Scene* scene = Scene::create();
    scene->addChild(counter(&map));
    TouchColor* backdrop = TouchColor::createLayer(Color4B(10, 10, 10, 200));
    scene->addChild(backdrop, 5);
    stage.run(scene);
    EXPECT_EQ(backdrop->getContentSize(), Size(768, 1024));
    backdrop->removeFromParent();
    stage.tap(Vec2(1, 1));
    EXPECT_EQ(map, 1);
}
