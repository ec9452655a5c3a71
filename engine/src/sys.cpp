/*
 * Supplies time and random numbers through functions that can be switched from the platform's own
 * sources to controlled ones. Time reads use the fixed clock while it is on and the system clock
 * otherwise, with the clock state behind one mutex. Random draws go to an installed callback or
 * else to the built-in generator, and are counted either way.
 */
#include "engine/sys.h"

#include <sys/time.h>

#include <atomic>
#include <cmath>
#include <mutex>

namespace eng::sys {
namespace {
// A fixed clock keeps whole seconds and the fraction apart, so adding many small frame times
// to a large epoch value loses nothing at the second boundaries that stamps compare.
struct ClockState {
    std::mutex m;
    bool fixed = false;
    int64_t sec = 0;
    double frac = 0;
    // floor rounds down for negative values too, so frac always ends in 0 up to 1: 10 and -0.25
    // become 9 and 0.75.
    void normalise() {
        double whole = std::floor(frac);
        sec += int64_t(whole);
        frac -= whole;
    }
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

TimeVal gettimeofday() {
    ClockState& c = clockState();
    TimeVal tv;
    {
        std::lock_guard<std::mutex> lock(c.m);
        if (c.fixed) {
            tv.sec = c.sec;
            tv.usec = int64_t(c.frac * 1e6);
            return tv;
        }
    }
    timeval real;
    ::gettimeofday(&real, nullptr);
    tv.sec = real.tv_sec;
    tv.usec = real.tv_usec;
    return tv;
}

double now() {
    // Must run before the lock below: gettimeofday takes the same mutex, which is not recursive,
    // and would deadlock.
    TimeVal tv = gettimeofday();
    ClockState& c = clockState();
    std::lock_guard<std::mutex> lock(c.m);
    if (c.fixed) return double(c.sec) + c.frac;
    return double(tv.sec) + double(tv.usec) / 1e6;
}

time_t time() { return time_t(gettimeofday().sec); }

std::tm localtime(time_t t) {
    std::tm out{};
    ::localtime_r(&t, &out);
    return out;
}

// tm is a copy, so the fields that the platform call normalises do not change for the caller.
time_t mktime(std::tm tm) { return ::mktime(&tm); }

void setFixedClock(double secondsSinceEpoch) {
    ClockState& c = clockState();
    std::lock_guard<std::mutex> lock(c.m);
    c.fixed = true;
    // The whole value goes through frac and normalise splits it: 12.5 becomes 12 and 0.5.
    c.sec = 0;
    c.frac = secondsSinceEpoch;
    c.normalise();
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
    if (!c.fixed) return;
    c.frac += seconds;
    c.normalise();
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
    // Without a draw callback the built-in generator starts again from its initial state instead
    // of resuming its old sequence.
    if (!r.draw) r.posix = Rand48();
}

uint64_t randomDrawCount() { return randomState().draws.load(); }
void resetRandomDrawCount() { randomState().draws = 0; }

}  // namespace eng::sys
