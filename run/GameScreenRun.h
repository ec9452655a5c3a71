#pragma once
// The run game's play screen: the character at the near end of a tilted track of three columns,
// rows of tiles with one ice block each, the top bar with the score and the clock, the difficulty
// bar, and the hand-over to the result popup. The rules are RunModel's; this screen animates them.
//
// Files: GameScreenRun.cpp builds the screen and its bars; GameScreenRunInput.cpp the touches, the
// difficulty buttons and the back key; GameScreenRunRows.cpp the row cycle and the tile motion;
// GameScreenRunEnds.cpp the clocks, the ends, the popups and the continue.

#include <memory>
#include <vector>

#include "engine/layer.h"
#include "engine/ref.h"
#include "run/RunModel.h"

namespace eng {
class Label;
class LayerColor;
class Menu;
class MenuItemImage;
class Node;
class ProgressTimer;
class SkeletonAnimation;
class Sprite;
class UserDefault;
}  // namespace eng

class CustomMenuItemImage;
class GameOverPopupRun;
class GamePausePopUpRun;
class TileSprite;

class GameScreenRun : public eng::Layer {
public:
    /// The tag of the running scene's main layer that the reward routing looks for.
    static constexpr int TAG_SCREEN = 100;
    /// The mode of the play screen being built or running.
    static int currentMode;

    static eng::Scene* createScene(int mode);
    static GameScreenRun* create(int mode);
    virtual bool init(int mode);
    ~GameScreenRun() override;
    const char* typeName() const override { return "GameScreenRun"; }

    // ---- input ----
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch*, eng::Event*) override {}
    void onTouchEnded(eng::Touch*, eng::Event*) override {}
    void onKeyReleased(int keyCode, eng::Event* event) override;
    /// Back to the mode screen (the top bar's back button and the back key).
    void backCall(eng::Ref* sender);
    /// A new play screen of the same mode (its button is never shown).
    void replayCall(eng::Ref* sender);
    void difficultyMenuClicked(eng::Ref* sender);

    // ---- the row cycle and the tiles ----
    void setStartSpeed();
    /// Hop, new row, a wait of `delay`, the row check; Arcade and Rush then go round again.
    void repetFunc(float delay, int column);
    void jumpTheCharacter(int column);
    void moveTile();
    void setTileTime(float stepTime);
    void checkGameOver();
    /// Takes the tile out of the list and off the track.
    void removeTileFromArray(TileSprite* tile);
    void stopAllTileAnimation();
    void gameOverEffect();

    // ---- clocks, ends, continue ----
    void score_Timer(float dt);
    void timeTextAnimation(int seconds);
    void showGameOverPopUp(float delay);
    void pauseGame();
    void showPausePopUp();
    /// The continue after the result popup's reward video: once per game, and only while that
    /// popup shows with its continue asked for.
    void onRewardVideoCompleted();
    void resumeGame(int column);

    // ---- what the rest of the game and the tests read ----
    RunModel& model() { return *model_; }
    const RunModel& model() const { return *model_; }
    GameControllerRun* controller() { return &model_->controller; }
    const std::vector<eng::Ptr<TileSprite>>& getTiles() const { return tiles; }
    /// The model's state of a tile on the track; null when it is not in the list.
    const RunTile* stateOf(const TileSprite* tile) const;
    bool isGameOver() const { return model_->isGameOver; }
    bool isPaused() const { return model_->isPaused; }

    eng::UserDefault* store = nullptr;
    eng::Weak<GameOverPopupRun> gameOverPopup;
    eng::Node* difficultyLayer = nullptr;
    eng::Sprite* difficultyBackground = nullptr;
    eng::SkeletonAnimation* character = nullptr;
    eng::Weak<GamePausePopUpRun> pausePopup;
    eng::Label* scoreLabel = nullptr;
    eng::Label* timeLabel = nullptr;
    float rowHeight = 0;
    eng::Label* bonusLabel = nullptr;
    eng::ProgressTimer* timeBar = nullptr;
    eng::Menu* trackMenu = nullptr;
    eng::LayerColor* track = nullptr;
    eng::LayerColor* topBar = nullptr;
    CustomMenuItemImage* backButton = nullptr;
    eng::Ptr<CustomMenuItemImage> replayButton;
    std::vector<CustomMenuItemImage*> difficultyButtons;

    static constexpr const char* kClockKey = "score_Timer";

private:
    void buildTopBar();
    void addDifficultyLevels();
    void removeDifficultyLayer();
    void showFirstRows();
    /// Sprites for the model's tiles from `first` on, placed at (column x, y of `yOf`).
    void addTileSprites(size_t first, float y);
    float columnX(int column) const;
    /// The i-th of n tiles gets the local z n - i: nearer rows over farther ones.
    void orderTiles(float dt);
    /// A tile moves down by `rows` x rowHeight in `seconds`, then, when asked, leaves the track.
    void moveDown(TileSprite* tile, float rows, float seconds, bool thenRemove);
    void startScroll(TileSprite* tile);
    void runTap(const RunModel::Tap& tap);
    void showRecordBanner();
    void classicWin();
    void timeUp();
    void failedRow(int brokenTile);
    TileSprite* tileAt(int index) const;

    std::unique_ptr<RunModel> model_;
    std::vector<eng::Ptr<TileSprite>> tiles;
};
