/*
 * Checks clipping at two levels: the point query, asked of a node that was never put in a scene,
 * and the draw commands recorded for a frame that shows a clipping node. Both tests build the
 * stencil from visible and hidden children, so a hidden stencil part must count for nothing. Each
 * test makes its Stage first.
 */
#include <gtest/gtest.h>

#include "support/stage.h"

using namespace eng;

namespace {
Node* box(float x, float y, float w, float h) {
    Node* n = Node::create();
    n->setPosition(Vec2(x, y));
    n->setContentSize(Size(w, h));
    return n;
}
}  // namespace

TEST(ClippingNodeTest, ShownPointsFollowTheStencilChildrenAndInvertFlipsThem) {
    test::Stage stage;
    // Two boxes, one scaled and one hidden, in a stencil moved inside a clipping node at (100, 100).
    Node* stencil = Node::create();
    stencil->setPosition(Vec2(10, 0));
    stencil->addChild(box(0, 0, 50, 50));
    Node* scaled = box(100, 100, 10, 10);
    // Scaling turns the 10 wide box into one of 30: world x runs from 100 + 10 + 100 = 210 to 240,
    // y from 200 to 230.
    scaled->setScale(3);
    stencil->addChild(scaled);
    Node* hidden = box(200, 0, 50, 50);
    hidden->setVisible(false);
    stencil->addChild(hidden);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setPosition(Vec2(100, 100));
    EXPECT_EQ(clip->getAnchorPoint(), Vec2(0, 0));

    struct Case { Vec2 world; bool shown; };
    // Edges count as covered, so both corners of the first box are shown.
    const Case cases[] = {
        {{110, 100}, true},   // the first box's corner
        {{160, 150}, true},   // its far corner
        {{161, 150}, false},
        {{109, 120}, false},  // left of it: the stencil is offset by 10
        {{235, 225}, true},   // inside the scaled box (210..240)
        {{245, 225}, false},
        {{320, 120}, false},  // the hidden box does not cover
    };
    for (bool inverted : {false, true}) {
        // Toggling one node shows that the flag is read at query time.
        clip->setInverted(inverted);
        for (const Case& c : cases)
            EXPECT_EQ(clip->isWorldPointShown(c.world), c.shown != inverted) << c.world.x << "," << c.world.y;
    }
    // Without a stencil nothing is cut, however far the point lies.
    ClippingNode* open = ClippingNode::create();
    EXPECT_TRUE(open->isWorldPointShown(Vec2(5000, -5000)));
}

TEST(ClippingNodeTest, VisitWrapsTheChildrenWithTheStencilQuadsInWorldSpace) {
    test::Stage stage;
    Scene* scene = Scene::create();
    Node* stencil = Node::create();
    stencil->addChild(LayerColor::create(Color4B(255, 255, 255, 255), 40, 30));
    Node* hiddenQuad = LayerColor::create(Color4B(255, 255, 255, 255), 5, 5);
    hiddenQuad->setVisible(false);
    stencil->addChild(hiddenQuad);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.05f);
    clip->setPosition(Vec2(200, 300));
    clip->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 10, 10));
    scene->addChild(clip);
    stage.run(scene);

    const auto& cmds = stage.director()->getLastDisplayList().commands;
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].kind, DrawCommand::Kind::ClipBegin);
    EXPECT_TRUE(cmds[0].inverted);
    EXPECT_FLOAT_EQ(cmds[0].alphaThreshold, 0.05f);
    // The hidden stencil layer adds no quad, and the visible one travels inside ClipBegin instead
    // of as a command of its own.
    ASSERT_EQ(cmds[0].stencil.size(), 1u);
    EXPECT_EQ(cmds[0].stencil[0].transform.applyRect(cmds[0].stencil[0].rect), Rect(200, 300, 40, 30));
    EXPECT_EQ(cmds[1].kind, DrawCommand::Kind::Quad);
    EXPECT_EQ(cmds[1].quad.transform.apply(Vec2(0, 0)), Vec2(200, 300));
    EXPECT_EQ(cmds[2].kind, DrawCommand::Kind::ClipEnd);

    // No stencil: plain drawing.
    clip->setStencil(nullptr);
    // The list describes the last frame, so a new frame must run before the change shows.
    stage.step();
    ASSERT_EQ(stage.director()->getLastDisplayList().size(), 1u);
    EXPECT_EQ(stage.director()->getLastDisplayList().commands[0].kind, DrawCommand::Kind::Quad);
}
