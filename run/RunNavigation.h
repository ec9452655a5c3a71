#pragma once
// Where the run game's screens lead: its mode screen, and back to the world map.

namespace run {

/// Replaces the running scene with a new mode screen.
void openModeScreen();
/// Leaves the run game: the world map becomes the only scene (unwind to the root, then replace it),
/// so visits do not pile old maps up on the scene stack.
void returnToMap();

}  // namespace run
