/*
 * Sets up the engine's process-wide state for a benchmark and takes it down again when the object
 * goes out of scope. Because the director, file paths, store, log sink and clock are shared, two
 * of these must not be alive at once. Create it before any scene or node, then step the engine
 * through frame().
 */
#pragma once
// A headless director for benchmarks: a 768x1024 frame, a fixed clock that follows the frames,
// a store in a temp folder, optionally the placeholder assets.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/sys.h"

namespace bench {

class World {
public:
    explicit World(const std::string& assetRoot = {}) {
        setenv("TZ", "UTC", 1);
        eng::setLogSink([](const std::string&) {});
        eng::Director::reset();
        char tmpl[] = "/tmp/mirabuddy-bench-XXXXXX";
        if (mkdtemp(tmpl)) temp_ = tmpl;
        eng::FileUtils::reset();
        eng::FileUtils::getInstance()->setWritablePath(temp_);
        if (!assetRoot.empty()) eng::FileUtils::getInstance()->setAssetRoot(assetRoot);
        eng::UserDefault::open(temp_ + "/UserDefault.sqlite");
        eng::sys::setFixedClock(1767268800);  // 2026-01-01 12:00:00 UTC
        auto view = std::make_unique<eng::View>("bench", eng::Size(768, 1024));
        view->setDesignResolutionSize(768, 1024);
        eng::Director* d = eng::Director::getInstance();
        d->setOpenGLView(std::move(view));
        d->setClockFollowsFrames(true);
    }
    ~World() {
        // The director goes first and the release pool is drained next, so objects they held are
        // let go while the store is still open.
        eng::Director::reset();
        eng::ReleasePool::instance().drain();
        eng::UserDefault::close();
        eng::UserDefault::open("");
        eng::FileUtils::reset();
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(temp_, ec);
        eng::setLogSink({});
        eng::sys::useRealClock();
    }
    void frame(float dt = 1.0f / 60) { eng::Director::getInstance()->mainLoop(dt); }

private:
    std::string temp_;
};

}  // namespace bench
