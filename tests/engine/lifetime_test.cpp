/*
 * Checks that a node may remove itself or its parent from inside its own action, timer, touch or
 * key callback. One parameterised body builds a parent and a node, leaves a delayed call pending
 * on each, triggers the removal through the chosen route, and then advances time past both delays.
 * Weak pointers show when the nodes die, and flags show which callbacks ran.
 */
#include <gtest/gtest.h>

#include "support/stage.h"

using namespace eng;

namespace {
// The order has to match the string table in name(), which is indexed by this value.
enum class Via { Action, Timer, Touch, Key };
enum class Whom { Self, Parent };

struct Case {
    Via via;
    Whom whom;
};

// Builds suffixes such as "TimerRemovesItsParent". GoogleTest needs them to be unique, so each
// pair of via and whom may be listed only once.
std::string name(const ::testing::TestParamInfo<Case>& info) {
    const char* via[] = {"Action", "Timer", "Touch", "Key"};
    return std::string(via[int(info.param.via)]) + (info.param.whom == Whom::Self ? "RemovesItself" : "RemovesItsParent");
}
}  // namespace

class SelfRemovalTest : public ::testing::TestWithParam<Case> {};

// A node removing itself or its parent inside its own callback is destroyed right after the
// callback returns, never during it, and its pending delayed calls never fire; a parent that stays
// keeps its own.
TEST_P(SelfRemovalTest, DestroyedRightAfterTheCallbackAndPendingCallsNeverFire) {
    const Case c = GetParam();
    test::Stage stage;
    Scene* scene = Scene::create();
    Node* parent = Node::create();
    Node* node = Node::create();
    node->setContentSize(Size(768, 1024));
    parent->addChild(node);
    scene->addChild(parent);
    stage.run(scene);

    // After the removal only these may be asked about the nodes, since the raw pointers may
    // dangle.
    Weak<Node> weakNode(node), weakParent(parent);
    bool aliveInside = false, ran = false, nodePendingFired = false, parentPendingFired = false;
    node->scheduleOnce([&](float) { nodePendingFired = true; }, 1.0f, "pending");
    parent->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([&] { parentPendingFired = true; })));
    // Every route wraps a copy of this closure; c is copied, while the flags and nodes are
    // captured by reference.
    auto act = [&, c] {
        ran = true;
        (c.whom == Whom::Self ? node : parent)->removeFromParent();
        // Checked after the removal but still inside the callback, when both nodes must be alive
        // whichever one was removed.
        aliveInside = weakNode.get() != nullptr && weakParent.get() != nullptr;
    };
    switch (c.via) {
        case Via::Action: node->runAction(CallFunc::create(act)); break;
        // 0.1 s falls inside the first advance of 0.2 s and well before the pending calls at 1 s.
        case Via::Timer: node->scheduleOnce([act](float) { act(); }, 0.1f, "remove"); break;
        case Via::Touch: {
            auto* l = TouchListener::create();
            l->onTouchBegan = [act](Touch*, Event*) { act(); return true; };
            stage.director()->getEventDispatcher()->addListenerWithNode(l, node);
            stage.touchDown(Vec2(10, 10));
            break;
        }
        case Via::Key: {
            auto* l = KeyboardListener::create();
            l->onKeyReleased = [act](int, Event*) { act(); };
            stage.director()->getEventDispatcher()->addListenerWithNode(l, node);
            stage.director()->queueKey(KEY_BACK, false);
            break;
        }
    }
    stage.advance(0.2);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(aliveInside);
    EXPECT_EQ(weakNode.get(), nullptr);
    if (c.whom == Whom::Parent) {
        EXPECT_EQ(weakParent.get(), nullptr);
    }
    // Brings the total to 2.2 s, past both 1 s delays, so a pending call that survived would have
    // fired by now.
    stage.advance(2.0);
    EXPECT_FALSE(nodePendingFired);
    EXPECT_EQ(parentPendingFired, c.whom == Whom::Self);
    EXPECT_EQ(weakParent.get() != nullptr, c.whom == Whom::Self);
}

INSTANTIATE_TEST_SUITE_P(Callbacks, SelfRemovalTest,
                         ::testing::Values(Case{Via::Action, Whom::Self}, Case{Via::Action, Whom::Parent},
                                           Case{Via::Timer, Whom::Self}, Case{Via::Timer, Whom::Parent},
                                           Case{Via::Touch, Whom::Self}, Case{Via::Touch, Whom::Parent},
                                           Case{Via::Key, Whom::Self}, Case{Via::Key, Whom::Parent}),
                         name);
