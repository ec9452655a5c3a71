/*
 * Lays out a panel with one mode's icon, its rules and an OK button over a tinted backdrop.
 * Construction sets a static flag and destruction clears it, and the mode screen reads that flag
 * to decide whether the Back key closes the popup or leaves. OK detaches the whole tree that init
 * built.
 */
#include "run/ModeInfoPopUp.h"

#include "app/CustomMenuItemImage.h"
#include "app/TouchBackdrop.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "hub/Layout.h"
#include "run/RunLayout.h"
#include "run/RunTexts.h"

using layout::placeAt;

bool ModeInfoPopUp::isPopUpOpen = false;

ModeInfoPopUp* ModeInfoPopUp::createPopup(int mode) { return eng::createWith<ModeInfoPopUp>(mode); }

ModeInfoPopUp::ModeInfoPopUp() { isPopUpOpen = true; }

ModeInfoPopUp::~ModeInfoPopUp() { isPopUpOpen = false; }

bool ModeInfoPopUp::init(int popupMode) {
    if (!eng::Layer::init()) return false;
    mode = popupMode;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    TouchableLayer* backdrop = TouchableLayer::createLayer(eng::Color4B(204, 217, 255, 230));
    if (!backdrop) return false;
    addChild(backdrop);

    eng::Scale9Sprite* panel = eng::Scale9Sprite::create("game_over_popup.png");
    panel->setPreferredSize(eng::Size(0.72f * win.width, 0.57f * win.height));
    panel->setPosition(win.width / 2, win.height / 2);
    addChild(panel);

    eng::Sprite* icon = eng::Sprite::create(run::modeIcon(mode));
    placeAt(icon, panel, 0.5f, 0.94f);
    icon->setScale(1.6f);
    panel->addChild(icon);

    // Read after setPreferredSize, because the label's box is a share of the panel: in a 1000 by
    // 2000 window the panel is 720 by 1140 and the text gets 504 by 570.
    const eng::Size p = panel->getContentSize();
    eng::Label* rules = layout::label(run::modeRules(mode), run::kMarker, 30, eng::Color4B(30, 30, 30, 255),
                                      eng::Size(0.7f * p.width, 0.5f * p.height), eng::HAlign::Center,
                                      eng::VAlign::Center);
    placeAt(rules, panel, 0.5f, 0.52f);
    panel->addChild(rules);

    auto* ok = CustomMenuItemImage::create("ok_button.png", "ok_button.png", [this](eng::Ref* s) { okBtnClicked(s); });
    placeAt(ok, panel, 0.5f, 0.15f);
    eng::Menu* menu = eng::Menu::create(ok);
    // At the panel's origin, so that ok, placed in panel coordinates, keeps its spot inside the
    // menu.
    menu->setPosition(0, 0);
    panel->addChild(menu);
    return true;
}

void ModeInfoPopUp::okBtnClicked(eng::Ref*) { removeFromParent(); }
