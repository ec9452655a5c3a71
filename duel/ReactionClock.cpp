/*
 * Ends a measurement at most once per arm() and formats the summed time.
 */
#include "duel/ReactionClock.h"

#include <cstdio>

namespace duel {

bool ReactionClock::tap(const ScreenSplit& split, float y) {
    if (!split.inTrainingLowerHalf(y)) return false;
    running_ = false;
    // A tap before arm() ends here and leaves a later measurement possible.
    if (!armed_) return false;
    armed_ = false;
    return true;
}

std::string ReactionClock::text() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%f", double(elapsed_));
    return buf;
}

}  // namespace duel
