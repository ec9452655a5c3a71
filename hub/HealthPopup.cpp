/*
 * Offers to trade stored bottles for energy, or to skip. A purchase takes the bottles from the
 * store, updates the counter and health bar of the parent map, and closes the popup. With too few
 * bottles, showMessage replaces the popup's whole content with a message, whose cross closes the
 * popup too. The popup reaches the map through its parent link, so work on the map has to come
 * before close.
 */
#include "hub/HealthPopup.h"

#include <cstdio>
#include <string>

#include "app/Common.h"
#include "app/TouchBackdrop.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/progress.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "hub/Layout.h"
#include "hub/MapLayer.h"

using eng::Vec2;

namespace {
using layout::store;
using layout::placeAt;
using layout::label;
constexpr const char* kMarker = "fonts/Marker Felt2.ttf";
constexpr const char* kArial = "fonts/arial.ttf";
constexpr const char* kComic = "fonts/ComicSansMSBold_2266.ttf";

// The map's counter shows the stored bottles.
void showBottles(MapLayer* map, int bottles) {
    // There is no map when the popup stands in a scene of its own, as createScene builds it. The
    // store has changed by then, and only the display is skipped.
    if (!map) return;
    // The map's own count is kept in step even when its label does not exist.
    map->bottleCount = bottles;
    if (!map->bottleCountLabel) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", bottles);
    map->bottleCountLabel->setString(text);
}

// Stops the drain or refill in progress and sets the bar.
void setBar(MapLayer* map, float percent) {
    if (!map || !map->healthBar) return;
    // An action still running would move the bar off the new value, so it is stopped first.
    map->healthBar->stopAllActions();
    map->healthBar->setPercentage(percent);
}
}  // namespace

HealthPopup* HealthPopup::create() { return eng::createWith<HealthPopup>(); }

eng::Scene* HealthPopup::createScene() {
    eng::Scene* s = eng::Scene::create();
    if (HealthPopup* popup = create()) s->addChild(popup);
    return s;
}

bool HealthPopup::init() {
    if (!eng::Layer::init()) return false;
    visibleSize_ = eng::Director::getInstance()->getVisibleSize();
    visibleOrigin_ = eng::Director::getInstance()->getVisibleOrigin();

    backdrop = TouchColor::createLayer(eng::Color4B(150, 150, 150, 120));
    if (!backdrop) return false;
    addChild(backdrop);

    popupFrame = eng::Sprite::create("AVATAR/frame.png");
    popupFrame->setPosition(visibleOrigin_.x + visibleSize_.width / 2, visibleOrigin_.y + visibleSize_.height / 2);
    backdrop->addChild(popupFrame, 0);

    eng::Label* title = label("OUT OF ENERGY", kMarker, 40, eng::Color4B(20, 20, 20, 255));
    placeAt(title, popupFrame, 0.5f, 0.87f);
    popupFrame->addChild(title, 1);

    // The picker writes 1 or 2; anything else shows no bubble.
    const int avatar = store()->getIntegerForKey("charactors", 1);
    const char* bubble = avatar == 1   ? "wumbShop/boy think bubble sad.png"
                         : avatar == 2 ? "wumbShop/girl think bubble 02.png"
                                       : nullptr;
    // Without a matching picture avatarBubble stays null.
    if (bubble) {
        avatarBubble = eng::Sprite::create(bubble);
        placeAt(avatarBubble, popupFrame, 0.3f, 0.5f);
        avatarBubble->setScale(0.85f);
        popupFrame->addChild(avatarBubble, 1);
    }

    skipButton = eng::MenuItemImage::create("graphic/fighter text BG.png", "graphic/fighter text BG.png",
                                            [this](eng::Ref* s) { healthcall(s); });
    placeAt(skipButton, popupFrame, 0.7f, 0.2f);
    eng::Label* skip = label("SKIP>>>", kArial, 35, eng::Color4B::WHITE);
    placeAt(skip, skipButton, 0.5f, 0.5f);
    skipButton->addChild(skip, 1);

    // The amount and count are only texts on the button. What a tap really costs and gives is
    // fixed in oneBottleCall and threeBottleCall, so change them together.
    auto drinkButton = [this](float y, void (HealthPopup::*tap)(eng::Ref*), const char* amount, const char* count,
                              float countSize) {
        eng::MenuItemImage* b =
            eng::MenuItemImage::create("home_play.png", "home_play.png", [this, tap](eng::Ref* s) { (this->*tap)(s); });
        placeAt(b, popupFrame, 0.7f, y);
        eng::Label* top = label(amount, kArial, 25, eng::Color4B::WHITE);
        placeAt(top, b, 0.6f, 0.65f);
        b->addChild(top, 1);
        eng::Label* bottom = label("ENERGY", kArial, 25, eng::Color4B::WHITE);
        placeAt(bottom, b, 0.6f, 0.35f);
        b->addChild(bottom, 1);
        eng::Sprite* icon = eng::Sprite::create("spin/gift2.png");
        placeAt(icon, b, 0.2f, 0.5f);
        b->addChild(icon, 0);
        eng::Label* n = label(count, kMarker, countSize, eng::Color4B::WHITE);
        n->enableOutline(eng::Color4B::BLACK, 1);
        n->enableGlow(eng::Color4B::WHITE);
        // The number sits on the bottle icon, not on the button, and moves with it.
        placeAt(n, icon, 0.6f, 0.2f);
        icon->addChild(n, 1);
        return b;
    };
    oneBottleButton = drinkButton(0.65f, &HealthPopup::oneBottleCall, "30%", "1", 25);
    threeBottleButton = drinkButton(0.45f, &HealthPopup::threeBottleCall, "FULL", "3", 20);

    eng::Menu* menu = eng::Menu::create(skipButton, oneBottleButton, threeBottleButton);
    // The buttons are children of the menu but were placed by fractions of the frame, so the menu
    // must stay at the frame's origin.
    menu->setPosition(0, 0);
    popupFrame->addChild(menu, 1);
    return true;
}

// Null when the popup has no parent or the parent is not a MapLayer; the callers cope with that.
MapLayer* HealthPopup::map() const { return dynamic_cast<MapLayer*>(getParent()); }

void HealthPopup::close() {
    // The map's flag and handle are cleared while the parent link still exists, because map()
    // finds nothing after the removal. removeFromParent stays last, as the popup may not outlive
    // it.
    if (MapLayer* m = map()) {
        m->isHealthPopupShown = false;
        m->healthPopup.reset();
    }
    removeFromParent();
}

void HealthPopup::healthcall(eng::Ref*) { close(); }

void HealthPopup::cencelBottleBtn(eng::Ref*) { close(); }

void HealthPopup::cencelThreeBtn(eng::Ref*) { close(); }

// Needs at least one bottle: with 1 stored, 0 remains and the bar is set to 30, not raised by 30.
// With none, nothing is spent and the popup stays open with the reward offer.
void HealthPopup::oneBottleCall(eng::Ref*) {
    const int bottles = store()->getIntegerForKey("numberOfhBotels", 0);
    if (bottles > 0) {
        store()->setIntegerForKey("numberOfhBotels", bottles - 1);
        showBottles(map(), bottles - 1);
        // This closes the popup, so nothing that uses its members may follow.
        getRewardBottle();
    } else {
        oneBottleMessage = showMessage(true);
    }
}

void HealthPopup::threeBottleCall(eng::Ref*) {
    const int bottles = store()->getIntegerForKey("numberOfhBotels", 0);
    // All or nothing: 3 bottles leave 0 and fill the bar, while 2 are left untouched and bring up
    // the message.
    if (bottles > 2) {
        store()->setIntegerForKey("numberOfhBotels", bottles - 3);
        showBottles(map(), bottles - 3);
        // Must run before close, which cuts the link map() depends on.
        setBar(map(), 100);
        close();
    } else {
        threeBottleMessage = showMessage(false);
    }
}

// Asks for the video and leaves the message open; neither bottles nor bar change here.
void HealthPopup::rewardVideo(eng::Ref*) { Common::showRewardVideo(); }

// Takes no bottle itself; oneBottleCall has already paid for the refill when it calls this.
void HealthPopup::getRewardBottle() {
    // The bar stays at 30 % until the map's next release starts the refill again.
    setBar(map(), 30);
    close();
}

// Swaps the popup's content for a message and returns the new layer. The popup node stays under
// its parent, so close still finds the map afterwards.
TouchColor* HealthPopup::showMessage(bool rewardOffer) {
    // The frame, bubble and buttons all hang below the backdrop and leave with it, so the pointers
    // to them are cleared too.
    if (backdrop) backdrop->removeFromParent();
    backdrop = nullptr;
    popupFrame = nullptr;
    avatarBubble = nullptr;
    skipButton = oneBottleButton = threeBottleButton = nullptr;

    TouchColor* layer = TouchColor::createLayer(eng::Color4B(0, 0, 0, 100));
    if (!layer) return nullptr;
    addChild(layer, 20);

    eng::Sprite* panel = eng::Sprite::create("HealthBotel.png");
    // Starts a full layer height above the centre; the move at the end brings it down.
    placeAt(panel, layer, 0.5f, 1.5f);
    layer->addChild(panel, 0);
    const eng::Size p = panel->getContentSize();

    // The text box is as tall as the panel and centred vertically, so the height fraction below
    // sets the middle of the text however many lines it wraps to.
    eng::Label* title = label("MESSAGE ", kMarker, 40, eng::Color4B(50, 50, 50, 255), eng::Size(0.48f * p.width, p.height),
                              rewardOffer ? eng::HAlign::Center : eng::HAlign::Left, eng::VAlign::Center);
    placeAt(title, panel, 0.5f, 0.88f);
    panel->addChild(title);

    eng::Label* text = rewardOffer ? label("You can get One BOTTLE by watching Rewards!", kComic, 32,
                                           eng::Color4B(100, 100, 100, 255), eng::Size(0.8f * p.width, p.height),
                                           eng::HAlign::Center, eng::VAlign::Center)
                                   : label("You don't have sufficient health bottles. ", kComic, 35,
                                           eng::Color4B(100, 100, 100, 255), eng::Size(0.8f * p.width, p.height),
                                           eng::HAlign::Center, eng::VAlign::Center);
    // The offer's text sits higher to leave room for the reward button at 0.3.
    placeAt(text, panel, 0.5f, rewardOffer ? 0.6f : 0.5f);
    panel->addChild(text);

    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    if (rewardOffer) {
        eng::MenuItemImage* reward = eng::MenuItemImage::create("reward_button.png", "reward_button.png",
                                                                [this](eng::Ref* s) { rewardVideo(s); });
        placeAt(reward, panel, 0.5f, 0.3f);
        menu->addChild(reward);
    }
    eng::MenuItemImage* cross = eng::MenuItemImage::create(
        "graphic/cross button.png", "graphic/cross button.png", [this, rewardOffer](eng::Ref* s) {
            // Both handlers end in close, so the cross dismisses the whole popup rather than going
            // back to the bottle buttons.
            if (rewardOffer)
                cencelBottleBtn(s);
            else
                cencelThreeBtn(s);
        });
    placeAt(cross, panel, 0.95f, 0.95f);
    menu->addChild(cross);
    panel->addChild(menu, 1);

    const eng::Size l = layer->getContentSize();
    // Drops the panel to the layer's centre in one second, with a bounce at the end.
    panel->runAction(eng::EaseBounceOut(eng::MoveTo::create(1, Vec2(0.5f * l.width, 0.5f * l.height))));
    return layer;
}
