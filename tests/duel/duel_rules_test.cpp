// The duel's rules without the screen: the first tap after "GO", a match's scores, standing and
// records, and the trainer's clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "duel/DuelRules.h"
#include "duel/ReactionClock.h"

using duel::Side;

namespace {

// Origin 0 and height 1024 put the middle at 512, so in these tests a tap at 100 is DOWN's and one
// at 900 is UP's.
const duel::ScreenSplit kSplit(0, 1024);

TEST(DuelRound, OnlyTheFirstTapAfterGoDecides) {
    duel::DuelRound round;
    // Starts as the side that does not win, so reading Down later proves that the tap wrote it,
    // and that the refused tap at 900 left it alone.
    Side winner = Side::Up;
    EXPECT_FALSE(round.tap(kSplit, 100, winner)) << "before GO";
    round.openTaps();
    ASSERT_TRUE(round.tap(kSplit, 100, winner));
    EXPECT_EQ(winner, Side::Down);
    EXPECT_FALSE(round.tap(kSplit, 900, winner)) << "after the deciding tap";
    EXPECT_EQ(winner, Side::Down);
}

TEST(DuelMatch, ScoresStandingAndRecordsFollowTheRounds) {
    // UP to DOWN, the score runs 1-0, 1-1, 1-2, 1-3 and 2-3, which gives the standing beside each
    // winner.
    struct Round {
        Side winner;
        const char* standing;
    } rounds[] = {{Side::Up, "UP PLAYER WON"},
                  {Side::Down, "BOTH PLAYER EQUAL"},
                  {Side::Down, "DOWN PLAYER WON"},
                  {Side::Down, "DOWN PLAYER WON"},
                  {Side::Up, "DOWN PLAYER WON"}};
    duel::DuelMatch match;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        const int before = match.score(rounds[i].winner);
        match.recordRound(rounds[i].winner);
        EXPECT_EQ(match.score(rounds[i].winner), before) << "the score moves at the result, not at the tap";
        match.scoreLastRound();
        EXPECT_EQ(match.score(rounds[i].winner), before + 1);
        EXPECT_EQ(match.standing(), rounds[i].standing);
        EXPECT_EQ(match.isFinalResult(), i == 4);
        match.finishResult();
        // Not called after the fifth round, so round() still reads 5 below.
        if (i < 4) match.nextRound();
    }
    EXPECT_EQ(match.score(Side::Up), 2);
    EXPECT_EQ(match.score(Side::Down), 3);
    EXPECT_EQ(match.round(), 5);
    EXPECT_EQ(match.record(Side::Up), (std::vector<int>{1, 0, 0, 0, 1}));
    EXPECT_EQ(match.record(Side::Down), (std::vector<int>{0, 1, 1, 1, 0}));

    match.restart();
    EXPECT_EQ(match.round(), 1);
    EXPECT_EQ(match.roundsDecided(), 1);
    EXPECT_EQ(match.standing(), "BOTH PLAYER EQUAL");
    EXPECT_TRUE(match.record(Side::Up).empty());
    // No round has been recorded since the restart, so this must not score UP's old fifth round
    // again.
    match.scoreLastRound();
    EXPECT_EQ(match.score(Side::Up) + match.score(Side::Down), 0) << "a restart forgets the last round's points";
}

TEST(ScreenSplit, TheMiddleLineCountsForUpInTheDuelAndForTheLowerHalfInTraining) {
    // The middle is 296 + 432 / 2 = 512. A split that forgot the origin would put it at 216 and
    // give the tap at 400 to UP.
    const duel::ScreenSplit wide(296, 432);  // a 1920x1080 frame
    EXPECT_EQ(wide.middle(), 512);
    EXPECT_EQ(wide.duelSide(512), Side::Up);
    EXPECT_EQ(wide.duelSide(400), Side::Down);
    EXPECT_TRUE(wide.inTrainingLowerHalf(512));
    EXPECT_FALSE(wide.inTrainingLowerHalf(513));
}

TEST(ReactionClock, RunsFromArmingToTheFirstLowerHalfTap) {
    duel::ReactionClock clock;
    clock.add(0.5f);
    EXPECT_FALSE(clock.tap(kSplit, 100)) << "not armed yet";
    clock.arm();
    for (int i = 0; i < 21; ++i) clock.add(1 / 60.0f);
    EXPECT_FALSE(clock.tap(kSplit, 900)) << "upper half";
    EXPECT_TRUE(clock.running());
    clock.add(1 / 60.0f);
    EXPECT_TRUE(clock.tap(kSplit, 100));
    EXPECT_FALSE(clock.tap(kSplit, 100)) << "measured once";
    clock.add(1.0f);
    // 21 + 1 frames of 1/60 s make 0.366667. The half second before arming and the full second
    // after the stop must both stay out of it.
    EXPECT_EQ(clock.text(), "0.366667");
}

}  // namespace
