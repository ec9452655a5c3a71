#pragma once
// Per-frame updates and interval timers on nodes or plain ref-counted targets.
// At most one call per frame with the accumulated real time; no catch-up. The scheduler holds no
// reference to a target (it retains it only during a call); a destroyed target's timers are dropped.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ref.h"

namespace eng {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;

    /// Interval timer on `target` under `key`. Re-scheduling an existing key updates the interval
    /// (and repeat/delay) of the existing timer, keeps its elapsed time and its place in the order.
    /// The first call is never in the current frame. `paused` is the target's state now.
    void schedule(Ref* target, const std::string& key, Callback cb, float interval,
                  unsigned repeat = REPEAT_FOREVER, float delay = 0, bool paused = false);
    void scheduleUpdate(Ref* target, Callback cb, bool paused = false);
    void unschedule(Ref* target, const std::string& key);
    void unscheduleUpdate(Ref* target);
    /// Every timer and the update of the target (never its actions).
    void unscheduleAll(Ref* target);
    bool isScheduled(const Ref* target, const std::string& key) const;
    void setPaused(Ref* target, bool paused);

    /// One frame: per-frame updates, then interval timers, each in registration order.
    void tick(float dt, uint64_t frame);
    /// Current frame number (set by tick), used to keep new timers from firing in their own frame.
    void setFrame(uint64_t frame) { frame_ = frame; }

    size_t timerCount() const;
    /// Keys of a target's live timers, in order (inspectors).
    std::vector<std::string> keysOf(const Ref* target) const;
    void clear();

private:
    struct Entry {
        Ref* target = nullptr;
        std::shared_ptr<bool> alive;  // the target's liveness: a destroyed target's timers are dropped
        std::string key;  // empty for the per-frame update
        Callback cb;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned repeat = REPEAT_FOREVER;
        unsigned runs = 0;
        uint64_t startFrame = 0;
        bool isUpdate = false;
        bool paused = false;
        bool dead = false;
        bool live() const;
    };
    Entry* find(const Ref* target, const std::string& key, bool isUpdate);
    const Entry* find(const Ref* target, const std::string& key, bool isUpdate) const;
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;  // registration order
    uint64_t frame_ = 0;
    int ticking_ = 0;
};

}  // namespace eng
