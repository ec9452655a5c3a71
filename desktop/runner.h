#pragma once
// The desktop platform: a window (or a headless software surface) that draws every frame's display
// list, feeds the mouse and keys to the director, and plays scripts.

#include <SDL.h>

#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/director.h"
#include "options.h"
#include "script.h"

namespace runner {

class Drawer;

/// The generated placeholder assets: $MIRABUDDY_ASSETS when set, else the build's asset root.
std::string defaultAssetRoot();

/// The demo tour that a headless run without a script plays.
std::string defaultDemoScript();

/// True when no window can be shown: SDL_VIDEODRIVER is offscreen or dummy, or neither
/// DISPLAY nor WAYLAND_DISPLAY is set.
bool noDisplayAvailable();

/// Writes the target's pixels as a PNG, creating the folder; false (logged) on failure.
bool savePng(SDL_Surface* surface, const std::string& path);

class Runner {
public:
    /// Makes (or finds) the application object. Called once the store, files and clock are set up
    /// and before the view exists; null ends the run.
    using MakeApplication = std::function<eng::Application*()>;

    explicit Runner(Options options, std::ostream& out = std::cout, std::ostream& err = std::cerr);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    /// The whole run, from setting up to the store dump; returns the exit code
    /// (0 done, 1 a script or start-up error).
    int run(const MakeApplication& makeApplication);

    /// Called once the launch frame has run (the first scene entered); false with `error` set
    /// ends the run with code 1.
    void setAfterLaunch(std::function<bool(std::string& error)> hook) { afterLaunch_ = std::move(hook); }
    /// Called once the store is open and before the application is made, only when the store is
    /// fresh (a temporary one, or --fresh).
    void setPrepareFreshStore(std::function<void()> hook) { prepareFreshStore_ = std::move(hook); }

    bool isHeadless() const { return headless_; }
    /// The options as the run uses them: once the run has started, `script` names the script it
    /// plays (the demo tour of a headless run, say).
    const Options& options() const { return options_; }
    uint64_t framesRun() const { return frames_; }

private:
    bool setUp();
    /// Which script the run plays: --script, else for a headless run without --frames the demo
    /// tour, or with --open a look at the opened screen. False (reported) when it cannot be read.
    bool loadScript(std::vector<ScriptCommand>& commands);
    void setUpClock();
    /// From opening the target to the end of the script or the window.
    int play(const MakeApplication& makeApplication, const std::vector<ScriptCommand>& commands);
    /// Detaches the runner from the engine and closes the store and the target.
    void finish();
    bool openTarget();
    void tearDown();
    /// One frame of dt; false once the run should stop (frame limit, quit, window closed).
    bool step(float dt);
    bool stepFrames(double seconds);
    /// The frame itself: the director's frame, or in the background only the clock moves.
    void frame(float dt);
    void pace(uint64_t frameStart, double interval);
    void pumpEvents();
    /// Queues a touch for the next frame and keeps track of the fingers that are down.
    void touch(eng::EventDispatcher::TouchPhase phase, int finger, eng::Vec2 at);
    /// The platform cancels every finger that is down (at its last place).
    void cancelFingers();
    bool runScript(const std::vector<ScriptCommand>& commands);
    void runInteractive();
    void runHeadlessFrames();
    void enterBackground();
    void enterForeground();
    bool shot(const std::string& name);
    void dumpStore();
    bool shouldStop() const;

    Options options_;
    std::ostream& out_;
    std::ostream& err_;
    bool headless_ = false;
    bool fixedClock_ = false;
    bool stop_ = false;
    bool minimised_ = false;
    // Fingers down, by id, at their last place: a script's, or the mouse buttons (left 0, right 1).
    std::map<int, eng::Vec2> fingers_;
    uint64_t frames_ = 0;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    bool vsync_ = false;
    std::unique_ptr<Drawer> drawer_;
    // Screenshots in a window are drawn again at the frame size into this software target.
    SDL_Surface* shotSurface_ = nullptr;
    SDL_Renderer* shotRenderer_ = nullptr;
    std::unique_ptr<Drawer> shotDrawer_;
    bool sdlStarted_ = false;
    bool audioInstalled_ = false;
    std::vector<std::pair<std::string, std::string>> messages_;  // title, text
    std::function<bool(std::string& error)> afterLaunch_;
    std::function<void()> prepareFreshStore_;
    bool freshStore_ = false;
    std::string tempStoreDir_;  // removed at the end of the run
    std::string scriptName_;    // the script file for messages
    std::mutex hostLogMutex_;
};

}  // namespace runner
