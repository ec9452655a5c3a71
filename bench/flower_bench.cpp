// The flower game: one whole turn of the turn model on a crowded board (the drop to the settled
// board), and one frame of the play scene while a cascade runs.

#include <benchmark/benchmark.h>

#include "app/Common.h"
#include "app/GameApplication.h"
#include "bench_world.h"
#include "engine/engine.h"
#include "flower/BoardModel.h"
#include "flower/GameScene.h"
#include "flower/TurnModel.h"
#include "flower/board_fixture.h"

namespace {

// Six full rows with no run; the seventh and eighth empty.
const std::vector<std::string> kCrowded = {
    ". . . . . . . .", ". . . . . . . .", "1 3 4 2 3 1 3 3", "2 2 3 3 5 2 4 3",
    "2 1 5 5 4 2 2 1", "5 2 1 2 4 3 2 4", "2 1 3 4 2 4 5 1", "5 3 3 5 1 4 2 1",
};

struct Drop {
    int column = 0, number = 1, chains = 0, removed = 0;
};

struct Count : flower::TurnView {
    int bloomed = 0;
    void flowerBloomed(int) override { ++bloomed; }
};

// The drop (column and number) that starts the longest cascade from this model.
Drop longestCascade(const flower::TurnModel& model) {
    Drop best;
    if (model.currentEgg() < 0) return best;
    for (int c = 0; c < flower::kColumns; ++c) {
        for (int n = 1; n <= 5; ++n) {
            flower::TurnModel m = model;
            Count count;
            m.setView(&count);
            m.board().flower(m.currentEgg()).number = n;
            if (!m.dropEgg(c)) continue;
            m.settle();
            if (m.chainCount > best.chains || (m.chainCount == best.chains && count.bloomed > best.removed))
                best = {c, n, m.chainCount, count.bloomed};
        }
    }
    return best;
}

flower::TurnModel crowdedModel(bool logging) {
    flower::BoardModel board;
    board.load(flower_test::levelFile(kCrowded));
    flower::TurnModel model;
    flower::TurnOptions options;
    options.initialRows = false;
    options.logging = logging;
    model.random().usePrivate(11, 1767268800);
    model.start(1, board, options);
    model.settle();
    return model;
}

// Target: at most 20 us for the turn (the copy of the model it starts from is counted in).
void turnBench(benchmark::State& state, bool logging) {
    bench::World world;
    flower::TurnModel base = crowdedModel(logging);
    const Drop drop = longestCascade(base);
    if (base.currentEgg() < 0) {
        state.SkipWithError("the crowded board's level ended before its first drop");
        return;
    }
    base.board().flower(base.currentEgg()).number = drop.number;
    for (auto _ : state) {
        flower::TurnModel m = base;
        m.dropEgg(drop.column);
        m.settle();
        benchmark::DoNotOptimize(m.score().currentScore);
    }
    state.counters["chains"] = drop.chains;
    state.counters["removed"] = drop.removed;
}
void BM_FlowerTurnOnCrowdedBoard(benchmark::State& state) { turnBench(state, true); }
BENCHMARK(BM_FlowerTurnOnCrowdedBoard)->Unit(benchmark::kMicrosecond);
void BM_FlowerTurnOnCrowdedBoardWithoutLog(benchmark::State& state) { turnBench(state, false); }
BENCHMARK(BM_FlowerTurnOnCrowdedBoardWithoutLog)->Unit(benchmark::kMicrosecond);

// Four rows: the three rows of the start fill the board to seven.
const std::vector<std::string> kFourRows = {
    ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .",
    "2 1 5 5 4 2 2 1", "5 2 1 2 4 3 2 4", "2 1 3 4 2 4 5 1", "5 3 3 5 1 4 2 1",
};

GameScene* runningGame() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return scene && !scene->getChildren().empty() ? dynamic_cast<GameScene*>(scene->getChildren().front()) : nullptr;
}

// A play scene of level 1 on four rows, with its longest cascade just started.
GameScene* startCascade(bench::World& world) {
    eng::FileUtils::getInstance()->addVirtualFile("levels/1.txt", flower_test::levelText(kFourRows));
    Common::currentLevel = 1;
    eng::Director::getInstance()->replaceScene(GameScene::createScene());
    world.frame();
    GameScene* game = runningGame();
    for (int i = 0; i < 600 && game && !game->model.isInputEnabled(); ++i) {
        world.frame();
        game = runningGame();
    }
    if (!game) return nullptr;
    const Drop drop = longestCascade(game->model);
    if (game->model.currentEgg() < 0) return game;
    game->model.board().flower(game->model.currentEgg()).number = drop.number;
    game->model.beginDrop();
    game->model.dropEgg(drop.column);
    return game;
}

// Target: at most 100 us per frame while flowers burst, fall and cascade.
void BM_FlowerPlaySceneFrameMidCascade(benchmark::State& state) {
    bench::World world(MIRABUDDY_ASSET_ROOT);
    eng::FileUtils::getInstance()->setSearchPaths(GameApplication::searchFolders());
    eng::Director::getInstance()->runWithScene(eng::Scene::create());
    world.frame();
    int64_t frames = 0;
    for (auto _ : state) {
        GameScene* game = runningGame();
        // A settled board, or a level that ended: the next level starts with its cascade.
        while (!game || !game->model.isBusy()) {
            state.PauseTiming();
            game = startCascade(world);
            state.ResumeTiming();
        }
        world.frame();
        ++frames;
    }
    state.counters["frames"] = double(frames);
}
BENCHMARK(BM_FlowerPlaySceneFrameMidCascade)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
