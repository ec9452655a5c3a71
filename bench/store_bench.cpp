// Cost of one settings-store set and get. Screens save a few keys every frame, so a set must stay
// at or under 30 us (median over repetitions), also while another program holds the write lock;
// the program exits non-zero when it does not.

#include "engine/store.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "median_reporter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using eng::UserDefault;

namespace {

constexpr double kSetTargetUs = 30.0;

/// A fresh database in its own temporary folder for one benchmark run.
class FreshStore {
public:
    FreshStore() {
        std::string tmpl = (fs::temp_directory_path() / "store_bench.XXXXXX").string();
        if (::mkdtemp(tmpl.data())) dir_ = tmpl;
        UserDefault::open(dir_ + "/UserDefault.sqlite");
        store = UserDefault::getInstance();
        // A realistic amount of saved data around the keys being measured.
        for (int i = 0; i < 300; ++i) store->setStringForKey("saved key " + std::to_string(i), "some saved text");
    }
    ~FreshStore() {
        UserDefault::close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    UserDefault* store = nullptr;

private:
    std::string dir_;
};

void BM_SetInteger(benchmark::State& state) {
    FreshStore fresh;
    int i = 0;
    for (auto _ : state) fresh.store->setIntegerForKey("map offset", ++i);
}

void BM_SetFloat(benchmark::State& state) {
    FreshStore fresh;
    float f = 0;
    for (auto _ : state) fresh.store->setFloatForKey("ship x", f += 0.37f);
}

void BM_SetString(benchmark::State& state) {
    FreshStore fresh;
    int i = 0;
    for (auto _ : state) fresh.store->setStringForKey("FriendsInfo", "[{\"id\":\"" + std::to_string(++i) + "\"}]");
}

/// Another program holds the write lock: sets go to memory and must not wait for the lock.
void BM_SetIntegerWhileLocked(benchmark::State& state) {
    FreshStore fresh;
    sqlite3* other = nullptr;
    sqlite3_open(fresh.store->databasePath().c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM settings WHERE key='none'", nullptr, nullptr, nullptr);
    int i = 0;
    for (auto _ : state) fresh.store->setIntegerForKey("map offset", ++i);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

void BM_GetInteger(benchmark::State& state) {
    FreshStore fresh;
    fresh.store->setIntegerForKey("map offset", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(fresh.store->getIntegerForKey("map offset"));
}

void BM_GetString(benchmark::State& state) {
    FreshStore fresh;
    fresh.store->setStringForKey("FriendsInfo", std::string(200, 'x'));
    for (auto _ : state) benchmark::DoNotOptimize(fresh.store->getStringForKey("FriendsInfo"));
}

void BM_GetMissing(benchmark::State& state) {
    FreshStore fresh;
    for (auto _ : state) benchmark::DoNotOptimize(fresh.store->getIntegerForKey("never written", 7));
}

BENCHMARK(BM_SetInteger)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetFloat)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetString)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetIntegerWhileLocked)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetInteger)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetString)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetMissing)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);


}  // namespace

int main(int argc, char** argv) { return bench::runWithTargetUs(argc, argv, "BM_Set", kSetTargetUs, " per set"); }
