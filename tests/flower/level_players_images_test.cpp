// Friends' photo bundles on the level map: the fanned stack, expanding into a frame above and rows
// of four (a tenth friend and later ones stay stacked), collapsing, one bundle open at a time, and
// the bundles built from where friends stand.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/menu.h"
#include "engine/sprite.h"
#include "flower/LevelPlayersImages.h"
#include "flower_stage.h"

using eng::Vec2;

namespace {

// Runs a scene with a single menu as the parent of the bundles under test. The menu pointer is
// borrowed from the scene tree, so it is valid only while that scene lives in the stage.
class LevelPlayersImagesTest : public testing::Test {
protected:
    void SetUp() override {
        eng::Scene* scene = eng::Scene::create();
        menu = eng::Menu::create();
        menu->setPosition(0, 0);
        scene->addChild(menu);
        stage.run(scene);
    }
    // Makes a closed bundle with the given number of frames, added in order from index 0. The
    // frame picture also serves as the photo, since these tests look at positions and not at
    // pictures.
    LevelPlayersImages* bundleOf(int frames) {
        LevelPlayersImages* b = LevelPlayersImages::create("fb_profile_frame.png", "fb_profile_frame.png", nullptr);
        b->setAutoSelectionEnabled(false);
        b->setPosition(300, 300);
        menu->addChild(b);
        for (int j = 0; j < frames; ++j) b->addNewImage(eng::Sprite::create("fb_profile_frame.png"), j);
        return b;
    }
    // Each further frame is 1 to the right and 3 up from the one before, starting at the bundle's
    // centre, so frame 2 sits at (+2, +6).
    Vec2 stacked(const LevelPlayersImages* b, int i) const {
        const eng::Size s = b->getContentSize();
        return {0.5f * s.width + float(i), 0.5f * s.height + 3.0f * float(i)};
    }
    // The tables give a column and row for each frame, scaled by 1.1 times the bundle's size so
    // that neighbours keep a gap of a tenth. The tests ask for indexes 0 to 8, the frames that do
    // fan out.
    Vec2 expanded(const LevelPlayersImages* b, int i) const {
        const eng::Size s = b->getContentSize();
        return {0.5f * s.width + float(LevelPlayersImages::ITEM_POS_X[i]) * s.width * 1.1f,
                0.5f * s.height + float(LevelPlayersImages::ITEM_POS_Y[i]) * s.height * 1.1f};
    }
    static void expectAt(const eng::Node* n, Vec2 p, int i) {
        EXPECT_NEAR(n->getPositionX(), p.x, 0.01f) << "frame " << i;
        EXPECT_NEAR(n->getPositionY(), p.y, 0.01f) << "frame " << i;
    }

    flower_test::FlowerStage stage;
    eng::Menu* menu = nullptr;
};

TEST_F(LevelPlayersImagesTest, FramesStackFannedWithTheFirstOnTop) {
    LevelPlayersImages* b = bundleOf(3);
    ASSERT_EQ(b->getFrames().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        expectAt(b->getFrames()[size_t(i)], stacked(b, i), i);
        // The z order falls as the index grows, 9, 8, 7 here, so the first friend covers the later
        // ones although it was added first.
        EXPECT_EQ(b->getFrames()[size_t(i)]->getLocalZOrder(), 9 - i);
    }
}

TEST_F(LevelPlayersImagesTest, ExpandingMovesTheLastFrameFirstAndCollapsingBringsThemBack) {
    LevelPlayersImages* b = bundleOf(3);
    b->expandIcons();
    // Frame i waits (3 - i) x 0.05 s, then moves for 0.1 s: frame 2 lands at 0.15 s, frame 1 at 0.2 s.
    stage.advance(0.17);
    expectAt(b->getFrames()[2], expanded(b, 2), 2);
    // Frame 1 starts at 0.1 s and lands at 0.2 s, so at 0.17 s it must still be on its way. This
    // is what proves the frames move one after another.
    EXPECT_GT(b->getFrames()[1]->getPosition().distance(expanded(b, 1)), 1);
    // Brings the time to 0.27 s, just past frame 0, which waits 3 x 0.05 s and lands last at 0.25
    // s.
    stage.advance(0.1);
    for (int i = 0; i < 3; ++i) expectAt(b->getFrames()[size_t(i)], expanded(b, i), i);

    b->collapseIcons();
    stage.advance(0.3);
    for (int i = 0; i < 3; ++i) expectAt(b->getFrames()[size_t(i)], stacked(b, i), i);
}

TEST_F(LevelPlayersImagesTest, ATenthFriendAndLaterOnesStayStacked) {
    LevelPlayersImages* b = bundleOf(12);
    b->expandIcons();
    stage.advance(1);
    for (int i = 0; i < 9; ++i) expectAt(b->getFrames()[size_t(i)], expanded(b, i), i);
    // Frames 9 to 11 have to keep their stacked places while the others are out, and the collapse
    // must not shift them either.
    for (int i = 9; i < 12; ++i) expectAt(b->getFrames()[size_t(i)], stacked(b, i), i);
    b->collapseIcons();
    stage.advance(1);
    for (int i = 0; i < 12; ++i) expectAt(b->getFrames()[size_t(i)], stacked(b, i), i);
}

TEST_F(LevelPlayersImagesTest, OneBundleIsOpenAtATime) {
    LevelPlayersImages* a = bundleOf(2);
    LevelPlayersImages* c = bundleOf(2);
    LevelPlayersImages* open = nullptr;

    // The caller keeps the open bundle and passes it in with the tapped one. The result is the
    // bundle open afterwards, so it has to be stored back for the next tap.
    open = friends::toggleBundle(open, a);
    EXPECT_EQ(open, a);
    EXPECT_TRUE(a->isSelectedShown());
    stage.advance(0.5);
    expectAt(a->getFrames()[1], expanded(a, 1), 1);

    // Tapping another bundle does both steps in one call: the first goes back to its stack and
    // loses the selected look while the second opens.
    open = friends::toggleBundle(open, c);
    EXPECT_EQ(open, c);
    EXPECT_FALSE(a->isSelectedShown());
    EXPECT_TRUE(c->isSelectedShown());
    stage.advance(0.5);
    expectAt(a->getFrames()[1], stacked(a, 1), 1);
    expectAt(c->getFrames()[1], expanded(c, 1), 1);

    // Tapping the bundle that is already open closes it, and the null result says that none is
    // open now.
    open = friends::toggleBundle(open, c);
    EXPECT_EQ(open, nullptr);
    EXPECT_FALSE(c->isSelectedShown());
    stage.advance(0.5);
    expectAt(c->getFrames()[1], stacked(c, 1), 1);

    open = friends::toggleBundle(open, a);
    // The variable is null afterwards without an assignment, so the function changes the caller's
    // pointer itself.
    friends::collapseBundle(open);  // a level tap closes it
    EXPECT_EQ(open, nullptr);
    EXPECT_FALSE(a->isSelectedShown());
}

TEST_F(LevelPlayersImagesTest, BundlesStandBesideTheLevelsFriendsReached) {
    // Entry i holds the comma-separated ids of the friends standing on level i + 1. The returned
    // bundles use the same index, with null where no bundle was made.
    std::array<std::string, 50> users;
    users[0] = "me,";               // level 1 is skipped
    users[4] = "a,../x,";           // level 5
    users[49] = "b,";               // level 50
    eng::Vec2 places[50];
    for (int i = 0; i < 50; ++i) places[i] = Vec2(100, 50.0f * float(i));
    const auto bundles = friends::addLevelPhotoBundles(menu, users, places, nullptr);
    EXPECT_EQ(bundles[0], nullptr);
    ASSERT_NE(bundles[4], nullptr);
    ASSERT_NE(bundles[49], nullptr);
    int made = 0;
    for (auto* b : bundles) made += b != nullptr;
    EXPECT_EQ(made, 2);

    LevelPlayersImages* five = bundles[4];
    EXPECT_EQ(five->getParent(), menu);
    // The bundle stands 0.06 x 768 = 46.08 to the right of its level, at x 146.08, and at the
    // level's own height, 50 x 4 = 200.
    EXPECT_NEAR(five->getPositionX(), 100 + 0.06f * 768, 0.01f);
    EXPECT_NEAR(five->getPositionY(), 200, 0.01f);
    // The height is checked after scaling, 0.05 x 1024 = 51.2, so it holds whatever size the frame
    // picture has.
    EXPECT_NEAR(five->getContentSize().height * five->getScaleY(), 0.05f * 1024, 0.01f);
    // Two ids give two frames; the comma at the end of the list adds no empty third one.
    ASSERT_EQ(five->getFrames().size(), 2u);
    // Each frame holds its friend's photo under it; the id with a path gets the default.
    auto* refused = dynamic_cast<eng::Sprite*>(five->getFrames()[1]->getChildren().front());
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->getFileName(), "default_fb_photo.png");
    EXPECT_LT(refused->getLocalZOrder(), 0);
    EXPECT_TRUE(stage.logged("User on level 5 :: a,../x,"));
}

}  // namespace
