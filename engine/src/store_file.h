#pragma once
// The settings store's SQLite file: opening it (writable, read-only or as an immutable file),
// reading every value, writing a batch of changes, and moving a damaged file aside.

#include <map>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace eng::store {

/// Key -> new text, or no value for a deleted key.
using Changes = std::map<std::string, std::optional<std::string>>;

enum class Access {
    Write,      // read and write, creating the file; falls back to reading when the file is write-protected
    Read,       // read only, with the usual locking (needs a writable folder or existing -shm/-wal)
    Immutable,  // read only, no locking and no WAL: for a file in a read-only folder
};

enum class OpenResult { Ok, Corrupt, Failed };

/// True for SQLite codes that mean the file is not a usable settings database.
bool isCorruptCode(int rc);

class File {
public:
    File() = default;
    ~File() { close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    /// Opens and checks `path`; on failure `why` says what went wrong and nothing stays open.
    OpenResult open(const std::string& path, Access access, int busyMs, std::string& why);
    bool isOpen() const { return db_ != nullptr; }
    /// True when the open connection can only read (a write-protected file opened for writing).
    bool readOnly() const;
    /// Every stored key and value; a file without the settings table reads as empty.
    int load(std::map<std::string, std::string>& out, std::string& why);
    /// Writes the changes in one transaction (after removing every key when `clearFirst`).
    /// Returns the SQLite code; on failure nothing of the batch is kept and `why` tells why.
    int write(const Changes& changes, bool clearFirst, std::string& why);
    void setBusyTimeout(int ms);
    /// Moves the WAL into the database file and empties it; true when that was done.
    bool checkpoint(std::string& why);
    /// `leaveAsIs`: no checkpoint on close, so a damaged file and its WAL keep every byte.
    void close(bool leaveAsIs = false);

private:
    int exec(const char* sql, std::string* firstRow, std::string& why);
    int prepare(const char* sql, sqlite3_stmt** st, std::string& why);
    int step(sqlite3_stmt* st, const std::string& key, const std::string* value, std::string& why);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
};

/// Moves a damaged database and its WAL to `<name>.corrupt-<n>` beside it (the name shortened when
/// the folder's name limit needs it), never replacing a file. On failure nothing is moved and
/// `why` says why; nothing is ever deleted but the shared-memory index.
bool moveAside(const std::string& path, std::string& aside, std::string& why);

}  // namespace eng::store
