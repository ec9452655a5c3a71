/*
 * Plays the game with random input drawn from one seed and stops at the first broken invariant.
 * After the launch, play() runs episodes: leave() makes a new map the only scene, the next target
 * of a shuffled list is opened directly or through the game zone, and act() repeats for some
 * simulated seconds. A step that finds something wrong returns false through fail(), which prints
 * the report, and that false travels up to play(), which returns 1. Time is counted in frames_, so
 * code that steps the stage must keep that count right. The host's answers use file-level state
 * that play() resets.
 */
#include "monkey.h"

#include <malloc.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of the bytes its allocator has handed out and not had back.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Common.h"
#include "app/GameApplication.h"
#include "app/HostCallbacks.h"
#include "app/OpenScreens.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/store.h"
#include "engine/sys.h"
#include "faults.h"
#include "hub/GameZoneLayer.h"
#include "hub/GameZoneRules.h"
#include "hub/MapLayer.h"
#include "hub/TutorialLayer.h"
#include "invariants.h"
#include "support/game_stage.h"
#if defined(MONKEY_DRAWS)
#include "software_target.h"
#endif

namespace monkey {
namespace {

constexpr size_t kHistory = 50;
constexpr size_t kLogTail = 20;
constexpr float kW = 768, kH = 1024;

// The host's answers live outside the player: the host calls them back at any moment.
HostAnswer gAnswer = HostAnswer::Prompt;
// Apart from the player's dice, so that a delay drawn for the host does not shift the player's
// next action. play() seeds it again for each run.
eng::sys::Rand48 gHostRng;
HostAnswer currentAnswer() { return gAnswer; }
int lateFrames() { return 30 + int(gHostRng.next() % 900); }  // half a second to fifteen seconds

/// Bytes the allocator has handed out and not had back (the sanitizer's count where it replaces malloc).
long heapInUseKb() {
#if defined(__SANITIZE_ADDRESS__)
    return long(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    // Counts allocated blocks rather than pages held by the process, so it can fall after a free
    // while the resident figure stays up.
    return long(mallinfo2().uordblks / 1024);
#endif
}

// The first two fields of statm are the total and the resident size in pages. With 4096-byte
// pages, 25600 resident pages give 25600 * 4 = 102400 KB. If the file cannot be read the result is
// 0.
long residentKb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// All values travel as doubles, so a format may use only floating conversions such as %g or %.0f,
// at most four of them; whole numbers are converted on the way in. Text beyond 159 characters is
// cut off.
std::string fmt(const char* format, double a, double b = 0, double c = 0, double d = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, a, b, c, d);
    return buf;
}

#if defined(MONKEY_DRAWS)
/// The frame as the headless runner draws it: the display list through the software drawer, so
/// the pictures and texts every screen shows are decoded, cached and drawn as in play.
class Frame {
public:
    void draw() {
        eng::Director* d = eng::Director::getInstance();
        if (target_.ok() && d->getOpenGLView()) target_.drawer().drawFrame(d->getLastDisplayList(), *d->getOpenGLView());
    }
    std::string cached() {
        if (!target_.ok()) return "no drawer";
        const runner::Drawer& drawer = target_.drawer();
        // The shift by 20 divides by 1048576, so 5242880 cached pixels print as 5 M.
        return std::to_string(drawer.cachedPictures()) + " pictures (" +
               std::to_string(drawer.cachedPicturePixels() >> 20) + " M pixels), " +
               std::to_string(drawer.cachedTexts()) + " texts and " + std::to_string(drawer.cachedScaledCopies()) +
               " resized copies cached";
    }

private:
    runner::test::SoftwareTarget target_{int(kW), int(kH)};
};
#else
// Offers the same two methods as the drawing build, so Player needs no conditional code of its
// own.
class Frame {
public:
    void draw() {}
    std::string cached() { return "no drawer in this build"; }
};
#endif

// The mini-games as a player reaches them: the map's game-zone button, then the game's tile.
struct ZoneGame {
    const char* name;
    int openLevel;  // the XP level that opens the tile while the locks hold
    // A pointer to member, because the table exists before any game zone does;
    // throughTheGameZone() applies it to the zone it has just opened.
    eng::MenuItem* GameZoneLayer::*tile;
    const char* screen;  // the layer type of the screen the tile pushes
};
const ZoneGame kZoneGames[] = {
    {"flower", gamezone::kFlowerLevel, &GameZoneLayer::flowerTile, "LevelSelectionScene"},
    {"run", gamezone::kRunLevel, &GameZoneLayer::runTile, "ModeSelectionScreen"},
    {"grid", gamezone::kGridLevel, &GameZoneLayer::gridTile, "LevelScene"},
};
constexpr size_t kZoneGameCount = std::size(kZoneGames);

// One run of the monkey: it owns the stage, the dice, the store fault and the record of what was
// done. The log sink holds a pointer to this object, so the object must stay in place while the
// sink is set.
class Player {
public:
    // The player's dice and the host's get different seeds from the same option: seed 1 gives 1 *
    // 7919 + 1 = 7920 here and 1 * 31 + 7 = 38 in play().
    Player(const Options& o, std::ostream& out, std::ostream& err)
        : o_(o), out_(out), err_(err), rng_(o.seed * 7919 + 1), storeFault_(stage_.tempDir() + "/UserDefault.sqlite") {
        // Only the last lines are kept: an hour of log lines would be the biggest thing in memory.
        eng::setLogSink([this](const std::string& line) {
            logTail_.push_back(line);
            if (logTail_.size() > kLogTail) logTail_.pop_front();
        });
        // The entries are copied once and not added to later, because current_ and the targets in
        // play() point into this vector, and the shuffled list refers to entries by index.
        for (const open_screens::Entry& e : open_screens::all()) entries_.push_back(e);
    }
    // Runs after a failed play() too. The sink is cleared before the members go, since it writes
    // into logTail_.
    ~Player() {
        storeFault_.lift();
        eng::setLogSink({});
    }

    int play() {
        // The generators and the answer outside the player are set again here, so a second run in
        // the same process does not go on from where the first one stopped.
        gHostRng = eng::sys::Rand48(o_.seed * 31 + 7);
        gAnswer = HostAnswer::Prompt;
        const int version = pick(2) ? 11 : 5;
        installHost(version, int(pick(4)), currentAnswer, lateFrames);
        eng::sys::srand48(o_.seed);
        record(fmt("launch on a fresh store (host version %g)", version));
        GameApplication::ensureInstance()->applicationDidFinishLaunching();
        frames(1);
        if (!check()) return 1;
        // Minutes become frames: at 1/60 s a frame, 2 minutes are 7200. An action under way is not
        // cut short, so the run may end a little past this.
        const long total = long(o_.minutes * 60 / double(eng::test::Stage::kDt));

        // Capped at the run's length: with the default options min(5, 2) gives 2 minutes, again
        // 7200 frames.
        const long rssAt = long(std::min(o_.rssAfterMinutes, o_.minutes) * 60 / double(eng::test::Stage::kDt));
        bool first = true;
        while (frames_ < total) {
            // The first episode plays the fresh map with its tutorial; then screens by turn of the dice.
            const open_screens::Entry* target = nullptr;
            if (!first) {
                if (!leave()) return 1;
                // Every registered screen once and every mini-game through the game zone once, in an
                // order of the dice, then again in another.
                if (order_.empty()) {
                    // One index for each registered entry, then one for each mini-game of the
                    // zone.
                    for (size_t i = 0; i < entries_.size() + kZoneGameCount; ++i) order_.push_back(i);
                    // A Fisher-Yates shuffle: each place from the last down to the second is
                    // swapped with one at or below it.
                    for (size_t i = order_.size(); i > 1; --i) std::swap(order_[i - 1], order_[size_t(pick(long(i)))]);
                    // Goes up when a list is filled, so a value of 2 means that the first list has
                    // been played to its end.
                    ++rounds_;
                }
                const size_t next = order_.back();
                order_.pop_back();
                // Indexes past the entries stand for the zone's games: with 20 entries, 19 is the
                // last entry and 21 is kZoneGames[1].
                if (next < entries_.size()) {
                    target = &entries_[next];
                    if (!open(*target)) return 1;
                } else if (!throughTheGameZone(kZoneGames[next - entries_.size()])) {
                    return 1;
                }
            }
            first = false;
            // An episode lasts 8 to 45 simulated seconds, which is 480 to 2700 frames, plus
            // whatever its last action runs over.
            const long until = frames_ + long(between(8, 45) * 60);
            while (frames_ < until && frames_ < total) {
                if (!act()) return 1;
                // The first figure once every screen has been built once: the caches of what they load are full.
                if (rssFirst_ < 0 && frames_ >= rssAt && rounds_ >= 2) {
                    rssFirst_ = residentKb();
                    // Taken from the last leave() and not measured now, because the heap in the
                    // middle of an episode also holds the screen being played.
                    heapFirst_ = heapAfterLeave_;
                    rssFirstAt_ = double(frames_) / 3600;
                }
                // 36000 frames are ten minutes. Comparing the quotients catches the mark even when
                // an action jumps over it: going from 35990 to 36040 changes 0 to 1 and prints
                // minute 10.
                if (frames_ / 36000 != reported_) {
                    reported_ = frames_ / 36000;
                    out_ << "monkey: seed " << o_.seed << ", minute " << reported_ * 10 << ": " << actions_
                         << " actions, " << opened_.size() << " screens opened, resident memory "
                         << residentKb() / 1024 << " MB, heap in use with a new map as the only scene "
                         << heapLow_ << "-" << heapHigh_ << " KB, the drawer " << frame_.cached() << "\n"
                         << std::flush;
                    // The range starts afresh from the latest figure, so each progress line covers
                    // its own stretch of play.
                    heapLow_ = heapHigh_ = heapAfterLeave_;
                }
            }
        }
        // The last episode has had no leak check yet; this gives it one.
        if (!leave()) return 1;
        // The reopening compares what the store holds before and after, so a fault that refuses
        // writes must not be in force.
        storeFault_.lift();
        if (!reopen()) return 1;
        summary();
        return 0;
    }

private:
    // ---- dice ----
    long pick(long n) { return n > 0 ? rng_.next() % n : 0; }
    double between(double a, double b) { return a + (b - a) * rng_.nextUnit(); }
    eng::Vec2 anywhere() { return eng::Vec2(float(between(0, kW)), float(between(0, kH))); }

    // ---- frames and the record ----
    void frames(int n) {
        // Steps one frame at a time to keep frames_ exact. Code that moves the stage by other
        // calls, such as drag() and back(), has to add its frames by hand.
        for (int i = 0; i < n; ++i) {
            stage_.step(1);
            ++frames_;
        }
    }
    // Rounds to the nearest frame and plays at least one: 0.5 s is 30 frames, 0.001 s is 1.
    void wait(double seconds) { frames(std::max(1, int(std::lround(seconds * 60)))); }

    // tapAt() and the other input steps record before they act, so a failure report ends with the
    // action that caused it. The flush in replay mode keeps that line even if the process dies
    // during the action.
    void record(const std::string& what) {
        ++actions_;
        std::string line = "#" + std::to_string(actions_) + " " + fmt("%.2fs", double(frames_) / 60) + " " + what;
        if (o_.replay) out_ << line << "\n" << std::flush;
        history_.push_back(std::move(line));
        if (history_.size() > kHistory) history_.pop_front();
    }

    // Returns false so that callers can write "return fail(...)" or "what.empty() || fail(what)".
    bool fail(const std::string& what) {
        storeFault_.lift();
        err_ << "monkey: FAILED, seed " << o_.seed << ", action " << actions_ << " at "
             << fmt("%.2f", double(frames_) / 60) << " s of play: " << what << "\n";
        err_ << "monkey: the last " << history_.size() << " actions:\n";
        for (const std::string& h : history_) err_ << "  " << h << "\n";
        err_ << "monkey: the last log lines:\n";
        for (const std::string& l : logTail_) err_ << "  | " << l << "\n";
        err_ << "monkey: the running scene:\n" << stage_.dump() << "\n";
        // The seed and the length are enough for a replay: the remaining number, the time of the
        // first memory figure, has no effect on the play.
        err_ << "monkey: replay with: scripts/monkey --seed " << o_.seed << " --minutes " << o_.minutes
             << " --replay\n"
             << std::flush;
        return false;
    }

    bool check() {
        // Drawn before the checks, so the picture is of the state that the action left behind.
        frame_.draw();
        maxScenes_ = std::max(maxScenes_, eng::Director::getInstance()->getSceneCount());
        for (const std::string& type : layerTypes(stage_.scene()))
            if (!episodeStart_.count(type)) reachedByPlay_.insert(type);
        if (eng::Director::getInstance()->isQuitRequested()) {
            // current_ is null on the map and in a game reached through the zone, so a quit asked
            // for there is a failure too.
            if (!current_ || !current_->mayQuit) return fail("the game asked to quit on " + screen_);
            relaunch();
        }
        const std::string what = checkStackAndCounters();
        return what.empty() || fail(what);
    }

    /// The player starts the game again after a screen that may quit did: a new director, the same store.
    void relaunch() {
        record("the game quit (" + screen_ + " may), the player starts it again");
        eng::Director::reset();
        // Empties the pool between the two launches, so objects still waiting in it do not live on
        // into the new one.
        eng::ReleasePool::instance().drain();
        eng::Director* d = eng::Director::getInstance();
        auto view = std::make_unique<eng::View>("monkey", eng::Size(kW, kH));
        // The same size as anywhere() and someButton() assume; another one would put the random
        // taps in the wrong places.
        view->setDesignResolutionSize(kW, kH);
        d->setOpenGLView(std::move(view));
        // A setting of the director, so the new one has to be given it again.
        d->setClockFollowsFrames(true);
        GameApplication::ensureInstance()->applicationDidFinishLaunching();
        frames(1);
        current_ = nullptr;
        screen_ = "the map";
    }

    // ---- screens ----
    bool leave() {
        record("leave for a new map, the only scene");
        MapLayer::openAsOnlyScene();
        // The frames and the drain come before the count, otherwise nodes of the old scene that
        // only wait to be released would look like a leak.
        frames(2);
        eng::ReleasePool::instance().drain();
        const size_t outside = nodesOutsideTheScenes();
        heapAfterLeave_ = heapInUseKb();
        // A low of -1 means that there is no figure yet, so the first one is taken as it is.
        heapLow_ = heapLow_ < 0 ? heapAfterLeave_ : std::min(heapLow_, heapAfterLeave_);
        heapHigh_ = std::max(heapHigh_, heapAfterLeave_);
        // The first leave sets the count that later ones are held to. If it finds 3 nodes outside
        // the scenes, 3 or fewer pass from then on and 4 fail.
        if (baseline_ == SIZE_MAX) baseline_ = outside;
        if (outside > baseline_)
            return fail(std::to_string(outside) + " nodes are alive outside the scene after leaving " + screen_ +
                        ", " + std::to_string(baseline_) + " after the first screen was left");
        // Changed only after the leak check, whose message names the screen that was left.
        screen_ = "the map";
        current_ = nullptr;
        // Taken before check(), so the new map's own layers do not count as reached by play.
        episodeStart_ = layerTypes(stage_.scene());
        return check();
    }

    /// A player past the map's tutorial, at an XP level that mostly opens the game, taps the map's
    /// game-zone button and then the game's tile: an open tile pushes its game over the map, a
    /// locked one does nothing.
    bool throughTheGameZone(const ZoneGame& g) {
        // Three times in four the level is the opening level plus 0 to 5, otherwise 1 up to the
        // opening level. For a tile opening at 4 that means 4 to 9 or 1 to 4, so the low draw can
        // still hit an open tile.
        const int level = pick(4) ? g.openLevel + int(pick(6)) : 1 + int(pick(g.openLevel));
        open_screens::afterTheMapTutorial();
        eng::UserDefault* store = eng::UserDefault::getInstance();
        // Stored before the map is opened below, so that the new map starts from these values.
        store->setIntegerForKey("islevels", level);
        store->setIntegerForKey("setProgressLevel", 5 * level);
        store->setIntegerForKey("scoreincrease", 0);
        record("the player is at XP level " + std::to_string(level) + " past the map's tutorial: a new map");
        MapLayer::openAsOnlyScene();
        frames(2);
        eng::Scene* scene = stage_.scene();
        auto* map = scene ? dynamic_cast<MapLayer*>(scene->getChildByTag(MapLayer::TAG_MAP_LAYER)) : nullptr;
        if (!map || !map->gameZoneButton) return fail("the new map has no game-zone button");
        // The first map at XP level 2 shows the game-zone bubble, whose own button opens the zone.
        const eng::MenuItem* button = map->gameZoneButton;
        std::string which = " on the game-zone button";
        if (TutorialLayer* bubble = stage_.findType<TutorialLayer>(map)) {
            if (auto* own = stage_.findType<eng::MenuItem>(bubble)) {
                button = own;
                which = " on the game-zone bubble's button";
            }
        }
        // tapAt() plays two frames, and the zone has to be there by then.
        tapAt(eng::test::Stage::worldCenter(button), which);
        GameZoneLayer* zone = map->gameZoneLayer.get();
        if (!zone) return fail("the game-zone button opened no game zone");
        eng::MenuItem* tile = zone->*g.tile;
        // Up to kLockedFromVersion the tiles are open at any level; above it the level decides.
        // The expected state is worked out here and compared with the tile's own: with locks and
        // an opening level of 4, level 3 must be disabled and level 4 enabled.
        const bool locks = Common::getCurrentVersion() > gamezone::kLockedFromVersion;
        const bool open = !locks || level >= g.openLevel;
        if (tile->isEnabled() != open)
            return fail(std::string("the ") + g.name + " tile is " + (tile->isEnabled() ? "open" : "locked") +
                        " at XP level " + std::to_string(level));
        // A locked tile is tapped as well, to see that it pushes nothing.
        tapAt(eng::test::Stage::worldCenter(tile), std::string(" on the ") + g.name + " tile" + (open ? "" : " (locked)"));
        frames(2);
        const size_t scenes = eng::Director::getInstance()->getSceneCount();
        const bool shown = layerTypes(stage_.scene()).count(g.screen) > 0;
        if (open && (scenes != 2 || !shown))
            return fail(std::string("the open ") + g.name + " tile did not push its game over the map (" +
                        std::to_string(scenes) + " scenes)");
        if (!open && scenes != 1) return fail(std::string("the locked ") + g.name + " tile pushed a scene");
        screen_ = std::string("the game zone's ") + g.name + " tile";
        // Picks the map of counters first and then the game's own counter, which starts at 0 on
        // first use.
        ++(open ? zoneEntered_ : zoneLocked_)[g.name];
        episodeStart_ = layerTypes(stage_.scene());
        return check();
    }

    // The three ranges are 0 to 9, 0 to 60 and -20 to 179, so some arguments lie outside what a
    // screen accepts.
    std::string randomArg() {
        switch (pick(3)) {
            case 0: return std::to_string(pick(10));
            case 1: return std::to_string(pick(61));
            default: return std::to_string(pick(200) - 20);
        }
    }

    bool open(const open_screens::Entry& e) {
        if (e.prepare) e.prepare();
        std::vector<std::string> args;
        if (e.argName.empty()) {
            args.push_back("");
        } else {
            // The random arguments are drawn before the first one is tried, so the dice move
            // equally far whichever is accepted. The fixed "1" and "0" come last as fallbacks.
            for (int i = 0; i < 12; ++i) args.push_back(randomArg());
            args.push_back("1");
            args.push_back("0");
        }
        for (const std::string& arg : args) {
            const std::string name = e.name + (arg.empty() ? "" : "=" + arg);
            std::string error;
            // The first accepted argument ends the search; a refused one is recorded and the next
            // is tried.
            if (e.open(arg, error)) {
                record("open " + name);
                screen_ = name;
                current_ = &e;
                opened_.insert(e.name);
                frames(1);
                episodeStart_ = layerTypes(stage_.scene());
                return check();
            }
            record("open " + name + " refused: " + error);
        }
        // An entry that refuses each argument is not a failure: the episode is played on the map,
        // and summary() lists the entry unless a later round opens it.
        return check();
    }

    // ---- actions ----
    /// A button of the running screen a player could tap: visible, enabled, its centre on the screen.
    const eng::MenuItem* someButton() {
        std::vector<const eng::MenuItem*> found;
        // A std::function, because the walk calls itself by name.
        std::function<void(const eng::Node*)> walk = [&](const eng::Node* n) {
            // Returning here skips the children too, so a button inside a hidden parent is not
            // found.
            if (!n->isVisible()) return;
            if (auto* item = dynamic_cast<const eng::MenuItem*>(n); item && item->isEnabled()) {
                const eng::Vec2 c = eng::test::Stage::worldCenter(item);
                if (c.x >= 0 && c.x <= kW && c.y >= 0 && c.y <= kH) found.push_back(item);
            }
            for (const eng::Node* child : n->getChildren()) walk(child);
        };
        if (eng::Scene* s = stage_.scene()) walk(s);
        // With no button found nothing is drawn from the dice, and act() taps a random point
        // instead.
        return found.empty() ? nullptr : found[size_t(pick(long(found.size())))];
    }

    void tapAt(eng::Vec2 p, const std::string& what) {
        record(fmt("tap %.0f %.0f", p.x, p.y) + what);
        // A frame passes between down and up, so the game can handle the press before the release;
        // the frame after it lets the result show.
        stage_.touchDown(p);
        frames(1);
        stage_.touchUp(p);
        frames(1);
    }

    void goBackground(double away, bool midTouch) {
        eng::Application* app = eng::Application::getInstance();
        if (midTouch) {
            const eng::Vec2 p = anywhere();
            record(fmt("down %.0f %.0f, then background for %.0f s (the finger is cancelled)", p.x, p.y, away));
            stage_.touchDown(p);
            frames(int(between(2, 40)));
            // The touch ends as cancelled before the app goes to the background, so no finger
            // stays down while it is away.
            stage_.touchCancel(p);
        } else {
            record(fmt("background for %.0f s", away));
        }
        if (app) app->applicationDidEnterBackground();
        stage_.background();
        // The clock moves between the two halves of the trip, so the time away shows on return. It
        // is not added to frames_: two hours away cost the run only the frame played at the end.
        jumpClock(away);
        if (app) app->applicationWillEnterForeground();
        stage_.foreground();
        frames(1);
    }

    void storeFaultStep() {
        // The step is a switch: with a fault in force it ends it, otherwise it starts one of the
        // three kinds.
        if (storeFault_.active() != StoreFault::Kind::None) {
            record(std::string("the store takes writes again (was ") + StoreFault::name(storeFault_.active()) + ")");
            storeFault_.lift();
            // Comes after the lift, so that values still waiting to be written can go through.
            eng::UserDefault::getInstance()->flush();
            return;
        }
        const StoreFault::Kind kinds[] = {StoreFault::Kind::Full, StoreFault::Kind::Locked, StoreFault::Kind::ReadOnly};
        const StoreFault::Kind kind = kinds[pick(3)];
        // If the fault cannot be started, nothing is recorded and no countdown is set.
        if (storeFault_.start(kind)) {
            // The fault is given 5 to 64 actions.
            faultActions_ = 5 + int(pick(60));
            record(std::string("the store refuses writes: ") + StoreFault::name(kind) + " for " +
                   std::to_string(faultActions_) + " actions");
        }
    }

    void hostPush() {
        switch (pick(4)) {
            case 0: {
                std::string powers;
                for (int i = 0; i < 6; ++i) powers += (i ? "," : "") + std::to_string(pick(12));
                const int gold = int(pick(100000));
                record("host pushes powers " + powers + " and gold " + std::to_string(gold));
                HostCallbacks::savePowersAndGoldEgg(powers, gold);
                break;
            }
            case 1:
                record("host pushes the achievement status 3,1,0,2,0,1,4,0,2");
                HostCallbacks::saveAchievementStatus("3,1,0,2,0,1,4,0,2");
                break;
            case 2:
                record("host pushes scores 120,300,,90 for account monkey");
                HostCallbacks::saveScore("monkey", "120,300,,90");
                break;
            default:
                record("host pushes achievements 1,0,2");
                HostCallbacks::saveAchievement("1,0,2");
                break;
        }
        frames(1);
    }

    bool reopen() {
        record("close the store and open it again");
        const std::string what = reopenStore();
        return what.empty() || fail(what);
    }

    bool act() {
        // The countdown goes down by one for each action. When it reaches zero the switch is
        // thrown, and the action rolled below is still played.
        if (faultActions_ > 0 && --faultActions_ == 0) storeFaultStep();
        // The limits below add up, so an action's share is the gap to the limit before it: 34 in
        // 100 for a button, 48 - 34 = 14 for a tap anywhere. Widening one action narrows the next
        // unless the later limits move too.
        const long roll = pick(100);
        if (roll < 34) {
            if (const eng::MenuItem* b = someButton()) {
                const eng::Vec2 c = eng::test::Stage::worldCenter(b);
                tapAt(c, std::string(" on ") + b->typeName() + (b->getName().empty() ? "" : " \"" + b->getName() + "\""));
            } else {
                tapAt(anywhere(), " (no button)");
            }
        } else if (roll < 48) {
            tapAt(anywhere(), "");
        } else if (roll < 58) {
            const eng::Vec2 a = anywhere(), b = anywhere();
            const double s = between(0.1, 0.8);
            record(fmt("drag %.0f %.0f -> ", a.x, a.y) + fmt("%.0f %.0f over %.2f s", b.x, b.y, s));
            stage_.drag(a, b, s);
            // drag() steps the stage itself, so its frames are added here: 0.5 s counts as 30 + 2
            // = 32.
            frames_ += std::max(1, int(std::lround(s * 60))) + 2;
        } else if (roll < 65) {
            const eng::Vec2 p = anywhere();
            const double s = between(0.3, 4);
            record(fmt("hold %.0f %.0f for %.2f s", p.x, p.y, s));
            stage_.touchDown(p);
            wait(s);
            stage_.touchUp(p);
            frames(1);
        } else if (roll < 71) {
            record("back");
            stage_.back();
            frames_ += 2;
        } else if (roll < 81) {
            const double s = between(0.2, 3);
            record(fmt("wait %.2f s", s));
            wait(s);
        } else if (roll < 84) {
            // Two absences in three last up to two minutes, the others between ten minutes and two
            // hours.
            goBackground(pick(3) ? between(1, 120) : between(600, 7200), false);
        } else if (roll < 86) {
            goBackground(between(1, 30), true);
        } else if (roll < 89) {
            // Half the jumps are 1 to 48 hours and half 1 to 10 days; the next line turns half of
            // them backwards.
            const double s = pick(2) ? between(1, 48) * 3600 : between(1, 10) * 86400;
            const double jump = pick(2) ? s : -s;
            record(fmt("the clock jumps %+.0f s", jump));
            jumpClock(jump);
            frames(1);
        } else if (roll < 91) {
            storeFaultStep();
        } else if (roll < 94) {
            const HostAnswer answers[] = {HostAnswer::Prompt, HostAnswer::Late, HostAnswer::Twice, HostAnswer::Never};
            // Stays in force until the next such roll, across episodes as well, because leave()
            // does not reset it.
            gAnswer = answers[pick(4)];
            record(std::string("the host now answers videos and purchases: ") + answerName(gAnswer));
        } else if (roll < 95) {
            hostPush();
        } else if (roll < 97) {
            const eng::Vec2 a = anywhere(), b = anywhere();
            record(fmt("two fingers at %.0f %.0f and ", a.x, a.y) + fmt("%.0f %.0f", b.x, b.y));
            // The ids keep the two fingers apart. Each is lifted with its own id below, so neither
            // is still down when the next action begins.
            stage_.touchDown(a, 0);
            stage_.touchDown(b, 1);
            frames(1);
            stage_.touchMove(a + eng::Vec2(20, 10), 0);
            stage_.touchMove(b - eng::Vec2(10, 20), 1);
            frames(int(between(1, 20)));
            stage_.touchUp(a, 0);
            stage_.touchUp(b, 1);
            frames(1);
        } else if (storeFault_.active() == StoreFault::Kind::None) {
            if (!reopen()) return false;
        } else {
            // With a fault in force the store is not reopened; half a second is played instead, so
            // the run still moves on.
            wait(0.5);
        }
        return check();
    }

    void summary() {
        std::vector<std::string> never;
        for (const open_screens::Entry& e : entries_)
            if (!opened_.count(e.name)) never.push_back(e.name);
        // play() gets here only after its last checks held, so the fixed words about no broken
        // invariant are true, and its closing leave() guarantees that baseline_ is set.
        const long rssEnd = residentKb();
        out_ << "monkey: seed " << o_.seed << ": " << o_.minutes << " simulated minutes, " << actions_
             << " actions, no invariant broken\n";
        out_ << "monkey: screens opened by name: " << opened_.size() << " of " << entries_.size();
        if (!never.empty()) {
            out_ << " (not reached this run:";
            for (const std::string& n : never) out_ << " " << n;
            out_ << ")";
        }
        out_ << "\n";
        out_ << "monkey: mini-games entered through the game zone:";
        for (const ZoneGame& g : kZoneGames)
            out_ << " " << g.name << " " << zoneEntered_[g.name] << " (locked " << zoneLocked_[g.name] << ")";
        out_ << "\n";
        out_ << "monkey: screens and popups reached by play, not there when their episode began (" << reachedByPlay_.size()
             << "):";
        for (const std::string& type : reachedByPlay_) out_ << " " << type;
        out_ << "\n";
        out_ << "monkey: nodes outside the scene after leaving a screen: " << baseline_ << " every time; the scene stack held at most "
             << maxScenes_ << " scenes\n";
        // Stays at -1 when the run ended before its first round of screens was through, and then
        // the line is left out. The change is relative to the first figure: 200 MB growing to 210
        // MB prints as +5.0 %.
        if (rssFirst_ > 0)
            out_ << "monkey: resident memory " << rssFirst_ / 1024 << " MB after " << fmt("%.1f", rssFirstAt_)
                 << " minutes (every screen built once), " << rssEnd / 1024 << " MB at the end ("
                 << fmt("%+.1f %%", 100.0 * double(rssEnd - rssFirst_) / double(rssFirst_)) << ")\n";
        if (heapFirst_ > 0)
            out_ << "monkey: heap in use with a new map as the only scene " << heapFirst_ << " KB then, "
                 << heapAfterLeave_ << " KB at the end\n";
        out_ << std::flush;
    }

    Options o_;
    std::ostream& out_;
    std::ostream& err_;
    // Must stay declared before storeFault_, whose path is built from this stage's temporary
    // directory; members are built in the order of their declaration.
    eng::test::GameStage stage_;
    Frame frame_;
    eng::sys::Rand48 rng_;
    StoreFault storeFault_;
    std::vector<open_screens::Entry> entries_;
    std::deque<std::string> history_;
    std::deque<std::string> logTail_;
    std::set<std::string> opened_;
    std::set<std::string> episodeStart_;    // layers on the screen when the episode began
    std::set<std::string> reachedByPlay_;   // layers that showed up later, by the player's actions
    std::map<std::string, int> zoneEntered_, zoneLocked_;
    std::string screen_ = "the map";
    const open_screens::Entry* current_ = nullptr;  // the entry the episode opened; null on the map
    long frames_ = 0;
    long actions_ = 0;
    // How many ten-minute marks have had their progress line.
    long reported_ = 0;
    long rssFirst_ = -1;
    long heapFirst_ = 0;
    long heapAfterLeave_ = 0;  // with the map as the only scene
    long heapLow_ = -1, heapHigh_ = 0;  // its range since the last progress line
    double rssFirstAt_ = 0;
    // Actions left until storeFaultStep() is called by the countdown; 0 when none is running.
    int faultActions_ = 0;
    std::vector<size_t> order_;  // entries still to open in this round, last first
    int rounds_ = 0;
    size_t maxScenes_ = 0;
    // SIZE_MAX means that no screen has been left yet.
    size_t baseline_ = SIZE_MAX;
};

}  // namespace

// The player lives only for this call, so the log sink is cleared and the store fault lifted
// before the result reaches the caller.
int run(const Options& options, std::ostream& out, std::ostream& err) {
    Player player(options, out, err);
    return player.play();
}

}  // namespace monkey
