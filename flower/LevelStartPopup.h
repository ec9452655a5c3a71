#pragma once
// The popup a level tap opens on the level map: the level number and its target (the score, or the
// flowers to collect with their counts). Play spends a life and starts the level; close and the
// back key leave the player on the map.

#include <string>
#include <vector>

#include "app/TouchBackdrop.h"
#include "flower/LevelFriends.h"

namespace eng {
class Label;
class Scale9Sprite;
class ScrollView;
}  // namespace eng
class CustomMenuItemImage;

class LevelStartPopup : public TouchBackdrop {
public:
    /// A flower popup is open over the level map. Set by the constructors of this popup, the
    /// game-over, win and no-more-lives popups; cleared by this popup's Play and close, the win
    /// popup's close and the level map's back key (which then does nothing else).
    static bool isLevelPopupShow;

    static LevelStartPopup* create();
    static eng::Scene* createScene();
    bool init() override;
    LevelStartPopup();
    ~LevelStartPopup() override;
    const char* typeName() const override { return "LevelStartPopup"; }

    void playCall();
    void closeCall();
    void onKeyReleased(int keyCode, eng::Event* event) override;
    /// Removes the popup (or, with the return flag, opens a new level map).
    void startBackAnim();
    void backAnim() { startBackAnim(); }
    void fbCall();
    void fetchFriendsInfo() {}
    void attachFriendsPhoto() {}
    void adClicked() {}
    /// The friends who reached the level, in a strip on the background.
    void attachFacebookFriendsList();

    eng::Scale9Sprite* background = nullptr;
    CustomMenuItemImage* playButton = nullptr;
    CustomMenuItemImage* closeButton = nullptr;
    eng::Label* titleLabel = nullptr;
    eng::Label* targetLabel = nullptr;
    /// The score target of a score level, or null.
    eng::Label* scoreTargetLabel = nullptr;
    /// The target flowers of a collect level, left to right.
    std::vector<eng::Node*> targetFlowers;
    /// The stars of the level's best score and the three pictures they make; not shown.
    int levelStars = 0;
    std::string starPictures[3];
    eng::Node* socialButton = nullptr;
    eng::Label* socialStatusLabel = nullptr;
    bool returnToLevelMap = false;
    eng::ScrollView* friendsScroll = nullptr;
    std::vector<friends::LevelFriend> levelFriends;

private:
    void initComponent();
    void createComponent();
    void addTarget();
};
