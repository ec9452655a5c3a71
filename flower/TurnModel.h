#pragma once
// The rules of a flower level's turns, with no engine types: a drop, the run check, removal,
// cracking and thawing, gravity, the cascade, scoring, the powers and their waves, combos, the
// supply of the next flower, rising rows, and the end of a turn and of the level. Each step runs at
// its time on the model's own clock (advance()); what happens is told to a TurnView, which the play
// scene implements to animate it. A headless bot plays the same model.

#include <cstdint>
#include <vector>

#include "engine/log.h"
#include "engine/sys.h"
#include "flower/BoardModel.h"
#include "flower/ScoreModel.h"

namespace flower {

/// A stretch the tutorial's length rule took flowers from, kept for the removal that follows.
struct RunRecord {
    int direction = 0;  ///< 0 along a row (left to right), 1 along a column (bottom to top)
    std::vector<int> segment;
    std::vector<int> taken;
    /// The watering jug's timings: it sets off startDelay + 0.2 s after the removal, and takes
    /// jumps[i] + 0.1 s to jump to taken flower i, counted from the last taken flower.
    double startDelay = 0;
    std::vector<double> jumps;
};

/// What the model tells the screen animating it; every call does nothing by default.
class TurnView {
public:
    virtual ~TurnView() = default;
    // Flowers. A new flower comes with its setters in the order the flower takes them; it enters
    // the scene with served, flowerRisen or flowerPlaced.
    virtual void flowerCreated(int /*id*/) {}
    virtual void eggTypeSet(int /*id*/, int /*type*/) {}
    virtual void eggNumberSet(int /*id*/, int /*number*/) {}
    virtual void hardnessSet(int /*id*/, int /*hardness*/) {}
    virtual void glowSet(int /*id*/, bool /*on*/) {}
    /// A dropped flower falls from above the board onto its cell.
    virtual void flowerDropped(int /*id*/, float /*seconds*/) {}
    /// Gravity: the flower moves down to its new cell (its row and column are already set).
    virtual void flowerFell(int /*id*/, float /*seconds*/) {}
    /// A flower held above the top falls into its column.
    virtual void pendingFell(int /*id*/, float /*seconds*/) {}
    /// A rising row moves a flower up one cell in 0.6 s.
    virtual void flowerPushed(int /*id*/) {}
    /// A rising row's new flower appears in its cell, growing from 0.1 to 1 in 0.6 s.
    virtual void flowerRisen(int /*id*/) {}
    /// A flower pushed over the top of its column waits above it.
    virtual void flowerOverTop(int /*id*/, int /*column*/) {}
    /// A combo power made in an empty cell.
    virtual void flowerPlaced(int /*id*/) {}
    virtual void flowerBloomed(int /*id*/) {}
    virtual void flowerCrushed(int /*id*/) {}
    virtual void flowerHit(int /*id*/) {}
    // Cells.
    virtual void cellUntied(int /*row*/, int /*column*/) {}
    virtual void cellFreezeSet(int /*row*/, int /*column*/, int /*level*/) {}
    virtual void cellTypeSet(int /*row*/, int /*column*/, int /*type*/) {}
    virtual void cellsBlinked(const std::vector<CellRef>& /*cells*/) {}
    // Score board.
    virtual void scoreChanged() {}
    virtual void collectChanged() {}
    virtual void starEarned(int /*star*/) {}
    virtual void budgetChanged() {}
    // The turn.
    virtual void soundPlayed(int /*effect*/) {}
    virtual void powerMenuEnabled(bool /*on*/) {}
    /// The next flowers: `first` at the first serving of the level.
    virtual void served(bool /*first*/) {}
    /// One step of the drop counter; `before` is the counter before it.
    virtual void dropCounterStepped(int /*before*/) {}
    virtual void riseStarted() {}
    /// A power flower fires at the flowers it reached.
    virtual void powerFired(int /*id*/, const std::vector<int>& /*reached*/) {}
    virtual void comboShown(int /*kind*/) {}
    virtual void hammerUsed(int /*id*/) {}
    virtual void winAnimationStarted() {}
    /// The win popup's moment: the score it shows and the budget left.
    virtual void levelWon(int /*score*/, int /*budgetLeft*/) {}
    /// The game-over popup's moment: 1 out of moves, 2 out of time, 3 out of room.
    virtual void levelLost(int /*reason*/) {}
    virtual void timerStopped() {}

    // What only the tutorial's rules ask for (TurnOptions::lengthRule).
    /// A drop landed, gravity ended or a row rose: the board is checked next, so stems are due.
    virtual void stemsDue() {}
    /// A check begins (after the overflow test): the length markers follow the board's stretches.
    virtual void checkStarted() {}
    /// Stems, and with `markers` the length markers, of stretches that ended go.
    virtual void housekeeping(bool /*markers*/) {}
    /// The delay before the watering jug sets off for the runs about to be removed.
    virtual double runStartDelay() { return 0; }
    /// A run the length rule took, with the jug's timings, before its flowers go.
    virtual void runRemoved(const RunRecord& /*run*/) {}
    /// A flower of that run is taken, the last first: its cell's length markers go.
    virtual void runFlowerTaken(int /*id*/) {}
    /// A number the flower just drawn at a serving must take instead (0: none); `first` at the
    /// level's first serving, when the flower is the current one, else it is the new preview.
    virtual int servingNumber(bool /*first*/) { return 0; }
    /// A check found nothing: the turn ends.
    virtual void checkFoundNothing() {}
};

/// lrand48 and srand48 with the current second, from the process's generator and clock, or from a
/// private generator and a clock that follows the model's time (bots and look-aheads).
class TurnRandom {
public:
    long draw() { return private_ ? gen_.next() : eng::sys::lrand48(); }
    void reseedWithTime(double modelTime) {
        const long now = private_ ? long(base_ + long(modelTime)) : long(eng::sys::time());
        if (private_) gen_.seed48(now);
        else eng::sys::srand48(now);
    }
    /// Draws from a generator of our own seeded with `seed`; reseeds read `clockBase` + model seconds.
    void usePrivate(long seed, long clockBase) {
        private_ = true;
        gen_.seed48(seed);
        base_ = clockBase;
    }

private:
    bool private_ = false;
    eng::sys::Rand48 gen_;
    long base_ = 0;
};

struct TurnOptions {
    bool diagonals = true;
    /// Levels get their rising rows at the start (move levels at once, time levels with the clock).
    bool initialRows = true;
    /// Move levels get theirs at construction.
    bool moveLevelStartRows = true;
    /// Steps write their log lines.
    bool logging = true;

    // ---- the tutorial level's rules ----
    /// A flower blooms when its number equals the length of the row or column stretch it stands
    /// in (no diagonals); the watering jug walks each run before it blooms; nothing scores once
    /// the level is lost or won.
    bool lengthRule = false;
    /// The end of a turn may win; otherwise only the supply, the clock or an overflow ends the level.
    bool winAtEndOfTurn = true;
    /// Serving the next flower enables the power buttons (else only enablePowers() does).
    bool servingEnablesPowers = true;
    /// A confirmed row, column, bomb, row-and-column or same-number power only makes its power
    /// flower, which stays until a run or another power takes it.
    bool powerFlowerStays = false;
    /// The chain's and the power flowers' sound effects.
    bool removalSounds = true;
    /// The drop counter takes its first step at construction; otherwise the first serving's step is
    /// its first (four plain icons, no stair).
    bool counterStepAtConstruction = true;
    /// Every cracking of hard flowers reseeds the generator with the current second.
    bool reseedAtCrack = false;

    /// The rules of the tutorial level.
    static TurnOptions tutorial();
};

class TurnModel {
public:
    static constexpr int kDropsPerRise = 5;

    /// The level's construction: prepare(), the drop counter's first step, startLevel().
    void start(int level, const BoardModel& board, TurnOptions options = {});
    /// A fresh level on the level file's board: flags, tallies, score board; nothing drawn yet.
    void prepare(int level, const BoardModel& board, TurnOptions options = {});
    /// The drop counter's first step at construction (none, by the options).
    void firstDropCounterStep() {
        if (options_.counterStepAtConstruction) levelUpEgg();
    }
    /// Move levels get their rows of the start; the check follows 0.8 s later; serving may begin.
    void startLevel();
    void setView(TurnView* view) { view_ = view; }
    TurnRandom& random() { return random_; }

    // ---- time ----
    /// Runs every step that falls due within the next dt seconds.
    void advance(double dt);
    /// A step other than the clock tick is waiting: a turn or a cascade is under way.
    bool isBusy() const;
    /// A confirmed power's cascade is under way.
    bool isPowerCascade() const { return powerCascade_; }
    /// Runs steps until nothing but the clock tick is waiting (at most `limit` steps).
    void settle(int limit = 100000);
    double now() const { return now_; }

    // ---- input ----
    bool isInputEnabled() const { return inputEnabled_; }
    /// The finger was lifted: input stays off while the flower moves over its column.
    void beginDrop() { inputEnabled_ = false; }
    /// The drop did not happen (no highlight): input comes back.
    void cancelDrop() { inputEnabled_ = true; }
    /// Drops the current flower into the column. False (input back, nothing spent) when the column
    /// takes no flower; false with input left off while a power's cascade runs.
    bool dropEgg(int column);

    // ---- powers ----
    /// A flower on a cell a power can take: the hammer any flower, the others a plain flower on a
    /// normal cell.
    bool isValidPowerTarget(int powerId, CellRef cell) const;
    /// The first valid target, rows 0..7 and columns 0..7; invalid when there is none.
    CellRef firstPowerTarget(int powerId) const;
    /// Applies a confirmed power (its stock already spent) to the cell and starts its cascade; drops
    /// and the power menu stay off until it ends. False when the cell is no valid target.
    bool usePower(int powerId, CellRef cell);
    /// The power buttons come on between turns (where serving does not turn them on).
    void enablePowers();

    // ---- the level's budget and end ----
    /// Serves the next flower, or ends the level when no move or second is left.
    void setNewDropEgg();
    /// Time levels: the one-second tick starts after 1.5 s, with the rows of the start.
    void startTimerInTimeMode();
    void stopTimer();
    /// The tick again every second (after a pause), while the level runs.
    void resumeTimer();
    /// The game-over popup's offers.
    void setBudget(int left);
    void clearGameOver() { isGameOver = false; }
    void clearTimeUp() { isTimeUp = false; }

    // ---- state ----
    const BoardModel& board() const { return board_; }
    BoardModel& board() { return board_; }
    const ScoreModel& score() const { return score_; }
    ScoreModel& score() { return score_; }
    int currentEgg() const { return currentEgg_; }
    int previewEgg() const { return previewEgg_; }
    int pendingEgg(int column) const { return pending_[column]; }
    bool hasPending() const;
    int wantedCount() const;

    int level = 0;
    int chainCount = 0;
    int stepCount = 0;
    int turnCount = 0;
    int currentEggNumber = -1;
    int lastDroppedColumn = 3;
    bool isRiseCheck = true;
    bool mayServeNext = true;
    int createdCount[12] = {};
    bool isTimeUp = false;
    bool isReady = false;
    bool isInitialRise = false;
    bool isGameOver = false;
    bool isGameWon = false;
    int dropsSinceRise = 0;
    int powersUsed = 0;
    bool powerMenuOn = false;
    bool timerRunning = false;
    bool timerStarted = false;

private:
    enum class Step : uint8_t {
        Check, Neighbours, Untie, AfterRemoval, Gravity, Wave, Hit, RemoveWithoutRun, CrackPowersBeforeWin, Tick
    };
    struct Pending {
        double at;
        uint64_t seq;
        Step step;
        int a;
        std::vector<int> list;
    };
    void after(double delay, Step step, int a = 0, std::vector<int> list = {});
    void run(Pending& p);

    // turn (TurnModel.cpp)
    void calculateEggsToRemove();
    bool eligible(int id) const;
    /// A row, column or diagonal stretch of occupied cells, in order.
    struct Segment {
        int ids[kRows];
        int size = 0;
        void push(int id) { ids[size++] = id; }
    };
    void judge(const Segment& segment, int direction, std::vector<int>& found, std::vector<RunRecord>& runs);
    /// The tutorial's rule: appends the segment's flowers (not yet found) whose number is its length.
    bool lengthRule(const Segment& segment, std::vector<int>& out) const;
    /// Appends what the run rule takes from the segment to `out` (flowers marked as found are not
    /// taken again, except the first of a run opened after a break). With a direction bit, flowers
    /// of that direction's earlier runs neither continue nor open a run, and every run taken gets
    /// the bit. Returns whether anything was taken.
    bool runRule(const Segment& segment, uint8_t directionBit, std::vector<int>& out);
    void diagonalRuns(std::vector<int>& found);
    /// The cells of the flowers blink.
    void blink(const int* ids, size_t count);
    void markFound(const std::vector<int>& ids, size_t from);
    void removeEggs(const std::vector<int>& found);
    /// The tutorial's removal: the watering jug walks each run, and each flower blooms when reached.
    void removeRuns(const std::vector<int>& found, std::vector<RunRecord>& runs);
    void crackHardEggsAndUnfreezeCellsNear(int id);
    void crackHardEggs(int id);
    void thaw(int row, int column);
    void reorganiseEggsAfterCracking();
    void endOfTurn();
    void idle();
    void addScore(int chain, int count);
    /// One more flower taken in the turn: the step and combo counts go up and the step scores.
    void countStep();
    void logRemoval(const Flower& f) const;
    /// The power flowers among the ids, in their order.
    std::vector<int> powersAmong(const std::vector<int>& ids) const;
    void tally(int id);
    void bloom(int id);
    void untie(int row, int column);
    void sound(int effect);
    void setType(int id, int type);
    void setNumber(int id, int number);
    void setHardness(int id, int hardness);
    void setGlow(int id, bool on);
    /// A log line of a step, unless the options turn them off.
    template <class... Args>
    void logLine(const char* format, Args... args) const {
        if (options_.logging) eng::log(format, args...);
    }

    // powers (TurnPowers.cpp)
    void removeEggsWithoutSequence(const std::vector<int>& flowers);
    void removePowers(const std::vector<int>& wave);
    std::vector<int> reach(int power, const std::vector<int>& wave, const std::vector<int>& processed,
                           const std::vector<int>& chained) const;
    void removePowerWithEffectingEggs(const std::vector<int>& reached, const std::vector<int>& chained, int power);
    void removeEggDirectly(int id);
    bool checkToConvertEggIntoPowerEgg();
    void createNewEggInCell(int row, int column, int type, int number);
    void showGameWinAnimation();
    void crackPowersBeforeGameWin();
    void gameWin();
    void gameOver();
    void lostForRoom();

    // supply (TurnSupply.cpp)
    int pickWantedKind();
    void makeKind(int id, int kind);
    void levelUpEgg();
    void levelUpCountCall();
    void levelUpEggsInitially();
    void scoreTimer();

    BoardModel board_;
    ScoreModel score_;
    TurnOptions options_;
    TurnRandom random_;
    TurnView* view_ = nullptr;
    std::vector<Pending> queue_;
    std::vector<uint8_t> marks_;  // per flower, during a check: found, taken up-right, taken up-left
    uint64_t seq_ = 0;
    double now_ = 0;
    bool inputEnabled_ = false;
    bool powerCascade_ = false;
    bool menuBeforePower_ = false;
    bool winShown_ = false;
    int currentEgg_ = -1;
    int previewEgg_ = -1;
    int pending_[kColumns] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

}  // namespace flower
