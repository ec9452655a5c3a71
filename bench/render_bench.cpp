// The desktop runner's costs: one software-drawn 768x1024 frame of a busy screen (a full-screen
// map, 300 sprites, 30 labels; target at most 8 ms median), and the time from starting the runner
// headless to its first drawn frame (target at most 100 ms median, with the decoded-picture cache
// as every start after the first finds it; the first start is reported too). The start-up time is
// measured to the process exit after one frame, so it is an upper bound. A whole scripted run
// (the economy script with the Java host) must go at least 20 times faster than the script time
// it plays. The program exits non-zero when a target is missed.

#include <benchmark/benchmark.h>

#include "median_reporter.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawer.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "runner.h"
#include "script.h"

extern char** environ;

namespace {

constexpr double kFrameTargetMs = 8.0;
constexpr double kStartTargetMs = 100.0;
constexpr double kStartWithHostTargetMs = 800.0;
constexpr double kScriptedRunTimesRealTime = 20.0;

/// A small LCG places the sprites reproducibly.
struct Lcg {
    uint32_t x = 12345;
    float unit() {
        x = x * 1664525u + 1013904223u;
        return float(x >> 8) / float(1u << 24);
    }
};

/// A map screen: the map picture, 300 sprites of the placeholder pictures (a tenth turned) and 30
/// labels (a fifth outlined).
eng::Scene* busyScene() {
    using namespace eng;
    Scene* scene = Scene::create();
    Sprite* map = Sprite::create("mapscreen/map screen.png");
    map->setPosition(384, 512);
    map->setScale(0.5f);
    scene->addChild(map);
    const char* pictures[] = {"graphic/wumblet 01.png", "graphic/wumblet 02.png", "mapscreen/coin animation02.png",
                              "mapscreen/footprint.png", "graphic/health.png", "mapscreen/wumblet ball.png"};
    Lcg rng;
    for (int i = 0; i < 300; ++i) {
        Sprite* s = Sprite::create(pictures[i % 6]);
        s->setPosition(768 * rng.unit(), 1024 * rng.unit());
        s->setScale(0.3f + 0.3f * rng.unit());
        if (i % 10 == 0) s->setRotation(360 * rng.unit());
        scene->addChild(s);
    }
    for (int i = 0; i < 30; ++i) {
        const std::string text = i % 3 == 0   ? "Level " + std::to_string(i + 1)
                                 : i % 3 == 1 ? "Coins: " + std::to_string(500 + i)
                                              : std::string("Play");
        Label* l = Label::createWithTTF(text, "fonts/Marker Felt.ttf", 28 + float(i % 4) * 4, Size(220, 40),
                                        HAlign::Center, VAlign::Center);
        l->setPosition(130 + 240 * float(i % 3), 50 + 32 * float(i));
        if (i % 5 == 0) l->enableOutline(Color4B(0, 0, 0, 255), 2);
        scene->addChild(l);
    }
    return scene;
}

void BM_SoftwareFrame_300Sprites30Labels(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    {
        eng::FileUtils::getInstance()->setAssetRoot(runner::defaultAssetRoot());
        eng::Director* director = eng::Director::getInstance();
        auto view = std::make_unique<eng::View>("bench", eng::Size(768, 1024));
        view->setDesignResolutionSize(768, 1024);
        director->setOpenGLView(std::move(view));
        runner::Drawer drawer(renderer, surface);
        director->setFrameObserver(
            [&](const eng::DisplayList& list) { drawer.drawFrame(list, *director->getOpenGLView()); });
        director->runWithScene(busyScene());
        director->mainLoop(0);  // entered, and pictures and text loaded once, as a running screen has them
        // One whole frame: the engine's steps, the visit and the software drawing.
        for (auto _ : state) director->mainLoop(1.0f / 60);
        state.counters["commands"] = double(director->getLastDisplayList().size());
        director->setFrameObserver({});
        eng::Director::reset();
        eng::ReleasePool::instance().drain();
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

/// Runs the runner with `args` (after the program) to its exit; wall milliseconds, or -1 when
/// it failed. `coldPictures` switches the decoded-picture cache off, as on the first run after
/// the assets change.
double spawnRunner(std::vector<std::string> args, bool coldPictures) {
    args.insert(args.begin(), MIRABUDDY_RUNNER);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "MIRABUDDY_PICTURE_CACHE=", 24) != 0) envp.push_back(*e);
    std::string off = "MIRABUDDY_PICTURE_CACHE=off";
    if (coldPictures) envp.push_back(off.data());
    envp.push_back(nullptr);
    const bool ok = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0 &&
                    waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    return ok ? std::chrono::duration<double, std::milli>(end - start).count() : -1;
}

/// Runs the runner once, headless for one frame; wall time to its exit.
double runOnce(const std::vector<std::string>& extra, bool coldPictures) {
    std::vector<std::string> args = {"--headless", "--frames", "1", "--store", "/tmp/mirabuddy-render-bench.sqlite"};
    // "--with-host" keeps the Java stand-in host; every other run goes without it.
    bool withHost = false;
    for (const std::string& e : extra) {
        if (e == "--with-host") withHost = true;
        else args.push_back(e);
    }
    if (!withHost) args.push_back("--no-host");
    return spawnRunner(args, coldPictures);
}

void BM_StartToFirstFrame(benchmark::State& state, std::vector<std::string> extra, bool coldPictures) {
    runOnce(extra, false);  // the picture cache holds what a normal start finds there
    for (auto _ : state) {
        const double ms = runOnce(extra, coldPictures);
        if (ms < 0) {
            state.SkipWithError("the runner failed");
            return;
        }
        state.SetIterationTime(ms / 1000);
    }
}

// Seconds of script time of the economy script, for the check in main.
double gEconomyScriptSeconds = 0;

/// The economy script played headless with the Java host, from start to exit, on a fresh store.
void BM_ScriptedRun_Economy(benchmark::State& state) {
    const std::string script = std::string(MIRABUDDY_SCRIPTS) + "/economy.txt";
    std::string text;
    if (FILE* f = std::fopen(script.c_str(), "rb")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
    }
    std::vector<runner::ScriptCommand> commands;
    runner::ScriptError error;
    if (!runner::parseScript(text, commands, error)) {
        state.SkipWithError(("cannot read " + script).c_str());
        return;
    }
    gEconomyScriptSeconds = double(runner::scriptFrames(commands)) / 60;
    const std::vector<std::string> args = {"--headless", "--seed", "172", "--clock", "2026-06-01 10:00:00",
                                           "--script", script, "--shots", "/tmp/mirabuddy-render-bench-shots"};
    for (auto _ : state) {
        const double ms = spawnRunner(args, false);
        if (ms < 0) {
            state.SkipWithError("the runner failed");
            return;
        }
        state.SetIterationTime(ms / 1000);
        state.counters["x_real_time"] = gEconomyScriptSeconds / (ms / 1000);
    }
    state.counters["script_s"] = gEconomyScriptSeconds;
}

BENCHMARK(BM_SoftwareFrame_300Sprites30Labels)
    ->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, game, std::vector<std::string>{}, false)
    ->UseManualTime()->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
// Target: at most 800 ms with the Java stand-in host started in the process.
BENCHMARK_CAPTURE(BM_StartToFirstFrame, game_with_java_host, std::vector<std::string>{"--with-host"}, false)
    ->UseManualTime()->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
// For information (no target): the game without the picture cache, and the engine demo.
BENCHMARK_CAPTURE(BM_StartToFirstFrame, game_first_run, std::vector<std::string>{}, true)
    ->UseManualTime()->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, demo, std::vector<std::string>{"--open", "demo"}, false)
    ->UseManualTime()->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
// Target: the scripted run at least 20 times faster than the script time it plays.
BENCHMARK(BM_ScriptedRun_Economy)
    ->UseManualTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
    bench::MedianReporter reporter;
    if (!bench::runAll(argc, argv, reporter)) return 1;

    bool ok = true;
    for (const auto& [name, seconds] : reporter.byName) {
        const double ms = seconds * 1e3;
        if (name.find("BM_ScriptedRun_Economy") == 0) {
            const double times = gEconomyScriptSeconds / seconds;
            const bool pass = times >= kScriptedRunTimesRealTime;
            ok = ok && pass;
            std::printf("%s median %.0f ms for %.1f s of script: %.1f times real time (target >= %.0f): %s\n",
                        name.c_str(), ms, gEconomyScriptSeconds, times, kScriptedRunTimesRealTime,
                        pass ? "ok" : "TOO SLOW");
            continue;
        }
        const bool frame = name.find("BM_SoftwareFrame") == 0;
        const bool withHost = name.find("BM_StartToFirstFrame/game_with_java_host/") == 0;
        if (!frame && !withHost && name.find("BM_StartToFirstFrame/game/") != 0) {
            std::printf("%s median %.2f ms (no target)\n", name.c_str(), ms);
            continue;
        }
        const double target = frame ? kFrameTargetMs : withHost ? kStartWithHostTargetMs : kStartTargetMs;
        ok = bench::checkTarget(name, ms, target, "ms") && ok;
    }
    return ok ? 0 : 1;
}
