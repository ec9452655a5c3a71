// The grid enemy's answer with its preview: one tapped arrow previewed by the shadow (both steps
// and the reset), then confirmed and answered (the hero's cell, both answers, the last check), on
// the start boards of all 48 levels in turn. Target: at most 5 us per answer (median over
// repetitions); the program exits non-zero when it is slower.

#include <benchmark/benchmark.h>

#include <vector>

#include "grid/GridBoard.h"
#include "median_reporter.h"

namespace {

constexpr double kReplyTargetUs = 5.0;

struct Opening {
    GridBoard board;
    int arrow;
};

std::vector<Opening> openings() {
    std::vector<Opening> out;
    for (int n = 1; n <= GridLevels::LEVELS; ++n) {
        GridBoard b(*GridLevels::level(n));
        for (const GridBoard::Arrow& a : b.arrows()) out.push_back({b, a.cell});
    }
    return out;
}

void BM_EnemyReplyWithPreview(benchmark::State& state) {
    const std::vector<Opening> all = openings();
    size_t i = 0;
    int events = 0;
    for (auto _ : state) {
        const Opening& o = all[i];
        i = i + 1 == all.size() ? 0 : i + 1;
        GridBoard b = o.board;
        const bool horizontal = GridBoard::rowOf(o.arrow) == GridBoard::rowOf(b.heroPos);
        b.startPreview();
        events += (horizontal ? b.zombiShadowZombiHorMove(o.arrow) : b.zombiShadowZombiVerMove(o.arrow)).count;
        events += b.zombiShadowZombiMove(o.arrow).count;
        b.resetZombieShadowPos();
        benchmark::DoNotOptimize(b.heroStep(o.arrow));
        events += b.CheckCellType().count;
        events += (horizontal ? b.ZombiHorMove() : b.ZombiVerMove()).count;
        events += b.ZombiMove().count;
        events += b.checkGameOver().count;
        b.endTurn();
        benchmark::DoNotOptimize(b);
    }
    benchmark::DoNotOptimize(events);
    state.counters["openings"] = double(all.size());
}
BENCHMARK(BM_EnemyReplyWithPreview)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithTargetUs(argc, argv, "BM_", kReplyTargetUs, " per answer with its preview");
}
