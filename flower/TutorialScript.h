#pragma once
// The ten steps of the flower tutorial as rules, with no engine types: what each step says, the
// one column its drops may go into, the numbers it forces on the first flowers, and how the blooms
// of its drops are counted aloud. The tutorial scene (flower/FirstTimeHelp.h) shows them.

namespace flower {

class TutorialScript {
public:
    static constexpr int kLastStep = 10;

    /// How the blooms of a step are counted before the watering jug sets off.
    struct Counting {
        int direction;       ///< the marker counts its row (0) or column (1) flowers
        int effect;          ///< the counting sound
        double blastAfter;   ///< the marker's run blasts after this many seconds
        double startDelay;   ///< the jug sets off after this (plus its own 0.2 s)
    };

    int step() const { return step_; }
    /// The Next of a message, a drop into the step's column, the watering jug and its YES all move
    /// the script on by one step; from the last step nothing moves. False when nothing moved.
    bool advance();

    /// The message of a step, null for none; `withNext` when it waits for a tap anywhere.
    static const char* message(int step);
    static bool withNext(int step);
    /// The message the watering-jug button shows whenever it is pressed.
    static const char* jugMessage();
    /// Whether this step's message comes at a serving (steps 4, 6 and 7).
    bool showsAtServing() const { return step_ == 4 || step_ == 6 || step_ == 7; }
    /// Whether this step's message comes when a check finds nothing (step 9).
    bool showsWhenBoardIsStill() const { return step_ == 9; }

    /// The only column a drop may go into (5, 3, 2 at steps 3, 5, 6); -1 when any column may.
    int allowedColumn() const;
    /// Step 7 waits for the watering jug: the board takes no touch.
    bool declinesBoardTouches() const { return step_ == 7; }
    /// The number the flower drawn at a serving must take: 2 for the level's first flower, then the
    /// new preview 3 at step 1 and 6 at step 4; 0 for none.
    int servingNumber(bool first) const;
    /// The counting of this step's blooms (steps 4 and 6), null for none.
    const Counting* counting() const;

private:
    int step_ = 1;
};

}  // namespace flower
