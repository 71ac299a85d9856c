/*
 * Inserts closed polygons into a Delaunay triangulation whose crossed edges are split by new
 * vertices, and checks the loops returned, the mesh and the triangle marks. The order is fixed:
 * the triangles must exist, from Run or added by hand, before loops go in, and the marks are read
 * afterwards. Marks follow orientation: the region to the left of a loop's sides is marked, so a
 * counterclockwise outline and a clockwise hole leave the ring between them. Later tests cover
 * refused input and the return to the unconstrained state.
 */
#include "Sources/Mesh/Triangulator/DelaunayTriangulator.h"

#include "tests/Sources/Mesh/Triangulator/TriangulationChecks.h"

#include <gtest/gtest.h>

#include <cmath>

using triangulator::DelaunayTriangulator;
using triangulator::Point2;
using namespace trianglecheck;
using Polygons = std::vector<DelaunayTriangulator::Polygon>;
using Loops = std::vector<DelaunayTriangulator::Loop>;

namespace {

// Deleted triangles keep their slot and still count in TriangleCount, so they are filtered out
// here before the mark is read.
int MarkedCount(const DelaunayTriangulator& store)
{
    int count = 0;
    for (int t = 0; t < store.TriangleCount(); ++t)
        count += !store.IsTriangleDeleted(t) && store.GetTriangle(t).marked ? 1 : 0;
    return count;
}

// The centroid lies strictly inside a triangle with area, so it tells on which side of a loop the
// whole triangle is, provided the loop's sides are edges of the mesh.
Point2 Centroid(const DelaunayTriangulator& store, int t)
{
    Point2 c{0, 0};
    for (int k = 0; k < 3; ++k) {
        c.x += store.GetTriangleVertexPosition(t, k).x / 3.0f;
        c.y += store.GetTriangleVertexPosition(t, k).y / 3.0f;
    }
    return c;
}

// Even-odd test against a closed polygon of positions.
bool Inside(const std::vector<Point2>& polygon, const Point2& p)
{
    // Starting j at the last point closes the polygon. For the unit square and p = (0.5, 0.5),
    // only the side at x = 1 lies to the right, so one toggle gives true.
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point2& a = polygon[i];
        const Point2& b = polygon[j];
        // Comparing both ends with the same strict test counts a corner at p's height once, and
        // skips horizontal sides, so b.y - a.y is never zero in the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

} // namespace

// The base class is the conforming one; the tests use it directly.
struct SquareCase
{
    DelaunayTriangulator::Polygon polygon;
    // Live triangles expected to carry a mark after the insertion.
    int marked;
};

class SquareLoopTest : public ::testing::TestWithParam<SquareCase>
{
};

TEST_P(SquareLoopTest, ExistingSidesAddNothingAndMarkByOrientation)
{
    DelaunayTriangulator store(std::vector<Point2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    ASSERT_TRUE(store.Run());
    const int triangles = store.TriangleCount();
    Loops loops;
    ASSERT_TRUE(store.InsertConstraintLoops({GetParam().polygon}, loops));
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0], GetParam().polygon);
    EXPECT_EQ(store.VertexCount(), 4);
    EXPECT_EQ(store.TriangleCount(), triangles);
    EXPECT_EQ(MarkedCount(store), GetParam().marked);
}

// Counterclockwise, the square's two triangles lie to the left of its sides and both are marked.
// Clockwise, the left is outside the hull, so nothing is.
INSTANTIATE_TEST_SUITE_P(Orientations, SquareLoopTest,
                         ::testing::Values(SquareCase{{0, 1, 2, 3}, 2}, SquareCase{{3, 2, 1, 0}, 0}));

// Side 0-2 runs along y = 0 through vertex 1 at (1, 0). The loop gains that vertex, no new one is
// made, and the two triangles above the line are marked.
TEST(BoundaryLoopsTest, SideThroughAnExistingVertexTakesItIntoTheLoop)
{
    DelaunayTriangulator store(std::vector<Point2>{{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, -1}});
    ASSERT_TRUE(store.Run());
    Loops loops;
    ASSERT_TRUE(store.InsertConstraintLoops({{0, 2, 3}}, loops));
    EXPECT_EQ(loops[0], (DelaunayTriangulator::Loop{0, 1, 2, 3}));
    EXPECT_EQ(store.VertexCount(), 5);
    EXPECT_EQ(MarkedCount(store), 2);
}

TEST(BoundaryLoopsTest, SideCrossingOneEdgeSplitsItOnce)
{
    // Delaunay picks the short diagonal (2,1)-(2,-1); the side (0,0)-(4,0) crosses it.
    DelaunayTriangulator store(std::vector<Point2>{{0, 0}, {4, 0}, {2, 1}, {2, -1}});
    ASSERT_TRUE(store.Run());
    // Without this diagonal the side would cross nothing and the checks below would not exercise a
    // split.
    ASSERT_GE(store.GetEdge(2, 3), 0);
    Loops loops;
    ASSERT_TRUE(store.InsertConstraintLoops({{0, 1, 2}}, loops));
    ASSERT_EQ(store.VertexCount(), 5);
    // Vertices made at a crossing carry tag -1. The diagonal from (2, 1) to (2, -1) meets y = 0 at
    // (2, 0), and splitting it turns two triangles into four.
    EXPECT_EQ(store.GetVertexTag(4), -1);
    EXPECT_EQ(store.GetVertexPosition(4).x, 2.0f);
    EXPECT_EQ(store.GetVertexPosition(4).y, 0.0f);
    EXPECT_EQ(loops[0], (DelaunayTriangulator::Loop{0, 4, 1, 2}));
    EXPECT_EQ(LiveTriangleCount(store), 4);
    EXPECT_TRUE(store.IsDeadEdge(store.GetEdge(2, 3)));
    for (int t = 0; t < store.TriangleCount(); ++t) {
        if (!store.IsTriangleDeleted(t)) {
            EXPECT_EQ(store.GetTriangle(t).marked, Centroid(store, t).y > 0.0f ? 1 : 0);
        }
    }
    EXPECT_TRUE(TilesHull(store));

    // Reset must drop the crossing vertex as well as the triangles, the edges and the lists kept
    // at the input vertices.
    store.Reset();
    EXPECT_EQ(store.VertexCount(), store.InputVertexCount());
    EXPECT_EQ(store.TriangleCount(), 0);
    EXPECT_EQ(store.EdgeCount(), 0);
    EXPECT_TRUE(store.GetVertex(0).edges.Size() == 0 && store.GetVertex(0).fan.empty());
}

// A lone triangle has no neighbour across any side, so its mark cannot arrive from another
// triangle.
TEST(BoundaryLoopsTest, TriangleBoundedByItsLoopIsMarkedThroughItsVisitedSides)
{
    DelaunayTriangulator store(std::vector<Point2>{{0, 0}, {1, 0}, {0, 1}});
    ASSERT_TRUE(store.Run());
    Loops loops;
    ASSERT_TRUE(store.InsertConstraintLoops({{0, 1, 2}}, loops));
    EXPECT_EQ(store.GetTriangle(0).marked, 1);
}

TEST(BoundaryLoopsTest, OutlineWithHoleMarksOnlyTheRing)
{
    std::vector<Point2> points;
    for (int r = 0; r <= 8; ++r) {
        // The offsets, up to 0.052 in x and 0.102 in y, disturb the regular grid, whose square
        // cells would otherwise have four corners on one circle and no unique diagonal.
        for (int c = 0; c <= 8; ++c)
            points.push_back({c + 0.013f * ((r * 7 + c * 3) % 5), r + 0.017f * ((r * 3 + c * 5) % 7)});
    }
    const int outline = static_cast<int>(points.size());
    const std::vector<Point2> outer{{1.3f, 1.2f}, {7.6f, 1.4f}, {7.2f, 7.7f}, {1.1f, 6.9f}};
    const std::vector<Point2> hole{{3.4f, 3.3f}, {3.5f, 5.6f}, {5.4f, 5.5f}, {5.6f, 3.2f}}; // clockwise
    points.insert(points.end(), outer.begin(), outer.end());
    points.insert(points.end(), hole.begin(), hole.end());
    DelaunayTriangulator store(std::move(points));
    ASSERT_TRUE(store.Run());
    Loops loops;
    ASSERT_TRUE(store.InsertConstraintLoops(
        {{outline, outline + 1, outline + 2, outline + 3}, {outline + 4, outline + 5, outline + 6, outline + 7}}, loops));
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_GT(store.VertexCount(), store.InputVertexCount()) << "the sides cross grid edges";
    EXPECT_TRUE(TilesHull(store));
    int ring = 0;
    for (int t = 0; t < store.TriangleCount(); ++t) {
        if (store.IsTriangleDeleted(t))
            continue;
        const Point2 c = Centroid(store, t);
        // The expected mark comes from geometry alone, independent of how the store spreads its
        // marks.
        const bool inRing = Inside(outer, c) && !Inside(hole, c);
        EXPECT_EQ(store.GetTriangle(t).marked, inRing ? 1 : 0) << c.x << ", " << c.y;
        ring += inRing ? 1 : 0;
    }
    EXPECT_GT(ring, 40);
}

TEST(BoundaryLoopsTest, EmptyListChangesNothingAndBadIndexLeavesTheOutput)
{
    DelaunayTriangulator store(RandomPoints(50, 9));
    ASSERT_TRUE(store.Run());
    // Run leaves the marks at 0, so inverting sets them all. An empty list that still cleared or
    // refilled marks would show in the count below.
    store.InvertMarks();
    Loops loops{{7}};
    ASSERT_TRUE(store.InsertConstraintLoops({}, loops));
    EXPECT_TRUE(loops.empty());
    EXPECT_EQ(MarkedCount(store), LiveTriangleCount(store));

    loops = {{7}};
    // Index 5000 is past the 50 vertices and -1 is below them. A refused call must not touch the
    // loops the caller passed in.
    EXPECT_FALSE(store.InsertConstraintLoops({{0, 1, 5000}}, loops));
    EXPECT_EQ(loops, Loops{{7}});
    EXPECT_FALSE(store.InsertConstraintLoops({{0, -1, 2}}, loops));
}

TEST(BoundaryLoopsTest, SideToAVertexOutsideTheTriangulationFails)
{
    // Vertex 3 belongs to no triangle: the walk leaves the triangulation.
    DelaunayTriangulator store(std::vector<Point2>{{0, 0}, {1, 0}, {0, 1}, {3, 3}});
    // Adding the triangle by hand instead of calling Run leaves vertex 3 unconnected. The side
    // from 0 leaves through edge 1-2 and finds no triangle behind it.
    ASSERT_TRUE(store.AddTriangle(0, 1, 2));
    Loops loops;
    EXPECT_FALSE(store.InsertConstraintLoops({{0, 3, 1}}, loops));
    EXPECT_TRUE(loops.empty());
}

TEST(BoundaryLoopsTest, ResetAndRunAfterInsertionGiveTheOriginalTriangulation)
{
    DelaunayTriangulator store(RandomPoints(300, 4));
    ASSERT_TRUE(store.Run());
    const EdgeSet before = LiveEdges(store);
    // The extreme points in x and y make a convex quadrilateral.
    int extreme[4] = {0, 0, 0, 0}; // lowest, rightmost, highest, leftmost
    // Taken as lowest, rightmost, highest, leftmost, the points run counterclockwise, so the
    // inside of the quadrilateral gets marked.
    for (int i = 1; i < store.VertexCount(); ++i) {
        const Point2 p = store.GetVertexPosition(i);
        if (p.y < store.GetVertexPosition(extreme[0]).y)
            extreme[0] = i;
        if (p.x > store.GetVertexPosition(extreme[1]).x)
            extreme[1] = i;
        if (p.y > store.GetVertexPosition(extreme[2]).y)
            extreme[2] = i;
        if (p.x < store.GetVertexPosition(extreme[3]).x)
            extreme[3] = i;
    }
    Loops loops;
    ASSERT_TRUE(store.InsertConstraintLoops({{extreme[0], extreme[1], extreme[2], extreme[3]}}, loops));
    EXPECT_GT(MarkedCount(store), 0);
    // Run is called without Reset, so it has to discard crossing vertices, split edges and marks
    // by itself.
    ASSERT_TRUE(store.Run());
    EXPECT_EQ(store.VertexCount(), 300);
    EXPECT_EQ(LiveEdges(store), before);
    EXPECT_EQ(MarkedCount(store), 0);
}
