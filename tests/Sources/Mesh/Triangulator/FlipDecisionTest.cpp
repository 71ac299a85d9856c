// The flip test decides clear cases in double; its answer must stay the one
// the float angle formula gives, above all where the quadrilateral is close
// to cocircular, at large offsets from the origin and at extreme scales.
#include "Sources/Mesh/Triangulator/DelaunayTriangulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>

using triangulator::DelaunayTriangulator;
using triangulator::Point2;

namespace {

// The flip criterion written out with the store's own float predicates.
bool FloatFormula(const DelaunayTriangulator& store, int p, int q, int a0, int a1)
{
    if (store.SinAt(a0, p, a1) < 0.0f || store.SinAt(a1, q, a0) < 0.0f)
        return false;
    const float sum = store.CosAt(p, a1, q) * store.SinAt(q, a0, p) + store.SinAt(p, a1, q) * store.CosAt(q, a0, p);
    return sum < 0.0f;
}

struct Case
{
    const char* name;
    double scale;
    double offset;
    double wobble; // relative radial perturbation off the common circle
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class FlipDecisionTest : public testing::TestWithParam<Case>
{
};

TEST_P(FlipDecisionTest, MatchesTheFloatFormula)
{
    const Case& c = GetParam();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int flips = 0, keeps = 0;
    for (int round = 0; round < 4000; ++round) {
        // Four angles in counter-clockwise order give P, A1, Q, A0 around the quadrilateral.
        double angles[4];
        for (double& angle : angles)
            angle = 6.283185307179586 * unit(random);
        std::sort(angles, angles + 4);
        std::vector<Point2> points(4);
        for (int i = 0; i < 4; ++i) {
            const double radius = c.scale * (1.0 + c.wobble * (2.0 * unit(random) - 1.0));
            points[i] = {static_cast<float>(c.offset + radius * std::cos(angles[i])),
                         static_cast<float>(c.offset + radius * std::sin(angles[i]))};
        }
        const int p = 0, a1 = 1, q = 2, a0 = 3;
        DelaunayTriangulator store(std::move(points));
        ASSERT_TRUE(store.AddTriangle(p, q, a0));
        ASSERT_TRUE(store.AddTriangle(q, p, a1));
        const int e = store.GetEdge(p, q);
        ASSERT_GE(e, 0);
        const bool expected = FloatFormula(store, p, q, a0, a1);
        ASSERT_EQ(store.ShouldFlip(e), expected) << c.name << " round " << round;
        (expected ? flips : keeps) += 1;
    }
    // Both answers occur, so neither side of the decision goes untested.
    EXPECT_GT(flips, 0);
    EXPECT_GT(keeps, 0);
}

INSTANTIATE_TEST_SUITE_P(Quadrilaterals, FlipDecisionTest,
                         testing::Values(Case{"random", 1.0, 0.0, 0.5}, Case{"near_circle", 1.0, 0.0, 1e-4},
                                         Case{"nearer_circle", 1.0, 0.0, 1e-6},
                                         Case{"float_rounding", 1.0, 0.0, 1e-8},
                                         Case{"far_from_origin", 0.01, 1000.0, 1e-5},
                                         Case{"tiny", 1e-18, 0.0, 1e-4}, Case{"huge", 1e17, 0.0, 1e-4},
                                         Case{"subnormal_squares", 1e-21, 0.0, 1e-3}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
