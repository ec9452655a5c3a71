#pragma once
// The energy popup over the map when the bar has run empty: a bottle for 30 %, three for a full
// bar, or a reward video for 30 % when there is no bottle.

#include "engine/layer.h"

namespace eng {
class MenuItemImage;
class Sprite;
}  // namespace eng
class MapLayer;
class TouchColor;

class HealthPopup : public eng::Layer {
public:
    static HealthPopup* create();
    static eng::Scene* createScene();
    bool init() override;
    const char* typeName() const override { return "HealthPopup"; }

    eng::Sprite* popupFrame = nullptr;
    TouchColor* backdrop = nullptr;
    TouchColor* oneBottleMessage = nullptr;
    TouchColor* threeBottleMessage = nullptr;
    eng::MenuItemImage* skipButton = nullptr;
    eng::MenuItemImage* oneBottleButton = nullptr;
    eng::MenuItemImage* threeBottleButton = nullptr;
    eng::Sprite* avatarBubble = nullptr;

    void healthcall(eng::Ref* sender);
    void oneBottleCall(eng::Ref* sender);
    void threeBottleCall(eng::Ref* sender);
    void cencelBottleBtn(eng::Ref* sender);
    void cencelThreeBtn(eng::Ref* sender);
    void rewardVideo(eng::Ref* sender);
    /// Sets the map's bar to 30 % and closes the popup (a video, or one bottle drunk).
    void getRewardBottle();

private:
    /// The map hosting the popup; null when it sits elsewhere (its own scene).
    MapLayer* map() const;
    /// Replaces the first view by a message: the reward offer or the shortage note.
    TouchColor* showMessage(bool rewardOffer);
    /// Clears the map's flag and pointer, then removes the popup (nothing may touch it after).
    void close();

    eng::Size visibleSize_;
    eng::Vec2 visibleOrigin_;
};
