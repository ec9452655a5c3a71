// One frame of the world map: walking, and walking with the full caps of items and monsters.

#include <benchmark/benchmark.h>

#include "app/GameApplication.h"
#include "bench_world.h"
#include "engine/engine.h"
#include "hub/MapLayer.h"

namespace {

MapLayer* startMap(bench::World& world) {
    eng::FileUtils::getInstance()->setSearchPaths(GameApplication::searchFolders());
    eng::Director::getInstance()->runWithScene(MapLayer::createScene());
    world.frame();
    auto* map = dynamic_cast<MapLayer*>(eng::Director::getInstance()->getRunningScene()->getChildByTag(102));
    // A finger held to the right of the avatar.
    eng::Director::getInstance()->queueTouch(eng::EventDispatcher::TouchPhase::Began, 1, eng::Vec2(600, 520));
    world.frame();
    return map;
}

// Target: at most 50 us.
void BM_WalkingMapFrame(benchmark::State& state) {
    bench::World world(MIRABUDDY_ASSET_ROOT);
    startMap(world);
    for (auto _ : state) world.frame();
}
BENCHMARK(BM_WalkingMapFrame)->Unit(benchmark::kMicrosecond);

// Target: at most 80 us, with 10 monsters, 3 gift boxes, 3 balls, 3 coins and a bottle.
void BM_FullMapWalkingFrame(benchmark::State& state) {
    bench::World world(MIRABUDDY_ASSET_ROOT);
    MapLayer* map = startMap(world);
    map->wumbCap = 10;
    map->giftBoxCap = 3;
    map->vector_ball_coin(0);
    for (auto _ : state) world.frame();
    state.counters["items"] = double(map->wumbItems.size() + map->giftBoxItems.size() + map->ballItems.size() +
                                     map->coinItems.size() + map->bottleItems.size());
}
BENCHMARK(BM_FullMapWalkingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
