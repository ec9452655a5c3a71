// The collection overlay on the real map: opened and closed by the bottom bar and the back key,
// its cards and their counts, the layout of the scrolling grid, the profile panels and the
// analytics events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SoundController.h"
#include "app/TouchBackdrop.h"
#include "engine/audio.h"
#include "engine/jni_bridge.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/progress.h"
#include "engine/scroll_view.h"
#include "hub/InventryLayer.h"
#include "hub/Shop.h"
#include "hub/Spin.h"
#include "hub/WumbletHitLayer.h"
#include "support/map_stage.h"

using eng::JniBridge;
using eng::Vec2;

namespace {

// The stage member is built before the constructor body runs and destroyed after the destructor
// body. The call log therefore starts empty even if building the stage made host calls, and the
// host is reset while the stage still exists.
struct CollectionTest : ::testing::Test {
    CollectionTest() {
        eng::InProcessHost::reset();
        JniBridge::clearCallLog();
    }
    ~CollectionTest() override { eng::InProcessHost::reset(); }

    // The map is started here and not in the constructor because ASSERT_NE returns from the
    // function it stands in, which a constructor does not allow. A failure here also keeps the
    // test body from running.
    void SetUp() override {
        map = stage.runMap();
        ASSERT_NE(map, nullptr);
    }

    // The tests call this before open(), so that the count is already in the store when the cards
    // are built.
    void setCaught(int kind, int count) {
        stage.store()->setIntegerForKey(("key_wumblet_collect_" + std::to_string(kind)).c_str(), count);
    }

    /// Taps the bottom bar's collection button and returns the overlay it opened.
    InventryLayer* open() {
        stage.tapNode(map->collectionButton);
        InventryLayer* layer = map->collectionLayer.get();
        // Only EXPECT checks are possible in a function that returns a value, so a failed opening
        // comes back as null. Callers have to assert on the result before using it.
        EXPECT_NE(layer, nullptr);
        EXPECT_TRUE(InventryLayer::isLayerCreated);
        if (layer) {
            EXPECT_EQ(layer->getParent(), map);
            EXPECT_EQ(layer->getLocalZOrder(), 2);
        }
        return layer;
    }

    void expectClosed() {
        // One frame runs first, so that a removal completed during the next frame also counts as
        // closed. The flag, the map's pointer and the scene tree are then checked separately,
        // because each of them could go stale alone.
        stage.step();
        EXPECT_FALSE(InventryLayer::isLayerCreated);
        EXPECT_EQ(map->collectionLayer.get(), nullptr);
        EXPECT_EQ(stage.findType<InventryLayer>(), nullptr);
    }

    /// The card picture holding a kind's button.
    static eng::Node* cardOf(InventryLayer* layer, int kind) {
        // Kinds count from 1 and the vector from 0, so kind 15 is at index 14. The card is two
        // levels up because another node sits between it and its button. at() throws for a kind
        // outside the grid.
        return layer->cardButtons.at(size_t(kind - 1))->getParent()->getParent();
    }

    /// The progress frame below a kind's card (a sibling of the card in the scroll content).
    static eng::Node* progressOf(InventryLayer* layer, int kind) {
        const eng::Node* card = cardOf(layer, kind);
        // The frame is recognised only by its place, 115 units straight below the card. Moving it
        // in the layout makes this return null, and the offset here has to move with it.
        for (eng::Node* n : card->getParent()->getChildren())
            if (n != card && n->getPosition() == card->getPosition() - Vec2(0, 115)) return n;
        return nullptr;
    }

    eng::Label* labelIn(const eng::Node* root, const std::string& text) const {
        // The whole text has to match, so a search for "0/10" does not find "Exp level- 0/10". The
        // static_cast holds because the predicate accepts nothing but labels.
        return static_cast<eng::Label*>(stage.find(
            [&text](const eng::Node* n) {
                auto* l = dynamic_cast<const eng::Label*>(n);
                return l && l->getString() == text;
            },
            root));
    }

    /// The profile backdrops on the overlay (the grid's own backdrop is not one).
    static std::vector<TouchColor*> profiles(InventryLayer* layer) {
        std::vector<TouchColor*> out;
        // Only direct children are searched, and the grid's backdrop is left out because it is a
        // TouchColor too. Panels come out in the order of the layer's children.
        for (eng::Node* n : layer->getChildren())
            if (auto* t = dynamic_cast<TouchColor*>(n); t && t != layer->backdrop) out.push_back(t);
        return out;
    }

    static std::vector<std::vector<std::string>> events() {
        std::vector<std::vector<std::string>> out;
        for (const eng::HostCall& c : JniBridge::callLog()) {
            // Other host calls are skipped, so the tests can compare the complete list of
            // analytics events. Only the string field of each argument is kept.
            if (c.method != "setEvent") continue;
            std::vector<std::string> args;
            for (const eng::HostArg& a : c.args) args.push_back(a.s);
            out.push_back(args);
        }
        return out;
    }

    // y is a fraction of the button's height. An active icon sits at 0.8 and is enlarged, an
    // inactive one at 0.47: the collection icon goes from scale 1 to 1.2, the map icon from 1.2 to
    // 1.4.
    static void expectIcon(eng::Sprite* icon, eng::Node* button, float y, float scale) {
        EXPECT_FLOAT_EQ(icon->getPosition().x, 0.5f * button->getContentSize().width);
        EXPECT_FLOAT_EQ(icon->getPosition().y, y * button->getContentSize().height);
        EXPECT_FLOAT_EQ(icon->getScale(), scale);
    }

    eng::test::MapStage stage;
    MapLayer* map = nullptr;
};

// ---------------------------------------------------------------- opening and the cards

TEST_F(CollectionTest, TheButtonOpensOneOverlayWithEffectZeroAndTheOpenEvent) {
    // Sounds made while the map started are dropped, so the first effect recorded afterwards
    // belongs to the button press.
    eng::AudioEngine::getInstance()->clearCalls();
    InventryLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    const auto played = eng::AudioEngine::getInstance()->callsNamed("playEffect");
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front().file, SoundController::effectEntry(0).file);
    EXPECT_EQ(events(), (std::vector<std::vector<std::string>>{{"inventry", "open", ""}}));
    expectIcon(map->collectionIcon, map->collectionButton, 0.8f, 1.2f);
    EXPECT_EQ(layer->cardButtons.size(), 15u);
    for (int kind = 1; kind <= 15; ++kind) {
        SCOPED_TRACE(kind);
        eng::MenuItemImage* b = layer->cardButtons[size_t(kind - 1)];
        EXPECT_EQ(b->getTag(), kind);
        // The 0 is a fixed prefix and not padding: kind 1 uses "wumblet 01.png" and kind 15
        // "wumblet 015.png".
        EXPECT_NE(b->describe().find("graphic/wumblet 0" + std::to_string(kind) + ".png"), std::string::npos)
            << b->describe();
    }

    stage.tapNode(map->collectionButton);  // a second press while open builds nothing more
    EXPECT_EQ(map->collectionLayer.get(), layer);
    EXPECT_EQ(stage.findAllType<InventryLayer>().size(), 1u);
    // Still one event: the second press neither builds an overlay nor reports another opening.
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(CollectionTest, CardsShowCatchesAgainstTheTargetCappedAtTheTarget) {
    setCaught(1, 12);  // past the target
    setCaught(2, 15);  // exactly the target
    setCaught(3, 5);   // a fifth of 25
    setCaught(6, 1);   // 100 / 96 rounds down to 1 %
    struct Case {
        int kind;
        const char* text;
        float percent;
    };
    // The cap applies to the text as well as the bar: kind 1 has 12 catches stored and reads
    // 10/10. Kinds 4 and 13 have nothing stored and count as 0.
    const Case cases[] = {{1, "10/10", 100}, {2, "15/15", 100}, {3, "5/25", 20},
                          {4, "0/28", 0},    {6, "1/96", 1},    {13, "0/100", 0}};
    InventryLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        eng::Node* frame = progressOf(layer, c.kind);
        ASSERT_NE(frame, nullptr);
        auto* bar = stage.findType<eng::ProgressTimer>(frame);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getType(), eng::ProgressTimer::Type::BAR);
        // Midpoint (0, 0) with change rate (1, 0) makes the bar grow from its left edge to the
        // right at full height.
        EXPECT_EQ(bar->getMidpoint(), Vec2(0, 0));
        EXPECT_EQ(bar->getBarChangeRate(), Vec2(1, 0));
        EXPECT_FLOAT_EQ(bar->getPercentage(), c.percent);
        auto* text = stage.findType<eng::Label>(frame);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), c.text);
    }
}

TEST_F(CollectionTest, AStoreWithoutCatchesShowsEmptyBarsEverywhere) {
    InventryLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    // The search starts at the overlay, so progress bars elsewhere on the map are not counted; one
    // per card is expected.
    const auto bars = stage.findAllType<eng::ProgressTimer>(layer);
    EXPECT_EQ(bars.size(), 15u);
    for (eng::ProgressTimer* bar : bars) EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
    EXPECT_EQ(stage.findType<eng::Label>(progressOf(layer, 1))->getString(), "0/10");
}

TEST_F(CollectionTest, TheOverlayIsRebuiltOnEachOpeningWithCurrentCounts) {
    InventryLayer* first = open();
    ASSERT_NE(first, nullptr);
    stage.tapNode(map->mapButton);
    expectClosed();
    // The count changes while no overlay exists. The second overlay can show 4/10 only if it reads
    // the store again.
    setCaught(1, 4);
    InventryLayer* second = open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(stage.findType<eng::Label>(progressOf(second, 1))->getString(), "4/10");
    // Two openings and one closing give two events, so closing reports nothing.
    EXPECT_EQ(events().size(), 2u);
}

// ---------------------------------------------------------------- layout and scrolling

TEST_F(CollectionTest, RowsReadOneToFifteenFromTheTopAndTheScrollStartsAtItsTop) {
    InventryLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    const eng::Size win = stage.director()->getWinSize();
    const float width = cardOf(layer, 1)->getContentSize().width;
    // The middle column is centred on the window and the outer ones stand 1.1 card widths to
    // either side, which leaves a gap of a tenth of a card.
    const float xs[3] = {win.width / 2 - 1.1f * width, win.width / 2, win.width / 2 + 1.1f * width};
    for (int kind = 1; kind <= 15; ++kind) {
        SCOPED_TRACE(kind);
        const int rowFromTop = (kind - 1) / 3;  // 0 is the top row
        const Vec2 p = cardOf(layer, kind)->getPosition();
        EXPECT_NEAR(p.x, xs[(kind - 1) % 3], 1e-3);
        // Rows are 0.26 of the window height apart, measured from the bottom of the content. With
        // a height of 1024, kind 1 (row 0) is at 0.26 * 5 * 1024 = 1331.2 and kind 15 (row 4) at
        // 266.24.
        EXPECT_NEAR(p.y, 0.26f * float(5 - rowFromTop) * win.height, 1e-3);
    }

    eng::ScrollView* view = layer->scrollView;
    EXPECT_EQ(view->getDirection(), eng::ScrollView::Direction::VERTICAL);
    EXPECT_EQ(view->getViewSize(), eng::Size(win.width, 0.93f * win.height));
    EXPECT_EQ(view->getContainerSize(), eng::Size(win.width, 1480));
    // A negative offset pulls the content down until its top shows. With a height of 1024 it is
    // 1024 - 80 - 1480 = -536, which puts the content's top edge at 944, near the top of the
    // 952.32 high view.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, win.height - 80 - 1480));
    // The top row is on screen at the start, the bottom row below the view.
    const eng::Rect shown = view->getViewRectInWorld();
    for (int kind : {1, 2, 3}) EXPECT_TRUE(shown.containsPoint(stage.worldCenter(layer->cardButtons[kind - 1])));
    for (int kind : {13, 14, 15})
        EXPECT_FALSE(shown.containsPoint(stage.worldCenter(layer->cardButtons[kind - 1])));
}

// ---------------------------------------------------------------- profile panels

TEST_F(CollectionTest, TheProfileOfACaughtKindShowsItsUncappedExperience) {
    setCaught(1, 12);
    InventryLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    // Drops the event sent by opening, so that the list compared below holds only the profile's
    // event.
    JniBridge::clearCallLog();
    stage.tapNode(layer->cardButtons[0]);
    ASSERT_EQ(profiles(layer).size(), 1u);
    TouchColor* profile = profiles(layer).front();
    EXPECT_EQ(layer->profileBackdrop.get(), profile);
    for (const char* text : {"Wumb Spoony", "Exp level- 12/10", "Speed- 10km/H", "Weight- 5.00", "FIGHTER"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(labelIn(profile, text), nullptr);
    }
    auto* bar = stage.findType<eng::ProgressTimer>(profile);
    ASSERT_NE(bar, nullptr);
    // The bar stops at 100 although 12 of 10 would be 120. The label and the event keep the real
    // count of 12, unlike the card, which caps its text.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    EXPECT_EQ(events(), (std::vector<std::vector<std::string>>{{"inventry profile", "Wumb Spoony", "12"}}));
}

TEST_F(CollectionTest, SnowBatShowsItsWeightWithTwoDecimalsAndItsSpeed) {
    setCaught(8, 9);
    InventryLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    JniBridge::clearCallLog();
    stage.tapNode(layer->cardButtons[7]);
    ASSERT_EQ(profiles(layer).size(), 1u);
    TouchColor* profile = profiles(layer).front();
    for (const char* text : {"Snow bat", "Weight- 2.15", "Speed- 60km/H", "Exp level- 9/45"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(labelIn(profile, text), nullptr);
    }
    // 9 of 45 catches are 20 %.
    EXPECT_FLOAT_EQ(stage.findType<eng::ProgressTimer>(profile)->getPercentage(), 20);
    EXPECT_EQ(events(), (std::vector<std::vector<std::string>>{{"inventry profile", "Snow bat", "9"}}));
}

TEST_F(CollectionTest, EveryKindsProfileCarriesItsRowOfTheTable) {
    struct Row {
        const char* name;
        int target, speed;
        const char* weight;
    };
    // Index 0 is kind 1. Targets do not rise steadily with the kind: kind 6 needs 96 and kind 7
    // only 40, so a row cannot be worked out from its neighbours.
    const Row table[15] = {
        {"Wumb Spoony", 10, 10, "5.00"},   {"Angry Spoony", 15, 20, "8.00"},  {"Cool Spoony", 25, 50, "9.00"},
        {"Rocker bat", 28, 40, "7.50"},    {"Jangli bat", 30, 45, "8.00"},    {"Mud/wumb", 96, 10, "60.00"},
        {"Gunda Bat", 40, 10, "9.00"},     {"Snow bat", 45, 60, "2.15"},      {"Electrica", 50, 35, "30.00"},
        {"Fish Hunger", 60, 25, "35.00"},  {"Dark Bat", 70, 45, "1.25"},      {"Hellowin Happy", 80, 30, "45.00"},
        {"Bat 404", 100, 80, "80.20"},     {"Butcher Bat", 90, 25, "42.60"},  {"Warrior Spoon", 85, 50, "35.50"},
    };
    InventryLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    for (int kind = 1; kind <= 15; ++kind) {
        SCOPED_TRACE(kind);
        const Row& r = table[kind - 1];
        // Calling the handler directly reaches the lower rows too, which start below the view and
        // would need scrolling before a tap.
        layer->CallByButtons(layer->cardButtons[size_t(kind - 1)]);
        TouchColor* profile = layer->profileBackdrop.get();
        ASSERT_NE(profile, nullptr);
        EXPECT_NE(labelIn(profile, r.name), nullptr);
        EXPECT_NE(labelIn(profile, "Exp level- 0/" + std::to_string(r.target)), nullptr);
        EXPECT_NE(labelIn(profile, "Speed- " + std::to_string(r.speed) + "km/H"), nullptr);
        EXPECT_NE(labelIn(profile, std::string("Weight- ") + r.weight), nullptr);
        // Closing each panel before the next one opens keeps them from piling up. The step after
        // the loop gives the last removal a frame before the panels are counted.
        layer->cencel_profile_button(profile);
    }
    stage.step();
    EXPECT_TRUE(profiles(layer).empty());
}

TEST_F(CollectionTest, ASecondCardTapAddsAPanelAndTheCrossClosesTheTopOne) {
    InventryLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    stage.tapNode(layer->cardButtons[0]);
    ASSERT_EQ(profiles(layer).size(), 1u);
    TouchColor* first = profiles(layer).front();

    // The open panel swallows taps: the card under it no longer answers.
    stage.tapNode(layer->cardButtons[1]);
    EXPECT_EQ(profiles(layer).size(), 1u);

    // The direct call goes past the touch handling that stopped the tap above, so a second panel
    // is stacked on the first.
    layer->CallByButtons(layer->cardButtons[1]);
    ASSERT_EQ(profiles(layer).size(), 2u);
    // profileBackdrop follows the newest panel.
    TouchColor* second = layer->profileBackdrop.get();
    ASSERT_NE(second, first);
    EXPECT_NE(labelIn(second, "Angry Spoony"), nullptr);

    // Finds a panel's cross by its picture name. The search is limited to the given panel because
    // both open panels have such a button.
    auto crossOf = [this](TouchColor* profile) {
        return static_cast<eng::MenuItemImage*>(stage.find(
            [](const eng::Node* n) {
                auto* b = dynamic_cast<const eng::MenuItemImage*>(n);
                return b && b->describe().find("graphic/cross button.png") != std::string::npos;
            },
            profile));
    };
    ASSERT_NE(crossOf(second), nullptr);
    stage.tapNode(crossOf(second));
    stage.step();
    ASSERT_EQ(profiles(layer).size(), 1u);
    EXPECT_EQ(profiles(layer).front(), first);
    // The pointer is cleared when the top panel closes and does not go back to the panel below.
    // The remaining one is still found among the layer's children, and its own cross still closes
    // it.
    EXPECT_EQ(layer->profileBackdrop.get(), nullptr);
    stage.tapNode(crossOf(first));
    stage.step();
    EXPECT_TRUE(profiles(layer).empty());
    EXPECT_TRUE(InventryLayer::isLayerCreated);  // the grid stays
}

TEST_F(CollectionTest, ACardTapWithoutAKindIsLoggedAndIgnored) {
    InventryLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    eng::Node stray;
    // 16 is the first tag past the last kind, 15.
    stray.setTag(16);
    layer->CallByButtons(&stray);
    // A null sender has to be ignored as well, without opening a panel.
    layer->CallByButtons(nullptr);
    EXPECT_TRUE(profiles(layer).empty());
    EXPECT_TRUE(stage.logged("collection: a card tap without a kind (16) is ignored"));
}

// ---------------------------------------------------------------- closing and touches

TEST_F(CollectionTest, EveryOtherBarButtonClosesIt) {
    // Pointers to members let one loop press a different button of the same map in each round.
    const struct {
        const char* name;
        eng::MenuItemImage* MapLayer::*button;
    } buttons[] = {{"map", &MapLayer::mapButton},
                   {"game zone", &MapLayer::gameZoneButton},
                   {"wheel", &MapLayer::spinButton},
                   {"shop", &MapLayer::shopButton}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        ASSERT_NE(open(), nullptr);
        stage.tapNode(map->*b.button);
        expectClosed();
        // This also closes the game zone after its round, so each open() starts from a map with no
        // overlay.
        stage.back();  // closes the wheel or the shop opened by the press, if any
        stage.step();
        EXPECT_FALSE(Spin::isLayerCreated);
        EXPECT_FALSE(Shop::isLayerCreated);
    }
    expectIcon(map->mapIcon, map->mapButton, 0.8f, 1.4f);
}

TEST_F(CollectionTest, TheBackKeyClosesItAndResetsTheIcons) {
    ASSERT_NE(open(), nullptr);
    // Opening the collection moves the highlight: the map icon drops to its inactive place and
    // size until the overlay closes.
    expectIcon(map->mapIcon, map->mapButton, 0.47f, 1.2f);
    stage.back();
    expectClosed();
    expectIcon(map->collectionIcon, map->collectionButton, 0.47f, 1);
    expectIcon(map->mapIcon, map->mapButton, 0.8f, 1.4f);

    // Nothing open: the key changes nothing.
    map->collectionIcon->setScale(2);
    // A scale of 2 is one the icon reset never sets, so finding it unchanged shows that the key
    // did not run the reset.
    stage.back();
    stage.step();
    EXPECT_FLOAT_EQ(map->collectionIcon->getScale(), 2);
}

TEST_F(CollectionTest, TheBackKeyClosesTheCollectionBeforeTheCatchLayer) {
    ASSERT_NE(open(), nullptr);
    stage.store()->setIntegerForKey("numberOfBalls", 3);
    auto* monster = eng::MenuItemImage::create("graphic/wumblet 01.png", "graphic/wumblet 01.png");
    monster->setTag(1);
    map->addChild(eng::Menu::create(monster), 200);  // a monster on the map sits in its own menu
    // The handler is called directly while the collection is open, which leaves both layers
    // standing for the back key to choose between.
    map->Wumb_call(monster);
    stage.step();
    WumbletHitLayer* catchLayer = map->catchLayer.get();
    ASSERT_NE(catchLayer, nullptr);
    ASSERT_TRUE(WumbletHitLayer::islayerCreated);

    stage.back();
    expectClosed();
    // The first press must leave the very same catch layer in place; the second one removes it.
    EXPECT_EQ(map->catchLayer.get(), catchLayer);
    stage.back();
    stage.step();
    EXPECT_EQ(map->catchLayer.get(), nullptr);
}

TEST_F(CollectionTest, TheBackdropKeepsTheMapFromWalking) {
    InventryLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    const Vec2 start = map->mapScroll->getContentOffset();
    // The finger is held for a second at a point 100 to the right of the centre of a 768 wide
    // window. The half second after release leaves time for any movement to show.
    stage.touchDown(Vec2(484, 512));
    stage.advance(1.0);
    stage.touchUp(Vec2(484, 512));
    stage.advance(0.5);
    EXPECT_EQ(map->mapScroll->getContentOffset(), start);

    // Closed again, the same touch walks.
    stage.back();
    expectClosed();
    // This half is the control: it proves that the same touch does move the map, so the unchanged
    // offset above is due to the overlay.
    stage.touchDown(Vec2(484, 512));
    stage.advance(1.0);
    stage.touchUp(Vec2(484, 512));
    stage.advance(0.5);
    EXPECT_NE(map->mapScroll->getContentOffset(), start);
}

TEST(CollectionFlagTest, TheFlagFollowsConstructionBuildingAndDestruction) {
    eng::test::MapStage stage;
    // Construction alone must not raise the flag. The object never joins a scene, so it is deleted
    // by hand.
    auto* bare = new InventryLayer();
    EXPECT_FALSE(InventryLayer::isLayerCreated);
    delete bare;
    eng::Scene* scene = InventryLayer::createScene();
    EXPECT_TRUE(InventryLayer::isLayerCreated);
    EXPECT_NE(stage.findType<InventryLayer>(scene), nullptr);
    stage.run(scene);
    // Running an empty scene replaces the one holding the overlay. After one more frame the
    // overlay is destroyed, and its destruction has to clear the flag.
    stage.run(eng::Scene::create());
    stage.step();
    EXPECT_FALSE(InventryLayer::isLayerCreated);
}

}  // namespace
