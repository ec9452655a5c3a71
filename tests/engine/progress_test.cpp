/*
 * These tests check a progress timer on three levels: the geometry it computes from its
 * percentage, the draw commands it leaves in the display list after a frame, and the actions that
 * change the percentage over time. Geometry is normalised with y up and can be read at once, while
 * drawing needs the timer in a running scene and a step after each change. Bars come out as one
 * quad and radial timers as a triangle mesh, both with uvs whose y runs down from the picture's
 * top.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/progress.h"
#include "support/pictures.h"
#include "support/stage.h"

using namespace eng;

namespace {

struct ProgressTest : ::testing::Test {
    test::Stage stage;
    test::PictureReset pictures;

    /// A timer of a 200 x 40 bar picture, running in a scene.
    ProgressTimer* runningBar() {
        // Keeps the path the picture was registered under, to compare with the texture named in
        // the draw command.
        barPath = test::addPicture("barTop.png", 200, 40);
        ProgressTimer* bar = ProgressTimer::create(Sprite::create("barTop.png"));
        bar->setType(ProgressTimer::Type::BAR);
        bar->setAnchorPoint(Vec2(0, 0));
        Scene* scene = Scene::create();
        scene->addChild(bar);
        stage.run(scene);
        return bar;
    }

    // Picks one node's commands out of the last frame. They are copies, so they outlive the next
    // step but don't follow it; an empty list means that the node drew nothing.
    std::vector<DrawCommand> commandsOf(const Node* node) const {
        std::vector<DrawCommand> out;
        for (const auto& c : Director::getInstance()->getLastDisplayList().commands)
            if (c.node == node) out.push_back(c);
        return out;
    }

    std::string barPath;
};

::testing::AssertionResult rectNear(const Rect& a, const Rect& e) {
    // An absolute tolerance, used for normalised values and for pixels alike. On failure only the
    // actual rectangle is printed, so callers add what the case was.
    const float eps = 1e-4f;
    if (std::fabs(a.origin.x - e.origin.x) < eps && std::fabs(a.origin.y - e.origin.y) < eps &&
        std::fabs(a.size.width - e.size.width) < eps && std::fabs(a.size.height - e.size.height) < eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.origin.x << ", " << a.origin.y << ", " << a.size.width << ", "
                                         << a.size.height << ")";
}

}  // namespace

TEST_F(ProgressTest, WrapsItsSpriteAndClampsThePercentage) {
    test::addPicture("ring.png", 90, 60);
    Sprite* ring = Sprite::create("ring.png");
    ProgressTimer* t = ProgressTimer::create(ring);
    EXPECT_EQ(t->getSprite(), ring);
    EXPECT_EQ(t->getContentSize(), Size(90, 60));
    EXPECT_EQ(t->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(t->getType(), ProgressTimer::Type::RADIAL);
    // Clamped values must match exactly, since the limits 0 and 100 are stored as they are and not
    // computed.
    for (auto [in, out] : {std::pair{800.0f, 100.0f}, {-5.0f, 0.0f}, {40.0f, 40.0f}, {100.0f, 100.0f}}) {
        t->setPercentage(in);
        EXPECT_EQ(t->getPercentage(), out) << in;
    }
    // Without a sprite there is still a timer, with no size, rather than a null result.
    ProgressTimer* empty = ProgressTimer::create(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
}

// On an axis with rate 1 the fill has length p and starts at midpoint x (1 - p): midpoint 0.5 at
// 50 % starts at 0.25, midpoint 1 at 25 % starts at 0.75. On an axis with rate 0 the fill spans
// the whole side, whatever the midpoint.
TEST_F(ProgressTest, BarFillFollowsMidpointAndChangeRate) {
    struct Case {
        Vec2 midpoint, rate;
        float percent;
        Rect filled;  // normalised, y up
    };
    const Case cases[] = {
        {{0, 0}, {1, 0}, 25, {0, 0, 0.25f, 1}},          // from the left
        {{0, 0.5f}, {1, 0}, 100, {0, 0, 1, 1}},
        {{0.5f, 0}, {1, 0}, 50, {0.25f, 0, 0.5f, 1}},   // grows from the centre
        {{1, 0}, {1, 0}, 25, {0.75f, 0, 0.25f, 1}},      // from the right
        {{0, 0}, {0, 1}, 40, {0, 0, 1, 0.4f}},           // from the bottom
        {{0.5f, 0.5f}, {1, 1}, 50, {0.25f, 0.25f, 0.5f, 0.5f}},
        {{0, 0}, {1, 0}, 0, {0, 0, 0, 1}},
    };
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
    bar->setType(ProgressTimer::Type::BAR);
    for (const Case& c : cases) {
        // One bar serves all cases, so each sets all three values and nothing carries over from
        // the case before.
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        EXPECT_TRUE(rectNear(bar->getFilledRect(), c.filled)) << c.percent << "% rate " << c.rate.x << "," << c.rate.y;
        // The fraction is the filled area, not the percentage: with both rates at 1, 50 % fills
        // 0.5 x 0.5 = 0.25.
        EXPECT_NEAR(bar->getFilledFraction(), c.filled.size.width * c.filled.size.height, 1e-5f);
    }
}

TEST_F(ProgressTest, BarDrawsTheFilledPartWithMatchingUv) {
    ProgressTimer* bar = runningBar();
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(25);
    stage.step();
    auto cmds = commandsOf(bar);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].kind, DrawCommand::Kind::Quad);
    EXPECT_EQ(cmds[0].quad.texture, barPath);
    // 25 % of 200 units is 50, and the uv is cut to the same quarter, so the picture is uncovered
    // rather than squeezed.
    EXPECT_TRUE(rectNear(cmds[0].quad.rect, Rect(0, 0, 50, 40)));
    EXPECT_TRUE(rectNear(cmds[0].quad.uv, Rect(0, 0, 0.25f, 1)));

    // Filling upwards: the uv counts from the picture's top, so the bottom part is its end.
    bar->setBarChangeRate(Vec2(0, 1));
    bar->setPercentage(40);
    stage.step();
    cmds = commandsOf(bar);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_TRUE(rectNear(cmds[0].quad.rect, Rect(0, 0, 200, 16)));
    // 40 % of the height is 16 of 40 units; in uv that bottom strip starts at 1 - 0.4 = 0.6.
    EXPECT_TRUE(rectNear(cmds[0].quad.uv, Rect(0, 0.6f, 1, 0.4f)));

    bar->setPercentage(0);
    stage.step();
    // An empty fill leaves no command at all, not a quad of zero width.
    EXPECT_TRUE(commandsOf(bar).empty());
}

TEST_F(ProgressTest, BarFillsAlongThePicturesOwnXInsideARotatedParent) {
    test::addPicture("barBack.png", 220, 50);
    test::addPicture("barTop.png", 200, 40);
    Scene* scene = Scene::create();
    Sprite* back = Sprite::create("barBack.png");
    back->setPosition(100, 500);
    back->setRotation(270);
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("barTop.png"));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(50);
    bar->setPosition(110, 25);  // the centre of the back picture
    back->addChild(bar);
    scene->addChild(back);
    stage.run(scene);

    auto cmds = commandsOf(bar);
    ASSERT_EQ(cmds.size(), 1u);
    // The quad stays in the bar's own units, as if nothing were turned; the rotation is in its
    // transform alone.
    EXPECT_TRUE(rectNear(cmds[0].quad.rect, Rect(0, 0, 100, 40)));
    // Turned 270 degrees clockwise, the picture's x runs up the screen: the bar grows upwards
    // from the lower end, half of its 200 units long.
    const Vec2 start = cmds[0].quad.transform.apply(Vec2(0, 20));
    // (100, 20) is the end of the filled half and also the bar's centre, which lies on the back
    // picture's position (100, 500). The start is 100 units to its left in the picture, so after
    // the turn it lands 100 below, at y 400.
    const Vec2 end = cmds[0].quad.transform.apply(Vec2(100, 20));
    EXPECT_NEAR(start.x, 100, 1e-3f);
    EXPECT_NEAR(start.y, 400, 1e-3f);
    EXPECT_NEAR(end.x, 100, 1e-3f);
    EXPECT_NEAR(end.y, 500, 1e-3f);
}

TEST_F(ProgressTest, RadialSweepsClockwiseFromTwelveOClock) {
    using Pts = std::vector<Vec2>;
    const Vec2 c(0.5f, 0.5f);
    struct Case {
        float percent;
        bool reverse;
        // The midpoint, then the point straight above it, then each corner passed, then the point
        // where the sweep ends. Nothing filled gives no points at all.
        Pts fan;
    };
    const Case cases[] = {
        {0, false, {}},
        {10, false, {c, {0.5f, 1}, {0.5f + 0.5f * std::tan(0.2f * 3.14159265f), 1}}},  // 36 degrees
        {25, false, {c, {0.5f, 1}, {1, 1}, {1, 0.5f}}},
        {50, false, {c, {0.5f, 1}, {1, 1}, {1, 0}, {0.5f, 0}}},
        {75, false, {c, {0.5f, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 0.5f}}},
        {100, false, {c, {0.5f, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {0.5f, 1}}},
        {25, true, {c, {0.5f, 1}, {0, 1}, {0, 0.5f}}},
    };
    for (const Case& k : cases) {
        // At 10 % the sweep is 36 degrees and still meets the top edge, at x = 0.5 + 0.5 x tan 36
        // = 0.863. A full turn ends on its first edge point again, which closes the fan.
        Pts fan = ProgressTimer::radialFan(c, k.percent, k.reverse);
        // Stops here on a different count, as the loop below indexes both lists by the same i.
        ASSERT_EQ(fan.size(), k.fan.size()) << k.percent << (k.reverse ? " reverse" : "");
        for (size_t i = 0; i < fan.size(); ++i) {
            EXPECT_NEAR(fan[i].x, k.fan[i].x, 1e-5f) << k.percent << " point " << i;
            EXPECT_NEAR(fan[i].y, k.fan[i].y, 1e-5f) << k.percent << " point " << i;
        }
    }
    // About a midpoint on the bottom edge, a quarter turn ends on the corner it points at.
    Pts low = ProgressTimer::radialFan(Vec2(0.5f, 0), 25, false);
    // Midpoint, top, corner (1, 1) and end point (1, 0): the end falls on a corner and is listed
    // once.
    ASSERT_EQ(low.size(), 4u);
    EXPECT_NEAR(low.back().x, 1, 1e-5f);
    EXPECT_NEAR(low.back().y, 0, 1e-5f);
}

TEST_F(ProgressTest, RadialDrawsAMeshOfTrianglesWithPictureUvs) {
    test::addPicture("star_fill_bar.png", 100, 100);
    Scene* scene = Scene::create();
    ProgressTimer* star = ProgressTimer::create(Sprite::create("star_fill_bar.png"));
    star->setReverseDirection(true);
    star->setPercentage(40);
    star->setPosition(300, 300);
    star->setOpacity(128);
    scene->addChild(star);
    stage.run(scene);
    // For a radial timer the fraction is the share of the turn, not of the area: the area covered
    // here would be about 0.409.
    EXPECT_NEAR(star->getFilledFraction(), 0.4f, 1e-6f);

    auto cmds = commandsOf(star);
    ASSERT_EQ(cmds.size(), 1u);
    const DrawCommand& mesh = cmds[0];
    EXPECT_EQ(mesh.kind, DrawCommand::Kind::Mesh);
    EXPECT_EQ(mesh.quad.color, Color4B(255, 255, 255, 128));
    // 40 % counter-clockwise: from the top through the top-left and bottom-left corners.
    ASSERT_EQ(mesh.vertices.size(), 9u);
    ASSERT_EQ(mesh.uvs.size(), mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); i += 3) {
        EXPECT_EQ(mesh.vertices[i], Vec2(50, 50)) << "every triangle starts at the midpoint";
    }
    // Vertex 2 closes the first triangle (midpoint, top, top-left corner). A clockwise sweep would
    // have the top-right corner here.
    EXPECT_NEAR(mesh.vertices[2].x, 0, 1e-4f);
    EXPECT_NEAR(mesh.vertices[2].y, 100, 1e-4f);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        EXPECT_NEAR(mesh.uvs[i].x, mesh.vertices[i].x / 100, 1e-5f);
        EXPECT_NEAR(mesh.uvs[i].y, 1 - mesh.vertices[i].y / 100, 1e-5f) << "uv y runs down from the top";
    }
    // The world position of the midpoint is the timer's position (anchor at the centre).
    const Vec2 mid = mesh.quad.transform.apply(mesh.vertices[0]);
    EXPECT_NEAR(mid.x, 300, 1e-4f);
    EXPECT_NEAR(mid.y, 300, 1e-4f);
}

TEST_F(ProgressTest, ProgressActionsEndExactlyOnTheirValues) {
    ProgressTimer* bar = runningBar();
    bar->setPercentage(10);
    bar->runAction(ProgressTo::create(0.5f, 73.3f));
    stage.advance(0.25);
    EXPECT_GT(bar->getPercentage(), 10);
    EXPECT_LT(bar->getPercentage(), 73.3f);
    stage.advance(0.5);
    // Exact equality: 0.75 s have passed for an action of 0.5 s, and the end must be the given
    // value, free of interpolation error.
    EXPECT_EQ(bar->getPercentage(), 73.3f);

    // Runs downwards and must reach exactly 0, with no small rest left to draw.
    bar->runAction(ProgressFromTo::create(1.0f, 100, 0));
    stage.advance(1.1);
    EXPECT_EQ(bar->getPercentage(), 0);

    // Callers pass up to 800: the timer holds 100.
    bar->runAction(ProgressTo::create(0.2f, 800));
    stage.advance(0.3);
    EXPECT_EQ(bar->getPercentage(), 100);
    // The clamp holds for values set by an action too, so the fraction can't pass 1.
    EXPECT_EQ(bar->getFilledFraction(), 1);
}
