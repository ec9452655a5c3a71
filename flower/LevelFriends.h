#pragma once
// The friends who reached a level, as the level-start popup lists them: the player's own entry
// ("UserInfo") and the friends ("FriendsInfo"), JSON texts the host leaves in the settings store,
// parsed with every member's type checked, with scores from each friend's score list, best first.

#include <functional>
#include <string>
#include <vector>

namespace friends {

struct LevelFriend {
    std::string id;
    std::string name;
    std::string score;   ///< the score text as stored
    int scoreValue = 0;  ///< its leading decimal digits
};

/// The entries of `level` with a score above 0, highest first; an entry whose score equals earlier
/// ones goes before them. The player's own score is `ownScore`, or "0" when `level` lies past
/// `lastUnlocked`; a friend's is piece `level` of `scoreListOf(id)`, "0" when the list is shorter.
/// Texts that do not parse, members of the wrong type and entries without a string id and name add
/// nothing; a friend whose id may not name a file or key is not looked up (its score is "0").
std::vector<LevelFriend> levelFriends(const std::string& userInfoJson, const std::string& friendsInfoJson, int level,
                                      int lastUnlocked, const std::string& ownScore,
                                      const std::function<std::string(const std::string& id)>& scoreListOf);

}  // namespace friends
