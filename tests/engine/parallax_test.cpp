#include <gtest/gtest.h>

#include "support/stage.h"

using namespace eng;

TEST(ParallaxNodeTest, ChildrenMoveOnScreenAtTheirRatioOfTheSummedMotion) {
    test::Stage stage;
    Scene* scene = Scene::create();
    Node* outer = Node::create();  // stands for a scrolled container
    ParallaxNode* parallax = ParallaxNode::create();
    Node* sky = Node::create();
    Node* clouds = Node::create();
    Node* ground = Node::create();
    parallax->addChild(sky, -2, Vec2(1, 0.2f), Vec2(0, 500));
    parallax->addChild(clouds, -1, Vec2(0.5f, 0.6f), Vec2(30, 0));
    parallax->addChild(ground, 0, Vec2(1, 1), Vec2(0, 0));
    outer->addChild(parallax);
    scene->addChild(outer);
    parallax->setPosition(Vec2(10, 20));
    stage.run(scene);

    for (Vec2 move : {Vec2(0, 0), Vec2(-100, -200), Vec2(40, -1000)}) {
        outer->setPosition(move);
        stage.step();
        Vec2 p = move + Vec2(10, 20);  // summed position of the parallax node and its ancestors
        EXPECT_EQ(sky->getPosition(), Vec2(0, 500 + (0.2f - 1) * p.y));
        EXPECT_EQ(clouds->getPosition(), Vec2(30 + (0.5f - 1) * p.x, (0.6f - 1) * p.y));
        EXPECT_EQ(ground->getPosition(), Vec2(0, 0));
        // On screen: offset + ratio x P.
        Vec2 skyWorld = sky->convertToWorldSpace(Vec2(0, 0));
        EXPECT_NEAR(skyWorld.x, p.x, 1e-3);
        EXPECT_NEAR(skyWorld.y, 500 + 0.2f * p.y, 1e-3);
    }
    EXPECT_EQ(sky->getLocalZOrder(), -2);

    // A removed child is no longer placed; plain children are left where they are.
    parallax->removeChild(clouds);
    Node* plain = Node::create();
    plain->setPosition(Vec2(7, 7));
    parallax->addChild(plain);
    outer->setPosition(Vec2(-500, 0));
    stage.step();
    EXPECT_EQ(plain->getPosition(), Vec2(7, 7));
}
