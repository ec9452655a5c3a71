// The level map's friends: who stands on which level, and the photo bundles beside the levels.

#include <algorithm>
#include <array>

#include "engine/log.h"
#include "engine/menu.h"
#include "engine/store.h"
#include "flower/FriendLists.h"
#include "flower/FriendPhoto.h"
#include "flower/LevelPlayersImages.h"
#include "flower/LevelSelectionScene.h"

// Turns the stored friends list and scores into one entry per level. The stored level goes to
// friends::levelUsers as it is; the cap at kMapLevels applies to the log line alone.
void LevelSelectionScene::getLevelsUsersInfo() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    const int last = store->getIntegerForKey("last_unlock_Level_flower", 1);
    eng::log("Last Unlocked level %d", std::min(last, friends::kMapLevels));
    eng::log("Before for loop");
    const auto users = friends::levelUsers(last, store->getStringForKey("current_fb_id", "DefautId"),
                                           store->getStringForKey("FriendsList", ""), friends::storedScoreList);
    levelUsers.assign(users.begin(), users.end());
}

// Copies levelUsers into the fixed array the bundle builder takes. The loop stops at the shorter
// of the two, so levels beyond the end of levelUsers keep an empty string.
void LevelSelectionScene::scheduleAddFbPhotos(float) {
    std::array<std::string, friends::kMapLevels> users;
    for (size_t i = 0; i < users.size() && i < levelUsers.size(); ++i) users[i] = levelUsers[i];
    eng::Vec2 places[friends::kMapLevels];
    for (int i = 0; i < friends::kMapLevels; ++i) places[i] = eng::Vec2(float(posXY[i][0]), float(posXY[i][1]));
    eng::Menu* photoMenu = eng::Menu::create();
    // At 0, 0 the menu shares the map container's coordinates, so the posXY values serve the
    // bundles unchanged.
    photoMenu->setPosition(0, 0);
    mapContainer->addChild(photoMenu, 2);
    friends::addLevelPhotoBundles(photoMenu, users, places, [this](eng::Ref* s) { fbLevelPhotoClicked(s); });
}

void LevelSelectionScene::fbLevelPhotoClicked(eng::Ref* sender) {
    auto* tapped = dynamic_cast<LevelPlayersImages*>(sender);
    if (!tapped) return;
    openPhotoBundle = friends::toggleBundle(dynamic_cast<LevelPlayersImages*>(openPhotoBundle), tapped);
}

void LevelSelectionScene::collapsePhotoBundle() {
    // collapseBundle takes its pointer by reference and by the derived type, so it works on this
    // local copy and the member is cleared separately.
    auto* open = dynamic_cast<LevelPlayersImages*>(openPhotoBundle);
    friends::collapseBundle(open);
    openPhotoBundle = nullptr;
}
