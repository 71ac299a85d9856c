/*
 * Checks, from a table of cases, where two infinite lines meet, each line being given by two
 * points, and checks the sign and size of the 2D cross product. Each pair of lines is asked in
 * both directions and must give the same answer.
 */
#include "Sources/Utils/Geometry/Line2D.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using glm::vec2;

TEST(Line2D, IntersectsInfiniteLines)
{
    struct Case
    {
        std::string name;
        vec2 a, b, p, q;
        bool present;
        vec2 expected;
    };
    // In the oblique case y = x meets x + y = 2 at (1, 1). Coincident lines share every point, yet
    // count as having no meeting point, as do lines whose two points are equal.
    const Case cases[] = {
        {"crossing segments", {0, 0}, {2, 0}, {1, -1}, {1, 1}, true, {1, 0}},
        {"beyond both segments", {0, 0}, {1, 0}, {5, -1}, {5, 1}, true, {5, 0}},
        {"oblique", {0, 0}, {1, 1}, {0, 2}, {2, 0}, true, {1, 1}},
        {"parallel", {0, 0}, {1, 1}, {0, 1}, {1, 2}, false, {0, 0}},
        {"coincident", {0, 0}, {1, 1}, {2, 2}, {3, 3}, false, {0, 0}},
        {"degenerate first", {1, 1}, {1, 1}, {0, 0}, {0, 5}, false, {0, 0}},
        {"degenerate other", {0, 0}, {1, 0}, {3, 3}, {3, 3}, false, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<vgeom2d::ILine> line = vgeom2d::MakeLine(c.a, c.b);
        const vgeom2d::Line other(c.p, c.q);
        EXPECT_EQ(line->First(), c.a);
        EXPECT_EQ(line->Second(), c.b);
        const vgeom2d::OptionalPoint hit = line->Intersect(other);
        EXPECT_EQ(hit.present, c.present);
        // Without a meeting point the expected value is (0, 0), so the point must be zeroed and
        // not left unset.
        EXPECT_NEAR(hit.point.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(hit.point.y, c.expected.y, 1e-6f);
        // The meeting point does not depend on which line asks.
        const vgeom2d::OptionalPoint back = other.Intersect(*line);
        EXPECT_EQ(back.present, c.present);
        EXPECT_NEAR(back.point.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(back.point.y, c.expected.y, 1e-6f);
    }
}

TEST(Line2D, CrossIsTheSignedArea)
{
    EXPECT_EQ(vgeom2d::Cross({1, 0}, {0, 1}), 1.0f);
    EXPECT_EQ(vgeom2d::Cross({0, 1}, {1, 0}), -1.0f);
    EXPECT_EQ(vgeom2d::Cross({2, 3}, {4, 6}), 0.0f);
    // 2 * 5 - 3 * (-1) = 13.
    EXPECT_EQ(vgeom2d::Cross({2, 3}, {-1, 5}), 13.0f);
}

} // namespace
