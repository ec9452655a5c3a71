/*
 * Builds one square of the mode screen: a shaded background, the mode's picture and, for the
 * playable modes, a small information button. A tap on the square runs the callback passed to
 * create, while the button sits in a menu of its own and calls infoBtnClicked. That method finds
 * the mode screen through the parents, so the icon must be a direct child of a menu placed
 * directly on the screen.
 */
#include "run/LevelModeIcon.h"

#include "app/CustomMenuItemImage.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "hub/Layout.h"
#include "run/GameControllerRun.h"
#include "run/ModeInfoPopUp.h"
#include "run/ModeSelectionScreen.h"

namespace {
const char* squarePicture(int mode) {
    static const char* const pictures[] = {"arcade_square_icon.png", "classic_square_icon.png", "zen_square_icon.png",
                                           "relay_square_icon.png",  "rush_square_icon.png",    "leaderboard_square_icon.png"};
    // Modes count from 1 and the array from 0, so mode 3 takes entry 2, the zen picture.
    return mode >= 1 && mode <= 6 ? pictures[mode - 1] : "";
}
}  // namespace

LevelModeIcon* LevelModeIcon::create(int mode, Callback action) {
    return eng::createWith<LevelModeIcon>(mode, std::move(action));
}

bool LevelModeIcon::init(int iconMode, Callback action) {
    if (!initWithCallback(std::move(action))) return false;
    mode = iconMode;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Size size(0.36f * win.width, 0.27f * win.height);
    setContentSize(size);

    // Arcade, Relay and Rush darker, Classic, Zen and the best scores lighter: a checkerboard.
    const bool dark = mode == ARCADE || mode == RELAY || mode == RUSH;
    // The alpha of the black layer makes the difference: 180 lets less of the background through
    // than 120.
    addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, dark ? 180 : 120), size.width, size.height));
    picture = eng::Sprite::create(squarePicture(mode));
    layout::placeAt(picture, this, 0.5f, 0.5f);
    addChild(picture);

    if (mode >= ARCADE && mode <= RUSH) {
        infoButton = CustomMenuItemImage::create("info_icon.png", "info_icon.png", [this](eng::Ref* s) { infoBtnClicked(s); });
        layout::placeAt(infoButton, this, 0.88f, 0.88f);
        eng::Menu* menu = eng::Menu::create(infoButton);
        // With the menu at the icon's origin, the button's position counts in the icon's own
        // space.
        menu->setPosition(0, 0);
        addChild(menu);
    }
    return true;
}

void LevelModeIcon::infoBtnClicked(eng::Ref*) {
    // The icon sits in the mode screen's menu.
    auto* screen = dynamic_cast<ModeSelectionScreen*>(getParent() ? getParent()->getParent() : nullptr);
    if (!screen) return;
    ModeInfoPopUp* popup = ModeInfoPopUp::createPopup(mode);
    if (!popup) return;
    screen->addChild(popup, 20);
    // The screen is told of the popup after it has been added as its child, above the icons.
    screen->infoPopup = popup;
}

void LevelModeIcon::leaderBoardBtnClicked(eng::Ref*) {}
