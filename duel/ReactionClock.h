#pragma once
// The trainer's reaction time, with no engine types: armed once "GO" has gone, it sums the frame
// times it is given until the player's first tap in the lower half.

#include <string>

#include "duel/DuelRules.h"

namespace duel {

class ReactionClock {
public:
    /// "GO" has gone: taps count and the time runs.
    void arm() {
        armed_ = true;
        running_ = true;
    }
    bool armed() const { return armed_; }
    bool running() const { return running_; }
    /// Adds the real time since the last call, while the time runs.
    void add(float dt) {
        if (running_) elapsed_ += dt;
    }
    /// A tap: an upper-half tap changes nothing; a lower-half tap stops the time. True when it was
    /// the armed tap that ends the measurement (the result follows).
    bool tap(const ScreenSplit& split, float y);
    float elapsed() const { return elapsed_; }
    /// The elapsed time as "%f" (six decimals).
    std::string text() const;

private:
    bool armed_ = false;
    bool running_ = false;
    float elapsed_ = 0;
};

}  // namespace duel
