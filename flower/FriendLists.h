#pragma once
// Friend data the host leaves in the settings store: ","-lists of friend entries ("id:name"), of
// friend ids and of a friend's best scores by level, the accepted gate passes, and where friends
// stand on the level map. Plain rules, no engine types.

#include <array>
#include <string>
#include <vector>

namespace friends {

/// Pieces of `text` between separators, empty pieces dropped ("," and "" are both empty lists).
std::vector<std::string> split(const std::string& text, char separator);

struct Entry {
    std::string id;
    std::string name;
    bool valid = false;  ///< exactly two pieces; otherwise id and name are empty
};
/// A friend entry "id:name" split at ':' (empty pieces dropped); anything but two pieces is invalid.
Entry parseEntry(const std::string& text);

/// True for an id that may name a file or a store key: 1 to 64 of [A-Za-z0-9_-]. Ids come from the
/// host, and one such as "../x" must not reach outside the photo folder.
bool isSafeId(const std::string& id);
/// The store key of a friend's score list ("<id>_score"); empty for an unsafe id (no lookup).
std::string scoreKey(const std::string& id);
/// The photo file of a friend in the writable folder ("<writable><id>.jpg"); empty for an unsafe id.
std::string photoPath(const std::string& writablePath, const std::string& id);

/// Passes accepted so far and the ids accepted now, joined (ids that are empty are skipped).
struct Accepted {
    std::string stored;  ///< the new "accepted_gate_passes"
    bool opensGate;      ///< the list reached exactly the five passes a gate needs
};
Accepted acceptPasses(const std::string& storedList, const std::vector<std::string>& ids);
constexpr int kPassesToOpenGate = 5;

constexpr int kMapLevels = 50;
/// Friend ids standing on each level of the map, each entry a text of ids each followed by ",".
/// The player stands on the last unlocked level (at most 50); a friend whose score list has k
/// pieces stands on level min(k, 50). `scoreListOf(id)` answers a friend's stored score list; it is
/// asked only for ids fit for a store key.
template <class ScoreListOf>
std::array<std::string, kMapLevels> levelUsers(int lastUnlocked, const std::string& ownId,
                                               const std::string& friendList, ScoreListOf scoreListOf);

}  // namespace friends

template <class ScoreListOf>
std::array<std::string, friends::kMapLevels> friends::levelUsers(int lastUnlocked, const std::string& ownId,
                                                                 const std::string& friendList,
                                                                 ScoreListOf scoreListOf) {
    std::array<std::string, kMapLevels> users;
    int last = lastUnlocked < 1 ? 1 : lastUnlocked > kMapLevels ? kMapLevels : lastUnlocked;
    users[size_t(last - 1)] += ownId + ",";
    for (const std::string& id : split(friendList, ',')) {
        if (!isSafeId(id)) continue;
        const size_t levels = split(scoreListOf(id), ',').size();
        if (levels == 0) continue;
        const size_t level = levels > size_t(kMapLevels) ? size_t(kMapLevels) : levels;
        users[level - 1] += id + ",";
    }
    return users;
}
