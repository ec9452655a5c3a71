/*
 * Drives AudioEngine and checks it from three sides: the record of calls it keeps, the state and
 * list of its live effects, and the log of a CountingBackend, which shows what was passed on.
 * playEffect returns a handle that pause, resume and stop take, while background music is one
 * channel without a handle. Expected handle numbers count from 1, so a test relies on starting
 * with a fresh engine. A backend has to be set before the first sound it is meant to log.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/media_fixtures.h"
#include "support/stage.h"

using namespace eng;

namespace {

using State = AudioEngine::State;

// Fetches the instance anew at each use, so no pointer from before AudioEngine::reset() is carried
// past it.
AudioEngine* audio() { return AudioEngine::getInstance(); }

// Counts what reaches the backend, to check the engine filters no-op calls.
class CountingBackend : public AudioBackend {
public:
    // Borrowed from the test, which reads it directly; the vector must outlive the last call made
    // to this backend.
    std::vector<std::string>* log;
    explicit CountingBackend(std::vector<std::string>* l) : log(l) {}
    // Loop, pitch and pan are left out of the entry. std::to_string prints six decimals, so a gain
    // of 1 appears as "1.000000" in expected logs.
    void playEffect(uint32_t h, const std::string& path, bool, float, float, float gain) override {
        log->push_back("play " + std::to_string(h) + " " + path + " " + std::to_string(gain));
    }
    void stopEffect(uint32_t h) override { log->push_back("stop " + std::to_string(h)); }
    void pauseEffect(uint32_t h) override { log->push_back("pause " + std::to_string(h)); }
    void resumeEffect(uint32_t h) override { log->push_back("resume " + std::to_string(h)); }
    void setEffectsVolume(float) override {}
    void playMusic(const std::string& path, bool loop) override {
        log->push_back("music " + path + (loop ? " loop" : ""));
    }
    void stopMusic() override { log->push_back("music stop"); }
    void pauseMusic() override { log->push_back("music pause"); }
    void resumeMusic() override { log->push_back("music resume"); }
    void setMusicVolume(float) override {}
};

class AudioTest : public ::testing::Test {
protected:
    // Declared before the stage, so it is constructed first and destroyed after the stage is gone.
    test::MediaReset media;
    test::Stage stage;
    void SetUp() override {
        // A few bytes are enough as content: the tests need names that resolve to a path, not
        // sound that can be decoded.
        FileUtils::getInstance()->addVirtualFile("sound/pop.wav", std::string("RIFF"));
        FileUtils::getInstance()->addVirtualFile("sound/theme.mp3", std::string("ID3"));
        FileUtils::getInstance()->addVirtualFile("sound/calm.mp3", std::string("ID3"));
    }
};

}  // namespace

TEST_F(AudioTest, EffectsGetHandlesCountingUpFromOneAndAreRecorded) {
    const std::string popPath = FileUtils::getInstance()->fullPathForFilename("sound/pop.wav");
    EXPECT_EQ(audio()->playEffect("sound/pop.wav"), 1u);
    EXPECT_EQ(audio()->playEffect(""), 0u);  // nothing plays, no handle spent
    EXPECT_EQ(audio()->playEffect("sound/missing.wav", true, 1.5f, -0.5f, 2.0f), 2u);  // silence, no error
    EXPECT_EQ(audio()->playEffect("sound/pop.wav"), 3u);
    EXPECT_TRUE(stage.logLines().empty());

    auto plays = audio()->callsNamed("playEffect");
    // Four calls but three handles: the empty name is recorded with handle 0. Record positions and
    // handles therefore differ, and plays[2] carries handle 2.
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_EQ(plays[0].file, "sound/pop.wav");
    EXPECT_EQ(plays[0].path, popPath);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1);
    EXPECT_FLOAT_EQ(plays[0].pan, 0);
    EXPECT_FLOAT_EQ(plays[0].gain, 1);
    EXPECT_EQ(plays[1].handle, 0u);
    EXPECT_EQ(plays[2].file, "sound/missing.wav");
    EXPECT_TRUE(plays[2].path.empty());
    EXPECT_TRUE(plays[2].loop);
    EXPECT_FLOAT_EQ(plays[2].pitch, 1.5f);
    EXPECT_FLOAT_EQ(plays[2].pan, -0.5f);
    EXPECT_FLOAT_EQ(plays[2].gain, 2.0f);  // gains above 1 pass unchanged
    EXPECT_EQ(plays[2].handle, 2u);
    EXPECT_EQ(audio()->getLiveEffects(), (std::vector<uint32_t>{1, 2, 3}));

    // Clears the record and also restarts the handles, so the next effect gets 1 instead of 4.
    AudioEngine::reset();
    EXPECT_TRUE(audio()->getCalls().empty());
    EXPECT_EQ(audio()->playEffect("sound/pop.wav"), 1u);
}

TEST_F(AudioTest, TheRecordKeepsTheRecentCallsOfALongSession) {
    // An hour of play makes tens of thousands of sounds; the record must not grow with them.
    uint32_t last = 0;
    for (int i = 0; i < 20000; ++i) last = audio()->playEffect("sound/pop.wav");
    const auto& calls = audio()->getCalls();
    EXPECT_EQ(calls.size(), AudioEngine::kCallRecordLimit);  // the most recent, however long the session
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().handle, last);
    // Handles rise by one per call, so the oldest kept call follows from the newest. With a limit
    // of 1000, for example, handles 19001 to 20000 would remain: 20000 - 1000 + 1 = 19001.
    EXPECT_EQ(calls.front().handle, last - uint32_t(calls.size()) + 1);  // no gap among those kept
}

TEST_F(AudioTest, PauseResumeAndStopFollowEachEffectsState) {
    std::vector<std::string> backend;
    audio()->setBackend(std::make_unique<CountingBackend>(&backend));
    uint32_t a = audio()->playEffect("sound/pop.wav", true);
    uint32_t b = audio()->playEffect("sound/pop.wav");
    uint32_t c = audio()->playEffect("sound/pop.wav");

    audio()->pauseEffect(a);
    audio()->pauseEffect(a);  // already paused
    EXPECT_EQ(audio()->getEffectState(a), State::Paused);
    audio()->resumeEffect(b);  // not paused
    audio()->stopEffect(c);
    audio()->stopEffect(c);    // ended
    audio()->pauseEffect(c);
    audio()->resumeEffect(c);
    audio()->stopEffect(0);    // handle 0
    audio()->pauseEffect(0);
    // Reports a natural end to the engine. The handle is then as dead as a stopped one, so the
    // pause that follows must not reach the backend.
    audio()->effectEnded(b);   // finished by itself
    audio()->pauseEffect(b);
    EXPECT_EQ(audio()->getEffectState(b), State::None);
    EXPECT_EQ(audio()->getEffectState(c), State::None);
    audio()->resumeEffect(a);
    EXPECT_TRUE(audio()->isEffectPlaying(a));

    const std::string pop = FileUtils::getInstance()->fullPathForFilename("sound/pop.wav");
    EXPECT_EQ(backend, (std::vector<std::string>{"play 1 " + pop + " 1.000000", "play 2 " + pop + " 1.000000",
                                                 "play 3 " + pop + " 1.000000", "pause 1", "stop 3", "resume 1"}));
    // 3 plays, 5 pauses, 3 resumes and 3 stops make 14, including those on handle 0 and on ended
    // effects. The effectEnded report and the state queries do not count. The backend saw just 6
    // of these calls.
    EXPECT_EQ(audio()->getCalls().size(), 14u);  // every call is recorded, whatever it did

    // All at once.
    uint32_t d = audio()->playEffect("sound/pop.wav");
    audio()->pauseAllEffects();
    EXPECT_TRUE(audio()->isEffectPaused(a));
    EXPECT_TRUE(audio()->isEffectPaused(d));
    audio()->resumeAllEffects();
    EXPECT_TRUE(audio()->isEffectPlaying(a));
    EXPECT_TRUE(audio()->isEffectPlaying(d));
    audio()->stopAllEffects();
    EXPECT_TRUE(audio()->getLiveEffects().empty());
    EXPECT_EQ(audio()->playEffect("sound/pop.wav"), 5u);  // handles never repeat
}

TEST_F(AudioTest, AnEffectPastTheVoiceLimitEndsTheOldestThatDoesNotLoop) {
    // The silent backend never reports an end: without the limit an hour of taps keeps every sound live.
    std::vector<std::string> backend;
    audio()->setBackend(std::make_unique<CountingBackend>(&backend));
    const uint32_t loop = audio()->playEffect("sound/pop.wav", true);
    std::vector<uint32_t> shots;
    for (int i = 0; i < 1000; ++i) shots.push_back(audio()->playEffect("sound/pop.wav"));
    const std::vector<uint32_t> live = audio()->getLiveEffects();
    ASSERT_EQ(live.size(), AudioEngine::kMaxLiveEffects);
    EXPECT_EQ(live.front(), loop);  // the loop keeps its voice
    EXPECT_EQ(live.back(), shots.back());
    // The loop holds one voice, which leaves the limit minus one for the newest shots. With a
    // limit of 32, for example, shots 969 to 999 would live, and 1000 - 32 + 1 = 969 is the first
    // of them.
    EXPECT_EQ(live[1], shots[shots.size() - AudioEngine::kMaxLiveEffects + 1]);
    EXPECT_EQ(audio()->getEffectState(shots.front()), State::None);
    // Compares whole entries, so "stop 2" does not also match "stop 20". A count of 1 shows that
    // the engine told the backend about the voice it took away.
    EXPECT_EQ(std::count(backend.begin(), backend.end(), "stop " + std::to_string(shots.front())), 1);
    audio()->stopEffect(shots.front());  // already ended: nothing reaches the backend
    EXPECT_EQ(std::count(backend.begin(), backend.end(), "stop " + std::to_string(shots.front())), 1);

    // When every live effect loops, the oldest loop gives its voice up.
    audio()->stopAllEffects();
    std::vector<uint32_t> loops;
    // The <= starts one loop more than the limit allows, which forces exactly one to give way.
    for (size_t i = 0; i <= AudioEngine::kMaxLiveEffects; ++i) loops.push_back(audio()->playEffect("sound/pop.wav", true));
    EXPECT_EQ(audio()->getEffectState(loops.front()), State::None);
    EXPECT_TRUE(audio()->isEffectPlaying(loops[1]));
    EXPECT_TRUE(audio()->isEffectPlaying(loops.back()));
}

TEST_F(AudioTest, BackgroundMusicIsOneChannelThatPlaysPausesAndReplaces) {
    AudioEngine* a = audio();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->pauseBackgroundMusic();  // nothing to pause
    a->resumeBackgroundMusic();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());

    a->playBackgroundMusic("sound/theme.mp3", true);
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    EXPECT_EQ(a->getBackgroundMusicFile(), "sound/theme.mp3");
    EXPECT_TRUE(a->isBackgroundMusicLooping());
    a->pauseBackgroundMusic();
    // Paused music counts as not playing, so this query alone cannot tell a pause from a stop;
    // isBackgroundMusicPaused does.
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    EXPECT_TRUE(a->isBackgroundMusicPaused());
    a->resumeBackgroundMusic();
    EXPECT_TRUE(a->isBackgroundMusicPlaying());

    a->playBackgroundMusic("sound/calm.mp3", false);  // replaces
    EXPECT_EQ(a->getBackgroundMusicFile(), "sound/calm.mp3");
    EXPECT_FALSE(a->isBackgroundMusicLooping());
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    a->stopBackgroundMusic();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    EXPECT_FALSE(a->isBackgroundMusicPaused());
    EXPECT_TRUE(a->getBackgroundMusicFile().empty());

    for (float v : {0.0f, 0.4f, 1.0f, 1.5f}) {  // values above 1 pass through
        a->setBackgroundMusicVolume(v);
        EXPECT_FLOAT_EQ(a->getBackgroundMusicVolume(), v);
    }
    auto plays = a->callsNamed("playBackgroundMusic");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].path, FileUtils::getInstance()->fullPathForFilename("sound/calm.mp3"));
    EXPECT_EQ(a->callsNamed("setBackgroundMusicVolume").back().volume, 1.5f);

    // Background and foreground leave audio alone.
    a->playBackgroundMusic("sound/theme.mp3", true);
    uint32_t h = a->playEffect("sound/pop.wav", true);
    // Taken just before the switch to the background: a pause or resume made through the engine's
    // recorded calls would raise the count, even if the final state looked unchanged.
    size_t calls = a->getCalls().size();
    stage.background();
    stage.foreground();
    stage.step(3);
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    EXPECT_TRUE(a->isEffectPlaying(h));
    EXPECT_EQ(a->getCalls().size(), calls);
}
