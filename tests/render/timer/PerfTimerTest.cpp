/*
 * Checks a timer against a hand-moved clock, whose steps are in microseconds, and once against the
 * default clock. A span starts at Restart, grows until Stop and then stays fixed until the next
 * Restart.
 */
#include "render/timer/PerfTimer.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

TEST(PerfTimer, ReadsZeroUntilItsFirstRestartEvenAfterAStop)
{
    ManualClock clock;
    // The clock does not start at zero, so a timer that returned the raw clock value would be
    // caught.
    clock.Advance(5e6);
    PerfTimer timer(clock.MakeTimer());
    EXPECT_TRUE(timer.IsStopped());
    EXPECT_EQ(timer.ElapsedMilliseconds(), 0.0);
    clock.Advance(1e6);
    timer.Stop();
    EXPECT_EQ(timer.ElapsedMicroseconds(), 0.0);
    EXPECT_EQ(timer.ElapsedSeconds(), 0.0);
}

TEST(PerfTimer, RunningGrowsAndStoppedKeepsItsSpan)
{
    ManualClock clock;
    PerfTimer timer(clock.MakeTimer());
    timer.Restart();
    EXPECT_FALSE(timer.IsStopped());
    clock.Advance(1500.0);
    EXPECT_DOUBLE_EQ(timer.ElapsedMicroseconds(), 1500.0);
    EXPECT_DOUBLE_EQ(timer.ElapsedMilliseconds(), 1.5);
    EXPECT_DOUBLE_EQ(timer.ElapsedSeconds(), 0.0015);
    clock.Advance(2500.0);
    EXPECT_DOUBLE_EQ(timer.ElapsedMilliseconds(), 4.0);

    timer.Stop();
    clock.Advance(1e6);
    EXPECT_DOUBLE_EQ(timer.ElapsedMilliseconds(), 4.0);
    EXPECT_DOUBLE_EQ(timer.ElapsedMilliseconds(), 4.0);

    timer.Restart();
    clock.Advance(10.0);
    EXPECT_DOUBLE_EQ(timer.ElapsedMicroseconds(), 10.0) << "a restart measures afresh";
}

TEST(PerfTimer, TheDefaultClockIsMonotonic)
{
    PerfTimer timer;
    timer.Restart();
    const double first = timer.ElapsedMicroseconds();
    double later = first;
    // Two readings may fall on the same clock value, so this waits for a change; a clock that
    // stood still would never let it end.
    while (later <= first)
        later = timer.ElapsedMicroseconds();
    EXPECT_GE(first, 0.0);
    EXPECT_GT(later, first);
}
