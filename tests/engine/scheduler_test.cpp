/*
 * These tests pin down when timers fire, in which order, and what happens when they or their
 * targets go away. Time moves only through the stage, by frames (step) or by seconds (advance),
 * and each timer adds up frame time until its interval is reached. A timer is identified by its
 * target and key together, so scheduling the same pair again changes the existing timer. The last
 * tests take targets away in the middle of things, where the scheduler must neither keep them
 * alive nor call on their behalf.
 */
#include <gtest/gtest.h>

#include "support/stage.h"

using namespace eng;

namespace {
struct SchedulerFixture : ::testing::Test {
    test::Stage stage;
    // Owned by the scene; this is a plain pointer for the tests. The scene is run in SetUp because
    // timers of a node outside a running scene stand still.
    Node* node = nullptr;
    void SetUp() override {
        Scene* scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        stage.run(scene);
    }
};
}  // namespace

using SchedulerTest = SchedulerFixture;

TEST_F(SchedulerTest, FiresAtMostOncePerFrameWithTheAccumulatedTimeAndNoCatchUp) {
    std::vector<float> got;
    node->schedule([&](float dt) { got.push_back(dt); }, 0.03f, "t");
    stage.step(6);
    ASSERT_EQ(got.size(), 3u);  // every second frame at 60 fps
    // Two frames of 1/60 s make 0.0333, the first sum past 0.03, and the callback gets that whole
    // sum rather than the interval.
    EXPECT_NEAR(got[0], 2.0f / 60, 1e-6);
    got.clear();
    node->unschedule("t");
    node->schedule([&](float dt) { got.push_back(dt); }, 1.0f, "slow");
    stage.step(1, 5.0f);  // one long frame
    // Five intervals fit in the long frame, yet a single call gets the full 5 s.
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [](float v) { return v > 4.9f; }), 1);
}

TEST_F(SchedulerTest, FirstCallIsNeverImmediateAndTenSecondsMeansTenSeconds) {
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 10.0f, "spawn");
    stage.advance(9.99);
    EXPECT_EQ(calls, 0);
    stage.step();
    EXPECT_EQ(calls, 1);
    int once = 0;
    node->scheduleOnce([&](float) { ++once; }, 0, "once");
    EXPECT_EQ(once, 0);
    // An interval of 0 still waits for a frame. The extra frames show that the timer ran once and
    // then went away.
    stage.step(3);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerTest, RepeatMeansRepeatPlusOneRunsAndDelayComesFirst) {
    int calls = 0;
    // Interval 0.1, repeat 2, delay 0.5: the runs come at about 0.5, 0.6 and 0.7 s, and then the
    // timer is finished.
    node->schedule([&](float) { ++calls; }, 0.1f, 2, 0.5f, "r");
    stage.advance(0.45);
    EXPECT_EQ(calls, 0);
    stage.advance(0.1);
    EXPECT_EQ(calls, 1);
    stage.advance(1.0);
    EXPECT_EQ(calls, 3);
}

TEST_F(SchedulerTest, ReschedulingUpdatesTheIntervalAndKeepsElapsedTime) {
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 1.0f, "k");
    stage.advance(0.5);
    // The 0.5 s already elapsed count towards the new interval, so 0.11 s more are enough. A
    // restarted timer would still be far from 0.6.
    node->schedule([&](float) { ++calls; }, 0.6f, "k");
    EXPECT_EQ(stage.director()->getScheduler()->keysOf(node).size(), 1u);
    stage.advance(0.11);  // 0.61 elapsed on the kept timer
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, UnschedulingInsideCallbacks) {
    std::vector<std::string> order;
    // "a" was registered first and so runs first; it removes itself and a timer the scheduler has
    // yet to reach in the same frame.
    node->schedule([&](float) {
        order.push_back("a");
        node->unschedule("a");
        node->unschedule("b");  // not yet run this frame: never runs again
    }, 0, "a");
    node->schedule([&](float) { order.push_back("b"); }, 0, "b");
    stage.step(3);
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));

    int fresh = 0;
    node->schedule([&](float) {
        ++fresh;
        node->unschedule("self");
        node->schedule([&](float) { ++fresh; }, 0.5f, "self");  // a fresh timer
    }, 0.1f, "self");
    stage.advance(0.1);
    EXPECT_EQ(fresh, 1);
    // The new timer counts from the first call at 0.1 s, so 0.3 s isn't enough and the next 0.25 s
    // bring it to 0.55. Had it kept the old 0.1 s interval, it would have fired by now.
    stage.advance(0.3);
    EXPECT_EQ(fresh, 1);
    stage.advance(0.25);
    EXPECT_EQ(fresh, 2);
}

TEST_F(SchedulerTest, UpdatesBeforeTimersEachInRegistrationOrder) {
    std::vector<std::string> order;
    Node* other = Node::create();
    node->getParent()->addChild(other);
    other->schedule([&](float) { order.push_back("other timer"); }, 0, "t1");
    node->schedule([&](float) { order.push_back("node timer"); }, 0, "t2");
    struct Ticker : Node {
        std::vector<std::string>* order;
        void update(float) override { order->push_back("update"); }
    };
    auto* t = new Ticker();
    t->order = &order;
    t->autorelease();
    node->addChild(t);
    // Registered last of the three and still runs first, since updates go before timers.
    t->scheduleUpdate();
    stage.step();
    EXPECT_EQ(order, (std::vector<std::string>{"update", "other timer", "node timer"}));
    // Unscheduling all timers never stops actions.
    node->runAction(MoveBy::create(1, Vec2(1, 0)));
    node->unscheduleAllCallbacks();
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(SchedulerTest, TimersPauseWithTheirNodeAndCountFromResume) {
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.5f, "p");
    stage.advance(0.3);
    // 0.3 s are on the clock here and the paused 2 s add nothing: 0.3 + 0.19 stays under 0.5, and
    // the last 0.05 passes it.
    node->pause();
    stage.advance(2.0);
    EXPECT_EQ(calls, 0);
    node->resume();
    stage.advance(0.19);
    EXPECT_EQ(calls, 0);
    stage.advance(0.05);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, ATimerMayRunAnotherNodesCallbackAndDiesWithItsTarget) {
    Node* target = Node::create();
    node->addChild(target);
    int calls = 0;
    // The timer belongs to target, though the callback touches only the test's counter. Removing
    // target therefore ends it.
    stage.director()->getScheduler()->schedule(target, "x", [&](float) { ++calls; }, 0);
    stage.step();
    EXPECT_EQ(calls, 1);
    target->removeFromParent();  // cleanup removes its timers
    stage.step(2);
    EXPECT_EQ(calls, 1);
}

namespace {
struct PlainTarget : Ref {};
}  // namespace

TEST_F(SchedulerTest, TimersOfADestroyedPlainTargetAreRemoved) {
    Scheduler* scheduler = stage.director()->getScheduler();
    const size_t before = scheduler->timerCount();
    auto* target = new PlainTarget();
    int calls = 0;
    scheduler->schedule(target, "tick", [&](float) { ++calls; }, 0);
    // Repeat 0 with a delay gives one run, due after 0.5 s, so the first frame counts "tick"
    // alone.
    scheduler->schedule(target, "once", [&](float) { ++calls; }, 0, 0, 0.5f);
    stage.step();
    EXPECT_EQ(calls, 1);
    target->release();  // the scheduler holds no reference: destroyed here
    // 40 frames are about 0.67 s, long enough for "once" to have fired if it had outlived its
    // target.
    stage.step(40);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scheduler->timerCount(), before);
    // A new object at the same address starts without the old timers.
    auto* next = new PlainTarget();
    EXPECT_FALSE(scheduler->isScheduled(next, "tick"));
    next->release();
}

// A timer callback lets go of the last reference to a node that has timers of its own: the node is
// destroyed, its timers never fire, and every other timer goes on.
TEST_F(SchedulerTest, DroppingTheLastReferenceToANodeWithTimersFromATimerIsSafe) {
    enum class How { TheCallbackResetsIt, TheSpentTimerHeldIt };
    for (How how : {How::TheCallbackResetsIt, How::TheSpentTimerHeldIt}) {
        SCOPED_TRACE(int(how));
        Ptr<Node> other = Node::create();
        Weak<Node> weak(other.get());
        int otherCalls = 0, bystander = 0;
        node->getParent()->addChild(other);
        other->schedule([&](float) { ++otherCalls; }, 0, "own");
        other->schedule([&](float) { ++otherCalls; }, 1.0f, "later");
        other->removeFromParentAndCleanup(false);  // detached: only `other` holds it, its timers stay
        node->schedule([&](float) { ++bystander; }, 0, "bystander");
        if (how == How::TheCallbackResetsIt) {
            // The last reference goes while the scheduler is in the middle of this very callback.
            node->scheduleOnce([&](float) { other.reset(); }, 0.1f, "drop");
        } else {
            // The closure's copy becomes the last reference once other is reset below, so the node
            // dies when the finished timer gives up its callback.
            node->scheduleOnce([held = other](float) {}, 0.1f, "drop");
            other.reset();
        }
        stage.advance(0.2);
        EXPECT_EQ(weak.get(), nullptr);
        const int ticks = bystander;
        // Longer than the 1 s interval of "later", so a surviving timer would show in otherCalls.
        stage.advance(1.5);
        EXPECT_EQ(otherCalls, 0);
        EXPECT_GT(bystander, ticks);
        // The bystander's callback refers to locals of this loop pass, so it has to go before they
        // do.
        node->unscheduleAllCallbacks();
    }
}
