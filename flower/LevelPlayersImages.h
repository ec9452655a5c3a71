#pragma once
// A level button's bundle of friends' photo frames on the level map: a small fanned stack that
// expands into a frame above the bundle and rows of four, and collapses again.

#include <array>
#include <string>
#include <vector>

#include "app/CustomMenuItemImage.h"

namespace eng {
class Menu;
class Sprite;
}  // namespace eng

class LevelPlayersImages : public CustomMenuItemImage {
public:
    /// Expanded offsets of frames 0..8, in frame widths and heights; later frames stay stacked.
    static const int ITEM_POS_X[9];
    static const int ITEM_POS_Y[9];
    static constexpr float kStepDelay = 0.05f;
    static constexpr float kMoveDuration = 0.1f;

    static LevelPlayersImages* create(const std::string& normal, const std::string& selected,
                                      const eng::MenuItem::Callback& callback);
    const char* typeName() const override { return "LevelPlayersImages"; }

    /// Frame `index` joins the stack: (0.5 w + index, 0.5 h + 3 index), z 9 - index.
    void addNewImage(eng::Sprite* frame, int index);
    void expandIcons();
    void collapseIcons();
    const std::vector<eng::Sprite*>& getFrames() const { return frames_; }

private:
    eng::Vec2 stackedPlace(size_t i) const;
    void moveFrame(size_t i, eng::Vec2 to);
    std::vector<eng::Sprite*> frames_;  // children
};

namespace friends {

/// Builds the photo bundles of levels 2..50 whose entry in `levelUsers` lists anyone, into `menu`:
/// each bundle 0.05 of the window high, 0.06 of the window wide right of its level's place, one
/// frame per id with the friend's photo under it. Returns them by level (null where none).
std::array<LevelPlayersImages*, 50> addLevelPhotoBundles(eng::Menu* menu, const std::array<std::string, 50>& levelUsers,
                                                         const eng::Vec2 (&levelPlaces)[50],
                                                         const eng::MenuItem::Callback& tapped);
/// A tap on a bundle: it collapses when it was the open one, else the open one collapses and it
/// expands. Returns the bundle open afterwards (null when none).
LevelPlayersImages* toggleBundle(LevelPlayersImages* open, LevelPlayersImages* tapped);
/// Collapses and unselects the open bundle, if any (a level or gate tap, the daily box).
void collapseBundle(LevelPlayersImages*& open);

}  // namespace friends
