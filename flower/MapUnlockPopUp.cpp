/*
 * Offers to open the next gate for stars and shows which friends have sent passes. init reads the
 * stored count of cleared maps, and createComponent derives the map picture and the price on the
 * unlock button from it. A tap on unlock compares LevelTables::totalStar with that price, then
 * hands the opening to the parent through the GateOwner interface. The friends' passes are only
 * displayed and play no part in that test.
 */
#include "flower/MapUnlockPopUp.h"

#include <string>
#include <vector>

#include "app/CustomMenuItemImage.h"
#include "app/UserDefaultHandler.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/platform.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "flower/FlowerLook.h"
#include "flower/FriendLists.h"
#include "flower/FriendPhoto.h"
#include "flower/GateOwner.h"
#include "flower/LevelMapRules.h"
#include "flower/LevelTables.h"
#include "hub/Layout.h"

using namespace flower;
using layout::placeAt;

bool MapUnlockPopUp::isMapUnlockPopupOpen = false;

// The constructor and destructor pair keeps the flag true for the object's whole life, so no
// closing path has to reset it.
MapUnlockPopUp::MapUnlockPopUp() { isMapUnlockPopupOpen = true; }

MapUnlockPopUp::~MapUnlockPopUp() { isMapUnlockPopupOpen = false; }

MapUnlockPopUp* MapUnlockPopUp::create() { return eng::createWith<MapUnlockPopUp>(); }

bool MapUnlockPopUp::init() {
    if (!TouchBackdrop::init(eng::Color4B(0, 0, 0, 100))) return false;
    setKeyboardEnabled(true);
    eng::log("Map unlock init Component");
    // Must be read before createComponent, which picks the picture and the price by it.
    mapsCleared = eng::UserDefault::getInstance()->getIntegerForKey("maps_cleared", 0);
    createComponent();
    return true;
}

void MapUnlockPopUp::createComponent() {
    eng::log("Map unlock create Component");
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Sprite* background = eng::Sprite::create("map_unlock_popup_bg.png");
    background->setPosition(win.width / 2, win.height / 2);
    background->setScale(0.92f);
    addChild(background);
    eng::log("Map unlock create Component 1 ");

    static const char* const kMaps[] = {"Tropical Forest.png", "Blue Lagoon00.png", "Super Volcano.png",
                                        "Green Valley.png", "Ghost World.png"};
    // Counts 0 to 4 index the table; a count outside it, negative ones included, falls back to the
    // last picture instead of reading past the array.
    eng::Sprite* map = eng::Sprite::create(mapsCleared >= 0 && mapsCleared < 5 ? kMaps[mapsCleared] : "Dried Land.png");
    placeAt(map, background, 0.5f, 0.91f);
    background->addChild(map);
    eng::Sprite* gate = eng::Sprite::create("close_gate.png");
    placeAt(gate, background, 0.5f, 0.69f);
    background->addChild(gate);
    eng::log("Map unlock create Component 2");

    // The ids are stored as one comma-separated string, in the order in which they fill the slots.
    const std::vector<std::string> ids =
        friends::split(eng::UserDefault::getInstance()->getStringForKey("accepted_gate_passes", ""), ',');
    const float slots[5][2] = {{0.26f, 0.44f}, {0.5f, 0.44f}, {0.74f, 0.44f}, {0.38f, 0.29f}, {0.62f, 0.29f}};
    // Five blank frames are drawn, three above two, and the first ids get a photo on theirs. With
    // two ids the first two frames of the upper row are filled; ids after the fifth are not shown.
    for (size_t i = 0; i < 5; ++i) {
        eng::Sprite* slot = eng::Sprite::create("fb_profile_blank.png");
        placeAt(slot, background, slots[i][0], slots[i][1]);
        background->addChild(slot);
        if (i >= ids.size()) continue;
        eng::Sprite* photo = friends::photoSprite(ids[i]);
        const float h = photo->getContentSize().height;
        // Fits the photo to 84% of the frame's height whatever its own size: a photo 50 high in a
        // frame 100 high is scaled by 1.68. The test avoids dividing by zero for a picture without
        // height.
        if (h > 0) photo->setScale(0.84f * slot->getContentSize().height / h);
        placeAt(photo, slot, 0.5f, 0.5f);
        slot->addChild(photo);
    }
    eng::log("Map unlock create Component 3");

    const eng::Size bg = background->getContentSize();
    auto* close = imageButton("Close.png", [this](eng::Ref* s) { closePopup(s); });
    close->setPosition(bg.width - 20, bg.height - 20);
    auto* ask = imageButton("ask_friend_btn.png", [this](eng::Ref* s) { askFriendsForGatePass(s); });
    placeAt(ask, background, 0.29f, 0.13f);
    eng::Label* askText = caption(UserDefaultHandler::getUserDefaultText("Ask Friends", "Ask Friends"), kComic,
                                  0.3f * ask->getContentSize().height, eng::Color4B::WHITE);
    placeAt(askText, ask, 0.5f, 0.5f);
    ask->addChild(askText, 3);
    auto* unlock = imageButton("unlock_btn.png", [this](eng::Ref* s) { unlockGate(s); });
    placeAt(unlock, background, 0.71f, 0.13f);
    // Gates count from 1 and cleared maps from 0, hence the + 1, which unlockGate repeats so that
    // the price shown is the price tested.
    eng::Label* unlockText =
        caption(UserDefaultHandler::getUserDefaultText("Unlock", "Unlock") + " " + num(starsForGate(mapsCleared + 1)),
                kComic, 0.3f * unlock->getContentSize().height, eng::Color4B::WHITE);
    // Anchored at its right edge, so a longer translation or number grows to the left and the end
    // stays at 75% of the button.
    unlockText->setAnchorPoint(eng::Vec2(1, 0.5f));
    placeAt(unlockText, unlock, 0.75f, 0.5f);
    unlock->addChild(unlockText, 3);
    eng::Menu* menu = eng::Menu::create(close, ask, unlock);
    menu->setPosition(0, 0);
    background->addChild(menu);
    eng::log("Map unlock create Component4");
}

void MapUnlockPopUp::unlockGate(eng::Ref*) {
    // Gates 1..3 are maps 0..2 cleared; past the table there is nothing to open.
    if (mapsCleared < 0 || mapsCleared >= kGateCount) return;
    const int needed = starsForGate(mapsCleared + 1);
    // Having exactly the price is enough. With 27 stars against a price of 30 the message asks for
    // 3 more and the popup stays open.
    if (LevelTables::totalStar < needed) {
        eng::MessageBox("You need " + num(needed - LevelTables::totalStar) + " more stars to unlock next map", "Alert");
        return;
    }
    // The parent must be looked up before the removal below. The popup has to be a direct child of
    // the gate owner; under another parent the cast gives null and the popup just closes. The
    // owner picks the gate from its own last unlocked level, not from mapsCleared.
    if (auto* owner = dynamic_cast<GateOwner*>(getParent())) owner->openGate();
    removeFromParent();
}

void MapUnlockPopUp::closePopup(eng::Ref*) { removeFromParent(); }
