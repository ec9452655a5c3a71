/*
 * Supplies the run game's wording and unlock rules as functions of mode, difficulty and stored
 * best, keeping no state. Rows of the best scores take their jump and second counts from a
 * temporary GameControllerRun, so they follow the same tables as the game, while the rules texts
 * carry theirs as fixed words.
 */
#include "run/RunTexts.h"

#include <cstdio>

#include "run/GameControllerRun.h"

namespace run {
namespace {
std::string format(const char* pattern, int v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, v);
    return buf;
}

std::string format(const char* pattern, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, v);
    return buf;
}

// A record with just mode and difficulty set, enough to look up the target and given time without
// a game running.
GameControllerRun tables(int mode, int difficulty) {
    GameControllerRun r;
    r.mode = mode;
    r.difficulty = difficulty;
    return r;
}
}  // namespace

const char* modeTitle(int mode) {
    switch (mode) {
        case ARCADE: return "Arcade Mode";
        case CLASSIC: return "Classic Mode";
        case ZEN: return "Zen Mode";
        case RELAY: return "Relay Mode";
        case RUSH: return "Rush Mode";
        default: return "";
    }
}

// The jump and second counts below are typed in by hand, so a change to the difficulty tables
// needs the same change here.
const char* modeRules(int mode) {
    switch (mode) {
        case ARCADE:
            return "Arcade Mode ! It is a infinite game mode. To start game tap on the first ice block. As the game "
                   "moves on speed of the game increases.";
        case CLASSIC:
            return "Classic Mode ! Jump over the fixed number of ice blocks in minimum amount of time. It has 3 "
                   "levels of difficulties having 50 ,100 And 250 jumps respectively for easy,normal and hard mode. "
                   "Choose difficulty level in game before first tap.";
        case ZEN:
            return "Zen Mode ! Jump over the maximum number of ice blocks in given time. It has 3 levels of "
                   "difficulties having 15 sec ,30 sec And 60 sec respectively for easy,normal and hard mode. Choose "
                   "difficulty level in game before first tap.";
        case RELAY:
            return "Relay Mode ! Jump over the maximum number of ice blocks in given timeto get extra bonus time. It "
                   "has 3 levels of difficulties having 40jumps/10 sec ,50jumps/10sec and 60jumps/10sec jumps "
                   "respectively for easy,normal and hard mode. Choose difficulty level in game before first tap.";
        case RUSH:
            return "Rush Mode ! It is mode to test speed of tapping . Move your fingers as fast as possible to enter "
                   "your name in the list of top scorers in google leaderboard.";
        default: return "";
    }
}

// A result of 0 means open from the start, since the stored level defaults to 0.
int unlockLevel(int mode) {
    switch (mode) {
        case CLASSIC: return 2;
        case ZEN: return 5;
        case RELAY: return 7;
        case RUSH: return 10;
        default: return 0;
    }
}

// Strictly above: version code 10 leaves every mode open, 11 turns the locks on.
bool locksInForce(int versionCode) { return versionCode > 10; }

std::string unlockText(int level) { return format("Unlocks at Xp %d", level); }

std::string bestText(int mode, float best) {
    if (mode == CLASSIC || mode == RUSH) return format("Best : %0.3f", double(best));
    // The cast drops any fraction, as these modes count whole jumps.
    return format("Best : %d", int(best));
}

// Pairs of mode and difficulty in display order, hardest first; Arcade and Rush have a single row
// with difficulty 1.
std::vector<std::pair<int, int>> bestRows() {
    return {{ARCADE, 1}, {CLASSIC, 3}, {CLASSIC, 2}, {CLASSIC, 1}, {ZEN, 3},  {ZEN, 2},
            {ZEN, 1},    {RELAY, 3},   {RELAY, 2},   {RELAY, 1},   {RUSH, 1}};
}

BestRowText bestRowText(int mode, int difficulty, float best) {
    BestRowText t;
    // A best whose whole part is 0 counts as none, so 0 shows dashes in Classic while 12.5 shows
    // as 12.500 with a seconds mark.
    const bool present = int(best) != 0;
    const GameControllerRun r = tables(mode, difficulty);
    switch (mode) {
        case ARCADE:
            // Without a best, Arcade leaves the score at its default instead of showing dashes.
            if (present) t.score = format("%d Jumps", int(best));
            t.scoreCentred = true;
            break;
        case CLASSIC:
            t.score = present ? format("%0.3f", double(best)) + " \"" : "---";
            t.detail = format("%d Jumps", int(r.getTargetScore()));
            break;
        case ZEN:
            t.score = present ? format("%d Jumps", int(best)) : "---";
            t.detail = format("%d seconds", int(r.getGivenTime()));
            break;
        case RELAY:
            t.score = present ? format("%d Jumps", int(best)) : "---";
            t.detail = format("%d Jumps/10sec", int(r.getTargetScore()));
            break;
        case RUSH:
            t.score = present ? format("%0.3f Jumps/sec", double(best)) : "---";
            // The smaller size is for the long "Jumps/sec" text; the dashes keep the normal one.
            t.scoreSmaller = present;
            t.scoreCentred = true;
            break;
        default: break;
    }
    return t;
}

}  // namespace run
