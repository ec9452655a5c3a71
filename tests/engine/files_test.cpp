/*
 * Checks how names are turned into paths and how files are read, against real temporary folders
 * and files held in memory. A lookup goes root by root, and within a root through the search
 * entries in order and then the root itself; the first match wins and an empty string means not
 * found. The FileUtils instance is shared by the process, so the fixture resets it around each
 * test. Roots, search paths and virtual files are changed between lookups to show that no earlier
 * answer sticks.
 */
#include "engine/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

class TempDir {
public:
    TempDir() {
        // mkdtemp writes the final name over the X characters in this buffer, so it has to be a
        // writable string and holds the real path afterwards.
        std::string tmpl = (fs::temp_directory_path() / "files_test.XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form does not throw on a file system error, which matters inside a
        // destructor.
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

    /// Writes a file (parents created) and returns its full path.
    std::string write(const std::string& rel, const std::string& bytes = "x") const {
        std::string p = *this / rel;
        fs::create_directories(fs::path(p).parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the path is returned. Binary mode keeps line ends as they are.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

private:
    std::string path_;
};

/// Restores an environment variable when it goes out of scope.
class EnvGuard {
public:
    // Only the pointer to the name is kept, so the name must outlive the guard; a literal does.
    // The value is copied, because a later setenv can invalidate what getenv returned.
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvGuard() {
        // A variable that was not set before is removed again, which is not the same as setting it
        // to an empty string.
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils::reset();
        fu = eng::FileUtils::getInstance();
        fu->setAssetRoot(root.path());
    }
    void TearDown() override { eng::FileUtils::reset(); }

    TempDir root;
    // Borrowed from the singleton and fetched anew in SetUp; the test that resets it midway asks
    // getInstance() again.
    eng::FileUtils* fu = nullptr;
};

TEST_F(FilesTest, SearchListThenRootFirstEntryWins) {
    root.write("a/x.png");
    root.write("b/x.png");
    root.write("x.png");
    root.write("b/only_b.png");
    root.write("root_only.png");
    root.write("graphic/g.png");
    root.write("fonts/arial.ttf");
    root.write("sub/deep/f.png");
    root.write("Close Button.png");
    // The slash in "b/" must not be doubled in the result, and the second "a" changes nothing.
    fu->setSearchPaths({"a", "b/", "sub", "a"});

    // Names must match exactly: the cases with another letter case, an underscore or a trailing
    // space are not found. This needs a file system that tells upper from lower case.
    struct Case {
        const char* name;
        const char* expected;  // relative to the root; nullptr: not found
    } cases[] = {
        {"x.png", "a/x.png"},
        {"only_b.png", "b/only_b.png"},
        {"root_only.png", "root_only.png"},
        {"graphic/g.png", "graphic/g.png"},   // own folder, not listed: from the root
        {"fonts/arial.ttf", "fonts/arial.ttf"},
        {"deep/f.png", "sub/deep/f.png"},     // sub-folder of a listed entry
        {"g.png", nullptr},                   // "graphic" is not listed
        {"missing.png", nullptr},
        {"Close Button.png", "Close Button.png"},
        {"Close button.png", nullptr},
        {"close_button.png", nullptr},
        {"Close Button.png ", nullptr},
        {"X.PNG", nullptr},
        {"a", nullptr},                       // a folder is not a file
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string want = c.expected ? root / c.expected : std::string();
        EXPECT_EQ(fu->fullPathForFilename(c.name), want);
        EXPECT_EQ(fu->isFileExist(c.name), c.expected != nullptr);
    }
}

TEST_F(FilesTest, SettingSearchPathsReplacesTheListAndKeepsDuplicates) {
    root.write("a/x.png");
    root.write("b/x.png");
    root.write("x.png");
    fu->setSearchPaths({"a", "b", "a"});
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_EQ(fu->fullPathForFilename("x.png"), root / "a/x.png");

    // If the new list were appended to the old one, "a" would still come first and a/x.png would
    // win.
    fu->setSearchPaths({"b", "a", "b"});
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{"b", "a", "b"}));
    EXPECT_EQ(fu->fullPathForFilename("x.png"), root / "b/x.png");

    fu->setSearchPaths({});
    EXPECT_EQ(fu->fullPathForFilename("x.png"), root / "x.png");
}

TEST_F(FilesTest, AbsoluteNamesAndAbsoluteEntries) {
    TempDir other;
    std::string abs = other.write("pics/abs.png");
    root.write("abs.png");
    // An absolute entry is used as it stands, not joined to the root. The entry "a" has no folder
    // here, and that does no harm.
    fu->setSearchPaths({other / "pics", "a"});

    EXPECT_EQ(fu->fullPathForFilename(abs), abs);
    EXPECT_TRUE(fu->isFileExist(abs));
    // A missing absolute name gives an empty string too, so callers can test both kinds of name
    // alike.
    EXPECT_EQ(fu->fullPathForFilename(other / "pics/none.png"), "");
    EXPECT_FALSE(fu->isFileExist(other / "pics/none.png"));
    // The absolute entry comes before the root.
    EXPECT_EQ(fu->fullPathForFilename("abs.png"), abs);
}

TEST_F(FilesTest, FirstRootWinsOverEverythingInLaterRoots) {
    TempDir user;
    root.write("a/x.png");
    root.write("ours_only.png");
    root.write("a/both.png");
    user.write("b/x.png");       // later entry, but in the first root
    user.write("both.png");      // root level of the first root
    user.write("user_only.png");
    // With two roots and the entries a and b the order is user/a, user/b, user, root/a, root/b,
    // root. So x.png is found second, in user/b, before root/a is tried, and both.png third, at
    // the top of user.
    fu->setAssetRoots({user.path(), root.path()});
    fu->setSearchPaths({"a", "b"});

    EXPECT_EQ(fu->getAssetRoots(), (std::vector<std::string>{user.path(), root.path()}));
    EXPECT_EQ(fu->fullPathForFilename("x.png"), user / "b/x.png");
    EXPECT_EQ(fu->fullPathForFilename("both.png"), user / "both.png");
    EXPECT_EQ(fu->fullPathForFilename("user_only.png"), user / "user_only.png");
    EXPECT_EQ(fu->fullPathForFilename("ours_only.png"), root / "ours_only.png");

    fu->setAssetRoots({root.path() + "/"});  // trailing separator is not doubled
    EXPECT_EQ(fu->fullPathForFilename("x.png"), root / "a/x.png");
}

TEST_F(FilesTest, ReadsKeepEveryByte) {
    // The length is given because the literal contains zero bytes; without it the string would end
    // at the first one, after 6 bytes.
    const std::string bytes("line\r\n\0mid\r\n\0\0end\r", 18);
    root.write("data/raw.bin", bytes);
    fu->addVirtualFile("levels/v.bin", bytes);
    fu->setSearchPaths({"data", "levels"});

    for (const char* name : {"raw.bin", "v.bin"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fu->getStringFromFile(name), bytes);
        std::vector<uint8_t> data = fu->getDataFromFile(name);
        EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
        // The second argument caps the bytes read: 6 keeps "line" and its two line end bytes.
        std::vector<uint8_t> head = fu->getDataFromFile(name, 6);
        EXPECT_EQ(std::string(head.begin(), head.end()), bytes.substr(0, 6));
    }
    std::string empty = root.write("data/empty.txt", "");
    // An empty file and a missing one both read as an empty string, so only this call tells them
    // apart.
    EXPECT_TRUE(fu->isFileExist("empty.txt"));
    EXPECT_EQ(fu->getStringFromFile("empty.txt"), "");
    EXPECT_EQ(fu->getStringFromFile("missing.txt"), "");
    EXPECT_TRUE(fu->getDataFromFile("missing.txt").empty());
    EXPECT_EQ(fu->getStringFromFile("data"), "");  // a folder
}

TEST_F(FilesTest, VirtualFilesLiveUnderTheFirstRoot) {
    TempDir second;
    fu->setAssetRoots({root.path(), second.path()});
    fu->setSearchPaths({"levels"});
    fu->addVirtualFile("levels/1.txt", std::string("a\0b", 3));
    fu->addVirtualFile("graphic/p.png", std::vector<uint8_t>{1, 2, 3});

    std::string full = root / "levels/1.txt";
    // The same virtual file is reached through the search entry, by its path below the root and by
    // its full path.
    EXPECT_EQ(fu->fullPathForFilename("1.txt"), full);
    EXPECT_EQ(fu->fullPathForFilename("levels/1.txt"), full);
    EXPECT_EQ(fu->fullPathForFilename(full), full);
    EXPECT_TRUE(fu->isFileExist(full));
    EXPECT_EQ(fu->getStringFromFile(full), std::string("a\0b", 3));
    EXPECT_EQ(fu->getDataFromFile("graphic/p.png"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(fs::exists(full));  // nothing written to disk
    // The file belongs to the first root only, so the same path below the second one finds
    // nothing.
    EXPECT_EQ(fu->fullPathForFilename(second / "levels/1.txt"), "");

    fu->clearVirtualFiles();
    EXPECT_EQ(fu->fullPathForFilename("1.txt"), "");
    EXPECT_EQ(fu->getStringFromFile(full), "");
}

TEST_F(FilesTest, EarlierLookupsDoNotHideNewMatches) {
    root.write("x.png");
    fu->setSearchPaths({"a"});
    // This first lookup matters: it would fill a cache, if there is one, before the better match
    // appears.
    ASSERT_EQ(fu->fullPathForFilename("x.png"), root / "x.png");

    fu->addVirtualFile("a/x.png", "v");
    EXPECT_EQ(fu->fullPathForFilename("x.png"), root / "a/x.png");
    // With the virtual file gone, the lookup must fall back to the file on disk.
    fu->clearVirtualFiles();
    EXPECT_EQ(fu->fullPathForFilename("x.png"), root / "x.png");

    TempDir user;
    user.write("x.png");
    fu->setAssetRoots({user.path(), root.path()});
    EXPECT_EQ(fu->fullPathForFilename("x.png"), user / "x.png");

    // A file that appears on disk after a failed lookup is found.
    EXPECT_EQ(fu->fullPathForFilename("late.png"), "");
    root.write("late.png");
    EXPECT_EQ(fu->fullPathForFilename("late.png"), root / "late.png");
}

TEST_F(FilesTest, WritablePathIsAbsoluteEndsWithSeparatorAndIsCreated) {
    // Neither "w" nor "deeper" exists yet, so the parents have to be created too.
    std::string chosen = root / "w/deeper";
    fu->setWritablePath(chosen);
    EXPECT_EQ(fu->getWritablePath(), chosen + "/");
    EXPECT_TRUE(fs::is_directory(chosen));

    // Declared before the variables are changed, so that the old values come back even if an
    // expectation fails.
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    // The reset drops the path chosen above, so the next instance has to work it out from the
    // environment.
    eng::FileUtils::reset();
    EXPECT_EQ(eng::FileUtils::getInstance()->getWritablePath(), root / "xdg/mirabuddy/");
    EXPECT_TRUE(fs::is_directory(root / "xdg/mirabuddy"));

    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", (root / "home").c_str(), 1);
    eng::FileUtils::reset();
    // Without XDG_DATA_HOME the path falls back to .local/share below HOME.
    EXPECT_EQ(eng::FileUtils::getInstance()->getWritablePath(), root / "home/.local/share/mirabuddy/");
    EXPECT_TRUE(fs::is_directory(root / "home/.local/share/mirabuddy"));
}

}  // namespace
