/*
 * Plays named animations on numbered tracks by time alone: names and durations come from a JSON
 * skeleton, and one quad with the atlas's page picture is drawn for the figure. A frame step
 * enters at advance, which has advanceTrack move each track's current entry, count passes and
 * switch to queued entries. Events gather in pending_ and reach the listener in flushEvents, after
 * the tracks are up to date. Calls that steer playback are also recorded in history_, refused ones
 * included. A skeleton that cannot be read still gives a node, which draws nothing.
 */
#include "engine/skeleton.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "director_internal.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/image_info.h"
#include "engine/log.h"

namespace eng {

namespace {

// Track time is summed from float frame steps; switches and completions within this count as reached.
constexpr float kEps = 1e-4f;

// Complete events one step reports at most.
constexpr int kMaxPassEvents = 1000;

// Our walks over a skeleton document go no deeper than this; real skeletons nest about eight deep.
constexpr int kMaxJsonDepth = 64;

/// A JSON number as a float, saturating at the float range.
float toFloat(double v) { return float(std::clamp(v, double(-FLT_MAX), double(FLT_MAX))); }

/// Raises `best` to the largest "time" value anywhere in v; false when v nests deeper than kMaxJsonDepth.
bool largestTime(const rapidjson::Value& v, int depth, float& best) {
    // Each level costs a stack frame, so the cap keeps a deeply nested file from exhausting the
    // stack in this walk, which the iterative parser does not cover.
    if (depth > kMaxJsonDepth) return false;
    if (v.IsObject()) {
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
            // Only a numeric "time" counts; a member of that name holding an object or array is
            // walked like any other. The largest one serves as the animation's length, so keys at
            // 0, 0.4 and 1.2 give 1.2.
            if (it->value.IsNumber() && std::string(it->name.GetString(), it->name.GetStringLength()) == "time")
                best = std::max(best, toFloat(it->value.GetDouble()));
            else if (!largestTime(it->value, depth + 1, best))
                return false;
        }
    } else if (v.IsArray()) {
        for (const auto& e : v.GetArray())
            if (!largestTime(e, depth + 1, best)) return false;
    }
    return true;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string formatNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

}  // namespace

// ---------------------------------------------------------------- creation

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                         float scale) {
    auto* s = new SkeletonAnimation();
    // The result needs no check: initWithJsonFile returns true even when a file is missing or
    // unreadable.
    s->initWithJsonFile(jsonFile, atlasFile, scale);
    s->autorelease();
    return s;
}

SkeletonAnimation* SkeletonAnimation::create() { return createWith<SkeletonAnimation>(); }

SkeletonAnimation::SkeletonAnimation() = default;

SkeletonAnimation::~SkeletonAnimation() {
    if (Director* d = detail::currentDirector()) d->unregisterEngineUpdate(this);
}

bool SkeletonAnimation::init() {
    setAnchorPoint(Vec2(0, 0));
    return true;
}

bool SkeletonAnimation::initWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    init();
    jsonFile_ = jsonFile;
    atlasFile_ = atlasFile;
    skeletonScale_ = scale;
    FileUtils* files = FileUtils::getInstance();
    jsonPath_ = files->fullPathForFilename(jsonFile);
    atlasPath_ = files->fullPathForFilename(atlasFile);
    if (jsonPath_.empty() || atlasPath_.empty()) {
        log("SkeletonAnimation: %s not found, using an empty skeleton",
            (jsonPath_.empty() ? jsonFile : atlasFile).c_str());
        return true;
    }
    loadJson(files->getStringFromFile(jsonPath_));
    if (loaded_) loadAtlas();
    return true;
}

void SkeletonAnimation::loadJson(const std::string& text) {
    // Parsed without recursion, so no nesting depth can exhaust the stack.
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        const char* why = doc.HasParseError() ? rapidjson::GetParseError_En(doc.GetParseError()) : "not an object";
        log("SkeletonAnimation: cannot read %s (%s), using an empty skeleton", jsonFile_.c_str(), why);
        return;
    }
    // Gathered in a local list and stored only after the whole object has been read, so a file
    // given up halfway leaves no animations behind.
    std::vector<std::pair<std::string, float>> animations;
    if (auto it = doc.FindMember("animations"); it != doc.MemberEnd()) {
        if (!it->value.IsObject()) {
            log("SkeletonAnimation: %s has no readable animations", jsonFile_.c_str());
        } else {
            for (auto a = it->value.MemberBegin(); a != it->value.MemberEnd(); ++a) {
                float duration = 0;
                if (!largestTime(a->value, 1, duration)) {
                    log("SkeletonAnimation: cannot read %s (nested deeper than %d), using an empty skeleton",
                        jsonFile_.c_str(), kMaxJsonDepth);
                    return;
                }
                // Shorter than the track's own resolution it is a pose, not a loop of millions of passes.
                if (duration < kEps) duration = 0;
                animations.emplace_back(std::string(a->name.GetString(), a->name.GetStringLength()), duration);
            }
        }
    }
    loaded_ = true;
    animations_ = std::move(animations);
    if (auto it = doc.FindMember("skeleton"); it != doc.MemberEnd() && it->value.IsObject()) {
        const auto& sk = it->value;
        // Absent, non-numeric and negative sizes become 0, for which getPlaceholderRect uses the
        // default box.
        auto number = [&sk](const char* key) {
            auto m = sk.FindMember(key);
            return m != sk.MemberEnd() && m->value.IsNumber() ? std::max(0.0, m->value.GetDouble()) : 0.0;
        };
        const double w = number("width"), h = number("height");
        if (w > kMaxPictureSide || h > kMaxPictureSide) {
            // Like a picture too large for a texture: it fails to load and is not drawn.
            log("SkeletonAnimation: %s is %gx%g, larger than %dx%d; it is not drawn", jsonFile_.c_str(), w, h,
                kMaxPictureSide, kMaxPictureSide);
            // loaded_ stays true, so the animations still run and report events; only draw is
            // skipped.
            pictureFailed_ = true;
        } else {
            skeletonSize_ = Size(float(w), float(h));
        }
    }
}

void SkeletonAnimation::loadAtlas() {
    // The first non-empty line names the page picture, relative to the atlas's folder.
    std::istringstream in(FileUtils::getInstance()->getStringFromFile(atlasPath_));
    std::string line, page;
    while (std::getline(in, line) && page.empty()) page = trim(line);
    if (page.empty()) return;
    // An atlas at "a/b.atlas" naming "p.png" gives "a/p.png"; without a slash the page name is
    // used as it is.
    size_t slash = atlasPath_.rfind('/');
    std::string path = slash == std::string::npos ? page : atlasPath_.substr(0, slash + 1) + page;
    // If the file does not exist, pagePath_ stays empty and draw still emits its quad, with no
    // texture name.
    if (FileUtils::getInstance()->isFileExist(path)) pagePath_ = path;
}

std::string SkeletonAnimation::describe() const {
    std::string out = jsonFile_.empty() ? std::string("skeleton") : jsonFile_;
    if (!loaded_) out += " (empty)";
    for (int t = 0; t < kMaxTracks; ++t)
        if (tracks_[t].current) out += " " + std::to_string(t) + ":" + tracks_[t].current->name;
    return out;
}

// ---------------------------------------------------------------- data

bool SkeletonAnimation::hasAnimation(const std::string& name) const {
    return std::any_of(animations_.begin(), animations_.end(), [&](const auto& a) { return a.first == name; });
}

// Returns 0 for an unknown name, as for a pose without length; hasAnimation tells the two apart.
float SkeletonAnimation::getDuration(const std::string& name) const {
    for (const auto& a : animations_)
        if (a.first == name) return a.second;
    return 0;
}

std::vector<std::string> SkeletonAnimation::getAnimationNames() const {
    std::vector<std::string> out;
    for (const auto& a : animations_) out.push_back(a.first);
    return out;
}

// Changes the table only: entries already playing or queued keep the duration that makeEntry
// copied. An unknown name is added, after which setAnimation accepts it, even on a skeleton that
// failed to load.
void SkeletonAnimation::setAnimationDuration(const std::string& name, float seconds) {
    seconds = std::max(0.0f, seconds);
    for (auto& a : animations_)
        if (a.first == name) {
            a.second = seconds;
            return;
        }
    animations_.emplace_back(name, seconds);
}

int SkeletonAnimation::TrackEntry::completedPasses() const {
    if (!loop) return isComplete() ? 1 : 0;
    if (!(duration > 0)) return 0;
    // kEps makes up for float sums that stop just short of a pass end: with duration 1, an elapsed
    // time of 1.99995 counts as 2 passes. The cap is needed because converting a double beyond the
    // int range is undefined.
    const double passes = std::floor((double(elapsed) + kEps) / double(duration));
    return passes >= double(INT_MAX) ? INT_MAX : int(passes);
}

// ---------------------------------------------------------------- tracks

bool SkeletonAnimation::validTrack(int track, const char* op) {
    if (track >= 0 && track < kMaxTracks) return true;
    log("SkeletonAnimation: %s on track %d ignored (tracks 0..%d)", op, track, kMaxTracks - 1);
    return false;
}

bool SkeletonAnimation::knownName(const std::string& name) {
    if (hasAnimation(name)) return true;
    // An empty skeleton said so once when it was made.
    if (loaded_) log("SkeletonAnimation: no animation %s in %s", name.c_str(), jsonFile_.c_str());
    return false;
}

SkeletonAnimation::TrackEntry SkeletonAnimation::makeEntry(const std::string& name, bool loop, float delay) const {
    TrackEntry e;
    e.name = name;
    e.loop = loop;
    e.delay = delay;
    e.duration = getDuration(name);
    return e;
}

// Gives the moment, on prev's own elapsed clock, when the next entry takes over: reference plus
// delay or, for a loop, the end of the pass holding that time. With L = 2, reference 2 and delay
// 0.5, t is 2.5 and the result is 4. Subtracting kEps keeps a t a hair past a pass end from
// waiting for one more pass.
float SkeletonAnimation::switchTime(const TrackEntry& prev, float delay, float reference) const {
    float t = reference + delay;
    if (!prev.loop || prev.duration <= 0) return t;
    const float L = prev.duration;
    return std::ceil(t / L - kEps) * L;  // end of the pass in which t falls
}

// Puts an entry on the track with fresh counters. It must already be off the queue, because the
// queue's front is taken here for its successor. Only that front entry has a switch time; those
// behind it get theirs when their predecessor starts.
void SkeletonAnimation::startEntry(int track, TrackEntry entry) {
    Track& t = tracks_[track];
    entry.elapsed = 0;
    entry.applying = true;
    t.current = std::move(entry);
    t.passesReported = 0;
    t.idle = 0;
    emit(track, EventType::Start, t.current->name, 0);
    if (!t.queue.empty()) t.switchAt = switchTime(*t.current, t.queue.front().delay, t.current->duration);
}

void SkeletonAnimation::endCurrent(int track) {
    Track& t = tracks_[track];
    if (!t.current) return;
    // Emitted before the reset, as the name and the pass count both come from the entry.
    emit(track, EventType::End, t.current->name, t.current->completedPasses());
    t.current.reset();
}

// Lets the list grow to twice kHistoryLimit and then drops the older half, so the erase from the
// front runs once per kHistoryLimit calls and not on each one.
void SkeletonAnimation::record(Call call) {
    // A figure that lives all session (the map's avatar) keeps only its recent calls.
    if (history_.size() >= kHistoryLimit * 2) history_.erase(history_.begin(), history_.begin() + kHistoryLimit);
    history_.push_back(std::move(call));
}

void SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    Call call{Call::Kind::Set, track, name, {}, loop, 0, 0, true};
    call.accepted = validTrack(track, "setAnimation") && knownName(name);
    record(call);
    if (!call.accepted) return;
    // The old entry's End goes out before the new one's Start. The queue is emptied in between, or
    // startEntry would time a leftover entry as the successor.
    endCurrent(track);
    tracks_[track].queue.clear();
    startEntry(track, makeEntry(name, loop, 0));
    flushEvents();
}

void SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    Call call{Call::Kind::Add, track, name, {}, loop, delay, 0, true};
    call.accepted = validTrack(track, "addAnimation") && knownName(name);
    record(call);
    if (!call.accepted) return;
    // The record above keeps the delay as given; from here on a negative one counts as 0.
    delay = std::max(0.0f, delay);
    Track& t = tracks_[track];
    TrackEntry e = makeEntry(name, loop, delay);
    // An idle track starts the entry at once or, given a delay, times it on idle. A playing track
    // with an empty queue gets its switch time now: after a one-second entry played once and now
    // at 3 seconds, a delay of 0.5 gives 3.5. Behind other queued entries the new one only waits,
    // and startEntry times it later.
    if (!t.current && t.queue.empty()) {
        if (delay <= 0) {
            startEntry(track, std::move(e));
            flushEvents();
            return;
        }
        t.idle = 0;
        t.switchAt = delay;
    } else if (t.current && t.queue.empty()) {
        // Counted from the end of the entry's (first) play, or from now once that is past.
        t.switchAt = switchTime(*t.current, delay, std::max(t.current->duration, t.current->elapsed));
    }
    t.queue.push_back(std::move(e));
}

void SkeletonAnimation::clearTrack(int track) {
    Call call{Call::Kind::Clear, track, {}, {}, false, 0, 0, true};
    call.accepted = validTrack(track, "clearTrack");
    record(call);
    if (!call.accepted) return;
    endCurrent(track);
    // Resets the queue, idle time and switch time as well; the End event is already in pending_
    // and is not lost.
    tracks_[track] = Track{};
    flushEvents();
}

void SkeletonAnimation::clearTracks() {
    for (int t = 0; t < kMaxTracks; ++t) clearTrack(t);
}

const SkeletonAnimation::TrackEntry* SkeletonAnimation::getCurrent(int track) const {
    if (track < 0 || track >= kMaxTracks || !tracks_[track].current) return nullptr;
    // Points into the track itself, so it must not be kept past the entry's end; getQueue hands
    // out copies.
    return &*tracks_[track].current;
}

std::vector<SkeletonAnimation::TrackEntry> SkeletonAnimation::getQueue(int track) const {
    if (track < 0 || track >= kMaxTracks) return {};
    return {tracks_[track].queue.begin(), tracks_[track].queue.end()};
}

void SkeletonAnimation::setMix(const std::string& from, const std::string& to, float seconds) {
    record(Call{Call::Kind::Mix, -1, from, to, false, 0, seconds, true});
    if (loaded_)
        for (const std::string* n : {&from, &to})
            if (!hasAnimation(*n)) log("SkeletonAnimation: mix names no animation %s in %s", n->c_str(), jsonFile_.c_str());
    // Kept under the ordered pair, so a mix from a to b says nothing about b to a. Unknown names
    // are logged above but stored all the same.
    mixes_[{from, to}] = seconds;
}

float SkeletonAnimation::getMix(const std::string& from, const std::string& to) const {
    auto it = mixes_.find({from, to});
    return it == mixes_.end() ? 0.0f : it->second;
}

void SkeletonAnimation::setTimeScale(float s) {
    record(Call{Call::Kind::TimeScale, -1, {}, {}, false, 0, s, true});
    timeScale_ = s;
}

void SkeletonAnimation::setToSetupPose() {
    record(Call{Call::Kind::SetupPose, -1, {}, {}, false, 0, 0, true});
    // Touches only entries that are complete; running ones go on, and startEntry turns applying on
    // again for the next.
    for (Track& t : tracks_)
        if (t.current && t.current->isComplete()) t.current->applying = false;
}

// ---------------------------------------------------------------- playback

void SkeletonAnimation::advance(float dt) {
    float d = dt * timeScale_;
    // Zero, negative and NaN steps count as no time, so a negative time scale pauses and does not
    // play backwards.
    if (!(d > 0)) d = 0;
    // Every track moves before the listener hears anything, so its calls cannot change a track
    // while advanceTrack is working on it.
    for (int t = 0; t < kMaxTracks; ++t) advanceTrack(t, d);
    flushEvents();
}

void SkeletonAnimation::advanceTrack(int track, float d) {
    Track& t = tracks_[track];
    if (!t.current) {
        if (t.queue.empty()) return;
        // An idle track counts up to the delay of its first queued entry. With switchAt 0.5 and
        // idle going from 0.4 to 0.6, the entry starts and the surplus 0.1 becomes its first step.
        t.idle += d;
        if (t.idle + kEps < t.switchAt) return;
        d = std::max(0.0f, t.idle - t.switchAt);
        TrackEntry next = std::move(t.queue.front());
        t.queue.pop_front();
        startEntry(track, std::move(next));
    }
    // One round per entry, as a long step can run through several queued ones, each getting the
    // time the last left over. The loop ends because every switch takes an entry off the queue.
    for (;;) {
        TrackEntry& cur = *t.current;
        float after = cur.elapsed + d;
        const bool switching = !t.queue.empty() && after + kEps >= t.switchAt;
        // Stops the entry at the switch, not at the end of the step: with elapsed 0.9, d 0.3 and
        // switchAt 1 it stops at 1, and the next entry gets 0.2. The max keeps elapsed from going
        // backwards when the switch time is already past.
        cur.elapsed = switching ? std::max(cur.elapsed, t.switchAt) : after;
        // passesReported moves on with each event, so no pass is reported twice and each carries
        // its true number. Going from 0 to 5000 passes in one step reports 4001 to 5000.
        const int n = cur.completedPasses();
        // A step over very many passes (a tiny loop, a long frame) reports only the last of them.
        if (n - t.passesReported > kMaxPassEvents) t.passesReported = n - kMaxPassEvents;
        while (t.passesReported < n) emit(track, EventType::Complete, cur.name, ++t.passesReported);
        if (!switching) return;
        // Worked out before endCurrent, after which cur refers to an entry that is gone.
        d = std::max(0.0f, after - cur.elapsed);
        endCurrent(track);
        TrackEntry next = std::move(t.queue.front());
        t.queue.pop_front();
        startEntry(track, std::move(next));
    }
}

void SkeletonAnimation::emit(int track, EventType type, const std::string& name, int passes) {
    // Without a listener nothing is kept, so one set later does not receive old events.
    if (listener_) pending_.push_back(Event{track, type, name, passes});
}

void SkeletonAnimation::flushEvents() {
    if (pending_.empty()) return;
    // The listener may call setAnimation or be replaced while this runs, so the loop uses only its
    // own copies. A nested flush then delivers just the new events, ahead of the rest of this
    // batch, which still goes to the old listener.
    Listener listener = listener_;
    std::vector<Event> events;
    events.swap(pending_);
    for (const Event& e : events) listener(e.track, e.type, e.name, e.passes);
}

// ---------------------------------------------------------------- record

std::vector<std::string> SkeletonAnimation::historyLines() const {
    std::vector<std::string> out;
    for (const Call& c : history_) {
        std::string line;
        switch (c.kind) {
            case Call::Kind::Set:
                line = "set " + std::to_string(c.track) + " " + c.name + (c.loop ? " loop" : "");
                break;
            case Call::Kind::Add:
                line = "add " + std::to_string(c.track) + " " + c.name + (c.loop ? " loop" : "");
                if (c.delay != 0) line += " delay " + formatNumber(c.delay);
                break;
            case Call::Kind::Clear: line = "clear " + std::to_string(c.track); break;
            case Call::Kind::Mix: line = "mix " + c.name + " " + c.to + " " + formatNumber(c.value); break;
            case Call::Kind::TimeScale: line = "timeScale " + formatNumber(c.value); break;
            case Call::Kind::SetupPose: line = "setupPose"; break;
        }
        if (!c.accepted) line += " (refused)";
        out.push_back(line);
    }
    return out;
}

// Lists what was asked for, not what played: a later set or clear removes nothing, and calls
// already dropped by record are absent.
std::vector<std::string> SkeletonAnimation::trackSequence(int track) const {
    std::vector<std::string> out;
    for (const Call& c : history_)
        if ((c.kind == Call::Kind::Set || c.kind == Call::Kind::Add) && c.track == track && c.accepted)
            out.push_back(c.name + (c.loop ? " loop" : ""));
    return out;
}

// ---------------------------------------------------------------- running and drawing

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    // The director drives advance only between onEnter and onExit, so tracks and delays stand
    // still while the node is out of the scene.
    Director::getInstance()->registerEngineUpdate(this, [this](float dt) { advance(dt); });
}

void SkeletonAnimation::onExit() {
    Director::getInstance()->unregisterEngineUpdate(this);
    Node::onExit();
}

Rect SkeletonAnimation::getPlaceholderRect() const {
    Size box = skeletonSize_.width > 0 && skeletonSize_.height > 0 ? skeletonSize_
                                                                     : Size(kDefaultBoxSide, kDefaultBoxSide);
    // The sign of the scale is dropped, as it would give the box negative sides. The box is
    // centred on the origin in x and stands on it: 100x200 at scale -0.5 gives x -25, width 50 and
    // height 100.
    box = box * std::fabs(skeletonScale_);
    return Rect(-box.width / 2, 0, box.width, box.height);
}

void SkeletonAnimation::draw(DisplayList& list, const Affine& toWorld, Color4B displayed) {
    if (!loaded_ || pictureFailed_) return;  // nothing to show for a missing skeleton or a failed picture
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Quad;
    cmd.node = this;
    cmd.quad.transform = toWorld;
    cmd.quad.rect = getPlaceholderRect();
    cmd.quad.texture = pagePath_;
    cmd.quad.color = displayed;
    list.commands.push_back(std::move(cmd));
}

}  // namespace eng
