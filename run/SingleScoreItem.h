#pragma once
// One row of the best-scores list: the mode's icon, its best and what it was played for, and a
// button to the row's leaderboard.

#include <string>

#include "engine/layer.h"

namespace eng {
class Label;
}

class SingleScoreItem : public eng::Layer {
public:
    /// The row of a mode and difficulty; null when initialisation fails.
    static SingleScoreItem* createScore(int mode, int difficulty);
    bool init(int mode, int difficulty);
    const char* typeName() const override { return "SingleScoreItem"; }

    /// The leaderboard when signed in to the game service, else the sign-in.
    void leaderboardBtnClicked(eng::Ref* sender);

    int mode = 0;
    int difficulty = 0;
    std::string leaderboardId;
    eng::Label* scoreLabel = nullptr;
    eng::Label* detailLabel = nullptr;
};
