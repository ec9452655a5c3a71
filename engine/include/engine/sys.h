#pragma once
// The C library seams: one injectable wall clock behind time/gettimeofday/localtime,
// and one replaceable lrand48/srand48 source (default: the POSIX 48-bit generator).

#include <cstdint>
#include <ctime>
#include <functional>

namespace eng::sys {

// ---- wall clock ----
/// Seconds since the epoch, with microseconds, from the current clock.
struct TimeVal { int64_t sec = 0; int64_t usec = 0; };

TimeVal gettimeofday();
/// Seconds since the epoch, as time(nullptr).
time_t time();
/// Local calendar time of t in the process time zone, as localtime_r.
std::tm localtime(time_t t);
/// Inverse of localtime, as mktime.
time_t mktime(std::tm tm);

/// The clock reads the real time until a fixed clock is set.
/// While fixed, it only moves through advanceClock (the director moves it by each frame's dt).
void setFixedClock(double secondsSinceEpoch);
void useRealClock();
bool clockIsFixed();
/// Moves a fixed clock forward (time spent away, or a frame's dt). No effect on the real clock.
void advanceClock(double seconds);
/// The current clock reading as seconds since the epoch.
double now();

// ---- random ----
/// lrand48: the next 31-bit non-negative draw from the current source.
long lrand48();
/// srand48: reseeds the current source.
void srand48(long seed);
/// Replaces the source (tests script their draws); an empty function restores the POSIX generator.
void setRandomSource(std::function<long()> draw, std::function<void(long)> seed = {});
/// Number of lrand48 draws made since the last reset.
uint64_t randomDrawCount();
void resetRandomDrawCount();

/// The POSIX 48-bit linear congruential generator, X <- (0x5DEECE66D X + 0xB) mod 2^48.
class Rand48 {
public:
    /// Unseeded state is X = 0, as the C library starts.
    Rand48() = default;
    explicit Rand48(long seed) { seed48(seed); }
    void seed48(long seed) { x_ = ((uint64_t(uint32_t(seed)) << 16) | 0x330E) & kMask; }
    long next() {
        x_ = (0x5DEECE66DULL * x_ + 0xB) & kMask;
        return long(x_ >> 17);
    }
    /// Uniform float in [0, 1).
    double nextUnit() { return double(next()) / 2147483648.0; }

private:
    static constexpr uint64_t kMask = (1ULL << 48) - 1;
    uint64_t x_ = 0;
};

}  // namespace eng::sys
