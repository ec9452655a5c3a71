#pragma once
// The rows of the gate-pass popup: a friend asking for a gate pass (a button the player selects
// before sending) and a gate pass a friend sent.

#include <string>

#include "app/CustomMenuItemImage.h"
#include "engine/layer.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class HelpFriendsItem : public CustomMenuItemImage {
public:
    static HelpFriendsItem* create(const std::string& normal, const std::string& selected,
                                   const eng::MenuItem::Callback& callback);
    const char* typeName() const override { return "HelpFriendsItem"; }

    eng::Label* nameLabel = nullptr;
    eng::Sprite* photo = nullptr;
    eng::Sprite* frame = nullptr;
    std::string friendId;
    std::string friendName;
    /// A pass went to this friend; the row takes no more taps.
    bool sent = false;

    void initialiseComponents();
    /// Fills the row from a friend entry "id:name".
    void setItemInfo(const std::string& entry);
};

class GatePassItem : public eng::Layer {
public:
    static GatePassItem* create();
    bool init() override;
    const char* typeName() const override { return "GatePassItem"; }

    eng::Label* nameLabel = nullptr;
    eng::Sprite* photo = nullptr;
    eng::Sprite* frame = nullptr;
    std::string friendId;
    std::string friendName;
    bool selectedFlag = false;  // kept, never set

    void initialiseComponents();
    /// Fills the row from a friend entry "id:name".
    void setItemInfo(const std::string& entry);
};
