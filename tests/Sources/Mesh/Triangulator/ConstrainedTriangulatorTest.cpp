/*
 * Tests the triangulator that forces polygon sides in as constrained edges without adding
 * vertices, unlike its base class, which splits what a side crosses. Small hand-made meshes pin
 * down the loops, constraint bits, marks and failures. Larger random ones are compared with CGAL's
 * constrained triangulation, by vertex index, and with the store's own result on one thread. In
 * these, ring-shaped polygons are appended to the points first, then the store is built and run,
 * and only then are the loops inserted and the marks read.
 */
#include "Sources/Mesh/Triangulator/ConstrainedDelaunayTriangulator.h"

#include "tests/Sources/Mesh/Triangulator/TriangulationChecks.h"

#include <CGAL/Constrained_triangulation_face_base_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>

#include <gtest/gtest.h>

#include <cmath>
#include <list>

using triangulator::ConstrainedDelaunayTriangulator;
using triangulator::DelaunayTriangulator;
using triangulator::Point2;
using namespace trianglecheck;
using Loops = std::vector<DelaunayTriangulator::Loop>;

namespace {

// Builds the store from vertex records instead of bare points so that each carries a tag of its
// own: with the default base, vertex 4 has tag 104. A test can thus see that input tags survive
// the run and the insertion.
ConstrainedDelaunayTriangulator Constrained(const std::vector<Point2>& points, int tagBase = 100)
{
    std::vector<DelaunayTriangulator::Vertex> vertices(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        vertices[i].x = points[i].x;
        vertices[i].y = points[i].y;
        vertices[i].tag = tagBase + static_cast<int>(i);
    }
    return ConstrainedDelaunayTriangulator(std::move(vertices));
}

// The conditional operator binds more loosely than &&, so this adds 1 for a triangle that is both
// live and marked, and 0 otherwise.
int MarkedCount(const DelaunayTriangulator& store)
{
    int count = 0;
    for (int t = 0; t < store.TriangleCount(); ++t)
        count += !store.IsTriangleDeleted(t) && store.GetTriangle(t).marked ? 1 : 0;
    return count;
}

// The long thin diamond: Delaunay joins (2,1)-(2,-1), the side (0,0)-(4,0) crosses it.
const std::vector<Point2> kDiamond{{0, 0}, {4, 0}, {2, 1}, {2, -1}};

} // namespace

TEST(ConstrainedTriangulatorTest, SidesOnExistingEdgesOnlyGetTheirBits)
{
    // The fifth point lies inside the circle through the four corners, so Delaunay joins it to all
    // of them. That gives four triangles, with the square's sides as the hull.
    ConstrainedDelaunayTriangulator store = Constrained({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.4f}});
    ASSERT_TRUE(store.Run());
    const int triangles = store.TriangleCount();
    Loops loops;
    ASSERT_TRUE(store.InsertConstraintLoops({{0, 1, 2, 3}}, loops));
    EXPECT_EQ(loops[0], (DelaunayTriangulator::Loop{0, 1, 2, 3}));
    EXPECT_EQ(store.TriangleCount(), triangles);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(store.IsConstrained(store.GetEdge(i, (i + 1) % 4)));
    // Edge 0-4 is a spoke inside the loop: it must stay free, as only the loop's own sides are
    // constrained.
    EXPECT_FALSE(store.IsConstrained(store.GetEdge(0, 4)));
    EXPECT_EQ(MarkedCount(store), 4);
    EXPECT_EQ(store.GetVertexTag(4), 104);

    ConstrainedDelaunayTriangulator clockwise = Constrained({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.4f}});
    ASSERT_TRUE(clockwise.Run());
    ASSERT_TRUE(clockwise.InsertConstraintLoops({{3, 2, 1, 0}}, loops));
    EXPECT_EQ(MarkedCount(clockwise), 0);
}

// Vertex 1 lies exactly on side 0-2, so the side cannot be one edge. Both halves need the
// constraint bit, or one of them could still be flipped away.
TEST(ConstrainedTriangulatorTest, SideThroughAVertexIsTwoConstrainedEdges)
{
    ConstrainedDelaunayTriangulator store = Constrained({{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, -1}});
    ASSERT_TRUE(store.Run());
    Loops loops;
    ASSERT_TRUE(store.InsertConstraintLoops({{0, 2, 3}}, loops));
    EXPECT_EQ(loops[0], (DelaunayTriangulator::Loop{0, 1, 2, 3}));
    EXPECT_EQ(store.VertexCount(), 5);
    EXPECT_TRUE(store.IsConstrained(store.GetEdge(0, 1)));
    EXPECT_TRUE(store.IsConstrained(store.GetEdge(1, 2)));
}

TEST(ConstrainedTriangulatorTest, CrossingSideIsForcedInAndNeverFlipped)
{
    ConstrainedDelaunayTriangulator store = Constrained(kDiamond);
    ASSERT_TRUE(store.Run());
    // The index is kept from before the insertion, because afterwards this edge is dead and is
    // checked by its old index.
    const int crossed = store.GetEdge(2, 3);
    ASSERT_GE(crossed, 0);
    Loops loops;
    ASSERT_TRUE(store.InsertConstraintLoops({{0, 1, 2}}, loops));
    EXPECT_EQ(loops[0], (DelaunayTriangulator::Loop{0, 1, 2}));
    EXPECT_EQ(store.VertexCount(), 4) << "no crossing vertex";
    EXPECT_TRUE(store.IsDeadEdge(crossed));
    const int side = store.GetEdge(0, 1);
    ASSERT_GE(side, 0);
    EXPECT_TRUE(store.IsConstrained(side));
    // The constraint overrides the geometry. The angles opposite the side, at (2, 1) and (2, -1),
    // are about 127 degrees each, 254 together, so the base class's test, called explicitly below,
    // still asks for the flip.
    EXPECT_FALSE(store.ShouldFlip(side));
    EXPECT_TRUE(store.DelaunayTriangulator::ShouldFlip(side)) << "its opposite angles exceed 180 degrees";
    EXPECT_FALSE(store.CheckDelaunay());
    // Forcing the side swaps one diagonal of the diamond for the other, so the count stays at two,
    // and only the triangle above the side is marked.
    EXPECT_EQ(LiveTriangleCount(store), 2);
    EXPECT_TRUE(TilesHull(store));
    EXPECT_EQ(MarkedCount(store), 1);

    // A repeated entry is skipped; Reset and Run bring the Delaunay edge back.
    ASSERT_TRUE(store.InsertConstraintLoops({{0, 0, 1, 2, 2}}, loops));
    EXPECT_EQ(loops[0], (DelaunayTriangulator::Loop{0, 1, 2}));
    ASSERT_TRUE(store.Run());
    // Constraint bits must not outlive a new run. A leftover bit would keep an edge from flipping
    // and the result would differ from CGAL's plain Delaunay edges.
    for (int e = 0; e < store.EdgeCount(); ++e)
        EXPECT_FALSE(store.IsConstrained(e));
    EXPECT_EQ(LiveEdges(store), CgalDelaunayEdges(store));
}

TEST(ConstrainedTriangulatorTest, SideAcrossManyEdgesRefillsBothCavities)
{
    std::vector<Point2> points{{0, 0}, {10, 0.5f}};
    // The upper points lie between y = 0.6 and 0.81, the lower ones between -0.72 and -0.5, while
    // the side climbs from 0 to 0.5. It therefore passes between the rows without touching a
    // vertex, and the path stays {0, 1}.
    for (int i = 1; i < 10; ++i) {
        points.push_back({float(i) + 0.1f * (i % 3), 0.6f + 0.07f * (i % 4)});
        points.push_back({float(i) - 0.05f * (i % 2), -0.5f - 0.11f * (i % 3)});
    }
    ConstrainedDelaunayTriangulator store = Constrained(points);
    ASSERT_TRUE(store.Run());
    std::vector<int> path;
    ASSERT_TRUE(store.InsertSegment(0, 1, path));
    EXPECT_EQ(path, (std::vector<int>{0, 1}));
    EXPECT_TRUE(store.IsConstrained(store.GetEdge(0, 1)));
    EXPECT_TRUE(TilesHull(store));
    // Everything but the forced side is Delaunay.
    for (int e = 0; e < store.EdgeCount(); ++e) {
        // The forced side is left out here. Any other edge that still wants a flip would mean that
        // the areas emptied on either side were refilled without restoring the Delaunay property.
        if (e != store.GetEdge(0, 1)) {
            EXPECT_FALSE(store.ShouldFlip(e)) << e;
        }
    }
}

TEST(ConstrainedTriangulatorTest, BadPolygonsFailAndLeaveTheOutput)
{
    ConstrainedDelaunayTriangulator store = Constrained(kDiamond);
    ASSERT_TRUE(store.Run());
    Loops loops{{9}};
    // Index 4 is one past the last of the diamond's four vertices. The next call passes a list
    // with one empty polygon, which is refused, whereas the empty list further down is valid and
    // clears the output.
    EXPECT_FALSE(store.InsertConstraintLoops({{0, 1, 4}}, loops));
    EXPECT_FALSE(store.InsertConstraintLoops({{}}, loops));
    EXPECT_EQ(loops, Loops{{9}});
    ASSERT_TRUE(store.InsertConstraintLoops({}, loops));
    EXPECT_TRUE(loops.empty());
}

TEST(ConstrainedTriangulatorTest, WalksThatCannotGoOnFail)
{
    // Vertex 3 belongs to no triangle; 4 lies behind the triangle's far side.
    ConstrainedDelaunayTriangulator store = Constrained({{0, 0}, {1, 0}, {0, 1}, {-3, -3}, {3, 3}});
    ASSERT_TRUE(store.AddTriangle(0, 1, 2));
    std::vector<int> path;
    // The two walks fail at different points. Vertex 3 lies behind vertex 0, outside the
    // triangle's corner there, so no triangle leads towards it. The way to vertex 4 crosses edge
    // 1-2 and then has no next triangle.
    EXPECT_FALSE(store.InsertSegment(0, 3, path));
    EXPECT_FALSE(store.InsertSegment(0, 4, path));
    Loops loops;
    EXPECT_FALSE(store.InsertConstraintLoops({{0, 4, 1}}, loops));
    EXPECT_TRUE(loops.empty());
}

// ---- against CGAL's constrained triangulation --------------------------------

namespace {

struct FaceInfo
{
    // -1 means not reached yet. In C++ -1 % 2 is -1, so such a face does not count as being in the
    // domain.
    int nesting = -1;
    bool InDomain() const { return nesting % 2 == 1; }
};

using CdtVertex = CGAL::Triangulation_vertex_base_with_info_2<int, Kernel>;
using CdtFaceInfo = CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel>;
using CdtFace = CGAL::Constrained_triangulation_face_base_2<Kernel, CdtFaceInfo>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, CGAL::Triangulation_data_structure_2<CdtVertex, CdtFace>,
                                                        CGAL::No_constraint_intersection_tag>;

// The nesting-level marking of CGAL's polygon-triangulation example: faces an
// odd number of constraints away from the outside are in the domain.
void MarkDomains(Cdt& cdt)
{
    // All faces are reset, the infinite ones included, because the first flood starts from an
    // infinite face and skips whatever already has a level.
    for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f)
        f->info().nesting = -1;
    // Constrained edges met by a flood whose far face had no level yet; they are the seeds for the
    // next level.
    std::list<Cdt::Edge> border;
    auto flood = [&](Cdt::Face_handle start, int level) {
        std::list<Cdt::Face_handle> queue{start};
        while (!queue.empty()) {
            Cdt::Face_handle f = queue.front();
            queue.pop_front();
            // A face can be queued by several neighbours before its turn comes, so the level is
            // checked again here.
            if (f->info().nesting != -1)
                continue;
            f->info().nesting = level;
            for (int i = 0; i < 3; ++i) {
                Cdt::Face_handle n = f->neighbor(i);
                if (n->info().nesting == -1)
                    (cdt.is_constrained(Cdt::Edge(f, i)) ? border.push_back(Cdt::Edge(f, i)) : queue.push_back(n));
            }
        }
    };
    // The outside gets level 0. Crossing the outline gives 1, in the domain, and crossing the
    // hole's boundary from there gives 2, out of it again.
    flood(cdt.infinite_face(), 0);
    while (!border.empty()) {
        Cdt::Edge e = border.front();
        border.pop_front();
        Cdt::Face_handle n = e.first->neighbor(e.second);
        // A region is usually bordered by many constrained edges. The first one floods it and the
        // rest find it already numbered.
        if (n->info().nesting == -1)
            flood(n, e.first->info().nesting + 1);
    }
}

// The radius swings five times around the ring, between radius * (1 - wobble) and radius * (1 +
// wobble): 680 to 920 for 800 and 0.15. Clockwise negates the angle, which runs the same curve
// backwards. The last point stops short of the first, so the ring closes without a duplicate.
std::vector<Point2> Ring(int count, float radius, float wobble, float cx, float cy, bool clockwise)
{
    std::vector<Point2> ring;
    for (int i = 0; i < count; ++i) {
        const float angle = (clockwise ? -1.0f : 1.0f) * 6.2831853f * float(i) / float(count);
        const float r = radius * (1.0f + wobble * std::sin(5.0f * angle + 0.3f));
        ring.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return ring;
}

} // namespace

TEST(ConstrainedTriangulatorTest, OutlineWithHoleMatchesCgalEdgesAndDomain)
{
    std::vector<Point2> points = RandomPoints(3000, 21);
    const int outlineStart = static_cast<int>(points.size());
    const std::vector<Point2> outline = Ring(60, 800.0f, 0.15f, 0.0f, 0.0f, false);
    points.insert(points.end(), outline.begin(), outline.end());
    const int holeStart = static_cast<int>(points.size());
    const std::vector<Point2> hole = Ring(24, 250.0f, 0.2f, 60.0f, -40.0f, true);
    points.insert(points.end(), hole.begin(), hole.end());

    DelaunayTriangulator::Polygon outer, inner;
    for (int i = 0; i < 60; ++i)
        outer.push_back(outlineStart + i);
    for (int i = 0; i < 24; ++i)
        inner.push_back(holeStart + i);

    ConstrainedDelaunayTriangulator store = Constrained(points);
    ASSERT_TRUE(store.Run());
    Loops loops;
    ASSERT_TRUE(store.InsertConstraintLoops({outer, inner}, loops));
    EXPECT_EQ(store.VertexCount(), static_cast<int>(points.size()));
    EXPECT_TRUE(TilesHull(store));

    Cdt cdt;
    std::vector<Cdt::Vertex_handle> handles;
    for (size_t i = 0; i < points.size(); ++i) {
        handles.push_back(cdt.insert(Kernel::Point_2(points[i].x, points[i].y)));
        // The input index travels with the CGAL vertex, as it is the only name for a vertex that
        // both triangulations share.
        handles.back()->info() = static_cast<int>(i);
    }
    for (const auto* polygon : {&outer, &inner}) {
        for (size_t i = 0; i < polygon->size(); ++i)
            cdt.insert_constraint(handles[(*polygon)[i]], handles[(*polygon)[(i + 1) % polygon->size()]]);
    }
    // Has to wait until all constraints are in, since the floods stop at constrained edges.
    MarkDomains(cdt);

    EdgeSet cgalEdges;
    // Keyed by sorted corners, because the two triangulations may list a triangle's corners from a
    // different start.
    std::map<std::vector<int>, bool> cgalDomain;
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
        std::vector<int> corners{f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()};
        for (int k = 0; k < 3; ++k)
            cgalEdges.insert(Sorted(corners[k], corners[(k + 1) % 3]));
        std::sort(corners.begin(), corners.end());
        cgalDomain[corners] = f->info().InDomain();
    }
    EXPECT_EQ(LiveEdges(store), cgalEdges);
    int compared = 0, inDomain = 0;
    for (int t = 0; t < store.TriangleCount(); ++t) {
        if (store.IsTriangleDeleted(t))
            continue;
        std::vector<int> corners{store.GetTriangleVertex(t, 0), store.GetTriangleVertex(t, 1), store.GetTriangleVertex(t, 2)};
        std::sort(corners.begin(), corners.end());
        const auto found = cgalDomain.find(corners);
        // Stops the test before the iterator is dereferenced if CGAL has no such triangle.
        ASSERT_NE(found, cgalDomain.end());
        EXPECT_EQ(store.GetTriangle(t).marked != 0, found->second);
        ++compared;
        inDomain += found->second ? 1 : 0;
    }
    // Each live triangle was found in CGAL's set, and equal counts rule out CGAL triangles that
    // the store lacks. The lower bound after it keeps an empty domain from passing.
    EXPECT_EQ(compared, static_cast<int>(cgalDomain.size()));
    EXPECT_GT(inDomain, 1000);
}

TEST(ConstrainedTriangulatorTest, LoopsAfterARunOnManyThreadsGiveTheSameRecords)
{
    // Enough points for construction parts: their edges must get constraint bits too.
    std::vector<Point2> points = RandomPoints(40000, 22);
    DelaunayTriangulator::Polygon outer, inner;
    for (const Point2& p : Ring(300, 800.0f, 0.15f, 0.0f, 0.0f, false)) {
        // The index is taken before the point is appended, so it is the position the point is
        // about to get.
        outer.push_back(static_cast<int>(points.size()));
        points.push_back(p);
    }
    for (const Point2& p : Ring(100, 250.0f, 0.2f, 60.0f, -40.0f, true)) {
        inner.push_back(static_cast<int>(points.size()));
        points.push_back(p);
    }
    std::vector<int> oneByOne;
    // One thread has to come first, as its records are the reference for the run on four.
    for (unsigned threads : {1u, 4u}) {
        ConstrainedDelaunayTriangulator store = Constrained(points);
        store.SetConstructionThreads(threads);
        ASSERT_TRUE(store.Run());
        Loops loops;
        ASSERT_TRUE(store.InsertConstraintLoops({outer, inner}, loops));
        std::vector<int> records = StoreRecords(store);
        int constrained = 0;
        // The constraint bits are appended to the records so that they are compared between the
        // runs too.
        for (int e = 0; e < store.EdgeCount(); ++e) {
            records.push_back(store.IsConstrained(e));
            constrained += store.IsConstrained(e) ? 1 : 0;
        }
        // The rings have 300 + 100 sides, each at least one constrained edge; a side that passes
        // through a vertex would add more.
        EXPECT_GE(constrained, 400);
        if (threads == 1)
            oneByOne = records;
        else
            EXPECT_TRUE(records == oneByOne);
    }
}

TEST(ConstrainedTriangulatorTest, FillStopsAtTrianglesThatAlreadyCarryItsMark)
{
    // The outline again on its own: its ring already carries 1 from the
    // first insertion, so the fill stops there and never reaches the hole.
    // A fill that walked on through marked triangles would mark the hole.
    std::vector<Point2> points = RandomPoints(20000, 23);
    DelaunayTriangulator::Polygon outer, inner;
    for (const Point2& p : Ring(200, 800.0f, 0.15f, 0.0f, 0.0f, false)) {
        outer.push_back(static_cast<int>(points.size()));
        points.push_back(p);
    }
    for (const Point2& p : Ring(80, 250.0f, 0.2f, 60.0f, -40.0f, true)) {
        inner.push_back(static_cast<int>(points.size()));
        points.push_back(p);
    }
    ConstrainedDelaunayTriangulator store = Constrained(points);
    ASSERT_TRUE(store.Run());
    Loops loops;
    ASSERT_TRUE(store.InsertConstraintLoops({outer, inner}, loops));
    std::vector<int> marks;
    for (int t = 0; t < store.TriangleCount(); ++t)
        marks.push_back(store.GetTriangle(t).marked);
    const int ring = MarkedCount(store);
    ASSERT_GT(ring, 5000);

    ASSERT_TRUE(store.InsertConstraintLoops({outer}, loops));
    // The marks are compared slot by slot, which is only meaningful if the second insertion
    // created no triangles.
    ASSERT_EQ(store.TriangleCount(), static_cast<int>(marks.size()));
    for (int t = 0; t < store.TriangleCount(); ++t)
        ASSERT_EQ(store.GetTriangle(t).marked, marks[static_cast<size_t>(t)]) << t;

    // On unmarked triangles the same outline does fill the hole.
    ConstrainedDelaunayTriangulator fresh = Constrained(points);
    ASSERT_TRUE(fresh.Run());
    ASSERT_TRUE(fresh.InsertConstraintLoops({outer}, loops));
    // The margin shows that the hole's triangles really were added, so the outline alone is able
    // to fill it and the unchanged marks above are due to the stop.
    EXPECT_GT(MarkedCount(fresh), ring + 500);
}

TEST(ConstrainedTriangulatorTest, RegionMarksOnManyThreadsEqualTheOneThreadMarks)
{
    // Regions of tens of thousands of triangles, so the fill goes past its
    // one-thread start; an island inside the hole and the outline once more
    // make fills that stop at triangles already carrying their mark. A fill
    // thread that lost part of the front, or crossed a marked triangle,
    // would leave a different mark somewhere.
    std::vector<Point2> points = RandomPoints(40000, 24);
    // Appends to the shared points and returns their indices, so the order of the calls fixes the
    // numbering: the outline starts at 40000, the hole at 40300, the island at 40420. The stores
    // must be built after the last call.
    auto ring = [&points](int count, float radius, float cx, float cy, bool clockwise) {
        DelaunayTriangulator::Polygon polygon;
        for (const Point2& p : Ring(count, radius, 0.15f, cx, cy, clockwise)) {
            polygon.push_back(static_cast<int>(points.size()));
            points.push_back(p);
        }
        return polygon;
    };
    const DelaunayTriangulator::Polygon outer = ring(300, 800.0f, 0.0f, 0.0f, false);
    const DelaunayTriangulator::Polygon hole = ring(120, 400.0f, 50.0f, -30.0f, true);
    const DelaunayTriangulator::Polygon island = ring(40, 120.0f, 60.0f, -20.0f, false);
    const std::vector<std::vector<DelaunayTriangulator::Polygon>> rounds{{outer, hole, island}, {outer}};

    ConstrainedDelaunayTriangulator constrainedRun = Constrained(points);
    // Both stores are triangulated once, on one thread, and copied for each thread count below.
    // Any difference between the records can then come only from inserting the loops.
    constrainedRun.SetConstructionThreads(1);
    ASSERT_TRUE(constrainedRun.Run());
    std::vector<Point2> conformingPoints = points;
    DelaunayTriangulator conformingRun(std::move(conformingPoints));
    conformingRun.SetConstructionThreads(1);
    ASSERT_TRUE(conformingRun.Run());

    std::vector<int> constrainedOnOne, conformingOnOne;
    for (unsigned threads : {1u, 2u, 8u}) {
        SCOPED_TRACE(threads);
        ConstrainedDelaunayTriangulator constrained = constrainedRun;
        DelaunayTriangulator conforming = conformingRun;
        constrained.SetConstructionThreads(threads);
        conforming.SetConstructionThreads(threads);
        for (const auto& polygons : rounds) {
            Loops loops;
            ASSERT_TRUE(constrained.InsertConstraintLoops(polygons, loops));
            // Compares addresses to recognise the first round, which works because the loop
            // variable is a reference; a copy would never match. The conforming store thus gets
            // the first round only.
            if (&polygons == &rounds.front()) {
                ASSERT_TRUE(conforming.InsertConstraintLoops(polygons, loops));
            }
        }
        // Large minimum counts make sure that the comparison covers big filled regions and not two
        // equally empty results.
        EXPECT_GT(MarkedCount(constrained), 20000);
        EXPECT_GT(MarkedCount(conforming), 20000);
        std::vector<int> constrainedRecords = StoreRecords(constrained);
        for (int e = 0; e < constrained.EdgeCount(); ++e)
            constrainedRecords.push_back(constrained.IsConstrained(e));
        const std::vector<int> conformingRecords = StoreRecords(conforming);
        if (threads == 1) {
            constrainedOnOne = constrainedRecords;
            conformingOnOne = conformingRecords;
            continue;
        }
        EXPECT_TRUE(constrainedRecords == constrainedOnOne);
        EXPECT_TRUE(conformingRecords == conformingOnOne);
    }
}
