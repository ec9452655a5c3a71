#pragma once
// The flower level-complete popup: it records the result (the best score with the move bonus, the
// next level or the cleared gate, the levels won in a day, a life back), then counts the score up
// while the bonus ticks in, lights one to three stars and offers Replay, Next and Invite. Its
// friends strip is built but nothing shows it.

#include <string>

#include "app/TouchBackdrop.h"

namespace eng {
class Label;
class Scale9Sprite;
class Sprite;
}  // namespace eng

class CustomMenuItemImage;

class GameWinLayer : public TouchBackdrop {
public:
    static bool isWinPopUpOpen;

    static GameWinLayer* create();
    GameWinLayer();
    ~GameWinLayer() override;
    bool init() override;
    const char* typeName() const override { return "GameWinLayer"; }

    /// Records the result and builds the popup; `score` is the level's score (a collect level's
    /// share of its target x 100000), `movesLeft` the moves or seconds left.
    void initComponents(int score, int movesLeft);
    void createComponent();
    void addMovesBonus();
    void updateMoveCounter(float dt);
    void animateScoreLabel(float dt);
    void showAnimatedStars();
    void animateStars(eng::Sprite* star);
    void animateSparkStars(eng::Sprite* star);

    void clickNext();
    void clickReplay();
    void inviteBtnClicked();
    void closeCall();
    void startBackAnim();
    void backAnim();
    void fbCall() {}
    void fetchFriendsInfo() {}
    void addTarget() {}
    int postScoreToFacebook(int score) { return score; }
    /// The friends strip: a "Connect to facebook" box when the player is not logged in, else the
    /// friends' photos, names and scores of this level.
    void attachFriendsPhoto();
    void attachFacebookFriendsList();

    /// The day key of today: the local year since 1900 and day of the year, "126:0" on 1 January 2026.
    static std::string todayKey();

    int totalScore = 0;
    int movesLeft = 0;
    int level = 0;
    int movesToCount = 0;
    eng::Scale9Sprite* background = nullptr;
    CustomMenuItemImage* replayButton = nullptr;
    CustomMenuItemImage* nextButton = nullptr;
    eng::Label* moveBonusLabel = nullptr;
    eng::Sprite *star1 = nullptr, *star2 = nullptr, *star3 = nullptr;
    int moveBonus = 0;
    CustomMenuItemImage* closeButton = nullptr;
    CustomMenuItemImage* inviteButton = nullptr;
    eng::Label* scoreLabel = nullptr;
    eng::Sprite* connectArrow = nullptr;
    eng::Label* connectLabel = nullptr;

private:
    void recordUnlock();
};
