#pragma once
// A leftover test screen of the template: a vertically scrolling grid of 60 numbered buttons; a tap
// stores its number ("image_show") and opens the picture grid. Its back button does nothing, so the
// screen has no way back.

#include <vector>

#include "engine/layer.h"
#include "engine/ref.h"

namespace eng {
class MenuItemImage;
class Node;
class ScrollView;
class Sprite;
}  // namespace eng

class LeaderBoard : public eng::Layer {
public:
    static eng::Scene* createScene();
    static LeaderBoard* create();
    bool init() override;
    const char* typeName() const override { return "LeaderBoard"; }

    /// Does nothing.
    void back_again(eng::Ref* sender);
    /// A number button: stores its tag as "image_show" and opens the picture grid.
    void show_tags(eng::Ref* sender);
    void repleacescene_change(eng::Ref* sender);
    /// Removes the pictures held in `images` (nothing fills it).
    void remove_images(eng::Ref* sender);
    /// Does nothing.
    void levelupdate_func1(eng::Ref* sender);

    static constexpr int kButtons = 60;
    static constexpr float kContentHeight = 90 * 35;
    /// The grid both leftover boards scroll: W x 0.8 H at the visible origin over W x 3,150.
    static eng::ScrollView* addGrid(eng::Node* parent);
    /// Place `index` (0-based) of the grid: rows of three, row r = 1.. at 0.15 r of the height,
    /// columns at 0.15, 0.3 and 0.45 of the width.
    static eng::Vec2 cellPosition(int index);

    eng::MenuItemImage* slideButton = nullptr;
    eng::MenuItemImage* backButton = nullptr;
    eng::MenuItemImage* removeButton = nullptr;
    std::vector<eng::Weak<eng::Sprite>> images;
    int buttonCount = 0;
    eng::ScrollView* grid = nullptr;
};
