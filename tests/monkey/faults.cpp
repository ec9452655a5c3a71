/*
 * Makes the store, the host and the clock misbehave on demand and puts the store right again. At
 * most one store fault is active at a time: start first lifts the previous one, and lift undoes
 * exactly what the recorded kind had changed. The file size limit is process-wide, while the lock
 * and the file mode act on the database at the given path. Host calls return at once, and their
 * answers arrive through callbacks fired some frames later, as the answer function decides for
 * each call.
 */
#include "faults.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "app/Common.h"
#include "app/HostCallbacks.h"
#include "engine/jni_bridge.h"
#include "engine/sys.h"

namespace monkey {
namespace {

// A file that does not exist counts as 0 bytes, as when the database has no WAL yet.
long long sizeOf(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

void limitFileSize(rlim_t bytes) {
    struct rlimit rl;
    ::getrlimit(RLIMIT_FSIZE, &rl);
    // Only the soft limit changes. The hard limit is left alone because an unprivileged process
    // could not raise it again, and lifting the fault needs that. Asking for infinity therefore
    // ends at the hard limit.
    rl.rlim_cur = std::min(bytes, rl.rlim_max);
    ::setrlimit(RLIMIT_FSIZE, &rl);
}

}  // namespace

const char* StoreFault::name(Kind kind) {
    switch (kind) {
        case Kind::Full: return "full";
        case Kind::Locked: return "locked";
        case Kind::ReadOnly: return "read-only";
        default: return "none";
    }
}

// The kind is recorded only after the fault has been made. A failed start therefore leaves None,
// and lift does not try to undo something that never happened. Asking for None simply lifts.
bool StoreFault::start(Kind kind) {
    lift();
    switch (kind) {
        case Kind::Full:
            // No file of the process may grow: the database and its WAL stay as they are. The
            // monkey's own output goes to pipes, which the limit does not touch.
            std::signal(SIGXFSZ, SIG_IGN);
            // One limit applies to every file, so it is taken from the larger of the two: 40960
            // and 8192 bytes give 40960. The 1 keeps it above zero when neither exists. With the
            // signal ignored, a write beyond the limit returns an error instead of ending the
            // process.
            limitFileSize(rlim_t(std::max({sizeOf(path_), sizeOf(path_ + "-wal"), 1LL})));
            break;
        case Kind::Locked:
            // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first
            // write and lock nothing yet.
            if (sqlite3_open(path_.c_str(), &other_) != SQLITE_OK ||
                sqlite3_exec(other_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
                // SQLite usually hands out a handle even when opening fails, so it is closed on
                // both failure paths.
                sqlite3_close(other_);
                other_ = nullptr;
                return false;
            }
            break;
        case Kind::ReadOnly:
            // The superuser writes whatever the modes say: there the fault cannot be made.
            if (::geteuid() == 0 || ::chmod(path_.c_str(), 0444) != 0) return false;
            break;
        case Kind::None: return true;
    }
    kind_ = kind;
    return true;
}

// Does nothing when no fault is active, so start and the destructor can call it without asking
// first.
void StoreFault::lift() {
    switch (kind_) {
        case Kind::Full: limitFileSize(RLIM_INFINITY); break;
        case Kind::Locked:
            // Ending the transaction releases the write lock; closing then frees the second
            // connection.
            sqlite3_exec(other_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other_);
            other_ = nullptr;
            break;
        case Kind::ReadOnly: ::chmod(path_.c_str(), 0644); break;
        case Kind::None: break;
    }
    kind_ = Kind::None;
}

const char* answerName(HostAnswer a) {
    switch (a) {
        case HostAnswer::Prompt: return "prompt";
        case HostAnswer::Late: return "late";
        case HostAnswer::Twice: return "twice";
        case HostAnswer::Never: return "never";
    }
    return "?";
}

void installHost(int versionCode, int eggDays, HostAnswer (*answer)(), int (*delay)()) {
    using eng::InProcessHost;
    InProcessHost::setResult(AppActivityClassName, "getCurrentVersion", "()I", versionCode);
    InProcessHost::setResult(AppActivityClassName, "getDaysSpentSinceLastEgg", "(I)I", eggDays);
    InProcessHost::setResult(AppActivityClassName, "isRewardVideoAvailable", "()I", 1);
    // Captures the two function pointers by value, since the handlers that copy it live on after
    // installHost returns. Both are called anew for each request, so answers can differ from call
    // to call.
    auto respond = [answer, delay](std::function<void()> done) {
        switch (answer()) {
            case HostAnswer::Prompt: InProcessHost::fire(done, 1); break;
            case HostAnswer::Late: InProcessHost::fire(done, delay()); break;
            case HostAnswer::Twice:
                InProcessHost::fire(done, 1);
                // The second answer comes later by a quarter of the delay: a delay of 40 gives
                // frame 11 after the first at frame 1. The callback runs twice, which tests that a
                // reward or purchase copes with a repeat.
                InProcessHost::fire(done, 1 + delay() / 4);
                break;
            case HostAnswer::Never: break;
        }
    };
    InProcessHost::set(AppActivityClassName, "showRewardedVideo", "()V", [respond](const auto&) {
        respond([] { HostCallbacks::rewardVideoCompleted(); });
        return 0;
    });
    InProcessHost::set(AppActivityClassName, "startInAppPurchaseWithSku", "(I)V", [respond](const auto& args) {
        // The item number is copied out of the arguments now, because the callback runs frames
        // later. A call without arguments counts as item 0.
        const int item = args.empty() ? 0 : args[0].i;
        respond([item] { HostCallbacks::purchaseCompleted(item); });
        return 0;
    });
}

void jumpClock(double seconds) {
    if (seconds >= 0) {
        eng::sys::advanceClock(seconds);
    } else {
        // Going back sets the clock to an absolute time: at 1000, a jump of -60 sets 940.
        eng::sys::setFixedClock(eng::sys::now() + seconds);
    }
}

}  // namespace monkey
