/*
 * Puts actions on nodes, moves a simulated clock and compares the resulting position, rotation,
 * opacity, scale or action count with worked-out values. Tests based on ActionFixture begin with a
 * node in a running scene: runAction changes nothing by itself, then stage.step or stage.advance
 * lets time pass, and the node is read. The lifecycle tests build their own Stage because they
 * need nodes outside a running scene. The ease test calls easeValue directly and needs no clock.
 * Where an end value matters, time usually runs somewhat past the duration, so that the last step
 * has certainly happened.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/stage.h"

using namespace eng;

namespace {
// A running scene with one node to act on.
struct ActionFixture : ::testing::Test {
    test::Stage stage;
    // Not an owning pointer: the scene holds the node, so this goes stale once a test has the node
    // removed and destroyed.
    Node* node = nullptr;
    void SetUp() override {
        Scene* scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        stage.run(scene);
    }
};

class Percent : public Node, public PercentageTarget {
public:
    float getPercentage() const override { return p; }
    // Clamps to 0..100: -5 is stored as 0 and 120 as 100. The end values in the tests lie inside
    // that range.
    void setPercentage(float v) override { p = v < 0 ? 0 : (v > 100 ? 100 : v); }
    float p = 0;
};
}  // namespace

using ActionTest = ActionFixture;

// 0.35 s is about 21 steps of 1/60 s. These coordinates are not exact in binary, so a last step
// computed as start plus difference could miss the target by a rounding error; equality demands
// that the target itself be stored.
TEST_F(ActionTest, StartsInTheNextFrameAndEndsExactly) {
    node->setPosition(0.1f, 0.7f);
    node->runAction(MoveTo::create(0.35f, Vec2(123.456f, -77.7f)));
    EXPECT_EQ(node->getPosition(), Vec2(0.1f, 0.7f));  // nothing changes synchronously
    stage.step();
    EXPECT_NE(node->getPosition(), Vec2(0.1f, 0.7f));
    stage.advance(0.5);
    EXPECT_EQ(node->getPosition(), Vec2(123.456f, -77.7f));  // bit-exact
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ExactEndsOfRotationsFadesScalesAndProgress) {
    Percent* bar = new Percent();
    bar->autorelease();
    node->addChild(bar);
    node->setRotation(10);
    node->setOpacity(37);
    // Four full turns plus 60 degrees: from 10 the end is 1510, while a result reduced to 0..360
    // would read 70.
    node->runAction(RotateBy::create(0.3f, 1440 + 60));
    node->runAction(FadeTo::create(0.3f, 201));
    node->runAction(ScaleTo::create(0.3f, 0.07f));
    bar->runAction(ProgressFromTo::create(0.3f, 13, 77.7f));
    stage.advance(0.4);
    EXPECT_FLOAT_EQ(node->getRotation(), 1510);  // not normalised
    EXPECT_EQ(node->getOpacity(), 201);
    EXPECT_EQ(node->getScaleX(), 0.07f);
    EXPECT_EQ(node->getScaleY(), 0.07f);
    EXPECT_EQ(bar->p, 77.7f);
    node->runAction(RotateTo::create(0.2f, 20));  // shortest way from 1510 (= 70): 50 back
    stage.step(6);
    // Six steps are 0.1 s, half the turn, so the rotation is near 1485 on its way to 1460. Going
    // straight down from 1510 to 20 would already have reached about 765.
    EXPECT_GT(node->getRotation(), 1460);
    stage.advance(0.2);
    EXPECT_EQ(node->getRotation(), 20);
    bar->runAction(ProgressTo::create(0.1f, 20));
    stage.advance(0.2);
    EXPECT_EQ(bar->p, 20);
}

// Concurrent position actions add up, whatever their durations, the order they were started in
// and what code did to the node meanwhile.
TEST_F(ActionTest, ConcurrentMovesAndArcsAddUp) {
    // One row: where the node starts, which actions it gets and where their offsets must leave it
    // together. Rows without a halfway step hold an empty function, which the loop sees as false.
    struct Case {
        const char* name;
        Vec2 start;
        std::function<void(Node*)> run;
        Vec2 end;
        std::function<void(Node*)> halfway = nullptr;
    };
    const Case cases[] = {
        {"a short move-by beside a long one", Vec2(10, 20),
         [](Node* n) {
             // 10 + 100 = 110 and 20 + 50 = 70. An action that wrote its start plus its own
             // progress, instead of adding to the current position, would wipe out the other one's
             // share.
             n->runAction(MoveBy::create(1, Vec2(100, 0)));
             n->runAction(MoveBy::create(0.5f, Vec2(0, 50)));
         },
         Vec2(110, 70)},
        {"a long move-by beside a short one", Vec2(10, 20),
         [](Node* n) {
             n->runAction(MoveBy::create(0.5f, Vec2(0, 50)));
             n->runAction(MoveBy::create(1, Vec2(100, 0)));
         },
         Vec2(110, 70)},
        {"code moves the node half-way through a lone move-by", Vec2(10, 20),
         [](Node* n) { n->runAction(MoveBy::create(1, Vec2(100, 0))); }, Vec2(1110, 20),
         [](Node* n) { n->setPositionX(n->getPositionX() + 1000); }},
        {"a move-to started after a move-by", Vec2(10, 20),
         [](Node* n) {
             n->runAction(MoveBy::create(1, Vec2(100, 0)));
             // The move-to measures its way from x = 10 although the move-by runs too: 190 of its
             // own plus 100 gives 300. If it read its start after the move-by's first 1/60 s, it
             // would begin at 11.67 and end at 298.33, far outside the tolerance.
             n->runAction(MoveTo::create(1, Vec2(200, 20)));
         },
         Vec2(300, 20)},
        {"a move-to started before a move-by", Vec2(10, 20),
         [](Node* n) {
             n->runAction(MoveTo::create(1, Vec2(200, 20)));
             n->runAction(MoveBy::create(1, Vec2(100, 0)));
         },
         Vec2(300, 20)},
        {"a move-to at the head of a sequence, after a move-by", Vec2(10, 20),
         [](Node* n) {
             n->runAction(MoveBy::create(1, Vec2(100, 0)));
             // Here the sequence starts the move-to, which must still measure from 10. The
             // trailing delay stretches the sequence to 1.1 s, exactly the time the loop below
             // advances, so those two advances cannot be shortened.
             n->runAction(Sequence::create(MoveTo::create(1, Vec2(200, 20)), DelayTime::create(0.1f)));
         },
         Vec2(300, 20)},
        {"a jump-to ending before a move-by", Vec2(0, 0),
         [](Node* n) {
             n->runAction(JumpTo::create(0.4f, Vec2(30, 60), 40, 2));
             n->runAction(MoveBy::create(1, Vec2(-100, 0)));
         },
         Vec2(-70, 60)},
        {"a spline beside a move-by", Vec2(0, 0),
         [](Node* n) {
             n->runAction(CardinalSplineTo::create(0.6f, {Vec2(0, 0), Vec2(100, 0), Vec2(100, 100)}, 0.1f));
             n->runAction(MoveBy::create(1, Vec2(0, -300)));
         },
         Vec2(100, -200)},
        // The throw: a move-to, a sideways move-by and two arcs.
        {"the throw", Vec2(100, 100),
         [](Node* n) {
             // Easing changes the timing, not the distance: the move-to contributes (100, 300),
             // the move-by (-50, 0) and the finished arcs nothing, which leads from (100, 100) to
             // (150, 400).
             n->runAction(EaseCircleOut(MoveTo::create(1.0f, Vec2(200, 400))));
             n->runAction(MoveBy::create(1.0f, Vec2(-50, 0)));
             n->runAction(Sequence::create(JumpBy::create(0.54f, Vec2(), 40, 1), JumpBy::create(0.15f, Vec2(), 8, 1)));
         },
         Vec2(150, 400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one node. An action left over from a failed row would add its offset to
        // the next, so it is stopped before the start position is set.
        node->stopAllActions();
        node->setPosition(c.start);
        c.run(node);
        stage.advance(0.5);
        // Runs between the two advances, after 0.5 s. The 1000 added to the lone move-by must
        // survive the rest of it: 10 + 100 + 1000 = 1110.
        if (c.halfway) c.halfway(node);
        stage.advance(0.6);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_NEAR(node->getPositionX(), c.end.x, 1e-3);
        EXPECT_NEAR(node->getPositionY(), c.end.y, 1e-3);
    }
}

// Uses steps of 0.01 s because 27 of them land on the middle of the 0.54 s arc; with 1/60 s steps
// none would.
TEST_F(ActionTest, ThrowArcsRiseAboveTheStraightPath) {
    node->setPosition(100, 100);
    node->runAction(MoveTo::create(1.0f, Vec2(200, 400)));
    node->runAction(Sequence::create(JumpBy::create(0.54f, Vec2(), 40, 1), JumpBy::create(0.15f, Vec2(), 8, 1)));
    stage.step(27, 0.01f);  // the first arc peaks in the middle of its 0.54 s
    // The straight path has reached 100 + 81 = 181 and the arc adds its full height of 40, so y is
    // 221.
    EXPECT_NEAR(node->getPositionY(), 100 + 300 * 0.27f + 40, 1e-3);
    stage.step(27, 0.01f);  // the first arc is over: back on the straight path
    EXPECT_NEAR(node->getPositionY(), 100 + 300 * 0.54f, 1e-3);
}

// Lone position actions land bit-exactly: a move-to on its target, a jump with its arc exactly 0.
TEST_F(ActionTest, LonePositionActionsEndBitExactly) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        Vec2 end;
    };
    // Also the expected end of the jump in place: an arc that leaves a tiny remainder, as the sine
    // of pi does in floating point, would fail the exact comparison.
    const Vec2 start(0.1f, 0.7f);
    const Case cases[] = {
        {"move-to", [] { return MoveTo::create(0.35f, Vec2(123.456f, -77.7f)); }, Vec2(123.456f, -77.7f)},
        {"jump-to, three jumps", [] { return JumpTo::create(0.35f, Vec2(123.456f, -77.7f), 40, 3); },
         Vec2(123.456f, -77.7f)},
        {"jump in place", [] { return JumpBy::create(0.35f, Vec2(), 15, 1); }, start},
        {"eased move-to", [] { return EaseBounceOut(MoveTo::create(0.35f, Vec2(-5.55f, 9.99f))); }, Vec2(-5.55f, 9.99f)},
        {"spline from where the node stands", [] {
             return CardinalSplineTo::create(0.35f, {Vec2(0.1f, 0.7f), Vec2(50.3f, 20), Vec2(77.7f, 33.3f)}, 0.1f);
         },
         Vec2(77.7f, 33.3f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No stopAllActions is needed between rows: 0.35 s is over within the 0.5 s advanced, so
        // the next row finds an idle node.
        node->setPosition(start);
        node->runAction(c.make());
        stage.advance(0.5);
        EXPECT_EQ(node->getPosition(), c.end);
    }
}

TEST_F(ActionTest, SequenceFiresInstantMembersInOrderWithinOneStep) {
    std::vector<std::string> calls;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { calls.push_back("check"); }),
                                     CallFunc::create([&] { calls.push_back("answer"); }),
                                     DelayTime::create(0.1f), CallFunc::create([&] { calls.push_back("late"); })));
    stage.step(6);  // 0.1 s reached in the sixth step
    EXPECT_EQ(calls, (std::vector<std::string>{"check", "answer"}));
    // The second delay needs six steps more. If the two instant calls had used up a step of their
    // own, "late" would still be missing after these.
    stage.step(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"check", "answer", "late"}));
}

TEST_F(ActionTest, LeadingInstantsRunInTheFirstStepAndTimesCarryOver) {
    std::vector<uint64_t> frames;
    auto mark = [&] { frames.push_back(stage.director()->getFrameCount()); };
    uint64_t start = stage.director()->getFrameCount();
    // 0.25 s of delays in a row: the call lands in the frame where 0.25 s is reached (frame 15).
    node->runAction(Sequence::create(CallFunc::create(mark), DelayTime::create(0.1f), DelayTime::create(0.15f),
                                     CallFunc::create(mark)));
    stage.step(20);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], start + 1);
    // 0.1 s takes 6 frames and 0.15 s takes 9. The second delay must begin in the very step that
    // ends the first; beginning one step later would give 16.
    EXPECT_EQ(frames[1], start + 15);
}

TEST_F(ActionTest, SpawnRepeatAndRepeatForever) {
    node->runAction(Spawn::create(MoveBy::create(0.2f, Vec2(10, 0)), FadeOut::create(0.5f)));
    stage.advance(0.6);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
    EXPECT_EQ(node->getOpacity(), 0);
    int n = 0;
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++n; })), 3));
    stage.advance(1.0);
    EXPECT_EQ(n, 3);
    // Each pass restarts from the node's current state.
    node->setScale(1);
    node->runAction(Repeat::create(ScaleBy::create(0.1f, 2), 3));
    stage.advance(0.5);
    // 1 doubles to 2, 4 and 8. Passes that reused the start of the first one would end at 2.
    EXPECT_FLOAT_EQ(node->getScaleX(), 8);
    int forever = 0;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++forever; }))));
    stage.advance(2.0);
    // The fourth pass ends right at 2.0 s, so a step lost between passes would leave the count at
    // 3.
    EXPECT_EQ(forever, 4);
}

TEST_F(ActionTest, StopByTagAndStopFromInsideTheOwnSequence) {
    Action* a = node->runAction(MoveBy::create(1, Vec2(100, 0)));
    a->setTag(7);
    Action* b = node->runAction(MoveBy::create(1, Vec2(0, 100)));
    b->setTag(7);
    node->runAction(RotateBy::create(1, 90));
    EXPECT_EQ(node->getActionByTag(7), a);
    node->stopActionByTag(7);  // every action with the tag
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    Action* c = node->runAction(FadeOut::create(1));
    c->setTag(8);
    node->runAction(FadeOut::create(1))->setTag(8);
    node->stopAllActionsByTag(8);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    int after = 0;
    // The sequence is stopped while it is being stepped. Both calls are instant, so unless the
    // sequence notices the stop between its members, the second call follows in the same step. The
    // rotation left from above stops too.
    node->runAction(Sequence::create(CallFunc::create([&] { node->stopAllActions(); }),
                                     CallFunc::create([&] { ++after; })));
    stage.step(3);
    EXPECT_EQ(after, 0);  // the rest of the stopped sequence never runs
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, CallbackRemovingItsOwnTargetIsSafe) {
    Weak<Node> weak(node);
    bool afterRemoval = false;
    node->runAction(Sequence::create(CallFuncN::create([&](Node* n) {
                                         n->removeFromParent();
                                         // Still alive inside the callback.
                                         afterRemoval = weak.get() != nullptr && n->getParent() == nullptr;
                                     }),
                                     CallFunc::create([&] { ADD_FAILURE() << "ran after its target was removed"; })));
    // From here on the fixture's node pointer is stale, so the checks go through the weak
    // reference and the flag.
    stage.step(2);
    EXPECT_TRUE(afterRemoval);
    EXPECT_EQ(weak.get(), nullptr);  // destroyed once the step let go of it
}

TEST_F(ActionTest, RemoveSelfAndHiddenNodesKeepActing) {
    Weak<Node> weak(node);
    node->setVisible(false);
    node->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(5, 0)), RemoveSelf::create()));
    // If hiding the node paused its actions, RemoveSelf would not be reached and the weak
    // reference would stay set.
    stage.advance(0.2);
    EXPECT_EQ(weak.get(), nullptr);
}

TEST(ActionLifecycleTest, ActionsRegisteredBeforeRunningStartOnEnter) {
    test::Stage stage;
    Ptr<Scene> scene = Scene::create();
    Node* node = Node::create();
    node->runAction(MoveBy::create(0.5f, Vec2(50, 0)));
    scene->addChild(node);
    stage.advance(1.0);  // no scene runs yet: nothing moves
    EXPECT_EQ(node->getPositionX(), 0);
    Ptr<Node> never = Node::create();
    never->runAction(MoveBy::create(0.1f, Vec2(1, 0)));
    stage.run(scene);
    // Half of the 0.5 s move, so x is about 25. Had the second before the scene ran been counted,
    // x would already be 50.
    stage.advance(0.25);
    EXPECT_NEAR(node->getPositionX(), 25, 1.0);
    stage.advance(0.5);
    EXPECT_EQ(node->getPositionX(), 50);
    EXPECT_EQ(never->getPositionX(), 0);  // an action on a node never added never runs
}

// Values from the standard curves' published tables.
// Actions on a node outside every tree can never run: once nothing else holds the node, they stop
// and the node is freed (its children with it), instead of living on until the director resets.
TEST(ActionLifecycleTest, ANodeHeldOnlyByItsActionsIsFreed) {
    test::Stage stage;
    stage.run(Scene::create());
    int ran = 0;
    Weak<Node> never, subtree, child, held, detached;
    {
        // No Ptr is taken in this block and the references that outlive it are weak, so n and root
        // are left to their actions. The leaf is held by root as well.
        Node* n = Node::create();
        never = n;
        n->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++ran; })));
        Node* root = Node::create();
        Node* leaf = Node::create();
        root->addChild(leaf);
        subtree = root;
        child = leaf;
        root->runAction(RotateBy::create(1, 90));
        leaf->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    }
    Ptr<Node> keep = Node::create();
    held = keep.get();
    keep->runAction(MoveBy::create(0.1f, Vec2(1, 0)));
    Node* removed = Node::create();
    detached = removed;
    stage.scene()->addChild(removed);
    removed->runAction(MoveBy::create(5, Vec2(100, 0)));
    stage.step();
    removed->removeFromParentAndCleanup(false);  // kept paused while detached, but nobody holds it
    stage.step(2);
    EXPECT_EQ(never.get(), nullptr);
    EXPECT_EQ(subtree.get(), nullptr);
    EXPECT_EQ(child.get(), nullptr);
    EXPECT_EQ(detached.get(), nullptr);
    ASSERT_NE(held.get(), nullptr);  // someone holds it: its action waits for it to enter
    EXPECT_EQ(keep->getNumberOfRunningActions(), 1u);
    // With its outside reference gone, this node is in the same position as those above, and one
    // step is enough to free it.
    keep.reset();
    stage.step();
    EXPECT_EQ(held.get(), nullptr);
    EXPECT_EQ(stage.director()->getActionManager()->actionCount(), 0u);
    EXPECT_EQ(ran, 0);
}

TEST(EaseTest, CurvesMatchTheStandardTablesAndMapZeroAndOneExactly) {
    struct Case {
        EaseKind kind;
        float t;
        float value;
    };
    // Ease values may leave 0..1: BackIn is about -0.088 at 0.5 and ElasticOut is 1.25 at 0.1, so
    // clamping the result would break these rows. As an example of a row, CubicIn at 0.9 is 0.9
    // cubed, 0.729.
    const Case cases[] = {
        {EaseKind::BackIn, 0.5f, -0.0876975f},     {EaseKind::BackIn, 0.8f, 0.2941978f},
        {EaseKind::BackOut, 0.5f, 1.0876975f},     {EaseKind::BackOut, 0.2f, 0.7058022f},
        {EaseKind::BounceOut, 0.2f, 0.3025f},      {EaseKind::BounceOut, 0.5f, 0.765625f},
        {EaseKind::BounceOut, 0.8f, 0.94f},        {EaseKind::BounceOut, 0.95f, 0.98453125f},
        {EaseKind::ElasticIn, 0.5f, -0.015625f},   {EaseKind::ElasticIn, 0.9f, -0.25f},
        {EaseKind::ElasticOut, 0.1f, 1.25f},       {EaseKind::ElasticOut, 0.5f, 1.015625f},
        {EaseKind::CircleIn, 0.5f, 0.1339746f},    {EaseKind::CircleOut, 0.5f, 0.8660254f},
        {EaseKind::CircleInOut, 0.25f, 0.0669873f}, {EaseKind::CircleInOut, 0.75f, 0.9330127f},
        {EaseKind::CubicIn, 0.5f, 0.125f},         {EaseKind::CubicIn, 0.9f, 0.729f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ease " << int(c.kind) << " at " << c.t);
        EXPECT_NEAR(easeValue(c.kind, c.t), c.value, 2e-5);
        // The ends get no tolerance: a curve that stopped a few bits short of 1 would leave an
        // eased offset short as well.
        EXPECT_EQ(easeValue(c.kind, 0), 0.0f);
        EXPECT_EQ(easeValue(c.kind, 1), 1.0f);
    }
}

TEST_F(ActionTest, EasedActionsEndExactly) {
    node->setPosition(3.3f, 4.4f);
    node->runAction(EaseCircleOut(MoveTo::create(1, Vec2(500.5f, 600.6f))));
    node->runAction(EaseBounceOut(RotateBy::create(1, 33.3f)));
    stage.advance(1.1);
    EXPECT_EQ(node->getPosition(), Vec2(500.5f, 600.6f));
    EXPECT_FLOAT_EQ(node->getRotation(), 33.3f);
}

TEST_F(ActionTest, SplinePassesThroughItsPointsRelatively) {
    node->setPosition(0, 0);
    // Three points make two stretches of half a second each, so at 0.5 s the node should be close
    // to the middle point, (100, 0).
    node->runAction(CardinalSplineTo::create(1, {Vec2(0, 0), Vec2(100, 0), Vec2(100, 100)}, 0.1f));
    stage.advance(0.5);
    EXPECT_NEAR(node->getPositionX(), 100, 2);
    EXPECT_NEAR(node->getPositionY(), 0, 2);
    stage.advance(0.6);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 100, 1e-3);
}
