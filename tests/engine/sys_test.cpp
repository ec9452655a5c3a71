/*
 * Checks the engine's random numbers, clock and log against the C library or fixed values.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/stage.h"

using namespace eng;

TEST(Rand48Test, MatchesTheCLibraryForSeeds) {
    for (long seed : {0L, 1L, 42L, 123456789L, -7L}) {
        ::srand48(seed);
        // Both generators restart from the same seed, so draw i of one can be compared with draw i
        // of the other.
        sys::Rand48 ours(seed);
        for (int i = 0; i < 100; ++i) ASSERT_EQ(ours.next(), ::lrand48()) << "seed " << seed << " draw " << i;
    }
}

TEST(Rand48Test, SeamDefaultIsPosixAndCanBeScripted) {
    test::Stage stage;
    sys::srand48(5);
    ::srand48(5);
    EXPECT_EQ(sys::lrand48(), ::lrand48());
    std::vector<long> script{3, 1, 4};
    size_t i = 0;
    sys::setRandomSource([&] { return script[i++ % script.size()]; });
    // The draw before the script was installed must not count, so the total below is 2.
    sys::resetRandomDrawCount();
    EXPECT_EQ(sys::lrand48(), 3);
    EXPECT_EQ(sys::lrand48(), 1);
    EXPECT_EQ(sys::randomDrawCount(), 2u);
}

TEST(ClockTest, FixedClockMovesWithFramesAndJumps) {
    test::Stage stage;
    stage.setClock("2026-03-01 10:00:00");
    double start = sys::now();
    std::tm tm = sys::localtime(sys::time());
    EXPECT_EQ(tm.tm_hour, 10);
    // tm_mon counts from 0, so March is 2.
    EXPECT_EQ(tm.tm_mon, 2);
    stage.run(Scene::create());
    stage.advance(1.0);
    EXPECT_NEAR(sys::now() - start, 1.0, 1e-3);
    stage.away(3600);
    // The jump adds to the second already run: 1 + 3600 = 3601.
    EXPECT_NEAR(sys::now() - start, 3601.0, 1e-3);
    EXPECT_EQ(sys::localtime(sys::time()).tm_hour, 11);
}

TEST(LogTest, OutsideTextIsAnArgumentNeverTheFormat) {
    test::Stage stage;
    std::string outside = "100%s %d";
    log("name: %s", outside.c_str());
    EXPECT_TRUE(stage.logged("name: 100%s %d"));
}
