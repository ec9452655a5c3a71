#include "engine/store.h"

#include "engine/files.h"
#include "engine/log.h"
#include "store_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <locale.h>
#include <map>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {

constexpr const char* kFileName = "UserDefault.sqlite";
constexpr const char* kMemory = ":memory:";
// Opening may wait a little for another program's lock: the file's values are read only then.
constexpr int kOpenBusyMs = 250;
// A set waits at most this long for a lock; while writes keep failing it does not wait at all.
constexpr int kWriteBusyMs = 5;

bool isRegularFile(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

long long fileSize(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

locale_t cLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return loc;
}

/// Where the store keeps its values and whether its file takes writes.
enum class Mode {
    Closed,    // not opened yet (or closed): the next use opens the file
    File,      // the file is written at every change
    ReadOnly,  // the file was read but cannot be written; writing is tried again at flush and close
    Memory,    // no usable file this session
};

}  // namespace

// Every value lives in memory, read from the file when it is opened; each change goes to memory
// first, so every get sees it whatever the file does, and then to the file. Changes the file
// refuses (locked, full, read-only) stay pending and are written with the next change, a flush or
// the close.
struct UserDefault::Impl {
    mutable std::mutex mu;
    std::string chosenPath;  // from open(); empty = default file in the writable path
    std::string path;        // the file in use; ":memory:" without one
    Mode mode = Mode::Closed;
    store::File file;
    std::map<std::string, std::string> values;
    store::Changes pending;
    bool pendingClear = false;
    bool failing = false;  // said once when writes start failing, once when they work again

    static UserDefault* instance();
    bool lookup(const std::string& key, std::string& out);
    void change(const std::string& key, std::optional<std::string> value);

    std::string targetPath() const {
        return chosenPath.empty() ? FileUtils::getInstance()->getWritablePath() + kFileName : chosenPath;
    }

    void ensureOpen() {
        if (mode == Mode::Closed) openFile();
    }

    void useMemory() {
        file.close();
        mode = Mode::Memory;
        path = kMemory;
        pending.clear();
        pendingClear = false;
    }

    /// False for a write-protected file. Such a file is never opened for writing: SQLite would
    /// create its WAL and index with the file's modes, and they would stay read-only after the file
    /// is made writable.
    bool mayWrite() const { return !isRegularFile(path) || ::access(path.c_str(), W_OK) == 0; }

    /// Reads every value from the open file; a damaged one counts as Corrupt.
    store::OpenResult load(std::string& why) {
        values.clear();
        int rc = file.load(values, why);
        if (rc == SQLITE_OK) return store::OpenResult::Ok;
        values.clear();
        return store::isCorruptCode(rc) ? store::OpenResult::Corrupt : store::OpenResult::Failed;
    }

    /// Opens the file for reading only. Without a WAL to read it is opened as immutable, which
    /// creates nothing beside it (and works in a read-only folder).
    store::OpenResult openForReading(std::string& why) {
        if (!isRegularFile(path)) return store::OpenResult::Failed;
        const bool hasWal = fileSize(path + "-wal") > 0;
        store::OpenResult r = store::OpenResult::Failed;
        for (store::Access access : {store::Access::Read, store::Access::Immutable}) {
            if (access == store::Access::Read && !hasWal) continue;
            r = file.open(path, access, kOpenBusyMs, why);
            if (r != store::OpenResult::Failed) break;
        }
        return r;
    }

    void openFile() {
        path = targetPath();
        values.clear();
        pending.clear();
        pendingClear = false;
        failing = false;
        std::string why = "the file is write-protected";
        store::OpenResult r = store::OpenResult::Failed;
        if (mayWrite()) {
            r = file.open(path, store::Access::Write, kOpenBusyMs, why);
            if (r == store::OpenResult::Ok && !file.readOnly()) {
                if ((r = load(why)) == store::OpenResult::Ok) {
                    mode = Mode::File;
                    file.setBusyTimeout(kWriteBusyMs);
                    return;
                }
            }
            if (r == store::OpenResult::Corrupt) return replaceDamaged(why);
        }
        // A write-protected file or folder: its values still show, with changes kept on top.
        std::string readWhy;
        if (r != store::OpenResult::Ok) r = openForReading(readWhy);
        if (r == store::OpenResult::Ok) r = load(readWhy);
        if (r == store::OpenResult::Corrupt) return replaceDamaged(readWhy);
        file.close();
        if (r == store::OpenResult::Ok) {
            mode = Mode::ReadOnly;
            failing = true;
            log("UserDefault: %s cannot be written (%s); its settings are read from it and changes are kept in "
                "memory until it accepts writes",
                path.c_str(), why.c_str());
            return;
        }
        log("UserDefault: cannot open %s (%s); settings are kept in memory for this session", path.c_str(),
            why.c_str());
        useMemory();
    }

    /// A damaged file is moved aside and replaced by a fresh one holding every value in memory;
    /// when it cannot be moved it is left exactly as it is and the session runs on memory.
    void replaceDamaged(const std::string& why) {
        file.close(true);
        std::string aside, moveWhy;
        if (!store::moveAside(path, aside, moveWhy)) {
            log("UserDefault: database %s is unusable (%s) and cannot be moved aside (%s); it is left as it is "
                "and settings are kept in memory for this session",
                path.c_str(), why.c_str(), moveWhy.c_str());
            return useMemory();
        }
        log("UserDefault: database %s is unusable (%s); moved aside to %s, starting a fresh one", path.c_str(),
            why.c_str(), aside.c_str());
        std::string openWhy;
        if (file.open(path, store::Access::Write, kOpenBusyMs, openWhy) != store::OpenResult::Ok || file.readOnly()) {
            log("UserDefault: cannot open %s (%s); settings are kept in memory for this session", path.c_str(),
                openWhy.c_str());
            return useMemory();
        }
        mode = Mode::File;
        failing = false;
        file.setBusyTimeout(kWriteBusyMs);
        pending.clear();
        pendingClear = false;
        for (const auto& [key, value] : values) pending.emplace(key, value);
        sync(false);
    }

    bool reopenWritable() {
        std::string why;
        if (mayWrite() && file.open(path, store::Access::Write, kWriteBusyMs, why) == store::OpenResult::Ok && !file.readOnly()) {
            mode = Mode::File;
            return true;
        }
        file.close();
        return false;
    }

    /// Writes the pending changes in one transaction. `reopen`: also try a file that was read-only.
    void sync(bool reopen) {
        if (pending.empty() && !pendingClear) return;
        if (mode == Mode::ReadOnly && !(reopen && reopenWritable())) return;
        if (mode != Mode::File) return;
        std::string why;
        int rc = file.write(pending, pendingClear, why);
        if (rc == SQLITE_OK) {
            const size_t written = pending.size();
            pending.clear();
            pendingClear = false;
            if (failing) {
                failing = false;
                file.setBusyTimeout(kWriteBusyMs);
                log("UserDefault: %s accepts writes again; %zu kept changes written", path.c_str(), written);
            }
            return;
        }
        if (store::isCorruptCode(rc)) return replaceDamaged(why);
        if (!failing) {
            failing = true;
            file.setBusyTimeout(0);
            log("UserDefault: cannot write %s (%s); changes are kept in memory and written when it accepts writes "
                "again",
                path.c_str(), why.c_str());
        }
    }

    void checkpoint() {
        std::string why;
        if (mode == Mode::File && !file.checkpoint(why) && !why.empty())
            log("UserDefault: checkpoint failed: %s", why.c_str());
    }

    void closeAll() {
        if (mode == Mode::File || mode == Mode::ReadOnly) {
            sync(true);
            checkpoint();
            const size_t lost = pending.size() + (pendingClear ? 1 : 0);
            if (lost) log("UserDefault: %zu changes could not be written to %s and are lost", lost, path.c_str());
        }
        file.close();
        mode = Mode::Closed;
        path.clear();
        values.clear();
        pending.clear();
        pendingClear = false;
        failing = false;
    }
};

namespace {

bool validKey(const std::string& key, const char* op) {
    if (!key.empty()) return true;
    log("UserDefault: %s with an empty key ignored", op);
    return false;
}

}  // namespace

UserDefault* UserDefault::Impl::instance() {
    static std::mutex m;
    static UserDefault* inst = nullptr;
    std::lock_guard<std::mutex> lock(m);
    if (!inst) {
        // The exit handler may log: the log's own statics must exist before it is registered.
        setLogSink(setLogSink(nullptr));
        // Never destroyed, so pointers held anywhere stay valid; the file is closed cleanly at exit.
        inst = new UserDefault();
        std::atexit([] {
            Impl& im = *inst->impl_;
            std::lock_guard<std::mutex> l(im.mu);
            im.closeAll();
        });
    }
    return inst;
}

UserDefault::UserDefault() : impl_(new Impl) {}
UserDefault::~UserDefault() = default;

UserDefault* UserDefault::getInstance() {
    UserDefault* u = Impl::instance();
    std::lock_guard<std::mutex> lock(u->impl_->mu);
    u->impl_->ensureOpen();
    return u;
}

void UserDefault::open(const std::string& dbPath) {
    Impl& im = *Impl::instance()->impl_;
    std::lock_guard<std::mutex> lock(im.mu);
    im.closeAll();
    im.chosenPath = dbPath;
}

void UserDefault::close() {
    Impl& im = *Impl::instance()->impl_;
    std::lock_guard<std::mutex> lock(im.mu);
    im.closeAll();
}

// ---- text rules ----

std::string UserDefault::formatFloat(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 9);
    return std::string(buf, r.ptr);
}

std::string UserDefault::formatDouble(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
    return std::string(buf, r.ptr);
}

bool UserDefault::parseInteger(const std::string& text, int& out) {
    size_t i = 0, n = text.size();
    while (i < n && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= n || text[i] < '0' || text[i] > '9') return false;
    const int64_t limit = negative ? -int64_t(INT_MIN) : int64_t(INT_MAX);
    int64_t v = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) v = std::min(limit, v * 10 + (text[i] - '0'));
    out = int(negative ? -v : v);
    return true;
}

bool UserDefault::parseDouble(const std::string& text, double& out) {
    const char* s = text.c_str();
    char* end = nullptr;
    double v = strtod_l(s, &end, cLocale());
    if (end == s) return false;
    out = v;
    return true;
}

bool UserDefault::parseFloat(const std::string& text, float& out) {
    const char* s = text.c_str();
    char* end = nullptr;
    float v = strtof_l(s, &end, cLocale());
    if (end == s) return false;
    out = v;
    return true;
}

bool UserDefault::parseBool(const std::string& text, bool& out) {
    if (text == "true" || text == "false") {
        out = text == "true";
        return true;
    }
    int v = 0;
    if (!parseInteger(text, v)) return false;
    out = v != 0;
    return true;
}

// ---- typed access ----

bool UserDefault::Impl::lookup(const std::string& key, std::string& out) {
    if (!validKey(key, "get")) return false;
    std::lock_guard<std::mutex> lock(mu);
    ensureOpen();
    auto it = values.find(key);
    if (it == values.end()) return false;
    out = it->second;
    return true;
}

void UserDefault::Impl::change(const std::string& key, std::optional<std::string> value) {
    ensureOpen();
    if (value) {
        values[key] = *value;
    } else {
        values.erase(key);
    }
    if (mode == Mode::Memory) return;
    pending[key] = std::move(value);
    sync(false);
}

bool UserDefault::getBoolForKey(const std::string& key, bool def) const {
    std::string s;
    bool v = def;
    return impl_->lookup(key, s) && parseBool(s, v) ? v : def;
}

int UserDefault::getIntegerForKey(const std::string& key, int def) const {
    std::string s;
    int v = def;
    return impl_->lookup(key, s) && parseInteger(s, v) ? v : def;
}

float UserDefault::getFloatForKey(const std::string& key, float def) const {
    std::string s;
    float v = def;
    return impl_->lookup(key, s) && parseFloat(s, v) ? v : def;
}

double UserDefault::getDoubleForKey(const std::string& key, double def) const {
    std::string s;
    double v = def;
    return impl_->lookup(key, s) && parseDouble(s, v) ? v : def;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& def) const {
    std::string s;
    return impl_->lookup(key, s) ? s : def;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { setStringForKey(key, value ? "true" : "false"); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { setStringForKey(key, std::to_string(value)); }
void UserDefault::setFloatForKey(const std::string& key, float value) { setStringForKey(key, formatFloat(value)); }
void UserDefault::setDoubleForKey(const std::string& key, double value) { setStringForKey(key, formatDouble(value)); }

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    if (!validKey(key, "set")) return;
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->change(key, value);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    if (!validKey(key, "delete")) return;
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->change(key, std::nullopt);
}

bool UserDefault::hasKey(const std::string& key) const {
    std::string s;
    return impl_->lookup(key, s);
}

void UserDefault::flush() {
    std::lock_guard<std::mutex> lock(impl_->mu);
    if (impl_->mode == Mode::Closed) return;
    impl_->sync(true);
    impl_->checkpoint();
}

std::vector<std::pair<std::string, std::string>> UserDefault::allValues() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->ensureOpen();
    return {impl_->values.begin(), impl_->values.end()};
}

void UserDefault::clearAll() {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->ensureOpen();
    impl_->values.clear();
    impl_->pending.clear();
    if (impl_->mode == Mode::Memory) return;
    impl_->pendingClear = true;
    impl_->sync(false);
}

std::string UserDefault::databasePath() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->ensureOpen();
    return impl_->path;
}

}  // namespace eng
