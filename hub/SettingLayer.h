#pragma once
// The home screen's settings popup: the sound and music switches, an invitation, the rating
// link, the social connect button and the grid game's tutorial as help.

#include "engine/layer.h"

namespace eng {
class Sprite;
}
class CustomMenuItemImage;

class SettingLayer : public eng::LayerColor {
public:
    /// True from a popup's construction until its destruction.
    static bool isSettingShow;

    static SettingLayer* create();
    bool init() override;
    ~SettingLayer() override;
    const char* typeName() const override { return "SettingLayer"; }

    eng::Sprite* blurBackground = nullptr;
    eng::Sprite* settingPanel = nullptr;
    CustomMenuItemImage* soundToggle = nullptr;
    CustomMenuItemImage* musicToggle = nullptr;
    CustomMenuItemImage* settingInviteButton = nullptr;
    CustomMenuItemImage* rateButton = nullptr;
    CustomMenuItemImage* fbConnectButton = nullptr;
    CustomMenuItemImage* closeButton = nullptr;
    CustomMenuItemImage* helpButton = nullptr;

    void effectCall(eng::Ref* sender);
    void musicCall(eng::Ref* sender);
    /// Sends the game's invitation.
    void adFreeCall(eng::Ref* sender);
    void rateusCall(eng::Ref* sender);
    void connectFbCall(eng::Ref* sender);
    /// The grid game's tutorial level in place of the home screen.
    void helpCall(eng::Ref* sender);
    /// Closes the popup.
    void exitCall(eng::Ref* sender);
    void fbLikeCall(eng::Ref* sender);
    void addImageCall(eng::Ref* sender);
    void languageCall(eng::Ref*) {}
    void fbSchedulerCall(float) {}

    /// Every touch stops here.
    bool onTouchBegan(eng::Touch*, eng::Event*) override { return true; }
    void onKeyReleased(int keyCode, eng::Event* event) override;
};
