/*
 * Builds a popup that drops in over its parent and lets the player pick one of two avatars. The
 * stored gender is read once into choice, taps on the avatar buttons overwrite it, and the
 * continue button reports it and passes it to the map before the popup removes itself. A static
 * flag tells other code that the popup is up.
 */
#include "hub/CharactorSelection.h"

#include <string>

#include "app/Common.h"
#include "app/TouchBackdrop.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "hub/Layout.h"
#include "hub/MapLayer.h"

bool CharactorSelection::isPopupShow = false;

namespace {
using layout::placeAt;

// Both states get the same picture, so a pressed button does not flash the picture of its earlier
// state.
void showPicture(eng::MenuItemImage* button, const char* picture) {
    button->setNormalImage(picture);
    button->setSelectedImage(picture);
}
}  // namespace

// Covers the ways out that bypass image_submit, such as removal together with the parent.
CharactorSelection::~CharactorSelection() { isPopupShow = false; }

CharactorSelection* CharactorSelection::create() { return eng::createWith<CharactorSelection>(); }

bool CharactorSelection::init() {
    if (!eng::Layer::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getVisibleSize();
    choice = eng::UserDefault::getInstance()->getIntegerForKey("key_player_gender", 1);

    TouchColor* backdrop = TouchColor::createLayer(eng::Color4B(0, 0, 0, 100));
    if (!backdrop) return false;
    addChild(backdrop);

    frame = eng::Sprite::create("AVATAR/frame.png");
    // Starts one window height above the centre, out of view, and drops to the centre in one
    // second.
    frame->setPosition(0.5f * win.width, 1.5f * win.height);
    backdrop->addChild(frame);
    frame->runAction(eng::EaseBounceOut(eng::MoveTo::create(1, eng::Vec2(0.5f * win.width, 0.5f * win.height))));

    eng::Sprite* banner = eng::Sprite::create("AVATAR/banner red.png");
    placeAt(banner, frame, 0.5f, 0.99f);
    frame->addChild(banner);
    eng::Sprite* title = eng::Sprite::create("AVATAR/choose avatar.png");
    placeAt(title, banner, 0.5f, 0.5f);
    banner->addChild(title);

    // Places buttons by fractions of the frame, so the frame must exist before the first call.
    auto button = [this](const char* picture, float fx, float fy, void (CharactorSelection::*tap)(eng::Ref*)) {
        eng::MenuItemImage* b =
            eng::MenuItemImage::create(picture, picture, [this, tap](eng::Ref* s) { (this->*tap)(s); });
        placeAt(b, frame, fx, fy);
        return b;
    };
    boyButton = button("AVATAR/boy head select.png", 0.3f, 0.6f, &CharactorSelection::image_gender);
    // image_gender tells the two avatar buttons apart by these tags alone.
    boyButton->setTag(1);
    girlButton = button("AVATAR/girl normal.png", 0.7f, 0.6f, &CharactorSelection::image_gender);
    girlButton->setTag(2);
    continueButton = button("AVATAR/continue button.png", 0.5f, 0.2f, &CharactorSelection::image_submit);
    eng::Menu* menu = eng::Menu::create();
    // The buttons' places were worked out against the frame, so the menu between them must sit at
    // its origin.
    menu->setPosition(0, 0);
    menu->addChild(boyButton);
    menu->addChild(girlButton);
    menu->addChild(continueButton);
    frame->addChild(menu, 1);

    // Set last, so a failed init does not raise the flag.
    isPopupShow = true;
    return true;
}

// Null when the parent is not a MapLayer or there is no parent; image_submit then skips the
// tutorial.
MapLayer* CharactorSelection::map() const { return dynamic_cast<MapLayer*>(getParent()); }

void CharactorSelection::image_gender(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::MenuItem*>(sender);
    if (!item) return;
    if (item->getTag() == 1) {
        showPicture(boyButton, "AVATAR/boy head select.png");
        showPicture(girlButton, "AVATAR/girl normal.png");
        choice = 1;
    } else if (item->getTag() == 2) {
        showPicture(boyButton, "AVATAR/boy normal.png");
        showPicture(girlButton, "AVATAR/girl select.png");
        choice = 2;
    }
}

void CharactorSelection::image_submit(eng::Ref*) {
    Common::setEvent("charactor selection", std::to_string(choice), "");
    // The map is found through the parent link, so this must come before removeFromParent.
    if (MapLayer* m = map()) m->showTutorial(2, choice);
    isPopupShow = false;
    removeFromParent();
}
