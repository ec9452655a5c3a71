// The SDL2_mixer backend on SDL's dummy audio device: sounds that exist play and end by themselves,
// stopped ones do not report an end, missing ones stay silent.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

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

class MixerAudioTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto backend = MixerAudioBackend::open();
        if (!backend) GTEST_SKIP() << "no dummy audio device";
        audio = eng::AudioEngine::getInstance();  // the stage's fresh engine
        audio->setBackend(std::move(backend));
    }
    /// Steps frames in real time until `done` holds or `seconds` pass.
    bool waitFor(const std::function<bool()>& done, double seconds = 3) {
        for (int i = 0; i < int(seconds * 100); ++i) {
            if (done()) return true;
            SDL_Delay(10);
            stage.step();
        }
        return done();
    }
    eng::test::Stage stage{withAssets()};
    eng::AudioEngine* audio = nullptr;
};

TEST_F(MixerAudioTest, AnEffectPlaysAndEndsByItself) {
    const uint32_t h = audio->playEffect("sound/click.mp3");  // 0.15 s
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(audio->isEffectPlaying(h));
    EXPECT_TRUE(waitFor([&] { return !audio->isEffectPlaying(h); }));
    EXPECT_FALSE(stage.logged("could not be loaded"));
}

TEST_F(MixerAudioTest, MusicNamedMp3ThatHoldsAWavPlaysAndEnds) {
    audio->playBackgroundMusic("sound/click.mp3", false);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(waitFor([&] { return !audio->isBackgroundMusicPlaying(); }));
    EXPECT_FALSE(stage.logged("could not be loaded"));
}

TEST_F(MixerAudioTest, LoopsGoOnUntilStoppedAndMissingSoundsStaySilent) {
    const uint32_t looping = audio->playEffect("sound/click.mp3", true);  // 0.15 s a round
    EXPECT_FALSE(waitFor([&] { return !audio->isEffectPlaying(looping); }, 0.5));
    audio->pauseEffect(looping);
    EXPECT_TRUE(audio->isEffectPaused(looping));
    audio->resumeEffect(looping);
    audio->stopEffect(looping);
    EXPECT_EQ(audio->getEffectState(looping), eng::AudioEngine::State::None);

    const uint32_t missing = audio->playEffect("sound/no such sound.mp3");
    EXPECT_NE(missing, 0u);
    audio->playBackgroundMusic("sound/no such music.mp3", true);
    audio->setBackgroundMusicVolume(0.5f);
    audio->setEffectsVolume(0.3f);
    stage.step(3);
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

}  // namespace
}  // namespace runner::test
