/*
 * Derives what a run's record needs from its mode and difficulty: targets, clock, leaderboard and
 * store keys, plus the texts for them. The functions keep no state of their own, so results depend
 * on the arguments, the record's fields and, for the stored best, the saved value. The getters
 * only return table values; whoever sets up a record must copy them into its fields.
 */
#include "run/GameControllerRun.h"

#include <cstdio>
#include <sstream>

#include "engine/log.h"
#include "engine/store.h"

namespace {

// Deployment settings of the store's game service: one prefix, two characters per board.
// Order: Arcade, Classic 1..3, Zen 1..3, Relay 1..3, Rush.
constexpr const char* kLeaderboards[run::kLeaderboardCount] = {
    "CgkIq8mT4oUbEAIQAQ", "CgkIq8mT4oUbEAIQAg", "CgkIq8mT4oUbEAIQAw", "CgkIq8mT4oUbEAIQBA",
    "CgkIq8mT4oUbEAIQBQ", "CgkIq8mT4oUbEAIQBg", "CgkIq8mT4oUbEAIQBw", "CgkIq8mT4oUbEAIQCA",
    "CgkIq8mT4oUbEAIQCQ", "CgkIq8mT4oUbEAIQCg", "CgkIq8mT4oUbEAIQCw",
};

// The value of difficulty 1, 3 or any other.
float byDifficulty(int difficulty, float easy, float hard, float other) {
    return difficulty == EASY ? easy : difficulty == HARD ? hard : other;
}

}  // namespace

float GameControllerRun::getTargetScore() const {
    if (mode == CLASSIC) return byDifficulty(difficulty, 50, 250, 100);
    if (mode == RELAY) return byDifficulty(difficulty, 40, 60, 50);
    return 0;
}

float GameControllerRun::getGivenTime() const {
    if (mode == ZEN) return byDifficulty(difficulty, 15, 60, 30);
    if (mode == RELAY) return 10;
    return 0;
}

const char* GameControllerRun::getLeaderBoardKey() const { return run::leaderboardId(mode, difficulty); }

bool GameControllerRun::mayContinue() const {
    // The once-only rule comes first, so a continued game gets no second offer in any mode.
    if (continued) return false;
    switch (mode) {
        case ARCADE:
        case RUSH: return true;
        // Compares with the stored field, not the table, so targetScore must be filled in before
        // this is asked.
        case CLASSIC: return score < targetScore;
        case ZEN:
        case RELAY: return time > 0;
        default: return false;
    }
}

namespace run {

const char* modeWord(int mode) {
    switch (mode) {
        case ARCADE: return "Arcade";
        case CLASSIC: return "Classic";
        case ZEN: return "Zen";
        case RELAY: return "Relay";
        case RUSH: return "Rush";
        default: return "";
    }
}

const char* leaderboardId(int mode, int difficulty) {
    switch (mode) {
        case ARCADE: return kLeaderboards[0];
        case RUSH: return kLeaderboards[10];
        case CLASSIC:
        case ZEN:
        case RELAY:
            if (difficulty < EASY || difficulty > HARD) return "";
            // Three entries per mode follow Arcade's single one. Zen at difficulty 2 gives 1 + (3
            // - 2) * 3 + 1 = 5, and Relay at 3 gives 9, just before Rush at 10.
            return kLeaderboards[1 + (mode - CLASSIC) * 3 + (difficulty - 1)];
        default: return nullptr;
    }
}

std::string intText(int v) { return std::to_string(v); }

// Large values switch to exponent form: 1234567 becomes "1.23457e+06".
std::string floatText(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string fixed3(float v) {
    // The largest float has 39 integer digits, so with sign, point, three decimals and terminator
    // it needs 45 bytes.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%0.3f", double(v));
    return buf;
}

std::string difficultyCaption(int mode, int difficulty) {
    // A temporary record reuses the getters' tables, so captions and game rules cannot drift
    // apart. The tables hold whole numbers, so the casts lose nothing.
    GameControllerRun record;
    record.mode = mode;
    record.difficulty = difficulty;
    if (mode == CLASSIC || mode == RELAY) return intText(int(record.getTargetScore())) + " jumps";
    if (mode == ZEN) return intText(int(record.getGivenTime())) + " sec";
    return "";
}

std::string difficultyKey(int mode) { return "mode_" + intText(mode) + "_difficulty"; }

std::string bestScoreKey(int mode, int difficulty) {
    return "best_score_" + intText(mode) + "_" + intText(difficulty);
}

float storedBest(int mode, int difficulty) {
    const std::string key = bestScoreKey(mode, difficulty);
    const float best = eng::UserDefault::getInstance()->getFloatForKey(key, 0);
    // Tests for the good range because NaN fails both comparisons and so falls through to the log
    // and 0.
    if (best >= 0 && best <= kMaxBest) return best;
    eng::log("GameControllerRun: %s is %g, not a best score; reading no best", key.c_str(), double(best));
    return 0;
}

}  // namespace run
