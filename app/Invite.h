#pragma once
// The invite of the level screens: an app request through the social plug-in, its result shown in
// a message box whose texts come from the settings store.

namespace invite {

/// Sends the app request; success and errors other than the player's cancel show a message box.
/// The result comes later through the engine queue and needs nothing of the screen that asked.
void inviteFriends();

}  // namespace invite
