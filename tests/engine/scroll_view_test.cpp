#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/stage.h"

using namespace eng;

namespace {
using Log = std::vector<std::string>;
using Dir = ScrollView::Direction;

// Records every did-scroll with the offset it saw.
struct ScrollRecorder : ScrollViewDelegate {
    std::vector<Vec2> offsets;
    void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->getContentOffset()); }
};

// A node with a claiming, swallowing touch listener that logs what it gets.
class Probe : public Node {
public:
    static Probe* create(const std::string& name, Log* log, Size size) {
        auto* p = new Probe();
        p->autorelease();
        p->setName(name);
        p->setContentSize(size);
        p->log_ = log;
        p->listener = TouchListener::create();
        p->listener->setSwallowTouches(true);
        p->listener->onTouchBegan = [p](Touch* t, Event*) {
            if (!p->hitTest(t->getLocation())) return false;
            p->log_->push_back(p->getName() + " began");
            return true;
        };
        p->listener->onTouchMoved = [p](Touch*, Event*) { p->log_->push_back(p->getName() + " moved"); };
        p->listener->onTouchEnded = [p](Touch*, Event*) { p->log_->push_back(p->getName() + " ended"); };
        Director::getInstance()->getEventDispatcher()->addListenerWithNode(p->listener, p);
        return p;
    }
    TouchListener* listener = nullptr;
    Log* log_ = nullptr;
};

// A plain menu item that logs its hooks.
class LoggingItem : public MenuItem {
public:
    static LoggingItem* create(Log* log) {
        auto* item = createWith<LoggingItem>();
        item->log_ = log;
        item->setContentSize(Size(100, 100));
        item->setCallback([log](Ref*) { log->push_back("activated"); });
        return item;
    }
    void selected() override {
        log_->push_back("selected");
        MenuItem::selected();
    }
    void unselected() override {
        log_->push_back("unselected");
        MenuItem::unselected();
    }
    Log* log_ = nullptr;
};

// A 200 x 300 view at (100, 100) over a 600 x 900 container, in front of a full-window probe.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        behind = Probe::create("behind", &log, Size(768, 1024));
        scene->addChild(behind, -1);
        view = ScrollView::create(Size(200, 300));
        view->setContainerSize(Size(600, 900));
        view->setPosition(Vec2(100, 100));
        view->setDelegate(&recorder);
        scene->addChild(view);
        stage.run(scene);
    }
    // Down at `from`, one move per point, up at the last point; a frame after each.
    void dragThrough(Vec2 from, const std::vector<Vec2>& points, bool release = true) {
        stage.touchDown(from);
        stage.step();
        for (Vec2 p : points) {
            stage.touchMove(p);
            stage.step();
        }
        if (!release) return;
        stage.touchUp(points.empty() ? from : points.back());
        stage.step();
    }
    void expectOffset(Vec2 expected, float tolerance = 1e-3f) {
        Vec2 o = view->getContentOffset();
        EXPECT_NEAR(o.x, expected.x, tolerance);
        EXPECT_NEAR(o.y, expected.y, tolerance);
    }

    test::Stage stage;
    Log log;
    ScrollRecorder recorder;
    Scene* scene = nullptr;
    Probe* behind = nullptr;
    ScrollView* view = nullptr;
};
}  // namespace

TEST_F(ScrollViewTest, DefaultsAndLimits) {
    EXPECT_EQ(view->getAnchorPoint(), Vec2(0, 0));
    EXPECT_TRUE(view->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(view->getViewSize(), Size(200, 300));
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(600, 900));
    EXPECT_TRUE(view->isTouchEnabled());
    EXPECT_TRUE(view->isBounceable());
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(view->minContainerOffset(), Vec2(-400, -600));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    // The container's lower-left corner sits at the offset inside the view.
    EXPECT_EQ(view->getContainer()->convertToWorldSpace(Vec2(0, 0)), Vec2(100, 100));

    // A given container is used as is, placed by its lower-left corner.
    Node* given = Node::create();
    given->setContentSize(Size(50, 70));
    given->setAnchorPoint(Vec2(0.5f, 0.5f));
    ScrollView* other = ScrollView::create(Size(10, 10), given);
    EXPECT_EQ(other->getContainer(), given);
    EXPECT_EQ(given->getParent(), other);
    EXPECT_EQ(other->getContainerSize(), Size(50, 70));
    EXPECT_EQ(given->convertToWorldSpace(Vec2(0, 0)), Vec2(0, 0));
}

TEST_F(ScrollViewTest, OffsetsFromCodeAreNeverClampedAndEachOneIsReported) {
    view->setDirection(Dir::VERTICAL);
    const Vec2 cases[] = {{50, 400}, {-1000, -2000}, {0, 1}, {0, 1}};
    for (Vec2 o : cases) view->setContentOffset(o);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 1));
    EXPECT_EQ(recorder.offsets, (std::vector<Vec2>(std::begin(cases), std::end(cases))));
    EXPECT_EQ(view->getContainer()->getPosition(), Vec2(0, 1));
}

TEST_F(ScrollViewTest, AnimatedOffsetRunsLinearlyAndEndsExactly) {
    // Values chosen so that start + (end - start) x 1 misses the end in float.
    view->setContentOffset(Vec2(1.7f, -10));
    recorder.offsets.clear();
    view->setContentOffsetInDuration(Vec2(-0.9f, -310), 0.5f);
    EXPECT_EQ(view->getContentOffset(), Vec2(1.7f, -10));  // starts with the next frame
    stage.step(15);                                         // 0.25 s
    expectOffset(Vec2(0.4f, -160));
    EXPECT_EQ(recorder.offsets.size(), 15u);  // one did-scroll per frame
    stage.step(15);
    EXPECT_EQ(view->getContentOffset(), Vec2(-0.9f, -310));
    EXPECT_FALSE(view->isAnimatingOffset());
    size_t reported = recorder.offsets.size();
    stage.step(5);
    EXPECT_EQ(recorder.offsets.size(), reported);

    // The flagged form animates too.
    view->setContentOffset(Vec2(0, 0), true);
    stage.advance(0.5);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, ANewAnimationReplacesTheRunningOne) {
    view->setContentOffsetInDuration(Vec2(0, -600), 1.0f);
    stage.step(30);
    expectOffset(Vec2(0, -300));
    view->setContentOffsetInDuration(Vec2(0, -100), 0.1f);  // from -300 back up to -100
    stage.step(3);
    expectOffset(Vec2(0, -200));
    stage.step(3);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -100));
    stage.advance(1.0);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -100));  // the first one never resumes

    // The walking pattern: a new 0.1 s animation every 0.1 s moves on smoothly and lands exactly.
    int steps = 0;
    view->schedule([&](float) {
        ++steps;
        view->setContentOffsetInDuration(Vec2(0, -100 - 20.0f * float(steps)), 0.1f);
    }, 0.1f, 4, 0, "walk");
    stage.advance(0.2);
    EXPECT_LT(view->getContentOffset().y, -100);
    stage.advance(1.0);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
}

TEST_F(ScrollViewTest, DragFollowsTheFingerAlongAllowedAxesAndClampsWithoutBounce) {
    struct Case {
        Dir dir;
        std::vector<Vec2> path;  // finger points after a down at (200, 250)
        Vec2 expected;
    };
    const Case cases[] = {
        {Dir::VERTICAL, {{230, 200}, {260, 150}}, {0, -100}},
        {Dir::HORIZONTAL, {{170, 200}, {150, 150}}, {-50, 0}},
        {Dir::BOTH, {{170, 200}, {150, 150}}, {-50, -100}},
        // Past the limits: held at max 0 and min view - content; a move towards a limit the
        // view rests on does nothing, so the way back starts at once.
        {Dir::HORIZONTAL, {{230, 200}, {150, 150}}, {-80, 0}},
        {Dir::VERTICAL, {{200, 350}, {200, 600}}, {0, 0}},
        {Dir::BOTH, {{0, -300}, {-300, -500}}, {-400, -600}},
        // Clamping is per move: coming back from past the limit moves at once.
        {Dir::VERTICAL, {{200, 400}, {200, 350}}, {0, -50}},
    };
    view->setBounceable(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        view->setContentOffset(Vec2(0, 0));
        view->setDirection(c.dir);
        recorder.offsets.clear();
        dragThrough(Vec2(200, 250), c.path);
        EXPECT_EQ(view->getContentOffset(), c.expected);
        // Did-scroll for each move that changed the offset, none for moves held at a limit.
        EXPECT_EQ(recorder.offsets.empty(), c.expected == Vec2(0, 0));
        stage.advance(0.5);  // no inertia, no bounce
        EXPECT_EQ(view->getContentOffset(), c.expected);
    }
    EXPECT_TRUE(log.empty());  // the view swallowed every touch
}

TEST_F(ScrollViewTest, WithBounceTheDragPassesTheLimitAndSpringsBackIn02s) {
    view->setDirection(Dir::VERTICAL);
    dragThrough(Vec2(200, 250), {{200, 300}, {200, 350}}, false);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 100));
    stage.touchUp(Vec2(200, 350));
    stage.step();
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 100));  // the spring starts with the next frame
    recorder.offsets.clear();
    stage.advance(0.1);
    expectOffset(Vec2(0, 50));
    stage.advance(0.1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(recorder.offsets.size(), 12u);  // the bounce reports each frame

    // Below the minimum it goes back to the minimum; inside the limits nothing moves.
    dragThrough(Vec2(200, 350), {{200, -400}});
    stage.advance(0.2);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
    dragThrough(Vec2(200, 150), {{200, 250}});
    EXPECT_FALSE(view->isAnimatingOffset());
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -500));
}

TEST_F(ScrollViewTest, WhoGetsTheTouch) {
    Log inner;
    Probe* item = Probe::create("item", &inner, Size(100, 100));
    item->setPosition(Vec2(0, 250));  // world y 350..450: its upper half is outside the view
    view->getContainer()->addChild(item);
    stage.step();

    stage.tap(Vec2(150, 375));  // on the item, inside the view
    EXPECT_EQ(inner, (Log{"item began", "item ended"}));
    inner.clear();
    stage.tap(Vec2(150, 430));  // on the item, outside the view
    EXPECT_TRUE(inner.empty());
    EXPECT_EQ(log, (Log{"behind began", "behind ended"}));
    log.clear();

    stage.tap(Vec2(250, 150));  // on the view, off the item: the view swallows
    EXPECT_TRUE(log.empty());

    view->setTouchEnabled(false);  // dragging off: nothing claimed, the touch falls through
    dragThrough(Vec2(250, 150), {{250, 100}});
    EXPECT_EQ(log, (Log{"behind began", "behind moved", "behind ended"}));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    log.clear();
    view->setTouchEnabled(true);

    Node* holder = Node::create();  // a hidden ancestor: no claim either
    scene->addChild(holder);
    view->retain();
    view->removeFromParentAndCleanup(false);
    holder->addChild(view);
    view->release();
    holder->setVisible(false);
    stage.step();
    stage.tap(Vec2(250, 150));
    EXPECT_EQ(log, (Log{"behind began", "behind ended"}));
    log.clear();
    holder->setVisible(true);
    stage.tap(Vec2(250, 150));
    EXPECT_TRUE(log.empty());
}

TEST_F(ScrollViewTest, ScaledViewMovesTheContainerInItsOwnUnits) {
    view->setDirection(Dir::VERTICAL);
    view->setScale(2.0f);  // world view rect (100, 100) .. (500, 700)
    dragThrough(Vec2(200, 600), {{200, 400}});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -100));
    Rect r = view->getViewRectInWorld();
    EXPECT_EQ(r, Rect(100, 100, 400, 600));
}

TEST_F(ScrollViewTest, DisplayListClipsTheContainerToTheView) {
    view->getContainer()->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 50, 50));
    stage.step();
    const auto& cmds = stage.director()->getLastDisplayList().commands;
    auto begin = std::find_if(cmds.begin(), cmds.end(), [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::ClipBegin; });
    ASSERT_NE(begin, cmds.end());
    ASSERT_EQ(cmds.end() - begin, 3);  // begin, the colour layer, end
    EXPECT_EQ(begin->node, view);
    EXPECT_FALSE(begin->inverted);
    ASSERT_EQ(begin->stencil.size(), 1u);
    EXPECT_EQ(begin->stencil[0].transform.applyRect(begin->stencil[0].rect), Rect(100, 100, 200, 300));
    EXPECT_EQ(begin[1].kind, DrawCommand::Kind::Quad);
    EXPECT_EQ(begin[2].kind, DrawCommand::Kind::ClipEnd);

    view->setVisible(false);
    stage.step();
    for (const auto& c : stage.director()->getLastDisplayList().commands) EXPECT_NE(c.node, view);
}

TEST_F(ScrollViewTest, ADragStartingOnAMenuItemScrollsAndAStillTapActivatesIt) {
    Log items;
    view->setDirection(Dir::VERTICAL);
    auto* item = LoggingItem::create(&items);
    item->setPosition(Vec2(50, 50));  // world (100, 100) .. (200, 200) at offset 0
    Menu* menu = Menu::create(item, nullptr);
    Node* holder = Node::create();  // the view is found above the menu's own parent
    holder->addChild(menu);
    view->getContainer()->addChild(holder);
    stage.step();

    // Handed over once 10 units away (at y 170); the view drags from there: 170 -> 100.
    dragThrough(Vec2(150, 150), {{150, 155}, {150, 170}, {150, 120}, {150, 100}});
    EXPECT_EQ(items, (Log{"selected", "unselected"}));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -70));
    EXPECT_FALSE(view->isDragging());
    EXPECT_FALSE(item->isSelected());

    items.clear();
    dragThrough(Vec2(150, 110), {{153, 114}});  // under 10 units: a tap
    EXPECT_EQ(items, (Log{"selected", "unselected", "activated"}));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -70));

    // A handed-over drag past the limit springs back after release.
    items.clear();
    dragThrough(Vec2(150, 110), {{150, 125}, {150, 225}});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 30));
    stage.advance(0.2);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(items, (Log{"selected", "unselected"}));

    // The part of the item scrolled out of the view takes no tap.
    items.clear();
    view->setContentOffset(Vec2(0, 250));  // item world y 350 .. 450, the view ends at 400
    stage.tap(Vec2(150, 420));
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(log, (Log{"behind began", "behind ended"}));
    stage.tap(Vec2(150, 380));
    EXPECT_EQ(items, (Log{"selected", "unselected", "activated"}));

    // With dragging off nothing is handed over: a long move still activates the item.
    items.clear();
    view->setContentOffset(Vec2(0, 0));
    view->setTouchEnabled(false);
    dragThrough(Vec2(150, 150), {{150, 190}, {150, 150}});
    EXPECT_EQ(items, (Log{"selected", "unselected", "activated"}));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, AStillTapLeavesAnOffsetSetFromCodeWhereItIs) {
    view->setDirection(Dir::VERTICAL);
    view->setContentOffset(Vec2(0, -608));  // below the minimum (-600), as a screen may start
    stage.tap(Vec2(200, 250));
    stage.advance(0.3);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -608));
    // A drag that moves the container still springs back.
    dragThrough(Vec2(200, 250), {{200, 240}});
    stage.advance(0.3);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
}
