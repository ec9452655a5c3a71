#include "flower/FriendList.h"

#include <rapidjson/document.h>

#include "app/Digits.h"
#include "engine/files.h"
#include "engine/log.h"

namespace flower {
namespace {

// The id and name of an object entry, when both are strings.
bool readEntry(const rapidjson::Value& v, FriendEntry& out) {
    if (!v.IsObject()) return false;
    const auto id = v.FindMember("id");
    const auto name = v.FindMember("name");
    if (id == v.MemberEnd() || name == v.MemberEnd() || !id->value.IsString() || !name->value.IsString()) return false;
    out.id.assign(id->value.GetString(), id->value.GetStringLength());
    out.name.assign(name->value.GetString(), name->value.GetStringLength());
    return true;
}

void setScore(FriendEntry& e, std::string score) {
    e.score = std::move(score);
    e.scoreValue = digits::readLeadingInt(e.score);
}

// Entries above 0 only; a new entry goes before the first listed one it is not below.
void insertByScore(std::vector<FriendEntry>& list, FriendEntry e) {
    if (e.scoreValue <= 0) return;
    auto at = list.begin();
    while (at != list.end() && at->scoreValue > e.scoreValue) ++at;
    list.insert(at, std::move(e));
}

}  // namespace

std::vector<std::string> splitList(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

bool isSafeFriendId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::vector<FriendEntry> levelFriends(const std::string& userInfoJson, const std::string& friendsInfoJson, int level,
                                      int lastUnlocked, const std::string& ownScore,
                                      const std::function<std::string(const std::string& id)>& scoreListOf) {
    std::vector<FriendEntry> list;
    rapidjson::Document user;
    user.Parse(userInfoJson.c_str(), userInfoJson.size());
    FriendEntry own;
    if (!user.HasParseError() && readEntry(user, own)) {
        setScore(own, level > lastUnlocked ? "0" : ownScore);
        insertByScore(list, std::move(own));
    }

    rapidjson::Document friends;
    friends.Parse(friendsInfoJson.c_str(), friendsInfoJson.size());
    if (friends.HasParseError() || !friends.IsObject()) return list;
    const auto data = friends.FindMember("data");
    if (data == friends.MemberEnd() || !data->value.IsArray()) return list;
    for (const rapidjson::Value& v : data->value.GetArray()) {
        FriendEntry e;
        if (!readEntry(v, e)) continue;
        std::string score = "0";
        if (isSafeFriendId(e.id) && level >= 1 && scoreListOf) {
            const std::vector<std::string> parts = splitList(scoreListOf(e.id), ',');
            if (parts.size() >= size_t(level)) score = parts[size_t(level) - 1];
        }
        setScore(e, std::move(score));
        insertByScore(list, std::move(e));
    }
    return list;
}

std::string friendPhotoFile(const std::string& id) {
    if (isSafeFriendId(id)) {
        const std::string path = eng::FileUtils::getInstance()->getWritablePath() + id + ".jpg";
        if (eng::FileUtils::getInstance()->isFileExist(path)) {
            eng::log("Profile Picture Exists");
            return path;
        }
    }
    eng::log("Profile Picture Doesn't Exist");
    return "default_fb_photo.png";
}

}  // namespace flower
