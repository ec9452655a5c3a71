/*
 * Runs the engine's frame and owns the scene stack, next to the current application and the view's
 * design-to-pixel mapping. Scene changes, input and posted tasks are only queued when requested;
 * mainLoop carries them out at fixed points: scene changes, tasks, input, actions, scheduler, node
 * updates, drawing, then the pool drain. A scene therefore never leaves the stack in the middle of
 * a handler. What a callback queues while its own queue is being worked off waits for the next
 * frame. Only the task queue has a lock, so the rest belongs to the thread that calls mainLoop.
 */
#include "engine/director.h"

#include <algorithm>

#include "director_internal.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/sys.h"

namespace eng {

// ---------------------------------------------------------------- application

namespace {
Application* g_application = nullptr;
Application::GLContextAttrs g_glAttrs;
Director* g_director = nullptr;
// Room for this many draw commands stays in the frame's list whatever the frames draw.
constexpr size_t kKeptDrawCommands = 256;
}  // namespace

Application::Application() {
    if (g_application) log("Application: a second application object replaces the first");
    g_application = this;
}

// With two objects alive, destroying the replaced one leaves the newer one registered.
Application::~Application() {
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

void Application::setAnimationInterval(double seconds) { interval_ = seconds; }
void Application::setGLContextAttrs(const GLContextAttrs& attrs) { g_glAttrs = attrs; }
Application::GLContextAttrs Application::getGLContextAttrs() { return g_glAttrs; }

// ---------------------------------------------------------------- view

void View::setDesignResolutionSize(float w, float h) { design_ = Size(w, h); }

// The larger ratio wins, so the design area covers the whole frame and overflows on one axis.
// Design 768x1024 on a 1080x1920 frame gives 1.406 and 1.875, so the scale is 1.875. An unset
// design size gives 1, which also avoids dividing by zero.
float View::getScale() const {
    if (design_.width <= 0 || design_.height <= 0) return 1;
    return std::max(frame_.width / design_.width, frame_.height / design_.height);
}

Size View::getVisibleSize() const {
    float s = getScale();
    return Size(frame_.width / s, frame_.height / s);
}

// The overflow is cut equally on both sides. In the 1080x1920 example 576x1024 of the design is
// visible, so the origin is ((768 - 576) / 2, 0) = (96, 0).
Vec2 View::getVisibleOrigin() const {
    Size v = getVisibleSize();
    return Vec2((design_.width - v.width) / 2, (design_.height - v.height) / 2);
}

// Pixel y grows downward and design y upward, hence the flip. In the same example pixel (0, 0)
// becomes (96, 1024), the top left of the visible area.
Vec2 View::pixelToDesign(Vec2 px) const {
    float s = getScale();
    return Vec2((px.x - (frame_.width - design_.width * s) / 2) / s,
                (frame_.height - px.y - (frame_.height - design_.height * s) / 2) / s);
}

// Exact inverse of pixelToDesign; change the two together or touches report the wrong pixel.
Vec2 View::designToPixel(Vec2 p) const {
    float s = getScale();
    return Vec2(p.x * s + (frame_.width - design_.width * s) / 2,
                frame_.height - (p.y * s + (frame_.height - design_.height * s) / 2));
}

// ---------------------------------------------------------------- director

namespace detail {
// May return null, unlike getInstance, which would create a director.
Director* currentDirector() { return g_director; }
}  // namespace detail

Director::Director() = default;

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

// The pointer is cleared after the delete, so code run by the destructor still finds this
// director. Cleared first, a getInstance call during teardown would create a second one.
void Director::reset() {
    delete g_director;
    g_director = nullptr;
}

Director::~Director() {
    // Tear the scenes down while the services still exist.
    for (SceneOp& op : ops_)
        if (op.scene) op.scene->release();
    // These scenes never reached the stack; only the reference taken when they were queued had to
    // go.
    ops_.clear();
    while (!stack_.empty()) {
        Scene* s = stack_.back();
        stack_.pop_back();
        if (s->isRunning()) s->onExit();
        s->cleanup();
        s->release();
    }
    // Drained before the services are cleared, so pooled objects are destroyed while actions,
    // scheduler and events still work. The second drain below picks up what the clearing itself
    // put into the pool.
    ReleasePool::instance().drain();
    actions_.clear();
    scheduler_.clear();
    events_.clear();
    engineUpdates_.clear();
    ReleasePool::instance().drain();
}

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size(768, 1024); }
Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : getWinSize(); }
Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2(); }
double Director::getAnimationInterval() const {
    Application* app = Application::getInstance();
    return app ? app->getAnimationInterval() : 1.0 / 60.0;
}

// The retain keeps the scene alive until the next frame. That reference then moves to the stack
// with the pointer, and retire or the destructor gives it back.
void Director::runWithScene(Scene* scene) {
    if (!scene) { log("runWithScene: null scene ignored"); return; }
    scene->retain();
    ops_.push_back({SceneOp::Run, scene});
}
void Director::replaceScene(Scene* scene) {
    if (!scene) { log("replaceScene: null scene ignored"); return; }
    scene->retain();
    ops_.push_back({SceneOp::Replace, scene});
}
void Director::pushScene(Scene* scene) {
    if (!scene) { log("pushScene: null scene ignored"); return; }
    scene->retain();
    ops_.push_back({SceneOp::Push, scene});
}
void Director::popScene() { ops_.push_back({SceneOp::Pop, nullptr}); }
void Director::popToRootScene() { ops_.push_back({SceneOp::PopToRoot, nullptr}); }
void Director::end() { ops_.push_back({SceneOp::End, nullptr}); }

Scene* Director::getRunningScene() const { return stack_.empty() ? nullptr : stack_.back(); }

namespace {
// Take the scene off the stack before calling this: the release may destroy it. A covered scene
// has already exited, so it is only cleaned up here.
void retire(Scene* s) {
    // Exited, cleaned up and released: destructors run and static flags clear here.
    if (s->isRunning()) s->onExit();
    s->cleanup();
    s->release();
}
}  // namespace

// Works through the requests in order but enters only the final top. With A on the stack and
// pushes of B and C queued, A exits, C enters, and B is neither entered nor exited.
void Director::applySceneOps() {
    if (ops_.empty()) return;
    // Objects pooled since the last frame (scenes requested from outside a frame among them) let go
    // now, so a scene taken off the stack below is released before the new top is entered.
    ReleasePool::instance().drain();
    const Scene* before = getRunningScene();  // compared only, never used
    std::vector<SceneOp> ops;
    // Requests made by onExit, cleanup or onEnter land in the emptied ops_ and wait for the next
    // frame.
    ops.swap(ops_);
    for (SceneOp& op : ops) {
        switch (op.kind) {
            case SceneOp::Run:
            case SceneOp::Replace:
                if (stack_.empty()) {
                    stack_.push_back(op.scene);
                } else {
                    Scene* old = stack_.back();
                    // The new scene takes the slot first, so getRunningScene already returns it
                    // while the old one exits.
                    stack_.back() = op.scene;
                    retire(old);
                }
                break;
            case SceneOp::Push:
                stack_.push_back(op.scene);  // the covered scene exits below, once the final top is known
                break;
            case SceneOp::Pop:
                if (!stack_.empty()) {
                    Scene* old = stack_.back();
                    stack_.pop_back();
                    retire(old);
                }
                // Without a scene left the director quits for good: startAnimation does nothing
                // once quit_ is set.
                if (stack_.empty()) quit_ = true;
                break;
            case SceneOp::PopToRoot:
                while (stack_.size() > 1) {
                    Scene* old = stack_.back();
                    stack_.pop_back();
                    retire(old);
                }
                break;
            case SceneOp::End:
                while (!stack_.empty()) {
                    Scene* old = stack_.back();
                    stack_.pop_back();
                    retire(old);
                }
                quit_ = true;
                animating_ = false;
                break;
        }
    }
    Scene* top = getRunningScene();
    // Touches claimed in the previous scene are dropped without a cancel to their listeners.
    if (top != before) events_.forgetTouches();
    // A scene covered by this frame's pushes exits without cleanup; one still on top stays entered.
    for (size_t i = 0; i + 1 < stack_.size(); ++i)
        if (stack_[i]->isRunning()) stack_[i]->onExit();
    // Also enters a scene uncovered by a pop, since it exited when it was covered.
    if (top && !top->isRunning()) top->onEnter();
}

// May be called from other threads. An empty function is dropped here because calling it later
// would throw.
void Director::runOnEngineThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(queueMutex_);
    engineQueue_.push_back(std::move(fn));
}

size_t Director::pendingEngineTasks() const {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return engineQueue_.size();
}

void Director::runEngineQueue() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Swapped out under the lock but run without it: a task that posts another would otherwise
        // lock the same mutex twice and hang.
        tasks.swap(engineQueue_);
    }
    for (auto& t : tasks) {
        CallbackScope scope;
        t();
    }
}

// Takes no lock, so call it on the thread that runs mainLoop.
void Director::queueTouch(EventDispatcher::TouchPhase phase, int id, Vec2 designLocation) {
    input_.push_back(InputEvent{false, phase, id, designLocation, 0, false});
}

void Director::queueKey(int keyCode, bool pressed) {
    input_.push_back(InputEvent{true, EventDispatcher::TouchPhase::Began, 0, Vec2(), keyCode, pressed});
}

void Director::deliverInput() {
    std::vector<InputEvent> events;
    events.swap(input_);
    for (const InputEvent& e : events) {
        Scene* scene = getRunningScene();
        Ptr<Scene> hold(scene);
        if (e.isKey) {
            events_.dispatchKey(scene, e.keyCode, e.pressed);
        } else {
            // Events are queued in design units; the pixel position is worked out only at
            // delivery.
            Vec2 px = view_ ? view_->designToPixel(e.location) : e.location;
            events_.dispatchTouch(scene, e.phase, e.id, e.location, px);
        }
    }
}

// A node has one live update; registering again retires the old entry and runs the new one last.
void Director::registerEngineUpdate(Node* node, std::function<void(float)> fn) {
    unregisterEngineUpdate(node);
    engineUpdates_.emplace_back(node, std::move(fn));
}

// Entries are blanked, not erased, because mainLoop may be walking the vector by index. It sweeps
// the blanks after its loop.
void Director::unregisterEngineUpdate(Node* node) {
    for (auto& e : engineUpdates_)
        if (e.first == node) e.first = nullptr;
}

void Director::mainLoop(float dt) {
    if (!animating_) return;
    // The first frame after startAnimation counts as zero time, so the pause does not show up as
    // one big step.
    if (nextDtZero_) {
        dt = 0;
        nextDtZero_ = false;
    }
    dt_ = dt;
    ++frame_;
    scheduler_.setFrame(frame_);
    actions_.setFrame(frame_);
    if (clockFollowsFrames_) sys::advanceClock(dt);

    applySceneOps();  // 1
    runEngineQueue();  // 2
    deliverInput();    // 3
    actions_.update(dt, frame_);   // 4
    scheduler_.tick(dt, frame_);   // 5
    {                              // 6
        // The count is fixed up front, so updates registered by a callback start next frame.
        size_t n = engineUpdates_.size();
        for (size_t i = 0; i < n; ++i) {
            Node* node = engineUpdates_[i].first;
            if (!node || !node->isRunning() || node->isPaused()) continue;
            CallbackScope scope;
            Ptr<Node> hold(node);
            // Run from a copy: the callback may register an update, and the growing vector would
            // move the function being executed.
            auto fn = engineUpdates_[i].second;
            fn(dt);
        }
        engineUpdates_.erase(std::remove_if(engineUpdates_.begin(), engineUpdates_.end(),
                                            [](const auto& e) { return e.first == nullptr; }),
                             engineUpdates_.end());
    }
    lastList_.clear();  // 7
    visitScene(lastList_);
    // A busy screen's frames leave their room in the list; a much smaller frame gives it back, so a
    // quiet screen after a busy one does not hold the busy one's memory all session.
    if (lastList_.commands.capacity() > kKeptDrawCommands && lastList_.commands.capacity() > 4 * lastList_.size())
        lastList_.commands.shrink_to_fit();
    // Called before the drain, while nodes waiting in the pool are still alive.
    if (observer_) observer_(lastList_);
    ReleasePool::instance().drain();  // 8
    actions_.stopActionsOfUnheldNodes();
}

// Appends the running scene's commands, then stamps each with its node's global order once the
// visit is done. Commands without a node keep the globalZ they came with.
void Director::visitScene(DisplayList& list) {
    Scene* s = getRunningScene();
    if (!s) return;
    const size_t first = list.commands.size();
    s->visit(list, Affine::identity(), 255, Color3B::WHITE, false, false);
    for (size_t i = first; i < list.commands.size(); ++i) {
        DrawCommand& cmd = list.commands[i];
        if (cmd.node) cmd.globalZ = cmd.node->getGlobalZOrder();
    }
    list.sortByGlobalZ();
}

// mainLoop then returns at once, so queued scenes, tasks and input wait until startAnimation.
void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() {
    if (quit_) return;
    animating_ = true;
    nextDtZero_ = true;
}

}  // namespace eng
