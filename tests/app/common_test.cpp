// Common and CommonNuts against the in-process host: the exact calls, the failure cases with no
// host, the members that only log, and the generic operations.

#include <gtest/gtest.h>

#include <climits>

#include "app/Common.h"
#include "app/CommonNuts.h"
#include "app/host_call_table.h"
#include "engine/jni_bridge.h"
#include "engine/label.h"
#include "engine/node.h"
#include "support/stage.h"

using eng::HostArg;
using eng::InProcessHost;
using eng::JniBridge;

namespace {

// Resets the in-process host and the call log on both sides of a test. Both are static state, so
// an answer set or a call made in one test would otherwise show up in the next one.
class HostFixture {
protected:
    HostFixture() {
        InProcessHost::reset();
        JniBridge::clearCallLog();
    }
    ~HostFixture() {
        InProcessHost::reset();
        JniBridge::clearCallLog();
    }
    eng::test::Stage stage;  // captures the log
};

// The parameter is an index into hostcalls::rows(), so each test below runs once for every member
// in that table.
class HostCallTest : public HostFixture, public testing::TestWithParam<size_t> {};

TEST_P(HostCallTest, MakesExactlyItsCall) {
    const hostcalls::Row& row = hostcalls::rows()[GetParam()];
    row.call();
    const auto log = JniBridge::callLog();
    // An assertion that stops the test, because log[0] below would be out of range if the member
    // made no call. It also catches a member that calls twice.
    ASSERT_EQ(log.size(), 1u);
    const eng::HostCall& c = log[0];
    SCOPED_TRACE(c.describe());
    EXPECT_EQ(c.classPath, "com.tollavine/AppActivity");
    EXPECT_EQ(c.method, row.method);
    EXPECT_EQ(c.signature, row.signature);
    EXPECT_EQ(c.args, row.args);
    EXPECT_EQ(c.lookupOnly, row.lookupOnly);
    EXPECT_TRUE(c.found);
}

TEST_P(HostCallTest, WithNoHostClassReturnsQuietly) {
    // With the host class gone the member must still attempt its call: the attempt is logged under
    // the right method name, but as not found.
    InProcessHost::setNoHost(true);
    const hostcalls::Row& row = hostcalls::rows()[GetParam()];
    row.call();
    const auto log = JniBridge::callLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_FALSE(log[0].found);
    EXPECT_EQ(log[0].method, row.method);
}

// The range follows the table's size, so a new row gets both tests without a change here.
INSTANTIATE_TEST_SUITE_P(AllMembers, HostCallTest, testing::Range(size_t(0), hostcalls::rows().size()),
                         hostcalls::rowName);

class HostResultTest : public HostFixture, public testing::Test {};

// Answers of 0 and false stand for a failed lookup here. The version member also has to stay
// silent, so its log line appears only for a real answer.
TEST_F(HostResultTest, FailedLookupsGiveZeroAndFalseWithoutTheVersionLine) {
    InProcessHost::setNoHost(true);
    EXPECT_EQ(Common::getCurrentVersion(), 0);
    EXPECT_EQ(Common::getDaysSpentSinceLastEgg(true), 0);
    EXPECT_EQ(Common::getDaysSpentSinceLastEgg(false), 0);
    EXPECT_FALSE(Common::isRewardVideoAvailable());
    EXPECT_FALSE(CommonNuts::isRewardVideoAvailable());
    EXPECT_EQ(CommonNuts::isAdmobShowing(), 0);
    EXPECT_FALSE(stage.logged("current version"));
}

TEST_F(HostResultTest, CurrentVersionIsTheHostsAnswerAndIsLogged) {
    InProcessHost::setResult(AppActivityClassName, "getCurrentVersion", "()I", 11);
    EXPECT_EQ(Common::getCurrentVersion(), 11);
    EXPECT_TRUE(stage.logged("#################current version ::  11"));
}

// The answers 2 and -1 show that availability means exactly 1 and not just any non-zero value.
// Both classes are checked against the same host answer.
TEST_F(HostResultTest, RewardVideoIsAvailableExactlyWhenTheHostAnswersOne) {
    const struct {
        int answer;
        bool available;
    } cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        InProcessHost::setResult(AppActivityClassName, "isRewardVideoAvailable", "()I", c.answer);
        EXPECT_EQ(Common::isRewardVideoAvailable(), c.available);
        EXPECT_EQ(CommonNuts::isRewardVideoAvailable(), c.available);
    }
}

TEST_F(HostResultTest, DaysAndAdMobStateAreTheHostsInts) {
    // The handler gives 7 only when its int argument is 1, so getting 7 for true and 3 for false
    // proves that the flag reaches the host.
    InProcessHost::set(AppActivityClassName, "getDaysSpentSinceLastEgg", "(I)I",
                       [](const std::vector<HostArg>& args) { return args.at(0).i == 1 ? 7 : 3; });
    // An answer of 2 shows that the int is handed on as it is and not reduced to 0 or 1.
    InProcessHost::setResult(AppActivityClassNameNuts, "isCurrentlyAdMobShowing", "()I", 2);
    EXPECT_EQ(Common::getDaysSpentSinceLastEgg(true), 7);
    EXPECT_EQ(Common::getDaysSpentSinceLastEgg(false), 3);
    EXPECT_EQ(CommonNuts::isAdmobShowing(), 2);
}

// ---- members that make no host call ----

class NoCallTest : public HostFixture, public testing::Test {};

// Each case lists the complete log output of one member. An empty list means that the member must
// write nothing at all.
TEST_F(NoCallTest, MembersWriteOnlyTheirLogLinesAndCallNothing) {
    const struct {
        const char* member;
        std::function<void()> call;
        std::vector<std::string> lines;
    } cases[] = {
        {"Common::showInterstitialAd", [] { Common::showInterstitialAd(2); }, {"calling showRewardVideo from common"}},
        {"Common::showChartBoost", [] { Common::showChartBoost(); }, {"calling show chartboost from common"}},
        {"Common::loginToFacebook", [] { Common::loginToFacebook(); }, {"calling google plus from common"}},
        {"Common::postScore", [] { Common::postScore("abc", "1,2", "0,0", "1,2,1,1,1,1", "0,0,0", 50); },
         {"********** Parse ::Save Score Common Called"}},
        {"Common::getFacebokScoreForAllLevel", [] { Common::getFacebokScoreForAllLevel("abc"); },
         {"Get Facebook Scores :: abc"}},
        {"CommonNuts::openMoreGameLink", [] { CommonNuts::openMoreGameLink(); },
         {"calling more game function from common"}},
        {"Common::showLeaderboard", [] { Common::showLeaderboard("board"); }, {}},
        {"Common::setGoogleLoggedIn", [] { Common::setGoogleLoggedIn(true); }, {}},
        {"Common::setNotification", [] { Common::setNotification("EGG_KEY", "text", 2026, 1, 2, 3, 4, 5); }, {}},
        {"Common::postOnFacebookFirstTime", [] { Common::postOnFacebookFirstTime(); }, {}},
        {"CommonNuts::updateScreenName", [] { CommonNuts::updateScreenName("HomeScreen"); }, {}},
        {"CommonNuts::onItemPurchased", [] { CommonNuts::onItemPurchased(3); }, {}},
        {"CommonNuts::loginToFacebook", [] { CommonNuts::loginToFacebook(); }, {}},
        {"CommonNuts::updateScoreFromFacebook", [] { CommonNuts::updateScoreFromFacebook(); }, {}},
        {"CommonNuts::postOnFacebookFirstTime", [] { CommonNuts::postOnFacebookFirstTime(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        // Both logs are emptied for each case, so lines or calls from an earlier member cannot be
        // counted against this one.
        stage.clearLog();
        JniBridge::clearCallLog();
        c.call();
        EXPECT_EQ(stage.logLines(), c.lines);
        EXPECT_TRUE(JniBridge::callLog().empty());
    }
}

TEST_F(NoCallTest, FixedAnswersAskNoHost) {
    // The host is primed to answer 1, so a member that did ask it could not return false by
    // accident. The empty call log then confirms that no question was put.
    InProcessHost::setResult(AppActivityClassName, "isCurrentlyAdMobShowing", "()I", 1);
    EXPECT_FALSE(Common::isAdmobShowing());
    EXPECT_FALSE(Common::isUserLoggedIn());
    EXPECT_FALSE(CommonNuts::isUserLoggedIn());
    EXPECT_TRUE(JniBridge::callLog().empty());
}

// ---- generic operations ----

TEST(CommonRandomTest, IntegerDrawIsAPlusDrawModuloTheRange) {
    eng::test::Stage stage;
    long next = 0;
    // The source returns whatever next holds at that moment, so both classes get the same draw
    // within a case.
    eng::sys::setRandomSource([&next] { return next; });
    // The range is b - a, so b itself is not reached: 17 % 5 = 2 gives 12, and 5 % 6 = 5 gives 2.
    // In the last case the range is 4294967295, the draw is smaller and stays whole, and INT_MIN +
    // 2147483647 = -1.
    const struct {
        int a, b;
        long draw;
        int expected;
    } cases[] = {
        {10, 15, 17, 12},
        {-3, 3, 5, 2},
        {INT_MIN, INT_MAX, 2147483647L, -1},  // the range does not fit an int
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        next = c.draw;
        EXPECT_EQ(Common::getRandomNumber(c.a, c.b), c.expected);
        EXPECT_EQ(CommonNuts::getRandomNumber(c.a, c.b), c.expected);
    }
}

TEST(CommonRandomTest, EmptyOrReversedRangeGivesAWithoutADraw) {
    eng::test::Stage stage;
    // The count shows that the early return comes before the draw. A range of 0 could not be used
    // as a divisor, and a wasted draw would shift the numbers that later callers get.
    eng::sys::resetRandomDrawCount();
    EXPECT_EQ(Common::getRandomNumber(5, 5), 5);
    EXPECT_EQ(Common::getRandomNumber(5, 2), 5);
    EXPECT_EQ(CommonNuts::getRandomNumber(-1, -4), -1);
    EXPECT_EQ(eng::sys::randomDrawCount(), 0u);
}

TEST(CommonRandomTest, FloatDrawScalesTheDrawByTwoToTheMinus31) {
    eng::test::Stage stage;
    long next = 0;
    eng::sys::setRandomSource([&next] { return next; });
    // Half of 2 to the 31 gives a factor of 0.5, so the result is 2 + 0.5 * (4 - 2) = 3. A draw of
    // 0 gives the lower bound itself.
    next = 1L << 30;
    EXPECT_FLOAT_EQ(Common::getRandomFloatNumber(2.0f, 4.0f), 3.0f);
    next = 0;
    EXPECT_FLOAT_EQ(CommonNuts::getRandomFloatNumber(2.0f, 4.0f), 2.0f);
}

// Provides a small tree: root holds child and sibling, and child holds grandchild. This lets a
// test tell a whole subtree from a single node and from a neighbour. The stage is declared before
// the nodes, so the nodes are released while it still exists.
class NodeOpsTest : public testing::Test {
protected:
    NodeOpsTest() {
        root = eng::Node::create();
        child = eng::Node::create();
        grandchild = eng::Node::create();
        sibling = eng::Node::create();
        root->addChild(child.get());
        root->addChild(sibling.get());
        child->addChild(grandchild.get());
    }
    std::vector<eng::Node*> all() const { return {root.get(), child.get(), grandchild.get(), sibling.get()}; }
    eng::test::Stage stage;
    eng::Ptr<eng::Node> root, child, grandchild, sibling;
};

TEST_F(NodeOpsTest, PauseAndResumeReachEveryDescendant) {
    Common::pauseAllSchedulerAndAction(root.get());
    for (eng::Node* n : all()) EXPECT_TRUE(n->isPaused());
    CommonNuts::resumeAllSchedulerAndAction(root.get());
    for (eng::Node* n : all()) EXPECT_FALSE(n->isPaused());
    // Pausing from child downwards must leave its parent and its sibling running.
    CommonNuts::pauseAllSchedulerAndAction(child.get());
    EXPECT_FALSE(root->isPaused());
    EXPECT_TRUE(child->isPaused());
    EXPECT_TRUE(grandchild->isPaused());
    EXPECT_FALSE(sibling->isPaused());
}

TEST_F(NodeOpsTest, GlobalZOrderCoversTheSubtreeOnly) {
    Common::setGlobalZOrder(child.get(), 7);
    EXPECT_EQ(child->getGlobalZOrder(), 7);
    EXPECT_EQ(grandchild->getGlobalZOrder(), 7);
    EXPECT_EQ(root->getGlobalZOrder(), 0);
    EXPECT_EQ(sibling->getGlobalZOrder(), 0);
    // A second call from the root replaces the 7 set earlier, so values already set in the subtree
    // do not survive.
    CommonNuts::setGlobalZOrder(root.get(), -2);
    for (eng::Node* n : all()) EXPECT_EQ(n->getGlobalZOrder(), -2);
}

TEST_F(NodeOpsTest, StopAllRemovesActionsAndTimersOfTheNodeOnly) {
    eng::Scene* scene = eng::Scene::create();
    // The nodes join a running scene so that stepping the stage advances their timers and actions.
    scene->addChild(root.get());
    stage.run(scene);
    int ticks = 0, grandchildTicks = 0;
    // An interval of 0 fires on every step, hence 3 ticks after 3 steps. The grandchild uses the
    // same key, which shows that stopping "tick" on one node leaves the other node's timer alone.
    child->schedule([&ticks](float) { ++ticks; }, 0, "tick");
    child->runAction(eng::MoveBy::create(1, eng::Vec2(60, 0)));
    grandchild->schedule([&grandchildTicks](float) { ++grandchildTicks; }, 0, "tick");
    grandchild->runAction(eng::MoveBy::create(1, eng::Vec2(60, 0)));
    stage.step(3);
    ASSERT_EQ(ticks, 3);
    Common::stopAllSchedulerAndAction(child.get());
    // Positions are taken after the stop, so any later movement comes from the 3 steps that
    // follow. The child must stay put, while the grandchild reaches 3 + 3 = 6 ticks and keeps
    // moving.
    const float childX = child->getPositionX(), grandchildX = grandchild->getPositionX();
    stage.step(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(child->getPositionX(), childX);
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    // The descendants go on.
    EXPECT_EQ(grandchildTicks, 6);
    EXPECT_GT(grandchild->getPositionX(), grandchildX);
}

TEST_F(NodeOpsTest, BoundingBoxOriginMovesBetweenSpacesAndSizeStays) {
    root->setPosition(100, 50);
    child->setPosition(10, 20);
    child->setScale(2);
    const eng::Rect local(1, 2, 30, 40);
    // Only the origin is transformed: x is 100 + 10 + 2 * 1 = 112 and y is 50 + 20 + 2 * 2 = 74.
    // The size stays 30 by 40 despite the scale of 2, and the way back restores the first origin.
    const eng::Rect world = CommonNuts::convertBoundingBoxToWorldSpace(child.get(), local);
    EXPECT_FLOAT_EQ(world.origin.x, 112);
    EXPECT_FLOAT_EQ(world.origin.y, 74);
    EXPECT_EQ(world.size, local.size);
    const eng::Rect back = CommonNuts::convertBoundingBoxToNodeSpace(child.get(), world);
    EXPECT_FLOAT_EQ(back.origin.x, 1);
    EXPECT_FLOAT_EQ(back.origin.y, 2);
    EXPECT_EQ(back.size, local.size);
}

TEST_F(NodeOpsTest, NullNodeIsLoggedAndIgnored) {
    Common::stopAllSchedulerAndAction(nullptr);
    Common::pauseAllSchedulerAndAction(nullptr);
    CommonNuts::resumeAllSchedulerAndAction(nullptr);
    CommonNuts::setGlobalZOrder(nullptr, 1);
    const eng::Rect r(1, 2, 3, 4);
    // Without a node there is no space to convert to, so the rectangle comes back unchanged.
    EXPECT_EQ(CommonNuts::convertBoundingBoxToWorldSpace(nullptr, r), r);
    EXPECT_EQ(CommonNuts::convertBoundingBoxToNodeSpace(nullptr, r), r);
    // One line for each of the six calls above, so none of them ignores the null silently.
    EXPECT_EQ(stage.countLogged("no node"), 6u);
}

}  // namespace

TEST(CommonLabelTest, GetLabelSetsTextColourAndPosition) {
    eng::test::Stage stage;
    for (eng::Label* label : {Common::getLabel("Score", "fonts/arial.ttf", 24, eng::Vec2(10, 20), eng::Color3B(1, 2, 3)),
                              CommonNuts::getLabel("Score", "fonts/arial.ttf", 24, eng::Vec2(10, 20),
                                                   eng::Color3B(1, 2, 3))}) {
        // Stops the test at a null label, before the checks below dereference it.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "Score");
        EXPECT_FLOAT_EQ(label->getFontSize(), 24);
        EXPECT_EQ(label->getPosition(), eng::Vec2(10, 20));
        EXPECT_EQ(label->getColor(), eng::Color3B(1, 2, 3));
    }
}
