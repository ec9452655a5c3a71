// The game through the runner, headless: every screen `--open` names, the store a scripted run
// plays on, and a walk ended by the platform's cancel.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/GameApplication.h"
#include "app/HostCallbacks.h"
#include "app/OpenScreens.h"
#include "engine/files.h"
#include "engine/jni_bridge.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/sys.h"
#include "run_folder.h"
#include "runner.h"

namespace fs = std::filesystem;

namespace runner::test {
namespace {

class GameRunTest : public RunFolderTest {
protected:
    void SetUp() override {
        RunFolderTest::SetUp();
        // The player's store lives here; no test run may touch it.
        eng::FileUtils::getInstance()->setWritablePath(dir + "/player/");
        eng::InProcessHost::reset();
        eng::InProcessHost::setResult("com.tollavine/AppActivity", "getCurrentVersion", "()I", 11);
    }
    void TearDown() override {
        eng::InProcessHost::reset();
        eng::FileUtils::getInstance()->setWritablePath("");
        RunFolderTest::TearDown();
    }

    Options options(const std::string& script) {
        Options o;
        o.headless = true;
        o.noHost = true;
        o.width = 192;
        o.height = 256;
        o.shotsDir = dir + "/shots";
        o.clock = 1780308000;  // 2026-06-01 10:00:00 UTC
        o.seed = 172;
        o.script = dir + "/script.txt";
        std::ofstream(o.script) << script;
        return o;
    }

    /// Runs the game with the entry opened after the launch (none: the map as it starts).
    int run(const Options& o, const open_screens::Entry* entry = nullptr, const std::string& arg = "") {
        out.str("");
        err.str("");
        Runner r(o, out, err);
        if (entry) {
            r.setAfterLaunch([entry, arg](std::string& error) { return entry->open(arg, error); });
            if (entry->prepare) r.setPrepareFreshStore(entry->prepare);
        }
        return r.run([] { return GameApplication::ensureInstance(); });
    }

    std::ostringstream out, err;
};

// What the scene tree shows once each screen is open.
const std::map<std::string, std::pair<std::string, const char*>> kOpened = {
    {"map", {"", " MapLayer tag=102"}},
    {"collection", {"", " InventryLayer tag="}},
    {"game-zone", {"", " GameZoneLayer tag="}},
    {"wheel", {"", " Spin tag="}},
    {"shop", {"", " Shop tag=104"}},
    {"energy", {"", " HealthPopup tag=103"}},
    {"gift", {"", " MagicBox tag="}},
    {"catch", {"7", " WumbletHitLayer tag=101"}},
    {"effect", {"3", " Layer tag=-1 name='effects'"}},
    {"duel", {"", " StartGame tag="}},
    {"duel-training", {"", " GameTraining tag="}},
    {"duel-select", {"", " GamePlay tag="}},
    {"flower-map", {"17", " LevelSelectionScene tag=100"}},
    {"flower-shop", {"", " ShopScene tag=100"}},
    {"flower-start", {"26", " LevelStartPopup tag="}},
    {"flower-achievements", {"", " Achievement tag="}},
    {"home", {"", " HomeScene tag="}},
    {"settings", {"", " SettingLayer tag="}},
    {"rate", {"", " RateusPopup tag="}},
    {"splash", {"", " SplashScene tag="}},
    {"promotion", {"", " OtherGameAd tag="}},
    {"gate-messages", {"", " GateUnlockMessagesPopuP tag="}},
};

TEST_F(GameRunTest, EveryRegisteredScreenOpensHeadlessAndShowsInItsShot) {
    for (const open_screens::Entry& e : open_screens::all()) {
        SCOPED_TRACE(e.name);
        auto known = kOpened.find(e.name);
        // A screen registered later opens with the argument 1 at least without an error.
        const std::string arg = known != kOpened.end() ? known->second.first : e.argName.empty() ? "" : "1";
        Options o = options("wait 1.2\nshot " + e.name + "\ntree\n");
        ASSERT_EQ(run(o, &e, arg), 0) << err.str();
        SDL_Surface* shot = IMG_Load((o.shotsDir + "/" + e.name + ".png").c_str());
        ASSERT_NE(shot, nullptr);
        SDL_FreeSurface(shot);
        if (known != kOpened.end()) {
            EXPECT_NE(out.str().find(known->second.second), std::string::npos) << out.str().substr(0, 2000);
        }
        // The overlays open over a map that is past its tutorial.
        if (e.prepare) {
            EXPECT_EQ(out.str().find("TutorialLayer"), std::string::npos);
        }
    }
}

TEST_F(GameRunTest, TheGameZoneScriptTakesANewPlayerThroughEveryMiniGame) {
    Options o = options("");
    o.script = MIRABUDDY_SCRIPTS_DIR "/game-zone.txt";
    o.seed = 20;
    o.dumpStore = true;
    ASSERT_EQ(run(o), 0) << err.str();
    size_t shots = 0;
    for (const auto& file : fs::directory_iterator(o.shotsDir)) shots += file.path().extension() == ".png";
    EXPECT_EQ(shots, 18u);
    // The tutorial through its last step, the catch from the map, an Arcade run scored, the life a
    // flower level left early costs, a grid screen's coin count written, and the XP level reached.
    const std::string dump = out.str();
    for (const char* line : {"key_tutorial4=true\n", "key_wumblet_collect_1=2\n", "best_score_1_1=2\n",
                             "lives=4\n", "game_coin=2\n", "islevels=8\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
}

TEST_F(GameRunTest, HeadlessWithoutAScriptPlaysTheDemoTourOnAFreshStore) {
    Options o = options("");
    o.script.clear();
    o.seed.reset();  // the tour is played as a new user starts it
    o.dumpStore = true;
    ASSERT_EQ(run(o), 0) << err.str();
    std::vector<std::string> shots;
    for (const auto& file : fs::directory_iterator(o.shotsDir)) shots.push_back(file.path().filename().string());
    std::sort(shots.begin(), shots.end());
    const std::vector<std::string> tour = {
        "01-tutorial-bubble.png", "02-tutorial-avatar-picker.png", "03-tutorial-catch.png", "04-tutorial-throw.png",
        "05-tutorial-caught.png", "06-map.png",  "07-walked.png",  "08-pick-up.png", "09-catch.png",
        "10-catch-throw.png",     "11-caught.png", "12-wheel.png", "13-wheel-prize.png", "14-game-zone.png",
        "15-run-mode.png",        "16-back-on-map.png"};
    EXPECT_EQ(shots, tour);
    // What the tour did: the tutorial monster and one from the map caught; the 3 balls the tutorial
    // leaves, one picked up, one thrown and the wheel's 8; the energy spent on the walk.
    const std::string dump = out.str();
    EXPECT_NE(dump.find("key_wumblet_collect_1=2\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("key_tutorial3=true\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("numberOfBalls=11\n"), std::string::npos) << dump;
    const size_t energy = dump.find("saveHealtPercentage=");
    ASSERT_NE(energy, std::string::npos) << dump;
    EXPECT_LT(std::stod(dump.substr(energy + 20)), 90.0) << dump;
}

TEST_F(GameRunTest, ABadArgumentEndsTheRunWithTheEntrysMessage) {
    const open_screens::Entry* e = open_screens::find("catch");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(run(options("wait 0.1\n"), e, "16"), 1);
    EXPECT_NE(err.str().find("catch: expected a number from 1 to 15, got \"16\""), std::string::npos) << err.str();
}

TEST_F(GameRunTest, AScriptedRunWithoutAStorePlaysOnAFreshOneAndLeavesThePlayersAlone) {
    const std::string player = eng::FileUtils::getInstance()->getWritablePath() + "UserDefault.sqlite";
    eng::UserDefault::open(player);
    eng::UserDefault::getInstance()->setBoolForKey("user_default_created_key", true);
    eng::UserDefault::getInstance()->setIntegerForKey("total_count_coin", 42);
    eng::UserDefault::close();

    Options o = options("wait 0.2\ntree\n");
    o.dumpStore = true;
    std::string usedStore;
    Runner r(o, out, err);
    r.setAfterLaunch([&](std::string&) {
        usedStore = eng::UserDefault::getInstance()->databasePath();
        return true;
    });
    ASSERT_EQ(r.run([] { return GameApplication::ensureInstance(); }), 0) << err.str();
    // A fresh store: the first-run set was written, and the tutorial starts.
    EXPECT_NE(out.str().find("total_count_coin=500"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("TutorialLayer"), std::string::npos);
    EXPECT_NE(usedStore, fs::path(player).lexically_normal().string());
    EXPECT_FALSE(fs::exists(usedStore)) << "the temporary store outlived the run";

    eng::UserDefault::open(player);
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("total_count_coin"), 42);
    EXPECT_EQ(eng::UserDefault::getInstance()->allValues().size(), 2u);
}

TEST_F(GameRunTest, OpeningTheGatePopupOnThePlayersOwnStoreKeepsTheirProgress) {
    const open_screens::Entry* e = open_screens::find("gate-messages");
    ASSERT_NE(e, nullptr);
    const std::string own = dir + "/own.sqlite";
    eng::UserDefault::open(own);
    eng::UserDefault::getInstance()->setBoolForKey("user_default_created_key", true);
    eng::UserDefault::getInstance()->setIntegerForKey("last_unlock_Level_flower", 1);  // no flower level won yet
    eng::UserDefault::close();

    Options o = options("wait 0.5\n");
    o.store = own;
    ASSERT_EQ(run(o, e), 0) << err.str();
    eng::UserDefault::open(own);
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("last_unlock_Level_flower"), 1);
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("maps_cleared"), 0);
    eng::UserDefault::close();

    // On a fresh store the player waits at the first gate, which the sample passes open.
    Options fresh = options("wait 0.5\n");
    fresh.dumpStore = true;
    ASSERT_EQ(run(fresh, e), 0) << err.str();
    EXPECT_NE(out.str().find("last_unlock_Level_flower=15\n"), std::string::npos) << out.str();
}

TEST_F(GameRunTest, HostLogPrintsEveryHostCallAndNativeCallback) {
    for (bool hostLog : {true, false}) {
        SCOPED_TRACE(hostLog ? "--host-log" : "without --host-log");
        Options o = options("wait 0.1\n");
        o.hostLog = hostLog;
        open_screens::Entry purchase{"purchase", "", "", [](const std::string&, std::string&) {
                                         HostCallbacks::purchaseCompleted(5);
                                         return true;
                                     }};
        ASSERT_EQ(run(o, &purchase), 0) << err.str();
        const bool shown = out.str().find("host: call com.tollavine/AppActivity.getCurrentVersion()I () -> 11\n") !=
                           std::string::npos;
        EXPECT_EQ(shown, hostLog) << out.str();
        EXPECT_EQ(out.str().find("host: callback nativeUpdateGoldOrGemsOnPurchase(5)\n") != std::string::npos, hostLog)
            << out.str();
    }
}

// The map container's place and the avatar's track-1 animation in a scene tree.
struct MapState {
    std::string offset, animation;
};
std::vector<MapState> mapStates(const std::string& trees) {
    std::vector<MapState> states;
    std::istringstream in(trees);
    bool afterScroll = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Scene ", 0) == 0) states.emplace_back();
        if (states.empty()) continue;
        if (afterScroll && line.find("LayerColor") != std::string::npos) {
            states.back().offset = line.substr(line.find("pos="), line.find(" size=") - line.find("pos="));
        }
        afterScroll = line.find("ScrollView") != std::string::npos;
        if (const size_t at = line.find("Boy.json 1:"); at != std::string::npos) states.back().animation = line.substr(at + 11);
    }
    return states;
}

TEST_F(GameRunTest, CancelEndsTheWalkAsAReleaseDoes) {
    const char* walkThenEnd[] = {"up 600 512", "cancel"};
    for (const char* end : walkThenEnd) {
        SCOPED_TRACE(end);
        const open_screens::Entry* map = open_screens::find("wheel");  // any overlay: the tutorial is done
        ASSERT_NE(map, nullptr);
        Options o = options(std::string("wait 0.2\ntree\ndown 600 512\nwait 1\ntree\n") + end +
                            "\nwait 0.3\ntree\nwait 1\ntree\n");
        o.fresh = true;
        // Prepare as the overlays do, but open nothing: the bare map after the tutorial.
        open_screens::Entry bare{"bare", "", "", [](const std::string&, std::string&) { return true; }, map->prepare};
        ASSERT_EQ(run(o, &bare), 0) << err.str();
        const auto s = mapStates(out.str());
        ASSERT_EQ(s.size(), 4u) << out.str().substr(0, 2000);
        EXPECT_EQ(s[0].animation, "idle");
        EXPECT_EQ(s[1].animation, "walk");
        EXPECT_NE(s[1].offset, s[0].offset) << "the map did not move under the finger";
        EXPECT_EQ(s[2].animation, "idle");
        EXPECT_EQ(s[3].offset, s[2].offset) << "the map went on moving after the finger was gone";
    }
}

// Two fingers through the runner: the top player's finger, down since READY, never counts;
// the bottom player's tap after GO takes the round while it is still down.
TEST_F(GameRunTest, TwoFingersPlayARoundOfTheDuel) {
    const open_screens::Entry* duel = open_screens::find("duel");
    ASSERT_NE(duel, nullptr);
    Options o = options(
        "wait 0.1\ntap 384 512\nwait 3\ndown 1 384 800\nwait 11\n"  // past GO whatever the wait
        "down 2 384 200\nup 2 384 200\nup 1 384 800\nwait 3.4\ntree\n");
    ASSERT_EQ(run(o, duel), 0) << err.str();
    EXPECT_NE(out.str().find("\"DOWN PLAYER WON\""), std::string::npos) << out.str().substr(0, 3000);
    EXPECT_NE(out.str().find("\"NEXT\""), std::string::npos);
}

}  // namespace
}  // namespace runner::test
