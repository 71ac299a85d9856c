#include "Sources/Utils/Threads/Stopwatch.h"

#include "Sources/Utils/Threads/Threading.h"

#include <gtest/gtest.h>

namespace {

TEST(Stopwatch, MeasuresWallTimeAndRestarts)
{
    Stopwatch watch;
    EXPECT_GE(watch.ElapsedMs(), 0);
    // Sleeping uses no processor time, so a CPU clock would stay near 0.
    Threading::SleepMs(300);
    const int64_t ms = watch.ElapsedMs();
    const double seconds = watch.ElapsedSeconds();
    EXPECT_GE(ms, 300);
    EXPECT_GE(seconds, 0.3);
    EXPECT_LT(seconds, 30.0);

    watch.Start();
    EXPECT_LT(watch.ElapsedMs(), ms);
}

} // namespace
