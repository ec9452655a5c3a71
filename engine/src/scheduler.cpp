#include "engine/scheduler.h"

#include <algorithm>

namespace eng {
namespace {
// Frame times are sums of float dts; a timer due at its interval must not miss by a rounding error.
constexpr double kEpsilon = 1e-6;
}

bool Scheduler::Entry::live() const { return !dead && *alive; }

Scheduler::Entry* Scheduler::find(const Ref* target, const std::string& key, bool isUpdate) {
    for (auto& e : entries_)
        if (e->live() && e->target == target && e->isUpdate == isUpdate && (isUpdate || e->key == key)) return e.get();
    return nullptr;
}

const Scheduler::Entry* Scheduler::find(const Ref* target, const std::string& key, bool isUpdate) const {
    return const_cast<Scheduler*>(this)->find(target, key, isUpdate);
}

void Scheduler::schedule(Ref* target, const std::string& key, Callback cb, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (!target || !cb) return;
    if (Entry* e = find(target, key, false)) {
        // Re-scheduling updates the existing timer and keeps its elapsed time and place.
        e->interval = interval;
        e->repeat = repeat;
        e->delay = delay;
        e->cb = std::move(cb);
        return;
    }
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->alive = target->aliveFlag();
    e->key = key;
    e->cb = std::move(cb);
    e->interval = interval < 0 ? 0 : interval;
    e->delay = delay < 0 ? 0 : delay;
    e->repeat = repeat;
    e->startFrame = frame_;
    e->paused = paused;
    entries_.push_back(std::move(e));
}

void Scheduler::scheduleUpdate(Ref* target, Callback cb, bool paused) {
    if (!target || !cb || find(target, {}, true)) return;
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->alive = target->aliveFlag();
    e->cb = std::move(cb);
    e->isUpdate = true;
    e->startFrame = frame_;
    e->paused = paused;
    entries_.push_back(std::move(e));
}

void Scheduler::unschedule(Ref* target, const std::string& key) {
    if (Entry* e = find(target, key, false)) e->dead = true;
    if (!ticking_) compact();
}

void Scheduler::unscheduleUpdate(Ref* target) {
    if (Entry* e = find(target, {}, true)) e->dead = true;
    if (!ticking_) compact();
}

void Scheduler::unscheduleAll(Ref* target) {
    for (auto& e : entries_)
        if (e->live() && e->target == target) e->dead = true;
    if (!ticking_) compact();
}

bool Scheduler::isScheduled(const Ref* target, const std::string& key) const {
    return find(target, key, false) != nullptr;
}

void Scheduler::setPaused(Ref* target, bool paused) {
    for (auto& e : entries_) {
        if (e->target != target || !e->live() || e->paused == paused) continue;
        e->paused = paused;
        // Time counts from the frame after the target resumes.
        if (!paused) e->startFrame = frame_;
    }
}

void Scheduler::tick(float dt, uint64_t frame) {
    frame_ = frame;
    ++ticking_;
    // Per-frame updates first, then interval timers, each in registration order.
    for (int pass = 0; pass < 2; ++pass) {
        const bool updates = pass == 0;
        const size_t n = entries_.size();  // timers added during this tick wait for the next frame
        for (size_t i = 0; i < n; ++i) {
            Entry* e = entries_[i].get();
            if (!*e->alive) e->dead = true;  // a plain target destroyed since the last frame
            if (e->dead || e->paused || e->isUpdate != updates || e->startFrame >= frame) continue;
            if (updates) {
                CallbackScope scope;
                Ptr<Ref> hold(e->target);
                Callback cb = e->cb;
                cb(dt);
                continue;
            }
            e->elapsed += dt;
            // The first call waits for the delay when one is given, later calls for the interval.
            const double due = (e->runs == 0 && e->delay > 0) ? e->delay : e->interval;
            if (e->elapsed + kEpsilon < due) continue;
            const float acc = float(e->elapsed);
            e->elapsed = 0;
            e->runs++;
            const bool last = e->repeat != REPEAT_FOREVER && e->runs > e->repeat;
            if (last) e->dead = true;
            CallbackScope scope;
            Ptr<Ref> hold(e->target);
            Callback cb = e->cb;
            cb(acc);
        }
    }
    --ticking_;
    if (!ticking_) compact();
}

void Scheduler::compact() {
    auto isGone = [](const std::unique_ptr<Entry>& e) { return !e->live(); };
    auto first = std::find_if(entries_.begin(), entries_.end(), isGone);
    if (first == entries_.end()) return;
    // Take the spent timers out first, then destroy them: a callback's captures may hold the last
    // reference to a node whose destructor unschedules (and so compacts) again.
    std::vector<std::unique_ptr<Entry>> gone;
    auto out = first;
    for (auto it = first; it != entries_.end(); ++it) {
        if (isGone(*it)) gone.push_back(std::move(*it));
        else *out++ = std::move(*it);
    }
    entries_.erase(out, entries_.end());
    gone.clear();
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (auto& e : entries_)
        if (e->live()) ++n;
    return n;
}

std::vector<std::string> Scheduler::keysOf(const Ref* target) const {
    std::vector<std::string> keys;
    for (auto& e : entries_)
        if (e->live() && e->target == target) keys.push_back(e->isUpdate ? "update" : e->key);
    return keys;
}

void Scheduler::clear() {
    // Destroying callbacks may unschedule again: the list is empty by then.
    while (!entries_.empty()) {
        auto all = std::move(entries_);
        entries_.clear();
    }
}

}  // namespace eng
