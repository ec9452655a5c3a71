#pragma once
// The flower game's level map: fifty level buttons with their stars along a scrolling picture map,
// three gates opened with stars, the top bar with lives, gold and stars, and the bottom buttons.
// Its files: building, taps and keys here; the lives clock, the daily gold box and the reward gold
// in LevelSelectionLives.cpp; the gates in LevelSelectionGates.cpp. The rules are LevelMapRules.

#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/scroll_view.h"
#include "flower/GateOwner.h"
#include "flower/LevelMapRules.h"

namespace eng {
class Label;
class Menu;
class MenuItemImage;
class Sprite;
}  // namespace eng

class AddSpineAnimation;
class DailyRewardPopup;

class LevelSelectionScene : public eng::Layer, public eng::ScrollViewDelegate, public GateOwner {
public:
    /// The child tag of the running scene's main layer that the host routing looks for.
    static constexpr int TAG_SCREEN = 100;
    /// The plate child of a gate button.
    static constexpr int TAG_GATE_PLATE = 10;

    /// A level tap is being handled; cleared when its popup goes.
    static bool isLevelClick;
    /// Level buttons 1..50 in map coordinates (origin at the map's lower left).
    static const int posXY[flower::kMapLevels][2];
    /// Gates 1..3 in map coordinates.
    static const int gatePosXY[flower::kGateCount][2];

    static eng::Scene* createScene();
    static LevelSelectionScene* create();
    bool init() override;
    ~LevelSelectionScene() override;
    const char* typeName() const override { return "LevelSelectionScene"; }

    // ---- state ----
    std::vector<eng::Sprite*> mapImages;
    eng::MenuItemImage* backButton = nullptr;
    int livesCount = flower::kMaxLives;
    int secondsToNextLife = flower::kSecondsPerLife;
    int mapsCleared = 0;
    std::vector<std::string> levelUsers;
    eng::Node* openPhotoBundle = nullptr;
    int nextMapImage = 0;
    eng::Layer* mapContainer = nullptr;
    eng::ScrollView* mapScroller = nullptr;
    eng::Node* cloudLayer = nullptr;
    eng::Sprite* bottomFlowerStrip = nullptr;
    eng::MenuItemImage* inviteButton = nullptr;
    eng::MenuItemImage* earnGoldButton = nullptr;
    eng::MenuItemImage* shopButton = nullptr;
    eng::MenuItemImage* dailyBoxButton = nullptr;
    eng::MenuItemImage* achievementButton = nullptr;
    eng::Label* lifeTimerLabel = nullptr;
    eng::Label* livesCountLabel = nullptr;
    eng::Sprite* livesPanel = nullptr;
    eng::Sprite* starsPanel = nullptr;
    eng::Sprite* goldPanel = nullptr;
    eng::Label* goldLabel = nullptr;
    eng::Label* starsLabel = nullptr;
    eng::Label* achievementBadgeLabel = nullptr;
    eng::Weak<DailyRewardPopup> dailyRewardPopup;
    std::vector<eng::MenuItemImage*> levelButtons;
    std::vector<eng::MenuItemImage*> gateButtons;
    /// Gold in the daily box at this build.
    int dailyBoxGold = 0;
    /// The stamp the lives clock counts from.
    Time_HMS lifeStamp;

    /// The last unlocked level as the map uses it (1..50), read at this build.
    int lastLevel() const { return last_; }

    // ---- levels ----
    /// Adds the stars of a level's best score to the total and draws them on its button.
    void addLevelStar(int level, eng::MenuItemImage* button);
    void LevelSelectionCall(eng::Ref* button);
    /// Opens the level-start popup of `Common::currentLevel`.
    void gameSceneCall();

    // ---- gates (LevelSelectionGates.cpp) ----
    void levelGateClicked(eng::Ref* button);
    /// Opens the gate of the last unlocked level when that gate waits for its stars; else nothing.
    void openGate() override;
    void unlockNextLevel();
    void showOpenGateSharePopUp(int /*number*/) {}

    // ---- lives, daily gold box, reward gold (LevelSelectionLives.cpp) ----
    void setLifeTimer();
    void updateLives(float dt);
    /// Bought lives: `count` lives for `price` gold (the no-more-lives popup has tested the gold).
    void addLives(int count, int price);
    void addEggInTokari();
    void eggTokariClick(eng::Ref* sender);
    void dailyRewardCollectClicked();
    void addEggCollectAnimation(int unused);
    /// A finished reward video: +20 gold.
    void giveRewardGold();
    void setTopValue();

    // ---- the rest of the screen ----
    void goldPlusCall(eng::Ref* /*sender*/) {}
    void showPassMessagePopUp() {}
    void fetchFriendsProgress() {}
    void createNewCloud();
    void backCall(eng::Ref* sender);
    void shopClick(eng::Ref* sender);
    void achievementClick(eng::Ref* sender);
    void rewardBtnClicked(eng::Ref* sender);
    void inviteBtnClicked(eng::Ref* sender);
    void loadMapImage(float dt);
    // ---- friends' photo bundles (LevelSelectionFriends.cpp; nothing calls the first two) ----
    /// Fills `levelUsers`: the player on the last unlocked level, each friend on the level of the
    /// number of their stored best scores.
    void getLevelsUsersInfo();
    /// A photo bundle beside each level from 2 on whose `levelUsers` entry lists anyone.
    void scheduleAddFbPhotos(float dt);
    /// Expands the tapped bundle (collapsing the open one), or collapses it when it is open.
    void fbLevelPhotoClicked(eng::Ref* bundle);
    /// Collapses and unselects the open friends' photo bundle, if any.
    void collapsePhotoBundle();

    void onKeyReleased(int keyCode, eng::Event* event) override;
    void scrollViewDidScroll(eng::ScrollView* view) override;

private:
    void initComponents();
    void buildTopLayer();
    void buildMap();
    void buildLevelButtons();
    void buildGates(eng::Menu* gateMenu);
    void greetNewLevel();
    /// Back to the world map, as the back button and the back key leave the game.
    void leaveForWorldMap();
    /// The heart effect of a new level or an opened gate, in the map, at half speed.
    eng::Node* addHeart(const eng::Vec2& at);
    /// The finished look of a passed gate: its plate removed, the stars it took shown instead.
    void showGatePassed(eng::MenuItemImage* gate, int gateNumber);

    int last_ = 1;
    /// Gates whose opening has started in this build.
    bool gateOpening_[flower::kGateCount] = {false, false, false};
};
