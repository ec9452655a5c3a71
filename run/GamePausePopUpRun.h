#pragma once
// The run game's pause popup: a panel that drops in with a replay and a continue button. Nothing
// in the game opens it; the play screen's back key would close it through its continue.

#include "engine/layer.h"

namespace eng {
class Menu;
class Scale9Sprite;
}  // namespace eng
class CustomMenuItemImage;

class GamePausePopUpRun : public eng::Layer {
public:
    /// True from a popup's construction to its destruction.
    static bool isPopupOpen;

    static GamePausePopUpRun* create();
    GamePausePopUpRun();
    ~GamePausePopUpRun() override;
    bool init() override;
    const char* typeName() const override { return "GamePausePopUpRun"; }

    /// A new mode screen.
    void homeBtnClicked(eng::Ref* sender);
    /// The buttons fly out, the panel rises away and the popup removes itself; the game stays paused.
    void continueBtnClicked(eng::Ref* sender);
    /// Does nothing.
    void resumeGamePlay();

    eng::Scale9Sprite* panel = nullptr;
    CustomMenuItemImage* leftButton = nullptr;
    CustomMenuItemImage* rightButton = nullptr;
};
