#pragma once
// The flower game's pause popup ("Do you want to exit ?"): Yes leaves the level for the level map,
// No, close and the back key return to the game. Its twin, the exit popup, ends the application;
// nothing opens it.

#include "app/TouchBackdrop.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class CustomMenuItemImage;

/// What the two popups share: the backdrop that takes every touch, the panel, the title, the message
/// and the three buttons.
class FlowerQuitPopup : public TouchBackdrop {
public:
    void onKeyReleased(int keyCode, eng::Event* event) override;

    virtual void yesCall() = 0;
    virtual void noCall() = 0;
    virtual void closeCall() { noCall(); }
    /// Removes the popup.
    virtual void backAnim();
    /// The panel slides up and out (0.6 s), then backAnim.
    void startBackAnim();
    void adClicked() {}

    CustomMenuItemImage* yesButton = nullptr;
    CustomMenuItemImage* noButton = nullptr;
    CustomMenuItemImage* closeButton = nullptr;
    eng::Label* message = nullptr;
    eng::Sprite* background = nullptr;

protected:
    bool initPopup(const std::string& title, const std::string& text, const char* textFont, float textSize);
};

class GamePausePopup : public FlowerQuitPopup {
public:
    /// A pause popup is open (the play scene sets it before making one).
    static bool isGamePausePopupShow;

    static GamePausePopup* create();
    static eng::Scene* createScene();
    bool init() override;
    ~GamePausePopup() override;
    const char* typeName() const override { return "GamePausePopup"; }
    void yesCall() override;
    void noCall() override;
    void backAnim() override;

private:
    bool closingByKey_ = false;
    void onKeyReleased(int keyCode, eng::Event* event) override;
};

class GameExitPopup : public FlowerQuitPopup {
public:
    static bool isExitPopupShow;

    static GameExitPopup* create();
    static eng::Scene* createScene();
    bool init() override;
    ~GameExitPopup() override;
    const char* typeName() const override { return "GameExitPopup"; }
    void yesCall() override;
    void noCall() override;
    void adClicked();
};
