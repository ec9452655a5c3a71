#pragma once
// The strip of friends the level-start and win popups show on their panel: 395 x 153, scrolling
// sideways, one framed photo with a name and a score per friend.

#include <vector>

#include "flower/LevelFriends.h"

namespace eng {
class Node;
class ScrollView;
}  // namespace eng

namespace friends {

struct StripStyle {
    float scoreBoxWidth = 0.4f;  ///< share of the frame's width the score's text box takes
    bool outlined = false;       ///< black outline of width 2 on the name and the score
};

constexpr float kStripWidth = 395, kStripHeight = 153;

/// The strip, centred at (0.5, 0.315) of the panel and added to it (z 1).
eng::ScrollView* addFriendStrip(eng::Node* panel, const std::vector<LevelFriend>& entries, StripStyle style = {});

}  // namespace friends
