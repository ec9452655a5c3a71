/*
 * Delivers touches and keys to listeners attached to nodes. For each new event the scene tree is
 * walked in drawing order and reversed, so what is drawn on top hears it first. A touch's Began
 * decides who claims it; claims_ remembers these listeners by touch id, and later phases go to
 * them alone. Handlers may remove listeners or nodes at any point, so dispatch works on held
 * snapshots and checks each listener again before calling it.
 */
#include "engine/event.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/node.h"

namespace eng {

// The old location becomes the previous one; start_ stays where begin put it.
void Touch::setTouchInfo(int id, Vec2 location, Vec2 pixel) {
    id_ = id;
    previous_ = location_;
    location_ = location;
    pixel_ = pixel;
}

void Touch::begin(int id, Vec2 location, Vec2 pixel) {
    id_ = id;
    location_ = previous_ = start_ = location;
    pixel_ = pixel;
}

TouchListener* TouchListener::create() {
    auto* l = new TouchListener();
    l->autorelease();
    return l;
}

KeyboardListener* KeyboardListener::create() {
    auto* l = new KeyboardListener();
    l->autorelease();
    return l;
}

namespace {
bool active(const EventListener* l) {
    const Node* n = l->getNode();
    return l->isRegistered() && l->isEnabled() && n && n->isRunning() && !n->isPaused();
}
}  // namespace

EventDispatcher::~EventDispatcher() { clear(); }

void EventDispatcher::addListenerWithNode(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("addListenerWithNode: null listener or node ignored");
        return;
    }
    // A listener belongs to one node at a time; remove it before adding it elsewhere. The retain
    // below is paired with the release in each removal path.
    if (listener->registered_) {
        log("addListenerWithNode: listener already registered; refused");
        return;
    }
    listener->retain();
    listener->node_ = node;
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    byNode_[node].push_back(listener);
    ++count_;
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    auto it = byNode_.find(listener->node_);
    if (it == byNode_.end()) return;
    auto& v = it->second;
    auto pos = std::find(v.begin(), v.end(), listener);
    if (pos == v.end()) return;
    v.erase(pos);
    // Empty lists are dropped because hasListenersForNode tests only for the key.
    if (v.empty()) byNode_.erase(it);
    listener->registered_ = false;
    --count_;
    // Comes last, since it may destroy the listener.
    listener->release();
}

void EventDispatcher::removeListenersForNode(Node* node) {
    auto it = byNode_.find(node);
    if (it == byNode_.end()) return;
    // The list leaves the map before the releases, so a destructor that calls back into the
    // dispatcher finds no half-removed entry.
    std::vector<EventListener*> v = std::move(it->second);
    byNode_.erase(it);
    for (EventListener* l : v) {
        l->registered_ = false;
        --count_;
        l->release();
    }
}

bool EventDispatcher::hasListenersForNode(const Node* node) const { return byNode_.count(node) != 0; }

// Lists nodes with listeners in drawing order: children with negative local z, the node itself,
// then the rest. This relies on the children being sorted by local z. A clip that misses the point
// bars the descendants but not the clipping node itself.
void EventDispatcher::collect(Node* node, bool allowed, const Vec2* point,
                              std::vector<std::pair<Node*, bool>>& out) const {
    const auto& children = node->getChildren();
    bool childAllowed = allowed;
    Rect clip;
    if (point && node->clipsDescendantTouches(clip)) childAllowed = allowed && clip.containsPoint(*point);
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collect(children[i], childAllowed, point, out);
    if (byNode_.count(node)) out.emplace_back(node, allowed);
    for (; i < children.size(); ++i) collect(children[i], childAllowed, point, out);
}

template <class L>
std::vector<Ptr<L>> EventDispatcher::snapshot(Node* scene, const Vec2* point) {
    std::vector<Ptr<L>> result;
    if (!scene) return result;
    std::vector<std::pair<Node*, bool>> order;
    collect(scene, true, point, order);
    // For a root with children A at z -1 and B at z 0, collect yields A, root, B, and they are
    // served as B, root, A. Listeners on one node keep their order of registration.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (!it->second) continue;  // outside a clipping scroll view
        auto found = byNode_.find(it->first);
        if (found == byNode_.end()) continue;
        for (EventListener* l : found->second)
            if (auto* typed = dynamic_cast<L*>(l); typed && active(typed)) result.emplace_back(typed);
    }
    return result;
}

void EventDispatcher::dispatchTouch(Node* scene, TouchPhase phase, int id, Vec2 location, Vec2 pixel) {
    CallbackScope scope;
    Event event;
    if (phase == TouchPhase::Began) {
        if (auto old = claims_.find(id); old != claims_.end()) {
            // The platform lost this id's end: the old claimers hear a cancel before the new touch.
            const Touch* t = old->second.touch.get();
            dispatchTouch(scene, TouchPhase::Cancelled, id, t->getLocation(), t->getLocationInView());
        }
        Claim claim;
        claim.touch = new Touch();
        claim.touch->release();  // the Ptr holds the only reference
        claim.touch->begin(id, location, pixel);
        auto listeners = snapshot<TouchListener>(scene, &location);
        // Every listener node of the snapshot lives until the event has reached all of them.
        std::vector<Ptr<Node>> holds;
        for (auto& l : listeners) holds.emplace_back(l->getNode());
        for (auto& l : listeners) {
            // An earlier handler may have removed, disabled or paused this one since the snapshot.
            if (!active(l.get())) continue;
            bool claimed = l->onTouchBegan ? l->onTouchBegan(claim.touch.get(), &event) : false;
            if (!claimed) continue;
            claim.claimers.push_back(l);
            // Swallowing counts only for a listener that claimed the touch; one that declined lets
            // it pass on.
            if (l->isSwallowTouches()) break;
        }
        // A touch nobody claimed is not stored, so its later phases end at the lookup below.
        if (!claim.claimers.empty()) claims_[id] = std::move(claim);
        return;
    }
    auto it = claims_.find(id);
    if (it == claims_.end()) return;
    Claim claim = it->second;  // a copy: handlers may start or end other touches
    // Erased before the handlers run, so the id is already free for a new touch.
    if (phase != TouchPhase::Moved) claims_.erase(it);
    claim.touch->setTouchInfo(id, location, pixel);
    std::vector<Ptr<Node>> holds;
    for (auto& l : claim.claimers)
        if (l->isRegistered()) holds.emplace_back(l->getNode());
    for (auto& l : claim.claimers) {
        // A claimer whose node was removed gets nothing more.
        if (!l->isRegistered() || !l->getNode()->isRunning()) continue;
        Touch* t = claim.touch.get();
        switch (phase) {
            case TouchPhase::Moved: if (l->onTouchMoved) l->onTouchMoved(t, &event); break;
            case TouchPhase::Ended: if (l->onTouchEnded) l->onTouchEnded(t, &event); break;
            case TouchPhase::Cancelled: if (l->onTouchCancelled) l->onTouchCancelled(t, &event); break;
            case TouchPhase::Began: break;
        }
    }
}

void EventDispatcher::dispatchKey(Node* scene, int keyCode, bool pressed) {
    CallbackScope scope;
    Event event;
    // Keys have no position, so no clip applies and listeners are served until one stops the
    // event.
    auto listeners = snapshot<KeyboardListener>(scene, nullptr);
    std::vector<Ptr<Node>> holds;
    for (auto& l : listeners) holds.emplace_back(l->getNode());
    for (auto& l : listeners) {
        if (!active(l.get())) continue;
        if (pressed) {
            if (l->onKeyPressed) l->onKeyPressed(keyCode, &event);
        } else if (l->onKeyReleased) {
            l->onKeyReleased(keyCode, &event);
        }
        if (event.isStopped()) break;
    }
}

void EventDispatcher::forgetTouches() { claims_.clear(); }

void EventDispatcher::cancelAllTouches(Node* scene) {
    std::vector<int> ids;
    // Ids are copied because dispatchTouch erases from claims_. Each is looked up again, as a
    // handler may have ended another touch meanwhile.
    for (auto& [id, c] : claims_) ids.push_back(id);
    for (int id : ids) {
        auto it = claims_.find(id);
        if (it == claims_.end()) continue;
        Vec2 loc = it->second.touch->getLocation();
        Vec2 px = it->second.touch->getLocationInView();
        dispatchTouch(scene, TouchPhase::Cancelled, id, loc, px);
    }
}

void EventDispatcher::clear() {
    claims_.clear();
    // Moved out first, so releases that reach back into the dispatcher do not alter the map being
    // walked.
    auto all = std::move(byNode_);
    byNode_.clear();
    for (auto& [node, v] : all)
        for (EventListener* l : v) {
            l->registered_ = false;
            l->release();
        }
    count_ = 0;
}

}  // namespace eng
