// The image button: press animation, the delayed callback and its cancellation, toggles, captions.

#include <gtest/gtest.h>

#include "app/CustomMenuItemImage.h"
#include "engine/image_info.h"
#include "engine/label.h"
#include "support/stage.h"

using namespace eng;

namespace {
// Drives one image button with simulated touches and checks its scale, its pictures and when its
// callback runs. SetUp registers picture sizes, then builds a scene holding a menu holding the
// button and runs it; the tests touch at centre() and advance the stage's clock. The callback
// counts its calls and stores the frame number of each, so a delay can be measured in frames.
// Picture sizes are set through static calls, so TearDown clears them again.
struct ButtonFixture : ::testing::Test {
    test::Stage stage;
    CustomMenuItemImage* button = nullptr;
    int fired = 0;
    std::vector<uint64_t> firedFrames;
    void SetUp() override {
        PictureSizes::set("btn.png", 200, 80);
        PictureSizes::set("btn_down.png", 200, 80);
        button = CustomMenuItemImage::create("btn.png", "btn_down.png", [this](Ref*) {
            ++fired;
            firedFrames.push_back(stage.director()->getFrameCount());
        });
        button->setPosition(384, 512);
        Scene* scene = Scene::create();
        Menu* menu = Menu::create();
        // With the menu at the origin, the button's own position is also the stage point that
        // centre() touches.
        menu->setPosition(0, 0);
        menu->addChild(button);
        scene->addChild(menu);
        stage.run(scene);
    }
    void TearDown() override { PictureSizes::clear(); }
    Vec2 centre() { return Vec2(384, 512); }
};
}  // namespace

using CustomButtonTest = ButtonFixture;

TEST_F(CustomButtonTest, ShrinksWhilePressedAndFiresThreeTenthsAfterRelease) {
    stage.touchDown(centre());
    stage.advance(0.2);
    EXPECT_NEAR(button->getScaleX(), 0.9f, 1e-5);
    EXPECT_TRUE(button->getSelectedImage()->isVisible());
    stage.touchUp(centre());
    stage.step();
    // Read after the step that follows the release, so the 18 frames (0.3 × 60) are counted from
    // here.
    uint64_t released = stage.director()->getFrameCount();
    stage.advance(0.28);
    EXPECT_EQ(fired, 0);
    stage.advance(0.05);
    ASSERT_EQ(fired, 1);
    EXPECT_EQ(firedFrames[0] - released, 18u);  // 0.3 s at 60 fps
    EXPECT_NEAR(button->getScaleX(), 1.0f, 1e-5);
    EXPECT_FLOAT_EQ(button->getRestScale(), 1.0f);
}

TEST_F(CustomButtonTest, TwoQuickTapsFireTwiceEachAfterItsOwnRelease) {
    stage.tap(centre());
    // 0.1 s is 6 frames and shorter than the 0.3 s delay, so the second tap lands while the first
    // callback is still pending.
    stage.advance(0.1);
    stage.tap(centre());
    stage.advance(0.5);
    ASSERT_EQ(fired, 2);
    EXPECT_GE(firedFrames[1] - firedFrames[0], 6u);
}

TEST_F(CustomButtonTest, RemovedBeforeTheDelayNeverFires) {
    // Only a weak handle may be used after the removal, because the raw pointer dangles once the
    // button is freed.
    Weak<CustomMenuItemImage> weak(button);
    stage.tap(centre());
    button->getParent()->removeFromParent();
    stage.advance(0.5);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(weak.get(), nullptr);
}

TEST_F(CustomButtonTest, RestScaleFollowsTheOwnersScale) {
    button->setScale(1.4f);
    stage.touchDown(centre());
    stage.advance(0.2);
    // The press shrinks to 0.9 of the owner's scale: 1.4 × 0.9 = 1.26.
    EXPECT_NEAR(button->getScaleX(), 1.26f, 1e-5);
    stage.touchUp(centre());
    stage.advance(0.5);
    EXPECT_NEAR(button->getScaleX(), 1.4f, 1e-5);
}

TEST_F(CustomButtonTest, SwitchesForAnimationAndAutoSelection) {
    button->setPressAnimationEnabled(false);
    stage.touchDown(centre());
    stage.step(3);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
    stage.touchUp(centre());
    stage.step();
    EXPECT_EQ(fired, 1);  // at release
    button->setPressAnimationEnabled(true);
    button->setAutoSelectionEnabled(false);
    stage.touchDown(centre());
    stage.advance(0.2);
    EXPECT_FALSE(button->getSelectedImage()->isVisible());
    EXPECT_NEAR(button->getScaleX(), 0.9f, 1e-5);
    stage.touchUp(centre());
    stage.advance(0.5);
}

TEST_F(CustomButtonTest, SetSelectedShowsThePictureWithoutScaleOrCallback) {
    button->setSelected(true);
    stage.advance(0.5);
    EXPECT_TRUE(button->getSelectedImage()->isVisible());
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
    EXPECT_EQ(fired, 0);
}

TEST_F(CustomButtonTest, AToggleKeepsItsShownStateThroughAPress) {
    // With automatic selection off, the menu's select and unselect change isSelected() but leave
    // the shown picture to setSelected().
    button->setAutoSelectionEnabled(false);
    EXPECT_FALSE(button->isSelectedShown());
    button->setSelected(true);
    stage.tap(centre());  // the menu selects and unselects the item around the press
    stage.advance(0.5);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(button->isSelected());
    EXPECT_TRUE(button->isSelectedShown());
    EXPECT_TRUE(button->getSelectedImage()->isVisible());
    button->setSelected(false);
    EXPECT_FALSE(button->isSelectedShown());
}

TEST_F(CustomButtonTest, CaptionStaysCentredWhateverTheScale) {
    EXPECT_EQ(button->getCaption(), nullptr);
    button->setScale(1.5f);
    button->addLabel("OKAY", "fonts/arial.ttf", 25, Color4B(255, 255, 255, 255));
    ASSERT_NE(button->getCaption(), nullptr);
    // The caption sits in the button's unscaled coordinates: half of 200 by 80 is (100, 40), even
    // at scale 1.5.
    EXPECT_EQ(button->getCaption()->getPosition(), Vec2(100, 40));
    EXPECT_EQ(button->getCaption()->getString(), "OKAY");
    button->addLabelStroke(Color4B(0, 0, 0, 255));
    EXPECT_TRUE(button->getCaption()->hasOutline());
}
