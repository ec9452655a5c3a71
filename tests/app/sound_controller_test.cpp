// The sound tables and switches, checked through the audio recorder.

#include <gtest/gtest.h>

#include "app/Common.h"
#include "app/CommonNuts.h"
#include "app/SoundController.h"
#include "engine/audio.h"
#include "support/stage.h"

namespace {
// Drives the static SoundController by id, and the file-name sound functions of Common and
// CommonNuts through a table of pointers, then judges both by the calls and music state the audio
// engine recorded. Switches and handles are static and outlive a test, so the fixture resets the
// engine, turns both SoundController switches on and zeroes the handles before each test. The
// tests then play, flip a switch and play again, and compare call counts with what should have
// reached the engine. Counts add up until clearCalls() or reset(), so the order of calls within a
// test matters.
struct SoundFixture : ::testing::Test {
    eng::test::Stage stage;
    void SetUp() override {
        eng::AudioEngine::reset();
        SoundController::isEffectOn = true;
        SoundController::isBackgroundOn = true;
        // A handle left by an earlier test would make a check such as soundId[39] == 0 depend on
        // the order in which tests run.
        for (auto& h : SoundController::soundId) h = 0;
    }
    // Some tests end with a switch off, for example the music switch test, and the statics would
    // carry that into whatever runs next in the process.
    void TearDown() override {
        SoundController::isEffectOn = true;
        SoundController::isBackgroundOn = true;
    }
    // Asks for the engine instance on each call instead of keeping a pointer, so it still reads
    // the current recorder after a test calls reset() itself.
    std::vector<eng::AudioCall> calls(const char* op) { return eng::AudioEngine::getInstance()->callsNamed(op); }
};

struct EffectRow {
    int id;
    const char* file;
    float gain;
};

// Every id of the table: ids 19..23 play the empty name, 39 has no entry.
const EffectRow kEffects[] = {
    {0, "click.mp3", 0.5f},        {1, "level click.mp3", 0.3f},     {2, "egg basket click.mp3", 1.0f},
    {3, "achievement collect.mp3", 0.7f}, {4, "drop egg.mp3", 0.6f}, {5, "egg crack2.mp3", 0.8f},
    {6, "hr vr power.mp3", 1.0f},  {7, "fountain_blast.mp3", 1.0f},  {8, "sunflower_blast.mp3", 0.5f},
    {9, "jug_power.mp3", 1.0f},    {10, "power creation.mp3", 0.5f}, {11, "egg collect tokari.mp3", 1.0f},
    {12, "power select sound.mp3", 1.0f}, {13, "game win.mp3", 0.3f}, {14, "game lose effect.mp3", 1.0f},
    {15, "swish popup.mp3", 0.3f}, {16, "get star.mp3", 0.3f},       {17, "map entry click.mp3", 0.5f},
    {18, "gate open.mp3", 0.3f},   {19, "", 0.3f},                   {20, "", 0.3f},
    {21, "", 0.3f},                {22, "", 0.3f},                   {23, "", 0.3f},
    {24, "freeze break.mp3", 0.3f}, {25, "string break.mp3", 0.3f},  {26, "next level unlock.mp3", 0.3f},
    {27, "splash.mp3", 1.0f},      {28, "1to5 counter.mp3", 1.0f},   {29, "1to7 counter.mp3", 1.0f},
    {30, "hero move.mp3", 2.0f},   {31, "zombi move.mp3", 2.0f},     {32, "collect coin.mp3", 2.0f},
    {33, "zombi attack.mp3", 2.0f}, {34, "game win effect.mp3", 2.0f}, {35, "game lose effect.mp3", 2.0f},
    {36, "Bomb effect.mp3", 2.0f}, {37, "wumblet hit.mp3", 2.0f},    {38, "wumblet mis.mp3", 2.0f},
    {40, "flower_blast1.mp3", 1.0f}, {41, "flower_blast2.mp3", 1.0f}, {42, "flower_blast3.mp3", 1.0f},
    {43, "time_up.mp3", 1.0f},     {44, "count_down.mp3", 1.0f},     {45, "footstep2.mp3", 1.0f},
};
}  // namespace

using SoundTest = SoundFixture;

TEST_F(SoundTest, EveryEffectIdPlaysItsFileAndGainOnceAndKeepsItsHandle) {
    for (const EffectRow& row : kEffects) {
        // Without clearing, the second row would see two plays and the exact count of one would
        // fail.
        eng::AudioEngine::getInstance()->clearCalls();
        SoundController::playEffectSound(row.id);
        auto plays = calls("playEffect");
        // Must be an ASSERT: the lines below read plays[0], which does not exist when nothing was
        // played.
        ASSERT_EQ(plays.size(), 1u) << row.id;
        EXPECT_EQ(plays[0].file, row.file) << row.id;
        EXPECT_FLOAT_EQ(plays[0].gain, row.gain) << row.id;
        EXPECT_FALSE(plays[0].loop);
        EXPECT_FLOAT_EQ(plays[0].pitch, 1.0f);
        EXPECT_FLOAT_EQ(plays[0].pan, 0.0f);
        // The id is also the index into soundId, so the array has to reach at least slot 45, the
        // highest id in the table.
        EXPECT_EQ(SoundController::soundId[row.id], plays[0].handle) << row.id;
    }
    EXPECT_TRUE(stage.logged("sound 000"));  // id 17 logs it first
}

TEST_F(SoundTest, IdsWithoutAnEntryPlayAndStoreNothing) {
    // 39 is a gap inside the table, 46 is one past the last id and -1 lies below the first. The
    // recorder is not cleared between them, so a play by one id would also show up for the next.
    for (int id : {39, 46, -1}) {
        SoundController::playEffectSound(id);
        EXPECT_TRUE(calls("playEffect").empty()) << id;
    }
    EXPECT_EQ(SoundController::soundId[39], 0u);
    // Three calls, three log lines: an unknown id still runs through to the end of the function.
    EXPECT_EQ(stage.countLogged("Sound end"), 3u);
}

TEST_F(SoundTest, EffectsOffPlayNothingAndKeepOldHandles) {
    SoundController::playEffectSound(0);
    // Kept for the comparison below: a call made while effects are off must leave the slot alone,
    // not overwrite it with 0 or a new handle.
    uint32_t handle = SoundController::soundId[0];
    SoundController::isEffectOn = false;
    SoundController::playEffectSound(0);
    SoundController::playSoundEffectByName("click.mp3");
    // The one play is the first call. The repeat by id and the call by name both came after the
    // switch went off.
    EXPECT_EQ(calls("playEffect").size(), 1u);
    EXPECT_EQ(SoundController::soundId[0], handle);
    SoundController::isEffectOn = true;  // turning effects on again replays nothing
    EXPECT_EQ(calls("playEffect").size(), 1u);
}

// What the engine should report after playBackGroundMusic(id). The volume of 1.5 for id 2 must
// come back as it is, not clamped to 1.
struct MusicRow {
    int id;
    const char* file;
    float volume;
};

TEST_F(SoundTest, MusicTableLoopsAndSetsItsVolume) {
    const MusicRow rows[] = {{1, "welcome.mp3", 0.8f},        {2, "game bg sound.mp3", 1.5f},
                             {6, "game win music.mp3", 0.3f}, {7, "game lose music.mp3", 0.7f},
                             {8, "gameplay.wav", 0.3f},       {9, "gameplay.wav", 0.3f},
                             {10, "gameplay.wav", 0.3f},      {11, "gameplay.wav", 0.3f},
                             {12, "running_background.wav", 0.3f}};
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    for (const MusicRow& row : rows) {
        // The engine is not reset between rows, so each call also has to replace the previous
        // track's settings: id 2 raises the volume from 0.8 to 1.5, and id 6 then lowers it to
        // 0.3.
        SoundController::playBackGroundMusic(row.id);
        EXPECT_EQ(audio->getBackgroundMusicFile(), row.file) << row.id;
        EXPECT_TRUE(audio->isBackgroundMusicLooping());
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), row.volume) << row.id;
    }
}

TEST_F(SoundTest, SilentMusicIdsAndTheMusicSwitchStillStopTheCurrentMusic) {
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    SoundController::playBackGroundMusic(1);
    // Id 4 starts no track, yet the welcome music begun by id 1 has to end.
    SoundController::playBackGroundMusic(4);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    SoundController::playBackGroundMusic(2);
    // Switched off while track 2 is playing, so the next call has something to stop.
    SoundController::isBackgroundOn = false;
    SoundController::playBackGroundMusic(1);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Four requests but two starts, from ids 1 and 2. Id 4 and the request made with the switch
    // off got no further than stopping.
    EXPECT_EQ(calls("playBackgroundMusic").size(), 2u);
}

TEST_F(SoundTest, StopEffectSoundOnlyForIdsZeroAndOne) {
    SoundController::playEffectSound(2);
    SoundController::stopEffectSound(2);
    // Id 2 was played just before, so the missing stop comes from the id and not from the lack of
    // a sound.
    EXPECT_TRUE(calls("stopEffect").empty());
    SoundController::playEffectSound(1);
    SoundController::stopEffectSound(1);
    ASSERT_EQ(calls("stopEffect").size(), 1u);
    // The stop uses the handle that the play stored in soundId[1], so a play has to come first for
    // the right sound to end.
    EXPECT_EQ(calls("stopEffect")[0].handle, SoundController::soundId[1]);
}

TEST_F(SoundTest, AutoSelectReadsTheTwoSwitchKeys) {
    // Only the effects key is written. The music switch staying on shows that the two do not
    // follow one key.
    stage.store()->setBoolForKey("effect_sound_key", false);
    SoundController::setAutoSelectSound();
    EXPECT_FALSE(SoundController::isEffectOn);
    EXPECT_TRUE(SoundController::isBackgroundOn);
}

// The older file-name set that Common and CommonNuts each carry under a switch of their own.
struct FileNameSoundSet {
    const char* owner;
    // A pointer to the class's own static, so the loop sees the value after loading and not a copy
    // made when the table was built.
    bool* isSoundOn;
    void (*setAutoSelectSound)();
    void (*playEffectSound)(const std::string&);
    void (*playBackGroundMusic)(const std::string&);
    void (*stopBackGroundMusic)();
};
const FileNameSoundSet kFileNameSets[] = {
    {"Common", &Common::isSoundOn, Common::setAutoSelectSound, Common::playEffectSound, Common::playBackGroundMusic,
     Common::stopBackGroundMusic},
    {"CommonNuts", &CommonNuts::isSoundOn, CommonNuts::setAutoSelectSound, CommonNuts::playEffectSound,
     CommonNuts::playBackGroundMusic, CommonNuts::stopBackGroundMusic},
};

TEST_F(SoundTest, TheOlderSetPlaysByFileNameUnderItsOwnSwitch) {
    for (const FileNameSoundSet& set : kFileNameSets) {
        SCOPED_TRACE(set.owner);
        // Both passes expect counts of exactly one, so the second must not inherit the calls of
        // the first.
        eng::AudioEngine::reset();
        eng::AudioEngine* audio = eng::AudioEngine::getInstance();
        // The pass for Common ends with "isSound" stored as false. Unless the key is deleted, the
        // pass for CommonNuts would load that instead of the default.
        stage.store()->deleteValueForKey("isSound");
        *set.isSoundOn = false;
        // The switch was just forced to false, so the true expected below can only come from this
        // load.
        set.setAutoSelectSound();
        EXPECT_TRUE(*set.isSoundOn) << "\"isSound\" defaults to true";

        set.playEffectSound("click.mp3");
        ASSERT_EQ(calls("playEffect").size(), 1u);
        EXPECT_EQ(calls("playEffect")[0].file, "click.mp3");
        EXPECT_FALSE(calls("playEffect")[0].loop);
        EXPECT_FLOAT_EQ(calls("playEffect")[0].gain, 1.0f);
        set.playBackGroundMusic("welcome.mp3");
        ASSERT_EQ(calls("playBackgroundMusic").size(), 1u);
        EXPECT_EQ(calls("playBackgroundMusic")[0].file, "welcome.mp3");
        EXPECT_TRUE(calls("playBackgroundMusic")[0].loop);
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());

        // Switched off from the store: nothing more starts, but the music still stops.
        stage.store()->setBoolForKey("isSound", false);
        set.setAutoSelectSound();
        EXPECT_FALSE(*set.isSoundOn);
        set.playEffectSound("click.mp3");
        set.playBackGroundMusic("gameplay.wav");
        EXPECT_EQ(calls("playEffect").size(), 1u);
        EXPECT_EQ(calls("playBackgroundMusic").size(), 1u);
        set.stopBackGroundMusic();
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        // The id-based service keeps its own switches.
        EXPECT_TRUE(SoundController::isEffectOn);
        EXPECT_TRUE(SoundController::isBackgroundOn);
    }
    // CommonNuts's loading left Common's switch as Common's own loading set it.
    EXPECT_FALSE(Common::isSoundOn);
    // TearDown restores only SoundController's switches, and the loop leaves both of these false.
    Common::isSoundOn = CommonNuts::isSoundOn = true;
}
