#pragma once
// The flower game's invite: an app request through the social plug-in, its result shown in a
// message box whose texts come from the settings store.

namespace flower {

/// Sends the app request; success and errors other than the player's cancel show a message box.
void inviteFriends();

}  // namespace flower
