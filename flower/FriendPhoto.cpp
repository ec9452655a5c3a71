/*
 * Connects the id rules to the disk, the store and sprites. Every lookup first asks for a path or
 * key, and an empty answer ends it with the default photo or an empty list.
 */
#include "flower/FriendPhoto.h"

#include "engine/files.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "flower/FriendLists.h"

namespace friends {

std::string photoFile(const std::string& id) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string path = photoPath(files->getWritablePath(), id);
    if (path.empty()) {
        eng::log("Friend id not fit for a file name: \"%s\"", id.c_str());
        return kDefaultPhoto;
    }
    if (files->isFileExist(path)) {
        eng::log("Profile Picture Exists");
        return path;
    }
    eng::log("Profile Picture Doesn't Exist");
    return kDefaultPhoto;
}

eng::Sprite* photoSprite(const std::string& id) { return eng::Sprite::create(photoFile(id)); }

eng::Sprite* framePhoto(eng::Sprite* frame, const std::string& id, float heightShare) {
    eng::Sprite* photo = photoSprite(id);
    const eng::Size f = frame->getContentSize(), p = photo->getContentSize();
    // A photo 200 high in a frame 100 high with a share of 0.8 is scaled to 0.4. The test avoids
    // dividing by zero when the picture has no height.
    if (p.height > 0) photo->setScale(heightShare * f.height / p.height);
    photo->setPosition(f.width / 2, f.height / 2);
    // A negative order draws the photo before its parent, so the frame's picture covers the
    // photo's edges.
    frame->addChild(photo, -1);
    return photo;
}

std::string storedScoreList(const std::string& id) {
    const std::string key = scoreKey(id);
    return key.empty() ? std::string() : eng::UserDefault::getInstance()->getStringForKey(key, "");
}

std::vector<LevelFriend> storedLevelFriends(int level) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // The player's score is passed as text, "0" when none is stored. storedScoreList is handed
    // over as a function, so friends' lists can be fetched by id.
    return levelFriends(store->getStringForKey("UserInfo", ""), store->getStringForKey("FriendsInfo", ""), level,
                        store->getIntegerForKey("last_unlock_Level_flower", 1),
                        std::to_string(store->getIntegerForKey(std::to_string(level) + "levelScore", 0)),
                        storedScoreList);
}

}  // namespace friends
