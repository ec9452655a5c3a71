#pragma once
// The collection overlay of the map: a scrolling grid of the fifteen monster kinds with their
// catches against each kind's experience target, and a profile panel per kind. It owns the
// monster kind table.

#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/ref.h"

namespace eng {
class LayerColor;
class MenuItemImage;
class ProgressTimer;
class ScrollView;
}  // namespace eng
class TouchColor;

class InventryLayer : public eng::Layer {
public:
    static constexpr int kKindCount = 15;

    /// True from the overlay's building to its destruction (false while one is being constructed).
    static bool isLayerCreated;
    /// The overlay, or null when building fails.
    static InventryLayer* create();
    /// A new overlay in its own scene.
    static eng::Scene* createScene();
    InventryLayer();
    ~InventryLayer() override;
    bool init() override;
    const char* typeName() const override { return "InventryLayer"; }

    // ---- the kind table, indexed by kind - 1 ----
    std::string wumbletNames[kKindCount];
    int experienceTargets[kKindCount] = {};
    int speeds[kKindCount] = {};
    float weights[kKindCount] = {};

    // ---- layout ----
    int kindCount = kKindCount;
    float rowPitch = 74.0f;
    float rowFraction = 0.26f;
    int row = 0;
    int column = 0;
    std::vector<eng::MenuItemImage*> cardButtons;  ///< index kind - 1
    TouchColor* backdrop = nullptr;
    eng::ScrollView* scrollView = nullptr;
    eng::Weak<TouchColor> profileBackdrop;
    eng::Weak<eng::LayerColor> profilePanel;
    eng::ProgressTimer* progressBar = nullptr;  ///< the bar built last

    /// Card tap: the sender's tag is the kind. Opens a profile panel over the grid.
    void CallByButtons(eng::Ref* sender);
    /// Closes the profile panel holding the close button.
    void cencel_profile_button(eng::Ref* sender);

    /// Catches of a kind from the store ("key_wumblet_collect_%d", default 0).
    static int caughtOf(int kind);

private:
    void fillKindTable();
    void addCard(eng::Node* container, int kind, float x, float y);
    /// The progress frame with its bar and, when asked, the "%d/%d" label; `percent` is clamped.
    eng::Node* makeProgress(int caught, int target, bool withLabel);
};
