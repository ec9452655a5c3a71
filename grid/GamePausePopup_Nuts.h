#pragma once
// The grid game's exit confirmation, opened by the back button or the back key of the play scene
// and of the tutorial level: Yes leaves for the level list, No and Close close it.

#include "app/TouchBackdrop.h"
#include "engine/ref.h"

namespace eng {
class Sprite;
}

class GamePausePopup_Nuts : public TouchBackdrop {
public:
    /// An exit popup is open: set by the opener, cleared by every way the popup closes.
    static bool isGamePausePopupShow;

    static GamePausePopup_Nuts* create();
    /// Opens the popup over a grid screen (z 100) and sets the open flag, unless one is open.
    static void openOver(eng::Node* screen, eng::Weak<GamePausePopup_Nuts>& popup);
    /// A key released on a grid screen: closes the open popup, else opens one. (The back key
    /// never reaches the screen while the popup is open: the popup keeps it.)
    static void keyReleasedOver(eng::Node* screen, eng::Weak<GamePausePopup_Nuts>& popup);
    static eng::Scene* createScene();
    bool init() override;
    ~GamePausePopup_Nuts() override;
    const char* typeName() const override { return "GamePausePopup_Nuts"; }

    void yesCall(eng::Ref* sender);
    void noCall(eng::Ref* sender);
    void closeCall(eng::Ref* sender);
    void addImageCall(eng::Ref*) {}
    /// The background slides up and out, then the popup closes.
    void startBackAnim();
    /// Closes the popup: clears the open flag and removes it at once.
    void backAnim();
    /// The back key closes the popup, and that release goes no further.
    void onKeyReleased(int keyCode, eng::Event* event) override;

    eng::Sprite* background = nullptr;
};
