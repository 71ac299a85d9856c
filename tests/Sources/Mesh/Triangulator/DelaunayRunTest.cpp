/*
 * Checks the Delaunay construction on hand-made point sets, random clouds, regular grids and a
 * projected mesh. Triangles are judged by structure (TilesHull, CheckDelaunay), by their edge set
 * against CGAL's, and by the store's full records against a one-thread run or a pinned hash. An
 * edge set ignores order and numbering, so it suits inputs with a single Delaunay triangulation;
 * the record comparison is strict about order. A test gives its points to a new triangulator, sets
 * the thread count before Run where that matters, and reads triangles only once Run has returned
 * true.
 */
#include "Sources/Mesh/Triangulator/ConstrainedDelaunayTriangulator.h"
#include "Sources/Mesh/Triangulator/DelaunayTriangulator.h"

#include "tests/Sources/Mesh/CgalDemoData.h"
#include "tests/Sources/Mesh/Triangulator/TriangulationChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>

using triangulator::ConstrainedDelaunayTriangulator;
using triangulator::DelaunayTriangulator;
using triangulator::Point2;
using namespace trianglecheck;

namespace {

struct RunCase
{
    const char* name;
    std::vector<Point2> points;
    int triangles; // -1: as many as CGAL makes
    EdgeSet mustHave; // edges by input index
};

// gtest finds this overload by argument-dependent lookup, so it has to stay in the namespace of
// RunCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const RunCase& c, std::ostream* out)
{
    *out << c.name;
}

// Row by row, so point (r, c) has index r * columns + c. The offsets are fixed, not random: with
// jitter 0.05, r = 1 and c = 2 give x = 2 + 0.05 * (13 % 5) = 2.15 and y = 1 + 0.05 * (25 % 7) =
// 1.2. Without jitter each cell would be a square with two equally valid diagonals.
std::vector<Point2> Grid(int columns, int rows, float jitter)
{
    std::vector<Point2> points;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            points.push_back({c + jitter * ((r * 7 + c * 3) % 5), r + jitter * ((r * 3 + c * 11) % 7)});
    }
    return points;
}

} // namespace

class RunCaseTest : public ::testing::TestWithParam<RunCase>
{
};

TEST_P(RunCaseTest, BuildsTheExpectedTriangles)
{
    const RunCase& c = GetParam();
    std::vector<Point2> points = c.points;
    DelaunayTriangulator store(std::move(points));
    // Run has to succeed for the inputs with no triangle too: none, one, two or only collinear
    // points are valid input, not a failure.
    ASSERT_TRUE(store.Run());
    if (c.triangles >= 0) {
        EXPECT_EQ(LiveTriangleCount(store), c.triangles);
    }
    const EdgeSet edges = LiveEdges(store);
    for (const auto& edge : c.mustHave)
        EXPECT_TRUE(edges.count(edge)) << edge.first << "-" << edge.second;
    // The count -1 passes this test as well, so the grids are checked in full; only the cases
    // without a triangle, which have no hull to tile, are left out.
    if (c.triangles != 0) {
        EXPECT_TRUE(TilesHull(store));
        EXPECT_TRUE(store.CheckDelaunay());
        EXPECT_EQ(edges, CgalDelaunayEdges(store));
    }
}

// The counts follow 2n - 2 - h for n points with h on the hull's boundary, collinear ones
// included: inner_point has 8 - 2 - 3 = 3, three_collinear_on_hull 8 - 2 - 4 = 2, and the
// five-point case 10 - 2 - 4 = 4. unit_square is a tie between two diagonals, and the case fixes
// 1-3.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunCaseTest,
    ::testing::Values(
        RunCase{"none", {}, 0, {}}, RunCase{"one", {{1, 1}}, 0, {}}, RunCase{"two", {{0, 0}, {1, 1}}, 0, {}},
        RunCase{"three_collinear", {{0, 0}, {1, 1}, {2, 2}}, 0, {}},
        RunCase{"three_clockwise", {{0, 0}, {0, 1}, {1, 0}}, 1, {{0, 1}, {1, 2}, {0, 2}}},
        RunCase{"unit_square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2, {{1, 3}}},
        RunCase{"inner_point", {{0, 0}, {4, 0}, {0, 4}, {1, 1}}, 3, {{0, 3}, {1, 3}, {2, 3}}},
        RunCase{"three_collinear_on_hull", {{0, 0}, {1, 0}, {2, 0}, {1, 3}}, 2, {{1, 3}}},
        RunCase{"five_is_three_and_two", {{0, 0}, {3, 0.2f}, {1.5f, 1}, {0.2f, 3}, {3.1f, 3.3f}}, 4, {}},
        RunCase{"eight_is_four_and_four", Grid(4, 2, 0.05f), -1, {}},
        RunCase{"twelve_is_six_and_six", Grid(4, 3, 0.07f), -1, {}},
        RunCase{"forty_grid", Grid(8, 5, 0.09f), -1, {}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST(DelaunayRunTest, TwiceOnOneInstanceGivesTheSameTriangles)
{
    DelaunayTriangulator store(RandomPoints(500, 3));
    ASSERT_TRUE(store.Run());
    std::set<std::vector<int>> first;
    // The set drops triangle numbering but keeps the corner order: the same triangle started at
    // another corner counts as a difference.
    auto live = [&store]() {
        std::set<std::vector<int>> triangles;
        for (int t = 0; t < store.TriangleCount(); ++t) {
            if (!store.IsTriangleDeleted(t))
                triangles.insert({store.GetTriangleVertex(t, 0), store.GetTriangleVertex(t, 1), store.GetTriangleVertex(t, 2)});
        }
        return triangles;
    };
    first = live();
    // This run starts with the first run's triangles still in the store; any left over would show
    // up as extra live ones.
    ASSERT_TRUE(store.Run());
    EXPECT_EQ(live(), first);
}

TEST(DelaunayRunTest, CoincidentOrNonFinitePointsFailWithoutCrashing)
{
    std::vector<Point2> twice = RandomPoints(200, 5);
    // Vertices 200 to 249 now coincide exactly with vertices 0 to 49.
    twice.insert(twice.end(), twice.begin(), twice.begin() + 50);
    DelaunayTriangulator duplicates(std::move(twice));
    duplicates.Run(); // either result; it must return
    DelaunayTriangulator nan(std::vector<Point2>{{0, 0}, {1, 0}, {0, std::nanf("")}, {2, 2}});
    EXPECT_FALSE(nan.Run());
}

TEST(DelaunayRunTest, TenThousandRandomPointsMatchCgal)
{
    for (unsigned seed : {11u, 12u}) {
        DelaunayTriangulator store(RandomPoints(10000, seed));
        ASSERT_TRUE(store.Run());
        EXPECT_TRUE(store.CheckDelaunay());
        EXPECT_TRUE(TilesHull(store));
        EXPECT_EQ(LiveEdges(store), CgalDelaunayEdges(store));
    }
}

TEST(DelaunayRunTest, ElephantXzProjectionMatchesCgal)
{
    const std::string path = cgaldemo::Unpack("data/meshes/elephant.off");
    ASSERT_FALSE(path.empty()) << "libcgal-demo's elephant.off is missing";
    std::vector<float> xyz;
    ASSERT_TRUE(cgaldemo::ReadOffVertices(path, xyz));
    std::set<std::pair<float, float>> seen;
    std::vector<Point2> points;
    for (size_t i = 0; i + 2 < xyz.size(); i += 3) {
        // Dropping y can put two mesh vertices on the same plane point. The first one is kept, as
        // Run is not required to succeed on coincident points.
        if (seen.insert({xyz[i], xyz[i + 2]}).second)
            points.push_back({xyz[i], xyz[i + 2]});
    }
    // Keeps a short or failed read from passing the checks below on a handful of points.
    ASSERT_GT(points.size(), 2000u);
    DelaunayTriangulator store(std::move(points));
    ASSERT_TRUE(store.Run());
    EXPECT_TRUE(store.CheckDelaunay());
    EXPECT_TRUE(TilesHull(store));
    EXPECT_EQ(LiveEdges(store), CgalDelaunayEdges(store));
}

TEST(DelaunayRunTest, AnyNumberOfThreadsBuildsTheSameRecords)
{
    // Parts of 8192 points: 70,000 points make up to 8; a grid of
    // cocircular points makes ties at every seam.
    std::vector<Point2> grid;
    for (int i = 0; i < 180; ++i) {
        for (int j = 0; j < 120; ++j)
            grid.push_back({float(i) * 3.0f, float(j) * 2.0f});
    }
    for (const std::vector<Point2>& points : {RandomPoints(70000, 21), grid}) {
        // Told apart by size alone, 70,000 against 180 * 120 = 21,600, so the two inputs must keep
        // different sizes.
        const bool unique = points.size() != grid.size(); // the grid has many Delaunay triangulations
        std::vector<int> oneByOne;
        // 1 has to come first: its records are the reference for the other thread counts.
        for (unsigned threads : {1u, 2u, 3u, 8u}) {
            DelaunayTriangulator store{std::vector<Point2>(points)};
            store.SetConstructionThreads(threads);
            ASSERT_TRUE(store.Run());
            if (threads == 1) {
                oneByOne = StoreRecords(store);
                EXPECT_TRUE(store.CheckDelaunay());
                EXPECT_TRUE(TilesHull(store));
                if (unique) {
                    EXPECT_EQ(LiveEdges(store), CgalDelaunayEdges(store));
                }
            } else {
                EXPECT_TRUE(StoreRecords(store) == oneByOne) << threads << " threads";
            }
        }
    }
}

namespace {

// Folds in each value as one 32-bit unit, so the order of the records counts. The cast turns -1
// into 0xFFFFFFFF and leaves the upper half of the hash out of the xor. The pinned numbers depend
// on both constants and on this width.
uint64_t RecordsHash(const std::vector<int>& records)
{
    uint64_t hash = 1469598103934665603ull; // FNV-1a
    for (int value : records) {
        hash ^= static_cast<uint32_t>(value);
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

TEST(DelaunayRunTest, RecordsStayAsPinned)
{
    // Every record, deleted triangles and the maps' and fans' order included,
    // as this construction has always made them: a faster sort, split or
    // absorb of parts must not reorder a single one. Inputs over 8192 points
    // take the threaded sort and the parts.
    std::vector<Point2> grid;
    for (int i = 0; i < 150; ++i) {
        for (int j = 0; j < 150; ++j)
            grid.push_back({float(i) * 0.5f, float(j) * 0.5f});
    }
    std::vector<Point2> rounded;
    {
        std::set<std::pair<float, float>> seen;
        for (const Point2& p : RandomPoints(30000, 33)) {
            // Snaps to quarters, 1.3 to 5.2 / 4 and so to 1.25, which yields many equal
            // coordinates; the set then drops the points that became coincident.
            const Point2 r{std::round(p.x * 4.0f) / 4.0f, std::round(p.y * 4.0f) / 4.0f};
            if (seen.insert({r.x, r.y}).second)
                rounded.push_back(r);
        }
    }
    // Columns of equal x, the middle one at x = -0 and +0 in turn: the
    // orders must treat the two zeros as the one value they compare as.
    std::vector<Point2> columns;
    {
        std::set<std::pair<float, float>> seen;
        int i = 0;
        for (const Point2& p : RandomPoints(12000, 45)) {
            float x = std::round(p.x / 50.0f) * 50.0f;
            // The comparison holds for both zeros, and i advances only for points in the zero
            // column.
            if (x == 0.0f && (i++ % 2) == 1)
                x = -0.0f;
            // The set also takes -0 and +0 as equal, so two points that differ only in the sign of
            // a zero x cannot both get in.
            if (seen.insert({x, p.y}).second)
                columns.push_back({x, p.y});
        }
    }
    struct Case
    {
        const char* name;
        std::vector<Point2> points;
        uint64_t hash;
    };
    const std::vector<Case> cases = {
        {"random 300", RandomPoints(300, 4), 16232193464590289217ull},
        {"random 40000", RandomPoints(40000, 7), 12690189375410362074ull},
        {"grid", grid, 13318930512933449883ull},
        {"rounded", rounded, 15252457990940170333ull},
        {"columns with signed zeros", columns, 6095879053277904290ull},
    };
    for (const Case& c : cases) {
        for (unsigned threads : {1u, 8u}) {
            DelaunayTriangulator store{std::vector<Point2>(c.points)};
            store.SetConstructionThreads(threads);
            ASSERT_TRUE(store.Run()) << c.name;
            EXPECT_EQ(RecordsHash(StoreRecords(store)), c.hash) << c.name << ", " << threads << " threads";
        }
    }
}

TEST(DelaunayRunTest, OutlineRecordsStayAsPinned)
{
    // An outline with a hole over 20,000 points, both ways of inserting the
    // loops: what the loops find and refill is the construction's records.
    std::vector<Point2> points = RandomPoints(20000, 51);
    std::vector<DelaunayTriangulator::Polygon> polygons;
    // Appends the ring's points behind those already there and records their indices: the outline
    // gets 20000 to 20199, the hole 20200 to 20299. The radius varies by 15 percent, so the hole
    // reaches at most 345 and stays inside the outline, which never comes closer than 680.
    const auto ring = [&points, &polygons](int count, float radius, bool clockwise) {
        DelaunayTriangulator::Polygon polygon;
        for (int i = 0; i < count; ++i) {
            const float angle = (clockwise ? -1.0f : 1.0f) * 6.2831853f * float(i) / float(count);
            const float r = radius * (1.0f + 0.15f * std::sin(7.0f * angle));
            polygon.push_back(static_cast<int>(points.size()));
            points.push_back({r * std::cos(angle), r * std::sin(angle)});
        }
        polygons.push_back(polygon);
    };
    ring(200, 800.0f, false);
    ring(100, 300.0f, true);
    // Built after both rings and in the same order as points, so the polygon indices mean the same
    // vertices in both triangulators.
    std::vector<DelaunayTriangulator::Vertex> records(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        records[i].x = points[i].x;
        records[i].y = points[i].y;
    }
    for (unsigned threads : {1u, 8u}) {
        ConstrainedDelaunayTriangulator constrained{records};
        DelaunayTriangulator conforming{std::vector<Point2>(points)};
        constrained.SetConstructionThreads(threads);
        conforming.SetConstructionThreads(threads);
        std::vector<DelaunayTriangulator::Loop> loops;
        // The loops need the finished triangulation, hence Run first; the && skips them if it
        // fails.
        ASSERT_TRUE(constrained.Run() && constrained.InsertConstraintLoops(polygons, loops));
        ASSERT_TRUE(conforming.Run() && conforming.InsertConstraintLoops(polygons, loops));
        EXPECT_EQ(RecordsHash(StoreRecords(constrained)), 12656819879767108576ull) << "constrained, " << threads << " threads";
        EXPECT_EQ(RecordsHash(StoreRecords(conforming)), 11116683027500176544ull) << "conforming, " << threads << " threads";
    }
}
