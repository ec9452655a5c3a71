// The engine's per-frame cost: actions stepped, timers fired, the tree visited; touch dispatch;
// the visit of a sprite scene into the display list.

#include <benchmark/benchmark.h>

#include "bench_world.h"
#include "engine/engine.h"
#include "engine/image_info.h"
#include "engine/sprite.h"

namespace {

// Target: at most 100 ns per node per frame for nodes each running a move and a rotate.
void BM_FrameWithMovingNodes(benchmark::State& state) {
    bench::World world;
    const int n = int(state.range(0));
    eng::Scene* scene = eng::Scene::create();
    for (int i = 0; i < n; ++i) {
        eng::Node* node = eng::Node::create();
        node->setContentSize(eng::Size(10, 10));
        node->setPosition(float(i % 768), float(i % 1024));
        node->runAction(eng::MoveBy::create(1e6f, eng::Vec2(1000, 1000)));
        node->runAction(eng::RotateBy::create(1e6f, 36000));
        scene->addChild(node);
    }
    eng::Director::getInstance()->runWithScene(scene);
    world.frame();
    for (auto _ : state) world.frame();
    state.counters["ns_per_node_frame"] = benchmark::Counter(
        double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithMovingNodes)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One touch began and ended, offered to 100 non-claiming listeners and one at the back that claims.
void BM_TouchTo100Listeners(benchmark::State& state) {
    bench::World world;
    eng::Scene* scene = eng::Scene::create();
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    for (int i = 0; i < 101; ++i) {
        eng::Node* node = eng::Node::create();
        node->setContentSize(eng::Size(768, 1024));
        auto* l = eng::TouchListener::create();
        const bool claims = i == 0;
        l->onTouchBegan = [claims](eng::Touch*, eng::Event*) { return claims; };
        l->onTouchEnded = [](eng::Touch*, eng::Event*) {};
        events->addListenerWithNode(l, node);
        scene->addChild(node);
    }
    eng::Director::getInstance()->runWithScene(scene);
    world.frame();
    for (auto _ : state) {
        events->dispatchTouch(scene, eng::EventDispatcher::TouchPhase::Began, 1, eng::Vec2(10, 10), eng::Vec2(10, 10));
        events->dispatchTouch(scene, eng::EventDispatcher::TouchPhase::Ended, 1, eng::Vec2(10, 10), eng::Vec2(10, 10));
    }
}
BENCHMARK(BM_TouchTo100Listeners)->Unit(benchmark::kMicrosecond);

// The visit of a 500-sprite scene into the display list.
void BM_Visit500Sprites(benchmark::State& state) {
    bench::World world;
    eng::PictureSizes::set("bench sprite.png", 64, 64);
    eng::Scene* scene = eng::Scene::create();
    for (int i = 0; i < 500; ++i) {
        eng::Sprite* s = eng::Sprite::create("bench sprite.png");
        s->setPosition(float(i * 7 % 768), float(i * 13 % 1024));
        s->setRotation(float(i));
        scene->addChild(s, i % 5);
    }
    eng::Director::getInstance()->runWithScene(scene);
    world.frame();
    eng::DisplayList list;
    for (auto _ : state) {
        list.clear();
        eng::Director::getInstance()->visitScene(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    eng::PictureSizes::clear();
}
BENCHMARK(BM_Visit500Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
