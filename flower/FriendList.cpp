/*
 * Turns the host's two JSON texts into a ranked list for one level and finds a photo for an entry.
 * The player is read first, then each element of the friends' "data" array; both go through the
 * same reader, get a score and are inserted in rank order. Whether an id is safe is decided once,
 * while reading, and that flag later guards both the score lookup and the photo file.
 */
#include "flower/FriendList.h"

#include <rapidjson/document.h>

#include "app/HostData.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/store.h"

namespace flower {
namespace {

eng::UserDefault* store() { return eng::UserDefault::getInstance(); }

// The "id" and "name" strings of an object; false for anything else.
bool readPerson(const rapidjson::Value& v, FriendEntry& out) {
    if (!v.IsObject()) return false;
    const auto id = v.FindMember("id");
    const auto name = v.FindMember("name");
    // The id is required, while a missing or non-text name just leaves the name empty. The test
    // for the end comes first because a member that was not found must not be read.
    if (id == v.MemberEnd() || !id->value.IsString()) return false;
    out.id.assign(id->value.GetString(), id->value.GetStringLength());
    if (name != v.MemberEnd() && name->value.IsString()) out.name.assign(name->value.GetString(), name->value.GetStringLength());
    out.safeId = isSafeFriendId(out.id);
    return true;
}

// Part `level` (from 1) of a friend's stored score list; 0 when the list is shorter.
int friendScore(const FriendEntry& f, int level) {
    // Levels count from 1 and the list from 0: level 5 reads element 4, and a list of four scores
    // gives 0 for it.
    if (!f.safeId || level < 1) return 0;
    const std::vector<int> scores = hostdata::readList(store()->getStringForKey(f.id + "_score", ""));
    return int(scores.size()) >= level ? scores[size_t(level - 1)] : 0;
}

// Stops at the first entry that is not higher. Adding 300 to 500, 300, 100 puts it between 500 and
// the older 300. Scores of 0 or less never enter the list.
void insertByScore(std::vector<FriendEntry>& list, FriendEntry entry) {
    if (entry.score <= 0) return;
    auto it = list.begin();
    while (it != list.end() && it->score > entry.score) ++it;
    list.insert(it, std::move(entry));
}

}  // namespace

bool isSafeFriendId(const std::string& id) {
    // Neither a dot nor a slash is among the allowed characters, so an id cannot name another
    // folder or bring its own file extension.
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

std::vector<FriendEntry> friendEntries(const std::string& userInfo, const std::string& friendsInfo, int level) {
    std::vector<FriendEntry> list;
    rapidjson::Document user;
    user.Parse(userInfo.c_str(), userInfo.size());
    FriendEntry me;
    if (!user.HasParseError() && readPerson(user, me)) {
        // A store without this key counts as level 1 reached. A locked level scores 0, which keeps
        // the player out of the list.
        const bool unlocked = store()->getIntegerForKey("last_unlock_Level_flower", 1) >= level;
        me.score = unlocked ? store()->getIntegerForKey(std::to_string(level) + "levelScore", 0) : 0;
        insertByScore(list, me);
    } else if (!userInfo.empty()) {
        // Empty text also fails to parse, but it only means there is no player data, so it is not
        // logged.
        eng::log("Friends list: the player's entry is not an object with a text id; skipped");
    }
    rapidjson::Document friends;
    friends.Parse(friendsInfo.c_str(), friendsInfo.size());
    // FindMember may only be called on an object, so the type is tested before "data" is looked
    // up.
    if (!friends.HasParseError() && friends.IsObject()) {
        const auto data = friends.FindMember("data");
        if (data != friends.MemberEnd() && data->value.IsArray()) {
            for (const rapidjson::Value& v : data->value.GetArray()) {
                FriendEntry f;
                if (!readPerson(v, f)) {
                    eng::log("Friends list: an entry that is not an object with a text id; skipped");
                    continue;
                }
                if (!f.safeId) eng::log("Friends list: an id that cannot name a file; its score is not looked up");
                // An unsafe id scores 0 here, so the insertion below drops that friend.
                f.score = friendScore(f, level);
                insertByScore(list, std::move(f));
            }
        }
    }
    eng::log("Friends list in the level :: %d", int(list.size()));
    return list;
}

std::string friendPhoto(const FriendEntry& entry) {
    if (entry.safeId) {
        const std::string path = eng::FileUtils::getInstance()->getWritablePath() + entry.id + ".jpg";
        if (eng::FileUtils::getInstance()->isFileExist(path)) {
            eng::log("Profile Picture Exists");
            return path;
        }
    }
    eng::log("Profile Picture Doesn't Exist");
    return "default_fb_photo.png";
}

}  // namespace flower
