/*
 * Checks how ScreenInfo classifies screens by diagonal, height and aspect ratio. The fixed cases
 * pass sizes as arguments, so their results do not depend on the machine. The last test compares
 * the functions without arguments with the same rules applied to the values of QScreen, and for
 * that it needs a running QGuiApplication with a screen.
 */
#include "Sources/Utils/WebLinks/ScreenInfo.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

struct ScreenCase
{
    QSize pixels;
    QSizeF millimetres;
    // Whole centimetres, rounded from millimetres: 304.8 x 228.6 mm has a diagonal of 381 mm,
    // which gives 38.
    uint32_t diagonalCm;
    // True from 1 to 42 in these cases; 0 means that no usable size is known and does not count as
    // small.
    bool smallDiagonal;
    // Depends on the pixel height alone, so a height of 0 counts as low too.
    bool low;
    // The limit lies between 1.340 and 1.341 for the long side divided by the short one; a side of
    // 0 gives false.
    bool squarish;
};

void PrintTo(const ScreenCase& value, std::ostream* out)
{
    *out << value.pixels.width() << 'x' << value.pixels.height() << " px, " << value.millimetres.width() << 'x'
         << value.millimetres.height() << " mm";
}

class ScreenChecks : public ::testing::TestWithParam<ScreenCase>
{
};

TEST_P(ScreenChecks, OnFixedSizes)
{
    const ScreenCase& c = GetParam();
    const uint32_t diagonal = ScreenInfo::DiagonalCmOf(c.millimetres);
    EXPECT_EQ(diagonal, c.diagonalCm);
    EXPECT_EQ(ScreenInfo::IsSmallDiagonalCm(diagonal), c.smallDiagonal);
    EXPECT_EQ(ScreenInfo::IsLowHeight(c.pixels.height()), c.low);
    EXPECT_EQ(ScreenInfo::IsSquarishSize(c.pixels), c.squarish);
    // Swapping width and height must not change the answer, so a screen turned to portrait is
    // judged like the same screen in landscape.
    EXPECT_EQ(ScreenInfo::IsSquarishSize(c.pixels.transposed()), c.squarish);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sizes, ScreenChecks, ::testing::Values(
    // 4:3 (1.333) is nearly square, 16:10 (1.6) is not; 900 px high is low,
    // 901 px is not.
    ScreenCase{{1024, 768}, {304.8, 228.6}, 38, true, true, true},
    ScreenCase{{1280, 800}, {286.0, 179.0}, 34, true, true, false},
    ScreenCase{{1600, 900}, {344.0, 194.0}, 39, true, true, false},
    ScreenCase{{1600, 901}, {344.0, 194.0}, 39, true, false, false},
    ScreenCase{{1200, 901}, {400.0, 300.0}, 50, false, false, true},
    ScreenCase{{1340, 1000}, {400.0, 300.0}, 50, false, false, true},
    ScreenCase{{1341, 1000}, {400.0, 300.0}, 50, false, false, false},
    ScreenCase{{1920, 1080}, {527.0, 296.0}, 60, false, false, false},
    ScreenCase{{2560, 1600}, {286.0, 179.0}, 34, true, false, false},
    // 42 cm is still small, 43 cm is not; half a centimetre rounds up.
    ScreenCase{{1280, 1024}, {336.0, 252.0}, 42, true, false, true},
    ScreenCase{{1280, 1024}, {344.0, 258.0}, 43, false, false, true},
    // A display that reports no physical size: diagonal 0, not small.
    ScreenCase{{1920, 1080}, {0.0, 0.0}, 0, false, false, false},
    ScreenCase{{800, 600}, {4.0, 3.0}, 1, true, true, true},
    ScreenCase{{800, 600}, {3.0, 2.0}, 0, false, true, true},
    // No pixels at all is neither square nor anything else.
    ScreenCase{{0, 0}, {0.0, 0.0}, 0, false, true, false},
    ScreenCase{{1024, 0}, {0.0, 0.0}, 0, false, true, false}));
// clang-format on

TEST(ScreenInfo, TheNoScreenDiagonalIsNotSmall)
{
    // The type is unsigned, so -1 wraps to 4294967295, far above the limit of 42; compared as a
    // signed number it would pass for small.
    EXPECT_EQ(ScreenInfo::kNoScreenDiagonal, static_cast<uint32_t>(-1));
    EXPECT_FALSE(ScreenInfo::IsSmallDiagonalCm(ScreenInfo::kNoScreenDiagonal));
    // Converting NaN to an integer is undefined in C++, so such a size has to end in the marker
    // value instead of a cast.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(ScreenInfo::DiagonalCmOf(QSizeF(nan, 100.0)), ScreenInfo::kNoScreenDiagonal);
}

// The primary screen of the test platform goes through the same rules.
TEST(ScreenInfo, ThePrimaryScreenIsMeasured)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // The pointer is dereferenced below, so the test cannot go on without a screen.
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ScreenInfo::DiagonalCm(), ScreenInfo::DiagonalCmOf(screen->physicalSize()));
    EXPECT_EQ(ScreenInfo::IsSmallDiagonal(), ScreenInfo::IsSmallDiagonalCm(ScreenInfo::DiagonalCm()));
    EXPECT_EQ(ScreenInfo::IsLowDesktop(), screen->geometry().height() <= 900);
    // geometry() is in device-independent pixels, so the ratio turns it into real ones. With 600
    // rows at ratio 2 the desktop is low, but the monitor with its 1200 rows is not.
    const int physicalHeight = static_cast<int>(std::lround(screen->geometry().height() * screen->devicePixelRatio()));
    EXPECT_EQ(ScreenInfo::IsLowPrimaryMonitor(), physicalHeight <= 900);
    EXPECT_EQ(ScreenInfo::IsSquarish(), ScreenInfo::IsSquarishSize(screen->size()));
}

} // namespace
