// Headless runs of the demo scene through the whole runner: scripts, screenshots, the store dump,
// background and the clock.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include "demo_scene.h"
#include "engine/files.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/sys.h"
#include "run_folder.h"
#include "runner.h"
#include "software_target.h"

namespace fs = std::filesystem;

namespace runner::test {
namespace {

class RunnerTest : public RunFolderTest {
protected:
    // Builds the options for a small headless run whose files all lie in the test's folder. The
    // store path is the same for each call within a test, so a later run sees what an earlier one
    // stored unless fresh is set.
    Options options(const std::string& script) {
        Options o;
        o.headless = true;
        o.width = 192;
        o.height = 256;
        o.store = dir + "/store.sqlite";
        o.shotsDir = dir + "/shots";
        o.clock = 1767268800;  // 2026-01-01 12:00:00 UTC
        if (!script.empty()) {
            o.script = dir + "/script.txt";
            // The temporary stream closes at the end of this statement, so the script is fully on
            // disk before a run reads it.
            std::ofstream(o.script) << script;
        }
        return o;
    }

    int run(const Options& o) {
        // Emptied first, so the tests can compare the output of a single run even when they run
        // several times.
        out.str("");
        err.str("");
        Runner r(o, out, err);
        DemoApplication app;
        // The application lives on this stack frame; the callback only lends its address to the
        // runner.
        const int code = r.run([&app] { return &app; });
        frames = r.framesRun();
        return code;
    }

    std::ostringstream out, err;
    uint64_t frames = 0;
};

// Owns the loaded surface and frees it at the end of its scope. s is null when the file is missing
// or unreadable, so a test must check it before calling colours(), which reads it directly.
struct Png {
    SDL_Surface* s = nullptr;
    explicit Png(const std::string& path) : s(IMG_Load(path.c_str())) {}
    ~Png() { if (s) SDL_FreeSurface(s); }
    // Exact comparison, pixel by pixel. Pictures that failed to load or differ in size count as
    // different.
    bool sameAs(const Png& o) const {
        if (!s || !o.s || s->w != o.s->w || s->h != o.s->h) return false;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if (!near(SoftwareTarget::pixel(s, x, y), SoftwareTarget::pixel(o.s, x, y), 0)) return false;
        return true;
    }
    // Counts distinct colours, ignoring alpha, on every second pixel of every second row: 96 x 128
    // samples for a 192x256 shot. That is enough to tell a drawn scene from a blank one.
    int colours() const {
        std::set<std::tuple<int, int, int>> seen;
        for (int y = 0; y < s->h; y += 2)
            for (int x = 0; x < s->w; x += 2) {
                const Rgba c = SoftwareTarget::pixel(s, x, y);
                seen.insert({c.r, c.g, c.b});
            }
        return int(seen.size());
    }
};

TEST_F(RunnerTest, AScriptTapsDragsAndWritesTheScreenshotsItAsksFor) {
    const std::string button = std::to_string(int(demo::kButtonX)) + " " + std::to_string(int(demo::kButtonY));
    // The order matters: the first shot shows the untouched scene, the wait after the drag gives
    // the list time to settle, and tree prints the state that both gestures left behind.
    const Options o = options(
        "shot start\n"
        "tap " + button + "   # the demo button\n"
        "drag 190 100 190 360 0.3\n"
        "wait 0.5\n"
        "shot after\n"
        "tree\n");
    ASSERT_EQ(run(o), 0) << err.str();
    const Png start(o.shotsDir + "/start.png"), after(o.shotsDir + "/after.png");
    // Fatal, because the size checks below dereference the surfaces.
    ASSERT_TRUE(start.s && after.s) << out.str();
    EXPECT_EQ(start.s->w, 192);
    EXPECT_EQ(start.s->h, 256);
    EXPECT_GT(start.colours(), 3) << "the screenshot is blank";
    EXPECT_FALSE(start.sameAs(after));
    EXPECT_NE(out.str().find("shot: " + fs::path(o.shotsDir + "/start.png").lexically_normal().string()),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("Scene tag=-1"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("ScrollView tag=-1 name='scroll'"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"Tapped 1 time\""), std::string::npos) << out.str();
    // The drag scrolled the list up by 260 units from its first card.
    EXPECT_NE(out.str().find("Layer tag=-1 name='' pos=(0.0,-270.0)"), std::string::npos) << out.str();
}

// Two layers, each claiming the touches that begin on its half of the screen; what reaches each
// is recorded in the application ("began 0", "moved 1", "cancelled 0"), which outlives the scene.
class HalvesApplication : public eng::Application {
public:
    // Claims a touch by returning true from onTouchBegan and then notes its later events. The
    // notes go through a pointer into the application's vectors, so they can be read after the
    // layer is gone.
    struct Half : eng::Layer {
        bool left = true;
        std::vector<std::string>* events = nullptr;
        void note(const char* what, eng::Touch* t) { events->push_back(std::string(what) + " " + std::to_string(t->getId())); }
        bool onTouchBegan(eng::Touch* t, eng::Event*) override {
            // True for the left half when x is below 384, half of the 768 unit width. For x = 100
            // the left layer claims and the right one refuses; x = 384 itself belongs to the
            // right.
            if ((t->getLocation().x < 384) != left) return false;
            note("began", t);
            return true;
        }
        void onTouchMoved(eng::Touch* t, eng::Event*) override { note("moved", t); }
        void onTouchEnded(eng::Touch* t, eng::Event*) override { note("ended", t); }
        void onTouchCancelled(eng::Touch* t, eng::Event*) override { note("cancelled", t); }
    };
    bool applicationDidFinishLaunching() override {
        eng::Scene* scene = eng::Scene::create();
        for (bool isLeft : {true, false}) {
            Half* half = new Half();
            half->init();
            half->autorelease();
            half->left = isLeft;
            // left and right here are the application's two records, while half->left is the flag
            // for the side.
            half->events = isLeft ? &left : &right;
            half->setTouchEnabled(true);
            scene->addChild(half);
        }
        eng::Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    std::vector<std::string> left, right;
};

// Follows three fingers. Finger 1 is lifted before the cancel and so must get "ended" and no
// "cancelled", while fingers 0 and 2 are still down and get "cancelled". The tap afterwards uses
// finger 0 again, which shows that the cancel freed it.
TEST_F(RunnerTest, TwoFingersReachTwoClaimersAndCancelEndsEveryFingerThatIsDown) {
    const Options o = options(
        "down 100 500\n"      // finger 0, left half
        "down 1 600 500\n"    // finger 1, right half
        "move 1 650 520\n"
        "move 0 120 480\n"
        "up 1 650 520\n"
        "down 2 700 100\n"    // finger 2, right half again
        "cancel\n"
        "tap 50 50\n"
        "quit\n");
    HalvesApplication app;
    // Built by hand, because run() always starts the demo application.
    Runner r(o, out, err);
    ASSERT_EQ(r.run([&app] { return &app; }), 0) << err.str();
    EXPECT_EQ(app.left, (std::vector<std::string>{"began 0", "moved 0", "cancelled 0", "began 0", "ended 0"}));
    EXPECT_EQ(app.right, (std::vector<std::string>{"began 1", "moved 1", "ended 1", "began 2", "cancelled 2"}));
}

// No up or cancel stands in the script, so the "cancelled" notes must come from the background
// command. The waits and the return to the foreground must add no second event for either finger.
TEST_F(RunnerTest, GoingToTheBackgroundCancelsTheFingersThatAreDown) {
    HalvesApplication app;
    Runner r(options("down 100 500\ndown 1 600 500\nbackground\nwait 0.5\nforeground\nwait 0.1\n"), out, err);
    ASSERT_EQ(r.run([&app] { return &app; }), 0) << err.str();
    EXPECT_EQ(app.left, (std::vector<std::string>{"began 0", "cancelled 0"}));
    EXPECT_EQ(app.right, (std::vector<std::string>{"began 1", "cancelled 1"}));
}

TEST_F(RunnerTest, HeadlessWithAScreenToOpenAndNoScriptWritesOneShotNamedForIt) {
    Options o = options("");
    o.open = "catch=3";
    ASSERT_EQ(run(o), 0) << err.str();
    // The "=" of the opened screen becomes "-" in the file name.
    const Png shot(o.shotsDir + "/catch-3.png");
    ASSERT_TRUE(shot.s) << out.str();
    EXPECT_EQ(frames, 1u + 72u);  // the launch frame, then 1.2 s for the opening animations
}

TEST_F(RunnerTest, ABadScriptLineStopsTheRunBeforeItStartsWithTheLine) {
    // Two good commands stand before the bad third line. Since neither a frame runs nor ok.png
    // appears, the whole script must be parsed before the run starts.
    Options o = options("wait 1\nshot ok\ntap 1\nshot never\n");
    EXPECT_EQ(run(o), 1);
    EXPECT_NE(err.str().find("line 3: tap takes X Y, got 1 value"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(o.shotsDir + "/ok.png"));
    EXPECT_EQ(frames, 0u);

    // A script file that cannot be read also gives exit code 1, with its own message.
    o.script = dir + "/missing.txt";
    EXPECT_EQ(run(o), 1);
    EXPECT_NE(err.str().find("cannot read the script"), std::string::npos) << err.str();
}

TEST_F(RunnerTest, QuitAndTheFrameLimitEndTheRun) {
    Options o = options("wait 0.5\nquit\nshot never\n");
    EXPECT_EQ(run(o), 0) << err.str();
    EXPECT_EQ(frames, 1u + 30u);  // the launch frame and half a second
    EXPECT_FALSE(fs::exists(o.shotsDir + "/never.png"));

    o = options("wait 10\nshot never\n");
    // The limit counts the launch frame too, so 5 means that one and 4 frames of the wait.
    // Reaching it ends the run with code 0, though the script is unfinished.
    o.frames = 5;
    EXPECT_EQ(run(o), 0) << err.str();
    EXPECT_EQ(frames, 5u);
    EXPECT_FALSE(fs::exists(o.shotsDir + "/never.png"));

    // With no script the limit alone ends the run.
    o = options("");
    o.frames = 3;
    EXPECT_EQ(run(o), 0) << err.str();
    EXPECT_EQ(frames, 3u);
}

// Compares the length scriptFrames predicts with the frames a real run takes. Shot, tree and away
// add no frames, and the 9 second wait after quit must count in neither.
TEST_F(RunnerTest, AScriptRunsTheFramesItsLengthSays) {
    const std::string text =
        "wait 0.5\ntap 1 1\nhold 1 1 0.25\ndrag 1 1 5 5 0.1\nback\ndown 1 1\nmove 2 2\ndown 1 3 3\n"
        "cancel\nwait 0.1\nshot s\ntree\naway 50\nquit\nwait 9\n";
    std::vector<ScriptCommand> commands;
    ScriptError error;
    ASSERT_TRUE(parseScript(text, commands, error)) << error.describe();
    // 30 + 2 + (15 + 2) + (6 + 2) + 2 + 4 finger frames + 6; nothing after quit.
    EXPECT_EQ(scriptFrames(commands), 69);
    ASSERT_EQ(run(options(text)), 0) << err.str();
    EXPECT_EQ(frames, 1u + 69u);  // and the launch frame
}

// In the background the clock must go on while the picture stays, so the shot taken there repeats
// the last drawn frame. The clock ends about 102.683 s after its start. The tolerance of 0.01 s is
// less than one frame (about 0.0167 s), so a single frame too many or too few fails the test.
TEST_F(RunnerTest, InTheBackgroundNoFrameIsDrawnButTheClockGoesOn) {
    const Options o = options(
        "wait 0.2\n"
        "shot before\n"
        "background\n"
        "wait 2\n"
        "away 100\n"
        "shot during\n"
        "foreground\n"
        "wait 0.5\n"
        "shot after\n");
    ASSERT_EQ(run(o), 0) << err.str();
    const Png before(o.shotsDir + "/before.png"), during(o.shotsDir + "/during.png"),
        after(o.shotsDir + "/after.png");
    EXPECT_TRUE(before.sameAs(during));
    EXPECT_FALSE(during.sameAs(after));
    // 0.2 + 2 + 0.5 s of frames and 100 s away; the first frame after the launch and after the
    // foreground has dt 0.
    EXPECT_NEAR(eng::sys::now() - 1767268800.0, 102.7 - 1.0 / 60, 0.01);
}

TEST_F(RunnerTest, DumpStorePrintsSortedKeysAndFreshStartsEmpty) {
    Options o = options("");
    o.frames = 1;
    eng::UserDefault::open(o.store);
    eng::UserDefault::getInstance()->setStringForKey("zeta", "last");
    eng::UserDefault::getInstance()->setIntegerForKey("alpha", 7);
    eng::UserDefault::getInstance()->setBoolForKey("mid key", true);
    // Closed before the run, so that the runner opens the file itself and reads back what was
    // saved. The keys were written out of order to show that the dump sorts them.
    eng::UserDefault::close();

    o.dumpStore = true;
    ASSERT_EQ(run(o), 0) << err.str();
    EXPECT_EQ(out.str(), "alpha=7\nmid key=true\nzeta=last\n");

    // The same file still holds the three keys, so an empty dump shows that fresh dropped them,
    // and that one frame of the demo stores nothing itself.
    o.fresh = true;
    ASSERT_EQ(run(o), 0) << err.str();
    EXPECT_EQ(out.str(), "");

    // A script writes a number into the store as the game would.
    Options scripted = options("store alpha 12\nwait 0.1\nstore beta -3\n");
    // Fresh again, so the dump holds only what the script's store commands wrote, including the
    // negative number.
    scripted.fresh = true;
    scripted.dumpStore = true;
    ASSERT_EQ(run(scripted), 0) << err.str();
    EXPECT_EQ(out.str(), "alpha=12\nbeta=-3\n");
}

TEST_F(RunnerTest, AnAssetRootGivenWinsOverOursAndAMissingOneIsRefused) {
    Options o = options("");
    o.frames = 1;
    o.assets = dir + "/none";
    EXPECT_EQ(run(o), 1);
    EXPECT_NE(err.str().find("is not a folder"), std::string::npos) << err.str();

    fs::create_directories(dir + "/mine");
    o.assets = dir + "/mine";
    ASSERT_EQ(run(o), 0) << err.str();
    const auto roots = eng::FileUtils::getInstance()->getAssetRoots();
    // Fatal, because both entries are indexed below. The given folder must come first and the
    // default root stay behind it.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0], fs::path(dir + "/mine").lexically_normal().string());
    EXPECT_EQ(roots[1], fs::absolute(defaultAssetRoot()).lexically_normal().string());
}

TEST_F(RunnerTest, TheSeedIsAppliedAtStart) {
    Options o = options("");
    o.frames = 1;
    o.seed = 1234;
    ASSERT_EQ(run(o), 0) << err.str();
    // A second generator with the same seed gives the number to expect. They agree only if nothing
    // drew from the engine's generator during the single frame of the run.
    eng::sys::Rand48 expected(1234);
    EXPECT_EQ(eng::sys::lrand48(), expected.next());
}

}  // namespace
}  // namespace runner::test
