#include "engine/store.h"

#include "engine/files.h"
#include "engine/log.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <locale.h>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {

constexpr const char* kFileName = "UserDefault.sqlite";
constexpr const char* kMemory = ":memory:";

bool pathExists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

locale_t cLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return loc;
}

/// Codes that mean the file is not a usable settings database (as opposed to busy, full, unwritable).
bool isCorruptCode(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

enum class OpenResult { Ok, Corrupt, Unavailable };

}  // namespace

struct UserDefault::Impl {
    mutable std::mutex mu;
    std::string chosenPath;  // from open(); empty = default file in the writable path
    std::string path;        // in use while db is open
    sqlite3* db = nullptr;
    sqlite3_stmt* getStmt = nullptr;
    sqlite3_stmt* setStmt = nullptr;
    sqlite3_stmt* delStmt = nullptr;
    sqlite3_stmt* allStmt = nullptr;
    sqlite3_stmt* clearStmt = nullptr;

    static UserDefault* instance();
    bool lookup(const std::string& key, std::string& out);
    void store(const std::string& key, const std::string& value);

    std::string targetPath() const {
        return chosenPath.empty() ? FileUtils::getInstance()->getWritablePath() + kFileName : chosenPath;
    }

    void finalize() {
        for (sqlite3_stmt** s : {&getStmt, &setStmt, &delStmt, &allStmt, &clearStmt}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
    }

    void closeDb() {
        finalize();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        path.clear();
    }

    void checkpoint() {
        if (!db) return;
        int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY) log("UserDefault: checkpoint failed: %s", sqlite3_errmsg(db));
    }

    /// Runs one statement that may return a single text row; the row goes to firstRow.
    int exec(const char* sql, std::string* firstRow, std::string& why) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                if (firstRow) {
                    const unsigned char* t = sqlite3_column_text(st, 0);
                    *firstRow = t ? reinterpret_cast<const char*>(t) : "";
                }
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                rc = SQLITE_OK;
            }
        }
        if (rc != SQLITE_OK) why = sqlite3_errmsg(db);
        sqlite3_finalize(st);
        return rc;
    }

    int prepare(const char* sql, sqlite3_stmt** st, std::string& why) {
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
        if (rc != SQLITE_OK) why = sqlite3_errmsg(db);
        return rc;
    }

    OpenResult openAt(const std::string& p, std::string& why) {
        int rc = sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            closeDb();
            return isCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        std::string mode, check;
        bool corrupt = false;
        if ((rc = exec("PRAGMA journal_mode=WAL", &mode, why)) != SQLITE_OK ||
            (rc = exec("PRAGMA synchronous=NORMAL", nullptr, why)) != SQLITE_OK ||
            (rc = exec("PRAGMA quick_check", &check, why)) != SQLITE_OK) {
            corrupt = isCorruptCode(rc);
        } else if (check != "ok") {
            std::replace(check.begin(), check.end(), '\n', ' ');
            why = "integrity check: " + check;
            corrupt = true;
        } else if ((rc = exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"
                              " WITHOUT ROWID",
                              nullptr, why)) != SQLITE_OK) {
            corrupt = isCorruptCode(rc);
        } else if ((rc = prepare("SELECT value FROM settings WHERE key=?1", &getStmt, why)) != SQLITE_OK ||
                   (rc = prepare("INSERT INTO settings(key,value) VALUES(?1,?2)"
                                 " ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                                 &setStmt, why)) != SQLITE_OK ||
                   (rc = prepare("DELETE FROM settings WHERE key=?1", &delStmt, why)) != SQLITE_OK ||
                   (rc = prepare("SELECT key,value FROM settings ORDER BY key", &allStmt, why)) != SQLITE_OK ||
                   (rc = prepare("DELETE FROM settings", &clearStmt, why)) != SQLITE_OK) {
            // A database of some other shape is as unusable to us as a damaged one.
            corrupt = isCorruptCode(rc) || (rc & 0xFF) == SQLITE_ERROR;
        } else {
            if (mode != "wal" && p != kMemory) log("UserDefault: WAL journal unavailable for %s (%s)", p.c_str(), mode.c_str());
            path = p;
            return OpenResult::Ok;
        }
        closeDb();
        return corrupt ? OpenResult::Corrupt : OpenResult::Unavailable;
    }

    /// Renames a damaged database (and its WAL) to name.corrupt-<n>, keeping it for inspection.
    void moveAside(const std::string& p, const std::string& why) {
        std::string aside;
        for (int n = 1;; ++n) {
            aside = p + ".corrupt-" + std::to_string(n);
            if (!pathExists(aside) && !pathExists(aside + "-wal")) break;
        }
        if (std::rename(p.c_str(), aside.c_str()) != 0) {
            log("UserDefault: database %s is unusable (%s) and cannot be moved aside; removing it", p.c_str(),
                why.c_str());
            ::unlink(p.c_str());
        } else {
            log("UserDefault: database %s is unusable (%s); moved aside to %s, starting a fresh one", p.c_str(),
                why.c_str(), aside.c_str());
        }
        if (pathExists(p + "-wal") && std::rename((p + "-wal").c_str(), (aside + "-wal").c_str()) != 0)
            ::unlink((p + "-wal").c_str());
        ::unlink((p + "-shm").c_str());
    }

    bool ensureOpen() {
        if (db) return true;
        std::string p = targetPath();
        std::string why;
        OpenResult r = openAt(p, why);
        if (r == OpenResult::Corrupt && pathExists(p)) {
            moveAside(p, why);
            r = openAt(p, why);
        }
        if (r == OpenResult::Ok) return true;
        log("UserDefault: cannot open %s (%s); settings are kept in memory for this session", p.c_str(), why.c_str());
        if (openAt(kMemory, why) == OpenResult::Ok) return true;
        log("UserDefault: no database available (%s)", why.c_str());
        return false;
    }

    /// Logs a failed step; a damaged file is moved aside and replaced. True when the database was replaced.
    bool onStepError(int rc, const char* op, const std::string& key) {
        const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (key.empty())
            log("UserDefault: %s failed: %s", op, msg);
        else
            log("UserDefault: %s failed for key \"%s\": %s", op, key.c_str(), msg);
        if (!isCorruptCode(rc) || path == kMemory) return false;
        std::string p = path;
        closeDb();
        moveAside(p, sqlite3_errstr(rc));
        return ensureOpen();
    }

    static void bindText(sqlite3_stmt* st, int i, const std::string& s) {
        sqlite3_bind_text(st, i, s.data(), int(s.size()), SQLITE_STATIC);
    }

    bool read(const std::string& key, std::string& out) {
        if (!ensureOpen()) return false;
        bindText(getStmt, 1, key);
        int rc = sqlite3_step(getStmt);
        bool found = false;
        if (rc == SQLITE_ROW) {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(getStmt, 0));
            out.assign(t ? t : "", size_t(sqlite3_column_bytes(getStmt, 0)));
            found = true;
        }
        sqlite3_reset(getStmt);
        sqlite3_clear_bindings(getStmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) onStepError(rc, "read", key);
        return found;
    }

    /// Runs a statement bound to key (and value); on a damaged file, retries once on the fresh one.
    void change(sqlite3_stmt* Impl::*which, const char* op, const std::string& key, const std::string* value) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!ensureOpen()) return;
            sqlite3_stmt* st = this->*which;
            bindText(st, 1, key);
            if (value) bindText(st, 2, *value);
            int rc = sqlite3_step(st);
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            if (rc == SQLITE_DONE || rc == SQLITE_ROW) return;
            if (!onStepError(rc, op, key)) return;
        }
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
        // Never destroyed, so pointers held anywhere stay valid; the file is closed cleanly at exit.
        inst = new UserDefault();
        std::atexit([] {
            Impl& im = *inst->impl_;
            std::lock_guard<std::mutex> l(im.mu);
            im.closeDb();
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
    im.checkpoint();
    im.closeDb();
    im.chosenPath = dbPath;
}

void UserDefault::close() {
    Impl& im = *Impl::instance()->impl_;
    std::lock_guard<std::mutex> lock(im.mu);
    im.checkpoint();
    im.closeDb();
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
    return read(key, out);
}

void UserDefault::Impl::store(const std::string& key, const std::string& value) {
    if (!validKey(key, "set")) return;
    std::lock_guard<std::mutex> lock(mu);
    change(&Impl::setStmt, "set", key, &value);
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

void UserDefault::setBoolForKey(const std::string& key, bool value) { impl_->store(key, value ? "true" : "false"); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { impl_->store(key, std::to_string(value)); }
void UserDefault::setFloatForKey(const std::string& key, float value) { impl_->store(key, formatFloat(value)); }
void UserDefault::setDoubleForKey(const std::string& key, double value) { impl_->store(key, formatDouble(value)); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { impl_->store(key, value); }

void UserDefault::deleteValueForKey(const std::string& key) {
    if (!validKey(key, "delete")) return;
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->change(&Impl::delStmt, "delete", key, nullptr);
}

bool UserDefault::hasKey(const std::string& key) const {
    std::string s;
    return impl_->lookup(key, s);
}

void UserDefault::flush() {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->checkpoint();
}

std::vector<std::pair<std::string, std::string>> UserDefault::allValues() const {
    std::vector<std::pair<std::string, std::string>> out;
    std::lock_guard<std::mutex> lock(impl_->mu);
    if (!impl_->ensureOpen()) return out;
    sqlite3_stmt* st = impl_->allStmt;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto text = [st](int col) {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            return std::string(t ? t : "", size_t(sqlite3_column_bytes(st, col)));
        };
        out.emplace_back(text(0), text(1));
    }
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) impl_->onStepError(rc, "listing", std::string());
    return out;
}

void UserDefault::clearAll() {
    std::lock_guard<std::mutex> lock(impl_->mu);
    if (!impl_->ensureOpen()) return;
    int rc = sqlite3_step(impl_->clearStmt);
    sqlite3_reset(impl_->clearStmt);
    if (rc != SQLITE_DONE) impl_->onStepError(rc, "clear", std::string());
}

std::string UserDefault::databasePath() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->ensureOpen();
    return impl_->path;
}

}  // namespace eng
