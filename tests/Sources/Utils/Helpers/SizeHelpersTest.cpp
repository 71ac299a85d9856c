/*
 * Runs tables of sizes through the resize helpers and compares exact integer results, so rounding,
 * saturation and empty input are all pinned down. The four modes that fix one side share a table
 * and go through Apply, while FitSize and ScaleSize have tables of their own. The last test covers
 * divisions by zero, where the expected values show what a NaN or infinite aspect turns into.
 */
#include "Sources/Utils/Helpers/SizeHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace vutil {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// IntSize; in the unnamed namespace below it would not be picked up for failure messages.
void PrintTo(const IntSize& size, std::ostream* out)
{
    *out << '(' << size.width << ", " << size.height << ')';
}
} // namespace vutil

namespace {

using vutil::IntSize;

enum class Mode
{
    Width,
    Height,
    LongSide,
    ShortSide
};

IntSize Apply(Mode mode, const IntSize& size, int32_t n)
{
    switch (mode) {
    case Mode::Width:
        return vutil::SizeForWidth(size, n);
    case Mode::Height:
        return vutil::SizeForHeight(size, n);
    case Mode::LongSide:
        return vutil::SizeForLongSide(size, n);
    case Mode::ShortSide:
        return vutil::SizeForShortSide(size, n);
    }
    // Each enumerator returns inside the switch, so this is reached only by a value outside the
    // enum.
    return {};
}

TEST(SizeHelpersTest, SideModes)
{
    // The side not given follows the aspect: 1080x1920 with long side 1000 gives 1000 * 1080 /
    // 1920 = 562.5, which rounds to 563. A side may also round down to nothing, as 1000x3 at width
    // 1 gives 0.003 and so height 0, with no minimum of 1.
    const struct
    {
        Mode mode;
        IntSize size;
        int32_t n;
        IntSize result;
    } cases[] = {
        {Mode::Width, {1920, 1080}, 960, {960, 540}},
        {Mode::Width, {1000, 3}, 1, {1, 0}},
        {Mode::Width, {3, 2}, 1, {1, 1}},   // 0.666... rounds up
        {Mode::Width, {4, 1}, 2, {2, 1}},   // 0.5 rounds away from zero
        {Mode::Height, {1920, 1080}, 540, {960, 540}},
        {Mode::Height, {1, 2}, 5, {3, 5}},  // 2.5 rounds away from zero
        {Mode::LongSide, {1080, 1920}, 1000, {563, 1000}},
        {Mode::LongSide, {1920, 1080}, 1000, {1000, 563}},
        {Mode::LongSide, {500, 500}, 100, {100, 100}},
        {Mode::ShortSide, {1080, 1920}, 540, {540, 960}},
        {Mode::ShortSide, {1920, 1080}, 540, {960, 540}},
        {Mode::ShortSide, {500, 500}, 100, {100, 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Apply(c.mode, c.size, c.n), c.result)
            << "mode " << static_cast<int>(c.mode) << " size " << c.size.width << "x" << c.size.height;
}

TEST(SizeHelpersTest, FitSize)
{
    // The tighter side of the box decides. 1920x1080 is wider than the square box, so width 800 is
    // taken and the height is 800 * 1080 / 1920 = 450. A smaller source is enlarged: 100x100 grows
    // to 200x200 in a 300x200 box.
    const struct
    {
        IntSize size, box, result;
    } cases[] = {
        {{1920, 1080}, {800, 800}, {800, 450}},
        {{1080, 1920}, {800, 800}, {450, 800}},
        {{100, 100}, {300, 200}, {200, 200}},
        {{400, 200}, {200, 100}, {200, 100}}, // equal aspect takes the height branch
        {{10, 10}, {1000, 10}, {10, 10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vutil::FitSize(c.size, c.box), c.result);
}

TEST(SizeHelpersTest, ScaleSize)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A zero, negative or NaN factor on one axis empties both sides. A huge factor saturates its
    // own side at the int32_t maximum and leaves the other side alone.
    const struct
    {
        IntSize size;
        double sx, sy;
        IntSize result;
    } cases[] = {
        {{100, 50}, 0, 2, {0, 0}},
        {{100, 50}, 2, -1, {0, 0}},
        {{100, 50}, nan, 1, {0, 0}},
        {{100, 50}, 1, 1, {100, 50}},
        {{-7, 3}, 1, 1, {-7, 3}}, // unchanged, not rebuilt
        {{100, 50}, 0.5, 3, {50, 150}},
        {{3, 3}, 0.5, 0.5, {2, 2}}, // 1.5 rounds away from zero
        {{100, 50}, 1e300, 1, {std::numeric_limits<int32_t>::max(), 50}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vutil::ScaleSize(c.size, c.sx, c.sy), c.result) << c.sx << ", " << c.sy;
}

// An empty source or box makes the aspect 0, infinite or NaN; the result
// must still be a defined number (the sanitizer pass catches undefined
// conversions).
TEST(SizeHelpersTest, EmptySizesGiveDefinedResults)
{
    // 0/0 is NaN and becomes 0, while 10/0 is infinite and becomes the int32_t maximum. The
    // expected sizes need their parentheses because the preprocessor would otherwise split the
    // macro argument at the comma inside the braces.
    EXPECT_EQ(vutil::SizeForWidth({0, 0}, 100), (IntSize{100, 0}));
    EXPECT_EQ(vutil::SizeForHeight({10, 0}, 100), (IntSize{std::numeric_limits<int32_t>::max(), 100}));
    EXPECT_EQ(vutil::SizeForWidth({0, 10}, 100), (IntSize{100, std::numeric_limits<int32_t>::max()}));
    // Equal sides count the height as the long one, hence 0x100 and not 100x0.
    EXPECT_EQ(vutil::SizeForLongSide({0, 0}, 100), (IntSize{0, 100}));
    EXPECT_EQ(vutil::FitSize({0, 0}, {0, 0}), (IntSize{0, 0}));
    EXPECT_EQ(vutil::FitSize({10, 10}, {10, 0}), (IntSize{0, 0}));
}

} // namespace
