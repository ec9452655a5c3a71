#pragma once
// Touches and keys: one-by-one touch listeners with claim and swallow, keyboard listeners
// delivered to every listener front-most first, and the dispatcher that orders them.

#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/base.h"
#include "engine/ref.h"

namespace eng {

class Node;

class Touch : public Ref {
public:
    Touch() = default;
    int getId() const { return id_; }
    /// Design units.
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    /// View pixels, top-left origin.
    Vec2 getLocationInView() const { return pixel_; }

    void setTouchInfo(int id, Vec2 location, Vec2 pixel);
    void begin(int id, Vec2 location, Vec2 pixel);

private:
    int id_ = 0;
    Vec2 location_, previous_, start_, pixel_;
};

class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

/// Back key.
constexpr int KEY_BACK = 6;

class EventListener : public Ref {
public:
    Node* getNode() const { return node_; }
    bool isRegistered() const { return registered_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

protected:
    friend class EventDispatcher;
    Node* node_ = nullptr;
    bool registered_ = false;
    bool enabled_ = true;
    uint64_t order_ = 0;  // registration order among listeners
};

class TouchListener : public EventListener {
public:
    static TouchListener* create();
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    /// Read when a touch begins; changeable at run time.
    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }

private:
    bool swallow_ = false;
};

class KeyboardListener : public EventListener {
public:
    static KeyboardListener* create();
    std::function<void(int keyCode, Event*)> onKeyPressed;
    std::function<void(int keyCode, Event*)> onKeyReleased;
};

/// Orders listeners by reverse drawing order of their nodes in the running scene
/// (front-most first, descendants before ancestors); two on one node go in registration order.
class EventDispatcher {
public:
    ~EventDispatcher();
    /// Binds the listener to the node; it is active only while the node runs and is not paused.
    void addListenerWithNode(EventListener* listener, Node* node);
    void removeListener(EventListener* listener);
    void removeListenersForNode(Node* node);
    bool hasListenersForNode(const Node* node) const;

    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    /// Delivers one touch event; `scene` is the running scene (null delivers nothing).
    void dispatchTouch(Node* scene, TouchPhase phase, int id, Vec2 location, Vec2 pixel);
    /// Delivers one key event to every keyboard listener of the running scene.
    void dispatchKey(Node* scene, int keyCode, bool pressed);
    /// Forgets every touch in flight (scene switch).
    void forgetTouches();
    /// Cancels every touch in flight, telling its claimers.
    void cancelAllTouches(Node* scene);

    size_t listenerCount() const { return count_; }
    void clear();

private:
    struct Claim {
        Ptr<Touch> touch;
        std::vector<Ptr<TouchListener>> claimers;
    };
    template <class L>
    std::vector<Ptr<L>> snapshot(Node* scene, const Vec2* touchPoint);
    void collect(Node* node, bool allowed, const Vec2* point, std::vector<std::pair<Node*, bool>>& out) const;
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode_;  // retained, registration order
    size_t count_ = 0;
    std::map<int, Claim> claims_;
    uint64_t nextOrder_ = 0;
};

}  // namespace eng
