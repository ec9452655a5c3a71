#pragma once
// The flower game-over popup: the gold, what ran out, one offer to go on for gold (five more moves,
// fifteen more seconds or a watering jug) with its confirmation, how far the target got, and the
// MENU and REPLAY buttons. It acts on the play screen under it through FlowerPlayScene, whichever
// of the two play screens that is.

#include <vector>

#include "app/TouchBackdrop.h"

namespace eng {
class Label;
class Scale9Sprite;
class Sprite;
}  // namespace eng

class CustomMenuItemImage;
class Egg;
class ScoreBoardLayer;

class GameOverLayer : public TouchBackdrop {
public:
    /// The offers and their prices in gold.
    enum Offer { kMovesOffer = 1, kTimeOffer = 2, kJugOffer = 3 };
    static constexpr int kMovesPrice = 800, kTimePrice = 800, kJugPrice = 600;

    static GameOverLayer* create();
    GameOverLayer();
    bool init() override;
    const char* typeName() const override { return "GameOverLayer"; }
    void initComponents();

    void setScoreBoard(ScoreBoardLayer* board) { scoreBoard = board; }
    /// Shows what ran out (1 moves, 2 time, 3 room), its offer and the target summary.
    void gameOverType(int reason, int targetType);

    void clickBack();
    void clickReplay();
    void hammerCall() { addConformationPopup(kJugOffer); }
    void timmerCall() { addConformationPopup(kTimeOffer); }
    void moveCall() { addConformationPopup(kMovesOffer); }
    void addConformationPopup(int offer);
    void popupOkCall();
    void popupCloseCall();
    /// The reward-video offer no button reaches: a video, then one gold.
    void rewardBtnClicked(eng::Node* sender);
    void checkRewardVideoStatus(float dt);
    void setCurrentEggScore() {}

    CustomMenuItemImage* menuButton = nullptr;
    CustomMenuItemImage* replayButton = nullptr;
    eng::Scale9Sprite* background = nullptr;
    float bgHeight = 0, bgWidth = 0;
    eng::Sprite* goldPicture = nullptr;
    eng::Label* goldLabel = nullptr;
    int reason = 0;
    int targetType = 0;
    bool canPay = false;
    std::vector<Egg*> targetEggs;
    std::vector<eng::Sprite*> badges;
    std::vector<eng::Label*> badgeLabels;
    std::vector<int> shownKinds;
    eng::Layer* confirmation = nullptr;
    CustomMenuItemImage* offerButton = nullptr;
    eng::Label* confirmMessage = nullptr;
    CustomMenuItemImage* confirmClose = nullptr;
    ScoreBoardLayer* scoreBoard = nullptr;

private:
    int offer_ = 0;
    void addScoreSummary();
    void addCollectSummary();
};
