/*
 * Checks how a view fits a 768 x 1024 design to frames of other shapes by filling the frame and
 * cropping the design, and how pixels convert to design points and back.
 */
#include <gtest/gtest.h>

#include "support/stage.h"

using namespace eng;

struct FrameCase {
    Size frame;
    Size visible;
    Vec2 origin;
};

class NoBorderTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(NoBorderTest, VisibleSizeAndOrigin) {
    const FrameCase& c = GetParam();
    View view("t", c.frame);
    view.setDesignResolutionSize(768, 1024);
    EXPECT_FLOAT_EQ(view.getVisibleSize().width, c.visible.width);
    EXPECT_FLOAT_EQ(view.getVisibleSize().height, c.visible.height);
    EXPECT_FLOAT_EQ(view.getVisibleOrigin().x, c.origin.x);
    EXPECT_FLOAT_EQ(view.getVisibleOrigin().y, c.origin.y);
}

// The larger of the two frame/design ratios is the scale: for 1080 x 1920 it is 1920 / 1024 =
// 1.875, so 1080 / 1.875 = 576 of the width shows and (768 - 576) / 2 = 96 is cut on each side.
INSTANTIATE_TEST_SUITE_P(Frames, NoBorderTest,
                         ::testing::Values(FrameCase{{768, 1024}, {768, 1024}, {0, 0}},
                                           FrameCase{{1080, 1920}, {576, 1024}, {96, 0}},
                                           FrameCase{{1536, 2048}, {768, 1024}, {0, 0}},
                                           FrameCase{{1024, 768}, {768, 576}, {0, 224}}));

TEST(ViewTest, PixelsMapToDesignAndBack) {
    View view("t", Size(1080, 1920));
    view.setDesignResolutionSize(768, 1024);
    // The top-left pixel is the top-left corner of the visible area.
    Vec2 p = view.pixelToDesign(Vec2(0, 0));
    EXPECT_NEAR(p.x, 96, 1e-3);
    // Pixel y runs down and design y runs up.
    EXPECT_NEAR(p.y, 1024, 1e-3);
    Vec2 centre = view.pixelToDesign(Vec2(540, 960));
    EXPECT_NEAR(centre.x, 384, 1e-3);
    EXPECT_NEAR(centre.y, 512, 1e-3);
    Vec2 back = view.designToPixel(Vec2(200, 300));
    Vec2 again = view.pixelToDesign(back);
    EXPECT_NEAR(again.x, 200, 1e-3);
    EXPECT_NEAR(again.y, 300, 1e-3);
}
