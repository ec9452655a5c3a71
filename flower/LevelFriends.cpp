/*
 * Builds a level's ranking from two JSON texts and a score lookup. The player's entry goes in
 * first, then each friend's; readEntry() filters out malformed entries, setScore() derives the
 * number to rank by, and insertByScore() keeps the list sorted at every step, so no final sort is
 * needed.
 */
#include "flower/LevelFriends.h"

#include <rapidjson/document.h>

#include "app/Digits.h"
#include "flower/FriendLists.h"

namespace friends {
namespace {

// The id and name of an object entry, when both are strings.
bool readEntry(const rapidjson::Value& v, LevelFriend& out) {
    if (!v.IsObject()) return false;
    const auto id = v.FindMember("id");
    const auto name = v.FindMember("name");
    // Both members are checked before anything is written, so a rejected entry leaves the output
    // untouched.
    if (id == v.MemberEnd() || name == v.MemberEnd() || !id->value.IsString() || !name->value.IsString()) return false;
    out.id.assign(id->value.GetString(), id->value.GetStringLength());
    out.name.assign(name->value.GetString(), name->value.GetStringLength());
    return true;
}

void setScore(LevelFriend& e, std::string score) {
    e.score = std::move(score);
    // Reads from the member, because the parameter has just been moved from.
    e.scoreValue = digits::readLeadingInt(e.score);
}

// Entries above 0 only; a new entry goes before the first listed one it is not below.
void insertByScore(std::vector<LevelFriend>& list, LevelFriend e) {
    if (e.scoreValue <= 0) return;
    auto at = list.begin();
    while (at != list.end() && at->scoreValue > e.scoreValue) ++at;
    // Into scores 90, 70, 50 a new 70 goes at index 1, ahead of the older 70. The player is
    // inserted first, so a friend with an equal score is listed above the player.
    list.insert(at, std::move(e));
}

}  // namespace

std::vector<LevelFriend> levelFriends(const std::string& userInfoJson, const std::string& friendsInfoJson, int level,
                                      int lastUnlocked, const std::string& ownScore,
                                      const std::function<std::string(const std::string& id)>& scoreListOf) {
    std::vector<LevelFriend> list;
    // Parsed without recursion: the host's texts may nest deeper than the stack goes.
    rapidjson::Document user;
    user.Parse<rapidjson::kParseIterativeFlag>(userInfoJson.c_str(), userInfoJson.size());
    LevelFriend own;
    if (!user.HasParseError() && readEntry(user, own)) {
        setScore(own, level > lastUnlocked ? "0" : ownScore);
        insertByScore(list, std::move(own));
    }

    rapidjson::Document info;
    info.Parse<rapidjson::kParseIterativeFlag>(friendsInfoJson.c_str(), friendsInfoJson.size());
    // Unusable friends data still returns the player's own entry, just as an unusable player text
    // above does not stop the friends from being read.
    if (info.HasParseError() || !info.IsObject()) return list;
    const auto data = info.FindMember("data");
    if (data == info.MemberEnd() || !data->value.IsArray()) return list;
    for (const rapidjson::Value& v : data->value.GetArray()) {
        LevelFriend e;
        if (!readEntry(v, e)) continue;
        std::string score = "0";
        // Level 1 is the first piece, so a level below 1 is stopped here before the subtraction
        // could wrap around. For level 3 the list "10,20,30" gives "30"; with two pieces the score
        // stays "0", and insertByScore() leaves the friend out.
        if (isSafeId(e.id) && level >= 1 && scoreListOf) {
            const std::vector<std::string> pieces = split(scoreListOf(e.id), ',');
            if (pieces.size() >= size_t(level)) score = pieces[size_t(level) - 1];
        }
        setScore(e, std::move(score));
        insertByScore(list, std::move(e));
    }
    return list;
}

}  // namespace friends
