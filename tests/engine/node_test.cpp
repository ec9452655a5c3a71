/*
 * Pins down the scene graph's behaviour: child order, ownership, lifecycle hooks, coordinate
 * conversion and inherited colour. Tree and geometry tests work on detached nodes held by a Ptr
 * root, since a node from create() belongs to the release pool until a parent or a handle takes
 * it. Drawing tests build a scene, give it to the stage's run and read the director's last display
 * list; a later change shows up there after another step. Lifecycle tests let probe nodes write to
 * a journal declared before the stage, so that it outlives them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/stage.h"

using namespace eng;

namespace {
// A node that records its lifecycle into a shared journal.
struct Journal {
    std::vector<std::string> lines;
};

class Probe : public Node {
public:
    // Hands the first reference to the release pool, so a probe that gets no parent or handle dies
    // at the next drain. The "ctor" entry is written here because the name is set after
    // construction. init() is not called.
    static Probe* create(const std::string& name, Journal* j) {
        auto* p = new Probe();
        p->name_ = name;
        p->journal_ = j;
        p->autorelease();
        if (j) j->lines.push_back("ctor " + name);
        return p;
    }
    // The body runs before the base destructor, so name_ is still valid and a parent's "dtor"
    // entry precedes those of the children its base part releases.
    ~Probe() override {
        if (journal_) journal_->lines.push_back("dtor " + name_);
    }
    void onEnter() override {
        Node::onEnter();
        if (journal_) journal_->lines.push_back("enter " + name_);
    }
    // The base call takes the children out first, so the journal reads "exit child" and then "exit
    // parent".
    void onExit() override {
        Node::onExit();
        if (journal_) journal_->lines.push_back("exit " + name_);
    }
    // Not owned: the journal must outlive the probe, whose destructor still writes to it. Null
    // turns recording off.
    Journal* journal_ = nullptr;
};

std::vector<std::string> names(const std::vector<Node*>& v) {
    std::vector<std::string> out;
    for (Node* n : v) out.push_back(n->getName());
    return out;
}

// The names of the nodes the last frame drew, in drawing order.
std::vector<std::string> drawnNames() {
    // A node appears once for each command it issued; plain nodes and the scene itself add
    // nothing.
    std::vector<std::string> out;
    for (const DrawCommand& c : Director::getInstance()->getLastDisplayList().commands) out.push_back(c.node->getName());
    return out;
}

// The only command the last frame drew.
const DrawCommand& drawnOnly() {
    // The returned reference points into the director's list, so callers read it before the next
    // step.
    const DisplayList& list = Director::getInstance()->getLastDisplayList();
    EXPECT_EQ(list.size(), 1u);
    return list.commands.front();
}

// A LayerColor is used because it produces a draw command, which a plain Node does not; the name
// is what drawnNames reports.
LayerColor* square(const std::string& name, float side = 10) {
    LayerColor* l = LayerColor::create(Color4B(255, 255, 255, 255), side, side);
    l->setName(name);
    return l;
}
}  // namespace

TEST(NodeTreeTest, DrawingOrderByZThenArrivalAndFreshArrivalOnZChange) {
    test::Stage stage;
    Ptr<Node> root = Node::create();
    for (auto [name, z] : {std::pair{"a", 1}, {"b", -1}, {"c", 1}, {"d", 0}}) root->addChild(Node::create(), z, name);
    // Sorted by z: b (-1), d (0), then a and c, which share z 1 and keep the order in which they
    // were added.
    EXPECT_EQ(names(root->getChildren()), (std::vector<std::string>{"b", "d", "a", "c"}));
    root->getChildByName("a")->setLocalZOrder(1);  // same z: nothing changes
    EXPECT_EQ(names(root->getChildren()), (std::vector<std::string>{"b", "d", "a", "c"}));
    // Now a shares z 0 with d, but it arrived there later and so follows it. The list looks
    // unchanged, though c is left alone at z 1.
    root->getChildByName("a")->setLocalZOrder(0);
    EXPECT_EQ(names(root->getChildren()), (std::vector<std::string>{"b", "d", "a", "c"}));
    root->getChildByName("d")->setLocalZOrder(2);
    root->getChildByName("d")->setLocalZOrder(0);  // fresh arrival: now in front of "a"
    EXPECT_EQ(names(root->getChildren()), (std::vector<std::string>{"b", "a", "d", "c"}));
}

// Global z draws over the tree order (higher later); equal values keep the tree order.
TEST(NodeTreeTest, GlobalZOverridesTreeOrderInTheDrawing) {
    test::Stage stage;
    Scene* scene = Scene::create();
    LayerColor* a = square("a");
    LayerColor* b = square("b");
    LayerColor* c = square("c");
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(c);
    b->addChild(square("b-child"));
    b->addChild(square("b-under"), -1);
    stage.run(scene);
    // Inside b, the child at z -1 is drawn before b itself and the child at z 0 after it.
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"a", "b-under", "b", "b-child", "c"}));
    a->setGlobalZOrder(2);
    c->setGlobalZOrder(-1);
    b->getChildByName("b-under")->setGlobalZOrder(1);
    stage.step();
    // Global z sorts first: c (-1), then b and b-child at 0 in tree order, b-under (1) and a (2).
    // The value acts on the node it is set on, so b-under is drawn apart from its parent while
    // b-child stays next to it.
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"c", "b", "b-child", "b-under", "a"}));
}

TEST(NodeTreeTest, TagLookupIsDirectChildrenFirstInDrawingOrder) {
    test::Stage stage;
    Ptr<Node> root = Node::create();
    Node* deep = Node::create();
    Node* holder = Node::create();
    holder->addChild(deep, 0, 101);
    root->addChild(holder, 0, 7);
    Node* front = Node::create();
    Node* back = Node::create();
    root->addChild(front, 5, 101);
    root->addChild(back, -5, 101);
    // Although added last, back has z -5 and so comes first in drawing order; it wins over front
    // at z 5 and over deep, which sits one level lower.
    EXPECT_EQ(root->getChildByTag(101), back);
    EXPECT_EQ(holder->getChildByTag(101), deep);
    EXPECT_EQ(root->getChildByTag(42), nullptr);
}

TEST(NodeTreeTest, RefusedAndNoOpEdits) {
    test::Stage stage;
    Ptr<Node> a = Node::create();
    Ptr<Node> b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    // The refusal leaves the first parent in place and shows up in the log; a node has to be
    // removed before it can move to another parent.
    b->addChild(child);  // already has a parent
    EXPECT_EQ(child->getParent(), a.get());
    EXPECT_TRUE(stage.logged("already has a parent"));
    a->addChild(nullptr);
    EXPECT_TRUE(stage.logged("null child"));
    b->removeChild(child);  // not b's child
    EXPECT_EQ(child->getParent(), a.get());
    // A tag that no child carries changes nothing.
    a->removeChildByTag(99);
    // Removal drops the parent's reference. This handle keeps the child alive for the second,
    // redundant removal and for the getParent check.
    Ptr<Node> keep(child);
    child->removeFromParent();
    child->removeFromParent();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(a->getChildrenCount(), 0u);
}

TEST(NodeLifetimeTest, DestroyedAtTheLastRelease) {
    Journal j;
    test::Stage stage;
    Ptr<Node> root = Node::create();
    Probe* p = Probe::create("p", &j);
    root->addChild(p);
    ReleasePool::instance().drain();  // the pool's reference goes; the parent's stays
    EXPECT_EQ(j.lines.back(), "ctor p");
    // Weak watches without holding a reference, so the parent is the last owner here. The
    // destructor therefore runs inside removeFromParent, not at a later drain, and the weak handle
    // reads null straight away.
    Weak<Probe> weak(p);
    p->removeFromParent();
    EXPECT_EQ(j.lines.back(), "dtor p");
    EXPECT_EQ(weak.get(), nullptr);
}

TEST(NodeLifetimeTest, LiveCountFollowsConstructionAndDestruction) {
    test::Stage stage;
    // Taken after the stage is built, so nodes it may hold belong to the baseline and the
    // differences below count just this test's nodes.
    const size_t before = Node::liveCount();
    Ptr<Node> root = Node::create();
    Node* child = Node::create();
    root->addChild(child);
    child->addChild(Sprite::create());
    EXPECT_EQ(Node::liveCount(), before + 3);
    ReleasePool::instance().drain();
    EXPECT_EQ(Node::liveCount(), before + 3) << "the parents hold what the pool let go";
    // Takes the child and the sprite below it, two of the three nodes, leaving the root that the
    // Ptr holds.
    child->removeFromParent();
    EXPECT_EQ(Node::liveCount(), before + 1) << "a removed subtree goes with its last reference";
    root.reset();
    EXPECT_EQ(Node::liveCount(), before);
}

namespace {
// A flag outside the object, because createWith returns null and leaves no instance to ask.
bool g_failingAlive = false;
// Constructs normally but refuses to initialise, which drives createWith into its failure path.
struct Failing : Node {
    Failing() { g_failingAlive = true; }
    ~Failing() override { g_failingAlive = false; }
    bool init() override { return false; }
};
}  // namespace

TEST(NodeLifetimeTest, CreateFailureDeletesAndReturnsNull) {
    EXPECT_EQ(createWith<Failing>(), nullptr);
    EXPECT_FALSE(g_failingAlive);  // the destructor ran
}

TEST(NodeLifecycleTest, EnterAndExitReachTheSubtreeInOrder) {
    Journal j;
    test::Stage stage;
    Scene* scene = Scene::create();
    Probe* parent = Probe::create("parent", &j);
    parent->addChild(Probe::create("child", &j));
    scene->addChild(parent);
    stage.run(scene);
    // The hook body runs after the base (children entered first, since overrides call the base first).
    EXPECT_EQ(j.lines, (std::vector<std::string>{"ctor parent", "ctor child", "enter child", "enter parent"}));
    j.lines.clear();
    Probe* late = Probe::create("late", &j);
    parent->addChild(late);  // adding to a running parent enters at once
    EXPECT_EQ(j.lines.back(), "enter late");
    j.lines.clear();
    // Without this drain the pool could still hold the probes, and removing the parent would not
    // destroy them at once.
    ReleasePool::instance().drain();
    parent->removeFromParent();
    // The whole subtree exits before anything is destroyed. Destruction then runs from the parent
    // down, children in their order.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"exit child", "exit late", "exit parent", "dtor parent", "dtor child",
                                                 "dtor late"}));
}

TEST(NodeGeometryTest, AnchorScaleAndRotationActAboutTheAnchor) {
    test::Stage stage;
    Ptr<Node> n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(200, 300);
    Vec2 c = n->convertToWorldSpace(Vec2(50, 25));
    EXPECT_FLOAT_EQ(c.x, 200);
    EXPECT_FLOAT_EQ(c.y, 300);
    n->setRotation(90);  // clockwise: the local +x axis points down on screen
    // This point lies 50 to the right of the anchor at (50, 25). A clockwise quarter turn puts it
    // 50 below the anchor's world position: (200, 300 - 50).
    Vec2 right = n->convertToWorldSpace(Vec2(100, 25));
    EXPECT_NEAR(right.x, 200, 1e-3);
    EXPECT_NEAR(right.y, 250, 1e-3);
    Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.size.width, 50, 1e-3);
    EXPECT_NEAR(box.size.height, 100, 1e-3);

    // Ignore-anchor: the lower-left corner sits at the position; a mirror flips in place.
    Ptr<Node> layer = Node::create();
    layer->setContentSize(Size(768, 1024));
    layer->setAnchorPoint(Vec2(0.5f, 0.5f));
    // If the anchor counted for placement, the lower-left corner would be at (-384, -512).
    layer->setIgnoreAnchorPointForPosition(true);
    EXPECT_EQ(layer->convertToWorldSpace(Vec2(0, 0)), Vec2(0, 0));
    // Scaling still pivots on the anchor: local x 0 is 384 left of the centre, so the mirror puts
    // it 384 to the right, at 768. The box covers the same area as before.
    layer->setScaleX(-1);
    Vec2 mirrored = layer->convertToWorldSpace(Vec2(0, 0));
    EXPECT_FLOAT_EQ(mirrored.x, 768);
    EXPECT_FLOAT_EQ(layer->getBoundingBox().origin.x, 0);
}

// Where the corners of a drawn 200 x 100 rect land, anchored at its bottom centre (384, 100).
TEST(NodeGeometryTest, DrawnCornersOfTurnedTiltedAndSquashedNodes) {
    struct Case {
        const char* name;
        float rotation, rotationX, rotationY;
        Vec2 bottomLeft, topRight;
    };
    // Tilt and turn shrink one axis by the cosine, with no perspective: 100 x cos 22 = 92.7184
    // high, and a half width of 100 x cos 60 = 50. For the 30 degree rotation the lower-left
    // offset (-100, 0) becomes (-86.6025, 50), which added to (384, 100) gives (297.3975, 150).
    const Case cases[] = {
        {"plain", 0, 0, 0, Vec2(284, 100), Vec2(484, 200)},
        {"tilted back by 22 degrees", 0, -22, 0, Vec2(284, 100), Vec2(484, 192.7184f)},
        {"turned by 60 degrees", 0, 0, 60, Vec2(334, 100), Vec2(434, 200)},
        // Clockwise on screen: the top edge swings to the right.
        {"rotated by 30 degrees", 30, 0, 0, Vec2(297.3975f, 150), Vec2(520.6025f, 136.6025f)},
        {"rotated by -90 degrees", -90, 0, 0, Vec2(384, 0), Vec2(284, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Stage stage;
        Scene* scene = Scene::create();
        LayerColor* n = LayerColor::create(Color4B(255, 255, 255, 255), 200, 100);
        // With the anchor ignored, (384, 100) would place the lower-left corner instead of the
        // bottom centre.
        n->setIgnoreAnchorPointForPosition(false);
        n->setAnchorPoint(Vec2(0.5f, 0.0f));
        n->setPosition(384, 100);
        n->setRotation(c.rotation);
        n->setRotationX(c.rotationX);
        n->setRotationY(c.rotationY);
        scene->addChild(n);
        stage.run(scene);
        // The rect is in the node's own coordinates; the transform carries it to the screen, so
        // applying it to two opposite corners checks both together.
        const QuadCmd& q = drawnOnly().quad;
        const Vec2 bl = q.transform.apply(q.rect.origin);
        const Vec2 tr = q.transform.apply(q.rect.origin + Vec2(q.rect.size.width, q.rect.size.height));
        EXPECT_NEAR(bl.x, c.bottomLeft.x, 1e-3);
        EXPECT_NEAR(bl.y, c.bottomLeft.y, 1e-3);
        EXPECT_NEAR(tr.x, c.topRight.x, 1e-3);
        EXPECT_NEAR(tr.y, c.topRight.y, 1e-3);
        // A touch on the drawn corner converts back to the node's own corner.
        const Vec2 back = n->convertToNodeSpace(tr);
        EXPECT_NEAR(back.x, 200, 1e-3);
        EXPECT_NEAR(back.y, 100, 1e-3);
    }
}

TEST(NodeGeometryTest, ScaleZeroYieldsNoPointAndNoHit) {
    test::Stage stage;
    Ptr<Node> n = Node::create();
    n->setContentSize(Size(10, 10));
    n->setScale(0);
    Vec2 out(1, 1);
    // Scale 0 has no inverse, so this overload reports failure through its result. The hit test
    // likewise fails, even at the node's own position.
    EXPECT_FALSE(n->convertToNodeSpace(Vec2(0, 0), out));
    EXPECT_FALSE(n->hitTest(Vec2(0, 0)));
}

TEST(NodeGeometryTest, ConversionsWalkParentsBeforeRunning) {
    test::Stage stage;
    Ptr<Node> outer = Node::create();
    outer->setPosition(100, 100);
    outer->setScale(2);
    Node* inner = Node::create();
    inner->setPosition(10, 20);
    outer->addChild(inner);
    // Scale acts on the inner offset before the outer position is added: 100 + 2 x (10 + 1) = 122
    // and 100 + 2 x (20 + 1) = 142.
    EXPECT_EQ(inner->convertToWorldSpace(Vec2(1, 1)), Vec2(122, 142));
    EXPECT_EQ(inner->convertToNodeSpace(Vec2(122, 142)), Vec2(1, 1));
}

// What a child inside a plain node draws with: its own values, or the product where the parent cascades.
TEST(NodeColourTest, CascadeIsOffByDefault) {
    test::Stage stage;
    Scene* scene = Scene::create();
    Node* parent = Node::create();
    LayerColor* child = LayerColor::create(Color4B(255, 255, 255, 200), 10, 10);
    parent->addChild(child);
    scene->addChild(parent);
    // If opacity cascaded here, a parent at 0 would bring the child's alpha to 0; the child still
    // draws with its own 200.
    parent->setOpacity(0);
    parent->setColor(Color3B(255, 0, 0));
    stage.run(scene);
    EXPECT_EQ(drawnOnly().quad.color, Color4B(255, 255, 255, 200));
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    stage.step();
    EXPECT_EQ(drawnOnly().quad.color, Color4B(255, 255, 255, 100));  // 200 x 128/255, truncated
    EXPECT_EQ(child->getDisplayedOpacity(), 100);
    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 128, 0));
    child->setColor(Color3B(200, 200, 100));
    stage.step();
    // Channel by channel, child x parent / 255: 200 x 255 / 255 = 200, 200 x 128 / 255 = 100 after
    // truncation, and 100 x 0 = 0.
    EXPECT_EQ(drawnOnly().quad.color, Color4B(200, 100, 0, 100));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(200, 100, 0));
}

TEST(NodeVisibilityTest, HiddenSubtreesAreNotDrawnButKeepRunning) {
    test::Stage stage;
    Scene* scene = Scene::create();
    LayerColor* visible = LayerColor::create(Color4B(255, 0, 0, 255), 10, 10);
    LayerColor* hidden = LayerColor::create(Color4B(0, 255, 0, 255), 10, 10);
    hidden->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 5, 5));
    hidden->setVisible(false);
    scene->addChild(visible);
    scene->addChild(hidden);
    int ticks = 0;
    // An interval of 0 fires on each stepped frame. The entering frame adds no tick, so three
    // steps give three.
    hidden->schedule([&](float) { ++ticks; }, 0, "tick");
    stage.run(scene);
    stage.step(3);
    // The single command belongs to the visible layer; the hidden one also keeps its blue child
    // out of the drawing.
    EXPECT_EQ(stage.director()->getLastDisplayList().size(), 1u);
    EXPECT_EQ(ticks, 3);
}
