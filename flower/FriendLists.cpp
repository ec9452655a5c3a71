/*
 * Splits and checks the host's plain text lists and derives store keys and file paths from friend
 * ids. An id that fails the check yields an empty key or path, which callers must treat as "look
 * nothing up".
 */
#include "flower/FriendLists.h"

#include "app/Digits.h"

namespace friends {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    digits::forEachPiece(text, separator, [&](std::string_view piece) { pieces.emplace_back(piece); });
    return pieces;
}

Entry parseEntry(const std::string& text) {
    const std::vector<std::string> pieces = split(text, ':');
    // "7:Ann" is valid. "7:" leaves one piece and "7:Ann:B" three, so both are invalid.
    if (pieces.size() != 2) return {};
    return {pieces[0], pieces[1], true};
}

bool isSafeId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string scoreKey(const std::string& id) { return isSafeId(id) ? id + "_score" : std::string(); }

std::string photoPath(const std::string& writablePath, const std::string& id) {
    return isSafeId(id) ? writablePath + id + ".jpg" : std::string();
}

Accepted acceptPasses(const std::string& storedList, const std::vector<std::string>& ids) {
    std::vector<std::string> all = split(storedList, ',');
    for (const std::string& id : ids)
        if (!id.empty()) all.push_back(id);
    // With "a,b,c" stored, two new ids make five: the gate opens and the stored list is emptied
    // for the next one. One new id gives "a,b,c,d" and no opening. Ids are not compared, so a
    // repeated one counts again.
    if (all.size() == size_t(kPassesToOpenGate)) return {"", true};
    std::string joined;
    for (const std::string& id : all) joined += (joined.empty() ? "" : ",") + id;
    return {joined, false};
}

}  // namespace friends
