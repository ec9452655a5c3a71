#pragma once
// The game's invitation through the social plug-in, and the message box that reports its result
// in the texts a language file left in the settings store.

/// Sends the app request ("You are invited to play Wumblet", title "Wumblet"). Its result, later:
/// success shows "Invitation Sent" / "Message", a user cancel shows nothing, any other error
/// shows "Some network error occured. Operation failed." / "Error" (each the store's text of that key).
void sendGameInvite();
