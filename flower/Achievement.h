#pragma once
// The flower achievements screen: one row per category with its current goal, a progress bar and
// a CLAIM button that pays gold when the goal is met, the gold then flying to the gold counter.
// The level map shows on its achievement button how many categories can be claimed. The rows are
// AchievementCell (AchievementCell.cpp); the tables and rules are AchievementRules.

#include <vector>

#include "engine/layer.h"
#include "flower/AchievementRules.h"

namespace eng {
class Label;
class MenuItemImage;
class ProgressTimer;
class ScrollView;
class Sprite;
}  // namespace eng
class AchievementCell;
class CustomMenuItemImage;

class Achievement : public eng::Layer {
public:
    /// Claimed tiers per category, 0..3 (the next tier to claim), loaded from "%dsavedAchievement".
    static int arr_savedAchievement[flower::kAchievementCategories];

    /// Reloads the claimed tiers and counts the categories that can be claimed now, with the star
    /// total as `ScoreBoardLayer::totalStar` holds it.
    static int getAvailableAchievement();
    /// Reads the claimed tiers from the store; host-written values outside 0..3 read into range.
    static void loadSavedAchievements();
    /// The value category c counts now.
    static int achievementValue(int category);
    /// Category c's three tiers were all claimed in this process.
    static bool allTiersCollected(int category);
    /// Category c's saved tier can be claimed now.
    static bool isClaimable(int category);

    static eng::Scene* createScene();
    static Achievement* create();
    bool init() override;
    const char* typeName() const override { return "Achievement"; }
    /// Back on key code 6; the screen never turns key input on, so nothing calls it.
    void onKeyReleased(int keyCode, eng::Event* event) override;

    void collectCall(eng::Ref* button);
    /// Claims category type - 1, then flies the amount paid (0 when nothing) to the gold counter.
    void achievementCollectCall(int type);
    void backCall();
    void collectAllCall() { collectAll = true; }
    void startGoldCounting();
    void updateGoldCounter(float dt);

    CustomMenuItemImage* backButton = nullptr;
    CustomMenuItemImage* collectAllButton = nullptr;
    eng::Sprite* background = nullptr;
    eng::Sprite* panel = nullptr;
    eng::Sprite* goldIcon = nullptr;
    eng::Label* goldLabel = nullptr;
    eng::Sprite* starIcon = nullptr;
    eng::Label* starLabel = nullptr;
    eng::ScrollView* scroll = nullptr;
    eng::Layer* container = nullptr;
    /// The rows by category.
    std::vector<AchievementCell*> rows;
    bool collectAll = false;
    /// The gold the counter shows.
    int shownGold = 0;

    ~Achievement() override;
};

class AchievementCell : public eng::Layer {
public:
    static const int (&arr_AchivementTarget)[flower::kAchievementCells];
    static const int (&arr_CollectGoldEgg)[flower::kAchievementCells];
    /// 1 for a tier claimed since the process started; never stored.
    static int arr_AchivementCollect[flower::kAchievementCells];

    static AchievementCell* create();
    const char* typeName() const override { return "AchievementCell"; }
    void initComponents(Achievement* screen);
    /// Fills the row for category type - 1 with its saved tier and value.
    void setType(int type);
    void drawCell() {}

    eng::Layer* backgroundLayer = nullptr;
    eng::Label* nameLabel = nullptr;
    eng::Label* descriptionLabel = nullptr;
    eng::Sprite* progressBar = nullptr;
    eng::ProgressTimer* progress = nullptr;
    eng::Sprite* progressMark = nullptr;
    eng::Label* progressText = nullptr;
    CustomMenuItemImage* claimButton = nullptr;
    eng::Label* rewardLabel = nullptr;
    eng::Sprite* badge = nullptr;
    eng::Sprite* rewardEgg = nullptr;
};
