#pragma once
// A skeletal animation node read from JSON skeleton data: animation names and durations, up to four
// tracks with queued entries, mixes, time scale and the set-up pose. It keeps a record of every call.
// Bones are not posed here; the node draws one placeholder quad.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/node.h"

namespace eng {

class SkeletonAnimation : public Node {
public:
    static constexpr int kMaxTracks = 4;
    /// Side of the placeholder box when the JSON gives no skeleton size.
    static constexpr float kDefaultBoxSide = 100;

    /// Both files are found through the search paths. A missing or unreadable file gives an empty
    /// skeleton (no animations) that still takes and records every call; it never fails.
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                 float scale = 1.0f);
    /// An empty skeleton; tests give it animations with setAnimationDuration().
    static SkeletonAnimation* create();
    SkeletonAnimation();
    ~SkeletonAnimation() override;
    bool init() override;
    bool initWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale);
    const char* typeName() const override { return "SkeletonAnimation"; }
    std::string describe() const override;

    // ---- data ----
    const std::string& getJsonFile() const { return jsonFile_; }
    const std::string& getAtlasFile() const { return atlasFile_; }
    /// Resolved full paths; empty when not found.
    const std::string& getJsonPath() const { return jsonPath_; }
    const std::string& getAtlasPath() const { return atlasPath_; }
    /// The data scale given at creation (not the node's scale).
    float getSkeletonScale() const { return skeletonScale_; }
    /// False for the empty skeleton of a missing or unreadable file.
    bool isLoaded() const { return loaded_; }
    int getAnimationCount() const { return int(animations_.size()); }
    bool hasAnimation(const std::string& name) const;
    /// Seconds; 0 for an unknown name.
    float getDuration(const std::string& name) const;
    /// Names in the order of the JSON.
    std::vector<std::string> getAnimationNames() const;
    /// Sets (or adds) an animation's duration; for tests.
    void setAnimationDuration(const std::string& name, float seconds);
    /// Unscaled skeleton size from the JSON; zero when not given.
    Size getSkeletonSize() const { return skeletonSize_; }

    // ---- tracks ----
    struct TrackEntry {
        std::string name;
        bool loop = false;
        float delay = 0;      ///< as given to addAnimation (0 for setAnimation)
        float elapsed = 0;    ///< seconds of track time since the entry started (never wraps)
        float duration = 0;
        bool applying = true; ///< false once the set-up pose replaced a completed entry's pose
        /// True once a non-looping entry reached its duration (it holds its last pose).
        bool isComplete() const { return !loop && elapsed + 1e-4f >= duration; }
        /// Completed passes (loops), or 1 for a completed non-looping entry.
        int completedPasses() const;
    };
    /// Replaces the track's entry and clears its queue. Unknown names and tracks are logged, nothing changes.
    void setAnimation(int track, const std::string& name, bool loop);
    /// Queues an entry: it starts `delay` s after the previous entry completes its play (from now when
    /// that entry has completed already). After a looping entry it starts at the end of the pass in
    /// which that time falls. On an empty track it starts after `delay` s.
    void addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    /// Empties a track (or all) with no pose change.
    void clearTrack(int track);
    void clearTracks();
    /// The entry playing on a track, or null.
    const TrackEntry* getCurrent(int track) const;
    /// Entries waiting on a track, next first.
    std::vector<TrackEntry> getQueue(int track) const;

    /// Mixing only blends between poses: stored, no effect on timing.
    void setMix(const std::string& from, const std::string& to, float seconds);
    /// The stored mix, or the default mix (0).
    float getMix(const std::string& from, const std::string& to) const;
    void setTimeScale(float s);
    float getTimeScale() const { return timeScale_; }
    /// Back to the set-up pose: completed non-looping entries stop applying; others go on.
    void setToSetupPose();

    enum class EventType { Start, Complete, End };
    /// Start when an entry begins, Complete at the end of each pass, End when it is replaced or cleared.
    using Listener = std::function<void(int track, EventType type, const std::string& name, int passes)>;
    void setListener(Listener listener) { listener_ = std::move(listener); }

    // ---- record ----
    struct Call {
        enum class Kind { Set, Add, Clear, Mix, TimeScale, SetupPose };
        Kind kind = Kind::Set;
        int track = -1;
        std::string name;  ///< Mix: from
        std::string to;    ///< Mix only
        bool loop = false;
        float delay = 0;
        float value = 0;   ///< Mix: seconds; TimeScale: the scale
        bool accepted = true;  ///< false when an unknown name or track left everything unchanged
    };
    /// The calls in order; past 2 x kHistoryLimit calls the oldest kHistoryLimit are dropped.
    const std::vector<Call>& getHistory() const { return history_; }
    static constexpr size_t kHistoryLimit = 4096;
    void clearHistory() { history_.clear(); }
    /// The history as text lines, e.g. "set 0 jump", "add 0 stand loop delay 0.5", "mix a b 0.2",
    /// "timeScale 1.8", "setupPose"; a refused call ends in " (refused)".
    std::vector<std::string> historyLines() const;
    /// Names set or added on a track, in call order (accepted calls only).
    std::vector<std::string> trackSequence(int track) const;

    /// Advances every track by dt x time scale (the engine-update step calls it while running).
    void advance(float dt);

    void onEnter() override;
    void onExit() override;
    void draw(DisplayList& list, const Affine& toWorld, Color4B displayed) override;
    /// The placeholder quad: the atlas page when the atlas names one that resolves, else empty.
    const std::string& getPlaceholderTexture() const { return pagePath_; }
    /// The placeholder's local rect: the skeleton size (or 100 x 100) x scale, centred on x, standing on y = 0.
    Rect getPlaceholderRect() const;

private:
    struct Track {
        std::optional<TrackEntry> current;
        std::deque<TrackEntry> queue;
        float switchAt = 0;  ///< track time of `current` (or idle time) at which the queue front starts
        float idle = 0;      ///< seconds waited with no current entry
        int passesReported = 0;
    };
    struct Event {
        int track;
        EventType type;
        std::string name;
        int passes;
    };
    bool validTrack(int track, const char* op);
    bool knownName(const std::string& name);
    TrackEntry makeEntry(const std::string& name, bool loop, float delay) const;
    float switchTime(const TrackEntry& prev, float delay, float reference) const;
    void startEntry(int track, TrackEntry entry);
    void endCurrent(int track);
    void advanceTrack(int track, float d);
    void emit(int track, EventType type, const std::string& name, int passes);
    /// Delivers queued events once the tracks are consistent; touches no member after a listener call.
    void flushEvents();
    void loadJson(const std::string& text);
    void loadAtlas();

    std::string jsonFile_, atlasFile_, jsonPath_, atlasPath_, pagePath_;
    float skeletonScale_ = 1;
    bool loaded_ = false;
    bool pictureFailed_ = false;  // its size is beyond what a picture can be: not drawn
    Size skeletonSize_;
    std::vector<std::pair<std::string, float>> animations_;  // JSON order
    std::map<std::pair<std::string, std::string>, float> mixes_;
    float timeScale_ = 1;
    Track tracks_[kMaxTracks];
    std::vector<Call> history_;
    void record(Call call);
    Listener listener_;
    std::vector<Event> pending_;
};

}  // namespace eng
