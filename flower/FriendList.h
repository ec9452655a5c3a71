#pragma once
// The friends of a level as the host leaves them in the settings store: the player's own entry
// ("UserInfo"), the friends ("FriendsInfo") and each friend's best scores ("%s_score"), parsed with
// every member's type checked, ordered by score.

#include <functional>
#include <string>
#include <vector>

namespace flower {

struct FriendEntry {
    std::string id;
    std::string name;
    std::string score;   ///< the score text as stored
    int scoreValue = 0;  ///< its leading decimal digits
};

/// Splits at every `separator`, dropping empty pieces ("3,,4" is {"3", "4"}).
std::vector<std::string> splitList(const std::string& text, char separator);

/// An id that may name a file: 1..64 of [A-Za-z0-9_-].
bool isSafeFriendId(const std::string& id);

/// The entries of `level` with a score above 0, highest first; an entry whose score equals earlier
/// ones goes before them. The player's own score is `ownScore`, or "0" when `level` lies past
/// `lastUnlocked`; a friend's is part `level` of `scoreListOf(id)`, "0" when the list is shorter.
/// Texts that do not parse, members of the wrong type and entries without a string id and name add
/// nothing; a friend whose id may not name a file is not looked up (its score is "0").
std::vector<FriendEntry> levelFriends(const std::string& userInfoJson, const std::string& friendsInfoJson, int level,
                                      int lastUnlocked, const std::string& ownScore,
                                      const std::function<std::string(const std::string& id)>& scoreListOf);

/// The photo of a friend: "<writable path><id>.jpg" when the id is safe and that file exists, else
/// "default_fb_photo.png". Logs which.
std::string friendPhotoFile(const std::string& id);

}  // namespace flower
