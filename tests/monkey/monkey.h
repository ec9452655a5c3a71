#pragma once
// The monkey: seeded random play over every screen the map reaches and every screen registered for
// the runner's --open, with the faults a phone shows, checking the game's invariants after every
// action and drawing its frame as the headless runner does. The same seed plays the same game, so a
// failure replays exactly.

#include <iosfwd>

namespace monkey {

struct Options {
    long seed = 1;
    double minutes = 2;        ///< simulated minutes of play (frames at 1/60 s)
    bool replay = false;       ///< prints every action as it is played
    /// The first resident-memory figure is taken after this and once every screen has been opened.
    double rssAfterMinutes = 5;
};

/// Plays; 0 when every check held, 1 at the first broken one, reported with the seed and the last
/// 50 actions on `err`.
int run(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace monkey
