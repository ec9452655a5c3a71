// Touches on the content of a scroll view: whatever listens inside its container (a menu, a plain
// listener that swallows or not, the content of a nested view, the container itself) takes a touch
// only where the view shows it; a touch beside the view reaches what lies behind.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/stage.h"

using namespace eng;

namespace {
using Log = std::vector<std::string>;

/// A node whose listener claims touches on its own rect and logs them.
Node* probe(const std::string& name, Log* log, Size size, bool swallow) {
    Node* n = Node::create();
    n->setName(name);
    n->setContentSize(size);
    TouchListener* l = TouchListener::create();
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [n, log](Touch* t, Event*) {
        if (!n->hitTest(t->getLocation())) return false;
        log->push_back(n->getName() + " began");
        return true;
    };
    l->onTouchEnded = [n, log](Touch*, Event*) { log->push_back(n->getName() + " ended"); };
    Director::getInstance()->getEventDispatcher()->addListenerWithNode(l, n);
    return n;
}

// A 400 x 300 view at (100, 100) over a 1200 x 900 container, in front of a full-window probe.
// Each kind of content sits in a column of its own at container y 250 .. 350, which is world
// y 350 .. 450 while the view ends at 400: its lower half shows, its upper half does not.
class ScrollViewContentTouches : public ::testing::Test {
protected:
    void SetUp() override {
        Scene* scene = Scene::create();
        scene->addChild(probe("behind", &behind, Size(768, 1024), true), -1);
        view = ScrollView::create(Size(400, 300));
        view->setContainerSize(Size(1200, 900));
        view->setPosition(Vec2(100, 100));
        scene->addChild(view);
        Node* row = view->getContainer();

        Node* swallowing = probe("swallowing", &inner, Size(100, 100), true);
        swallowing->setPosition(0, 250);
        row->addChild(swallowing);

        // The shop's tap boxes: they claim without swallowing, so the view drags the same touch.
        Node* sharing = probe("non-swallowing", &inner, Size(100, 100), false);
        sharing->setPosition(100, 250);
        row->addChild(sharing);

        MenuItem* item = MenuItem::create([this](Ref*) { inner.push_back("item activated"); });
        item->setContentSize(Size(100, 100));
        item->setPosition(250, 300);
        Menu* menu = Menu::create(item, nullptr);
        menu->setPosition(0, 0);
        row->addChild(menu);

        ScrollView* nested = ScrollView::create(Size(100, 100));
        nested->setContainerSize(Size(100, 400));
        nested->setPosition(300, 250);
        nested->getContainer()->addChild(probe("nested", &inner, Size(100, 100), true));
        row->addChild(nested);

        stage.run(scene);
    }

    test::Stage stage;
    Log inner, behind;
    ScrollView* view = nullptr;
};
}  // namespace

TEST_F(ScrollViewContentTouches, ContentTakesATouchOnlyInsideTheViewsRect) {
    const struct {
        const char* kind;
        float x;
        Log shown;  // what a tap on the part inside the view gives
    } cases[] = {
        {"swallowing", 150, {"swallowing began", "swallowing ended"}},
        {"non-swallowing", 250, {"non-swallowing began", "non-swallowing ended"}},
        {"menu item", 350, {"item activated"}},
        {"nested view", 450, {"nested began", "nested ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        inner.clear();
        behind.clear();
        stage.tap(Vec2(c.x, 380));
        EXPECT_EQ(inner, c.shown);
        EXPECT_TRUE(behind.empty());  // the view swallows what it shows

        inner.clear();
        stage.tap(Vec2(c.x, 430));  // the same content, scrolled out of sight above the view
        EXPECT_TRUE(inner.empty());
        EXPECT_EQ(behind, (Log{"behind began", "behind ended"}));
    }

    // Scrolled down by 100 the whole column shows, and its upper part takes taps again.
    view->setContentOffset(Vec2(0, -100));
    inner.clear();
    stage.tap(Vec2(150, 330));
    EXPECT_EQ(inner, (Log{"swallowing began", "swallowing ended"}));
}

TEST_F(ScrollViewContentTouches, TheContainersOwnListenerIsClippedToo) {
    Log own;
    Node* row = view->getContainer();
    TouchListener* l = TouchListener::create();
    l->onTouchBegan = [row, &own](Touch* t, Event*) {
        if (!row->hitTest(t->getLocation())) return false;
        own.push_back("container began");
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addListenerWithNode(l, row);
    stage.step();

    stage.tap(Vec2(700, 150));  // on the container (world x 100 .. 1300), right of the view
    EXPECT_TRUE(own.empty());
    EXPECT_EQ(behind, (Log{"behind began", "behind ended"}));
    stage.tap(Vec2(450, 150));
    EXPECT_EQ(own, (Log{"container began"}));
}
