#pragma once
// Sound through SDL2_mixer: files that exist are played, missing ones stay silent.

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio.h"

namespace runner {

class MixerAudioBackend : public eng::AudioBackend {
public:
    /// Effects that sound at once; one more stays silent.
    static constexpr int kChannels = 32;

    /// Opens the audio device; null (logged) when there is none.
    static std::unique_ptr<MixerAudioBackend> open();
    ~MixerAudioBackend() override;

    void playEffect(uint32_t handle, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(uint32_t handle) override;
    void pauseEffect(uint32_t handle) override;
    void resumeEffect(uint32_t handle) override;
    void setEffectsVolume(float volume) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;

private:
    MixerAudioBackend() = default;
    Mix_Chunk* chunk(const std::string& path);
    int channelOf(uint32_t handle) const;
    static void channelFinished(int channel);
    static void musicFinished();

    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: could not be loaded
    std::array<float, kChannels> gains_{};                // each channel's effect's own gain
    float effectsVolume_ = 1;
    Mix_Music* music_ = nullptr;
};

}  // namespace runner
