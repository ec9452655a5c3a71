/*
 * Shows the photos of players on a level as a small stack that fans out when tapped.
 * addLevelPhotoBundles() makes one bundle per level that has users and fills it with frames;
 * toggleBundle() and collapseBundle() then open and close them so that at most one is spread. A
 * bundle's selected state doubles as its open state, and the caller keeps the pointer to the open
 * one between calls.
 */
#include "flower/LevelPlayersImages.h"

#include "engine/action.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "flower/FriendLists.h"
#include "flower/FriendPhoto.h"

// Column and row of each frame when spread, in steps of 1.1 bundle sizes from the bundle's centre.
// Frame 0 stays at the centre, and the others fill the two rows above it.
const int LevelPlayersImages::ITEM_POS_X[9] = {0, 0, -1, 1, -2, 0, -1, 1, -2};
const int LevelPlayersImages::ITEM_POS_Y[9] = {0, 1, 1, 1, 1, 2, 2, 2, 2};

LevelPlayersImages* LevelPlayersImages::create(const std::string& normal, const std::string& selected,
                                               const eng::MenuItem::Callback& callback) {
    return createAs<LevelPlayersImages>(normal, selected, callback);
}

eng::Vec2 LevelPlayersImages::stackedPlace(size_t i) const {
    const eng::Size s = getContentSize();
    // Each further frame is shifted 1 right and 3 up, so the edges of those behind stay visible.
    return {0.5f * s.width + float(i), 0.5f * s.height + 3.0f * float(i)};
}

void LevelPlayersImages::addNewImage(eng::Sprite* frame, int index) {
    eng::log("Add new Image to Player Images");
    frame->setPosition(stackedPlace(size_t(index)));
    // Lower indexes are drawn in front. The index should equal the frame's position in frames_,
    // since later moves work out the stacked place from that position.
    addChild(frame, 9 - index);
    frames_.push_back(frame);
    eng::log("Add new Image to Player Images End");
}

void LevelPlayersImages::moveFrame(size_t i, eng::Vec2 to) {
    eng::Sprite* frame = frames_[i];
    // Ends a move still running, so a quick second tap does not leave two moves pulling at the
    // same frame.
    frame->stopAllActions();
    // Later frames start sooner: of three frames, the last waits one step and the first waits
    // three.
    const float delay = float(frames_.size() - i) * kStepDelay;
    frame->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::MoveTo::create(kMoveDuration, to)));
}

void LevelPlayersImages::expandIcons() {
    const eng::Size s = getContentSize();
    // Nine places: any further frame stays in the stack.
    const size_t placed = std::min(frames_.size(), std::size(ITEM_POS_X));
    for (size_t i = 0; i < placed; ++i)
        moveFrame(i, {0.5f * s.width + float(ITEM_POS_X[i]) * s.width * 1.1f,
                      0.5f * s.height + float(ITEM_POS_Y[i]) * s.height * 1.1f});
}

void LevelPlayersImages::collapseIcons() {
    // Goes over all frames, including those beyond the nine places; for these the move ends where
    // they already are.
    for (size_t i = 0; i < frames_.size(); ++i) moveFrame(i, stackedPlace(i));
}

namespace friends {

std::array<LevelPlayersImages*, 50> addLevelPhotoBundles(eng::Menu* menu, const std::array<std::string, 50>& levelUsers,
                                                         const eng::Vec2 (&levelPlaces)[50],
                                                         const eng::MenuItem::Callback& tapped) {
    std::array<LevelPlayersImages*, 50> bundles{};
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Entry 0, which is level 1, is left out, so its slot stays null, as do those of levels
    // without users.
    for (size_t entry = 1; entry < levelUsers.size(); ++entry) {
        if (levelUsers[entry].empty()) continue;
        eng::log("User on level %d :: %s", int(entry + 1), levelUsers[entry].c_str());
        LevelPlayersImages* bundle = LevelPlayersImages::create("fb_profile_frame.png", "fb_profile_frame.png", tapped);
        const float h = bundle->getContentSize().height;
        // Scales the bundle to 5% of the window's height; a picture without height keeps its scale
        // rather than dividing by zero.
        if (h > 0) bundle->setScale(0.05f * win.height / h);
        bundle->setPosition(levelPlaces[entry] + eng::Vec2(0.06f * win.width, 0));
        bundle->setPressAnimationEnabled(false);
        // The selected state is changed by toggleBundle() and collapseBundle(), so the item must
        // not switch it by itself on a tap.
        bundle->setAutoSelectionEnabled(false);
        eng::log("Before Adding Photo Bundle %d", int(entry + 1));
        menu->addChild(bundle);
        eng::log("After Adding Photo Bundle");
        int j = 0;
        for (const std::string& id : split(levelUsers[entry], ',')) {
            eng::log("Before showing photo");
            eng::Sprite* frame = eng::Sprite::create("fb_profile_frame.png");
            bundle->addNewImage(frame, j++);
            framePhoto(frame, id, 0.8f);
        }
        bundles[entry] = bundle;
    }
    return bundles;
}

// Returns the bundle that is open afterwards, or null, for the caller to pass in as `open` next
// time. With A open, tapping B closes A, spreads B and returns B; tapping B again folds it and
// returns null.
LevelPlayersImages* toggleBundle(LevelPlayersImages* open, LevelPlayersImages* tapped) {
    LevelPlayersImages* next = nullptr;
    if (tapped->isSelectedShown()) {
        tapped->collapseIcons();
    } else {
        if (open && open != tapped) {
            open->setSelected(false);
            open->collapseIcons();
        }
        next = tapped;
        tapped->expandIcons();
    }
    // Comes after the branches, because they read the old state to tell opening from closing.
    tapped->setSelected(!tapped->isSelectedShown());
    return next;
}

void collapseBundle(LevelPlayersImages*& open) {
    if (!open) return;
    open->setSelected(false);
    open->collapseIcons();
    // Clears the caller's pointer through the reference, so a second call does nothing.
    open = nullptr;
}

}  // namespace friends
