/*
 * Exercises the UserDefault key-value store against real SQLite files: typed round trips, parsing,
 * defaults, durability, and recovery from damaged or unwritable files. The fixture gives each test
 * its own temporary folder, opens the store there and collects log lines, so a test can check both
 * the data and what was reported. Raw SQLite connections read the same file independently, which
 * separates what the store answers from what is really on disk. Tests that need refused writes or
 * a killed process run the store in a forked child, and the connection is closed before each fork
 * and opened again on the other side.
 */
#include "engine/store.h"

#include "engine/files.h"
#include "engine/log.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <map>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using eng::UserDefault;

namespace {

// Binary mode keeps line endings and NUL bytes intact, which the byte-for-byte comparisons below
// depend on. A file that cannot be opened yields an empty string, not an error.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. The stream is a temporary, so it is flushed and closed at the end of
// the statement and the bytes can be read back as soon as this returns.
void writeAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

/// One value read through a second, raw connection: what another reader (or a restart) would see.
/// Without a WAL the file is read as immutable, so the read creates no files beside it.
std::optional<std::string> rawRead(const std::string& dbPath, const std::string& key) {
    // The handle starts as null because sqlite3_open_v2 can hand back a handle even when it fails.
    // Closing is therefore done outside the success branch, and closing or finalizing a null
    // pointer is a harmless no-op. A missing row and a failed open both give nullopt.
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    std::error_code ec;
    // When the size cannot be read, file_size returns the largest value, which would pass the
    // comparison with 0, so the error code has to be tested too. A missing or empty WAL means the
    // database file alone holds the data; with a filled WAL, immutable mode would ignore it and
    // give old values.
    const bool wal = fs::file_size(dbPath + "-wal", ec) > 0 && !ec;
    const std::string uri = "file:" + dbPath + (wal ? "" : "?immutable=1");
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key=?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                out = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                  size_t(sqlite3_column_bytes(st, 0)));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Returns the first column of the first result row as text, or an empty string when the open or
// the statement fails. It opens the file normally, not as immutable, so the answer takes the WAL
// into account.
std::string rawPragma(const std::string& dbPath, const char* sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Owns the folder, the log capture and the current store pointer for one test. `ud` is borrowed
// from UserDefault and has to be fetched again after each close, which is why `reopen` and the
// tests assign it anew.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in this buffer with the unique part, so the
        // template must be a writable string and becomes the real folder name afterwards.
        std::string tmpl = (fs::temp_directory_path() / "store_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        dbPath = dir + "/UserDefault.sqlite";
        // The sink captures `this`, so it must be replaced before the fixture is destroyed. It is
        // installed before the store opens, which lets messages from opening be captured as well.
        oldSink = eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        UserDefault::open(dbPath);
        ud = UserDefault::getInstance();
    }
    void TearDown() override {
        // Closing comes first: messages from the close still reach `logLines`, and the database is
        // no longer in use when its folder is deleted. The error code overload keeps a failed
        // cleanup from throwing.
        UserDefault::close();
        eng::setLogSink(oldSink);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Simulates a restart. close() keeps the path given to open(), so getInstance() opens the same
    // file again and later reads come from disk, not from anything held in memory.
    void reopen() {
        UserDefault::close();
        ud = UserDefault::getInstance();
    }
    bool logged(const std::string& part) const {
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::string dir, dbPath;
    UserDefault* ud = nullptr;
    eng::LogSink oldSink;
    // Lines in order of arrival. Several tests check the exact count, so they clear this list
    // after their preparation steps.
    std::vector<std::string> logLines;
};

TEST_F(StoreTest, EveryTypeRoundTripsExactlyAndPersists) {
    // Chosen for values that a short decimal text would lose: thirds, the smallest subnormals, the
    // largest finite values and negative zero. 16777217 does not fit a float and is already
    // rounded to 16777216 here, so the store has to return that rounded value.
    const float floats[] = {0.1f, 1.0f / 3.0f, -2.5f, FLT_MIN, FLT_MAX, FLT_TRUE_MIN, 16777217.0f, 123456.789f, -0.0f};
    const double doubles[] = {0.1, 1.0 / 3.0, -1e-300, DBL_MIN, DBL_MAX, DBL_TRUE_MIN, 9007199254740993.0, M_PI};
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN, 1234567};
    // The explicit length 10 covers "nul", the NUL byte and "inside"; without it the string would
    // stop after three characters. It shows that text is stored by length and not up to a
    // terminator.
    const std::string strings[] = {"", "plain", std::string("nul\0inside", 10), "line\r\nbreak",
                                   "quotes ' \" ; --", "h\xC3\xA9llo \xE2\x9C\x93", "{\"json\":[1,2]}"};

    auto writeAllValues = [&] {
        for (size_t i = 0; i < std::size(floats); ++i) ud->setFloatForKey("f" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < std::size(doubles); ++i) ud->setDoubleForKey("d" + std::to_string(i), doubles[i]);
        for (size_t i = 0; i < std::size(ints); ++i) ud->setIntegerForKey("i" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < std::size(strings); ++i) ud->setStringForKey("s" + std::to_string(i), strings[i]);
        ud->setBoolForKey("yes", true);
        ud->setBoolForKey("no", false);
    };
    // The defaults passed here differ from the stored values, and the booleans use the opposite
    // value, so a key that went missing fails the check instead of matching by luck.
    auto checkAllValues = [&] {
        for (size_t i = 0; i < std::size(floats); ++i) {
            float got = ud->getFloatForKey("f" + std::to_string(i), 99.0f);
            // Bytes are compared because -0.0f == 0.0f is true, so a lost sign would slip through
            // an ordinary comparison.
            EXPECT_EQ(std::memcmp(&got, &floats[i], sizeof got), 0) << "float " << i << " got " << got;
        }
        for (size_t i = 0; i < std::size(doubles); ++i) {
            double got = ud->getDoubleForKey("d" + std::to_string(i), 99.0);
            EXPECT_EQ(std::memcmp(&got, &doubles[i], sizeof got), 0) << "double " << i << " got " << got;
        }
        for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(ud->getIntegerForKey("i" + std::to_string(i), 99), ints[i]);
        for (size_t i = 0; i < std::size(strings); ++i)
            EXPECT_EQ(ud->getStringForKey("s" + std::to_string(i), "default"), strings[i]) << "string " << i;
        EXPECT_TRUE(ud->getBoolForKey("yes", false));
        EXPECT_FALSE(ud->getBoolForKey("no", true));
    };

    // The first check reads through the connection that wrote the values, the second after a
    // restart. A failure in the second alone points to persistence, not to conversion.
    writeAllValues();
    checkAllValues();
    reopen();
    checkAllValues();

    // Stored text: 9 significant digits for floats, 17 for doubles.
    EXPECT_EQ(ud->getStringForKey("f0"), "0.100000001");
    EXPECT_EQ(ud->getStringForKey("d0"), "0.10000000000000001");
    EXPECT_EQ(ud->getStringForKey("i3"), "2147483647");
    EXPECT_EQ(ud->getStringForKey("yes"), "true");
    EXPECT_EQ(ud->getStringForKey("no"), "false");
    ud->setFloatForKey("whole", 3.0f);
    EXPECT_EQ(ud->getStringForKey("whole"), "3");
}

TEST_F(StoreTest, KeysAreAnyTextAndListSortedByKey) {
    // Keys with printf directives, quotes and SQL text are harmful if a key is ever used as a
    // format or pasted into a statement. "a" and "A" must stay two keys, and the spaces at both
    // ends must survive.
    const std::vector<std::string> keys = {
        "power bomb key", "%s_score", "%n%n%s%d", "it's \"quoted\"", "x'); DROP TABLE settings; --",
        "punctuation: yes, really!?", "\xC3\xBCnicode \xE2\x98\x85", " leading and trailing ", "a", "A"};
    for (size_t i = 0; i < keys.size(); ++i) ud->setIntegerForKey(keys[i], int(i) + 100);
    reopen();
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(ud->getIntegerForKey(keys[i]), int(i) + 100) << keys[i];
        EXPECT_TRUE(ud->hasKey(keys[i]));
    }
    // A prefix of a stored key and the same key with a trailing space must not match: lookup is
    // exact, without trimming.
    EXPECT_FALSE(ud->hasKey("power bomb"));
    EXPECT_FALSE(ud->hasKey("power bomb key "));

    auto all = ud->allValues();
    ASSERT_EQ(all.size(), keys.size());
    std::vector<std::string> sorted = keys;
    // std::string compares by unsigned byte value, so the expected order is a leading space first,
    // "A" before "a", and the UTF-8 keys last. A locale-aware or case-insensitive order would
    // fail.
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].first, sorted[i]);
        // Finds where the sorted key stood in the original list, since its value was that index
        // plus 100. For example "a" is at index 8, so its value must be "108".
        size_t at = size_t(std::find(keys.begin(), keys.end(), sorted[i]) - keys.begin());
        EXPECT_EQ(all[i].second, std::to_string(at + 100));
    }
}

TEST_F(StoreTest, DefaultsStandForKeysNeverWrittenOrDeleted) {
    EXPECT_FALSE(ud->getBoolForKey("none"));
    EXPECT_EQ(ud->getIntegerForKey("none"), 0);
    EXPECT_EQ(ud->getFloatForKey("none"), 0.0f);
    EXPECT_EQ(ud->getDoubleForKey("none"), 0.0);
    EXPECT_EQ(ud->getStringForKey("none"), "");
    EXPECT_TRUE(ud->getBoolForKey("none", true));
    EXPECT_EQ(ud->getIntegerForKey("none", -5), -5);
    EXPECT_EQ(ud->getFloatForKey("none", 2.5f), 2.5f);
    EXPECT_EQ(ud->getDoubleForKey("none", 1e100), 1e100);
    EXPECT_EQ(ud->getStringForKey("none", "dflt"), "dflt");

    // A stored zero or empty text is a value, not a missing key.
    ud->setIntegerForKey("zero", 0);
    ud->setStringForKey("empty", "");
    ud->setBoolForKey("off", false);
    EXPECT_EQ(ud->getIntegerForKey("zero", 7), 0);
    EXPECT_EQ(ud->getStringForKey("empty", "dflt"), "");
    EXPECT_FALSE(ud->getBoolForKey("off", true));

    ud->deleteValueForKey("zero");
    // Deleting a key that does not exist is allowed and must leave the other keys alone.
    ud->deleteValueForKey("never there");
    EXPECT_FALSE(ud->hasKey("zero"));
    EXPECT_EQ(ud->getIntegerForKey("zero", 7), 7);
    // The deletion has to reach the file too; otherwise the zero would come back after a restart.
    reopen();
    EXPECT_EQ(ud->getIntegerForKey("zero", 7), 7);
    EXPECT_TRUE(ud->hasKey("empty"));

    ud->clearAll();
    EXPECT_TRUE(ud->allValues().empty());
    EXPECT_TRUE(ud->getBoolForKey("off", true));
}

TEST_F(StoreTest, TextReadAsEachTypeByTheParseRules) {
    // An empty optional means the text does not parse as that type, so the getter must return the
    // caller's default. A filled one is the value expected whatever the default is.
    struct Case {
        const char* text;
        std::optional<int> asInt;
        std::optional<double> asDouble;  // also checked as float
        std::optional<bool> asBool;
    };
    // Integers take the leading digits and clamp to the int range, so "12abc" gives 12 and
    // "2147483648" gives INT_MAX. Doubles also accept exponents and hex: "0x1A" is 26.0, but as an
    // integer it stops at the x and gives 0. Booleans accept exactly "true" or "false", otherwise
    // the integer reading tested against zero, so "-0.5" is false and ".5", with no leading digit,
    // falls back to the default.
    const Case cases[] = {
        {"42", 42, 42.0, true},
        {"-17", -17, -17.0, true},
        {"+8", 8, 8.0, true},
        {"0", 0, 0.0, false},
        {"-0", 0, -0.0, false},
        {"  12", 12, 12.0, true},
        {"12abc", 12, 12.0, true},
        {"3.75", 3, 3.75, true},
        {"-0.5", 0, -0.5, false},
        {"1e3", 1, 1000.0, true},
        {".5", std::nullopt, 0.5, std::nullopt},
        {"0x1A", 0, 26.0, false},
        {"2147483647", INT_MAX, 2147483647.0, true},
        {"2147483648", INT_MAX, 2147483648.0, true},
        {"-2147483648", INT_MIN, -2147483648.0, true},
        {"-2147483649", INT_MIN, -2147483649.0, true},
        {"99999999999999999999", INT_MAX, 1e20, true},
        {"-99999999999999999999", INT_MIN, -1e20, true},
        {"true", std::nullopt, std::nullopt, true},
        {"false", std::nullopt, std::nullopt, false},
        {"TRUE", std::nullopt, std::nullopt, std::nullopt},
        {"yes", std::nullopt, std::nullopt, std::nullopt},
        {"abc12", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt, std::nullopt},
        {"+", std::nullopt, std::nullopt, std::nullopt},
        {" ", std::nullopt, std::nullopt, std::nullopt},
    };
    // These defaults occur nowhere in the table, so returning the default cannot be confused with
    // a parsed value.
    const int intDef = -777;
    const double doubleDef = -7.25;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        ud->setStringForKey("k", c.text);
        EXPECT_EQ(ud->getIntegerForKey("k", intDef), c.asInt.value_or(intDef));
        EXPECT_EQ(ud->getDoubleForKey("k", doubleDef), c.asDouble.value_or(doubleDef));
        EXPECT_EQ(ud->getFloatForKey("k", float(doubleDef)), float(c.asDouble.value_or(doubleDef)));
        // A boolean has no third value to serve as a marker, so both defaults are tried: a parsed
        // text gives the same answer twice, an unparsed one follows the default each time.
        EXPECT_EQ(ud->getBoolForKey("k", true), c.asBool.value_or(true));
        EXPECT_EQ(ud->getBoolForKey("k", false), c.asBool.value_or(false));
        EXPECT_EQ(ud->getStringForKey("k", "dflt"), c.text);
    }

    // Values written by one typed setter, read by the others.
    ud->setIntegerForKey("int", -5);
    EXPECT_EQ(ud->getFloatForKey("int"), -5.0f);
    EXPECT_TRUE(ud->getBoolForKey("int"));
    EXPECT_EQ(ud->getStringForKey("int"), "-5");
    ud->setFloatForKey("float", 2.75f);
    EXPECT_EQ(ud->getIntegerForKey("float"), 2);
    EXPECT_EQ(ud->getDoubleForKey("float"), 2.75);
    ud->setDoubleForKey("double", 0.1);
    EXPECT_EQ(ud->getFloatForKey("double"), 0.1f);
    ud->setBoolForKey("bool", true);
    // "true" has no leading digits, so the integer getter returns its default of 3 and does not
    // convert the boolean to 1.
    EXPECT_EQ(ud->getIntegerForKey("bool", 3), 3);
    EXPECT_EQ(ud->getStringForKey("bool"), "true");
}

TEST_F(StoreTest, EmptyKeyIsLoggedAndIgnored) {
    // Writes, reads, lookups and deletion with an empty key must all be harmless. The empty list
    // at the end shows that neither set stored a row.
    ud->setIntegerForKey("", 5);
    ud->setStringForKey("", "x");
    EXPECT_EQ(ud->getIntegerForKey("", 9), 9);
    EXPECT_EQ(ud->getStringForKey("", "d"), "d");
    EXPECT_FALSE(ud->hasKey(""));
    ud->deleteValueForKey("");
    EXPECT_TRUE(ud->allValues().empty());
    EXPECT_TRUE(logged("empty key"));
}

TEST_F(StoreTest, EverySetIsCommittedAtOnceInOneWalDatabase) {
    EXPECT_EQ(ud->databasePath(), dbPath);
    ud->setIntegerForKey("frame", 1);
    // A second connection sees the write with no flush: no transaction is left open.
    EXPECT_EQ(rawRead(dbPath, "frame"), "1");
    ud->setStringForKey("frame", "two");
    EXPECT_EQ(rawRead(dbPath, "frame"), "two");
    EXPECT_EQ(rawPragma(dbPath, "PRAGMA journal_mode"), "wal");

    // Flush moves the WAL into the database file and empties it.
    ASSERT_TRUE(fs::exists(dbPath + "-wal"));
    EXPECT_GT(fs::file_size(dbPath + "-wal"), 0u);
    // After this the WAL is empty, so `rawRead` switches to reading the database file alone. Its
    // "two" below therefore proves that the value was moved into the main file.
    ud->flush();
    EXPECT_EQ(fs::file_size(dbPath + "-wal"), 0u);
    EXPECT_EQ(rawRead(dbPath, "frame"), "two");
    EXPECT_EQ(ud->getStringForKey("frame"), "two");
}

TEST_F(StoreTest, DefaultFileIsInTheWritablePath) {
    // FileUtils is shared by the whole process, so it is reset before use and again at the end to
    // keep this folder from leaking into later tests. The writable path must be set before
    // open(""), which derives the database location from it.
    eng::FileUtils::reset();
    eng::FileUtils::getInstance()->setWritablePath(dir + "/writable");
    UserDefault::open("");
    ud = UserDefault::getInstance();
    EXPECT_EQ(ud->databasePath(), dir + "/writable/UserDefault.sqlite");
    ud->setIntegerForKey("here", 1);
    EXPECT_EQ(rawRead(dir + "/writable/UserDefault.sqlite", "here"), "1");
    UserDefault::close();
    eng::FileUtils::reset();
}

TEST_F(StoreTest, DamagedDatabaseIsMovedAsideAndAFreshOneStarted) {
    // A real store to damage in place.
    auto makeStore = [&] {
        // Opening and closing around the writes leaves a complete store in the main file. The 400
        // values of 60 characters fill well over 4096 bytes, which the "pages" damage needs.
        UserDefault::open(dbPath);
        ud = UserDefault::getInstance();
        for (int i = 0; i < 400; ++i) ud->setStringForKey("key " + std::to_string(i), std::string(60, char('a' + i % 26)));
        UserDefault::close();
    };
    // Each kind breaks a different part. "header" overwrites the 100-byte SQLite file header,
    // "pages" leaves the first 4096 bytes valid and ruins the rest, "truncated" cuts the file in
    // the middle, and "garbage" was never a database. The returned bytes are what the moved file
    // must contain.
    auto damage = [&](const char* how) {
        std::string bytes = readAll(dbPath);
        if (!std::strcmp(how, "garbage")) bytes = "this is no database, just some text\r\n" + std::string(5000, '\x7f');
        if (!std::strcmp(how, "truncated")) bytes.resize(bytes.size() / 2 + 100);
        if (!std::strcmp(how, "header")) std::memset(&bytes[0], 0x55, 100);
        if (!std::strcmp(how, "pages")) std::memset(&bytes[4096], 0xA5, bytes.size() - 4096);
        writeAll(dbPath, bytes);
        return bytes;
    };
    const char* kinds[] = {"garbage", "truncated", "header", "pages"};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(kinds[n]);
        makeStore();
        const std::string damaged = damage(kinds[n]);
        logLines.clear();

        UserDefault::open(dbPath);
        ud = UserDefault::getInstance();
        // The store works on a fresh, empty file.
        EXPECT_FALSE(ud->hasKey("key 1"));
        ud->setIntegerForKey("after", n);
        EXPECT_EQ(ud->getIntegerForKey("after"), n);
        // The second opening must find the fresh file healthy: the new value survives, and the log
        // count below stays at one, so nothing is moved aside twice.
        reopen();
        EXPECT_EQ(ud->getIntegerForKey("after", -1), n);
        EXPECT_EQ(ud->allValues().size(), 1u);

        // The damaged bytes are kept aside, never lost.
        std::string aside = dbPath + ".corrupt-" + std::to_string(n + 1);
        // The suffix counts up because files moved aside in earlier rounds stay in the folder:
        // round 0 produces ".corrupt-1", round 3 ".corrupt-4".
        EXPECT_TRUE(fs::exists(aside));
        EXPECT_EQ(readAll(aside), damaged);
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("moved aside"), std::string::npos) << logLines[0];
        EXPECT_EQ(logLines[0].find('\n'), std::string::npos) << logLines[0];
        // Removing the fresh database lets the next round build its store from nothing, while the
        // numbered files remain.
        UserDefault::close();
        fs::remove(dbPath);
    }
}

TEST_F(StoreTest, UnopenableFileFallsBackToMemoryForTheSession) {
    fs::create_directories(dir + "/blocked");
    UserDefault::open(dir + "/blocked");  // a directory, not a file
    ud = UserDefault::getInstance();
    EXPECT_EQ(ud->databasePath(), ":memory:");
    ud->setIntegerForKey("k", 4);
    EXPECT_EQ(ud->getIntegerForKey("k"), 4);
    EXPECT_TRUE(logged("cannot open"));
    // The path that could not be opened must be left in place, not moved aside or replaced as a
    // damaged database would be.
    EXPECT_TRUE(fs::is_directory(dir + "/blocked"));
}

/// Runs `body` in a forked child that cannot write where the file modes forbid it: as "nobody" when
/// the tests run as root (root writes through any mode). The child's failures fail the test.
void inUnprivilegedChild(const std::string& dir, const std::function<void()>& body) {
    constexpr uid_t kNobody = 65534;
    const bool root = ::geteuid() == 0;
    if (root) {
        std::error_code ec;
        // The folder itself is changed separately because the iterator visits just its contents.
        // The child needs ownership of both to change their modes later, and lchown does not
        // follow symbolic links.
        ASSERT_EQ(::lchown(dir.c_str(), kNobody, kNobody), 0);
        for (const auto& e : fs::recursive_directory_iterator(dir, ec))
            ASSERT_EQ(::lchown(e.path().c_str(), kNobody, kNobody), 0) << e.path();
    }
    UserDefault::close();  // no connection may cross the fork
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Groups go first and the user last, because after setuid the process no longer has the
        // right to change the others. Exit code 2 tells a failed switch apart from failed
        // expectations, which give 1.
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(2);
        // An ASSERT inside the body merely returns from it, so the child still reaches _exit.
        // Leaving through _exit keeps the child from running TearDown, which would delete the
        // folder the parent is still using.
        body();
        UserDefault::close();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}

/// Every file in the folder with its bytes.
std::map<std::string, std::string> folderBytes(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out[e.path().filename().string()] = readAll(e.path().string());
    return out;
}

// `refuse` and `release` both run inside the forked child, so a changed resource limit, an ignored
// signal or a second connection ends with that process.
struct Refusal {
    const char* name;
    std::function<void()> refuse, release;
};

TEST_F(StoreTest, ARefusingFilePlaysOnFromMemoryAndTakesEveryChangeOnceItAcceptsWrites) {
    // Declared outside the table because the "held lock" entry opens it in `refuse` and closes it
    // in `release`, both in the child, so this connection never crosses the fork either.
    sqlite3* other = nullptr;  // another program holding the write lock
    auto exec = [&](const char* sql) { ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; };
    auto limitFileSize = [](rlim_t bytes) {
        struct rlimit rl;
        ::getrlimit(RLIMIT_FSIZE, &rl);
        // Lowering just the soft limit leaves the hard limit as it was, so an unprivileged process
        // can raise it again in `release`.
        rl.rlim_cur = bytes;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &rl), 0);
    };
    const Refusal refusals[] = {
        {"write-protected file", [&] { ::chmod(dbPath.c_str(), 0444); }, [&] { ::chmod(dbPath.c_str(), 0644); }},
        {"read-only folder", [&] { ::chmod(dir.c_str(), 0555); }, [&] { ::chmod(dir.c_str(), 0755); }},
        // A full disk: writes past 96 KB fail (the WAL index alone takes 32 KB).
        {"full disk",
         [&] {
             // By default a write past the limit kills the process with SIGXFSZ. Ignoring the
             // signal turns it into an ordinary write error that the store can handle.
             std::signal(SIGXFSZ, SIG_IGN);
             limitFileSize(96 * 1024);
         },
         [&] { limitFileSize(RLIM_INFINITY); }},
        {"held lock",
         [&] {
             ASSERT_EQ(sqlite3_open(dbPath.c_str(), &other), SQLITE_OK);
             // BEGIN IMMEDIATE takes the write lock at once, and the row stays uncommitted until
             // `release`. The store can still read the last committed state but cannot write.
             exec("BEGIN IMMEDIATE; INSERT INTO settings VALUES('other program', 'was here')");
         },
         [&] {
             exec("COMMIT");
             sqlite3_close(other);
         }},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // Starts each case from an empty folder, so modes, files and rows of the previous case
        // cannot affect it.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The player's saved progress.
        UserDefault::open(dbPath);
        ud = UserDefault::getInstance();
        ud->setIntegerForKey("total_count_coin", 120);
        ud->setIntegerForKey("level", 3);
        UserDefault::close();

        inUnprivilegedChild(dir, [&] {
            logLines.clear();
            // The refusal is in force before the store opens, so opening itself must cope with it
            // and still read the saved 120 coins.
            r.refuse();
            ud = UserDefault::getInstance();
            EXPECT_EQ(ud->getIntegerForKey("total_count_coin"), 120);

            // Thirty frames of play: each set is seen by the next get.
            const std::string shot(2000, 's');
            for (int frame = 1; frame <= 30; ++frame) {
                ud->setIntegerForKey("frame", frame);
                ud->setFloatForKey("map offset", float(frame) * 0.5f);
                ud->setStringForKey("shot " + std::to_string(frame), shot);
                ASSERT_EQ(ud->getIntegerForKey("frame"), frame);
                ASSERT_EQ(ud->getFloatForKey("map offset"), float(frame) * 0.5f);
                ASSERT_TRUE(ud->hasKey("shot " + std::to_string(frame)));
            }
            ud->deleteValueForKey("level");
            EXPECT_FALSE(ud->hasKey("level"));
            // Tested as "not 30" instead of "missing" because the full disk case accepts early
            // writes and fails later, leaving some smaller frame number in the file.
            EXPECT_NE(rawRead(dbPath, "frame"), std::optional<std::string>("30"));  // the file did not take it
            // Ninety sets and one deletion were made, yet one line is expected: the refusal is
            // reported when it begins, not for each change.
            ASSERT_EQ(logLines.size(), 1u) << logLines.back();
            EXPECT_NE(logLines[0].find(dbPath), std::string::npos) << logLines[0];
            EXPECT_NE(logLines[0].find("kept in memory"), std::string::npos) << logLines[0];

            // The file takes writes again: the next set, or the flush at background, writes everything.
            r.release();
            ud->setIntegerForKey("frame", 31);
            ud->flush();
            ASSERT_EQ(logLines.size(), 2u) << logLines.back();
            EXPECT_NE(logLines[1].find("accepts writes again"), std::string::npos) << logLines[1];
            EXPECT_EQ(rawRead(dbPath, "frame"), "31");
            // The last offset set during the refusal was 30 * 0.5, stored as "15". It was not set
            // again after the release, so it can reach the file just from the changes kept in
            // memory. The same holds for the deletion of "level".
            EXPECT_EQ(rawRead(dbPath, "map offset"), "15");
            EXPECT_EQ(rawRead(dbPath, "total_count_coin"), "120");
            EXPECT_EQ(rawRead(dbPath, "level"), std::nullopt);
            for (int frame = 1; frame <= 30; ++frame)
                EXPECT_TRUE(rawRead(dbPath, "shot " + std::to_string(frame)) == shot) << frame;
            // The other program committed its row while the store held pending changes. Writing
            // them must add to the file's current content, not replace it with a copy taken
            // earlier.
            if (std::string(r.name) == "held lock") {
                EXPECT_EQ(rawRead(dbPath, "other program"), "was here");
            }

            UserDefault::close();
            ud = UserDefault::getInstance();
            EXPECT_EQ(ud->getIntegerForKey("frame"), 31);
            // Still two lines after a restart: the close had nothing left to report as lost.
            EXPECT_EQ(logLines.size(), 2u) << logLines.back();
        });
    }
}

TEST_F(StoreTest, ChangesStillRefusedAtCloseAreReportedLostAndTheFileKeepsItsValues) {
    ud->setIntegerForKey("coins", 5);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &other), SQLITE_OK);
    // The DELETE matches no row; the statement is there to hold the write lock without altering
    // data.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM settings WHERE key='nothing'", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    ud->setIntegerForKey("coins", 6);
    ud->setIntegerForKey("balls", 2);
    EXPECT_EQ(ud->getIntegerForKey("coins"), 6);
    UserDefault::close();
    // The first line reports the refusal and the second the loss at close. Two keys were each set
    // once while the lock was held, hence "2 changes".
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[1].find("2 changes could not be written"), std::string::npos) << logLines[1];
    // The lock is released before the file is read, and the value found must be the 5 committed
    // before the lock was taken.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(rawRead(dbPath, "coins"), "5");
}

/// A saved store at `path` with its pages overwritten after the header and a WAL beside it.
void writeDamagedStore(const std::string& path, const std::string& wal) {
    // Closes the store again before returning but leaves `path` as the current one, so the
    // caller's next getInstance() meets the damaged file.
    UserDefault::open(path);
    UserDefault* store = UserDefault::getInstance();
    ASSERT_EQ(store->databasePath(), path);
    store->setIntegerForKey("total_count_coin", 120);
    UserDefault::close();
    std::string bytes = readAll(path);
    ASSERT_GT(bytes.size(), 100u);
    // The first 100 bytes are SQLite's file header and stay valid, so the file still looks like a
    // database and the damage shows up when its pages are read.
    std::memset(&bytes[100], 0xA5, bytes.size() - 100);
    writeAll(path, bytes);
    // Written after the close, since SQLite removes its own WAL on a clean close. It gives the
    // tests a companion file that must be kept together with the database.
    writeAll(path + "-wal", wal);
}

TEST_F(StoreTest, ADamagedFileThatCannotBeMovedAsideIsLeftByteForByte) {
    writeDamagedStore(dbPath, std::string(5000, '\x33'));
    // Captures names as well as contents, so the comparison at the end also fails if a file is
    // added, renamed or removed.
    const auto before = folderBytes(dir);

    inUnprivilegedChild(dir, [&] {
        // Renaming needs write permission on the folder, not on the file, so this mode is what
        // blocks the move. The child may set it because it owns the folder.
        ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
        logLines.clear();
        ud = UserDefault::getInstance();
        EXPECT_EQ(ud->databasePath(), ":memory:");
        ud->setIntegerForKey("after", 7);
        EXPECT_EQ(ud->getIntegerForKey("after"), 7);
        ASSERT_EQ(logLines.size(), 1u);
        for (const char* part : {"cannot be moved aside", "left as it is", "kept in memory for this session"})
            EXPECT_NE(logLines[0].find(part), std::string::npos) << logLines[0];
        // The folder stays read-only through the close and gets its mode back afterwards; without
        // write permission TearDown could not empty it when the tests do not run as root.
        UserDefault::close();
        ::chmod(dir.c_str(), 0755);
    });
    EXPECT_EQ(folderBytes(dir), before);
}

TEST_F(StoreTest, ADamagedFileWithALongNameIsMovedAsideUnderAShortenedName) {
    // 247 bytes: room for SQLite's "-journal" but not for ".corrupt-1-wal"; the cut must not split a
    // character.
    std::string base;
    // 122 two-byte characters and ".db" make 244 + 3 = 247 bytes. With "-journal" that is 255, the
    // usual limit for a file name, while ".corrupt-1-wal" would bring it to 261.
    for (int i = 0; i < 122; ++i) base += "\xC3\xA9";
    base += ".db";
    const std::string longPath = dir + "/" + base;
    const std::string wal(5000, '\x33');
    writeDamagedStore(longPath, wal);
    const std::string bytes = readAll(longPath);
    logLines.clear();

    ud = UserDefault::getInstance();
    EXPECT_EQ(ud->databasePath(), longPath);
    ud->setIntegerForKey("after", 1);
    reopen();
    EXPECT_EQ(ud->getIntegerForKey("after"), 1);
    UserDefault::close();

    std::string aside;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-1") != std::string::npos &&
            e.path().filename().string().find("-wal") == std::string::npos)
            aside = e.path().string();
    ASSERT_FALSE(aside.empty());
    const std::string name = fs::path(aside).filename().string();
    // The 14 bytes of ".corrupt-1-wal" leave 241 of 255, but byte 241 would be the first half of a
    // two-byte character, so the cut falls back to 240, which is 120 whole characters.
    EXPECT_EQ(name, base.substr(0, 240) + ".corrupt-1");
    EXPECT_EQ(readAll(aside), bytes);
    // The WAL has to carry the same shortened base name as its database, or the two could no
    // longer be matched.
    EXPECT_EQ(readAll(aside + "-wal"), wal);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("moved aside"), std::string::npos) << logLines[0];
}

/// Reads every whole int the child reported; false at end of stream.
bool readReports(int fd, std::vector<int>& out, std::string& pending) {
    char buf[4096];
    ssize_t n = ::read(fd, buf, sizeof buf);
    // An interrupted read counts as "try again" and returns true with nothing added. End of stream
    // and other errors return false, which ends the callers' loops.
    if (n <= 0) return n < 0 && errno == EINTR;
    pending.append(buf, size_t(n));
    // Rounds down to whole ints. With 4-byte ints, 10 pending bytes give two values, and the last
    // 2 bytes wait in `pending` for the next read.
    size_t whole = pending.size() / sizeof(int) * sizeof(int);
    for (size_t i = 0; i < whole; i += sizeof(int)) {
        int v;
        std::memcpy(&v, pending.data() + i, sizeof v);
        out.push_back(v);
    }
    pending.erase(0, whole);
    return true;
}

TEST_F(StoreTest, KilledWriterLosesNoReportedSet) {
    UserDefault::close();  // the child opens its own connection
    int nextFrame = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            UserDefault::open(dbPath);
            UserDefault* s = UserDefault::getInstance();
            for (int frame = nextFrame; frame < nextFrame + 1000000; ++frame) {
                // What a screen saves each frame, plus one key per frame to check none is lost.
                s->setIntegerForKey("frame", frame);
                s->setFloatForKey("map offset", float(frame) * 0.5f);
                s->setStringForKey("shot " + std::to_string(frame), std::to_string(frame));
                // The frame number is reported after all three sets have returned, so a number in
                // the pipe is a promise that its data is already committed.
                if (::write(fds[1], &frame, sizeof frame) != sizeof frame) ::_exit(3);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        // The parent has closed its own write end, so the child holds the last one and its death
        // ends the stream. Otherwise the draining loop below would wait forever.
        std::vector<int> reports;
        std::string pending;
        // Kills after at least 150, 247 and 344 reports, so the rounds stop the writer at
        // different points of its work.
        const size_t killAfter = 150 + size_t(round) * 97;
        while (reports.size() < killAfter && readReports(fds[0], reports, pending)) {
        }
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        // Collects reports that were still in the pipe when the child died; those frames were
        // promised as well and must be checked.
        while (readReports(fds[0], reports, pending)) {
        }
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Confirms that the child was really killed in the middle of its work and did not end on
        // its own through one of its exit codes.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ASSERT_GE(reports.size(), killAfter);

        UserDefault::open(dbPath);
        UserDefault* s = UserDefault::getInstance();
        EXPECT_EQ(rawPragma(dbPath, "PRAGMA integrity_check"), "ok");
        const int last = reports.back();
        // At least, not exactly: the child may have saved a further frame and died before
        // reporting it.
        EXPECT_GE(s->getIntegerForKey("frame", -1), last);
        EXPECT_GE(s->getFloatForKey("map offset", -1.0f), float(last) * 0.5f);
        int missing = 0;
        for (int f : reports)
            if (s->getStringForKey("shot " + std::to_string(f), "lost") != std::to_string(f)) ++missing;
        EXPECT_EQ(missing, 0);
        // Continues after the stored frame, which may be later than the last report, so the next
        // round writes new "shot" keys and cannot be satisfied by old ones. The store is then
        // closed before the next fork.
        nextFrame = s->getIntegerForKey("frame") + 1;
        UserDefault::close();
    }
    // A killed writer leaves a WAL behind, and opening must recover from it normally instead of
    // treating the database as damaged.
    EXPECT_FALSE(logged("moved aside"));
    EXPECT_FALSE(fs::exists(dbPath + ".corrupt-1"));
}

}  // namespace
