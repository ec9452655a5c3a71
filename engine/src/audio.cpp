/*
 * Tracks live sound effects and one music track, and forwards changes to a replaceable backend.
 * Commands are first added to a bounded call record, even when they then change nothing. An effect
 * stays in effects_ under its handle until it is stopped, pushed out by the live limit or reported
 * through effectEnded. State is checked before pausing, resuming or stopping, so the backend hears
 * only of real changes.
 */
#include "engine/audio.h"

#include "engine/files.h"

namespace eng {

namespace {
std::unique_ptr<AudioEngine>& instance() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}
}  // namespace

AudioEngine::AudioEngine() : backend_(std::make_unique<SilentAudioBackend>()) {}
AudioEngine::~AudioEngine() = default;

// Created on first use. After reset() the next call builds a new engine, so pointers from before
// must not be kept.
AudioEngine* AudioEngine::getInstance() {
    auto& e = instance();
    if (!e) e.reset(new AudioEngine());
    return e.get();
}

void AudioEngine::reset() { instance().reset(); }

// Null selects the silent backend, so backend_ is never null and other methods call it without a
// test.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

// Callers fill in the returned entry at once; the reference lasts only until later calls push the
// entry out.
AudioCall& AudioEngine::record(const char* op, uint32_t handle) {
    // The record keeps the recent calls only: a long session plays sounds without end.
    while (calls_.size() >= kCallRecordLimit) calls_.pop_front();
    AudioCall call;
    call.op = op;
    call.handle = handle;
    calls_.push_back(call);
    return calls_.back();
}

std::vector<AudioCall> AudioEngine::callsNamed(const std::string& op) const {
    std::vector<AudioCall> out;
    for (const AudioCall& c : calls_)
        if (c.op == op) out.push_back(c);
    return out;
}

// ---------------------------------------------------------------- effects

uint32_t AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    AudioCall& call = record("playEffect");
    call.file = file;
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    // The request is still recorded, but 0 tells the caller that nothing was started.
    if (file.empty()) return 0;
    call.path = FileUtils::getInstance()->fullPathForFilename(file);
    uint32_t handle = nextHandle_++;
    call.handle = handle;
    // Makes room before adding, so the number of live effects stays within the limit.
    if (effects_.size() >= kMaxLiveEffects) endOldestEffect();
    // Registered before the backend call, so an end reported during that call finds the entry to
    // remove.
    effects_[handle] = Live{State::Playing, loop};
    backend_->playEffect(handle, call.path, loop, pitch, pan, gain);
    return handle;
}

// Ends the first effect in effects_ that does not loop, since a one-shot would end soon anyway. If
// all of them loop, the first entry goes.
void AudioEngine::endOldestEffect() {
    auto oldest = effects_.begin();
    for (auto it = effects_.begin(); it != effects_.end(); ++it)
        if (!it->second.loop) {
            oldest = it;
            break;
        }
    if (oldest == effects_.end()) return;
    // Copied because erase invalidates the iterator.
    const uint32_t handle = oldest->first;
    effects_.erase(oldest);
    backend_->stopEffect(handle);
}

void AudioEngine::stopEffect(uint32_t handle) {
    record("stopEffect", handle);
    // erase returns 0 for an unknown or already ended handle, and the backend is then left alone.
    if (effects_.erase(handle)) backend_->stopEffect(handle);
}

void AudioEngine::pauseEffect(uint32_t handle) {
    record("pauseEffect", handle);
    auto it = effects_.find(handle);
    if (it == effects_.end() || it->second.state != State::Playing) return;
    it->second.state = State::Paused;
    backend_->pauseEffect(handle);
}

void AudioEngine::resumeEffect(uint32_t handle) {
    record("resumeEffect", handle);
    auto it = effects_.find(handle);
    if (it == effects_.end() || it->second.state != State::Paused) return;
    it->second.state = State::Playing;
    backend_->resumeEffect(handle);
}

void AudioEngine::stopAllEffects() {
    record("stopAllEffects");
    // Moved to a local first, so a backend that calls effectEnded from stopEffect cannot disturb
    // this loop.
    auto live = std::move(effects_);
    effects_.clear();
    for (const auto& e : live) backend_->stopEffect(e.first);
}

void AudioEngine::pauseAllEffects() {
    record("pauseAllEffects");
    for (auto& e : effects_)
        if (e.second.state == State::Playing) {
            e.second.state = State::Paused;
            backend_->pauseEffect(e.first);
        }
}

// Also resumes effects that were paused one by one with pauseEffect.
void AudioEngine::resumeAllEffects() {
    record("resumeAllEffects");
    for (auto& e : effects_)
        if (e.second.state == State::Paused) {
            e.second.state = State::Playing;
            backend_->resumeEffect(e.first);
        }
}

void AudioEngine::setEffectsVolume(float volume) {
    record("setEffectsVolume").volume = volume;
    effectsVolume_ = volume;
    backend_->setEffectsVolume(volume);
}

// The sound is already over, so nothing goes to the backend or the record.
void AudioEngine::effectEnded(uint32_t handle) { effects_.erase(handle); }

// None covers both handles never issued and effects that have ended.
AudioEngine::State AudioEngine::getEffectState(uint32_t handle) const {
    auto it = effects_.find(handle);
    return it == effects_.end() ? State::None : it->second.state;
}

std::vector<uint32_t> AudioEngine::getLiveEffects() const {
    std::vector<uint32_t> out;
    for (const auto& e : effects_) out.push_back(e.first);
    return out;
}

// ---------------------------------------------------------------- background music

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    AudioCall& call = record("playBackgroundMusic");
    call.file = file;
    call.loop = loop;
    call.volume = musicVolume_;
    // An empty name acts as a stop, and the backend is told only if music was playing or paused.
    if (file.empty()) {
        if (musicState_ != State::None) backend_->stopMusic();
        musicFile_.clear();
        musicLoop_ = false;
        musicState_ = State::None;
        return;
    }
    call.path = FileUtils::getInstance()->fullPathForFilename(file);
    musicFile_ = file;
    musicLoop_ = loop;
    musicState_ = State::Playing;
    // No stopMusic is sent first, so playMusic itself must replace a current track.
    backend_->playMusic(call.path, loop);
}

void AudioEngine::stopBackgroundMusic() {
    // The name is recorded before it is cleared below.
    record("stopBackgroundMusic").file = musicFile_;
    if (musicState_ == State::None) return;
    musicState_ = State::None;
    musicFile_.clear();
    musicLoop_ = false;
    backend_->stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic").file = musicFile_;
    if (musicState_ != State::Playing) return;
    musicState_ = State::Paused;
    backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic").file = musicFile_;
    if (musicState_ != State::Paused) return;
    musicState_ = State::Playing;
    backend_->resumeMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    record("setBackgroundMusicVolume").volume = volume;
    // Kept so that later playBackgroundMusic records show the volume in force.
    musicVolume_ = volume;
    backend_->setMusicVolume(volume);
}

// Clears the state as stopBackgroundMusic does, but without a record or a backend call.
void AudioEngine::backgroundMusicEnded() {
    musicState_ = State::None;
    musicFile_.clear();
    musicLoop_ = false;
}

}  // namespace eng
