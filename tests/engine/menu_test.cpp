/*
 * Checks how a menu turns touches into selection and activation of its items, and how image and
 * label items show their state. Most touch tests put a claiming backdrop behind the menu and share
 * one log, so a touch the menu refuses appears as "backdrop began" and one it takes appears as the
 * item's hooks in order. The usual path is selected on touch down, then unselected, activate and
 * callback on release. Later tests cover delayed activation, nesting, removal inside a callback,
 * pictures and captions.
 */
#include <gtest/gtest.h>

#include "engine/label.h"
#include "engine/menu.h"
#include "support/pictures.h"
#include "support/stage.h"

using namespace eng;

namespace {

using Log = std::vector<std::string>;

/// A plain 100 x 100 item that records its hooks and its callback.
class ProbeItem : public MenuItem {
public:
    // The callback captures the name by value, so it does not depend on the item. The centre
    // anchor puts the item 50 to each side of its position: at (200, 200) it covers 150 to 250 on
    // both axes.
    static ProbeItem* create(const std::string& name, Log* log, Vec2 position) {
        auto* item = new ProbeItem();
        item->initWithCallback([log, name](Ref*) { log->push_back(name + " callback"); });
        item->autorelease();
        item->setName(name);
        item->log_ = log;
        item->setContentSize(Size(100, 100));
        item->setPosition(position);
        return item;
    }
    void selected() override {
        MenuItem::selected();
        log_->push_back(getName() + " selected");
    }
    void unselected() override {
        MenuItem::unselected();
        log_->push_back(getName() + " unselected");
    }
    // Logs before calling the base, because the base runs the callback; the other way round,
    // "callback" would come before "activate".
    void activate() override {
        log_->push_back(getName() + " activate");
        MenuItem::activate();
    }
    Log* log_ = nullptr;
};

/// A full-window listener that claims every touch, standing for the screen behind a menu.
class Backdrop : public Node {
public:
    // Has no ended or cancelled callback, so a touch that reaches it leaves exactly one entry.
    static Backdrop* create(Log* log) {
        auto* b = new Backdrop();
        b->autorelease();
        b->setContentSize(Size(768, 1024));
        auto* l = TouchListener::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [log](Touch*, Event*) {
            log->push_back("backdrop began");
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addListenerWithNode(l, b);
        return b;
    }
};

struct MenuTest : ::testing::Test {
    test::Stage stage;
    test::PictureReset pictures;
    Log log;
    Scene* scene = nullptr;

    /// A scene with a backdrop under a menu at (0, 0) holding the given items.
    Menu* menuWith(std::vector<MenuItem*> items) {
        // Each call builds and runs a new scene. The backdrop is added before the menu at the same
        // z, so the menu is asked first.
        scene = Scene::create();
        scene->addChild(Backdrop::create(&log));
        Menu* menu = Menu::createWithArray(items);
        scene->addChild(menu);
        stage.run(scene);
        return menu;
    }
};

/// What a tap that the named item takes leaves in the log.
Log tapOn(const std::string& item) {
    // Unselected comes before activate, so the item already looks released when its callback runs.
    return {item + " selected", item + " unselected", item + " activate", item + " callback"};
}
}  // namespace

TEST_F(MenuTest, DefaultsAreAWindowSizedCascadingMenuAtTheOrigin) {
    Menu* menu = Menu::create();
    EXPECT_EQ(menu->getContentSize(), Size(768, 1024));
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(menu->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(menu->isCascadeOpacityEnabled());
    EXPECT_TRUE(menu->isCascadeColorEnabled());
    EXPECT_TRUE(menu->isEnabled());
    // The listener is there as soon as the menu is created, before any scene runs it.
    EXPECT_EQ(Director::getInstance()->getEventDispatcher()->hasListenersForNode(menu), true);
    MenuItem* item = MenuItem::create();
    EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(item->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(item->isCascadeOpacityEnabled());
    EXPECT_TRUE(item->isCascadeColorEnabled());
    // A trailing null is harmless.
    Menu* two = Menu::create(MenuItem::create(), MenuItem::create(), nullptr);
    EXPECT_EQ(two->getItems().size(), 2u);
}

TEST_F(MenuTest, TapSelectsThenUnselectsBeforeActivatingAndSwallows) {
    ProbeItem* a = ProbeItem::create("a", &log, Vec2(200, 200));
    menuWith({a});
    // Off the item's centre at (200, 200) but inside its 150 to 250 square.
    stage.touchDown(Vec2(220, 230));
    stage.step();
    EXPECT_EQ(log, (Log{"a selected"}));
    EXPECT_TRUE(a->isSelected());
    stage.touchUp(Vec2(220, 230));
    stage.step();
    EXPECT_EQ(log, (Log{"a selected", "a unselected", "a activate", "a callback"}));
    EXPECT_FALSE(a->isSelected());
}

TEST_F(MenuTest, UnclaimedTouchesReachTheScreenBehind) {
    struct Case {
        const char* what;
        // Changes one thing in an otherwise tappable setup, before the scene runs. Refusing has to
        // mean not claiming: a menu that claimed and then ignored the touch would swallow it and
        // leave the log empty.
        std::function<void(Menu*, ProbeItem*)> setUp;
    };
    const Case cases[] = {
        {"menu disabled", [](Menu* m, ProbeItem*) { m->setEnabled(false); }},
        {"menu hidden", [](Menu* m, ProbeItem*) { m->setVisible(false); }},
        {"an ancestor hidden", [](Menu* m, ProbeItem*) { m->getParent()->setVisible(false); }},
        {"item disabled", [](Menu*, ProbeItem* i) { i->setEnabled(false); }},
        {"item hidden", [](Menu*, ProbeItem* i) { i->setVisible(false); }},
        {"item at scale 0", [](Menu*, ProbeItem* i) { i->setScale(0); }},
        {"tap beside the item", [](Menu*, ProbeItem* i) { i->setPosition(600, 600); }},
    };
    for (const Case& c : cases) {
        log.clear();
        ProbeItem* item = ProbeItem::create("item", &log, Vec2(200, 200));
        Scene* root = Scene::create();
        root->addChild(Backdrop::create(&log));
        Node* holder = Node::create();  // the menu's parent, to hide an ancestor
        Menu* menu = Menu::create(item);
        holder->addChild(menu);
        root->addChild(holder);
        c.setUp(menu, item);
        stage.run(root);
        stage.tap(Vec2(200, 200));
        EXPECT_EQ(log, (Log{"backdrop began"})) << c.what;
    }
    // The same tap on the plain setup is claimed by the menu.
    log.clear();
    // Guards the cases above: without it they would also pass if the menu never claimed anything.
    menuWith({ProbeItem::create("item", &log, Vec2(200, 200))});
    stage.tap(Vec2(200, 200));
    EXPECT_EQ(log, tapOn("item"));
}

TEST_F(MenuTest, HitTestUsesTheItemsOwnSpace) {
    ProbeItem* item = ProbeItem::create("bar", &log, Vec2(300, 300));
    item->setContentSize(Size(200, 20));
    item->setRotation(90);  // now a tall strip: x in [290, 310], y in [200, 400]
    menuWith({item});
    struct Probe {
        Vec2 point;
        bool hits;
    };
    // (390, 300) lies inside the unrotated bar, x 200 to 400, so a test against the untransformed
    // box would wrongly hit it. (300, 405) is 5 past the end of the turned strip.
    const Probe probes[] = {{{300, 390}, true}, {{305, 210}, true}, {{390, 300}, false}, {{300, 405}, false}};
    for (const Probe& p : probes) {
        log.clear();
        stage.tap(p.point);
        EXPECT_EQ(log, p.hits ? tapOn("bar") : Log{"backdrop began"}) << p.point.x << "," << p.point.y;
    }
    log.clear();
    item->setRotation(0);
    // The doubled bar covers x 100 to 500 and y 280 to 320, so (490, 315) hits, though it is
    // outside the unscaled bar on both axes.
    item->setScale(2);  // 400 x 40 about its centre
    stage.tap(Vec2(490, 315));
    EXPECT_EQ(log, tapOn("bar"));
}

TEST_F(MenuTest, TopmostItemIsTriedFirst) {
    Menu* menu = menuWith({});
    ProbeItem* low = ProbeItem::create("low", &log, Vec2(200, 200));
    ProbeItem* early = ProbeItem::create("early", &log, Vec2(220, 220));
    ProbeItem* late = ProbeItem::create("late", &log, Vec2(240, 240));
    menu->addChild(low, 5);
    menu->addChild(early, 1);
    menu->addChild(late, 1);
    // The items cover 150 to 250, 170 to 270 and 190 to 290. low was added first, so only its z of
    // 5 can put it ahead.
    stage.tap(Vec2(230, 230));  // inside all three
    EXPECT_EQ(log, tapOn("low")) << "the higher z wins";
    log.clear();
    low->setVisible(false);
    stage.tap(Vec2(230, 230));
    EXPECT_EQ(log, tapOn("late")) << "equal z: the later arrival";
}

TEST_F(MenuTest, CancelOnlyUnselects) {
    ProbeItem* a = ProbeItem::create("a", &log, Vec2(200, 200));
    menuWith({a});
    stage.touchDown(Vec2(200, 200));
    stage.step();
    // Cancel clears the selection without an activate or a callback, unlike a release at the same
    // point.
    stage.touchCancel(Vec2(200, 200));
    stage.step();
    EXPECT_EQ(log, (Log{"a selected", "a unselected"}));
}

TEST_F(MenuTest, MovingChangesTheSelectedItemAndTheLastOneActivates) {
    ProbeItem* a = ProbeItem::create("a", &log, Vec2(200, 200));
    ProbeItem* b = ProbeItem::create("b", &log, Vec2(400, 200));
    Menu* menu = menuWith({a, b});
    stage.touchDown(Vec2(200, 200));
    stage.step();
    // a ends at x 250 and b begins at 350, so nothing is selected here. The menu keeps the touch,
    // which lets a later move select an item again.
    stage.touchMove(Vec2(300, 200));  // between the items
    stage.step();
    stage.touchMove(Vec2(205, 200));  // back on a
    stage.step();
    stage.touchMove(Vec2(210, 210));  // still on a: nothing
    stage.step();
    // The old item is unselected before the new one is selected, so two items are not selected at
    // once.
    stage.touchMove(Vec2(400, 210));  // onto b
    stage.step();
    EXPECT_EQ(menu->getSelectedItem(), b);
    stage.touchUp(Vec2(400, 210));
    stage.step();
    EXPECT_EQ(log, (Log{"a selected", "a unselected", "a selected", "a unselected", "b selected", "b unselected",
                        "b activate", "b callback"}));

    // Lifted off every item: nothing activates.
    log.clear();
    // The menu claimed this touch on a and keeps it outside, so the backdrop logs nothing even
    // though the finger lifts over it.
    stage.touchDown(Vec2(200, 200));
    stage.step();
    stage.touchMove(Vec2(600, 600));
    stage.step();
    stage.touchUp(Vec2(600, 600));
    stage.step();
    EXPECT_EQ(log, (Log{"a selected", "a unselected"}));
}

TEST_F(MenuTest, OneTouchAtATime) {
    ProbeItem* a = ProbeItem::create("a", &log, Vec2(200, 200));
    menuWith({a});
    // The menu follows the first touch and refuses the second, which falls through to the backdrop
    // although it is on the item. Releasing touch 2 first must not end or activate the selection
    // held by touch 1.
    stage.touchDown(Vec2(200, 200), 1);
    stage.touchDown(Vec2(200, 200), 2);
    stage.step();
    EXPECT_EQ(log, (Log{"a selected", "backdrop began"}));
    stage.touchUp(Vec2(200, 200), 2);
    stage.touchUp(Vec2(200, 200), 1);
    stage.step();
    EXPECT_EQ(log, (Log{"a selected", "backdrop began", "a unselected", "a activate", "a callback"}));
}

TEST_F(MenuTest, ActivationAfterADisableDoesNothing) {
    // A button that activates 0.3 s after release, as the game's image button does.
    class DelayedItem : public ProbeItem {
    public:
        // Skips ProbeItem::activate, so no "activate" entry appears. The enabled state that counts
        // is the one at the delayed call, not the one at release.
        void activate() override {
            runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { MenuItem::activate(); })));
        }
    };
    auto* item = new DelayedItem();
    // Set up by hand, as ProbeItem::create would build a plain ProbeItem. log_ has to be set
    // before the first touch, because selected() writes through it.
    item->initWithCallback([this](Ref*) { log.push_back("callback"); });
    item->autorelease();
    item->log_ = &log;
    item->setName("d");
    item->setContentSize(Size(100, 100));
    item->setPosition(200, 200);
    menuWith({item});

    stage.tap(Vec2(200, 200));
    stage.advance(0.4);
    EXPECT_EQ(log, (Log{"d selected", "d unselected", "callback"}));
    log.clear();
    stage.tap(Vec2(200, 200));
    // Lands after the release but before the 0.3 s are over, so the pending call finds the item
    // disabled and runs no callback.
    item->setEnabled(false);
    stage.advance(0.4);
    EXPECT_EQ(log, (Log{"d selected", "d unselected"}));
}

TEST_F(MenuTest, NestedMenuInsideAnItemIsAskedFirst) {
    ProbeItem* outer = ProbeItem::create("outer", &log, Vec2(300, 300));
    outer->setContentSize(Size(300, 300));
    // The outer item covers 150 to 450, so its inner point (150, 150) is (300, 300) in the window
    // and the inner item covers 250 to 350.
    ProbeItem* inner = ProbeItem::create("inner", &log, Vec2(150, 150));  // in the outer item's space
    Menu* innerMenu = Menu::create(inner);
    outer->addChild(innerMenu);
    menuWith({outer});
    // This point is on both items. Only the inner entries are expected, so the inner menu's claim
    // has to keep the touch from the outer menu.
    stage.tap(test::Stage::worldCenter(inner));
    EXPECT_EQ(log, tapOn("inner"));
    log.clear();
    stage.tap(Vec2(170, 170));  // on the outer item only
    EXPECT_EQ(log, tapOn("outer"));
}

TEST_F(MenuTest, ACallbackMayRemoveTheWholeMenu) {
    Weak<Menu> weakMenu;
    Weak<MenuItem> weakItem;
    // Captures the weak pointers by reference, because they can be filled only once the item and
    // the menu exist; both are set before the tap.
    MenuItem* item = MenuItem::create([&](Ref* sender) {
        log.push_back(sender == weakItem.get() ? "callback with the item" : "callback with another sender");
        // Takes away the item's parent while the item's own callback is running. The item has to
        // stay alive until that returns, and then go together with the menu.
        weakMenu->removeFromParent();
        log.push_back(weakItem ? "item alive in its callback" : "item destroyed in its callback");
    });
    item->setContentSize(Size(100, 100));
    item->setPosition(200, 200);
    weakItem = item;
    weakMenu = menuWith({item});
    stage.tap(Vec2(200, 200));
    EXPECT_EQ(log, (Log{"callback with the item", "item alive in its callback"}));
    EXPECT_FALSE(weakMenu);
    EXPECT_FALSE(weakItem);
}

TEST_F(MenuTest, ImageItemShowsThePictureForItsState) {
    test::addPicture("normal.png", 120, 60);
    test::addPicture("pressed.png", 120, 60);
    test::addPicture("off.png", 120, 60);
    test::addPicture("big.png", 200, 80);
    // The last argument is the callback, not a list end: this item has three pictures and no
    // callback.
    MenuItemImage* withDisabled = MenuItemImage::create("normal.png", "pressed.png", "off.png", nullptr);
    MenuItemImage* plain = MenuItemImage::create("normal.png", "pressed.png", [this](Ref*) { log.push_back("tap"); });
    withDisabled->setPosition(200, 200);
    plain->setPosition(500, 200);
    menuWith({withDisabled, plain});
    // Joins the file names of all visible pictures, so two shown at once would give a longer
    // string and fail the comparison.
    auto shown = [](MenuItemImage* i) {
        std::string out;
        for (Node* n : {i->getNormalImage(), i->getSelectedImage(), i->getDisabledImage()})
            if (n && n->isVisible()) out += static_cast<Sprite*>(n)->getFileName();
        return out;
    };
    EXPECT_EQ(plain->getDisabledImage(), nullptr) << "an empty disabled name means none";
    EXPECT_EQ(plain->getContentSize(), Size(120, 60));
    EXPECT_EQ(shown(plain), "normal.png");
    stage.touchDown(Vec2(500, 200));
    stage.step();
    EXPECT_EQ(shown(plain), "pressed.png");
    stage.touchUp(Vec2(500, 200));
    stage.step();
    EXPECT_EQ(shown(plain), "normal.png");
    EXPECT_EQ(log, (Log{"tap"}));

    // Disabling swaps the picture at once, without a step or a touch.
    withDisabled->setEnabled(false);
    EXPECT_EQ(shown(withDisabled), "off.png");
    plain->setEnabled(false);
    EXPECT_EQ(shown(plain), "normal.png") << "no disabled picture: the normal one";
    withDisabled->setEnabled(true);
    EXPECT_EQ(shown(withDisabled), "normal.png");

    // Replacing a picture places it at (0, 0) by its corner; the size follows the normal picture.
    Ptr<Node> old = plain->getNormalImage();  // held: the item lets go of it
    old->setPosition(50, 50);
    // The normal picture is the visible one here, so the new one replaces it at once, and the item
    // grows from 120 x 60 to 200 x 80.
    plain->setNormalImage("big.png");
    Node* now = plain->getNormalImage();
    EXPECT_NE(now, old);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(now->getParent(), plain);
    EXPECT_EQ(now->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(now->getPosition(), Vec2(0, 0));
    EXPECT_EQ(plain->getContentSize(), Size(200, 80));
    // Once a size is set by hand, a new picture no longer changes it: normal.png would otherwise
    // bring back 120 x 60.
    plain->setContentSize(Size(100, 100));
    plain->setNormalImage("normal.png");
    EXPECT_EQ(plain->getContentSize(), Size(100, 100)) << "an explicit size stands";
}

TEST_F(MenuTest, PicturesDrawUnderCaptionsAndCascadeTheMenusOpacity) {
    test::addPicture("button.png", 120, 60);
    test::addPicture("button2.png", 120, 60);
    MenuItemImage* button = MenuItemImage::create("button.png", "button.png");
    button->setPosition(200, 200);
    Label* caption = Label::createWithTTF("Play", "fonts/arial.ttf", 20);
    button->addChild(caption);
    Menu* menu = menuWith({button});
    menu->setOpacity(128);
    // By order of arrival alone the new picture would be drawn over the text, so the item has to
    // keep its pictures below other children.
    button->setNormalImage("button2.png");  // a later child than the caption
    stage.step();

    std::vector<const DrawCommand*> mine;
    // Collects in drawing order, so index 0 is what lies underneath.
    for (const auto& c : Director::getInstance()->getLastDisplayList().commands)
        if (c.node == button->getNormalImage() || c.node == caption) mine.push_back(&c);
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0]->node, button->getNormalImage());
    EXPECT_EQ(mine[1]->node, caption);
    // The menu's opacity of 128 passes through the item to both its picture and its caption, which
    // are opaque themselves.
    EXPECT_EQ(mine[0]->quad.color.a, 128);
    EXPECT_EQ(mine[1]->quad.color.a, 128);
}

TEST_F(MenuTest, LabelItemTakesItsLabelsSizeAndGreysWhenDisabled) {
    Label* text = Label::createWithTTF("Options", "fonts/arial.ttf", 20);
    text->setColor(Color3B(10, 200, 30));
    MenuItemLabel* item = MenuItemLabel::create(text, [this](Ref*) { log.push_back("options"); });
    item->setPosition(300, 300);
    EXPECT_EQ(item->getLabel(), text);
    // Seven letters of 12 give 84; the item takes its size from the label.
    EXPECT_NEAR(item->getContentSize().width, 84, 1e-3f);
    item->setEnabled(false);
    // The grey is written to the label itself, so the item has to remember the earlier colour to
    // bring back (10, 200, 30) when enabled again.
    EXPECT_EQ(text->getColor(), Color3B(114, 114, 116));
    item->setEnabled(true);
    EXPECT_EQ(text->getColor(), Color3B(10, 200, 30));
    menuWith({item});
    stage.tapNode(item);
    EXPECT_EQ(log, (Log{"options"}));
}
