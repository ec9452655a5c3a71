// The energy popup on the real map: opened once by an empty bar, the bottle and video paths, every
// way out leaving the map able to open it again, all through taps on the real dispatch.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/Common.h"
#include "app/GameApplication.h"
#include "app/HostCallbacks.h"
#include "app/TouchBackdrop.h"
#include "engine/jni_bridge.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/progress.h"
#include "hub/HealthPopup.h"
#include "hub/MapLayer.h"
#include "support/map_stage.h"
#include "support/stage.h"

using eng::JniBridge;

namespace {

// The stage takes its options when it is constructed, so the fixture passes this result in a
// member initialiser.
eng::test::StageOptions withAssets() {
    eng::test::StageOptions o;
    o.assets = true;
    return o;
}

// Counts log entries whose method name matches exactly. The log is emptied in the fixture's
// constructor, so the number covers the calls made since then, the map's start included.
size_t hostCalls(const std::string& method) {
    const auto log = JniBridge::callLog();
    return size_t(std::count_if(log.begin(), log.end(), [&](const eng::HostCall& c) { return c.method == method; }));
}

// Runs the real map scene for each test and watches the popup from two sides: the node tree, and
// the map's own pointer and flag. Tests drive it by touches and by simulated seconds, and compare
// the bar, the stored bottle count and the bottle label.
class HealthPopupTest : public testing::Test {
protected:
    // Away from the centre (where revealed map items sit) and from both bars.
    const eng::Vec2 walkPoint{700, 600};

    // Members are initialised before this body runs, so the stage already exists when the host is
    // reset and the call log emptied.
    HealthPopupTest() {
        eng::InProcessHost::reset();
        JniBridge::clearCallLog();
    }
    ~HealthPopupTest() override { eng::InProcessHost::reset(); }

    // The search folders and the tutorial mark are set before the map scene is created, so the map
    // starts with both in place.
    void SetUp() override {
        eng::FileUtils::getInstance()->setSearchPaths(GameApplication::searchFolders());
        eng::test::markTutorialShown();
        stage.run(MapLayer::createScene());
        // The cast gives null both when the tag is absent and when it belongs to another type, and
        // the assertion stops the test in either case. The pointer is not owning: it belongs to
        // the running scene, and the test that runs another scene does not use it again.
        map = dynamic_cast<MapLayer*>(stage.scene()->getChildByTag(MapLayer::TAG_MAP_LAYER));
        ASSERT_NE(map, nullptr);
        // The timings below start from a full bar: 80 s of walking must leave some energy and 91 s
        // must leave none.
        ASSERT_EQ(map->healthBar->getPercentage(), 100);
    }

    float bar() const { return map->healthBar->getPercentage(); }
    // Reads the stored count, with 0 for a missing key. The label on the map is compared
    // separately, because a test can write the store without the label following.
    int bottles() const { return stage.store()->getIntegerForKey("numberOfhBotels", 0); }
    // Looks among the map's direct children by tag, while popupCount searches the stage by type. A
    // second popup, or one hung elsewhere, therefore shows up in the count even when this lookup
    // finds the expected one.
    HealthPopup* popupOnMap() const { return dynamic_cast<HealthPopup*>(map->getChildByTag(MapLayer::TAG_HEALTH_POPUP)); }
    size_t popupCount() const { return stage.findAllType<HealthPopup>().size(); }

    /// Walks with a held finger until the bar is empty, then lifts it; returns the popup.
    HealthPopup* walkUntilEmpty() {
        // The finger stays down during the whole loop, since the bar drains while walking.
        // Starting from 100 takes about 90 s and from 30 about 27 s, so the limit of 100
        // one-second steps covers both and still ends the loop if the bar fails to drain. The
        // result is null when no popup opened.
        stage.touchDown(walkPoint);
        stage.step();
        for (int s = 0; s < 100 && bar() > 0; ++s) stage.advance(1);
        // The extra half second passes with the finger still held on an empty bar. Lifting it
        // afterwards starts the refill, so callers receive a bar slightly above zero.
        stage.advance(0.5);
        stage.touchUp(walkPoint);
        stage.step();
        return popupOnMap();
    }

    // Runs one frame, then checks the tree, the map's pointer, its flag and the count by type. A
    // popup that left the tree while the map still took it as shown would fail here, and that
    // state is what could stop the next empty bar from opening it.
    void expectClosed(const char* how) {
        SCOPED_TRACE(how);
        stage.step();
        EXPECT_EQ(map->getChildByTag(MapLayer::TAG_HEALTH_POPUP), nullptr);
        EXPECT_EQ(map->healthPopup.get(), nullptr);
        EXPECT_FALSE(map->isHealthPopupShown);
        EXPECT_EQ(popupCount(), 0u);
    }

    eng::test::Stage stage{withAssets()};
    MapLayer* map = nullptr;
};

TEST_F(HealthPopupTest, AnEmptyBarOpensThePopupOnceAtTag103) {
    // After 80 of the 90 s about 11 percent remains, so there must be no popup yet. The next 11 s
    // cross zero with one second to spare.
    stage.touchDown(walkPoint);
    stage.step();
    stage.advance(80);
    EXPECT_GT(bar(), 0);
    EXPECT_EQ(popupOnMap(), nullptr);
    stage.advance(11);  // a full bar lasts 90 s of walking
    EXPECT_EQ(bar(), 0);
    HealthPopup* popup = popupOnMap();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 3);
    EXPECT_EQ(map->healthPopup.get(), popup);
    EXPECT_TRUE(map->isHealthPopupShown);
    // The empty bar is seen on many more frames during these 5 s, and the count must stay at one.
    stage.advance(5);  // still holding on an empty bar
    EXPECT_EQ(popupCount(), 1u);
    stage.touchUp(walkPoint);
    stage.step();

    // The first view: the panel on the swallowing backdrop and the three choices.
    ASSERT_NE(popup->backdrop, nullptr);
    EXPECT_EQ(popup->popupFrame->getParent(), popup->backdrop);
    EXPECT_EQ(popup->popupFrame->getFileName(), "AVATAR/frame.png");
    ASSERT_NE(popup->avatarBubble, nullptr);
    EXPECT_EQ(popup->avatarBubble->getFileName(), "wumbShop/boy think bubble sad.png");
    // The search starts at the popup and goes by text, so a label elsewhere on the map cannot
    // satisfy it.
    EXPECT_NE(stage.find([](const eng::Node* n) {
                  auto* l = dynamic_cast<const eng::Label*>(n);
                  return l && l->getString() == "OUT OF ENERGY";
              }, popup),
              nullptr);
    for (eng::MenuItemImage* b : {popup->skipButton, popup->oneBottleButton, popup->threeBottleButton})
        ASSERT_NE(b, nullptr);
}

TEST_F(HealthPopupTest, TheAvatarChoiceSelectsTheBubble) {
    const struct {
        int choice;
        const char* bubble;  // null: none
    } cases[] = {{1, "wumbShop/boy think bubble sad.png"}, {2, "wumbShop/girl think bubble 02.png"}, {3, nullptr}, {0, nullptr}};
    // The choice is stored before create(), and the popup is inspected without being added to a
    // scene. The values 3 and 0 check that a choice with neither picture leaves the bubble null.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        stage.store()->setIntegerForKey("charactors", c.choice);
        HealthPopup* popup = HealthPopup::create();
        ASSERT_NE(popup, nullptr);
        if (c.bubble) {
            ASSERT_NE(popup->avatarBubble, nullptr);
            EXPECT_EQ(popup->avatarBubble->getFileName(), c.bubble);
        } else {
            EXPECT_EQ(popup->avatarBubble, nullptr);
        }
    }
}

TEST_F(HealthPopupTest, TheBottlePathsSetTheBarAndTheCount) {
    enum class Shows { Nothing, RewardOffer, Shortage };
    // The cases run in order on one map, each starting with the bar the last one left. Two bottles
    // are one short for the three-bottle button, so nothing is taken; three give a full bar and
    // leave none. One bottle from five leaves four and sets the bar to 30.
    const struct {
        int owned;
        bool three;
        Shows shows;
        int left;
        float barAfter;  // only when the popup closes
    } cases[] = {
        {0, false, Shows::RewardOffer, 0, 0},
        {1, true, Shows::Shortage, 1, 0},
        {2, true, Shows::Shortage, 2, 0},
        {3, true, Shows::Nothing, 0, 100},
        {1, false, Shows::Nothing, 0, 30},
        {5, false, Shows::Nothing, 4, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.owned << (c.three ? " bottles, three-bottle tap" : " bottles, one-bottle tap"));
        stage.store()->setIntegerForKey("numberOfhBotels", c.owned);
        HealthPopup* popup = walkUntilEmpty();
        ASSERT_NE(popup, nullptr);
        // The test wrote the store directly, so the label may not equal the owned count at this
        // point. Its text is kept to show that a message leaves it alone, whereas a drink rewrites
        // it with the remaining count.
        const std::string shownBefore = map->bottleCountLabel->getString();
        stage.tapNode(c.three ? popup->threeBottleButton : popup->oneBottleButton);
        EXPECT_EQ(bottles(), c.left);
        EXPECT_EQ(map->bottleCountLabel->getString(), c.shows == Shows::Nothing ? std::to_string(c.left) : shownBefore)
            << "the label changes only with a drink";
        if (c.shows == Shows::Nothing) {
            EXPECT_EQ(bar(), c.barAfter);
            expectClosed("drink");
            continue;
        }
        // A message replaced the first view; the popup keeps its tag.
        ASSERT_EQ(popupOnMap(), popup);
        EXPECT_EQ(popup->backdrop, nullptr);
        EXPECT_EQ(stage.find([](const eng::Node* n) {
                      auto* s = dynamic_cast<const eng::Sprite*>(n);
                      return s && s->getFileName() == "AVATAR/frame.png";
                  }, popup),
                  nullptr)
            << "the first view is gone";
        // The two messages live in separate fields, and the reward button picture searched for
        // below tells the offer from the shortage.
        TouchColor* message = c.shows == Shows::RewardOffer ? popup->oneBottleMessage : popup->threeBottleMessage;
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getParent(), popup);
        EXPECT_EQ(message->getLocalZOrder(), 20);
        const bool offersVideo = stage.find([](const eng::Node* n) {
            auto* s = dynamic_cast<const eng::Sprite*>(n);
            return s && s->getFileName() == "reward_button.png";
        }, message) != nullptr;
        EXPECT_EQ(offersVideo, c.shows == Shows::RewardOffer);
        EXPECT_LT(bar(), 30) << "the bar refills slowly from empty and nothing was drunk";
        // Close the message with its cross once the panel has dropped in.
        stage.advance(1.2);
        // The cross is recognised by the picture of its normal image, with a guard for nodes that
        // are not menu items. The static cast keeps a null result null, so the assertion after it
        // still works.
        auto* cross = static_cast<eng::MenuItemImage*>(stage.find([](const eng::Node* n) {
            auto* b = dynamic_cast<const eng::MenuItemImage*>(n);
            auto* pic = b ? dynamic_cast<const eng::Sprite*>(b->getNormalImage()) : nullptr;
            return pic && pic->getFileName() == "graphic/cross button.png";
        }, message));
        ASSERT_NE(cross, nullptr);
        // Measured after the 1.2 s wait, because the bar is refilling meanwhile. At 100 percent in
        // 360 s it gains about 0.28 a second, so the tolerance of 0.5 allows for the frames of the
        // tap but not for a drink.
        const float before = bar();
        stage.tapNode(cross);
        EXPECT_EQ(bottles(), c.left);
        EXPECT_NEAR(bar(), before, 0.5f) << "closing keeps the bar";
        expectClosed("message cross");
    }
}

TEST_F(HealthPopupTest, AfterADrinkTheBarWaitsForTheNextTouch) {
    stage.store()->setIntegerForKey("numberOfhBotels", 1);
    HealthPopup* popup = walkUntilEmpty();
    ASSERT_NE(popup, nullptr);
    // Three seconds of refill add about 0.8 percent. The drink must then give exactly 30, which
    // shows that it sets the bar instead of adding to it.
    stage.advance(3);  // the refill started at the release
    EXPECT_GT(bar(), 0);
    stage.tapNode(popup->oneBottleButton);
    EXPECT_EQ(bar(), 30);
    // A running refill would add about 5.6 percent in 20 s, enough to break the exact comparison.
    stage.advance(20);
    EXPECT_EQ(bar(), 30) << "no refill runs until the next release";
    // Releasing this tap starts the refill again. In 36 s it adds a tenth of the bar, from 30 to
    // about 40, and the tolerance covers the short walk of the tap.
    stage.tap(walkPoint);
    stage.advance(36);  // an empty bar refills in 360 s
    EXPECT_NEAR(bar(), 40, 1);
}

TEST_F(HealthPopupTest, ACompletedRewardVideoGivesThirtyPercentAndNoBottle) {
    // From the reward offer: the reward button asks the host for the video.
    HealthPopup* popup = walkUntilEmpty();
    ASSERT_NE(popup, nullptr);
    // No bottles were stored, so this tap leads to the reward offer and not to a drink.
    stage.tapNode(popup->oneBottleButton);
    ASSERT_NE(popup->oneBottleMessage, nullptr);
    stage.advance(1.2);
    auto* reward = static_cast<eng::MenuItemImage*>(stage.find([](const eng::Node* n) {
        auto* b = dynamic_cast<const eng::MenuItemImage*>(n);
        auto* pic = b ? dynamic_cast<const eng::Sprite*>(b->getNormalImage()) : nullptr;
        return pic && pic->getFileName() == "reward_button.png";
    }, popup->oneBottleMessage));
    ASSERT_NE(reward, nullptr);
    stage.tapNode(reward);
    EXPECT_EQ(hostCalls("showRewardedVideo"), 1u);
    EXPECT_EQ(popupOnMap(), popup) << "the popup waits for the video";
    // Called directly, this sets the bar before another frame runs. The 10 s below would show a
    // gain of nearly 3 percent if a refill had been left running.
    Common::onRewardVideoCompleted();
    EXPECT_EQ(bar(), 30);
    EXPECT_EQ(bottles(), 0);
    EXPECT_EQ(map->bottleCountLabel->getString(), "0");
    expectClosed("video from the message");
    stage.advance(10);
    EXPECT_EQ(bar(), 30);

    // From the first view, delivered by the host callback at the next frame.
    popup = walkUntilEmpty();
    ASSERT_NE(popup, nullptr);
    // Unlike the direct call above, this entry queues the work: the popup must survive until the
    // step and be gone after it.
    HostCallbacks::rewardVideoCompleted();
    EXPECT_EQ(popupOnMap(), popup) << "queued for the engine thread";
    stage.step();
    EXPECT_EQ(bar(), 30);
    EXPECT_EQ(bottles(), 0);
    expectClosed("video over the first view");
}

TEST_F(HealthPopupTest, EveryWayOutLetsTheNextEmptyBarOpenItAgain) {
    // The owned count steers each tap to the wanted exit: none for the reward offer, two for the
    // shortage, one or three for a drink. The two message exits call their close handlers directly
    // with a null sender after the panel has dropped in.
    const struct {
        const char* how;
        int owned;
        std::function<void(eng::test::Stage&, HealthPopup*)> leave;
    } exits[] = {
        {"skip", 0, [](eng::test::Stage& s, HealthPopup* p) { s.tapNode(p->skipButton); }},
        {"one bottle", 1, [](eng::test::Stage& s, HealthPopup* p) { s.tapNode(p->oneBottleButton); }},
        {"three bottles", 3, [](eng::test::Stage& s, HealthPopup* p) { s.tapNode(p->threeBottleButton); }},
        {"reward message closed", 0,
         [](eng::test::Stage& s, HealthPopup* p) {
             s.tapNode(p->oneBottleButton);
             s.advance(1.2);
             p->cencelBottleBtn(nullptr);
         }},
        {"shortage message closed", 2,
         [](eng::test::Stage& s, HealthPopup* p) {
             s.tapNode(p->threeBottleButton);
             s.advance(1.2);
             p->cencelThreeBtn(nullptr);
         }},
        {"video", 0, [](eng::test::Stage&, HealthPopup*) { Common::onRewardVideoCompleted(); }},
    };
    for (const auto& e : exits) {
        SCOPED_TRACE(e.how);
        stage.store()->setIntegerForKey("numberOfhBotels", e.owned);
        HealthPopup* popup = walkUntilEmpty();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popupCount(), 1u);
        e.leave(stage, popup);
        expectClosed(e.how);
    }
    // Each round of the loop proves that the exit before it allowed a new popup. This last walk
    // does the same for the final exit.
    ASSERT_NE(walkUntilEmpty(), nullptr);
    EXPECT_EQ(popupCount(), 1u);
}

TEST_F(HealthPopupTest, AloneInItsSceneThePopupClosesItself) {
    // Here the popup has no map above it, so closing must work without one. The old pointer is not
    // used after the tap; the scene is searched again by type.
    stage.run(HealthPopup::createScene());
    auto* popup = stage.findType<HealthPopup>();
    ASSERT_NE(popup, nullptr);
    stage.tapNode(popup->skipButton);
    EXPECT_EQ(stage.findType<HealthPopup>(), nullptr);
}

}  // namespace
