#include "engine/sys.h"

#include <sys/time.h>

#include <atomic>
#include <cmath>
#include <mutex>

namespace eng::sys {
namespace {
struct ClockState {
    std::mutex m;
    bool fixed = false;
    double fixedNow = 0;
};
ClockState& clockState() {
    static ClockState s;
    return s;
}

struct RandomState {
    Rand48 posix;
    std::function<long()> draw;
    std::function<void(long)> seed;
    std::atomic<uint64_t> draws{0};
};
RandomState& randomState() {
    static RandomState s;
    return s;
}
}  // namespace

double now() {
    ClockState& c = clockState();
    {
        std::lock_guard<std::mutex> lock(c.m);
        if (c.fixed) return c.fixedNow;
    }
    timeval tv;
    ::gettimeofday(&tv, nullptr);
    return double(tv.tv_sec) + double(tv.tv_usec) / 1e6;
}

TimeVal gettimeofday() {
    double t = now();
    double sec = std::floor(t);
    TimeVal tv;
    tv.sec = int64_t(sec);
    tv.usec = int64_t(std::llround((t - sec) * 1e6));
    if (tv.usec >= 1000000) { tv.sec += 1; tv.usec -= 1000000; }
    return tv;
}

time_t time() { return time_t(gettimeofday().sec); }

std::tm localtime(time_t t) {
    std::tm out{};
    ::localtime_r(&t, &out);
    return out;
}

time_t mktime(std::tm tm) { return ::mktime(&tm); }

void setFixedClock(double secondsSinceEpoch) {
    ClockState& c = clockState();
    std::lock_guard<std::mutex> lock(c.m);
    c.fixed = true;
    c.fixedNow = secondsSinceEpoch;
}

void useRealClock() {
    ClockState& c = clockState();
    std::lock_guard<std::mutex> lock(c.m);
    c.fixed = false;
}

bool clockIsFixed() {
    ClockState& c = clockState();
    std::lock_guard<std::mutex> lock(c.m);
    return c.fixed;
}

void advanceClock(double seconds) {
    ClockState& c = clockState();
    std::lock_guard<std::mutex> lock(c.m);
    if (c.fixed) c.fixedNow += seconds;
}

long lrand48() {
    RandomState& r = randomState();
    r.draws++;
    return r.draw ? r.draw() : r.posix.next();
}

void srand48(long seed) {
    RandomState& r = randomState();
    if (r.seed) r.seed(seed); else r.posix.seed48(seed);
}

void setRandomSource(std::function<long()> draw, std::function<void(long)> seed) {
    RandomState& r = randomState();
    r.draw = std::move(draw);
    r.seed = std::move(seed);
    if (!r.draw) r.posix = Rand48();
}

uint64_t randomDrawCount() { return randomState().draws.load(); }
void resetRandomDrawCount() { randomState().draws = 0; }

}  // namespace eng::sys
