#pragma once
// The game's invitation (the level screens, the settings popup, the win popup): an app request
// through the social plug-in, its result shown in a message box whose texts come from the
// settings store.

namespace invite {

/// Sends the app request ("You are invited to play Wumblet", title "Wumblet"). Its result, later:
/// success shows "Invitation Sent" / "Message", a user cancel shows nothing, any other error
/// shows "Some network error occured. Operation failed." / "Error" (each the store's text of that
/// key). The result comes through the engine queue and needs nothing of the screen that asked.
void inviteFriends();

}  // namespace invite
