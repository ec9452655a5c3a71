#pragma once
// The sound service: effects by id 0..45 and looping music by id 1..12, under two switches.

#include <cstdint>
#include <string>

class SoundController {
public:
    static bool isEffectOn;
    static bool isBackgroundOn;
    /// Last play handle of each effect id.
    static uint32_t soundId[46];

    struct Entry {
        const char* file;  ///< null: no entry
        float gain;
    };
    /// The effect table entry of an id (file null for 39 and ids outside 0..45).
    static Entry effectEntry(int id);
    /// The music table entry of an id (file null for 3, 4, 5 and ids outside 1..12).
    static Entry musicEntry(int id);

    static void playEffectSound(int id);
    static void playBackGroundMusic(int id);
    static void stopBackGroundMusic();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static void pauseAllEffectSound();
    static void resumeAllEffectSound();
    static void stopAllEffectSound();
    /// Stops the last play of effect 0 or 1; any other id does nothing.
    static void stopEffectSound(int id);
    static void setBackgroundMusicVolumn(float volume);
    /// Plays the named file once at gain 2.0 when effects are on; no handle is kept.
    static void playSoundEffectByName(const std::string& file);
    /// Loads the two switches from "effect_sound_key" and "background_sound_key" (default true).
    static void setAutoSelectSound();
};
