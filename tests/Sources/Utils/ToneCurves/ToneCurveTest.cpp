#include "Sources/Utils/ToneCurves/ToneCurve.h"

#include <gtest/gtest.h>

using vfilter::CurvePoint;
using vfilter::EvaluateCurve;

TEST(ToneCurveTest, DefaultCurveIsTheIdentityAndClampsOutside)
{
    const auto points = vfilter::MakeDefaultCurvePoints();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_FLOAT_EQ(EvaluateCurve(points, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(EvaluateCurve(points, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(EvaluateCurve(points, 2.0f), 1.0f);
}

TEST(ToneCurveTest, EvaluatesTheHermiteSegments)
{
    struct Case { const char* name; std::vector<CurvePoint> points; float x; float y; };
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
