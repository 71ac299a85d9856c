/*
 * Follows one timer from unused through running, stopped and restarted, reading the elapsed time
 * at each stage.
 */
#include "Sources/Utils/Indexers/ITimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

void Sleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST(Timer, GrowsWhileRunningAndStaysFixedOnceStopped)
{
    const std::shared_ptr<vutil::ITimer> timer = vutil::MakeTimer();
    ASSERT_TRUE(timer);
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_EQ(timer->ElapsedMicroseconds(), 0.0);

    timer->Start();
    EXPECT_TRUE(timer->IsRunning());
    Sleep(20);
    const double first = timer->ElapsedSeconds();
    // sleep_for waits at least as long as asked but may take longer, so the checks on a running
    // timer are lower bounds only.
    EXPECT_GE(first, 0.020);
    Sleep(20);
    EXPECT_GE(timer->ElapsedSeconds(), first + 0.020);

    timer->Stop();
    EXPECT_FALSE(timer->IsRunning());
    const double us = timer->ElapsedMicroseconds();
    Sleep(20);
    // Exact equality is meant here: a stopped timer returns a stored span and does not read the
    // clock again.
    EXPECT_EQ(timer->ElapsedMicroseconds(), us);
    EXPECT_DOUBLE_EQ(timer->ElapsedMilliseconds(), us * 0.001);
    EXPECT_DOUBLE_EQ(timer->ElapsedSeconds(), us * 0.000001);
    EXPECT_LT(timer->ElapsedSeconds(), 30.0);

    // A restart measures from the new start.
    timer->Start();
    timer->Stop();
    // The first run lasted at least 40 ms; a timer that added its runs together would fail here.
    EXPECT_LT(timer->ElapsedMicroseconds(), us);
}

} // namespace
