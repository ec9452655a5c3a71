#pragma once
// The catch mini-game: one monster of a kind on a background, a ball at the bottom and a wind.
// The player swipes up from the ball; a hit counts the catch and shows the success popup.

#include <vector>

#include "engine/layer.h"
#include "engine/ref.h"

namespace eng {
class Label;
class LayerColor;
class MenuItemImage;
class SkeletonAnimation;
class Sprite;
}  // namespace eng

class BallFinishPopup;
class MapLayer;
namespace catching {
struct Kind;
}

class WumbletHitLayer : public eng::Layer {
public:
    /// True from a layer's building until its destruction (false when one is constructed).
    static bool islayerCreated;

    /// A catch layer with a ball budget and a monster kind 1..15. `hostedByMap` says whether the
    /// map hosts it (only then "numberOfBalls" is read and written and rewards are offered).
    static WumbletHitLayer* createLayer(int balls, int kind, bool hostedByMap = true);
    WumbletHitLayer();
    ~WumbletHitLayer() override;
    const char* typeName() const override { return "WumbletHitLayer"; }

    bool won = false;
    bool swipeFromBall = false;
    bool ready = false;
    eng::Sprite* handHint = nullptr;
    eng::Weak<BallFinishPopup> outOfBallsPopup;
    std::vector<eng::Sprite*> ballIcons;
    int ballBudget = 0;
    eng::Sprite* background = nullptr;
    eng::Sprite* readyBall = nullptr;
    eng::LayerColor* hitBox = nullptr;
    eng::SkeletonAnimation* monsterSkeleton = nullptr;
    eng::Sprite* flyingBall = nullptr;
    float wind = 0;
    eng::Sprite* windArrow = nullptr;
    eng::Sprite* monsterSprite = nullptr;
    eng::LayerColor* flashLayer = nullptr;
    int ballsLeft = 0;
    int throwCount = 0;
    bool isSpriteMonster = true;
    int kind = 1;
    eng::MenuItemImage* okayButton = nullptr;

    /// Whether the map hosts this layer (a grid gate does not).
    bool isHostedByMap() const { return hostedByMap_; }

    void checkWumbletHit();
    void resetBoll();
    void setRemainingBoll();
    void winCall();
    void outOfTensBalls(eng::Ref* sender);
    /// A reward video finished: reopens the catch with 5 balls when the out-of-balls popup shows.
    void rewardFinished();

private:
    friend class BallFinishPopup;
    bool init(int balls, int kind, bool hostedByMap);
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    void buildScene(const catching::Kind& look);
    void addWindStreaks(float w);
    void addHandHint();
    void addWindIndicator();
    void throwBall(eng::Vec2 release);
    void onHit();
    void onMiss();
    void showTenBallMessage();
    /// Writes "numberOfBalls" when the map hosts this layer; a gate keeps its budget in memory.
    void storeBalls(int balls);
    /// The map this layer sits on, or null.
    MapLayer* mapHost() const;

    static const WumbletHitLayer* lastBuilt_;
    bool hostedByMap_ = true;
    eng::Size win_;
};

/// The out-of-balls popup: a reward video for five more balls (map only), or back.
class BallFinishPopup : public eng::Layer {
public:
    static BallFinishPopup* create();
    static eng::Scene* createScene();
    bool init() override;
    const char* typeName() const override { return "BallFinishPopup"; }
    void play_again_game(eng::Ref* sender);
    void home_button(eng::Ref* sender);
    void play_again();

private:
    friend class WumbletHitLayer;
    /// The popup with (map) or without (grid gate) the reward-video button.
    static BallFinishPopup* create(bool offerReward);
    bool init(bool offerReward);
};
