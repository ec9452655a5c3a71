#pragma once
// The world map: the start screen and the screen every mini-game returns to. The avatar stays at
// the centre while the map scrolls under a held finger; items spawn around it; the top bar shows
// XP and the counters; the bottom bar opens the overlays, which act on the members below.

#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/ref.h"

namespace eng {
class Action;
class Label;
class Menu;
class MenuItem;
class MenuItemImage;
class ParticleSystem;
class ProgressTimer;
class ScrollView;
class SkeletonAnimation;
class Sprite;
}  // namespace eng

class HealthPopup;
class WumbletHitLayer;
class InventryLayer;
class GameZoneLayer;
class Spin;
class Shop;
class MagicBox;
class TutorialLayer;

class MapLayer : public eng::Layer {
public:
    static constexpr int TAG_MAP_LAYER = 102;
    static constexpr int TAG_CATCH_LAYER = 101;
    static constexpr int TAG_HEALTH_POPUP = 103;
    static constexpr int TAG_SHOP_POPUP = 104;

    static eng::Scene* createScene();
    /// Leaves a mini-game for a new map that becomes the only scene: the stack unwinds to its
    /// root, which the new map replaces, so old maps do not pile up under the mini-games.
    static void openAsOnlyScene();
    static MapLayer* create();
    bool init() override;
    ~MapLayer() override;
    const char* typeName() const override { return "MapLayer"; }

    // ---- walking and energy ----
    eng::SkeletonAnimation* avatar = nullptr;
    eng::Vec2 touchPoint;
    eng::Vec2 screenCentre;
    int chosenAvatar = 1;
    bool isHealthPopupShown = false;
    eng::ScrollView* mapScroll = nullptr;
    eng::ProgressTimer* healthBar = nullptr;
    eng::Weak<HealthPopup> healthPopup;
    eng::Sprite* mapSprite = nullptr;

    void updateMap(float dt);
    void soundSchedule(float dt);
    void healthCallDown(float dt);
    void healthCallUp(float dt);
    void healthTimeSave(float dt);
    /// Opens the energy popup (tag 103, z 3).
    void phealthBotelCall();

    // ---- spawns and pick-ups ----
    eng::Vec2 giftBoxTapPoint;
    int bottleCount = 0;
    int wumbCap = 5;
    int giftBoxCap = 1;
    int bottleCap = 1;
    eng::Label* ballCountLabel = nullptr;
    eng::Label* coinCountLabel = nullptr;
    eng::Label* bottleCountLabel = nullptr;
    eng::Weak<WumbletHitLayer> catchLayer;
    int coinCount = 0;
    std::vector<eng::MenuItem*> ballItems, coinItems, wumbItems, giftBoxItems, bottleItems;
    std::vector<eng::Sprite*> footprints;

    void updateWumbLength(float dt);
    void updateMBoxHBotelLength(float dt);
    void vector_ball_coin(float dt);
    void update_wumb_leg(float dt);
    void update_position(float dt);
    void Boll_call(eng::Ref* sender);
    void Coin_call(eng::Ref* sender);
    void healthBotelCall(eng::Ref* sender);
    void magicBoxCall(eng::Ref* sender);
    /// Opens the gift box popup with the box flying from `tapPoint` (world space); false when one is
    /// open already.
    bool openGiftBox(eng::Vec2 tapPoint);
    void Wumb_call(eng::Ref* sender);
    /// Opens the catch (tag 101, z 5) of a monster kind 1..15 with the stored balls.
    void openCatch(int kind);
    void ballremovecall(eng::Node* sprite);
    void coinremovecall(eng::Node* sprite);
    void healthremoveCall(eng::Node* sprite);

    // ---- XP, bottom bar and overlays ----
    float xpPercent = 0;
    int spinCooldown = 43200;
    int spinRemaining = 0;
    int spinElapsed = 0;
    eng::Node* topBar = nullptr;
    eng::Node* bottomBar = nullptr;
    eng::ProgressTimer* xpBar = nullptr;
    eng::MenuItemImage* collectionButton = nullptr;
    eng::MenuItemImage* mapButton = nullptr;
    eng::MenuItemImage* gameZoneButton = nullptr;
    eng::MenuItemImage* tutorialWumb = nullptr;
    eng::MenuItemImage* spinButton = nullptr;
    eng::MenuItemImage* shopButton = nullptr;
    eng::Weak<InventryLayer> collectionLayer;
    eng::Weak<GameZoneLayer> gameZoneLayer;
    eng::Weak<Spin> spinPopup;
    eng::Weak<Shop> shopPopup;
    eng::Weak<MagicBox> giftBoxPopup;
    eng::Weak<eng::ParticleSystem> xpParticle;
    eng::Weak<TutorialLayer> tutorialLayer;
    eng::Label* levelLabel = nullptr;
    eng::Label* xpLabel = nullptr;
    eng::Sprite* tutorialHand = nullptr;
    eng::Sprite* collectionIcon = nullptr;
    eng::Sprite* mapIcon = nullptr;
    eng::Sprite* gameZoneIcon = nullptr;
    eng::Sprite* spinIcon = nullptr;
    eng::Sprite* shopIcon = nullptr;
    eng::Label* spinCountdownLabel = nullptr;

    void updateWumbProgressBar();
    void moveFireParticles();
    void updateprogress();
    void Inventory_button_call(eng::Ref* sender);
    void Map_button_call(eng::Ref* sender);
    void m_button_call(eng::Ref* sender);
    void btnSpinCall(eng::Ref* sender);
    void btnShopCall(eng::Ref* sender);
    void unLockMapLayer();
    void Avatar_call();
    void showTutorial(int step, int choice);
    void Wumb_call_tutorial(eng::Ref* sender);
    void spinTimer();
    void updateSpinTimer(float dt);
    void spinUpdateTimediff();
    /// Reopens the catch on the map after a reward video: a new layer with `balls` and `kind`.
    void rewardFinished(int balls, int kind);

    void onKeyReleased(int keyCode, eng::Event* event) override;

    // ---- host routing ----
    /// A purchase finished: refreshes the open coin shop, if any.
    void refreshShopAfterPurchase();
    /// A reward video finished: the catch layer, else the energy popup, else the open coin shop.
    void deliverRewardVideo();

private:
    void initComponents();
    void initUpperLayer();
    void initLowerLayer();
    void buildAvatar(int choice);
    void placeIcons(float collectionY, float collectionS, float gameZoneY, float gameZoneS, float mapY, float mapS,
                    float spinY, float spinS);
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    void releaseWalk();
    /// Closes the game zone when its flag is set, and clears the flag.
    void closeGameZone();
    void refreshCentre();
    /// Adds a tappable item in its own one-item menu on the map container.
    eng::MenuItem* addMapItem(eng::MenuItem* item, eng::Vec2 place);
    void pickUp(eng::Ref* sender, std::vector<eng::MenuItem*>& list, const char* picture, float scale,
                eng::Vec2 counter, void (MapLayer::*arrival)(eng::Node*));
    void arrive(eng::Node* sprite, const char* key, eng::Label* label);

    eng::Size visibleSize_;
    eng::Vec2 visibleOrigin_;
    eng::Node* mapContainer_ = nullptr;
    bool walking_ = false;
    eng::Action* barAction_ = nullptr;
};
