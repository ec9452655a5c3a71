/*
 * Builds a two-page popup from comma-separated lists in the settings store and writes the outcome
 * back there. init() makes the background, then the tabs and both pages; each page builder turns
 * stored entries into rows, keeps them in helpItems or passItems, and hands them to makePage(),
 * which lays them out with one action button. Whether those two vectors are empty decides which
 * page opens and which tabs work. Taps then act on the same vectors. Accepting or closing stores
 * the new lists first and removes the popup as the very last step.
 */
#include "flower/GateUnlockMessagesPopuP.h"

#include <algorithm>

#include "app/CustomMenuItemImage.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "flower/FlowerLook.h"
#include "flower/FriendLists.h"
#include "flower/GateOwner.h"
#include "flower/GatePassItems.h"
#include "hub/Layout.h"

using eng::Vec2;
using flower::kComic;
using layout::placeAt;

namespace {
const eng::Color3B kHelpTabColour(243, 246, 199);
const eng::Color3B kPassesTabColour(115, 37, 15);
// Spots of the tab marker on the background, handed to placeAt(); the one for passes sits a little
// right of its tab, which is placed at 0.7.
constexpr float kMarkerHelpX = 0.288f;
constexpr float kMarkerPassesX = 0.71f;
constexpr float kMarkerY = 0.79f;
}  // namespace

bool GateUnlockMessagesPopuP::isMessagePopupOpen = false;

GateUnlockMessagesPopuP* GateUnlockMessagesPopuP::create() { return eng::createWith<GateUnlockMessagesPopuP>(); }

// Clearing the flag here rather than in the button handlers covers every way the popup can go. It
// is a flag and not a count, so it fits one popup at a time.
GateUnlockMessagesPopuP::~GateUnlockMessagesPopuP() { isMessagePopupOpen = false; }

bool GateUnlockMessagesPopuP::init() {
    isMessagePopupOpen = true;
    if (!TouchBackdrop::init(eng::Color4B(0, 0, 0, 100))) return false;
    setKeyboardEnabled(true);
    // The order matters from here on: initComponent() reads the settings and makes the background,
    // and createComponent() measures that background to size and place everything else.
    settings = eng::UserDefault::getInstance();
    initComponent();
    createComponent();
    return true;
}

void GateUnlockMessagesPopuP::initComponent() {
    mapsCleared = settings->getIntegerForKey("maps_cleared", 0);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    background = eng::Sprite::create("message_popup_bg.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);
}

// Layers on the background: the marker at 1, the title and the pages at 2, the tabs and close
// button at 3, so the marker stays beneath the tab texts and the pages cannot cover the buttons.
void GateUnlockMessagesPopuP::createComponent() {
    const float h = background->getContentSize().height;
    eng::Label* title = eng::Label::createWithTTF("Gate Pass", kComic, 0.042f * h);
    title->enableOutline(eng::Color4B(151, 13, 0, 255), 3);
    placeAt(title, background, 0.49f, 0.945f);
    background->addChild(title, 2);

    tabMarker = eng::Sprite::create("tab_menu_bg.png");
    placeAt(tabMarker, background, kMarkerHelpX, kMarkerY);
    background->addChild(tabMarker, 1);

    // Makes one tab from a text label. The label is also stored through the reference, so the
    // popup keeps both the item and its text, and the tap is passed as a member function pointer
    // to be called on this popup.
    auto tab = [this, h](const char* text, eng::Color3B colour, void (GateUnlockMessagesPopuP::*tap)(eng::Ref*),
                         float fx, eng::Label*& label) {
        label = eng::Label::createWithTTF(text, kComic, 0.04f * h);
        label->setColor(colour);
        eng::MenuItemLabel* item = eng::MenuItemLabel::create(label, [this, tap](eng::Ref* s) { (this->*tap)(s); });
        placeAt(item, background, fx, 0.82f);
        return item;
    };
    helpTab = tab("Help Friends", kHelpTabColour, &GateUnlockMessagesPopuP::helpFriendsTabClicked, 0.288f, helpTabLabel);
    passesTab = tab("Gate Pass", kPassesTabColour, &GateUnlockMessagesPopuP::gatePassesTabClicked, 0.7f, passesTabLabel);
    CustomMenuItemImage* close =
        CustomMenuItemImage::create("popup_close.png", "popup_close.png", [this](eng::Ref* s) { closeBtnClicked(s); });
    placeAt(close, background, 0.95f, 0.907f);
    eng::Menu* menu = eng::Menu::create(helpTab, passesTab, close);
    menu->setPosition(0, 0);
    background->addChild(menu, 3);

    // Both pages are built before any visibility is decided, because building them is what fills
    // helpItems and passItems, which the checks below read.
    addHelpFriendsLayer();
    addGatePassesLayer();
    passesLayer->setVisible(false);

    // The requests page is the default. With requests and passes both present, it shows and both
    // tabs work; with no requests and two passes, its tab is disabled and the passes page opens
    // instead; with neither, both pages, including their buttons, stay hidden and both tabs are
    // disabled.
    if (helpItems.empty()) {
        helpLayer->setVisible(false);
        helpTab->setEnabled(false);
    }
    if (passItems.empty()) {
        passesLayer->setVisible(false);
        passesTab->setEnabled(false);
    } else if (helpItems.empty()) {
        // Only passes to show: their page is the one open.
        moveMarker(kMarkerPassesX);
        passesLayer->setVisible(true);
    }
}

eng::Node* GateUnlockMessagesPopuP::makePage(const std::vector<eng::Node*>& rows, bool rowsAreButtons,
                                             const char* caption, void (GateUnlockMessagesPopuP::*tap)(eng::Ref*)) {
    const eng::Size bg = background->getContentSize();
    eng::Node* page = eng::Node::create();
    page->setContentSize(bg);

    const eng::Size view(0.88f * bg.width, 0.7f * bg.height);
    eng::ScrollView* scroll = eng::ScrollView::create(view);
    scroll->setDirection(eng::ScrollView::Direction::VERTICAL);
    scroll->setPosition(0.06f * bg.width, 0.06f * bg.height);
    // The first row's scaled height stands for all rows, so the rows of a page must be equally
    // tall. An empty list has no first row to ask and uses 0.
    const float rowHeight = rows.empty() ? 0 : rows.front()->getContentSize().height * rows.front()->getScaleY();
    // Each row takes 1.1 row heights, and the content is at least as tall as the view. Ten rows of
    // 100 in a view of 700 give 1100; three rows would need 330 and get 700, which keeps them at
    // the top of the view.
    const float content = std::max(view.height, 1.1f * rowHeight * float(rows.size()));
    scroll->setContainerSize(eng::Size(view.width, content));
    eng::Node* holder = scroll->getContainer();
    eng::Menu* rowMenu = nullptr;
    // Rows that react to taps go into a menu, plain rows straight into the holder. The menu sits
    // at 0,0, so the row positions below mean the same in both cases.
    if (rowsAreButtons) {
        rowMenu = eng::Menu::create();
        rowMenu->setPosition(0, 0);
        holder->addChild(rowMenu);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows run downwards from the content's top. With content 1100 and row height 100, row 0
        // is at 1046, row 1 at 936 and row 9 at 56.
        rows[i]->setPosition(0.5f * view.width, content - 1.1f * rowHeight * float(i) - 0.54f * rowHeight);
        (rowMenu ? rowMenu : holder)->addChild(rows[i]);
    }
    // Starts the list at its first row: content 1100 in a view of 700 is shifted by -400. Content
    // no taller than the view gives 0.
    scroll->setContentOffset(Vec2(0, -(content - view.height)));
    page->addChild(scroll);

    // The button is a child of the page and not of the scroll view, so it stays in place while the
    // rows move and is hidden together with its page.
    CustomMenuItemImage* button =
        CustomMenuItemImage::create("send_button.png", "send_button.png", [this, tap](eng::Ref* s) { (this->*tap)(s); });
    placeAt(button, page, 0.5f, 0.01f);
    button->addLabel(caption, kComic, 0.5f * button->getContentSize().height, eng::Color4B::WHITE);
    button->getCaption()->enableOutline(eng::Color4B(79, 9, 0, 255), 3);
    placeAt(button->getCaption(), button, 0.5f, 0.55f);
    eng::Menu* menu = eng::Menu::create(button);
    menu->setPosition(0, 0);
    page->addChild(menu);
    background->addChild(page, 2);
    return page;
}

void GateUnlockMessagesPopuP::addHelpFriendsLayer() {
    std::vector<eng::Node*> rows;
    for (const std::string& entry : friends::split(settings->getStringForKey("map_unlock_request", ","), ',')) {
        HelpFriendsItem* item = HelpFriendsItem::create("item_bg_unselected.png", "item_bg_selected.png",
                                                        [this](eng::Ref* s) { helpItemClicked(s); });
        item->setDisabledImage("item_bg_disabled.png");
        item->setPressAnimationEnabled(false);
        // With automatic selection off, helpItemClicked() alone changes a row's selection;
        // otherwise one tap could switch it twice.
        item->setAutoSelectionEnabled(false);
        item->initialiseComponents();
        item->setItemInfo(entry);
        item->setSelected(false);
        // A plain pointer to a row that also sits in the page: the send handler goes through this
        // vector, so a row must not be taken out of the page while the popup is in use.
        helpItems.push_back(item);
        rows.push_back(item);
    }
    helpLayer = makePage(rows, true, "Send", &GateUnlockMessagesPopuP::sendGatePassClicked);
}

void GateUnlockMessagesPopuP::addGatePassesLayer() {
    std::vector<eng::Node*> rows;
    for (const std::string& entry : friends::split(settings->getStringForKey("gate_passes_gift", ","), ',')) {
        GatePassItem* item = GatePassItem::create();
        item->setItemInfo(entry);
        passItems.push_back(item);
        rows.push_back(item);
    }
    passesLayer = makePage(rows, false, "Accept", &GateUnlockMessagesPopuP::acceptGatePassClicked);
}

void GateUnlockMessagesPopuP::moveMarker(float fx) { placeAt(tabMarker, background, fx, kMarkerY); }

void GateUnlockMessagesPopuP::helpFriendsTabClicked(eng::Ref*) {
    moveMarker(kMarkerHelpX);
    helpLayer->setVisible(true);
    passesLayer->setVisible(false);
}

void GateUnlockMessagesPopuP::gatePassesTabClicked(eng::Ref*) {
    moveMarker(kMarkerPassesX);
    passesLayer->setVisible(true);
    helpLayer->setVisible(false);
}

void GateUnlockMessagesPopuP::helpItemClicked(eng::Ref* sender) {
    auto* item = dynamic_cast<HelpFriendsItem*>(sender);
    // A row once sent keeps its state, so it cannot be picked again.
    if (item && !item->sent) item->setSelected(!item->isSelectedShown());
}

void GateUnlockMessagesPopuP::sendGatePassClicked(eng::Ref*) {
    std::string to;
    for (HelpFriendsItem* item : helpItems) {
        // Rows sent by an earlier press are passed over, so pressing again picks up just the newly
        // selected ones.
        if (!item->isSelectedShown() || item->sent) continue;
        item->sent = true;
        item->setEnabled(false);
        to += (to.empty() ? "" : ",") + item->friendId;
        eng::log("Item user id :: %s and Name :: %s", item->friendId.c_str(), item->friendName.c_str());
    }
    eng::log("To users :: %s", to.c_str());
}

void GateUnlockMessagesPopuP::acceptGatePassClicked(eng::Ref*) {
    std::vector<std::string> ids;
    // Passes have no selection: every row's friend id is taken.
    for (GatePassItem* item : passItems) ids.push_back(item->friendId);
    const friends::Accepted result = friends::acceptPasses(settings->getStringForKey("accepted_gate_passes", ""), ids);
    if (result.opensGate) {
        // The parent must still be attached here, so this comes before removeFromParent(). A
        // parent that is no GateOwner is left alone, and the accepted list is stored all the same.
        if (auto* owner = dynamic_cast<GateOwner*>(getParent())) owner->openGate();
    }
    settings->setStringForKey("accepted_gate_passes", result.stored);
    // Resets the gifts to the value that also serves as the default when reading, so the same
    // passes are not listed and counted again by the next popup.
    settings->setStringForKey("gate_passes_gift", ",");
    settings->flush();
    removeFromParent();  // last: it may free this popup
}

void GateUnlockMessagesPopuP::closeBtnClicked(eng::Ref*) {
    // Closing drops all requests, answered or not, but leaves the gifts stored, so passes not yet
    // accepted are listed again next time.
    settings->setStringForKey("map_unlock_request", ",");
    settings->flush();
    removeFromParent();  // last: it may free this popup
}
