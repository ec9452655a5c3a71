#pragma once
// One square icon of the run game's mode screen: a shaded square with the mode's picture and, for
// the five playable modes, an information button.

#include "engine/menu.h"

namespace eng {
class Sprite;
}
class CustomMenuItemImage;

class LevelModeIcon : public eng::MenuItem {
public:
    /// An icon of the mode (1..5, or 6 for the best scores) whose tap calls `action` with the icon.
    static LevelModeIcon* create(int mode, Callback action);
    bool init(int mode, Callback action);
    const char* typeName() const override { return "LevelModeIcon"; }

    /// Opens the mode's information popup over the mode screen.
    void infoBtnClicked(eng::Ref* sender);
    /// Does nothing.
    void leaderBoardBtnClicked(eng::Ref* sender);

    int mode = 0;
    eng::Sprite* picture = nullptr;
    CustomMenuItemImage* infoButton = nullptr;
};
