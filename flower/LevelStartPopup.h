#pragma once
// The level-start popup's open flag, shared by the flower popups that open over the level map and
// set it when they are built (the popup itself comes with the level map).

class LevelStartPopup {
public:
    /// A flower popup is open over the level map. A popup's back press leaves it set; the level map's
    /// own handler of the same press clears it, so one press closes only the popup.
    static bool isLevelPopupShow;
};
