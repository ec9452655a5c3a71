// The run game's record: targets, given times, leaderboards, keys and number texts.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "run/GameControllerRun.h"

namespace {

// Checks the rules and texts of the run game's record without a stage or a screen. Mode and
// difficulty alone decide the target, the given time, the leaderboard id, the keys and the button
// captions, so this helper sets just those two. The continue rule also depends on score, target,
// time and the continued flag, which its test fills in by hand.
GameControllerRun record(int mode, int difficulty) {
    GameControllerRun r;
    r.mode = mode;
    r.difficulty = difficulty;
    return r;
}

// A difficulty outside 1 to 3 gets the values of difficulty 2: Classic 7 gives 100, Zen 0 gives 30
// seconds and Relay 9 gives 50. A mode that does not exist, such as 6, gives zeros.
TEST(RunTables, TargetsAndGivenTimesByModeAndDifficulty) {
    struct Case {
        int mode, difficulty;
        float target, given;
    } cases[] = {
        {CLASSIC, 1, 50, 0}, {CLASSIC, 2, 100, 0}, {CLASSIC, 3, 250, 0}, {CLASSIC, 7, 100, 0}, {CLASSIC, 0, 100, 0},
        {ZEN, 1, 0, 15},     {ZEN, 2, 0, 30},      {ZEN, 3, 0, 60},      {ZEN, 0, 0, 30},
        {RELAY, 1, 40, 10},  {RELAY, 2, 50, 10},   {RELAY, 3, 60, 10},   {RELAY, 9, 50, 10},
        {ARCADE, 1, 0, 0},   {RUSH, 3, 0, 0},      {6, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.difficulty));
        EXPECT_EQ(record(c.mode, c.difficulty).getTargetScore(), c.target);
        EXPECT_EQ(record(c.mode, c.difficulty).getGivenTime(), c.given);
    }
}

TEST(RunTables, ElevenLeaderboardsSharingOnePrefix) {
    // The set drops repeats, so 15 lookups shrink to 11 ids: three each for Classic, Zen and
    // Relay, and one each for Arcade and Rush.
    std::set<std::string> ids;
    for (int mode = ARCADE; mode <= RUSH; ++mode)
        for (int d = EASY; d <= HARD; ++d) ids.insert(record(mode, d).getLeaderBoardKey());
    ASSERT_EQ(ids.size(), 11u) << "Arcade and Rush have one board each, the others one per difficulty";
    const std::string prefix = ids.begin()->substr(0, 16);
    for (const std::string& id : ids) {
        EXPECT_EQ(id.size(), 18u) << id;
        EXPECT_EQ(id.substr(0, 16), prefix) << id;
    }
    EXPECT_STREQ(record(ARCADE, 1).getLeaderBoardKey(), record(ARCADE, 3).getLeaderBoardKey());
    EXPECT_STREQ(record(ARCADE, 1).getLeaderBoardKey(), record(ARCADE, 9).getLeaderBoardKey());
    EXPECT_STRNE(record(ZEN, 1).getLeaderBoardKey(), record(ZEN, 2).getLeaderBoardKey());
    // There are two kinds of "no board": a known mode with a bad difficulty gives an empty string,
    // while an unknown mode gives null. Callers have to allow for both.
    EXPECT_STREQ(record(ZEN, 4).getLeaderBoardKey(), "");
    EXPECT_STREQ(record(CLASSIC, 0).getLeaderBoardKey(), "");
    EXPECT_EQ(record(7, 1).getLeaderBoardKey(), nullptr);
    EXPECT_STREQ(run::leaderboardId(RELAY, 2), record(RELAY, 2).getLeaderBoardKey());
}

TEST(RunTables, NumberTextsAndKeys) {
    EXPECT_EQ(run::floatText(50.0f), "50");
    EXPECT_EQ(run::floatText(12.5f), "12.5");
    EXPECT_EQ(run::floatText(0.0f), "0");
    // floatText keeps six significant digits and drops trailing zeros, so large scores turn to
    // exponent form. fixed3 keeps three decimals whatever the value.
    EXPECT_EQ(run::floatText(23.456789f), "23.4568");
    EXPECT_EQ(run::floatText(1234567.0f), "1.23457e+06");
    EXPECT_EQ(run::fixed3(4.25f), "4.250");
    EXPECT_EQ(run::difficultyKey(ZEN), "mode_3_difficulty");
    EXPECT_EQ(run::bestScoreKey(CLASSIC, 1), "best_score_2_1");
    EXPECT_EQ(run::difficultyCaption(CLASSIC, 3), "250 jumps");
    EXPECT_EQ(run::difficultyCaption(ZEN, 1), "15 sec");
    EXPECT_EQ(run::difficultyCaption(RELAY, 2), "50 jumps");
}

// Arcade and Rush ignore the time, Classic must be short of its target (49 of 50 passes, 50 does
// not), and Zen and Relay need time above zero. A run already continued is refused in any mode.
TEST(RunTables, AContinueIsOfferedOnceAndOnlyWhenTheRunCanGoOn) {
    struct Case {
        int mode;
        float score, target, time;
        bool continued, offered;
    } cases[] = {
        {ARCADE, 12, 0, 0, false, true},    {RUSH, 3.1f, 0, 0, false, true},
        {ARCADE, 12, 0, 0, true, false},    {CLASSIC, 49, 50, 20, false, true},
        {CLASSIC, 50, 50, 20, false, false}, {ZEN, 10, 0, 3.5f, false, true},
        {ZEN, 10, 0, 0, false, false},      {RELAY, 10, 40, -0.01f, false, false},
        {RELAY, 10, 40, 2, true, false},
    };
    for (const Case& c : cases) {
        GameControllerRun r = record(c.mode, 1);
        r.score = c.score;
        r.targetScore = c.target;
        r.time = c.time;
        r.continued = c.continued;
        EXPECT_EQ(r.mayContinue(), c.offered) << c.mode << " score " << c.score << " time " << c.time;
    }
}

}  // namespace
