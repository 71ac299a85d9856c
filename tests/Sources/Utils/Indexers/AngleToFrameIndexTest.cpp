#include "Sources/Utils/Indexers/AngleToFrameIndex.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(AngleToFrameIndex, PicksTheNearestFrame)
{
    struct Case { float angle; size_t frames; size_t expected; };
    const Case cases[] = {
        {-90.0f, 36, 27},
        {359.0f, 36, 0},   // rounds up to 36, which wraps to 0
        {5.0f, 36, 1},     // half way rounds up
        {4.9f, 36, 0},
        {0.0f, 36, 0},
        {180.0f, 4, 2},
        {370.0f, 36, 1},   // past one turn
        {-400.0f, 36, 32}, // more than one turn below zero
        {123.0f, 1, 0},
        {45.0f, 0, 0},     // no frames
        {std::numeric_limits<float>::quiet_NaN(), 36, 0},
        {std::numeric_limits<float>::infinity(), 36, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vutil::AngleToFrameIndex(c.angle, c.frames), c.expected) << c.angle << " of " << c.frames;
}

} // namespace
