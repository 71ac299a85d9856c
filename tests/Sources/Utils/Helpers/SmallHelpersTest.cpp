/*
 * Checks three small helpers that share no state: a file namer that counts up with each call, a
 * guard that runs an action when its scope ends, and functions that map one number to another. The
 * guard tests count runs in a local variable captured by reference and read it after the scope has
 * closed.
 */
#include "Sources/Utils/Helpers/ScopeExitAction.h"
#include "Sources/Utils/Helpers/SequentialFileNamer.h"
#include "Sources/Utils/Helpers/ValueMaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

TEST(SequentialFileNamerTest, NumbersFromZeroWithPadding)
{
    vutil::SequentialFileNamer namer("img_", 4, ".jpg");
    EXPECT_EQ(namer.Next(), "img_0000.jpg");
    EXPECT_EQ(namer.Next(), "img_0001.jpg");
    // Names 0 and 1 are already taken, so this uses up 2 to 9999, the last number that fits four
    // digits.
    for (int i = 2; i < 10000; ++i)
        namer.Next();
    EXPECT_EQ(namer.Next(), "img_10000.jpg") << "the counter outgrows the width instead of wrapping";

    vutil::SequentialFileNamer bare("", 0, "");
    EXPECT_EQ(bare.Next(), "0");
    EXPECT_EQ(bare.Next(), "1");
}

TEST(ScopeExitActionTest, RunsOnceOnEveryWayOut)
{
    int runs = 0;
    {
        vutil::ScopeExitAction action([&runs] { ++runs; });
    }
    EXPECT_EQ(runs, 1);

    // The guard runs while the stack unwinds, so the count has risen by the time EXPECT_THROW has
    // caught the exception.
    auto leaveByThrow = [&runs] {
        vutil::ScopeExitAction action([&runs] { ++runs; });
        throw std::runtime_error("handler failed");
    };
    EXPECT_THROW(leaveByThrow(), std::runtime_error);
    EXPECT_EQ(runs, 2);

    {
        // Both guards are destroyed at the closing brace, second before first; had the move left
        // the action in first as well, the count would reach 4.
        vutil::ScopeExitAction first([&runs] { ++runs; });
        vutil::ScopeExitAction second(std::move(first));
    }
    EXPECT_EQ(runs, 3) << "a moved action runs once, from its new holder";

    {
        vutil::ScopeExitAction empty;
        vutil::ScopeExitAction dismissed([&runs] { ++runs; });
        dismissed.Dismiss();
    }
    EXPECT_EQ(runs, 3);
}

TEST(ValueMapsTest, IdentityAndLinearRange)
{
    std::function<double(double)> identity = vutil::IdentityMap;
    EXPECT_EQ(identity(-2.5), -2.5);

    // The result is outLow + (x - 10) / (20 - 10) * (1 - 0) with no clamping, so 30 gives 2 and 0
    // gives -1.
    const auto map = vutil::LinearRangeMap(10.0, 20.0, 0.0, 1.0);
    const struct
    {
        double x, y;
    } cases[] = {{10.0, 0.0}, {20.0, 1.0}, {15.0, 0.5}, {30.0, 2.0}, {0.0, -1.0}}; // extrapolates
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(map(c.x), c.y) << c.x;

    // The output range may run downwards: 100 + 0.25 * (0 - 100) = 75.
    const auto falling = vutil::LinearRangeMap(0.0, 1.0, 100.0, 0.0);
    EXPECT_DOUBLE_EQ(falling(0.25), 75.0);
}

TEST(ValueMapsTest, EmptyInputRangeMapsToOutLow)
{
    // Equal input ends would mean a division by zero, so inputs below, at and above that point
    // must all give the finite low output.
    const auto map = vutil::LinearRangeMap(5.0, 5.0, 2.0, 8.0);
    for (double x : {4.0, 5.0, 6.0}) {
        EXPECT_TRUE(std::isfinite(map(x)));
        EXPECT_EQ(map(x), 2.0);
    }
}

} // namespace
