#pragma once
// The game's invitation under the name the win popup calls; it is invite::inviteFriends().

#include "app/Invite.h"

inline void sendGameInvite() { invite::inviteFriends(); }
