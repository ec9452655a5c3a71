#pragma once
// What the flower popups need from the play screen under them. The play scene and its tutorial
// twin both implement it, so a popup acts on its real parent whichever scene that is.

class ScoreBoardLayer;

class FlowerPlayScene {
public:
    virtual ~FlowerPlayScene() = default;
    virtual ScoreBoardLayer* getScoreBoard() const = 0;
    /// The watering jug's target: the first flower it can take.
    virtual void firstPowerArrowPos() = 0;
    /// Chooses the watering jug as a power button does.
    virtual void powerHammerCall() = 0;
    /// Serves the next flower (or ends the level when no move or second is left).
    virtual void setNewDropEgg() = 0;
    /// The loss the game-over popup showed is taken back: the level goes on.
    virtual void resumeAfterGameOver() = 0;
    /// Moves or seconds left become `left`.
    virtual void setBudgetLeft(int left) = 0;
    /// The one-second tick of a time level starts again and its time-up is cleared; the next flower
    /// is served when the level waits for one and no cascade runs.
    virtual void restartClock() = 0;
    /// The pause popup closed: the clock goes on while the level runs.
    virtual void resumeFromPause() = 0;
};
