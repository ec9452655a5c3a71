#pragma once
// The title screen that opens the three mini-games: the play button fans out the grid, flower
// and run options; social buttons, the sound and music switches and the settings popup; the back
// key quits, bringing up the rating prompt every fourth time.

#include "engine/layer.h"

namespace eng {
class MenuItem;
class Sprite;
}  // namespace eng
class CustomMenuItemImage;

class HomeScene : public eng::Layer {
public:
    static eng::Scene* createScene();
    static HomeScene* create();
    bool init() override;
    const char* typeName() const override { return "HomeScene"; }

    eng::Sprite* blueScreen = nullptr;
    bool playOptionsOpen = false;
    CustomMenuItemImage* playButton = nullptr;
    eng::MenuItem* gridOption = nullptr;
    eng::MenuItem* flowerOption = nullptr;
    eng::MenuItem* runOption = nullptr;
    eng::MenuItem* closeOptionsItem = nullptr;
    CustomMenuItemImage* instructionButton = nullptr;
    CustomMenuItemImage* soundToggle = nullptr;
    CustomMenuItemImage* musicToggle = nullptr;
    CustomMenuItemImage* fbButton = nullptr;
    CustomMenuItemImage* googleButton = nullptr;
    CustomMenuItemImage* fbLikeButton = nullptr;
    CustomMenuItemImage* settingButton = nullptr;

    /// Opens the options when folded, folds them when open.
    void playCall(eng::Ref* sender);
    void openPlayOptions();
    void closePlayOptions(eng::Ref* sender);
    /// The grid game's level list in place of this screen.
    void play1Call(eng::Ref* sender);
    /// The flower level map in place of this screen.
    void play2Call(eng::Ref* sender);
    /// The run game's mode screen in place of this screen.
    void play3Call(eng::Ref* sender);
    void soundCall(eng::Ref* sender);
    void musicCall(eng::Ref* sender);
    /// Opens the settings popup unless it is open.
    void settingCall(eng::Ref* sender);
    void fbCall(eng::Ref* sender);
    void fbLikeCall(eng::Ref* sender);
    void googleCall(eng::Ref* sender);
    void fbConnect(eng::Ref* sender);
    /// The back key: quits, or every fourth time shows the rating prompt instead.
    void backCall();
    void onKeyReleased(int keyCode, eng::Event* event) override;

    void createComponents() {}
    void showOtherGameAd() {}
    void moreGameCall(eng::Ref*) {}
    void btnAnimation() {}
    void loginToFacebook() {}
    void fetchFriendsInfo() {}

private:
    eng::MenuItem* makeOption(const char* skeleton, eng::Vec2 lighting, float lightingRotation,
                              void (HomeScene::*tap)(eng::Ref*));
    /// Slides a small button in from off screen after `delay`.
    void slideIn(CustomMenuItemImage* button, eng::Vec2 start, float dy, float duration, float delay);
    void setOptionsEnabled(bool on);
};
