// One frame of the run game: Rush at its top speed, rows scrolling and speeding up at every row.

#include <benchmark/benchmark.h>

#include "app/GameApplication.h"
#include "bench_world.h"
#include "engine/engine.h"
#include "run/GameScreenRun.h"
#include "run/TileSprite.h"

namespace {

// Every ice block counts as tapped, so no row fails and the run goes on for ever.
void tapEveryBlock(GameScreenRun* screen) {
    for (RunTile& t : screen->model().tiles)
        if (t.kind == ICE_BLOCK) t.isTapped = true;
}

// Target: at most 60 us.
void BM_RushTopSpeedFrame(benchmark::State& state) {
    bench::World world(MIRABUDDY_ASSET_ROOT);
    eng::FileUtils::getInstance()->setSearchPaths(GameApplication::searchFolders());
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(GameScreenRun::createScene(RUSH));
    world.frame();
    auto* screen = dynamic_cast<GameScreenRun*>(director->getRunningScene()->getChildByTag(GameScreenRun::TAG_SCREEN));
    const TileSprite* start = screen->getTiles().front();
    const eng::Vec2 at = start->getParent()->convertToWorldSpace(start->getPosition());
    director->queueTouch(eng::EventDispatcher::TouchPhase::Began, 1, at);
    world.frame();
    director->queueTouch(eng::EventDispatcher::TouchPhase::Ended, 1, at);
    world.frame();
    // The row duration Rush approaches: a row every sixth of a second.
    screen->model().rowDuration = 1.0f / 6;
    for (int i = 0; i < 240; ++i) {
        tapEveryBlock(screen);
        world.frame();
    }
    for (auto _ : state) {
        tapEveryBlock(screen);
        world.frame();
    }
    state.counters["tiles"] = double(screen->getTiles().size());
    state.counters["over"] = screen->isGameOver() ? 1 : 0;
}
BENCHMARK(BM_RushTopSpeedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
