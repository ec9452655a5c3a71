// The SDL2_mixer backend on SDL's disk audio device, which mixes as fast as it can into /dev/null.
// The device stays paused except while a test lets the mixer run a given span of audio, so time is
// the mixer's own clock (frames mixed), the tests listen to what it mixed, a slow machine cannot
// change the outcome and a stalled device fails instead of passing.

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio.h"
#include "mixer_audio.h"
#include "support/stage.h"

namespace runner::test {
namespace {

eng::test::StageOptions withAssets() {
    eng::test::StageOptions options;
    options.assets = true;
    return options;
}

// What the mixer has mixed so far: every frame, and the frames in which something sounded.
std::atomic<long> g_mixedFrames{0};
std::atomic<long> g_soundingFrames{0};

void listen(void*, Uint8* stream, int len) {
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    const int frames = len / int(2 * sizeof(Sint16));  // 16-bit stereo
    long sounding = 0;
    for (int f = 0; f < frames; ++f)
        if (samples[2 * f] != 0 || samples[2 * f + 1] != 0) ++sounding;
    g_mixedFrames += frames;
    g_soundingFrames += sounding;
}

class MixerAudioTest : public testing::Test {
protected:
    void SetUp() override {
        for (const auto& [name, value] : kDevice) {
            const char* old = getenv(name);
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            setenv(name, value, 1);
        }
        auto backend = MixerAudioBackend::open();
        if (!backend) GTEST_SKIP() << "no disk audio device";
        int channels = 0;
        Uint16 format = 0;
        ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
        ASSERT_EQ(format, AUDIO_S16SYS);
        ASSERT_EQ(channels, 2);
        for (SDL_AudioDeviceID id = 1; id < 16 && !device_; ++id)
            if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) device_ = id;
        ASSERT_NE(device_, 0u);
        SDL_PauseAudioDevice(device_, 1);
        Mix_SetPostMix(listen, nullptr);
        // The mixer marks a paused channel with the tick count: a pause at tick 0 would not take.
        while (SDL_GetTicks() == 0) std::this_thread::yield();
        audio = eng::AudioEngine::getInstance();  // the stage's fresh engine
        audio->setBackend(std::move(backend));
    }
    void TearDown() override {
        Mix_SetPostMix(nullptr, nullptr);
        for (const auto& [name, old] : saved_) {
            if (old) setenv(name, old->c_str(), 1);
            else unsetenv(name);
        }
    }

    /// Starts counting from what the mixer has mixed by now.
    void mark() {
        markMixed_ = g_mixedFrames;
        markSounding_ = g_soundingFrames;
    }
    /// Lets the mixer mix `seconds` of audio past the mark, steps a frame so the ends it reported
    /// arrive, and returns the frames that sounded since the mark (then marks again). A stalled
    /// mixer fails the test.
    long mix(double seconds) {
        const long target = markMixed_ + long(seconds * frequency);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        SDL_PauseAudioDevice(device_, 0);
        while (g_mixedFrames < target) {
            if (std::chrono::steady_clock::now() > giveUp) {
                ADD_FAILURE() << "the mixer stalled";
                break;
            }
            std::this_thread::yield();
        }
        SDL_PauseAudioDevice(device_, 1);  // returns once the mixer is between buffers
        stage.step();
        const long sounding = g_soundingFrames - markSounding_;
        mark();
        return sounding;
    }

    eng::test::Stage stage{withAssets()};
    eng::AudioEngine* audio = nullptr;
    int frequency = 0;

private:
    // The disk device writing to /dev/null with no pause between buffers.
    static constexpr std::pair<const char*, const char*> kDevice[] = {
        {"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", "/dev/null"}, {"SDL_DISKAUDIODELAY", "0"}};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
    SDL_AudioDeviceID device_ = 0;
    long markMixed_ = 0, markSounding_ = 0;
};

TEST_F(MixerAudioTest, AnEffectSoundsAndEndsByItself) {
    mark();
    const uint32_t h = audio->playEffect("sound/click.mp3");  // a 0.15 s tone
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(audio->isEffectPlaying(h));
    EXPECT_GT(mix(0.5), 0.1 * frequency);
    EXPECT_FALSE(audio->isEffectPlaying(h));
    EXPECT_EQ(mix(0.3), 0);  // silence after its end
    EXPECT_FALSE(stage.logged("could not be loaded"));
}

TEST_F(MixerAudioTest, MusicNamedMp3ThatHoldsAWavSoundsAndEnds) {
    mark();
    audio->playBackgroundMusic("sound/click.mp3", false);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_GT(mix(0.5), 0.1 * frequency);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(stage.logged("could not be loaded"));
}

TEST_F(MixerAudioTest, LoopsSoundUntilStoppedPausesAreSilentAndMissingSoundsStaySilent) {
    mark();
    const uint32_t looping = audio->playEffect("sound/click.mp3", true);  // 0.15 s a round
    EXPECT_GT(mix(0.3), 0.1 * frequency);
    EXPECT_GT(mix(0.5), 0.1 * frequency);  // still sounding in its fourth round
    EXPECT_TRUE(audio->isEffectPlaying(looping));
    audio->pauseEffect(looping);
    EXPECT_TRUE(audio->isEffectPaused(looping));
    mark();
    EXPECT_EQ(mix(0.3), 0);
    audio->resumeEffect(looping);
    EXPECT_GT(mix(0.3), 0);
    audio->stopEffect(looping);
    EXPECT_EQ(audio->getEffectState(looping), eng::AudioEngine::State::None);
    mark();
    EXPECT_EQ(mix(0.3), 0);

    const uint32_t missing = audio->playEffect("sound/no such sound.mp3");
    EXPECT_NE(missing, 0u);
    audio->playBackgroundMusic("sound/no such music.mp3", true);
    audio->setBackgroundMusicVolume(0.5f);
    audio->setEffectsVolume(0.3f);
    mark();
    EXPECT_EQ(mix(0.3), 0);
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

}  // namespace
}  // namespace runner::test
