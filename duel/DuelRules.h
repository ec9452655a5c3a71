#pragma once
// The duel's rules with no engine types: where the screen splits between the players, the
// countdown before "GO", a round decided by its first tap, and a match of five rounds.

#include <string>
#include <vector>

namespace duel {

enum class Side { Up, Down };

/// The line between the two players: the middle of what the screen shows, so it stays between
/// them whatever part of the design area a wide or tall frame crops away.
class ScreenSplit {
public:
    /// `originY` and `visibleHeight` of the visible area, in design units.
    ScreenSplit(float originY, float visibleHeight) : middle_(originY + visibleHeight / 2) {}
    float middle() const { return middle_; }
    /// The duel: a tap on the middle line counts for the player at the top.
    Side duelSide(float y) const { return y >= middle_ ? Side::Up : Side::Down; }
    /// Training: the middle line belongs to the lower half, where the player taps.
    bool inTrainingLowerHalf(float y) const { return y <= middle_; }

private:
    float middle_;
};

/// One caption of a countdown and how long it stays up.
struct CountdownStep {
    std::string text;
    float seconds;
};

/// Whole seconds 0..9 that "START" waits before "GO", from one draw.
inline int startWait(long draw) { return int(draw % 10); }

/// The duel's countdown: "ROUND n" and "READY" 2 s each, "START" for the drawn wait, "GO" 0.5 s.
std::vector<CountdownStep> duelCountdown(int round, int waitSeconds);
/// The trainer's countdown: "READY" 0.5 s, "START" for the drawn wait, "GO" 0.1 s.
std::vector<CountdownStep> trainingCountdown(int waitSeconds);

/// A round: taps count only once they are open ("GO"), and the first one decides.
class DuelRound {
public:
    void openTaps() { open_ = true; }
    bool tapsOpen() const { return open_; }
    /// True when this tap decided the round (then `winner` is set); taps before "GO" and after
    /// the deciding one change nothing.
    bool tap(const ScreenSplit& split, float y, Side& winner);

private:
    bool open_ = false;
};

/// Five rounds: the points of each decided round, the scores and the standing.
class DuelMatch {
public:
    static constexpr int kRounds = 5;

    /// The round just decided: its points (1 for the winner, 0 for the loser) join the records.
    void recordRound(Side winner);
    /// The round result: the winner of the last recorded round scores.
    void scoreLastRound();
    /// True after the result of the match's last round (the final box instead of the next round).
    bool isFinalResult() const { return roundsDecided_ >= kRounds; }
    /// Counts the round whose result was just shown.
    void finishResult() { ++roundsDecided_; }
    void nextRound() { ++round_; }
    /// Round 1 of a fresh match: scores and records cleared.
    void restart();

    /// "BOTH PLAYER EQUAL", "DOWN PLAYER WON" or "UP PLAYER WON", from the scores.
    std::string standing() const;
    int round() const { return round_; }
    int roundsDecided() const { return roundsDecided_; }
    int score(Side side) const { return side == Side::Up ? upScore_ : downScore_; }
    const std::vector<int>& record(Side side) const { return side == Side::Up ? upRecord_ : downRecord_; }

private:
    int upScore_ = 0, downScore_ = 0;
    int round_ = 1;
    int roundsDecided_ = 1;  // the number of the round now being decided
    int upPoint_ = 0, downPoint_ = 0;
    std::vector<int> upRecord_, downRecord_;
};

}  // namespace duel
