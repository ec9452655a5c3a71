#pragma once
// The play screen of a flower level: the board under the score board, the next flower waiting above
// it, the drop counter, the power buttons and their confirmation. The rules of every turn are the
// turn model's (flower/TurnModel.h); this screen feeds it the player's drops and powers and
// animates what it reports. Its files: construction and input here, the model's reports in
// GameSceneView.cpp, the powers and the level's end in GameScenePowers.cpp.

#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/ref.h"
#include "flower/PlayScene.h"
#include "flower/TurnModel.h"

namespace eng {
class Label;
class Menu;
class MenuItem;
class MenuItemImage;
class SkeletonAnimation;
class Sprite;
}  // namespace eng

class Board;
class Bunny;
class Cell;
class CustomMenuItemImage;
class Egg;
class EggsSequence;
class ScoreBoardLayer;

class GameScene : public eng::Layer, public FlowerPlayScene, public flower::TurnView {
public:
    static eng::Scene* createScene();
    static GameScene* create();
    bool init() override;
    ~GameScene() override;
    const char* typeName() const override { return "GameScene"; }
    void initComponents();
    void update(float dt) override;

    // ---- input ----
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(int keyCode, eng::Event* event) override;
    void backCall(eng::Ref* sender);

    // ---- FlowerPlayScene ----
    ScoreBoardLayer* getScoreBoard() const override { return scoreBoard; }
    void firstPowerArrowPos() override;
    void powerHammerCall() override;
    void setNewDropEgg() override { model.setNewDropEgg(); }
    void resumeAfterGameOver() override;
    void setBudgetLeft(int left) override;
    void restartClock() override;
    void resumeFromPause() override;

    // ---- powers (GameScenePowers.cpp) ----
    void powerHrCall();
    void powerVrCall();
    void powerBombCall();
    void powerBothCall();
    void powerSameNumCall();
    void powerCellClick(eng::Ref* cell);
    void powerRedCall();
    void powerGrayCall();
    void powerPopupShowAnim();
    void reEnableClickingYesNoPopUp();
    void powerArrow(int powerId);
    void getPowerFromUserDefault();
    void updatePowerCount();
    /// The stock of a power id (1..6) as this screen holds it.
    int stockOf(int powerId) const;
    CustomMenuItemImage* buttonOf(int powerId) const;

    void createCloud();
    Egg* eggOf(int id) const;
    flower::TurnModel& getModel() { return model; }

    // The screen's state, in the game's names.
    flower::TurnModel model;
    Board* board = nullptr;
    int chosenColumn = -1;
    Bunny* bunny = nullptr;
    int selectedPower = 0;
    eng::SkeletonAnimation* powerArrowSprite = nullptr;  ///< the hand over the power's target
    Cell* targetCell = nullptr;
    eng::MenuItem* helpTapItem = nullptr;
    eng::Sprite* bottomBorder = nullptr;
    bool isPowerMode = false;
    eng::Menu* powerMenu = nullptr;
    CustomMenuItemImage *bombButton = nullptr, *hammerButton = nullptr, *rowButton = nullptr, *columnButton = nullptr,
                        *crossButton = nullptr, *sameNumberButton = nullptr;
    eng::Label *bombLabel = nullptr, *hammerLabel = nullptr, *rowLabel = nullptr, *columnLabel = nullptr,
               *crossLabel = nullptr, *sameNumberLabel = nullptr;
    eng::Sprite* confirmPopup = nullptr;
    eng::Sprite* confirmIcon = nullptr;
    CustomMenuItemImage* yesButton = nullptr;
    CustomMenuItemImage* noButton = nullptr;
    eng::Node* stemsNode = nullptr;
    bool isHelpShown = false;
    bool isSelectingTarget = false;
    bool isPowerChosen = false;
    bool isConfirmShown = false;
    ScoreBoardLayer* scoreBoard = nullptr;
    eng::MenuItemImage* pauseButton = nullptr;
    std::vector<EggsSequence*> cellMarkers;
    int powerStock[6] = {};  ///< bomb, hammer, row, column, row-and-column, same-number
    std::vector<eng::Sprite*> dropCounterIcons;
    eng::Sprite* gameBackground = nullptr;
    eng::Label* timeLabel = nullptr;

    // ---- flower::TurnView (GameSceneView.cpp) ----
    void flowerCreated(int id) override;
    void eggTypeSet(int id, int type) override;
    void eggNumberSet(int id, int number) override;
    void hardnessSet(int id, int hardness) override;
    void glowSet(int id, bool on) override;
    void flowerDropped(int id, float seconds) override;
    void flowerFell(int id, float seconds) override;
    void pendingFell(int id, float seconds) override;
    void flowerPushed(int id) override;
    void flowerRisen(int id) override;
    void flowerOverTop(int id, int column) override;
    void flowerPlaced(int id) override;
    void flowerBloomed(int id) override;
    void flowerCrushed(int id) override;
    void cellUntied(int row, int column) override;
    void cellFreezeSet(int row, int column, int level) override;
    void cellTypeSet(int row, int column, int type) override;
    void cellsBlinked(const std::vector<flower::CellRef>& cells) override;
    void scoreChanged() override;
    void collectChanged() override;
    void starEarned(int star) override;
    void budgetChanged() override;
    void soundPlayed(int effect) override;
    void powerMenuEnabled(bool on) override;
    void served(bool first) override;
    void dropCounterStepped(int before) override;
    void riseStarted() override;
    // (GameScenePowers.cpp)
    void powerFired(int id, const std::vector<int>& reached) override;
    void comboShown(int kind) override;
    void hammerUsed(int id) override;
    void winAnimationStarted() override;
    void levelWon(int score, int budgetLeft) override;
    void levelLost(int reason) override;

protected:
    // What the tutorial twin changes (flower/FirstTimeHelp.h).
    /// The rules the turn model plays by.
    virtual flower::TurnOptions turnOptions() const { return {}; }
    /// Construction is over: every child is in the scene.
    virtual void componentsAdded() {}
    /// A drop the highlight allowed into a column 0..7.
    virtual void dropInto(int column) { model.dropEgg(column); }
    /// A power button was pressed (or the game-over popup chose the watering jug).
    virtual void choosePower(int powerId);
    /// YES on a target that is still valid, once the confirmation has gone: spend and apply.
    virtual void applyConfirmedPower(int powerId, flower::CellRef target);
    /// The watering jug over a flower with its spray (no sound).
    void hammerAnim(int id);
    /// A watering jug's spray of `count` particles, removed after `seconds`.
    static eng::Node* waterSpray(int count, float perSecond, const eng::Color4F& start, const eng::Color4F& end, float seconds);
    /// The same-number power draws its beams to the flowers it reaches.
    bool drawsSameNumberBeams = true;
    /// The world centre of a cell.
    eng::Vec2 cellCentre(int row, int column) const;
    /// The board's left edge in the scene.
    float boardLeft() const;

private:
    void chooseColumn(eng::Touch* touch);
    void dropEggIfPossible();
    void openPausePopup(bool withSound);
    void startTimeLevelWatch();
    void addPowerButtons();
    void addConfirmPopup();
    /// Either answer of the confirmation: its buttons stay off until it has slid away, the aim ends.
    void closeConfirmation();
    void showDirectionPowerEffect(const eng::Vec2& from, const eng::Vec2& to, float angle);
    void powerTextAnim(int kind);
    /// Puts a flower's node into the scene (z 3) when it is not there yet.
    void enter(Egg* egg);
    /// A flower the model put on a cell: the cells catch up at the next frame; its node (null when
    /// it has none) and the centre of its cell.
    Egg* placedOnCell(int id, eng::Vec2& centre);
    void syncCells();
    /// A new drop counter icon fades in at slot 5 as the row moves left.
    void addCounterIcon(const char* picture);

    std::vector<eng::Ptr<Egg>> eggs_;  // by the model's flower index
    bool cellsDirty_ = true;
    float timeSinceCheck_ = 0;
};
