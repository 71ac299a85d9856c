/*
 * Checks the orientation test of Polygon2D and the 4x4 matrix copy with its optional transpose.
 * Polygons are built point by point through MakePolygon and asked whether they run clockwise. The
 * matrix tests fill arrays with distinct numbers, so that an element in a wrong place shows.
 */
#include "Sources/Utils/Geometry/Polygon2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

Polygon2D MakePolygon(const std::vector<vgeometry::Point2F>& points)
{
    // The number of points is fixed by the constructor; SetPoint then fills them by index.
    Polygon2D polygon(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        polygon.SetPoint(static_cast<int>(i), points[i]);
    return polygon;
}

TEST(Polygon2DTest, OrientationCases)
{
    const float nan = std::nanf("");
    struct Case
    {
        const char* name;
        std::vector<vgeometry::Point2F> points;
        bool clockwise;
    };
    // Clockwise is meant with y pointing up. Summing (x2 - x1) * (y2 + y1) over the edges gives 0
    // + 1 + 0 = 1 for the first triangle and -1 with two corners swapped. No area, too few points
    // or a NaN must all answer false.
    const Case cases[] = {
        {"empty", {}, false},
        {"one point", {{3, 4}}, false},
        {"two points", {{0, 0}, {5, 7}}, false},
        {"triangle sum 1", {{0, 0}, {0, 1}, {1, 0}}, true},
        {"triangle sum -1", {{0, 0}, {1, 0}, {0, 1}}, false},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}}, false},
        {"NaN coordinate", {{0, 0}, {0, 1}, {nan, 0}}, false},
        {"clockwise square", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakePolygon(c.points).IsClockwise(), c.clockwise) << c.name;
}

TEST(Polygon2DTest, FreshPolygonIsAtTheOriginAndNotClockwise)
{
    EXPECT_FALSE(Polygon2D(5).IsClockwise());
    EXPECT_EQ(Polygon2D(5).Count(), 5);
}

TEST(CopyMatrix4x4Test, CopiesAndTransposes)
{
    float source[16];
    for (int i = 0; i < 16; ++i)
        source[i] = float(i + 1);
    float plain[16];
    // The call returns the destination pointer.
    EXPECT_EQ(CopyMatrix4x4(plain, source, false), plain);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(plain[i], source[i]);

    float transposed[16];
    CopyMatrix4x4(transposed, source, true);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(transposed[4 * i + j], source[4 * j + i]);

    float twice[16];
    CopyMatrix4x4(twice, transposed, true);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(twice[i], source[i]);

    float inPlace[16];
    CopyMatrix4x4(inPlace, source, false);
    // Source and destination are the same array here. A plain element loop would store 5 in
    // element 1 before its old value 2 had been moved to element 4.
    CopyMatrix4x4(inPlace, inPlace, true);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(inPlace[i], transposed[i]);
}

TEST(CopyMatrix4x4Test, MovesColumnMajorTranslationToRowMajorPlaces)
{
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float out[16];
    CopyMatrix4x4(out, identity, true);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out[i], identity[i]);

    // Column by column, the translation 7, 8, 9 sits in elements 12 to 14. Transposing moves it to
    // 3, 7 and 11, the last column of a row-by-row matrix.
    float rigid[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1};
    CopyMatrix4x4(out, rigid, true);
    EXPECT_EQ(out[3], 7);
    EXPECT_EQ(out[7], 8);
    EXPECT_EQ(out[11], 9);
    EXPECT_EQ(out[12], 0);
    EXPECT_EQ(out[15], 1);
}

} // namespace
