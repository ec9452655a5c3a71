/*
 * Plays sound effects and one music track through SDL_mixer for the engine, which names each
 * effect by a handle. Starting an effect records its handle in a table indexed by mixer channel,
 * and stopping, pausing and volume changes look the channel up there. When a channel or the music
 * ends by itself, a mixer callback queues the news onto the engine thread. Stops requested by the
 * engine are marked beforehand, so the same callbacks stay quiet about them.
 */
#include "mixer_audio.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/director.h"
#include "engine/log.h"

namespace runner {
namespace {

constexpr int kChannels = MixerAudioBackend::kChannels;
// The effect handle each mixer channel plays (0: none). The mixer thread reads it when a channel ends.
std::atomic<uint32_t> g_channelHandle[kChannels];
// Set while the engine itself stops or replaces the music, so only a natural end is reported.
std::atomic<bool> g_musicHaltedByUs{false};

// Maps 0..1 to the mixer's 0..128 and clamps the rest: 0.5 gives 64, 1.5 gives 128.
int mixVolume(float v) { return std::clamp(int(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }

}  // namespace

// Returns null when audio can't start, after undoing the steps that had succeeded.
std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        eng::log("runner: no audio (%s); sounds stay silent", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        eng::log("runner: the audio device did not open (%s); sounds stay silent", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    // Cleared before the callback is registered, so no old handle can be reported.
    for (auto& h : g_channelHandle) h = 0;
    Mix_ChannelFinished(&MixerAudioBackend::channelFinished);
    Mix_HookMusicFinished(&MixerAudioBackend::musicFinished);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend() {
    // Unhooked first, so the halts below report nothing to the engine. Music and chunks must be
    // freed before the device closes.
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::channelFinished(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    // The exchange takes the handle and frees the slot in one step, so an end is reported at most
    // once.
    const uint32_t handle = g_channelHandle[channel].exchange(0);
    if (handle == 0) return;  // stopped by the engine, not ended by itself
    eng::Director::getInstance()->runOnEngineThread(
        [handle] { eng::AudioEngine::getInstance()->effectEnded(handle); });
}

void MixerAudioBackend::musicFinished() {
    if (g_musicHaltedByUs) return;
    eng::Director::getInstance()->runOnEngineThread([] { eng::AudioEngine::getInstance()->backgroundMusicEnded(); });
}

// A failed load is cached as null too, so a bad path is tried and logged only once.
Mix_Chunk* MixerAudioBackend::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) eng::log("runner: sound \"%s\" could not be loaded (%s); it stays silent", path.c_str(), Mix_GetError());
    chunks_.emplace(path, c);
    return c;
}

int MixerAudioBackend::channelOf(uint32_t handle) const {
    // Zero marks an idle channel, so searching for it would match one.
    if (handle == 0) return -1;
    for (int ch = 0; ch < kChannels; ++ch)
        if (g_channelHandle[ch] == handle) return ch;
    return -1;
}

void MixerAudioBackend::playEffect(uint32_t handle, const std::string& path, bool loop, float /*pitch*/, float pan,
                                   float gain) {
    // Pitch is not supported by the mixer: effects play at their own pitch.
    if (path.empty()) return;
    Mix_Chunk* c = chunk(path);
    if (!c) return;
    // The last argument counts extra repeats: 0 plays once, -1 loops forever.
    const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return;  // every channel busy: this one stays silent
    g_channelHandle[ch] = handle;
    // Kept so that setEffectsVolume can rescale a playing effect without losing its own gain.
    gains_[size_t(ch)] = gain;
    Mix_Volume(ch, mixVolume(gain * effectsVolume_));
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // Only the side away from the pan is lowered: 0.5 gives left 127, right 254.
    Mix_SetPanning(ch, Uint8(std::lround(254 * std::min(1.0f, 1 - p))),
                   Uint8(std::lround(254 * std::min(1.0f, 1 + p))));
}

void MixerAudioBackend::stopEffect(uint32_t handle) {
    const int ch = channelOf(handle);
    if (ch < 0) return;
    // Must precede the halt, which runs channelFinished: the zero tells it not to report an end.
    g_channelHandle[ch] = 0;
    Mix_HaltChannel(ch);
}

void MixerAudioBackend::pauseEffect(uint32_t handle) {
    if (int ch = channelOf(handle); ch >= 0) Mix_Pause(ch);
}

void MixerAudioBackend::resumeEffect(uint32_t handle) {
    if (int ch = channelOf(handle); ch >= 0) Mix_Resume(ch);
}

void MixerAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    for (int ch = 0; ch < kChannels; ++ch)
        if (g_channelHandle[ch] != 0) Mix_Volume(ch, mixVolume(gains_[size_t(ch)] * volume));
}

void MixerAudioBackend::playMusic(const std::string& path, bool loop) {
    stopMusic();
    if (path.empty()) return;
    // Loaded from a stream the type is told by the content, not the name (a WAV called .mp3 plays).
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    // The 1 hands the stream over to the mixer, which closes it.
    music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music_) {
        eng::log("runner: music \"%s\" could not be loaded (%s); it stays silent", path.c_str(), Mix_GetError());
        return;
    }
    // Unlike for channels, this counts plays, so 1 means once.
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void MixerAudioBackend::stopMusic() {
    // Halting runs musicFinished, which would otherwise report a natural end.
    g_musicHaltedByUs = true;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    // Nulled so that a later stop or the destructor doesn't free it twice.
    music_ = nullptr;
    g_musicHaltedByUs = false;
}

void MixerAudioBackend::pauseMusic() { Mix_PauseMusic(); }
void MixerAudioBackend::resumeMusic() { Mix_ResumeMusic(); }
void MixerAudioBackend::setMusicVolume(float volume) { Mix_VolumeMusic(mixVolume(volume)); }

}  // namespace runner
