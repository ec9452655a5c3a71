/*
 * Wraps one SQLite connection and the three prepared statements that belong to it. Opening checks
 * the file first and prepares those statements only for a connection that can write; reading,
 * batched writing and checkpointing then run on the same handle, and closing finalizes the
 * statements before the connection. SQLite result codes are passed up with a text in `why`, so the
 * caller can tell a damaged file from one that is merely locked or refused. A damaged file is
 * closed without a checkpoint and then renamed together with its WAL, in that order.
 */
#include "store_file.h"

#include "engine/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng::store {
namespace {

// lstat() does not follow links, so a dangling symlink also counts as a taken name.
bool pathExists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

/// A file name as an SQLite URI, so query parameters can follow; every byte that could be read as
/// URI syntax is escaped.
std::string fileUri(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = path.empty() || path[0] != '/' ? "file:" : "file://";
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

/// rename() that fails instead of replacing an existing file.
bool renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only these two codes mean that the flag or the call is unsupported; anything else, such as
    // EEXIST, is a real refusal and must not reach the plain rename below.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: the free name was checked just before.
    if (pathExists(to)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

bool isCorruptCode(int rc) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xFF gives 11, SQLITE_CORRUPT.
    const int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Runs one statement for a single step, so only the first column of the first row can be returned.
// A row and a plain finish both become SQLITE_OK; `firstRow` stays untouched when no row comes.
int File::exec(const char* sql, std::string* firstRow, std::string& why) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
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
    if (rc != SQLITE_OK) why = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    return rc;
}

int File::prepare(const char* sql, sqlite3_stmt** st, std::string& why) {
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
    if (rc != SQLITE_OK) why = sqlite3_errmsg(db_);
    return rc;
}

OpenResult File::open(const std::string& path, Access access, int busyMs, std::string& why) {
    // Reopening on the same object is allowed: the old connection and its statements go first.
    close();
    // With NOMUTEX the connection does no locking of its own, so calls on it must never overlap;
    // the store makes them under its own mutex.
    int flags = SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    flags |= access == Access::Write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    const std::string uri = fileUri(path) + (access == Access::Immutable ? "?immutable=1" : "");
    int rc = sqlite3_open_v2(uri.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still hands back a handle, which carries the message and has to be
        // closed; it is null only when SQLite could not allocate one.
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        close(true);
        return isCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyMs);

    // Checked before anything is written, so a damaged file stays as it was found.
    std::string check;
    bool corrupt = false;
    // SQLite opens files lazily, so a file that is no database typically shows up here as
    // SQLITE_NOTADB and not at the open call.
    if ((rc = exec("PRAGMA quick_check", &check, why)) != SQLITE_OK) {
        corrupt = isCorruptCode(rc);
    } else if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');
        why = "integrity check: " + check;
        corrupt = true;
    } else if (access != Access::Write || readOnly()) {
        // No statements are prepared on this path, so set_ stays null and write() refuses.
        return OpenResult::Ok;
    } else {
        std::string mode;
        if ((rc = exec("PRAGMA journal_mode=WAL", &mode, why)) != SQLITE_OK ||
            (rc = exec("PRAGMA synchronous=NORMAL", nullptr, why)) != SQLITE_OK ||
            (rc = exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"
                       " WITHOUT ROWID",
                       nullptr, why)) != SQLITE_OK) {
            corrupt = isCorruptCode(rc);
        } else if ((rc = prepare("INSERT INTO settings(key,value) VALUES(?1,?2)"
                                 " ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                                 &set_, why)) != SQLITE_OK ||
                   (rc = prepare("DELETE FROM settings WHERE key=?1", &del_, why)) != SQLITE_OK ||
                   (rc = prepare("DELETE FROM settings", &clear_, why)) != SQLITE_OK) {
            // A database of some other shape is as unusable to us as a damaged one.
            corrupt = isCorruptCode(rc) || (rc & 0xFF) == SQLITE_ERROR;
        } else {
            if (mode != "wal") log("UserDefault: WAL journal unavailable for %s (%s)", path.c_str(), mode.c_str());
            return OpenResult::Ok;
        }
    }
    close(true);
    return corrupt ? OpenResult::Corrupt : OpenResult::Failed;
}

bool File::readOnly() const { return db_ && sqlite3_db_readonly(db_, "main") == 1; }

int File::load(std::map<std::string, std::string>& out, std::string& why) {
    // A count of "0" returns SQLITE_OK with `out` unchanged. If a later row fails, the rows read
    // before it remain in `out`, and the caller has to discard them.
    std::string hasTable;
    int rc = exec("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='settings'", &hasTable, why);
    if (rc != SQLITE_OK || hasTable == "0") return rc;
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key,value FROM settings", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        auto text = [st](int col) {
            // The text is fetched before its byte count, so the count refers to the UTF-8 form;
            // passing the length keeps embedded NUL bytes.
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            return std::string(t ? t : "", size_t(sqlite3_column_bytes(st, col)));
        };
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) out[text(0)] = text(1);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) why = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    return rc;
}

int File::step(sqlite3_stmt* st, const std::string& key, const std::string* value, std::string& why) {
    // The clearing statement has no parameters, so its empty key is not bound. SQLITE_STATIC makes
    // SQLite keep the caller's pointer, which is why the bindings are cleared before returning.
    if (sqlite3_bind_parameter_count(st) >= 1) sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (value) sqlite3_bind_text(st, 2, value->data(), int(value->size()), SQLITE_STATIC);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        rc = SQLITE_OK;
    } else {
        why = sqlite3_errmsg(db_);
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc;
}

int File::write(const Changes& changes, bool clearFirst, std::string& why) {
    if (!db_ || !set_) {
        why = "not open for writing";
        return SQLITE_MISUSE;
    }
    auto apply = [&](const Changes::value_type& c) {
        return c.second ? step(set_, c.first, &*c.second, why) : step(del_, c.first, nullptr, why);
    };
    // The common case, one set: a single statement committed on its own.
    if (changes.size() == 1 && !clearFirst) return apply(*changes.begin());
    // IMMEDIATE takes the write lock at once, so another writer's lock is met here, before any
    // change of the batch is applied.
    int rc = exec("BEGIN IMMEDIATE", nullptr, why);
    if (rc == SQLITE_OK && clearFirst) rc = step(clear_, std::string(), nullptr, why);
    for (auto it = changes.begin(); rc == SQLITE_OK && it != changes.end(); ++it) rc = apply(*it);
    if (rc == SQLITE_OK) rc = exec("COMMIT", nullptr, why);
    // Autocommit is still on if BEGIN failed, and on again if SQLite rolled back by itself, as it
    // may on a full disk; ROLLBACK would then be an error. Its message goes to `ignored` so that
    // `why` keeps the first cause.
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) {
        std::string ignored;
        exec("ROLLBACK", nullptr, ignored);
    }
    return rc;
}

void File::setBusyTimeout(int ms) {
    if (db_) sqlite3_busy_timeout(db_, ms);
}

bool File::checkpoint(std::string& why) {
    if (!db_) return false;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    // A busy database returns false with `why` untouched, which lets the caller stay silent about
    // it.
    if ((rc & 0xFF) != SQLITE_BUSY) why = sqlite3_errmsg(db_);
    return false;
}

void File::close(bool leaveAsIs) {
    for (sqlite3_stmt** s : {&set_, &del_, &clear_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (!db_) return;
    // Otherwise closing the last connection would copy the WAL into the database and delete it.
    if (leaveAsIs) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool moveAside(const std::string& path, std::string& aside, std::string& why) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = path.substr(folder.size());
    long nameMax = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = 255;
    const std::string wal = "-wal";
    for (int n = 1; n <= 1000; ++n) {
        const std::string suffix = ".corrupt-" + std::to_string(n);
        // Both the copy and its WAL must fit the folder's name limit; a long base is cut at a
        // character boundary (UTF-8 continuation bytes are never split off their lead byte).
        size_t keep = std::min(base.size(), size_t(std::max(1L, nameMax - long(suffix.size() + wal.size()))));
        while (keep > 0 && keep < base.size() && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) --keep;
        // With a limit of 255 and n = 1, the suffix takes 10 bytes and "-wal" 4, so at most 241
        // bytes of the base name are kept.
        aside = folder + base.substr(0, keep) + suffix;
        if (!pathExists(aside) && !pathExists(aside + wal)) break;
        if (n == 1000) {
            why = "no free name beside it";
            return false;
        }
    }
    // The WAL goes first: a fresh database must never meet the old one's WAL.
    const bool hasWal = pathExists(path + wal);
    if (hasWal && !renameNoReplace(path + wal, aside + wal)) {
        why = std::string("its WAL cannot be moved: ") + std::strerror(errno);
        return false;
    }
    if (!renameNoReplace(path, aside)) {
        why = std::strerror(errno);
        // Puts the WAL back beside its database, since it may hold commits the main file lacks;
        // `why` is filled first because this call can change errno.
        if (hasWal) renameNoReplace(aside + wal, path + wal);
        return false;
    }
    ::unlink((path + "-shm").c_str());  // the WAL index only; SQLite rebuilds it
    return true;
}

}  // namespace eng::store
