#pragma once
// The level map's gate-pass popup: one tab lists friends asking for a gate pass, to be selected
// and sent one; the other lists passes friends sent, all accepted at once. Five accepted passes
// open the waiting gate.

#include <string>
#include <vector>

#include "app/TouchBackdrop.h"

namespace eng {
class Label;
class MenuItemLabel;
class Node;
class Sprite;
class UserDefault;
}  // namespace eng
class HelpFriendsItem;
class GatePassItem;

class GateUnlockMessagesPopuP : public TouchBackdrop {
public:
    /// Set while a popup exists.
    static bool isMessagePopupOpen;

    static GateUnlockMessagesPopuP* create();
    bool init() override;
    ~GateUnlockMessagesPopuP() override;
    const char* typeName() const override { return "GateUnlockMessagesPopuP"; }

    int mapsCleared = 0;
    eng::UserDefault* settings = nullptr;
    eng::Sprite* background = nullptr;
    eng::Node* helpLayer = nullptr;
    eng::Node* passesLayer = nullptr;
    std::vector<HelpFriendsItem*> helpItems;
    std::vector<GatePassItem*> passItems;
    eng::MenuItemLabel* helpTab = nullptr;
    eng::MenuItemLabel* passesTab = nullptr;
    eng::Label* helpTabLabel = nullptr;
    eng::Label* passesTabLabel = nullptr;
    eng::Sprite* tabMarker = nullptr;

    void initComponent();
    void createComponent();
    /// The requests page, from "map_unlock_request".
    void addHelpFriendsLayer();
    /// The received passes page, from "gate_passes_gift".
    void addGatePassesLayer();
    void helpFriendsTabClicked(eng::Ref* sender);
    void gatePassesTabClicked(eng::Ref* sender);
    /// A request row tapped: selected or unselected until a pass was sent to it.
    void helpItemClicked(eng::Ref* item);
    /// Marks every selected request row sent.
    void sendGatePassClicked(eng::Ref* sender);
    /// Adds every listed pass to "accepted_gate_passes"; the fifth opens the map's gate.
    void acceptGatePassClicked(eng::Ref* sender);
    /// Closes the popup; the requests are cleared.
    void closeBtnClicked(eng::Ref* sender);
    void gatePassItemClicked(eng::Ref*) {}

private:
    /// A page of the background's size: a scrolling list of `rows` and one button.
    eng::Node* makePage(const std::vector<eng::Node*>& rows, bool rowsAreButtons, const char* caption,
                        void (GateUnlockMessagesPopuP::*tap)(eng::Ref*));
    void moveMarker(float fx);
};
