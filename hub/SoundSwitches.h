#pragma once
// The effects and music switches of the home screen and its settings popup: a toggle shows its
// selected ("off") picture while its sound is off, and a tap flips the sound and its stored key.

#include "app/CustomMenuItemImage.h"

namespace sound_switches {

/// The effects toggle ("setting Sound on.png" / "setting Sound off.png"), showing the current state.
CustomMenuItemImage* effectsToggle(CustomMenuItemImage::Callback tap);
/// The music toggle ("setting Music on.png" / "setting Music off.png"), showing the current state.
CustomMenuItemImage* musicToggle(CustomMenuItemImage::Callback tap);

/// Effects off (paused, "effect_sound_key" false) when on, else on again (resumed).
void flipEffects(CustomMenuItemImage* toggle);
/// Music off (paused, "background_sound_key" false) when on, else on again (music 1 starts).
void flipMusic(CustomMenuItemImage* toggle);

}  // namespace sound_switches
