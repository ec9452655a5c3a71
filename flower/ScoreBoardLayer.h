#pragma once
// The flower play screen's head-up display: moves or seconds left, the score and its target or the
// flowers to collect with their progress, and the radial star bar. It shows a score model (its own,
// or the one of the play scene's turn model) and owns the level tables through LevelTables.

#include <string>
#include <vector>

#include "engine/layer.h"
#include "flower/LevelTables.h"
#include "flower/ScoreModel.h"

namespace eng {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace eng

class Egg;

class ScoreBoardLayer : public eng::Layer, public LevelTables {
public:
    static ScoreBoardLayer* create();
    bool init() override;
    const char* typeName() const override { return "ScoreBoardLayer"; }
    void initComponents();

    void setCurrentLavel(int level);
    int getCurrentLavel() const { return currentLavel; }
    /// Builds the level's part: budget caption, score and target, or the collect slots.
    void addScoreBoard();
    void setTargetType();
    void setLevelType();
    int getLevelType() const { return levelType; }
    int getCurrentScore() const { return model_->currentScore; }

    /// Score levels: adds the points of a removal and runs the star bar.
    void setCurrentScore(int chain, int count);
    /// Collect levels: counts a flower toward its slots.
    void updteEggScore(Egg* flower);
    /// Move levels show n on the budget label; time levels leave it alone.
    void setScoreTimer(int n);
    void enableStar(eng::Sprite* star);
    /// Shows star k (1..3) on: "power up star.png" and its animation.
    void turnStarOn(int k);

    static int getGoldEgg();
    static void setGoldEgg(int gold);

    /// Shows another score model (the play scene's); null returns to the layer's own.
    void attachModel(flower::ScoreModel* model) { model_ = model ? model : &ownModel_; }
    flower::ScoreModel& model() { return *model_; }
    const flower::ScoreModel& model() const { return *model_; }
    /// Redraws the score label and runs the star bar to the model's share.
    void refreshScore();
    /// Redraws every collect slot's label and tick and runs the star bar.
    void refreshSlots();
    /// The budget label shows `budgetLeft`.
    void showBudget();

    eng::Sprite* starSlots[3] = {nullptr, nullptr, nullptr};
    int slotCollected[4] = {-1, -1, -1, -1};
    std::vector<int> targetKinds;
    int collectedTally = 0;
    int targetType = 0;
    int currentLavel = 0;
    eng::Sprite* budgetBackground = nullptr;
    eng::Sprite* scoreBackground = nullptr;
    int levelType = 0;
    eng::Label* budgetLabel = nullptr;
    int budgetLeft = 0;
    eng::ProgressTimer* starBar = nullptr;
    eng::Label* scoreLabel = nullptr;
    int currentScore = 0;
    eng::Label* targetLabel = nullptr;
    int scoreTarget = 0;
    std::vector<Egg*> slotEggs;
    std::vector<eng::Label*> slotLabels;
    std::vector<eng::Sprite*> slotTicks;
    int collectedTotal = 0;
    int targetTotal = 0;

private:
    void addBoardEggBase();
    void runStarBar();
    /// Copies the model's tallies into the layer's own fields.
    void mirror();

    flower::ScoreModel ownModel_;
    flower::ScoreModel* model_ = &ownModel_;
};
