#pragma once
// The turn model on a drawn board, with a view that records what the model told it.

#include <deque>
#include <string>
#include <vector>

#include "engine/sys.h"

#include "board_fixture.h"
#include "flower/BoardModel.h"
#include "flower/TurnModel.h"

namespace flower_test {

/// Records the model's reports, each with the model time it came at.
struct Recorder : flower::TurnView {
    const flower::TurnModel* model = nullptr;
    std::vector<int> bloomed, crushed, hit, fired, stars, sounds, combos, lost;
    std::vector<double> bloomTimes;
    std::vector<std::pair<int, int>> won;  // score, budget left
    std::vector<bool> menu;
    int rises = 0, servings = 0, untied = 0, thawed = 0;
    /// Runs the length rule removed, and the delay before the jug sets off that the view asks for.
    std::vector<flower::RunRecord> runs;
    double runDelay = 0;

    double now() const { return model ? model->now() : 0; }
    void flowerBloomed(int id) override {
        bloomed.push_back(id);
        bloomTimes.push_back(now());
    }
    void flowerCrushed(int id) override { crushed.push_back(id); }
    void flowerHit(int id) override { hit.push_back(id); }
    void powerFired(int id, const std::vector<int>&) override { fired.push_back(id); }
    void starEarned(int k) override { stars.push_back(k); }
    void soundPlayed(int e) override { sounds.push_back(e); }
    void comboShown(int kind) override { combos.push_back(kind); }
    void levelLost(int reason) override { lost.push_back(reason); }
    void levelWon(int score, int left) override { won.push_back({score, left}); }
    void powerMenuEnabled(bool on) override { menu.push_back(on); }
    void riseStarted() override { ++rises; }
    void served(bool) override { ++servings; }
    void cellUntied(int, int) override { ++untied; }
    void cellFreezeSet(int, int, int) override { ++thawed; }
    double runStartDelay() override { return runDelay; }
    void runRemoved(const flower::RunRecord& run) override { runs.push_back(run); }
    /// Blooms up to model time t.
    std::vector<int> bloomedBefore(double t) const {
        std::vector<int> out;
        for (size_t i = 0; i < bloomed.size(); ++i)
            if (bloomTimes[i] < t) out.push_back(bloomed[i]);
        return out;
    }
};

/// Draws the process's generator gives out while it lives: the queue, then zeros.
struct ScriptedDraws {
    std::deque<long> queue;
    std::vector<long> seeds;
    ScriptedDraws() {
        eng::sys::setRandomSource(
            [this] {
                if (queue.empty()) return 0L;
                const long v = queue.front();
                queue.pop_front();
                return v;
            },
            [this](long s) { seeds.push_back(s); });
    }
    ~ScriptedDraws() { eng::sys::setRandomSource({}); }
    void set(std::initializer_list<long> draws) { queue.assign(draws); }
};

/// A level played on a drawn board: no rows at the start, a private generator, the start's check run.
struct Game {
    flower::TurnModel model;
    Recorder view;

    /// A seed of -1 draws from the process's generator (scripted by a ScriptedDraws).
    explicit Game(int level, const std::vector<std::string>& rows, const std::string& odds = "", long seed = 7,
                  bool diagonals = true)
        : Game(level, rows, [diagonals] {
              flower::TurnOptions o;
              o.diagonals = diagonals;
              return o;
          }(), odds, seed) {}
    /// Under the given rules (the rows of the start always off).
    Game(int level, const std::vector<std::string>& rows, flower::TurnOptions options, const std::string& odds = "",
         long seed = 7) {
        flower::BoardModel board;
        board.load(levelFile(rows, odds));
        view.model = &model;
        model.setView(&view);
        if (seed >= 0) model.random().usePrivate(seed, 1767268800);
        options.initialRows = false;
        options.logging = false;
        model.start(level, board, options);
        model.settle();
        // As after the rows of the start and the first serving: the fifth drop brings a rising row.
        model.dropsSinceRise = 1;
    }
    const flower::BoardModel& board() const { return model.board(); }
    /// The waiting flower becomes a plain flower of that number.
    void serve(int number) {
        flower::Flower& f = model.board().flower(model.currentEgg());
        f.type = flower::kPlainEgg;
        f.number = number;
        f.hardness = 0;
        model.currentEggNumber = number;
    }
    /// Drops a flower of that number into the column and plays the turn out.
    bool drop(int column, int number) {
        serve(number);
        const bool ok = model.dropEgg(column);
        model.settle();
        return ok;
    }
    /// The number at a cell, 0 for none (-1 for a flower without one).
    int at(int row, int column) const {
        const flower::Flower* f = board().flowerAt(row, column);
        return f ? f->number : 0;
    }
    int typeAt(int row, int column) const {
        const flower::Flower* f = board().flowerAt(row, column);
        return f ? f->type : -2;
    }
    int score() const { return model.score().currentScore; }
};

}  // namespace flower_test
