/*
 * Runs the game from launch to shutdown, in a window or headless, with input from the mouse and
 * keyboard or from a script. run settles the mode and parses the script, then goes through setUp,
 * play and finish. play opens the drawing target, launches the application and picks a loop:
 * scripts and headless runs advance by step with a fixed frame time, the interactive loop calls
 * frame with measured time. Input is queued on the director, so it needs a following frame to take
 * effect. shouldStop gathers the reasons to end, and the loops check it between frames.
 */
#include "runner.h"

#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "drawer.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/jni_bridge.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/store.h"
#include "engine/sys.h"
#include "mixer_audio.h"
#include "picture_cache.h"
#include "scene_tree.h"

namespace fs = std::filesystem;

namespace runner {
namespace {

constexpr float kFrameDt = kFrameSeconds;

// Reads the bytes unchanged. An empty file is a success with empty text; false means that the file
// could not be opened.
bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

eng::Director* director() { return eng::Director::getInstance(); }

// Other buttons give -1, which pumpEvents ignores.
int mouseFinger(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) return 0;
    if (button == SDL_BUTTON_RIGHT) return 1;
    return -1;
}

}  // namespace

// The environment wins over the path built in at compile time, and an empty variable counts as
// unset. The last fallback is relative, so it depends on the working folder.
std::string defaultAssetRoot() {
    if (const char* env = std::getenv("MIRABUDDY_ASSETS"); env && *env) return env;
#ifdef MIRABUDDY_ASSET_ROOT
    return MIRABUDDY_ASSET_ROOT;
#else
    return "assets";
#endif
}

std::string defaultDemoScript() {
#ifdef MIRABUDDY_DEMO_SCRIPT
    return MIRABUDDY_DEMO_SCRIPT;
#else
    return "desktop/scripts/demo.txt";
#endif
}

// Any other SDL_VIDEODRIVER value does not settle the question; the display variables still
// decide. Either of them being non-empty is enough for a window to be tried.
bool noDisplayAvailable() {
    if (const char* driver = std::getenv("SDL_VIDEODRIVER")) {
        if (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) return true;
    }
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (!x || !*x) && (!wayland || !*wayland);
}

// An error from creating the folder is not looked at here, since saving into a missing folder then
// fails and is logged. A null surface takes the same failure path.
bool savePng(SDL_Surface* surface, const std::string& path) {
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (!surface || IMG_SavePNG(surface, path.c_str()) != 0) {
        eng::log("runner: could not write \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

Runner::Runner(Options options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {}

// After a normal run finish has already torn everything down. tearDown clears what it frees, so
// this second call finds nothing left to do.
Runner::~Runner() { tearDown(); }

// ---------------------------------------------------------------- set-up

bool Runner::setUp() {
    // Files: the asset root the user names wins over ours.
    const std::string ours = fs::absolute(defaultAssetRoot()).lexically_normal().string();
    std::vector<std::string> roots;
    if (!options_.assets.empty()) {
        std::error_code ec;
        // A wrong --assets ends the run, while a missing default root is only logged, as the
        // user's own folder may hold what is needed.
        if (!fs::is_directory(options_.assets, ec)) {
            err_ << "mirabuddy: --assets: \"" << options_.assets << "\" is not a folder\n";
            return false;
        }
        roots.push_back(fs::absolute(options_.assets).lexically_normal().string());
    }
    if (!fs::is_directory(ours)) eng::log("runner: the asset root \"%s\" does not exist", ours.c_str());
    roots.push_back(ours);
    eng::FileUtils::getInstance()->setAssetRoots(roots);

    // Settings store: a window without a script plays on the player's store; a script or a
    // headless run gets a fresh one in a temporary folder unless --store names one.
    std::string store = options_.store;
    std::error_code ec;
    if (store.empty() && (headless_ || !options_.script.empty())) {
        std::string tmpl = (fs::temp_directory_path(ec) / "mirabuddy-store-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so tmpl holds the real folder name afterwards.
        if (mkdtemp(tmpl.data())) {
            // A non-empty tempStoreDir_ also marks the store as fresh below and tells finish to
            // delete the folder.
            tempStoreDir_ = tmpl;
            store = tempStoreDir_ + "/UserDefault.sqlite";
        } else {
            err_ << "mirabuddy: cannot make a temporary folder for the store: " << std::strerror(errno) << "\n";
            return false;
        }
    }
    if (store.empty()) store = eng::FileUtils::getInstance()->getWritablePath() + "UserDefault.sqlite";
    store = fs::absolute(store).lexically_normal().string();
    fs::create_directories(fs::path(store).parent_path(), ec);
    if (options_.fresh) {
        // The other suffixes are files that SQLite keeps beside a database. One left behind could
        // be applied to the new database, so they go too, and before the store is opened.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(store + suffix, ec);
    }
    // A --store file that does not exist yet does not count as fresh unless --fresh is given.
    freshStore_ = options_.fresh || !tempStoreDir_.empty();
    eng::UserDefault::open(store);
    return true;
}

// Must come after openTarget, which may switch the run to headless and so change which clock is
// wanted.
void Runner::setUpClock() {
    // Headless and scripted runs keep a fixed clock that frames move (and `away` jumps);
    // a window without either reads the real time.
    fixedClock_ = options_.clock.has_value() || headless_ || !options_.script.empty();
    if (fixedClock_) {
        // Without --clock the fixed clock starts at the present time and from then on moves only
        // when told to.
        eng::sys::setFixedClock(options_.clock ? *options_.clock : double(std::time(nullptr)));
    } else {
        eng::sys::useRealClock();
    }
    // Has to agree with fixedClock_: frame moves the clock by hand only while the director is not
    // animating.
    director()->setClockFollowsFrames(fixedClock_);
    // Without a seed the generator starts as in a new process, so a run plays the same in a test.
    if (options_.seed) {
        eng::sys::srand48(*options_.seed);
    } else {
        eng::sys::setRandomSource({});
    }
}

// Tries an accelerated window, then a window drawn in software, then a plain surface in memory. On
// success renderer_ and drawer_ are set, and exactly one of window_ and surface_ is.
bool Runner::openTarget() {
    const int w = options_.width, h = options_.height;
    if (!headless_) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            eng::log("runner: no window (%s), running headless", SDL_GetError());
            headless_ = true;
        } else {
            sdlStarted_ = true;
            // The frame keeps its size; the window shrinks to fit the desktop.
            SDL_Rect usable{0, 0, w, h};
            float fit = 1;
            // Example: a 768x1024 frame on a 1366x728 desktop gives min(1, 1.78, 688/1024) =
            // 0.671875, so the window opens at 516x688.
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
                fit = std::min({1.0f, float(usable.w) / float(w), float(usable.h - 40) / float(h)});
            // Keeps the scale positive even when the usable height is 40 pixels or less.
            fit = std::max(fit, 0.1f);
            window_ = SDL_CreateWindow("Mirabuddy", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       std::max(1, int(float(w) * fit)), std::max(1, int(float(h) * fit)),
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (window_) {
                renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
                if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            }
            if (!renderer_) {
                eng::log("runner: no window (%s), running headless", SDL_GetError());
                // The error is logged before this call, which could replace SDL's message.
                // sdlStarted_ stays true, so tearDown still shuts down the subsystems.
                if (window_) SDL_DestroyWindow(window_);
                window_ = nullptr;
                headless_ = true;
            } else {
                SDL_RendererInfo info;
                // Asking for vsync does not guarantee it, so the renderer is asked what it really
                // got. pace relies on the answer to decide whether to sleep.
                vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
                // Drawing happens at the frame size; SDL scales it into the window and maps
                // mouse positions back to frame pixels.
                SDL_RenderSetLogicalSize(renderer_, w, h);
                drawer_ = std::make_unique<Drawer>(renderer_);
                drawer_->setPictureCacheDir(defaultPictureCacheDir());
                return true;
            }
        }
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // This renderer draws straight into surface_, which is why a headless shot can save that
    // surface without reading pixels back.
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        err_ << "mirabuddy: no software renderer: " << SDL_GetError() << "\n";
        return false;
    }
    drawer_ = std::make_unique<Drawer>(renderer_, surface_);
    drawer_->setPictureCacheDir(defaultPictureCacheDir());
    return true;
}

// Goes from user to used: each drawer before its renderer, and each renderer before the window or
// surface it draws into. Members are cleared so that a repeated call is harmless.
void Runner::tearDown() {
    shotDrawer_.reset();
    if (shotRenderer_) SDL_DestroyRenderer(shotRenderer_);
    if (shotSurface_) SDL_FreeSurface(shotSurface_);
    shotRenderer_ = nullptr;
    shotSurface_ = nullptr;
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    window_ = nullptr;
    surface_ = nullptr;
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlStarted_ = false;
}

// ---------------------------------------------------------------- the run

bool Runner::loadScript(std::vector<ScriptCommand>& commands) {
    std::string text;
    scriptName_ = options_.script;
    // Only a headless run without --script and --frames gets a script chosen for it. With --frames
    // it just runs that many frames, and a window without a script is left to the player.
    if (scriptName_.empty() && headless_ && !options_.frames) {
        if (!options_.open.empty()) {
            // A look at the opened screen once its opening animations have played.
            std::string shotName = options_.open;
            // The name becomes a file name: --open map=2 produces the script "wait 1.2", "shot
            // map-2" and so the picture map-2.png.
            std::replace(shotName.begin(), shotName.end(), '=', '-');
            text = "wait 1.2\nshot " + shotName + "\n";
            scriptName_ = "(--open " + options_.open + ")";
        } else {
            scriptName_ = defaultDemoScript();
        }
    }
    if (scriptName_.empty()) return true;
    // text is already filled for the --open case, where scriptName_ is a label for messages and
    // not a file.
    if (text.empty() && !readFile(scriptName_, text)) {
        err_ << "mirabuddy: cannot read the script \"" << scriptName_ << "\"\n";
        return false;
    }
    ScriptError error;
    if (!parseScript(text, commands, error)) {
        err_ << "mirabuddy: script " << scriptName_ << ": " << error.describe() << "\n";
        return false;
    }
    return true;
}

int Runner::run(const MakeApplication& makeApplication) {
    // Comes before loadScript, which uses headless_ to decide whether to pick a script.
    headless_ = options_.headless || noDisplayAvailable();
    std::vector<ScriptCommand> commands;
    // Parsed before a store or window exists, so a mistake in the script ends the run without
    // touching either.
    if (!loadScript(commands)) return 1;
    // The played script counts as --script from here on (the store, the clock, the host's pace).
    if (options_.script.empty() && !commands.empty()) options_.script = scriptName_;
    if (!setUp()) return 1;
    if (options_.hostLog) {
        // Callbacks arrive on the host's threads: one line at a time.
        eng::JniBridge::setTrace([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(hostLogMutex_);
            out_ << "host: " << line << "\n" << std::flush;
        });
    }
    const int code = play(makeApplication, commands);
    // Must come before finish, which closes the store and may delete its folder. It also runs when
    // play failed.
    if (options_.dumpStore) dumpStore();
    finish();
    return code;
}

// Returns the exit code. The early returns leave handlers, audio and the director as they are,
// because run calls finish whatever the result.
int Runner::play(const MakeApplication& makeApplication, const std::vector<ScriptCommand>& commands) {
    if (!openTarget()) return 1;
    setUpClock();
    // Sound plays in a window; headless frames run faster than real time and stay silent.
    if (window_) {
        // Without an audio device the game goes on with no backend installed from here.
        // audioInstalled_ lets finish remove only what was set.
        if (auto backend = MixerAudioBackend::open()) {
            eng::AudioEngine::getInstance()->setBackend(std::move(backend));
            audioInstalled_ = true;
        }
    }
    // A dialog would block in the middle of a frame, so the text is queued and frame shows it
    // later. Headless, the printed line is all there is.
    eng::setMessageBoxHandler([this](const std::string& text, const std::string& title) {
        out_ << "message box: " << title << ": " << text << "\n" << std::flush;
        if (window_) messages_.emplace_back(title, text);
    });

    // Runs before the application is made, so that the application finds the prepared values from
    // the start.
    if (freshStore_ && prepareFreshStore_) prepareFreshStore_();
    eng::Application* app = makeApplication ? makeApplication() : nullptr;
    if (!app) {
        err_ << "mirabuddy: there is no application to run\n";
        return 1;
    }
    app->initGLContextAttrs();
    auto view = std::make_unique<eng::View>("Mirabuddy", eng::Size(float(options_.width), float(options_.height)));
    // The design size stays 768x1024 whatever --size says, so script coordinates hold at each
    // frame size.
    view->setDesignResolutionSize(768, 1024);
    director()->setOpenGLView(std::move(view));
    // A window shows every frame. Headless, no one looks at the frames between shots: a shot
    // draws the last frame's display list (every frame still runs its visit).
    if (window_) {
        director()->setFrameObserver([this](const eng::DisplayList& list) {
            drawer_->drawFrame(list, *director()->getOpenGLView());
            SDL_RenderPresent(renderer_);
        });
    }
    if (!app->applicationDidFinishLaunching()) {
        err_ << "mirabuddy: the application did not start\n";
        return 1;
    }

    int code = 0;
    // This frame counts towards the limit: with --frames 1 nothing runs after it.
    step(0);  // the launch frame: the first scene is entered and drawn
    if (afterLaunch_) {
        std::string error;
        if (!afterLaunch_(error)) {
            err_ << "mirabuddy: " << error << "\n";
            return 1;
        }
    }
    if (!options_.script.empty()) {
        if (!runScript(commands)) code = 1;
        // In a window the game stays open for the player once the script ends, unless it was
        // stopped. A script that failed keeps its exit code of 1 until then.
        if (!headless_ && !stop_) runInteractive();
    } else if (headless_) {
        runHeadlessFrames();
    } else {
        runInteractive();
    }
    return code;
}

// The order matters. Handlers that capture this object go first, then the director and the
// released objects, then the store, and last the SDL objects. The temporary folder is removed only
// after the store in it has been closed.
void Runner::finish() {
    if (options_.hostLog) eng::JniBridge::setTrace({});
    eng::setMessageBoxHandler({});
    if (audioInstalled_) eng::AudioEngine::getInstance()->setBackend(nullptr);
    audioInstalled_ = false;
    director()->setFrameObserver({});
    eng::Director::reset();
    eng::ReleasePool::instance().drain();
    eng::UserDefault::close();
    tearDown();
    if (!tempStoreDir_.empty()) {
        std::error_code ec;
        fs::remove_all(tempStoreDir_, ec);
        tempStoreDir_.clear();
    }
}

// frames_ counts frames spent in the background too, so --frames also ends a run that is not
// animating.
bool Runner::shouldStop() const {
    return stop_ || director()->isQuitRequested() || (options_.frames && long(frames_) >= *options_.frames);
}

// Runs one frame of a fixed length and returns false once the run should end. It checks again
// after the frame, so a caller learns at once that this frame asked to quit or reached the limit.
// A dt of 0 does not sleep.
bool Runner::step(float dt) {
    if (shouldStop()) return false;
    const Uint64 start = SDL_GetPerformanceCounter();
    if (window_) pumpEvents();
    // pumpEvents may just have seen the window close; in that case no further frame runs.
    if (stop_) return false;
    frame(dt);
    if (window_) pace(start, dt);
    return !shouldStop();
}

void Runner::frame(float dt) {
    if (director()->isAnimating()) {
        director()->mainLoop(dt);
    } else if (fixedClock_) {
        // No frames run in the background, but the wall clock goes on.
        eng::sys::advanceClock(dt);
    }
    ++frames_;
    // Message boxes asked for during the frame show after it (the box waits for the user).
    while (window_ && !messages_.empty()) {
        const auto [title, text] = messages_.front();
        // Taken off the queue before the box opens; title and text are copies, so they outlive the
        // erased entry.
        messages_.erase(messages_.begin());
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window_);
    }
}

void Runner::pace(uint64_t frameStart, double interval) {
    // Vsync paces presented frames; otherwise (or in the background, when nothing is presented)
    // sleep out the rest of the interval.
    if (vsync_ && director()->isAnimating()) return;
    const double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency());
    // The cast drops fractions of a millisecond: with a 16.67 ms interval and 4 ms spent, it
    // sleeps 12 ms. A frame that took longer than the interval is followed by the next one without
    // a pause.
    if (spent < interval) SDL_Delay(Uint32((interval - spent) * 1000));
}

// False means that the run is ending. runScript may ignore it, because it checks shouldStop before
// each command.
bool Runner::stepFrames(double seconds) {
    const int n = framesFor(seconds);
    for (int i = 0; i < n; ++i)
        if (!step(kFrameDt)) return false;
    return true;
}

// With no window there are no events to read and no pacing, so this ends only through a quit
// request or the --frames limit.
void Runner::runHeadlessFrames() {
    while (step(kFrameDt)) {
    }
}

// Each frame gets the real time since the previous round began, including the sleep in pace, so
// the game keeps its speed when frames are slow. The first dt is close to 0.
void Runner::runInteractive() {
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    while (!shouldStop()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = float(double(now - last) / freq);
        last = now;
        pumpEvents();
        if (stop_) break;
        frame(dt);
        pace(now, director()->getAnimationInterval());
    }
}

void Runner::pumpEvents() {
    SDL_Event e;
    eng::View* view = director()->getOpenGLView();
    // SDL has already mapped mouse positions to frame pixels through the logical size; this takes
    // them on to design units.
    auto design = [view](int x, int y) { return view->pixelToDesign(eng::Vec2(float(x), float(y))); };
    using Phase = eng::EventDispatcher::TouchPhase;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                stop_ = true;
                break;
            case SDL_WINDOWEVENT:
                // minimised_ pairs the two transitions: a repeated event does not enter the
                // background twice, and the event for the window first being shown is not taken
                // for a return.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
                    minimised_ = true;
                    enterBackground();
                } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                           minimised_) {
                    minimised_ = false;
                    enterForeground();
                } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    stop_ = true;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Left button = finger 0, right button = finger 1 (a second finger at once).
                const int finger = mouseFinger(e.button.button);
                // SDL also reports touches as mouse events under this id; those are skipped.
                if (finger < 0 || e.button.which == SDL_TOUCH_MOUSEID) break;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // Drops a press of a finger already down and a release of one that is not. The
                // second happens when a button is held while the window is minimised:
                // cancelFingers forgets the finger, and the later release has nothing to end.
                if (down == (fingers_.count(finger) > 0)) break;
                touch(down ? Phase::Began : Phase::Ended, finger, design(e.button.x, e.button.y));
                break;
            }
            case SDL_MOUSEMOTION:
                // There is one pointer, so when both buttons are held both fingers move together.
                for (int finger : {0, 1})
                    if (fingers_.count(finger)) touch(Phase::Moved, finger, design(e.motion.x, e.motion.y));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Holding the key down makes SDL repeat it; skipping repeats leaves one press and
                // one release for the game.
                if (!e.key.repeat &&
                    (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                     e.key.keysym.sym == SDLK_AC_BACK))
                    director()->queueKey(eng::KEY_BACK, e.type == SDL_KEYDOWN);
                break;
            default:
                break;
        }
    }
}

// The one way to begin, move or end a finger. fingers_ has to mirror what was queued, since
// pumpEvents filters by it and cancelFingers takes the last positions from it.
void Runner::touch(eng::EventDispatcher::TouchPhase phase, int finger, eng::Vec2 at) {
    using Phase = eng::EventDispatcher::TouchPhase;
    director()->queueTouch(phase, finger, at);
    if (phase == Phase::Began || phase == Phase::Moved) {
        fingers_[finger] = at;
    } else {
        fingers_.erase(finger);
    }
}

void Runner::cancelFingers() {
    const auto down = std::move(fingers_);
    // A moved-from map is valid but its contents are unspecified, so clearing it makes sure that
    // no finger remains.
    fingers_.clear();
    for (const auto& [finger, at] : down) director()->queueTouch(eng::EventDispatcher::TouchPhase::Cancelled, finger, at);
}

void Runner::enterBackground() {
    // Leaving the screen cancels the fingers that are down; the cancel arrives with the next frame.
    cancelFingers();
    // The application is told before the flush, so what it writes to the store on leaving is
    // flushed as well.
    if (eng::Application* app = eng::Application::getInstance()) app->applicationDidEnterBackground();
    director()->stopAnimation();
    // As the platform does when the app leaves the screen: writes the store may still hold land now.
    eng::UserDefault::getInstance()->flush();
}

// Mirrors enterBackground: the application is told first, then frames start again. Until then
// frame only moves a fixed clock.
void Runner::enterForeground() {
    if (eng::Application* app = eng::Application::getInstance()) app->applicationWillEnterForeground();
    director()->startAnimation();
}

// ---------------------------------------------------------------- scripts

bool Runner::runScript(const std::vector<ScriptCommand>& commands) {
    using Kind = ScriptCommand::Kind;
    using Phase = eng::EventDispatcher::TouchPhase;
    for (const ScriptCommand& c : commands) {
        // Reaching the --frames limit or closing the window ends the script early but is not a
        // failure, hence true.
        if (shouldStop()) return true;
        switch (c.kind) {
            case Kind::Wait:
                stepFrames(c.seconds);
                break;
            case Kind::Tap:
                // Press and release go into separate frames, so the game sees the finger down for
                // a whole frame.
                touch(Phase::Began, 0, c.from);
                step(kFrameDt);
                touch(Phase::Ended, 0, c.from);
                step(kFrameDt);
                break;
            case Kind::Hold:
                touch(Phase::Began, 0, c.from);
                step(kFrameDt);
                stepFrames(c.seconds);
                touch(Phase::Ended, 0, c.from);
                step(kFrameDt);
                break;
            case Kind::Drag: {
                touch(Phase::Began, 0, c.from);
                step(kFrameDt);
                // At least one move is sent, so even a drag of 0 seconds reaches its target before
                // the release.
                const int n = std::max(1, framesFor(c.seconds));
                for (int i = 1; i <= n; ++i) {
                    // Moves in equal parts and ends exactly on the target: from x 100 to 300 in 4
                    // frames it visits 150, 200, 250 and 300.
                    touch(Phase::Moved, 0, c.from + (c.to - c.from) * (float(i) / float(n)));
                    step(kFrameDt);
                }
                touch(Phase::Ended, 0, c.to);
                step(kFrameDt);
                break;
            }
            case Kind::Down:
            case Kind::Move:
            case Kind::Up:
                // Up to ten fingers may be down across commands; each command takes one frame, so
                // fingers put down one after the other start a frame apart.
                touch(c.kind == Kind::Down ? Phase::Began : c.kind == Kind::Move ? Phase::Moved : Phase::Ended,
                      c.finger, c.from);
                step(kFrameDt);
                break;
            case Kind::Cancel:
                cancelFingers();
                step(kFrameDt);
                break;
            case Kind::Back:
                director()->queueKey(eng::KEY_BACK, true);
                step(kFrameDt);
                director()->queueKey(eng::KEY_BACK, false);
                step(kFrameDt);
                break;
            case Kind::Shot:
                // Takes no frame of its own: it pictures the last frame that ran. A failed shot
                // ends the script, as later ones would likely be missing too.
                if (!shot(c.name)) {
                    err_ << "mirabuddy: script " << scriptName_ << ": line " << c.line << ": could not write "
                         << c.name << ".png\n";
                    return false;
                }
                break;
            case Kind::Tree:
                out_ << sceneTree(director()->getRunningScene()) << std::flush;
                break;
            case Kind::Background:
                // No frame runs here. A following wait then moves only the clock, until the
                // foreground command.
                enterBackground();
                break;
            case Kind::Foreground:
                enterForeground();
                break;
            case Kind::Away:
                // Moves the clock without running frames, so the game finds the time gone by at
                // its next frame.
                eng::sys::advanceClock(c.seconds);
                break;
            case Kind::Store:
                eng::UserDefault::getInstance()->setIntegerForKey(c.name, c.value);
                break;
            case Kind::Quit:
                stop_ = true;
                return true;
        }
    }
    return true;
}

// Draws the director's last display list at the frame size and saves it as a PNG under the shots
// folder. It returns false when there is nothing to draw with or the file cannot be written.
bool Runner::shot(const std::string& name) {
    const std::string path = (fs::path(options_.shotsDir) / (name + ".png")).string();
    SDL_Surface* target = surface_;
    Drawer* drawer = drawer_.get();
    if (!target) {
        // A window shows a scaled frame: draw the last frame again at the frame size.
        if (!shotSurface_) {
            // Made at the first shot and kept for the later ones. Each step needs the one before,
            // so a failure leaves shotDrawer_ null and the check below reports it.
            shotSurface_ = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
            if (shotSurface_) shotRenderer_ = SDL_CreateSoftwareRenderer(shotSurface_);
            if (shotRenderer_) shotDrawer_ = std::make_unique<Drawer>(shotRenderer_, shotSurface_);
            if (shotDrawer_) shotDrawer_->setPictureCacheDir(defaultPictureCacheDir());
        }
        target = shotSurface_;
        drawer = shotDrawer_.get();
    }
    if (!drawer) return false;
    // Headless, this is the only drawing that happens; in a window it repeats the frame in
    // software without touching the screen.
    drawer->drawFrame(director()->getLastDisplayList(), *director()->getOpenGLView());
    if (!savePng(target, path)) return false;
    std::error_code ec;
    out_ << "shot: " << fs::absolute(path, ec).lexically_normal().string() << "\n" << std::flush;
    return true;
}

// Reads through the open store, so it has to run before finish closes it.
void Runner::dumpStore() {
    for (const auto& [key, value] : eng::UserDefault::getInstance()->allValues()) out_ << key << "=" << value << "\n";
    out_ << std::flush;
}

}  // namespace runner
