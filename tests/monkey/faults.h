#pragma once
// The faults a phone shows the game, switched on and off by the monkey: a store that refuses writes
// for a while (full, locked by another program, read-only), a clock that jumps forward and back, and
// a host that answers reward videos and purchases late, twice or never.

#include <string>

struct sqlite3;

namespace monkey {

class StoreFault {
public:
    enum class Kind { None, Full, Locked, ReadOnly };
    explicit StoreFault(std::string dbPath) : path_(std::move(dbPath)) {}
    ~StoreFault() { lift(); }
    StoreFault(const StoreFault&) = delete;
    StoreFault& operator=(const StoreFault&) = delete;

    /// Starts refusing writes; false when this kind cannot be made here (read-only as root).
    bool start(Kind kind);
    /// Takes writes again; the store writes what it kept at its next change or flush.
    void lift();
    Kind active() const { return kind_; }
    static const char* name(Kind kind);

private:
    std::string path_;
    Kind kind_ = Kind::None;
    sqlite3* other_ = nullptr;  // the other program holding the write lock
};

/// How the in-process host answers a reward video or a purchase.
enum class HostAnswer { Prompt, Late, Twice, Never };
const char* answerName(HostAnswer a);

/// Installs the in-process host: its queries (version code, days since the egg) and its answers to
/// reward videos and purchases, each as `answer()` says at the moment of the call. `delay` gives the
/// frames of a late answer and the gap of a second one.
void installHost(int versionCode, int eggDays, HostAnswer (*answer)(), int (*delay)());

/// Moves the fixed wall clock by `seconds`, back when negative.
void jumpClock(double seconds);

}  // namespace monkey
