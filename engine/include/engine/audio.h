#pragma once
// Sound effects by handle and one background-music channel, played through a pluggable backend.
// The engine keeps the state (handles, paused/playing, volumes) and a record of every call;
// the default backend plays nothing.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// What actually makes sound. Paths are resolved full paths; empty when the file was not found
/// (play silence). Called on the engine thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playEffect(uint32_t handle, const std::string& path, bool loop, float pitch, float pan,
                            float gain) = 0;
    virtual void stopEffect(uint32_t handle) = 0;
    virtual void pauseEffect(uint32_t handle) = 0;
    virtual void resumeEffect(uint32_t handle) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
};

/// The default backend: silent.
class SilentAudioBackend : public AudioBackend {
public:
    void playEffect(uint32_t, const std::string&, bool, float, float, float) override {}
    void stopEffect(uint32_t) override {}
    void pauseEffect(uint32_t) override {}
    void resumeEffect(uint32_t) override {}
    void setEffectsVolume(float) override {}
    void playMusic(const std::string&, bool) override {}
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
};

/// One recorded call, whatever it did.
struct AudioCall {
    std::string op;      ///< the method name, e.g. "playEffect", "setBackgroundMusicVolume"
    std::string file;    ///< as given
    std::string path;    ///< resolved full path; empty when not found
    bool loop = false;
    float pitch = 1, pan = 0, gain = 1;
    float volume = 0;    ///< volume setters only
    uint32_t handle = 0; ///< the handle returned or acted on
};

class AudioEngine {
public:
    /// Fetch per operation: reset() replaces the instance.
    static AudioEngine* getInstance();
    /// Fresh state: no effects, handles from 1 again, volumes 1, an empty record, the silent backend.
    static void reset();

    /// Replaces the backend (the desktop runner plugs in a real one); null restores the silent one.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return backend_.get(); }

    // ---- effects ----
    /// An empty name plays nothing and returns 0; any other name gets a new handle counting up from 1.
    /// A file that does not resolve plays silence. Gains above 1 pass unchanged. Past
    /// kMaxLiveEffects live effects the oldest one that does not loop ends (the oldest looping one
    /// when all loop), as a device's mixer gives its voice to the new sound.
    uint32_t playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    /// Handle 0 or the handle of an ended effect does nothing.
    void stopEffect(uint32_t handle);
    void pauseEffect(uint32_t handle);
    void resumeEffect(uint32_t handle);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    /// A backend reports an effect that finished by itself (engine thread; tests call it too).
    void effectEnded(uint32_t handle);
    /// Effects live at once; a backend that never reports an end (the silent one) stays within it.
    static constexpr size_t kMaxLiveEffects = 32;

    enum class State { None, Playing, Paused };
    /// None for 0, unknown, stopped or ended handles.
    State getEffectState(uint32_t handle) const;
    bool isEffectPlaying(uint32_t handle) const { return getEffectState(handle) == State::Playing; }
    bool isEffectPaused(uint32_t handle) const { return getEffectState(handle) == State::Paused; }
    /// Handles of effects still playing or paused, oldest first.
    std::vector<uint32_t> getLiveEffects() const;

    // ---- background music ----
    /// Replaces the current music. An empty name stops it.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    /// Values above 1 pass through.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    /// True while music is loaded and not paused.
    bool isBackgroundMusicPlaying() const { return musicState_ == State::Playing; }
    bool isBackgroundMusicPaused() const { return musicState_ == State::Paused; }
    /// The music file as given; empty when none.
    const std::string& getBackgroundMusicFile() const { return musicFile_; }
    bool isBackgroundMusicLooping() const { return musicLoop_; }
    /// A backend reports a non-looping track that finished.
    void backgroundMusicEnded();

    // ---- record ----
    /// The record holds at most this many calls; past it the oldest goes.
    static constexpr size_t kCallRecordLimit = 256;
    /// The recent calls, oldest first.
    const std::deque<AudioCall>& getCalls() const { return calls_; }
    /// Calls with this op, in order.
    std::vector<AudioCall> callsNamed(const std::string& op) const;
    void clearCalls() { calls_.clear(); }

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;
    ~AudioEngine();

private:
    AudioEngine();
    AudioCall& record(const char* op, uint32_t handle = 0);
    /// Ends the effect that gives up its voice to a new one.
    void endOldestEffect();

    std::unique_ptr<AudioBackend> backend_;
    uint32_t nextHandle_ = 1;
    struct Live {
        State state;
        bool loop;
    };
    std::map<uint32_t, Live> effects_;  // live effects only, oldest first
    float effectsVolume_ = 1;
    std::string musicFile_;
    bool musicLoop_ = false;
    State musicState_ = State::None;
    float musicVolume_ = 1;
    std::deque<AudioCall> calls_;
};

}  // namespace eng
