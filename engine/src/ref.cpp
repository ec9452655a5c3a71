/*
 * Counts references and postpones releases that would come too early: autoreleased objects wait
 * for drain(), and those passed to releaseAfterCallbacks() inside a callback wait until the
 * outermost one ends.
 */
#include "engine/ref.h"

#include <cassert>

namespace eng {

Ref::~Ref() {
    // Tells holders of the shared flag that their plain pointer is now dead.
    if (alive_) *alive_ = false;
}

void Ref::release() {
    assert(refs_ > 0);
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::instance().add(this);
    return this;
}

const std::shared_ptr<bool>& Ref::aliveFlag() {
    if (!alive_) alive_ = std::make_shared<bool>(true);
    return alive_;
}

ReleasePool& ReleasePool::instance() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::drain() {
    // Releasing may autorelease more objects; keep going until the pool is empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        // Swapped out first, so releases can add objects without disturbing the loop.
        batch.swap(objects_);
        for (Ref* r : batch) r->release();
    }
}

void ReleasePool::releaseAfterCallbacks(Ref* r) {
    if (callbackDepth_ > 0) deferred_.push_back(r);
    else r->release();
}

void ReleasePool::leaveCallback() {
    if (--callbackDepth_ > 0) return;
    while (!deferred_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(deferred_);
        for (Ref* r : batch) r->release();
    }
}

}  // namespace eng
