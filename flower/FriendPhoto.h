#pragma once
// Friends' photos and score lists as the flower screens show them. A photo is the file the host
// left in the writable folder under the friend's id, else the default picture; an id that is not
// fit for a file name shows the default and looks nothing up.

#include <string>
#include <vector>

#include "flower/LevelFriends.h"

namespace eng {
class Sprite;
}

namespace friends {

constexpr const char* kDefaultPhoto = "default_fb_photo.png";

/// The file a friend's photo is drawn from: "<writable><id>.jpg" when it exists, else the default.
std::string photoFile(const std::string& id);
/// A sprite of photoFile(id).
eng::Sprite* photoSprite(const std::string& id);
/// The friend's photo added to `frame`, centred under it, its height `heightShare` of the frame's.
eng::Sprite* framePhoto(eng::Sprite* frame, const std::string& id, float heightShare);
/// The friend's stored score list ("<id>_score"); empty for an unsafe id.
std::string storedScoreList(const std::string& id);
/// The friends who reached `level`, best first, from the host's texts in the store and the player's
/// own best score of the level ("%dlevelScore").
std::vector<LevelFriend> storedLevelFriends(int level);

}  // namespace friends
