#pragma once
// Console output as usual, keeping each benchmark's median real time, so a program can check its
// targets after the run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
            const double seconds = r.GetAdjustedRealTime() * secondsPer(r.time_unit);
            byName[r.benchmark_name()] = seconds;
            byFunction[r.run_name.function_name] = seconds;
        }
    }
    /// Median seconds per iteration, by full benchmark name and by function name.
    std::map<std::string, double> byName, byFunction;

private:
    static double secondsPer(benchmark::TimeUnit u) {
        switch (u) {
            case benchmark::kNanosecond: return 1e-9;
            case benchmark::kMicrosecond: return 1e-6;
            case benchmark::kMillisecond: return 1e-3;
            default: return 1.0;
        }
    }
};

/// Runs every benchmark of the program with the reporter; false when the command line holds an
/// argument the library does not know.
inline bool runAll(int argc, char** argv, MedianReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

/// Prints "NAME median V UNIT WHAT(target <= T UNIT): ok" (or TOO SLOW); true when V is at most T.
inline bool checkTarget(const std::string& name, double value, double target, const char* unit,
                        const char* what = "") {
    const bool pass = value <= target;
    std::printf("%s median %.3g %s%s (target <= %g %s): %s\n", name.c_str(), value, unit, what, target, unit,
                pass ? "ok" : "TOO SLOW");
    return pass;
}

/// A whole benchmark program with one target in microseconds for the benchmark functions whose
/// names start with `prefix`: 0 when each of them meets it, 1 otherwise.
inline int runWithTargetUs(int argc, char** argv, const std::string& prefix, double targetUs, const char* what) {
    MedianReporter reporter;
    if (!runAll(argc, argv, reporter)) return 1;
    bool ok = true;
    for (const auto& [name, seconds] : reporter.byFunction)
        if (name.rfind(prefix, 0) == 0) ok = checkTarget(name, seconds * 1e6, targetUs, "us", what) && ok;
    return ok ? 0 : 1;
}

}  // namespace bench
