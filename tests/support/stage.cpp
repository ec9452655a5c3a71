/*
 * Sets up the engine's global services for one test and clears them again afterwards. The
 * constructor resets the singletons, gives the files and the store a temp folder, fixes the clock
 * and installs a view; the destructor undoes this. Since that state is global, two stages must not
 * be alive together. Input calls only queue events, and nothing happens until step() runs the
 * director's main loop, so tap, drag and key mix queueing with frames. The finders and dump() read
 * the node tree as the last frame left it.
 */
#include "support/stage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <sstream>

#include <filesystem>
#include <unistd.h>

#include "engine/audio.h"
#include "engine/image_info.h"
#include "engine/jni_bridge.h"
#include "engine/particles.h"
#include "engine/platform.h"
#include "engine/sprite.h"

namespace eng::test {

Stage::Stage(StageOptions options) : options_(std::move(options)) {
    // Done before setClock below, because the clock text is meant as UTC; tzset makes the C
    // library take up the new zone.
    setenv("TZ", "UTC", 1);
    tzset();
    Director::reset();
    ReleasePool::instance().drain();
    // mkdtemp writes the final name over the X's, so this has to be a writable array. On failure
    // temp_ stays empty, and the destructor then removes nothing.
    char tmpl[] = "/tmp/mirabuddy-stage-XXXXXX";
    if (mkdtemp(tmpl)) temp_ = tmpl;
    FileUtils::reset();
    FileUtils::getInstance()->setWritablePath(temp_);
    if (options_.assets) {
        FileUtils::getInstance()->setAssetRoot(assetRoot());
    } else {
        std::filesystem::create_directories(temp_ + "/assets");
        FileUtils::getInstance()->setAssetRoot(temp_ + "/assets");
    }
    UserDefault::open(temp_ + "/UserDefault.sqlite");
    InProcessHost::reset();
    JniBridge::clearCallLog();
    AudioEngine::reset();
    resetPlatform();
    TextureCache::getInstance()->clear();
    PictureSizes::clear();
    ParticleSystem::setEngineSeed(12345);
    // An empty source drops any script left by an earlier test, such as the one
    // RunStage::iceColumns installs.
    sys::setRandomSource({});
    sys::resetRandomDrawCount();
    setClock(options_.clock);
    // The sink holds this stage's address, so the destructor has to replace it before logs_ is
    // gone.
    if (options_.captureLog) setLogSink([this](const std::string& line) { logs_.push_back(line); });
    Director* d = Director::getInstance();
    auto view = std::make_unique<View>("stage", options_.frame);
    // The design size is the same whatever frame size the options ask for.
    view->setDesignResolutionSize(768, 1024);
    d->setOpenGLView(std::move(view));
    d->setClockFollowsFrames(true);
}

Stage::~Stage() {
    // The director goes first, so nodes that end with it still find the store, files and audio in
    // place.
    Director::reset();
    ReleasePool::instance().drain();
    UserDefault::close();
    UserDefault::open("");
    InProcessHost::reset();
    JniBridge::clearCallLog();
    AudioEngine::reset();
    resetPlatform();
    TextureCache::getInstance()->clear();
    PictureSizes::clear();
    FileUtils::reset();
    if (!temp_.empty()) {
        // With an error code remove_all reports a file error instead of throwing, which in a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(temp_, ec);
    }
    // Released late, so lines logged during the teardown still go to logs_, which lives until the
    // destructor's body is done.
    setLogSink({});
    sys::setRandomSource({});
    sys::useRealClock();
}

std::string Stage::assetRoot() {
#ifdef MIRABUDDY_ASSET_ROOT
    // The root is fixed at build time by this macro; without it the result is an empty string.
    return MIRABUDDY_ASSET_ROOT;
#else
    return {};
#endif
}

double Stage::parseClock(const std::string& text) {
    std::tm tm{};
    // All six numbers must be read, otherwise the result is 0. std::tm counts years from 1900 and
    // months from 0, so 2026-01 is stored as 126 and 0.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                    &tm.tm_sec) != 6)
        return 0;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // A negative value leaves it to the conversion to decide whether summer time applies.
    tm.tm_isdst = -1;
    return double(sys::mktime(tm));
}

void Stage::setClock(const std::string& text) { sys::setFixedClock(parseClock(text)); }

void Stage::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(dt);
}

void Stage::advance(double seconds, float dt) {
    // Rounding matters: kDt as a float is slightly more than 1/60, so 1.0 / kDt falls just under
    // 60 and plain truncation would lose a frame.
    int frames = int(std::lround(seconds / dt));
    step(frames, dt);
}

void Stage::run(Scene* scene) {
    Director* d = Director::getInstance();
    // The director takes its first scene through runWithScene and later ones through replaceScene.
    // The frame stepped afterwards lets the change take effect before the caller looks for nodes.
    if (d->getRunningScene()) d->replaceScene(scene); else d->runWithScene(scene);
    step();
}

void Stage::background() {
    Director::getInstance()->stopAnimation();
    UserDefault::getInstance()->flush();  // as the platform does when the app leaves the screen
}
void Stage::foreground() { Director::getInstance()->startAnimation(); }

void Stage::touchDown(Vec2 p, int id) { director()->queueTouch(EventDispatcher::TouchPhase::Began, id, p); }
void Stage::touchMove(Vec2 p, int id) { director()->queueTouch(EventDispatcher::TouchPhase::Moved, id, p); }
void Stage::touchUp(Vec2 p, int id) { director()->queueTouch(EventDispatcher::TouchPhase::Ended, id, p); }
void Stage::touchCancel(Vec2 p, int id) { director()->queueTouch(EventDispatcher::TouchPhase::Cancelled, id, p); }

void Stage::tap(Vec2 p, int id) {
    touchDown(p, id);
    step();
    touchUp(p, id);
    step();
}

// The centre is taken once, before the down and up frames, so a node that is still moving may no
// longer be under the point.
void Stage::tapNode(const Node* node) { tap(worldCenter(node)); }

void Stage::drag(Vec2 from, Vec2 to, double seconds, int id) {
    touchDown(from, id);
    step();
    // 0.2 s gives 12 moves, each in its own frame, with t going from 1/12 to 1, so the last move
    // lands exactly on the end point. A duration of 0 still makes one move.
    int frames = std::max(1, int(std::lround(seconds / kDt)));
    for (int i = 1; i <= frames; ++i) {
        float t = float(i) / float(frames);
        touchMove(from + (to - from) * t, id);
        step();
    }
    touchUp(to, id);
    step();
}

void Stage::key(int code) {
    director()->queueKey(code, true);
    step();
    director()->queueKey(code, false);
    step();
}

namespace {
// Visits a node before its children, and those in getChildren order. This order decides which
// match find() calls the first.
void walk(const Node* n, const std::function<void(const Node*)>& fn) {
    fn(n);
    for (const Node* c : n->getChildren()) walk(c, fn);
}
}  // namespace

// Tests the root itself as well as everything below it. A null root means the running scene, and
// with no scene the result is empty. The const_cast lets tests act on nodes that the predicates
// see as const.
std::vector<Node*> Stage::findAll(const std::function<bool(const Node*)>& pred, const Node* root) const {
    std::vector<Node*> out;
    if (!root) root = scene();
    if (!root) return out;
    walk(root, [&](const Node* n) {
        if (pred(n)) out.push_back(const_cast<Node*>(n));
    });
    return out;
}

// Walks the whole tree even after a match, so the predicate is called for every node.
Node* Stage::find(const std::function<bool(const Node*)>& pred, const Node* root) const {
    auto all = findAll(pred, root);
    return all.empty() ? nullptr : all.front();
}

Node* Stage::findByTag(int tag, const Node* root) const {
    return find([tag](const Node* n) { return n->getTag() == tag; }, root);
}

Node* Stage::findByName(const std::string& name, const Node* root) const {
    return find([&name](const Node* n) { return n->getName() == name; }, root);
}

// Halves the size in the node's own coordinates and then converts, so the position and scale of
// the node and its parents count.
Vec2 Stage::worldCenter(const Node* node) {
    Size s = node->getContentSize();
    return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

std::string Stage::inspect(const Node* n) {
    // snprintf cuts the text at the buffer's size, so a very long name shortens the line; the
    // parts added below go to a string without that limit.
    char buf[512];
    Vec2 p = n->getPosition();
    Size s = n->getContentSize();
    std::snprintf(buf, sizeof buf, "%s tag=%d name='%s' pos=(%.1f,%.1f) size=(%.1fx%.1f) scale=(%.3f,%.3f) rot=%.1f z=%d %s op=%d",
                  n->typeName(), n->getTag(), n->getName().c_str(), p.x, p.y, s.width, s.height, n->getScaleX(),
                  n->getScaleY(), n->getRotation(), n->getLocalZOrder(), n->isVisible() ? "visible" : "hidden",
                  int(n->getDisplayedOpacity()));
    std::string out = buf;
    std::string extra = n->describe();
    if (!extra.empty()) out += " " + extra;
    size_t actions = n->getNumberOfRunningActions();
    if (actions) out += " actions=" + std::to_string(actions);
    auto keys = Director::getInstance()->getScheduler()->keysOf(n);
    if (!keys.empty()) {
        out += " timers=";
        for (size_t i = 0; i < keys.size(); ++i) out += (i ? "," : "") + keys[i];
    }
    return out;
}

std::string Stage::dump(const Node* root) const {
    if (!root) root = scene();
    if (!root) return "(no scene)\n";
    std::ostringstream os;
    // Held in a std::function so that the lambda can call itself by name; each level is indented
    // by two more spaces.
    std::function<void(const Node*, int)> rec = [&](const Node* n, int depth) {
        os << std::string(size_t(depth) * 2, ' ') << inspect(n) << "\n";
        for (const Node* c : n->getChildren()) rec(c, depth + 1);
    };
    rec(root, 0);
    return os.str();
}

bool Stage::logged(const std::string& text) const { return countLogged(text) > 0; }

// Counts lines, not occurrences: a line holding the text twice counts once. An empty text matches
// every line, and without log capture the result is 0.
size_t Stage::countLogged(const std::string& text) const {
    size_t n = 0;
    for (const auto& l : logs_)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace eng::test
