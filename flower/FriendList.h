#pragma once
// The friends strip of the flower popups: the player and the friends the host left in the settings
// store as JSON ("UserInfo", "FriendsInfo"), each with their best score of the current level, the
// ones with a score above 0 ordered best first. Malformed texts and entries are skipped, and only
// ids that are safe in a file name reach the store or the disk.

#include <string>
#include <vector>

namespace flower {

struct FriendEntry {
    std::string id;
    std::string name;
    int score = 0;
    bool safeId = false;  ///< the id may name a photo file and a score key
};

/// [A-Za-z0-9_-]{1,64}.
bool isSafeFriendId(const std::string& id);

/// The entries of the current level, best score first; an entry whose score equals earlier ones
/// comes before them. The player's score is its "%dlevelScore" when the level is unlocked, a
/// friend's the level's part of its "%s_score" list.
std::vector<FriendEntry> friendEntries(const std::string& userInfo, const std::string& friendsInfo, int level);

/// The friend's photo in the writable path ("<id>.jpg") when the id is safe and the file exists,
/// else "default_fb_photo.png".
std::string friendPhoto(const FriendEntry& entry);

}  // namespace flower
