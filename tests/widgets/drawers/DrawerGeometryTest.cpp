#include "widgets/drawers/DrawerGeometry.h"

#include <gtest/gtest.h>

using namespace vexawidgets;

TEST(HistogramDisplayRange, IsAtMostFourTimesTheMeanOfTheSetBins)
{
    EXPECT_EQ(HistogramDisplayRange({}), std::make_pair(uint64_t{0}, uint64_t{0}));
    EXPECT_EQ(HistogramDisplayRange({0, 0, 0}), std::make_pair(uint64_t{0}, uint64_t{0}));
    // Four times the mean (80) is above the largest bin.
    EXPECT_EQ(HistogramDisplayRange({0, 10, 0, 30}), std::make_pair(uint64_t{0}, uint64_t{30}));
    std::vector<uint64_t> spike(256, 1);
    spike[200] = 10000;
    // (255 + 10000) / 256 * 4 = 160.2
    EXPECT_EQ(HistogramDisplayRange(spike), std::make_pair(uint64_t{0}, uint64_t{160}));
}

TEST(PlotGeometry, MapsTheUnitSquareOntoPixelsAndBack)
{
    EXPECT_EQ(NormalizedToPixel({0.0f, 0.0f}, 101, 51), QPointF(0, 50));
    EXPECT_EQ(NormalizedToPixel({1.0f, 1.0f}, 101, 51), QPointF(100, 0));
    const vfilter::CurvePoint back = PixelToNormalized(QPointF(25, 10), 101, 51);
    EXPECT_FLOAT_EQ(back.x, 0.25f);
    EXPECT_FLOAT_EQ(back.y, 0.8f);
    // A single pixel column or row has no extent to divide by.
    const vfilter::CurvePoint flat = PixelToNormalized(QPointF(0, 0), 1, 1);
    EXPECT_EQ(flat.x, 0.0f);
    EXPECT_EQ(flat.y, 0.0f);
}

TEST(PlotGeometry, NearestPointPrefersTheEarlierOnATie)
{
    const std::vector<QPointF> points{{0, 0}, {10, 0}, {20, 0}};
    EXPECT_EQ(NearestPoint(points, QPointF(5, 3)), 0u);
    EXPECT_EQ(NearestPoint(points, QPointF(15, 0)), 1u);
    EXPECT_EQ(NearestPoint(points, QPointF(19, 0)), 2u);
    EXPECT_EQ(NearestPoint({}, QPointF(5, 5)), 0u);

    EXPECT_TRUE(IsNearPoint(points, QPointF(10, 10), 1, 100.0));
    EXPECT_FALSE(IsNearPoint(points, QPointF(10, 11), 1, 100.0));
    EXPECT_FALSE(IsNearPoint(points, QPointF(0, 0), 3, 100.0));
    EXPECT_FALSE(IsNearPoint({}, QPointF(0, 0), 0, 100.0));
}
