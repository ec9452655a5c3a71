/*
 * Checks when the director applies scene requests and in what order a frame does its work. The
 * scene tests write each lifecycle step into a log and compare the whole sequence, so a missing,
 * extra or misplaced step fails. Requests only queue up; stage.step() runs the frame that applies
 * them. The frame loop tests then look at delta time, queued tasks, input and the display list's
 * memory.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "support/stage.h"

using namespace eng;

namespace {
using Log = std::vector<std::string>;

// The log is borrowed and written to even by the destructor, so it must outlive the scene. That is
// why the tests declare the Log before the Stage.
class JournalScene : public Scene {
public:
    static JournalScene* create(const std::string& name, Log* log) {
        auto* s = new JournalScene();
        s->name_ = name;
        s->log_ = log;
        log->push_back("ctor " + name);
        s->init();
        // The caller gets no ownership: the scene lives on only while something such as the
        // director's stack retains it.
        s->autorelease();
        return s;
    }
    ~JournalScene() override { log_->push_back("dtor " + name_); }
    void onEnter() override {
        Scene::onEnter();
        log_->push_back("enter " + name_);
    }
    void onExit() override {
        Scene::onExit();
        log_->push_back("exit " + name_);
    }
    Log* log_ = nullptr;
};

// Adds a node to the running scene whose timer counts the frames it runs in.
std::shared_ptr<int> addTicker(test::Stage& stage) {
    // The count is shared with the timer, so it can still be read after the scene that owned the
    // node is destroyed.
    auto ticks = std::make_shared<int>(0);
    Node* n = Node::create();
    stage.scene()->addChild(n);
    n->schedule([ticks](float) { ++*ticks; }, 0, "t");
    return ticks;
}
}  // namespace

TEST(SceneStackTest, OperationsAreDeferredToTheNextFrameBoundary) {
    Log log;
    test::Stage stage;
    stage.run(JournalScene::create("map", &log));
    log.clear();
    Node* mover = Node::create();
    stage.scene()->addChild(mover);
    // The one second move is still unfinished when the scene is replaced, and it must not keep the
    // map alive: "dtor map" is expected in the same frame.
    mover->runAction(MoveBy::create(1, Vec2(60, 0)));
    stage.step();
    Scene* map = stage.scene();
    stage.director()->replaceScene(JournalScene::create("game", &log));
    EXPECT_EQ(stage.scene(), map);  // still the old scene
    EXPECT_EQ(log, (Log{"ctor game"}));        // the new screen is built inside the request
    stage.step();
    // The old scene is left and destroyed before the new one is entered.
    EXPECT_EQ(log, (Log{"ctor game", "exit map", "dtor map", "enter game"}));
}

// Requests of one frame apply in order; only the final top scene is entered, every scene taken
// off the stack is released before that, and a scene that stays on top is left alone.
TEST(SceneStackTest, SeveralRequestsInOneFrame) {
    struct Case {
        const char* name;
        std::function<void(Director*, Log*)> request;
        Log log;
        size_t scenes;
        bool mapStaysOnTop = false;
    };
    const Case cases[] = {
        {"two replaces: the last wins, the first never enters",
         [](Director* d, Log* log) {
             // "b" is replaced while still waiting, so it is destroyed without an enter or an
             // exit.
             d->replaceScene(JournalScene::create("b", log));
             d->replaceScene(JournalScene::create("c", log));
         },
         {"ctor b", "ctor c", "exit map", "dtor map", "dtor b", "enter c"}, 1},
        {"a push and a pop: the map stays entered",
         [](Director* d, Log* log) {
             d->pushScene(JournalScene::create("game", log));
             d->popScene();
         },
         {"ctor game", "dtor game"}, 1, true},
        {"a push then a replace of the pushed scene",
         [](Director* d, Log* log) {
             // The replace acts on the waiting "game", not on the map. The map therefore stays
             // below, exited but not destroyed, and the count is 2.
             d->pushScene(JournalScene::create("game", log));
             d->replaceScene(JournalScene::create("game2", log));
         },
         {"ctor game", "ctor game2", "dtor game", "exit map", "enter game2"}, 2},
        {"two pushes: only the last enters",
         [](Director* d, Log* log) {
             d->pushScene(JournalScene::create("game", log));
             d->pushScene(JournalScene::create("game2", log));
         },
         {"ctor game", "ctor game2", "exit map", "enter game2"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        test::Stage stage;
        stage.run(JournalScene::create("map", &log));
        const auto ticks = addTicker(stage);
        stage.step();
        log.clear();
        c.request(stage.director(), &log);
        stage.step();
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(stage.director()->getSceneCount(), c.scenes);
        // Sampled after the switching frame, so ticks that fell into that frame do not matter.
        // From here the count grows only if the map is still on top.
        const int before = *ticks;
        stage.step();
        EXPECT_EQ(*ticks > before, c.mapStaysOnTop);
    }
}

TEST(SceneStackTest, PushCoversPopReentersPopToRootThenReplace) {
    Log log;
    test::Stage stage;
    stage.run(JournalScene::create("map", &log));
    const auto ticks = addTicker(stage);
    stage.director()->pushScene(JournalScene::create("game", &log));
    stage.step();
    const int covered = *ticks;
    stage.step(5);
    EXPECT_EQ(*ticks, covered);  // the covered scene is inert
    stage.director()->pushScene(JournalScene::create("game2", &log));
    stage.step();
    EXPECT_EQ(stage.director()->getSceneCount(), 3u);
    log.clear();
    // Replacing the whole stack: pop to root then replace, in one callback.
    stage.director()->popToRootScene();
    stage.director()->replaceScene(JournalScene::create("map2", &log));
    stage.step();
    // Only "game2" logs an exit, as "game" and the map already left the stage when they were
    // covered. The scenes are destroyed from the top down, and the new one enters last.
    EXPECT_EQ(log, (Log{"ctor map2", "exit game2", "dtor game2", "dtor game", "dtor map", "enter map2"}));
    EXPECT_EQ(stage.director()->getSceneCount(), 1u);
}

TEST(SceneStackTest, EndExitsEverythingAndRequestsQuit) {
    Log log;
    test::Stage stage;
    stage.run(JournalScene::create("a", &log));
    stage.director()->end();
    // Ending is deferred like the other requests, so the flag changes only with the next frame.
    EXPECT_FALSE(stage.director()->isQuitRequested());
    stage.step();
    EXPECT_TRUE(stage.director()->isQuitRequested());
    EXPECT_EQ(stage.scene(), nullptr);
    EXPECT_EQ(log.back(), "dtor a");
}

TEST(FrameLoopTest, StopStartAndTheFirstFrameAfterAStartHasDtZero) {
    test::Stage stage;
    stage.run(Scene::create());
    EXPECT_EQ(stage.director()->getDeltaTime(), 0.0f);  // the very first frame
    stage.step();
    EXPECT_FLOAT_EQ(stage.director()->getDeltaTime(), 1.0f / 60);
    uint64_t frames = stage.director()->getFrameCount();
    int queued = 0;
    stage.background();
    // Posted while stopped: the task must be kept, not run and not dropped.
    stage.director()->runOnEngineThread([&] { ++queued; });
    stage.step(10);
    EXPECT_EQ(stage.director()->getFrameCount(), frames);  // no frame runs while stopped
    EXPECT_EQ(queued, 0);
    stage.foreground();
    stage.step();
    // The time spent stopped must not reach timers and actions as one big step.
    EXPECT_EQ(stage.director()->getDeltaTime(), 0.0f);
    EXPECT_EQ(queued, 1);
}

TEST(FrameLoopTest, EngineQueueRunsAtStepTwoAndPostsFromItWaitForTheNextFrame) {
    test::Stage stage;
    stage.run(Scene::create());
    std::vector<std::string> order;
    Node* n = Node::create();
    stage.scene()->addChild(n);
    n->schedule([&](float) { order.push_back("timer"); }, 0, "t");
    stage.director()->runOnEngineThread([&] {
        order.push_back("queued");
        // Posted while the queue is being emptied. If it ran at once, "next frame" would come
        // before the first "timer".
        stage.director()->runOnEngineThread([&] { order.push_back("next frame"); });
    });
    stage.step();
    EXPECT_EQ(order, (std::vector<std::string>{"queued", "timer"}));
    stage.step();
    EXPECT_EQ(order, (std::vector<std::string>{"queued", "timer", "next frame", "timer"}));
}

TEST(FrameLoopTest, InputIsDeliveredAfterPendingSceneSwitches) {
    test::Stage stage;
    stage.run(Scene::create());
    Scene* next = Scene::create();
    Node* target = Node::create();
    next->addChild(target);
    int got = 0;
    auto* l = KeyboardListener::create();
    l->onKeyReleased = [&](int, Event*) { ++got; };
    // The listener hangs on a node whose scene is not entered yet.
    stage.director()->getEventDispatcher()->addListenerWithNode(l, target);
    stage.director()->replaceScene(next);
    // The key is queued while the old scene is still on top. It reaches the target only because
    // the switch is applied first in the frame.
    stage.director()->queueKey(KEY_BACK, false);
    stage.step();
    EXPECT_EQ(got, 1);
}

TEST(FrameLoopTest, AQuietScreenAfterABusyOneDoesNotKeepTheBusyOnesDrawList) {
    test::Stage stage;
    const auto screenOf = [](int boxes) {
        Scene* s = Scene::create();
        for (int i = 0; i < boxes; ++i) s->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 4, 4));
        return s;
    };
    stage.run(screenOf(3000));
    // This reference is kept across frames, so the later checks rely on the director reusing the
    // same list object.
    const auto& list = stage.director()->getLastDisplayList();
    EXPECT_EQ(list.size(), 3000u);
    stage.director()->replaceScene(screenOf(20));
    stage.step();
    EXPECT_EQ(list.size(), 20u);
    // The busy screen needed room for at least 3000 commands, so this bound holds only if the
    // memory was given back.
    EXPECT_LE(list.commands.capacity(), 256u);
    // A busy screen that stays busy keeps its room from frame to frame.
    stage.director()->replaceScene(screenOf(1000));
    stage.step();
    const size_t room = list.commands.capacity();
    stage.step(3);
    // Equal capacity means that steady frames do not shrink and regrow the list.
    EXPECT_EQ(list.commands.capacity(), room);
}
