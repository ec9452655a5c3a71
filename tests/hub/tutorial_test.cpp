// The first-time tour on the real map: the four bubbles, the avatar picker and the tutorial
// monster, driven by taps through the real dispatch.

#include <gtest/gtest.h>

#include <string>

#include "engine/jni_bridge.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "hub/CharactorSelection.h"
#include "hub/GameZoneLayer.h"
#include "hub/Shop.h"
#include "hub/TutorialLayer.h"
#include "hub/WumbletHitLayer.h"
#include "support/map_stage.h"

namespace {

// Indexed by step - 1. The texts are compared exactly, so the leading space of the third one
// matters.
const std::string kStepText[] = {"Hello Friends! CHOOSE your AVATAR", "GOOD ! Now CLICK on the MONSTER to catch it",
                                 " WELL DONE ! Now move your hero by long TAP ON SCREEN",
                                 "Congratulations ! You have unlocked WUMBLET RUN game"};

// The normal image need not be a sprite. The empty string then makes the comparison in the test
// fail instead of dereferencing null.
std::string picture(const eng::MenuItemImage* item) {
    auto* s = dynamic_cast<const eng::Sprite*>(item->getNormalImage());
    return s ? s->getFileName() : "";
}

struct TutorialTest : ::testing::Test {
    eng::test::MapStage stage{false};
    // Not owned, and valid only for the latest runMap: a test that runs a second map must assign
    // it again.
    MapLayer* map = nullptr;
    // Away from both bars and the centre.
    const eng::Vec2 anywhere{700, 600};

    // The call log is shared by the whole process. Without clearing it, an event sent in an
    // earlier test could satisfy the search for "charactor selection".
    TutorialTest() { eng::JniBridge::clearCallLog(); }
    // The flag is static, so a test that ends with the picker still open would otherwise hand a
    // true flag to the next test.
    ~TutorialTest() override { CharactorSelection::isPopupShow = false; }

    std::vector<TutorialLayer*> bubbles() const { return stage.findAllType<TutorialLayer>(); }
    // Gives null for no bubble and also for two or more, so a caller that gets one knows it is the
    // only one.
    TutorialLayer* bubble() const {
        auto all = bubbles();
        return all.size() == 1 ? all[0] : nullptr;
    }
    CharactorSelection* picker() const { return stage.findType<CharactorSelection>(); }
    // A step counts as shown once its key is true, for instance "key_tutorial2" for step 2; a
    // missing key reads as not shown.
    bool shown(int step) const {
        return stage.store()->getBoolForKey(("key_tutorial" + std::to_string(step)).c_str(), false);
    }
    // Checks the single bubble on the map together with its stored flag, which is already set
    // while the bubble is still up. A failed ASSERT leaves only this helper, and the calling test
    // goes on.
    void expectStep(int step, int z) {
        SCOPED_TRACE("step " + std::to_string(step));
        TutorialLayer* b = bubble();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getParent(), map);
        EXPECT_EQ(b->getLocalZOrder(), z);
        EXPECT_EQ(b->step, step);
        EXPECT_EQ(b->textLabel->getString(), kStepText[step - 1]);
        EXPECT_TRUE(shown(step));
    }
    /// Fresh store up to the open picker: map, step 1, a touch anywhere.
    CharactorSelection* openPicker() {
        map = stage.runMap();
        stage.tap(anywhere);
        stage.step();
        return picker();
    }
    // Needs a non-null picker. The wait is longer than the one-second drop, so the continue button
    // is at rest when tapNode aims at it; the step afterwards lets the map act on the choice.
    void submit(CharactorSelection* p) {
        stage.advance(1.1);  // the frame has dropped in
        stage.tapNode(p->continueButton);
        stage.step();
    }
};

}  // namespace

TEST_F(TutorialTest, AFreshStoreShowsStepOneAndATouchOpensThePicker) {
    map = stage.runMap();
    // Steps 1, 3 and 4 are expected at z 7, step 2 at z 4, below the avatar's 6.
    expectStep(1, 7);
    // Showing one step must not mark the following one, or step 2 would be skipped after the
    // picker.
    EXPECT_FALSE(shown(2));
    EXPECT_EQ(picker(), nullptr);
    TutorialLayer* b = bubble();
    EXPECT_TRUE(b->thinkingFigure->isFlippedX());
    EXPECT_EQ(b->thinkingFigure->getFileName(), "graphic/boy think bubble 01.png");
    EXPECT_EQ(b->talkingBubble->getFileName(), "graphic/talking bubble boy.png");

    stage.tap(anywhere);
    // The touch is followed by one frame before the bubble is expected to be gone and the picker
    // to be there.
    stage.step();
    EXPECT_TRUE(bubbles().empty());
    CharactorSelection* p = picker();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getParent(), map);
    EXPECT_EQ(p->getLocalZOrder(), 3);
    EXPECT_TRUE(CharactorSelection::isPopupShow);
    // The frame drops from above to the centre in a second.
    EXPECT_GT(p->frame->getPosition().y, 1024);
    stage.advance(1.1);
    EXPECT_NEAR(p->frame->getPosition().x, 384, 1e-3);
    EXPECT_NEAR(p->frame->getPosition().y, 512, 1e-3);
}

TEST_F(TutorialTest, ContinueWithoutChoosingTakesTheBoyAndShowsStepTwo) {
    CharactorSelection* p = openPicker();
    ASSERT_NE(p, nullptr);
    // The boy is chosen from the start, so continuing without a tap on either head still stores a
    // valid avatar, 1.
    EXPECT_EQ(p->choice, 1);
    submit(p);
    EXPECT_EQ(picker(), nullptr);
    EXPECT_FALSE(CharactorSelection::isPopupShow);
    EXPECT_EQ(stage.store()->getIntegerForKey("charactors", 0), 1);
    // The choice has to arrive in two places: in the store for later maps and in the running map,
    // which builds its avatar from it at once.
    EXPECT_EQ(map->chosenAvatar, 1);
    ASSERT_NE(map->avatar, nullptr);
    EXPECT_EQ(map->avatar->getJsonFile(), "charactor/Boy.json");
    EXPECT_EQ(map->avatar->getLocalZOrder(), 6);
    expectStep(2, 4);
    // The map's own handle must point to the bubble that is really in the tree, since the map
    // later removes the bubble when the monster is tapped.
    EXPECT_EQ(map->tutorialLayer.get(), bubble());
    EXPECT_EQ(bubble()->talkingBubble->getScaleY(), -1);
    EXPECT_EQ(bubble()->textLabel->getScaleY(), -1);
    EXPECT_NE(map->tutorialWumb, nullptr);
    EXPECT_NE(map->tutorialHand, nullptr);
    // The log may hold other host calls, so it is searched for one exact match: the event name,
    // the choice as text and an empty third argument.
    bool sent = false;
    for (const auto& c : eng::JniBridge::callLog())
        if (c.method == "setEvent" && c.args == std::vector<eng::HostArg>{"charactor selection", "1", ""}) sent = true;
    EXPECT_TRUE(sent);

    // Step 2 swallows touches and stays until the monster is tapped.
    stage.tap(anywhere);
    stage.step();
    EXPECT_NE(bubble(), nullptr);
}

TEST_F(TutorialTest, ChoosingTheGirlRebuildsTheAvatar) {
    CharactorSelection* p = openPicker();
    ASSERT_NE(p, nullptr);
    // The heads sit on the dropping frame, so they are tapped only after it has come to rest.
    stage.advance(1.1);
    stage.tapNode(p->girlButton);
    // Each choice has to change both pictures, the chosen one to selected and the other back to
    // normal. Going girl, boy, girl covers both directions before the choice is submitted.
    EXPECT_EQ(p->choice, 2);
    EXPECT_EQ(picture(p->boyButton), "AVATAR/boy normal.png");
    EXPECT_EQ(picture(p->girlButton), "AVATAR/girl select.png");
    stage.tapNode(p->boyButton);
    EXPECT_EQ(p->choice, 1);
    EXPECT_EQ(picture(p->boyButton), "AVATAR/boy head select.png");
    EXPECT_EQ(picture(p->girlButton), "AVATAR/girl normal.png");
    stage.tapNode(p->girlButton);
    submit(p);
    EXPECT_EQ(stage.store()->getIntegerForKey("charactors", 0), 2);
    ASSERT_NE(map->avatar, nullptr);
    EXPECT_EQ(map->avatar->getJsonFile(), "charactor/girl.json");
    // Exactly one skeleton under the map means that the girl took the place of any earlier avatar
    // and was not added beside it.
    EXPECT_EQ(stage.findAllType<eng::SkeletonAnimation>(map).size(), 1u);
}

TEST_F(TutorialTest, TheBottomBarIsIdleWhileThePickerIsOpen) {
    ASSERT_NE(openPicker(), nullptr);
    // Taken before the calls, because a bar button that works changes its icon; the game zone
    // icon, for example, grows to 1.2. Unchanged values show that the handlers returned before
    // touching anything.
    const eng::Vec2 shopIconPlace = map->shopIcon->getPosition();
    const float gameZoneScale = map->gameZoneIcon->getScale();
    // The handlers are called directly, not tapped. A tap could be stopped by the picker on its
    // way, and the test would then say nothing about the handlers themselves.
    map->btnShopCall(map->shopButton);
    map->m_button_call(map->gameZoneButton);
    map->Inventory_button_call(map->collectionButton);
    map->btnSpinCall(map->spinButton);
    stage.step();
    EXPECT_EQ(stage.findType<Shop>(), nullptr);
    EXPECT_FALSE(Shop::isLayerCreated);
    EXPECT_EQ(map->collectionLayer.get(), nullptr);
    EXPECT_EQ(map->spinPopup.get(), nullptr);
    EXPECT_EQ(map->gameZoneIcon->getScale(), gameZoneScale);
    EXPECT_EQ(map->shopIcon->getPosition(), shopIconPlace);

    // After continue the bar works again.
    submit(picker());
    // The same direct call as before, so the only difference is that the picker has been closed.
    map->btnShopCall(map->shopButton);
    stage.step();
    EXPECT_TRUE(Shop::isLayerCreated);
}

TEST_F(TutorialTest, APickerGoneWithItsMapLeavesTheNextMapsBottomBarWorking) {
    // The picker is left open on purpose: it goes away with its scene and never runs its continue
    // path, so the static popup flag must be cleared in another way.
    ASSERT_NE(openPicker(), nullptr);
    // Without this the next map would show a tour bubble, which could take the tap on the game
    // zone button.
    eng::test::markTutorialShown();
    map = stage.runMap();  // the scene and the picker on it are replaced, not continued
    stage.step();
    ASSERT_EQ(picker(), nullptr);
    // A real tap this time, so both the way of the touch to the button and the handler behind it
    // are covered.
    stage.tapNode(map->gameZoneButton);
    stage.step();
    EXPECT_TRUE(map->gameZoneLayer);
}

TEST_F(TutorialTest, TheTutorialMonsterOpensTheTutorialCatch) {
    submit(openPicker());
    ASSERT_NE(map->tutorialWumb, nullptr);
    stage.tapNode(map->tutorialWumb);
    stage.step();
    // The tutorial catch starts with three balls, and the stored number and the label on the map
    // must agree.
    EXPECT_EQ(stage.store()->getIntegerForKey("numberOfBalls", 0), 3);
    EXPECT_EQ(map->ballCountLabel->getString(), "3");
    ASSERT_NE(map->catchLayer.get(), nullptr);
    EXPECT_EQ(map->getChildByTag(MapLayer::TAG_CATCH_LAYER), map->catchLayer.get());
    EXPECT_EQ(map->catchLayer->getLocalZOrder(), 5);
    EXPECT_TRUE(WumbletHitLayer::islayerCreated);
    // The avatar drops from z 6 to 0, which puts it beneath the catch layer at 5; at its old place
    // it would be drawn over the catch.
    EXPECT_EQ(map->avatar->getLocalZOrder(), 0);
    // The monster, its hand and the bubble belong together: the tap has to remove all three and
    // clear the map's handles to them.
    EXPECT_EQ(map->tutorialWumb, nullptr);
    EXPECT_EQ(map->tutorialHand, nullptr);
    EXPECT_EQ(map->tutorialLayer.get(), nullptr);
    EXPECT_TRUE(bubbles().empty());
}

TEST_F(TutorialTest, StepOneShownAndStepThreeNotShowsStepThreeAtTheNextMap) {
    // Only step 1 is marked. Step 3 appears although step 2 was never recorded, so a player who
    // left in the middle still gets the rest of the tour.
    stage.store()->setBoolForKey("key_tutorial1", true);
    map = stage.runMap();
    expectStep(3, 7);
    EXPECT_EQ(bubble()->panel->getOpacity(), 120);
    stage.tap(anywhere);
    stage.step();
    EXPECT_TRUE(bubbles().empty());
    // A touch closes this bubble as it does step 1, but here no picker may follow.
    EXPECT_EQ(picker(), nullptr);

    // Every step shown: the next map has no bubble, and a catch's unlock call adds none.
    map = stage.runMap();
    stage.step();
    map->unLockMapLayer();
    EXPECT_TRUE(bubbles().empty());
}

TEST_F(TutorialTest, LevelTwoShowsStepFourOnceAndItsButtonOpensTheGameZone) {
    for (const char* key : {"key_tutorial1", "key_tutorial2", "key_tutorial3"}) stage.store()->setBoolForKey(key, true);
    map = stage.runMap();
    EXPECT_TRUE(bubbles().empty());
    // Five points are enough for level two. The map showed no bubble when it opened, so it is the
    // refresh of the progress bar that brings step 4.
    stage.store()->setIntegerForKey("scoreincrease", 5);
    map->updateWumbProgressBar();
    expectStep(4, 7);
    TutorialLayer* b = bubble();
    EXPECT_TRUE(b->thinkingFigure->isFlippedX());

    // Touches elsewhere are swallowed and leave it.
    stage.tap(anywhere);
    stage.step();
    ASSERT_EQ(bubble(), b);
    // A second refresh while the bubble is open must not stack another one on it.
    map->updateWumbProgressBar();
    EXPECT_EQ(bubbles().size(), 1u);

    // The button is found by its type, and only inside the bubble's subtree, so the map's own
    // image buttons cannot be picked by mistake.
    auto* button = stage.find([](const eng::Node* n) { return dynamic_cast<const eng::MenuItemImage*>(n) != nullptr; }, b);
    ASSERT_NE(button, nullptr);
    stage.clearLog();
    stage.tapNode(button);
    stage.step();
    EXPECT_TRUE(bubbles().empty());
    const std::vector<GameZoneLayer*> zones = stage.findAllType<GameZoneLayer>();
    // One zone only, held by the map and parented to it: the bubble's button must lead to the same
    // state as the map's own game zone button, enlarged icon included.
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0]->getParent(), map);
    EXPECT_EQ(map->gameZoneLayer.get(), zones[0]);
    EXPECT_NEAR(map->gameZoneIcon->getScale(), 1.2f, 1e-5);
    // Shown once: neither the next refresh nor the next map brings the bubble back.
    map->updateWumbProgressBar();
    EXPECT_TRUE(bubbles().empty());
    map = stage.runMap();
    stage.step();
    EXPECT_TRUE(bubbles().empty());
}
