/*
 * Builds the two sound toggles and flips the state behind them. SoundController's flags are the
 * live state, the stored keys preserve it, and a toggle's selected state is its inverse.
 */
#include "hub/SoundSwitches.h"

#include "app/SoundController.h"
#include "engine/store.h"

namespace sound_switches {
namespace {

CustomMenuItemImage* toggle(const char* on, const char* off, bool soundOn, CustomMenuItemImage::Callback tap) {
    CustomMenuItemImage* t = CustomMenuItemImage::create(on, off, std::move(tap));
    // The flip functions set the picture from the new state; a toggle that also selected itself on
    // a tap would compete with them.
    t->setAutoSelectionEnabled(false);
    t->setSelected(!soundOn);
    return t;
}

}  // namespace

CustomMenuItemImage* effectsToggle(CustomMenuItemImage::Callback tap) {
    return toggle("setting Sound on.png", "setting Sound off.png", SoundController::isEffectOn, std::move(tap));
}

CustomMenuItemImage* musicToggle(CustomMenuItemImage::Callback tap) {
    return toggle("setting Music on.png", "setting Music off.png", SoundController::isBackgroundOn, std::move(tap));
}

void flipEffects(CustomMenuItemImage* toggle) {
    const bool on = !SoundController::isEffectOn;
    // The flag changes before playback is resumed or paused, so code reached from there sees the
    // new state.
    SoundController::isEffectOn = on;
    eng::UserDefault::getInstance()->setBoolForKey("effect_sound_key", on);
    if (toggle) toggle->setSelected(!on);
    if (on) SoundController::resumeAllEffectSound();
    else SoundController::pauseAllEffectSound();
}

void flipMusic(CustomMenuItemImage* toggle) {
    const bool on = !SoundController::isBackgroundOn;
    SoundController::isBackgroundOn = on;
    eng::UserDefault::getInstance()->setBoolForKey("background_sound_key", on);
    // Without a toggle the music still flips and is stored; only the picture update is skipped.
    if (toggle) toggle->setSelected(!on);
    if (on) SoundController::playBackGroundMusic(1);
    else SoundController::pauseBackgroundMusic();
}

}  // namespace sound_switches
