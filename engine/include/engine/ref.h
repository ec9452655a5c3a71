#pragma once
// Intrusive reference counting, the frame's release pool, and strong/weak handles.

#include <memory>
#include <utility>
#include <vector>

namespace eng {

/// Base of every engine object. Starts with one reference owned by its creator;
/// `create()` functions hand that reference to the release pool (autorelease).
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refs_; }
    /// Drops one reference; the object is destroyed at once when it was the last.
    void release();
    /// Releases the object when the current release pool drains (end of the frame).
    Ref* autorelease();
    int referenceCount() const { return refs_; }

    /// Shared liveness flag read by weak handles; created on first use.
    const std::shared_ptr<bool>& aliveFlag();

protected:
    Ref() = default;

private:
    int refs_ = 1;
    std::shared_ptr<bool> alive_;
};

/// Objects autoreleased since the last drain; the director drains it at the end of each frame.
class ReleasePool {
public:
    static ReleasePool& instance();
    void add(Ref* r) { objects_.push_back(r); }
    /// Releases every pooled object once (objects pooled while draining are released too).
    void drain();
    size_t size() const { return objects_.size(); }

    /// Releases `r` now, or, inside a callback scope, right after the outermost callback returns,
    /// so a node removed from inside its own (or a descendant's) callback outlives that callback.
    void releaseAfterCallbacks(Ref* r);
    void enterCallback() { ++callbackDepth_; }
    void leaveCallback();

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> deferred_;
    int callbackDepth_ = 0;
};

/// Marks a dispatcher's call into game code (button, action, timer, key handler).
class CallbackScope {
public:
    CallbackScope() { ReleasePool::instance().enterCallback(); }
    ~CallbackScope() { ReleasePool::instance().leaveCallback(); }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
};

/// Strong handle: retains while it holds the object.
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit by design
    Ptr(const Ptr& o) : Ptr(o.p_) {}
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~Ptr() { reset(); }
    Ptr& operator=(const Ptr& o) { Ptr tmp(o); std::swap(p_, tmp.p_); return *this; }
    Ptr& operator=(Ptr&& o) noexcept { if (this != &o) { reset(); p_ = std::exchange(o.p_, nullptr); } return *this; }
    Ptr& operator=(T* p) { Ptr tmp(p); std::swap(p_, tmp.p_); return *this; }
    void reset() { if (p_) { T* p = std::exchange(p_, nullptr); p->release(); } }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }  // NOLINT

private:
    T* p_ = nullptr;
};

/// Weak handle: reads null once the object has been destroyed. Holds no reference.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* p) { *this = p; }  // NOLINT: implicit by design
    Weak& operator=(T* p) {
        p_ = p;
        alive_ = p ? static_cast<Ref*>(p)->aliveFlag() : nullptr;
        return *this;
    }
    T* get() const { return (alive_ && *alive_) ? p_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }  // NOLINT
    void reset() { p_ = nullptr; alive_.reset(); }

private:
    T* p_ = nullptr;
    std::shared_ptr<bool> alive_;
};

/// The create() idiom: constructs T, runs init(args...), autoreleases on success,
/// deletes on failure (so the destructor runs and clears what the constructor set).
template <class T, class... Args>
T* createWith(Args&&... args) {
    T* obj = new T();
    if (obj->init(std::forward<Args>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

}  // namespace eng
