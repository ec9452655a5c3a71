#pragma once
// The application object, the view with its design resolution (no-border policy), the frame loop
// and the deferred scene stack.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/base.h"
#include "engine/display.h"
#include "engine/event.h"
#include "engine/scheduler.h"

namespace eng {

class Node;
class Scene;

/// The one application object; registered by its constructor.
class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();
    /// Called once the view exists; returning false ends the run.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    /// Asked before the view is made: r, g, b, a, depth, stencil bits.
    virtual void initGLContextAttrs() {}
    /// Frame interval in seconds (the device paces to it).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return interval_; }

    struct GLContextAttrs { int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8; };
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

private:
    double interval_ = 1.0 / 60.0;
};

/// The frame and the design resolution. Only the no-border policy exists.
class View {
public:
    View(const std::string& title, Size frameSize) : title_(title), frame_(frameSize) {}
    const std::string& getTitle() const { return title_; }
    Size getFrameSize() const { return frame_; }
    void setFrameSize(Size s) { frame_ = s; }
    /// scale = max(frameW / designW, frameH / designH): the design area covers the frame.
    void setDesignResolutionSize(float w, float h);
    Size getDesignResolutionSize() const { return design_; }
    float getScale() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    /// Top-left frame pixel -> design units.
    Vec2 pixelToDesign(Vec2 px) const;
    /// Design units -> top-left frame pixel.
    Vec2 designToPixel(Vec2 p) const;

private:
    std::string title_;
    Size frame_;
    Size design_{768, 1024};
};

class Director {
public:
    static Director* getInstance();
    /// Destroys the director's state (scenes, timers, actions, listeners); tests call it between cases.
    static void reset();

    // ---- view ----
    View* getOpenGLView() const { return view_.get(); }
    void setOpenGLView(std::unique_ptr<View> view) { view_ = std::move(view); }
    /// The design size (the window size screens lay out with).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // ---- scenes (all deferred to the next frame boundary) ----
    // Requests of one frame apply in order at the boundary: scenes taken off the stack are released
    // (the release pool drains first), then only the final top scene is entered; a scene that ends
    // up on top again (a push and a pop) is left entered.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    /// At the boundary: exit and release all scenes, stop the loop, set "quit requested".
    void end();
    /// The top scene as last applied; null before the first.
    Scene* getRunningScene() const;
    size_t getSceneCount() const { return stack_.size(); }
    bool isQuitRequested() const { return quit_; }

    // ---- frame loop ----
    /// One frame with the measured dt (replaced by 0 for the first frame after a start).
    void mainLoop(float dt);
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    /// When on, each frame moves a fixed wall clock by its dt (headless runs and tests).
    void setClockFollowsFrames(bool on) { clockFollowsFrames_ = on; }
    uint64_t getFrameCount() const { return frame_; }
    float getDeltaTime() const { return dt_; }
    double getAnimationInterval() const;

    // ---- input (queued for the next frame's input step) ----
    void queueTouch(EventDispatcher::TouchPhase phase, int id, Vec2 designLocation);
    void queueKey(int keyCode, bool pressed);

    // ---- engine-thread queue (thread-safe; drained at step 2 of each frame) ----
    void runOnEngineThread(std::function<void()> fn);
    size_t pendingEngineTasks() const;

    // ---- services ----
    /// Step 6 of the frame (particles, skeleton tracks): called for running, unpaused nodes.
    void registerEngineUpdate(Node* node, std::function<void(float)> fn);
    void unregisterEngineUpdate(Node* node);

    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &actions_; }
    EventDispatcher* getEventDispatcher() { return &events_; }

    /// Visits the running scene into `list` (step 7), ordered by global z; the runner draws it.
    void visitScene(DisplayList& list);
    /// The display list of the last frame.
    const DisplayList& getLastDisplayList() const { return lastList_; }
    /// Called after each frame's visit with its display list (the runner draws here).
    void setFrameObserver(std::function<void(const DisplayList&)> fn) { observer_ = std::move(fn); }

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;
    ~Director();

private:
    Director();
    struct SceneOp {
        enum Kind { Run, Replace, Push, Pop, PopToRoot, End } kind;
        Scene* scene;  // retained while pending
    };
    struct InputEvent {
        bool isKey;
        EventDispatcher::TouchPhase phase;
        int id;
        Vec2 location;
        int keyCode;
        bool pressed;
    };
    void applySceneOps();
    void runEngineQueue();
    void deliverInput();
    void enterTop(Scene* previousTop);

    std::unique_ptr<View> view_;
    std::vector<Scene*> stack_;  // retained
    std::vector<SceneOp> ops_;
    std::vector<InputEvent> input_;
    mutable std::mutex queueMutex_;
    std::vector<std::function<void()>> engineQueue_;
    std::vector<std::pair<Node*, std::function<void(float)>>> engineUpdates_;
    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;
    DisplayList lastList_;
    std::function<void(const DisplayList&)> observer_;
    uint64_t frame_ = 0;
    float dt_ = 0;
    bool animating_ = true;
    bool nextDtZero_ = true;
    bool quit_ = false;
    bool clockFollowsFrames_ = false;
};

}  // namespace eng
