/*
 * Plays effects and music by number, looking up file and gain in two constant tables and passing
 * them to the audio engine. Two static switches decide whether a new sound starts; they are on
 * until setAutoSelectSound loads the stored choice, so call that before the first sound. Handles
 * of played effects are kept by id so that some can be stopped one at a time. All state is static
 * and has no lock.
 */
#include "app/SoundController.h"

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/store.h"

bool SoundController::isEffectOn = true;
bool SoundController::isBackgroundOn = true;
uint32_t SoundController::soundId[46] = {};

namespace {
// Ids 19..23 play the empty name (nothing is heard); 39 has no entry at all.
const SoundController::Entry kEffects[46] = {
    {"click.mp3", 0.5f},          {"level click.mp3", 0.3f},       {"egg basket click.mp3", 1.0f},
    {"achievement collect.mp3", 0.7f}, {"drop egg.mp3", 0.6f},     {"egg crack2.mp3", 0.8f},
    {"hr vr power.mp3", 1.0f},    {"fountain_blast.mp3", 1.0f},    {"sunflower_blast.mp3", 0.5f},
    {"jug_power.mp3", 1.0f},      {"power creation.mp3", 0.5f},    {"egg collect tokari.mp3", 1.0f},
    {"power select sound.mp3", 1.0f}, {"game win.mp3", 0.3f},      {"game lose effect.mp3", 1.0f},
    {"swish popup.mp3", 0.3f},    {"get star.mp3", 0.3f},          {"map entry click.mp3", 0.5f},
    {"gate open.mp3", 0.3f},      {"", 0.3f},                      {"", 0.3f},
    {"", 0.3f},                   {"", 0.3f},                      {"", 0.3f},
    {"freeze break.mp3", 0.3f},   {"string break.mp3", 0.3f},      {"next level unlock.mp3", 0.3f},
    {"splash.mp3", 1.0f},         {"1to5 counter.mp3", 1.0f},      {"1to7 counter.mp3", 1.0f},
    {"hero move.mp3", 2.0f},      {"zombi move.mp3", 2.0f},        {"collect coin.mp3", 2.0f},
    {"zombi attack.mp3", 2.0f},   {"game win effect.mp3", 2.0f},   {"game lose effect.mp3", 2.0f},
    {"Bomb effect.mp3", 2.0f},    {"wumblet hit.mp3", 2.0f},       {"wumblet mis.mp3", 2.0f},
    {nullptr, 0},                 {"flower_blast1.mp3", 1.0f},     {"flower_blast2.mp3", 1.0f},
    {"flower_blast3.mp3", 1.0f},  {"time_up.mp3", 1.0f},           {"count_down.mp3", 1.0f},
    {"footstep2.mp3", 1.0f},
};

// Indexed directly by music id, so row 0 is only a filler and the null rows keep later ids in
// place. Ids 8 to 11 share one file.
const SoundController::Entry kMusic[13] = {
    {nullptr, 0},
    {"welcome.mp3", 0.8f},
    {"game bg sound.mp3", 1.5f},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
    {"game win music.mp3", 0.3f},
    {"game lose music.mp3", 0.7f},
    {"gameplay.wav", 0.3f},
    {"gameplay.wav", 0.3f},
    {"gameplay.wav", 0.3f},
    {"gameplay.wav", 0.3f},
    {"running_background.wav", 0.3f},
};

eng::AudioEngine* audio() { return eng::AudioEngine::getInstance(); }
}  // namespace

// Returns a null file instead of reading outside the table, so callers need only test the file.
SoundController::Entry SoundController::effectEntry(int id) {
    return id >= 0 && id <= 45 ? kEffects[id] : Entry{nullptr, 0};
}

SoundController::Entry SoundController::musicEntry(int id) {
    return id >= 1 && id <= 12 ? kMusic[id] : Entry{nullptr, 0};
}

// Each play overwrites the handle of its id, so when an effect overlaps itself only the latest
// play can be reached through soundId. With effects off nothing is played and the old handle
// stays.
void SoundController::playEffectSound(int id) {
    eng::AudioEngine* engine = audio();
    eng::log("sound effect play 00");
    if (isEffectOn) {
        eng::log("sound effect play----%d", id);
        Entry e = effectEntry(id);
        // This test also guards the write to soundId: an id outside 0..45 has a null file and
        // never reaches the array.
        if (e.file) {
            if (id == 17) eng::log("sound 000");
            soundId[id] = engine->playEffect(e.file, false, 1.0f, 0.0f, e.gain);
        }
    }
    eng::log("Sound end");
}

// Starts a track from the table in place of the current one.
void SoundController::playBackGroundMusic(int id) {
    eng::AudioEngine* engine = audio();
    eng::log("music call %d", id);
    // Comes before the checks on purpose of the result: with music switched off, or with an id
    // that has no entry such as 3, the call still silences the current track.
    engine->stopBackgroundMusic();
    if (!isBackgroundOn) return;
    Entry e = musicEntry(id);
    if (!e.file) return;
    engine->playBackgroundMusic(e.file, true);
    // Set on each start because the gain belongs to the track; it also replaces a volume set
    // earlier through setBackgroundMusicVolumn.
    engine->setBackgroundMusicVolume(e.gain);
}

// This and the next five calls go straight to the engine and don't consult the switches.
void SoundController::stopBackGroundMusic() { audio()->stopBackgroundMusic(); }
void SoundController::pauseBackgroundMusic() { audio()->pauseBackgroundMusic(); }
void SoundController::resumeBackgroundMusic() { audio()->resumeBackgroundMusic(); }
void SoundController::pauseAllEffectSound() { audio()->pauseAllEffects(); }
void SoundController::resumeAllEffectSound() { audio()->resumeAllEffects(); }
void SoundController::stopAllEffectSound() { audio()->stopAllEffects(); }

void SoundController::stopEffectSound(int id) {
    eng::AudioEngine* engine = audio();
    // The id test also keeps the array index in range. Before the first play the handle passed is
    // 0.
    if (id == 0 || id == 1) engine->stopEffect(soundId[id]);
}

// Lasts until playBackGroundMusic next starts a track and applies that track's gain.
void SoundController::setBackgroundMusicVolumn(float volume) { audio()->setBackgroundMusicVolume(volume); }

void SoundController::playSoundEffectByName(const std::string& file) {
    eng::AudioEngine* engine = audio();
    // The file has no id, so there is no slot for its handle and stopEffectSound can't reach it.
    if (isEffectOn) engine->playEffect(file, false, 1.0f, 0.0f, 2.0f);
}

// Changes only the flags: music already playing goes on, and the new values count from the next
// play call.
void SoundController::setAutoSelectSound() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    isEffectOn = store->getBoolForKey("effect_sound_key", true);
    isBackgroundOn = store->getBoolForKey("background_sound_key", true);
}
