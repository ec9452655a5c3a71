/*
 * Builds the countdown captions and keeps the score of a match. A round yields a winner, which is
 * recorded first and scored afterwards from the stored points.
 */
#include "duel/DuelRules.h"

#include <cstdio>

namespace duel {

std::vector<CountdownStep> duelCountdown(int round, int waitSeconds) {
    char title[32];
    std::snprintf(title, sizeof title, "ROUND %d", round);
    return {{title, 2}, {"READY", 2}, {"START", float(waitSeconds)}, {"GO", 0.5f}};
}

std::vector<CountdownStep> trainingCountdown(int waitSeconds) {
    return {{"READY", 0.5f}, {"START", float(waitSeconds)}, {"GO", 0.1f}};
}

bool DuelRound::tap(const ScreenSplit& split, float y, Side& winner) {
    if (!open_) return false;
    // Closing before returning makes every later tap fail the test above until taps are opened
    // again.
    open_ = false;
    winner = split.duelSide(y);
    return true;
}

void DuelMatch::recordRound(Side winner) {
    upPoint_ = winner == Side::Up ? 1 : 0;
    downPoint_ = 1 - upPoint_;
    upRecord_.push_back(upPoint_);
    downRecord_.push_back(downPoint_);
}

void DuelMatch::scoreLastRound() {
    // Adds the last recorded points, so a second call without a new record would count that round
    // twice.
    upScore_ += upPoint_;
    downScore_ += downPoint_;
}

void DuelMatch::restart() {
    *this = DuelMatch();
}

std::string DuelMatch::standing() const {
    if (upScore_ == downScore_) return "BOTH PLAYER EQUAL";
    return downScore_ > upScore_ ? "DOWN PLAYER WON" : "UP PLAYER WON";
}

}  // namespace duel
