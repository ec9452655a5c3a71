#pragma once
// A promotion popup frame: a dark touch-swallowing layer whose close button drops in from the
// top and slides the popup away.

#include "engine/layer.h"

namespace eng {
class Menu;
}
class CustomMenuItemImage;

class OtherGameAd : public eng::LayerColor {
public:
    /// Set while a popup exists.
    static bool isPopUpOpen;

    static OtherGameAd* create();
    bool init() override;
    ~OtherGameAd() override;
    const char* typeName() const override { return "OtherGameAd"; }

    CustomMenuItemImage* adCloseButton = nullptr;
    eng::Menu* adMenu = nullptr;

    void initComponent();
    void createComponent();
    /// Slides the button back up, then removes the popup.
    void closePopup(eng::Ref* sender);
    void startBackAnim();
    void adImageClicked(eng::Ref*) {}
};
