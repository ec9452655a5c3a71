/*
 * Sells lives for gold over the level map, one at a time or a full set. Both buy buttons go
 * through buy, which tests the gold and lets the parent map do the payment and the refill in
 * addLives. It shares LevelStartPopup::isLevelPopupShow with the other flower popups: the
 * constructor raises it, and buying or closing lowers it.
 */
#include "flower/NoMoreLivePopup.h"

#include "app/Common.h"
#include "app/CustomMenuItemImage.h"
#include "app/SceneWith.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "flower/FlowerLook.h"
#include "flower/LevelMapRules.h"
#include "flower/LevelSelectionScene.h"
#include "flower/LevelStartPopup.h"
#include "flower/ScoreBoardLayer.h"
#include "hub/Layout.h"

using namespace flower;
using layout::placeAt;

NoMoreLivePopup::NoMoreLivePopup() { LevelStartPopup::isLevelPopupShow = true; }

// Clears the map's tap flag on every way out, but not isLevelPopupShow, which the handlers below
// deal with.
NoMoreLivePopup::~NoMoreLivePopup() {
    LevelSelectionScene::isLevelClick = false;
    Common::hideRectangleAd();
}

NoMoreLivePopup* NoMoreLivePopup::create() { return eng::createWith<NoMoreLivePopup>(); }

eng::Scene* NoMoreLivePopup::createScene() { return screens::sceneWith(create()); }

bool NoMoreLivePopup::init() {
    if (!TouchBackdrop::init(eng::Color4B(0, 0, 0, 175))) return false;
    setKeyboardEnabled(true);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    background = eng::Sprite::create("life pop up.png");
    background->setPosition(0.5f * win.width, 0.455f * win.height);
    addChild(background);

    closeButton = imageButton("Close button.png", [this](eng::Ref*) { closeCall(); });
    placeAt(closeButton, background, 0.97f, 0.982f);
    closeButton->setScale(0.82f);
    buy1Button = imageButton("500 gold.png", [this](eng::Ref*) { buy1Call(); });
    placeAt(buy1Button, background, 0.68f, 0.16f);
    buy5Button = imageButton("2000 gold.png", [this](eng::Ref*) { buy2Call(); });
    placeAt(buy5Button, background, 0.68f, 0.08f);
    eng::Menu* menu = eng::Menu::create(closeButton, buy1Button, buy5Button);
    menu->setPosition(0, 0);
    background->addChild(menu);

    // The space of the host's rectangle ad.
    const float d = win.height / 2.5f;
    eng::LayerColor* adBox = eng::LayerColor::create(eng::Color4B(0, 0, 0, 150), d, 0.8333f * d);
    adBox->setPosition((win.width - d) / 2, (0.89f * win.height - 0.8333f * d) / 2);
    eng::Menu* adMenu = eng::Menu::create();
    adMenu->setPosition(0, 0);
    adBox->addChild(adMenu);
    addChild(adBox);
    return true;
}

// Null unless the popup is a direct child of the level map, as when createScene puts it in a scene
// of its own.
LevelSelectionScene* NoMoreLivePopup::map() const { return dynamic_cast<LevelSelectionScene*>(getParent()); }

void NoMoreLivePopup::buy(int count, int price) {
    // Gold equal to the price is enough. With too little gold, or no map as parent, nothing is
    // bought and the popup still closes. addLives has to come before the removal, because map()
    // relies on the parent.
    if (ScoreBoardLayer::getGoldEgg() >= price)
        if (LevelSelectionScene* m = map()) m->addLives(count, price);
    LevelStartPopup::isLevelPopupShow = false;
    removeFromParent();
}

void NoMoreLivePopup::buy1Call() { buy(1, kOneLifePrice); }

void NoMoreLivePopup::buy2Call() { buy(kMaxLives, kFiveLivesPrice); }

void NoMoreLivePopup::closeCall() {
    // A tap on the button brings no back key press to the map, so the flag must be lowered here;
    // otherwise the map's next back press would only clear it.
    LevelStartPopup::isLevelPopupShow = false;
    removeFromParent();
}

void NoMoreLivePopup::startBackAnim() { removeFromParent(); }

void NoMoreLivePopup::backAnim() { startBackAnim(); }

void NoMoreLivePopup::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode != eng::KEY_BACK) return;
    eng::log("back Call");
    // The flag stays set: the level map's handler, next on this press, clears it and stays.
    startBackAnim();
}
