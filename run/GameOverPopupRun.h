#pragma once
// The result of a run: the mode, the score and the best (a new best is stored and rains), a hint,
// and home, replay, the leaderboard and, once per game, a continue after a reward video.

#include "engine/layer.h"

namespace eng {
class Label;
class Sprite;
class UserDefault;
}  // namespace eng
class CustomMenuItemImage;
struct GameControllerRun;

class GameOverPopupRun : public eng::Layer {
public:
    /// True while a popup exists.
    static bool isPopupOpen;
    /// The five hints, one drawn for each popup.
    static const char* const gameOverTexts[5];

    /// A popup for the record (borrowed from the play screen); null when initialisation fails.
    static GameOverPopupRun* createPopUp(GameControllerRun* controller);
    GameOverPopupRun();
    ~GameOverPopupRun() override;
    bool init(GameControllerRun* controller);
    const char* typeName() const override { return "GameOverPopupRun"; }

    /// Whether the record beats the stored best: Classic finished faster (or with no best yet),
    /// other modes strictly more.
    bool isBestScore() const;
    void homeBtnClicked(eng::Ref* sender);
    void replayBtnClicked(eng::Ref* sender);
    /// Asks the host for a reward video and marks the continue as asked for.
    void rewardVideoClicked(eng::Ref* sender);
    void leaderboardClicked(eng::Ref* sender);
    void showAdOnGameOver();
    /// True once the continue button asked for a video; the play screen continues only then.
    bool isContinuePending() const { return continuePending_; }

    GameControllerRun* controller = nullptr;
    eng::Label* scoreLabel = nullptr;
    eng::Label* bestLabel = nullptr;
    CustomMenuItemImage* homeButton = nullptr;
    CustomMenuItemImage* replayButton = nullptr;
    CustomMenuItemImage* leaderboardButton = nullptr;
    eng::UserDefault* store = nullptr;
    /// Present only when the run may continue.
    CustomMenuItemImage* continueButton = nullptr;
    eng::Label* hintLabel = nullptr;
    eng::Sprite* picture = nullptr;

private:
    bool continuePending_ = false;
};
