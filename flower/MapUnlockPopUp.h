#pragma once
// A popup for unlocking the next map with stars, with the gate passes friends have sent. The level
// map opens it from a gate tap only past level 59, which no player reaches.

#include "app/TouchBackdrop.h"

class MapUnlockPopUp : public TouchBackdrop {
public:
    /// Set while a popup exists.
    static bool isMapUnlockPopupOpen;

    static MapUnlockPopUp* create();
    bool init() override;
    MapUnlockPopUp();
    ~MapUnlockPopUp() override;
    const char* typeName() const override { return "MapUnlockPopUp"; }

    int mapsCleared = 0;

    /// Opens the level map's waiting gate when the star total reaches its price.
    void unlockGate(eng::Ref* button);
    void closePopup(eng::Ref* button);
    void askFriendsForGatePass(eng::Ref* /*button*/) {}

private:
    void createComponent();
};
