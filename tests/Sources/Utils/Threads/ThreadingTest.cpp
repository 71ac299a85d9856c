/*
 * Checks the thread ids, processor count and sleep functions of Threading, timing the sleeps with
 * Stopwatch.
 */
#include "Sources/Utils/Threads/Threading.h"

#include "Sources/Utils/Threads/Stopwatch.h"

#include <gtest/gtest.h>

#include <future>

namespace {

TEST(Threading, ThreadIdsAreStablePerThreadAndDistinct)
{
    const uint32_t here = Threading::CurrentThreadId();
    EXPECT_NE(here, 0u);
    EXPECT_EQ(here, Threading::CurrentThreadId());
    // The async policy forces a new thread; a deferred call would run inside get on this thread
    // and return the same id.
    const uint32_t there = std::async(std::launch::async, [] { return Threading::CurrentThreadId(); }).get();
    EXPECT_NE(here, there);
}

TEST(Threading, ProcessorCountIsPositive)
{
    EXPECT_GE(Threading::ProcessorCount(), 1);
}

TEST(Threading, SleepsAtLeastTheCountAndNotForNegativeCounts)
{
    Stopwatch watch;
    Threading::SleepMs(50);
    EXPECT_GE(watch.ElapsedMs(), 50);
    Threading::SleepMs64(20);
    // The watch was not restarted, so both sleeps add up: 50 + 20 = 70.
    EXPECT_GE(watch.ElapsedMs(), 70);

    watch.Start();
    Threading::SleepMs(-5);
    Threading::SleepMs64(-5);
    Threading::SleepMs64(INT64_MIN);
    EXPECT_LT(watch.ElapsedSeconds(), 5.0);
}

} // namespace
