#pragma once
// The test stage: a headless director at a chosen frame size with a fixed clock, stepped frames,
// synthetic input queued for the next frame, node finders, an inspector and log capture.

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/store.h"

namespace eng::test {

struct StageOptions {
    Size frame{768, 1024};
    /// Fixed wall clock at start ("YYYY-MM-DD HH:MM:SS", UTC).
    std::string clock = "2026-01-01 12:00:00";
    /// Capture log lines (and keep them off stderr).
    bool captureLog = true;
    /// Use the generated placeholder assets as the asset root (else a fresh empty temp folder).
    bool assets = false;
};

class Stage {
public:
    explicit Stage(StageOptions options = {});
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    Director* director() const { return Director::getInstance(); }
    /// The fresh settings store of this stage (a database in the stage's temp folder).
    UserDefault* store() const { return UserDefault::getInstance(); }
    /// The stage's own temp folder (the writable path; removed with the stage).
    const std::string& tempDir() const { return temp_; }
    /// The generated placeholder asset root.
    static std::string assetRoot();
    Scene* scene() const { return Director::getInstance()->getRunningScene(); }

    // ---- clock ----
    static double parseClock(const std::string& text);
    void setClock(const std::string& text);
    /// Moves the wall clock with no frames (time spent outside the app).
    void away(double seconds) { sys::advanceClock(seconds); }
    double now() const { return sys::now(); }

    // ---- frames ----
    static constexpr float kDt = 1.0f / 60.0f;
    void step(int frames = 1, float dt = kDt);
    /// Steps whole frames of dt until `seconds` have passed (rounded to the nearest frame).
    void advance(double seconds, float dt = kDt);
    /// Runs the scene as the first scene (or replaces) and steps one frame so it is entered.
    void run(Scene* scene);
    /// Stops the frames and flushes the store, as the platform does when the app leaves the screen.
    void background();
    void foreground();

    // ---- input (queued for the next frame's input step) ----
    void touchDown(Vec2 p, int id = 0);
    void touchMove(Vec2 p, int id = 0);
    void touchUp(Vec2 p, int id = 0);
    void touchCancel(Vec2 p, int id = 0);
    /// Down, a frame, up, a frame.
    void tap(Vec2 p, int id = 0);
    /// Taps the world centre of a node (a menu item, a button) through the real dispatch.
    void tapNode(const Node* node);
    /// Down at `from`, moves over `seconds` in frames, up at `to`.
    void drag(Vec2 from, Vec2 to, double seconds = 0.2, int id = 0);
    /// Press and release of a key code (default back), one frame each.
    void key(int code = KEY_BACK);
    void back() { key(KEY_BACK); }

    // ---- finding nodes ----
    Node* findByTag(int tag, const Node* root = nullptr) const;
    Node* findByName(const std::string& name, const Node* root = nullptr) const;
    Node* find(const std::function<bool(const Node*)>& pred, const Node* root = nullptr) const;
    std::vector<Node*> findAll(const std::function<bool(const Node*)>& pred, const Node* root = nullptr) const;
    template <class T>
    T* findType(const Node* root = nullptr) const {
        return static_cast<T*>(find([](const Node* n) { return dynamic_cast<const T*>(n) != nullptr; }, root));
    }
    template <class T>
    std::vector<T*> findAllType(const Node* root = nullptr) const {
        std::vector<T*> out;
        for (Node* n : findAll([](const Node* x) { return dynamic_cast<const T*>(x) != nullptr; }, root))
            out.push_back(static_cast<T*>(n));
        return out;
    }
    /// World centre of a node's content rect.
    static Vec2 worldCenter(const Node* node);
    /// One line per node: type, tag, name, position, size, visible, extra (text, picture).
    std::string dump(const Node* root = nullptr) const;
    /// A one-line inspection of a node (geometry, visibility, opacity, z, actions, timers).
    static std::string inspect(const Node* node);

    // ---- log ----
    const std::vector<std::string>& logLines() const { return logs_; }
    bool logged(const std::string& text) const;
    size_t countLogged(const std::string& text) const;
    void clearLog() { logs_.clear(); }

private:
    StageOptions options_;
    std::string temp_;
    std::vector<std::string> logs_;
};

}  // namespace eng::test
