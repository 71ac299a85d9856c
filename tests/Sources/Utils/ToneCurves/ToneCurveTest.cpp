/*
 * Checks EvaluateCurve on the default curve, on short hand-made point lists and on points holding
 * NaN or infinity. Together the tests fix the results for empty lists, for positions outside the
 * curve and for unusable input.
 */
#include "Sources/Utils/ToneCurves/ToneCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using vfilter::CurvePoint;
using vfilter::EvaluateCurve;

TEST(ToneCurveTest, DefaultCurveIsTheIdentityAndClampsOutside)
{
    const auto points = vfilter::MakeDefaultCurvePoints();
    ASSERT_EQ(points.size(), 4u);
    // Inside the curve y equals x; positions beyond either end take the end value, 0 or 1.
    EXPECT_FLOAT_EQ(EvaluateCurve(points, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(EvaluateCurve(points, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(EvaluateCurve(points, 2.0f), 1.0f);
}

TEST(ToneCurveTest, EvaluatesTheHermiteSegments)
{
    struct Case { const char* name; std::vector<CurvePoint> points; float x; float y; };
    // The steep line gives 0.2 + 0.8 * 0.5 = 0.6 halfway. The peak gives 0.625 at 0.25, not the
    // 0.5 of a straight line: this fits a slope of 2 at the end and 0 at the peak, as 0.5 + 0.5 *
    // (2 - 0) / 8 = 0.625.
    const std::vector<Case> cases = {
        {"no points", {}, 0.3f, 0.0f},
        {"one point", {{0.4f, 0.7f}}, 0.9f, 0.7f},
        {"two points make a line", {{0.0f, 0.0f}, {1.0f, 1.0f}}, 0.3f, 0.3f},
        {"two points make a line, steep", {{0.0f, 0.2f}, {0.5f, 1.0f}}, 0.25f, 0.6f},
        {"peak, first segment", {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}, 0.25f, 0.625f},
        {"peak, second segment", {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}, 0.75f, 0.625f},
        {"at an inner point", {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}, 0.5f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EvaluateCurve(c.points, c.x), c.y, 1e-6f) << c.name;
}

TEST(ToneCurveTest, PointsThatAreNoNumbersAreRefused)
{
    // Found by fuzzing: (NaN, 0) and (1, 1) as little-endian float pairs;
    // evaluation read the point before the first.
    std::ifstream in(std::string(VELMORA_TEST_DATA_DIR) + "/Sources/Utils/ToneCurves/tone-curve-nan-first-point.bin",
                     std::ios::binary);
    float values[4] = {};
    ASSERT_TRUE(in.read(reinterpret_cast<char*>(values), sizeof values));
    const std::vector<CurvePoint> fuzzed{{values[0], values[1]}, {values[2], values[3]}};
    // Proves that the data file still holds the NaN this case depends on.
    ASSERT_TRUE(std::isnan(fuzzed[0].x));
    const float inf = std::numeric_limits<float>::infinity();
    // One coordinate that is not finite, in x or y, refuses the whole curve: the result is 0 even
    // at positions near its sound points.
    for (const auto& points : {fuzzed, std::vector<CurvePoint>{{0, 0}, {0.5f, inf}, {1, 1}},
                               std::vector<CurvePoint>{{0, 0}, {-inf, 0.5f}, {1, 1}}}) {
        // The positions lie before, on, between and after the points, so each way through the
        // lookup is tried.
        for (float x : {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 2.0f})
            EXPECT_EQ(EvaluateCurve(points, x), 0.0f) << x;
    }
    // A NaN position on a sound curve gives NaN, never a read before the
    // first point.
    EXPECT_TRUE(std::isnan(EvaluateCurve(vfilter::MakeDefaultCurvePoints(), std::nanf(""))));
}
