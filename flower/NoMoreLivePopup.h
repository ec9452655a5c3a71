#pragma once
// The popup a level tap opens on the level map when no life is left: one life for 500 gold or
// five for 2,000.

#include "app/TouchBackdrop.h"

namespace eng {
class Sprite;
}
class CustomMenuItemImage;
class LevelSelectionScene;

class NoMoreLivePopup : public TouchBackdrop {
public:
    static NoMoreLivePopup* create();
    static eng::Scene* createScene();
    bool init() override;
    NoMoreLivePopup();
    ~NoMoreLivePopup() override;
    const char* typeName() const override { return "NoMoreLivePopup"; }

    eng::Sprite* background = nullptr;
    CustomMenuItemImage* buy1Button = nullptr;
    CustomMenuItemImage* buy5Button = nullptr;
    CustomMenuItemImage* closeButton = nullptr;

    void buy1Call();
    void buy2Call();
    void closeCall();
    void startBackAnim();
    void backAnim();
    void adClicked() {}
    void onKeyReleased(int keyCode, eng::Event* event) override;

private:
    /// The level map the popup sits on; null anywhere else.
    LevelSelectionScene* map() const;
    /// Buys `count` lives when the gold reaches `price`, then closes.
    void buy(int count, int price);
};
