#include <gtest/gtest.h>

#include "support/stage.h"

using namespace eng;

namespace {
// A running scene with one node to act on.
struct ActionFixture : ::testing::Test {
    test::Stage stage;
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
    void setPercentage(float v) override { p = v < 0 ? 0 : (v > 100 ? 100 : v); }
    float p = 0;
};
}  // namespace

using ActionTest = ActionFixture;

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
    EXPECT_GT(node->getRotation(), 1460);
    stage.advance(0.2);
    EXPECT_EQ(node->getRotation(), 20);
    bar->runAction(ProgressTo::create(0.1f, 20));
    stage.advance(0.2);
    EXPECT_EQ(bar->p, 20);
}

TEST_F(ActionTest, ConcurrentMovesAndArcsAddUp) {
    node->setPosition(100, 100);
    node->runAction(MoveTo::create(1.0f, Vec2(200, 400)));
    node->runAction(MoveBy::create(1.0f, Vec2(-50, 0)));
    node->runAction(Sequence::create(JumpBy::create(0.54f, Vec2(), 40, 1), JumpBy::create(0.15f, Vec2(), 8, 1)));
    stage.advance(0.27);  // the first arc peaks in the middle of its 0.54 s
    EXPECT_GT(node->getPositionY(), 100 + 300 * 0.26f + 39);
    stage.advance(1.0);
    EXPECT_NEAR(node->getPositionX(), 150, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 400, 1e-3);
}

TEST_F(ActionTest, SequenceFiresInstantMembersInOrderWithinOneStep) {
    std::vector<std::string> calls;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { calls.push_back("check"); }),
                                     CallFunc::create([&] { calls.push_back("answer"); }),
                                     DelayTime::create(0.1f), CallFunc::create([&] { calls.push_back("late"); })));
    stage.step(6);  // 0.1 s reached in the sixth step
    EXPECT_EQ(calls, (std::vector<std::string>{"check", "answer"}));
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
    EXPECT_FLOAT_EQ(node->getScaleX(), 8);
    int forever = 0;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++forever; }))));
    stage.advance(2.0);
    EXPECT_EQ(forever, 4);
}

TEST_F(ActionTest, StopByTagAndStopFromInsideTheOwnSequence) {
    Action* a = node->runAction(MoveBy::create(1, Vec2(100, 0)));
    a->setTag(7);
    Action* b = node->runAction(MoveBy::create(1, Vec2(0, 100)));
    b->setTag(7);
    node->runAction(RotateBy::create(1, 90));
    EXPECT_EQ(node->getActionByTag(7), a);
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    int after = 0;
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
    stage.step(2);
    EXPECT_TRUE(afterRemoval);
    EXPECT_EQ(weak.get(), nullptr);  // destroyed once the step let go of it
}

TEST_F(ActionTest, RemoveSelfAndHiddenNodesKeepActing) {
    Weak<Node> weak(node);
    node->setVisible(false);
    node->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(5, 0)), RemoveSelf::create()));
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
    stage.advance(0.25);
    EXPECT_NEAR(node->getPositionX(), 25, 1.0);
    stage.advance(0.5);
    EXPECT_EQ(node->getPositionX(), 50);
    EXPECT_EQ(never->getPositionX(), 0);  // an action on a node never added never runs
}

TEST(EaseTest, EveryEaseMapsZeroAndOneExactly) {
    for (EaseKind k : {EaseKind::BackIn, EaseKind::BackOut, EaseKind::BounceOut, EaseKind::ElasticIn,
                       EaseKind::ElasticOut, EaseKind::CircleIn, EaseKind::CircleOut, EaseKind::CircleInOut,
                       EaseKind::CubicIn}) {
        EXPECT_EQ(easeValue(k, 0), 0.0f);
        EXPECT_EQ(easeValue(k, 1), 1.0f);
    }
    EXPECT_NEAR(easeValue(EaseKind::CircleOut, 0.5f), std::sqrt(0.75f), 1e-6);
    EXPECT_NEAR(easeValue(EaseKind::BounceOut, 0.5f), 0.765625f, 1e-6);
    EXPECT_NEAR(easeValue(EaseKind::CircleInOut, 0.25f), (1 - std::sqrt(0.75f)) / 2, 1e-6);
    EXPECT_NEAR(easeValue(EaseKind::BackIn, 0.5f), 0.25f * (2.70158f * 0.5f - 1.70158f), 1e-6);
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
    node->runAction(CardinalSplineTo::create(1, {Vec2(0, 0), Vec2(100, 0), Vec2(100, 100)}, 0.1f));
    stage.advance(0.5);
    EXPECT_NEAR(node->getPositionX(), 100, 2);
    EXPECT_NEAR(node->getPositionY(), 0, 2);
    stage.advance(0.6);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 100, 1e-3);
}
