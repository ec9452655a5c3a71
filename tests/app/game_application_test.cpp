// Start-up: the first-run set, the search folders and the start sequence.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "app/CommonNuts.h"
#include "app/GameApplication.h"
#include "engine/files.h"
#include "engine/jni_bridge.h"
#include "engine/store.h"
#include "support/stage.h"

using eng::InProcessHost;
using eng::JniBridge;

namespace {
// The host answer is registered under this class name, so it has to be the one setAutoRecord asks,
// or the stored version would not be 11.
const char* kAppClass = "com.tollavine/AppActivity";

// GoogleTest builds a new fixture for each test. store() asks the stage on every call instead of
// keeping a pointer, because the kill test closes and reopens the store.
struct StartFixture : ::testing::Test {
    eng::test::Stage stage;
    GameApplication app;
    eng::UserDefault* store() { return stage.store(); }
};
}  // namespace

using StartUpTest = StartFixture;

TEST_F(StartUpTest, FreshStoreGetsTheWholeSetWithTheHostVersionAskedFirst) {
    InProcessHost::setResult(kAppClass, "getCurrentVersion", "()I", 11);
    app.setAutoRecord();
    auto calls = JniBridge::callLog();
    // Stops the test on a short log, since front() and back() on an empty vector are undefined.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.front().method, "getCurrentVersion");
    EXPECT_EQ(calls.back().method, "getDaysSpentSinceLastEgg");
    EXPECT_EQ(store()->getIntegerForKey("key_app_version"), 11);
    EXPECT_TRUE(store()->getBoolForKey("user_default_created_key"));
    EXPECT_EQ(store()->getIntegerForKey("total_count_coin"), 500);
    EXPECT_EQ(store()->getIntegerForKey("last_unlock_Level_flower"), 1);
    for (const char* k : {"power_bomb", "power_hammer", "power_hr", "power_vr", "power_both", "power_sameNum"})
        EXPECT_EQ(store()->getIntegerForKey(k), 2) << k;
    for (const char* k : {"power bomb key", "power hammer key", "power missile key", "victory level key",
                          "clear map level key", "without power level key", "daily_Level_key", "rate_game_key",
                          "game_mode_key", "gold_egg_tokari"})
        EXPECT_TRUE(store()->hasKey(k)) << k;
    EXPECT_TRUE(store()->getBoolForKey("sound_key"));
    // Four single keys, six powers, ten presence-only keys and sound_key make 21, so an extra or a
    // missing key shows up here.
    EXPECT_EQ(store()->allValues().size(), 21u);
    EXPECT_TRUE(stage.logged("******** Auto record set first time"));
}

TEST_F(StartUpTest, SecondLaunchWritesNothingAndSpentCoinsStaySpent) {
    app.setAutoRecord();
    // 120 differs from the 500 of the first run, so writing the set again would show.
    store()->setIntegerForKey("total_count_coin", 120);
    JniBridge::clearCallLog();
    stage.clearLog();
    app.setAutoRecord();
    EXPECT_EQ(store()->getIntegerForKey("total_count_coin"), 120);
    EXPECT_TRUE(stage.logged("******** Auto record already set"));
    EXPECT_TRUE(JniBridge::callLog().empty());
}

TEST_F(StartUpTest, AStoreWithoutTheGuardGetsTheWholeSetAgain) {
    // A first launch killed part-way through wrote only its first keys.
    store()->setIntegerForKey("key_app_version", 0);
    // 7 and 0 differ from the 500 and 2 of the set, which proves that existing values are
    // overwritten when the guard key is absent.
    store()->setIntegerForKey("total_count_coin", 7);
    store()->setIntegerForKey("power_bomb", 0);
    app.setAutoRecord();
    EXPECT_EQ(store()->getIntegerForKey("total_count_coin"), 500);
    EXPECT_EQ(store()->getIntegerForKey("power_bomb"), 2);
    EXPECT_TRUE(store()->getBoolForKey("user_default_created_key"));
}

// A launch killed after its k-th store write: every SQLite connection opened once the hook is in
// counts its commits, and the process ends at the commit after `commitsBeforeKill` of them.
namespace killed {
int commitsBeforeKill = -1;  // -1: never
// SQLite calls this before a commit completes, so exiting here loses that write and keeps the
// earlier ones. Zero is tested before the decrement: with 2, two commits pass (2 to 1 to 0) and
// the third ends the process. Returning 0 lets the commit go on; any other value would turn it
// into a rollback.
int onCommit(void*) {
    if (commitsBeforeKill == 0) _exit(0);
    if (commitsBeforeKill > 0) --commitsBeforeKill;
    return 0;
}
// Has the signature of an SQLite extension entry point. A result other than SQLITE_OK would make
// opening the connection fail.
int installOnConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_commit_hook(db, onCommit, nullptr);
    return SQLITE_OK;
}
}  // namespace killed

TEST_F(StartUpTest, ALaunchKilledPartWayThroughTheSetLeavesNoGuardAndTheNextWritesItAll) {
    // The registration covers the whole process, including connections the parent opens later, and
    // lasts until it is cancelled with the same pointer below.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(killed::installOnConnection));
    // Stops at 20 because the set has 21 writes: with k = 20 the kill comes at the last one, while
    // with 21 the child would finish and exit with 3.
    for (int k = 1; k <= 20; ++k) {
        SCOPED_TRACE("killed after write " + std::to_string(k));
        const std::string path = stage.tempDir() + "/killed-" + std::to_string(k) + ".sqlite";
        // The child gets no open connection of ours to carry across the fork.
        eng::UserDefault::close();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            eng::UserDefault::open(path);
            store()->hasKey("opened");  // the connection (and its hook) before the count starts
            // Changes only the child's copy of the counter; the parent's stays at -1, so its own
            // writes after the fork go through.
            killed::commitsBeforeKill = k;
            app.setAutoRecord();
            _exit(3);  // the whole set was written: the kill never came
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Status 0 can come only from the commit hook here, as a child that finishes the set exits
        // with 3.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

        eng::UserDefault::open(path);
        EXPECT_EQ(store()->allValues().size(), size_t(k)) << "the kill did not come at write " << k;
        // Holding up to k = 20, this shows that the guard is the last key written.
        EXPECT_FALSE(store()->hasKey("user_default_created_key"));
        app.setAutoRecord();
        EXPECT_EQ(store()->allValues().size(), 21u);
        EXPECT_TRUE(store()->getBoolForKey("user_default_created_key"));
        EXPECT_EQ(store()->getIntegerForKey("total_count_coin"), 500);
        EXPECT_EQ(store()->getIntegerForKey("power_sameNum"), 2);
    }
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(killed::installOnConnection));
}

TEST_F(StartUpTest, NoHostMethodGivesVersionZeroAndTheRestOfTheSet) {
    InProcessHost::setNoHost(true);
    app.setAutoRecord();
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store()->getIntegerForKey("key_app_version", -1), 0);
    EXPECT_EQ(store()->allValues().size(), 21u);
}

TEST_F(StartUpTest, SearchFoldersHave51EntriesWithSoundTwiceAndTheEarliestWins) {
    const auto& f = GameApplication::searchFolders();
    ASSERT_EQ(f.size(), 51u);
    EXPECT_EQ(std::count(f.begin(), f.end(), "sound"), 2);
    EXPECT_EQ(f[31], "sound");
    EXPECT_EQ(f[46], "sound");
    EXPECT_EQ(f.front(), "fonts");
    EXPECT_EQ(f.back(), "game screen flower");
    eng::FileUtils* files = eng::FileUtils::getInstance();
    // The popup file is added first, so the order of adding cannot explain why "levels" wins.
    files->addVirtualFile("popup/same.png", std::string("popup"));
    files->addVirtualFile("levels/same.png", std::string("levels"));
    files->setSearchPaths(f);
    EXPECT_EQ(files->getStringFromFile("same.png"), "levels");  // "levels" comes before "popup"
}

TEST_F(StartUpTest, LaunchRunsTheSequenceAndShowsTheMap) {
    store()->setIntegerForKey("game_coin", 9);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(app.getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(eng::FileUtils::getInstance()->getSearchPaths().size(), 51u);
    EXPECT_EQ(CommonNuts::totalCoin, 9);  // the saved grid coins are loaded once at start
    EXPECT_TRUE(stage.logged("apdelegate"));
    stage.step();
    ASSERT_NE(stage.scene(), nullptr);
    EXPECT_NE(stage.scene()->getChildByTag(102), nullptr);
}

TEST_F(StartUpTest, BackgroundAndForegroundOnlyStopAndStartTheLoop) {
    app.applicationDidFinishLaunching();
    stage.step();
    // Taken after one running frame, as the baseline: the five steps in the background must add
    // nothing to it and the step after the return exactly one.
    uint64_t frames = stage.director()->getFrameCount();
    app.applicationDidEnterBackground();
    stage.step(5);
    EXPECT_EQ(stage.director()->getFrameCount(), frames);
    app.applicationWillEnterForeground();
    stage.step();
    EXPECT_EQ(stage.director()->getFrameCount(), frames + 1);
    // The first frame after the return reports no elapsed time, so the time spent away does not
    // reach the game as one large step.
    EXPECT_EQ(stage.director()->getDeltaTime(), 0.0f);
}

TEST(GlAttributesTest, EightBitColourDepth24Stencil8) {
    GameApplication app;
    app.initGLContextAttrs();
    auto a = eng::Application::getGLContextAttrs();
    EXPECT_EQ(a.red + a.green + a.blue + a.alpha, 32);
    EXPECT_EQ(a.depth, 24);
    EXPECT_EQ(a.stencil, 8);
}
