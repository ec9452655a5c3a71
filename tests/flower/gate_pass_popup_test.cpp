// The gate-pass popup over a screen that owns a gate: its two pages from the stored friend
// lists, the tabs, choosing and sending, accepting passes (the fifth opens the gate), closing,
// and friends' photos, whose ids never reach outside the photo folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "flower/GateOwner.h"
#include "flower/GatePassItems.h"
#include "flower/GateUnlockMessagesPopuP.h"
#include "flower_stage.h"
#include "support/pictures.h"

using eng::Vec2;

namespace {

// The screen under the popup: counts its gate openings.
class GateScreen : public eng::Layer, public GateOwner {
public:
    static GateScreen* create() { return eng::createWith<GateScreen>(); }
    // The popup reaches its screen through the GateOwner interface. Counting the calls, instead of
    // setting a flag, lets a test tell one opening from two.
    void openGate() override { ++gatesOpened; }
    // The screen outlives the popups opened on it, so a test that loops over cases sets this back
    // to 0 itself.
    int gatesOpened = 0;
};

// The popup is opened as a child of a GateScreen, so that a gate opening has somewhere to arrive.
// Its input is two texts in the store, the requests and the gifted passes, and its results are
// read back from the store, the log and the screen's counter.
class GatePassPopupTest : public testing::Test {
protected:
    void SetUp() override {
        eng::Scene* scene = eng::Scene::create();
        screen = GateScreen::create();
        scene->addChild(screen);
        stage.run(scene);
    }
    // Both lists are written before the popup is created, because its rows are built from them.
    // Each is a comma-separated run of "id:name" entries. The step gives the popup one frame in
    // the running scene before a test looks at it.
    GateUnlockMessagesPopuP* open(const std::string& requests, const std::string& passes) {
        stage.store()->setStringForKey("map_unlock_request", requests);
        stage.store()->setStringForKey("gate_passes_gift", passes);
        GateUnlockMessagesPopuP* popup = GateUnlockMessagesPopuP::create();
        screen->addChild(popup, 5);
        stage.step();
        return popup;
    }
    // Turns fractions of the background's size into a position inside it, so the expected places
    // of the tab marker hold whatever size the picture has.
    Vec2 ofBackground(const GateUnlockMessagesPopuP* p, float fx, float fy) const {
        const eng::Size s = p->background->getContentSize();
        return {fx * s.width, fy * s.height};
    }
    static eng::Color3B shownColour(const eng::Label* l) { return l->getDisplayedColor(); }

    flower_test::FlowerStage stage;
    GateScreen* screen = nullptr;
};

TEST_F(GatePassPopupTest, EmptyListsHideTheirPagesAndGreyTheirTabs) {
    // A lone comma is what the popup itself stores when it clears a list, so it has to read as no
    // friends and not as two blank ones.
    for (const char* empty : {",", ""}) {
        SCOPED_TRACE(empty);
        GateUnlockMessagesPopuP* popup = open(empty, empty);
        EXPECT_TRUE(popup->helpItems.empty());
        EXPECT_TRUE(popup->passItems.empty());
        EXPECT_FALSE(popup->helpLayer->isVisible());
        EXPECT_FALSE(popup->passesLayer->isVisible());
        EXPECT_FALSE(popup->helpTab->isEnabled());
        EXPECT_FALSE(popup->passesTab->isEnabled());
        EXPECT_EQ(shownColour(popup->helpTabLabel), eng::Color3B(114, 114, 116));
        EXPECT_EQ(shownColour(popup->passesTabLabel), eng::Color3B(114, 114, 116));
        // With nothing to show on either page the marker rests at the help tab, 0.288 across. The
        // passes tab has it at 0.71.
        EXPECT_EQ(popup->tabMarker->getPosition(), ofBackground(popup, 0.288f, 0.79f));
        // The old popup is taken off and a frame passes before the next case opens its own on the
        // same screen.
        popup->removeFromParent();
        stage.step();
    }
}

TEST_F(GatePassPopupTest, RequestsShowFirstAndTheTabsSwitchPages) {
    GateUnlockMessagesPopuP* popup = open("101:Ann,102:Ben", "201:Dee");
    EXPECT_TRUE(GateUnlockMessagesPopuP::isMessagePopupOpen);
    ASSERT_EQ(popup->helpItems.size(), 2u);
    ASSERT_EQ(popup->passItems.size(), 1u);
    EXPECT_TRUE(popup->helpLayer->isVisible());
    EXPECT_FALSE(popup->passesLayer->isVisible());
    // The tab of the page on show has the pale text and the other tab the brown one. Both are
    // enabled here, so neither is grey.
    EXPECT_EQ(shownColour(popup->helpTabLabel), eng::Color3B(243, 246, 199));
    EXPECT_EQ(shownColour(popup->passesTabLabel), eng::Color3B(115, 37, 15));

    stage.tapNode(popup->passesTab);
    EXPECT_TRUE(popup->passesLayer->isVisible());
    EXPECT_FALSE(popup->helpLayer->isVisible());
    EXPECT_EQ(popup->tabMarker->getPosition(), ofBackground(popup, 0.71f, 0.79f));
    stage.tapNode(popup->helpTab);
    EXPECT_TRUE(popup->helpLayer->isVisible());
    EXPECT_FALSE(popup->passesLayer->isVisible());
    EXPECT_EQ(popup->tabMarker->getPosition(), ofBackground(popup, 0.288f, 0.79f));
}

TEST_F(GatePassPopupTest, OnlyPassesOpensOnThePassesPage) {
    // Without requests the help tab is disabled, so the popup has to start on the other page with
    // the marker already moved there.
    GateUnlockMessagesPopuP* popup = open(",", "201:Dee,202:Eli");
    EXPECT_FALSE(popup->helpTab->isEnabled());
    EXPECT_TRUE(popup->passesTab->isEnabled());
    EXPECT_TRUE(popup->passesLayer->isVisible());
    EXPECT_EQ(popup->tabMarker->getPosition(), ofBackground(popup, 0.71f, 0.79f));
}

TEST_F(GatePassPopupTest, RowsStackFromTheTopOfTheirScrollingList) {
    struct Case {
        int rows;
    };
    for (Case c : {Case{2}, Case{12}}) {
        SCOPED_TRACE(c.rows);
        std::string requests;
        // The text ends in a comma, for two rows "100:F0,101:F1,", and the row count checked below
        // shows that this adds no blank row.
        for (int i = 0; i < c.rows; ++i) requests += std::to_string(100 + i) + ":F" + std::to_string(i) + ",";
        GateUnlockMessagesPopuP* popup = open(requests, ",");
        ASSERT_EQ(popup->helpItems.size(), size_t(c.rows));
        // The search is kept to the help page, so a list on the passes page can't be picked up
        // instead.
        auto* scroll = stage.findType<eng::ScrollView>(popup->helpLayer);
        ASSERT_NE(scroll, nullptr);
        const eng::Size bg = popup->background->getContentSize();
        EXPECT_EQ(scroll->getViewSize(), eng::Size(0.88f * bg.width, 0.7f * bg.height));
        const float h = popup->helpItems[0]->getContentSize().height;
        const float view = scroll->getViewSize().height;
        // Each row takes 1.1 times its height, so 2 rows need 2.2 heights and 12 rows need 13.2.
        // The container is never shorter than the view, which keeps a short list hanging from the
        // top.
        const float content = std::max(view, 1.1f * h * float(c.rows));
        EXPECT_FLOAT_EQ(scroll->getContainerSize().height, content);

        // On screen the first row hangs 0.54 row heights below the view's top, each next 1.1 lower.
        const eng::Rect viewRect = scroll->getViewRectInWorld();
        for (int i : {0, 1}) {
            // The row's anchor point is taken in world coordinates, so the check covers the
            // container's scroll offset too. A list that opened scrolled to its bottom would fail
            // it.
            const Vec2 at = popup->helpItems[size_t(i)]->convertToWorldSpaceAR(Vec2());
            EXPECT_NEAR(at.y, viewRect.maxY() - 0.54f * h - 1.1f * h * float(i), 0.05f) << i;
            EXPECT_NEAR(at.x, viewRect.midX(), 0.05f);
        }
        popup->removeFromParent();
        stage.step();
    }
}

TEST_F(GatePassPopupTest, ChosenRequestsAreSentOnceAndThenTakeNoTaps) {
    GateUnlockMessagesPopuP* popup = open("101:Ann,102:Ben,103:Cy", ",");
    HelpFriendsItem* ann = popup->helpItems[0];
    HelpFriendsItem* cy = popup->helpItems[2];
    EXPECT_EQ(ann->getShownImage(), ann->getNormalImage());
    stage.tapNode(ann);
    stage.tapNode(cy);
    stage.tapNode(popup->helpItems[1]);
    stage.tapNode(popup->helpItems[1]);  // chosen and unchosen again
    EXPECT_EQ(ann->getShownImage(), ann->getSelectedImage());
    EXPECT_EQ(popup->helpItems[1]->getShownImage(), popup->helpItems[1]->getNormalImage());

    popup->sendGatePassClicked(nullptr);
    EXPECT_TRUE(stage.logged("Item user id :: 101 and Name :: Ann"));
    // The ids of the chosen rows are joined with commas. Ben's 102 is missing because his second
    // tap took the choice back.
    EXPECT_TRUE(stage.logged("To users :: 101,103"));
    EXPECT_TRUE(ann->sent && cy->sent);
    EXPECT_FALSE(popup->helpItems[1]->sent);
    EXPECT_FALSE(ann->isEnabled());
    EXPECT_EQ(ann->getShownImage(), ann->getDisabledImage());

    // The lines of the first send must not satisfy the checks of the second.
    stage.clearLog();
    // The handler is called directly because the row is disabled by now and a tap would not get to
    // it. This way the handler's own check for sent rows is exercised.
    popup->helpItemClicked(ann);  // a sent row ignores taps
    popup->sendGatePassClicked(nullptr);
    EXPECT_TRUE(stage.logged("To users :: "));
    // Sending leaves the stored requests as they were; the rows remember by themselves that they
    // were sent.
    EXPECT_EQ(stage.store()->getStringForKey("map_unlock_request", ""), "101:Ann,102:Ben,103:Cy");
}

TEST_F(GatePassPopupTest, AcceptingTheFifthPassOpensTheGateAndASixthDoesNot) {
    struct Case {
        const char* stored;
        int opened;
        const char* after;
    };
    // The gate opens when the total is exactly five. Three stored passes and the two gifts make 5,
    // so it opens and the stored list is emptied. Four and two make 6, so it stays shut and all
    // six ids are kept.
    for (Case c : {Case{"1,2,3", 1, ""}, Case{"1,2,3,4", 0, "1,2,3,4,201,202"}}) {
        SCOPED_TRACE(c.stored);
        screen->gatesOpened = 0;
        stage.store()->setStringForKey("accepted_gate_passes", c.stored);
        // Accepting closes the popup, so it is held by a weak pointer, which turns null once the
        // popup is gone and can be tested without touching freed memory.
        eng::Weak<GateUnlockMessagesPopuP> popup = open(",", "201:Dee,202:Eli");
        popup->acceptGatePassClicked(nullptr);
        stage.step();
        EXPECT_FALSE(popup);
        EXPECT_FALSE(GateUnlockMessagesPopuP::isMessagePopupOpen);
        EXPECT_EQ(screen->gatesOpened, c.opened);
        // The "?" would come back if the key were missing, so the first case proves that the list
        // was stored empty and not merely absent.
        EXPECT_EQ(stage.store()->getStringForKey("accepted_gate_passes", "?"), c.after);
        EXPECT_EQ(stage.store()->getStringForKey("gate_passes_gift", ""), ",");
    }
}

TEST_F(GatePassPopupTest, TheAcceptButtonAcceptsAndCloseClearsTheRequests) {
    GateUnlockMessagesPopuP* popup = open("101:Ann", "201:Dee");
    stage.tapNode(popup->passesTab);
    // The button has no member to reach it by, so it is found by its caption within the passes
    // page. The cast down is valid because the predicate accepts only nodes of that class, and a
    // failed search stays null for the assertion below.
    auto* accept = static_cast<CustomMenuItemImage*>(stage.find([](const eng::Node* n) {
        auto* b = dynamic_cast<const CustomMenuItemImage*>(n);
        return b && b->getCaption() && b->getCaption()->getString() == "Accept";
    }, popup->passesLayer));
    ASSERT_NE(accept, nullptr);
    stage.tapNode(accept);
    // This goes through a real tap on the button, and is given 0.4 s where the direct call in the
    // test above needed one step.
    stage.advance(0.4);
    EXPECT_EQ(stage.store()->getStringForKey("accepted_gate_passes", ""), "201");
    EXPECT_EQ(stage.findType<GateUnlockMessagesPopuP>(), nullptr);
    EXPECT_EQ(stage.store()->getStringForKey("map_unlock_request", ""), "101:Ann");  // only close clears it

    eng::Weak<GateUnlockMessagesPopuP> again = open("101:Ann", ",");
    again->closeBtnClicked(nullptr);
    stage.step();
    EXPECT_FALSE(again);
    EXPECT_EQ(stage.store()->getStringForKey("map_unlock_request", ""), ",");
}

TEST_F(GatePassPopupTest, TouchesAndTheBackKeyStopAtThePopup) {
    bool reached = false;
    // An item of 768 by 1024 centred at (384, 512) covers the area from (0, 0) to (768, 1024). It
    // would therefore take the tap at (30, 30) if the popup, which lies above it at order 5, let
    // the touch through.
    eng::MenuItem* behind = eng::MenuItem::create([&reached](eng::Ref*) { reached = true; });
    behind->setContentSize(eng::Size(768, 1024));
    behind->setPosition(384, 512);
    screen->addChild(eng::Menu::create(behind), 0);
    GateUnlockMessagesPopuP* popup = open("101:Ann", ",");
    stage.tap({30, 30});
    EXPECT_FALSE(reached);
    stage.back();
    // The same popup object is still there, so the back key neither closed it nor replaced it.
    EXPECT_EQ(stage.findType<GateUnlockMessagesPopuP>(), popup);
}

TEST_F(GatePassPopupTest, RowsShowTheFriendsNameAndPhotoOrTheDefault) {
    const std::string dir = eng::FileUtils::getInstance()->getWritablePath();
    auto writePhoto = [](const std::string& path) {
        const std::vector<uint8_t> bytes = eng::test::pngHeader(100, 100);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    // The photo folder, and a file just outside it that "../" would reach.
    std::filesystem::create_directories(dir + "photos");
    // The writable path now ends in "photos/", so an id of "../x" joined to it would name the
    // x.jpg one folder up.
    eng::FileUtils::getInstance()->setWritablePath(dir + "photos/");
    writePhoto(dir + "photos/friend8.jpg");
    // This file has to exist. Otherwise Eve's row would show the default photo simply because
    // nothing was found, and the refusal of her id would go untested.
    writePhoto(dir + "x.jpg");

    // Three kinds of entry: a plain id with a photo, an id that is also a path, and an entry with
    // no colon.
    GateUnlockMessagesPopuP* popup = open("friend8:Ann,../x:Eve,justAName", "friend8:Ann");
    ASSERT_EQ(popup->helpItems.size(), 3u);
    HelpFriendsItem* ann = popup->helpItems[0];
    EXPECT_EQ(ann->friendId, "friend8");
    EXPECT_EQ(ann->nameLabel->getString(), "Ann");
    EXPECT_EQ(ann->photo->getFileName(), dir + "photos/friend8.jpg");
    EXPECT_EQ(popup->passItems[0]->photo->getFileName(), dir + "photos/friend8.jpg");

    HelpFriendsItem* eve = popup->helpItems[1];
    EXPECT_EQ(eve->friendId, "../x");
    // The id itself is kept as it came; only its use as a file name is refused.
    EXPECT_EQ(eve->photo->getFileName(), "default_fb_photo.png");
    EXPECT_TRUE(stage.logged("Friend id not fit for a file name: \"../x\""));

    HelpFriendsItem* bad = popup->helpItems[2];
    // Without a colon the entry doesn't split into two parts, so neither id nor name is filled in.
    // It still gets a row, as the count of 3 above shows.
    EXPECT_EQ(bad->friendId, "");
    EXPECT_EQ(bad->friendName, "");
    EXPECT_EQ(bad->photo->getFileName(), "default_fb_photo.png");
    EXPECT_TRUE(stage.logged("Array length Is not 2"));
    EXPECT_TRUE(stage.logged("Array length Is 2"));

    // The photo fills 0.84 of its frame's height, inside the frame.
    const float frameH = ann->frame->getContentSize().height;
    EXPECT_NEAR(ann->photo->getContentSize().height * ann->photo->getScaleY(), 0.84f * frameH, 0.01f);
    EXPECT_EQ(ann->photo->getParent(), ann->frame);
    // The frame is scaled to 0.75 of the row's height. The photo is its child and is scaled with
    // it, so on the row it is 0.84 * 0.75 = 0.63 of the row's height.
    EXPECT_NEAR(ann->frame->getContentSize().height * ann->frame->getScaleY(), 0.75f * ann->getContentSize().height,
                0.01f);
}

}  // namespace
