/*
 * Tests the triangle store's building blocks without running the construction: triangles are added
 * by hand to a few points, and then edges, fans, flips, splits, predicates and OBJ files are
 * checked. Vertex indices follow the order of the points given. The triangles added are
 * counter-clockwise, so two neighbours name their shared edge in opposite directions. File tests
 * work in a temporary folder, but the locale and Qt's test mode are settings of the whole process.
 */
#include "Sources/Mesh/Triangulator/DelaunayTriangulator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <clocale>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

using triangulator::DelaunayTriangulator;
using triangulator::Point2;

namespace {

DelaunayTriangulator Store(std::vector<Point2> points)
{
    return DelaunayTriangulator(std::move(points));
}

// Binary mode keeps line ends as they were written, so the tests can compare exact text. A file
// that cannot be opened reads as an empty string.
std::string ReadText(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

QString WriteText(const QTemporaryDir& dir, const char* name, const std::string& text)
{
    const QString path = dir.filePath(name);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a test loads it.
    std::ofstream(path.toStdString(), std::ios::binary) << text;
    return path;
}

} // namespace

// Quadrilateral P(0,0) Q(1,0) with apexes A0 above and A1 below the edge P-Q:
// the edge is triangle 0's local edge 0 and triangle 1's local edge 0 reversed.
struct FlipCase
{
    const char* name;
    Point2 a0;
    Point2 a1;
    bool flip;
};

void PrintTo(const FlipCase& c, std::ostream* out)
{
    *out << c.name;
}

class ShouldFlipTest : public ::testing::TestWithParam<FlipCase>
{
};

TEST_P(ShouldFlipTest, FollowsTheOppositeAnglesOfConvexQuadrilaterals)
{
    const FlipCase& c = GetParam();
    // The apexes become vertices 2 and 3, so the triangles below are P-Q-A0 and Q-P-A1.
    DelaunayTriangulator store = Store({{0.0f, 0.0f}, {1.0f, 0.0f}, c.a0, c.a1});
    ASSERT_TRUE(store.AddTriangle(0, 1, 2));
    ASSERT_TRUE(store.AddTriangle(1, 0, 3));
    EXPECT_EQ(store.ShouldFlip(store.GetEdge(0, 1)), c.flip);
    // Only triangle 0 lies on this edge, so there is no second apex to flip to.
    EXPECT_FALSE(store.ShouldFlip(store.GetEdge(1, 2))) << "boundary edge";
}

// An edge flips when the two apex angles add up to more than 180 degrees. Apexes 0.1 from the
// middle of P-Q see it at about 157 degrees each, 315 together, and it flips; at a distance of 2
// they see it at about 28 each, 56 together, and it stays. Exactly 180 stays as well.
INSTANTIATE_TEST_SUITE_P(
    Quads, ShouldFlipTest,
    ::testing::Values(FlipCase{"flat_pair_flips", {0.5f, 0.1f}, {0.5f, -0.1f}, true},
                      FlipCase{"tall_pair_stays", {0.5f, 2.0f}, {0.5f, -2.0f}, false},
                      // A square on the diagonal P-Q: both opposite angles 90 degrees.
                      FlipCase{"cocircular_stays", {0.5f, 0.5f}, {0.5f, -0.5f}, false},
                      // Reflex at P: A1 far to the left, angles still sum above 180.
                      FlipCase{"reflex_at_p_stays", {0.9f, 0.05f}, {-3.0f, -0.05f}, false},
                      FlipCase{"reflex_at_q_stays", {0.1f, 0.05f}, {4.0f, -0.05f}, false}),
    [](const ::testing::TestParamInfo<FlipCase>& info) { return std::string(info.param.name); });

TEST(DelaunayStoreTest, UnitSquareDiagonalsDoNotFlipEitherWay)
{
    // With four cocircular points either diagonal is Delaunay. If a tie counted as a reason to
    // flip, 0-2 would become 1-3 and then 0-2 again, without end.
    for (int diagonal = 0; diagonal < 2; ++diagonal) {
        DelaunayTriangulator store = Store({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        if (diagonal == 0) {
            ASSERT_TRUE(store.AddTriangle(0, 1, 2));
            ASSERT_TRUE(store.AddTriangle(0, 2, 3));
            EXPECT_FALSE(store.ShouldFlip(store.GetEdge(0, 2)));
        } else {
            ASSERT_TRUE(store.AddTriangle(0, 1, 3));
            ASSERT_TRUE(store.AddTriangle(1, 2, 3));
            EXPECT_FALSE(store.ShouldFlip(store.GetEdge(1, 3)));
        }
        EXPECT_TRUE(store.CheckDelaunay());
    }
}

TEST(DelaunayStoreTest, ThirdTriangleOnAnEdgeIsRefused)
{
    DelaunayTriangulator store = Store({{0, 0}, {1, 0}, {0, 1}, {0, -1}, {0.5f, 2}});
    ASSERT_TRUE(store.AddTriangle(0, 1, 2));
    ASSERT_TRUE(store.AddTriangle(1, 0, 3));
    // The edge record has a first and a second triangle and both are taken, so the call has to
    // report failure.
    EXPECT_FALSE(store.AddTriangle(0, 1, 4));
}

TEST(DelaunayStoreTest, RemovalMovesTheSecondTriangleDownAndLeavesADeadEdgeFindable)
{
    DelaunayTriangulator store = Store({{0, 0}, {1, 0}, {0.5f, 1}, {0.5f, -1}});
    ASSERT_TRUE(store.AddTriangle(0, 1, 2));
    ASSERT_TRUE(store.AddTriangle(1, 0, 3));
    const int e = store.GetEdge(0, 1);
    ASSERT_GE(e, 0);
    // The pair is the neighbour and its own side number. Side i runs from corner i to the next
    // one, so side 0 of triangle (1, 0, 3) is 1-0, the same edge seen from below.
    EXPECT_EQ(store.AcrossEdge(0, 0), std::make_pair(1, 0));

    // A lone triangle is always expected in the first slot: the second one moves down and its old
    // slot is cleared to -1.
    store.RemoveTriangle(0);
    EXPECT_EQ(store.GetEdgeRecord(e).firstTriangle, 1);
    EXPECT_EQ(store.GetEdgeRecord(e).firstSide, 0);
    EXPECT_EQ(store.GetEdgeRecord(e).secondTriangle, -1);
    EXPECT_EQ(store.GetEdgeRecord(e).secondSide, -1);
    EXPECT_TRUE(store.IsTriangleDeleted(0));
    // Vertex 2 belonged to triangle 0 alone, while vertex 0 is still a corner of triangle 1.
    EXPECT_EQ(store.GetVertex(2).fan.size(), 0u);
    EXPECT_EQ(store.GetVertex(0).fan.size(), 1u);
    EXPECT_FALSE(store.IsDeadEdge(e));

    // With its last triangle gone the edge is dead, yet it keeps its number and is found from both
    // directions. A pair that never was an edge gives -1 instead, so finding an edge does not
    // prove that it is in use.
    store.RemoveTriangle(1);
    EXPECT_TRUE(store.IsDeadEdge(e));
    EXPECT_EQ(store.GetEdge(0, 1), e);
    EXPECT_EQ(store.GetEdge(1, 0), e);
    EXPECT_EQ(store.GetEdge(2, 3), -1);
    // Deleted triangles still count, which is why loops up to TriangleCount have to ask
    // IsTriangleDeleted.
    EXPECT_EQ(store.TriangleCount(), 2);
}

TEST(DelaunayStoreTest, SplitEdgeReplacesBothTrianglesThroughTheNewVertex)
{
    DelaunayTriangulator store = Store({{0, 0}, {2, 0}, {1, 1}, {1, -1}, {1, 0}});
    ASSERT_TRUE(store.AddTriangle(0, 1, 2));
    ASSERT_TRUE(store.AddTriangle(1, 0, 3));
    const int e = store.GetEdge(0, 1);
    // Vertex 0 is an end of this edge, so splitting there is refused; the split after it shows
    // that the edge is still usable.
    EXPECT_FALSE(store.SplitEdge(e, 0));
    ASSERT_TRUE(store.SplitEdge(e, 4));
    EXPECT_TRUE(store.IsDeadEdge(e));
    int live = 0;
    for (int t = 0; t < store.TriangleCount(); ++t) {
        if (store.IsTriangleDeleted(t))
            continue;
        ++live;
        const Point2 a = store.GetTriangleVertexPosition(t, 0), b = store.GetTriangleVertexPosition(t, 1),
                     c = store.GetTriangleVertexPosition(t, 2);
        // Twice the signed area, positive for counter-clockwise corners. Each of the four new
        // triangles gives 1, for example (0,0), (1,0), (1,1): 1 * 1 - 0 * 1.
        EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0f);
    }
    EXPECT_EQ(live, 4);
    // Vertex 4 is the midpoint of the old edge and a corner of all four new triangles.
    EXPECT_EQ(store.GetVertex(4).fan.size(), 4u);
}

TEST(DelaunayStoreTest, MissingEdgeOfATriangleIsMinusOne)
{
    DelaunayTriangulator store = Store({{0, 0}, {1, 0}, {0, 1}});
    ASSERT_TRUE(store.AddTriangle(0, 1, 2));
    EXPECT_EQ(store.GetTriangleEdge(0, 1), store.GetEdge(1, 2));
    // Edges come into being with triangles: the same points alone have none.
    DelaunayTriangulator other = Store({{0, 0}, {1, 0}, {0, 1}});
    EXPECT_EQ(other.GetEdge(0, 1), -1);
}

TEST(DelaunayStoreTest, PredicatesOnSmallConfigurations)
{
    // Vertices 0 to 3 lie on the x axis, vertex 4 is above it, and vertex 5 has the same position
    // as vertex 0.
    DelaunayTriangulator s = Store({{0, 0}, {2, 0}, {1, 0}, {3, 0}, {1, 1}, {0, 0}});
    EXPECT_TRUE(s.IsLeftTurn(0, 1, 4));
    EXPECT_FALSE(s.IsLeftTurn(1, 0, 4));
    EXPECT_TRUE(s.IsCollinear(0, 1, 2));
    // IsOnSegment takes the tested point last, whereas IsBetween below takes it in the middle.
    EXPECT_TRUE(s.IsOnSegment(0, 1, 2));
    EXPECT_FALSE(s.IsOnSegment(0, 1, 3));
    EXPECT_TRUE(s.IsBetween(0, 2, 1));
    EXPECT_FALSE(s.IsBetween(0, 3, 1));
    EXPECT_TRUE(s.IsBetween(0, 5, 1)) << "m on a";
    // Segment 2-4 starts at (1,0), inside segment 0-1, without passing through it.
    EXPECT_TRUE(s.SegmentsCross(0, 1, 2, 4)) << "touching counts";
    EXPECT_FALSE(s.SegmentsCross(0, 2, 3, 4));
    EXPECT_TRUE(s.ContainsPoint(0, 1, 4, 2)) << "the open part of an edge";
}

TEST(DelaunayStoreTest, ContainsPointIsTheOpenInteriorAndOpenEdges)
{
    DelaunayTriangulator s = Store({{0, 0}, {4, 0}, {0, 4}, {1, 1}, {2, 0}, {5, 0}, {3, 3}, {-1, -1}});
    EXPECT_TRUE(s.ContainsPoint(0, 1, 2, 3));
    EXPECT_FALSE(s.ContainsPoint(0, 1, 2, 0)) << "corner";
    EXPECT_FALSE(s.ContainsPoint(0, 1, 2, 5)) << "on an edge line beyond its end";
    EXPECT_FALSE(s.ContainsPoint(0, 1, 2, 6)) << "outside";
    EXPECT_FALSE(s.ContainsPoint(0, 1, 2, 7)) << "outside, behind a corner";
    // The middle argument is the corner where the angle is measured, here the right angle at
    // vertex 0.
    EXPECT_NEAR(s.CosAt(1, 0, 2), 0.0f, 1e-7f);
    EXPECT_NEAR(s.SinAt(2, 0, 1), 1.0f, 1e-7f);
    // The angles are 90, 45 and 45 degrees, so the largest cosine belongs to the smallest angle:
    // cos 45 = sqrt(0.5).
    EXPECT_NEAR(s.MaxCosine(0, 1, 2), std::sqrt(0.5f), 1e-6f);
}

TEST(DelaunayStoreTest, SaveObjWithoutTrianglesWritesVerticesAndZeroFaces)
{
    QTemporaryDir dir;
    DelaunayTriangulator store = Store({{1.5f, -2.0f}, {0.25f, 3.0f}});
    const QString path = dir.filePath("empty.obj");
    // Projection 1 writes the plane's y as the third coordinate and 0 as the second, so (1.5, -2)
    // becomes "1.5 0 -2".
    ASSERT_TRUE(store.SaveObj(path, 1));
    EXPECT_EQ(ReadText(path), "v 1.50000000 0.00000000 -2.00000000\n"
                              "v 0.25000000 0.00000000 3.00000000\n"
                              "# 2 points\n"
                              "# 0 faces\n");
    // 7 is not one of the projections that map points: no vertex line is written, only the count
    // without a line end, and the call still succeeds.
    ASSERT_TRUE(store.SaveVertices(path, 7));
    EXPECT_EQ(ReadText(path), "# 2 points");
    // The folder does not exist, and saving is expected to fail instead of creating it.
    EXPECT_FALSE(store.SaveObj(dir.filePath("missing/folder/x.obj"), 0));
}

TEST(DelaunayStoreTest, SaveObjSkipsMarkedAndDeletedTrianglesAndIgnoresTheLocale)
{
    QTemporaryDir dir;
    DelaunayTriangulator store = Store({{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 2}});
    ASSERT_TRUE(store.AddTriangle(0, 1, 2));
    ASSERT_TRUE(store.AddTriangle(1, 3, 2));
    ASSERT_TRUE(store.AddTriangle(3, 4, 2));
    store.RemoveTriangle(1);
    // Two inversions cancel out, so every triangle is unmarked again before one is marked by hand.
    store.InvertMarks();
    store.InvertMarks();
    // GetTriangle gives only const access; the cast is allowed because the store itself is not
    // const.
    const_cast<DelaunayTriangulator::Triangle&>(store.GetTriangle(2)).marked = 1;
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // a decimal comma, where installed
    const QString path = dir.filePath("live.obj");
    const bool saved = store.SaveObj(path, 0);
    // Put back before the first assertion, as a failing ASSERT leaves the test and later tests
    // would inherit the decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_TRUE(saved);
    const std::string text = ReadText(path);
    EXPECT_NE(text.find("v 1.00000000 1.00000000 0.00000000\n"), std::string::npos) << text;
    // OBJ indices start at 1, so triangle (0, 1, 2) is "f 1 2 3". Triangle 1 is deleted and
    // triangle 2 marked, which leaves one face, but all five vertices are still written.
    EXPECT_NE(text.find("# 5 points\nf 1 2 3\n# 1 faces\n"), std::string::npos) << text;
}

struct ProjectionCase
{
    int projection;
    int count;
    Point2 first;
};

void PrintTo(const ProjectionCase& c, std::ostream* out)
{
    *out << "projection " << c.projection;
}

class LoadProjectionTest : public ::testing::TestWithParam<ProjectionCase>
{
};

TEST_P(LoadProjectionTest, MapsTheVertexLinesToThePlane)
{
    QTemporaryDir dir;
    const std::string longWord(100000, 'x');
    // The reader goes by tokens, not lines: a "v" at the end of one line takes its numbers from
    // the next, and a word of 100,000 characters must not disturb it.
    const QString path = WriteText(dir, "in.obj",
                                   "# comment v 9 9 9\nv 1 2 3\nvn 0 1 0\n" + longWord + " v\n4 5 6\nv nan 1 2\n"
                                   "v 1 2\nf 1 2 3\nv +7.5e0 -8 9\n");
    const ProjectionCase& c = GetParam();
    DelaunayTriangulator store(path, c.projection);
    ASSERT_EQ(store.VertexCount(), c.count);
    EXPECT_EQ(store.InputVertexCount(), c.count);
    // Projection 3 loads no vertex, so there is no vertex 0 to look at.
    if (c.count > 0) {
        EXPECT_EQ(store.GetVertexPosition(0).x, c.first.x);
        EXPECT_EQ(store.GetVertexPosition(0).y, c.first.y);
        EXPECT_EQ(store.GetVertexTag(0), -1);
    }
}

// Lines: (9 9 9) after "comment" (tokens are tokens), (1 2 3), (4 5 6) after
// the long word, nan skipped, "v 1 2" short of a number, (7.5 -8 9).
INSTANTIATE_TEST_SUITE_P(Projections, LoadProjectionTest,
                         ::testing::Values(ProjectionCase{0, 4, {9, 9}}, ProjectionCase{1, 4, {9, 9}},
                                           ProjectionCase{2, 4, {9, 9}}, ProjectionCase{3, 0, {}}),
                         [](const ::testing::TestParamInfo<ProjectionCase>& info) {
                             return "projection" + std::to_string(info.param.projection);
                         });

TEST(DelaunayStoreTest, LoadMapsOneTwoThreeByProjection)
{
    QTemporaryDir dir;
    const QString path = WriteText(dir, "one.obj", "v 1 2 3\n");
    // The three numbers differ, so a swapped axis shows, which 9 9 9 as first vertex cannot
    // reveal. Projection 1 takes the first and third number, projection 2 the second and third.
    EXPECT_EQ(DelaunayTriangulator(path, 1).GetVertexPosition(0).x, 1.0f);
    EXPECT_EQ(DelaunayTriangulator(path, 1).GetVertexPosition(0).y, 3.0f);
    EXPECT_EQ(DelaunayTriangulator(path, 2).GetVertexPosition(0).x, 2.0f);
    EXPECT_EQ(DelaunayTriangulator(path, 2).GetVertexPosition(0).y, 3.0f);
    EXPECT_EQ(DelaunayTriangulator(dir.filePath("absent.obj"), 1).VertexCount(), 0);
}

TEST(DelaunayStoreTest, ReserveThenAddFillsInOrderUntilFull)
{
    DelaunayTriangulator store;
    store.ReserveVertices(2);
    // Reserving makes room but adds no vertex; the room is also the limit, so the third AddVertex
    // below is refused.
    EXPECT_EQ(store.InputVertexCount(), 0);
    EXPECT_TRUE(store.AddVertex({1, 2}, 7));
    EXPECT_TRUE(store.AddVertex({3, 4}, 8));
    EXPECT_FALSE(store.AddVertex({5, 6}, 9));
    EXPECT_EQ(store.GetVertexTag(1), 8);
    EXPECT_EQ(store.GetVertexPosition(1).y, 4.0f);
}

TEST(DelaunayStoreTest, CheckDelaunayDumpsTheOffendingPairIntoTempMeshes)
{
    // Has to come before CheckDelaunay, which writes its dump under the documents folder: test
    // mode redirects that folder away from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    DelaunayTriangulator store = Store({{0, 0}, {1, 0}, {0.5f, 0.1f}, {0.5f, -0.1f}});
    ASSERT_TRUE(store.AddTriangle(0, 1, 2));
    ASSERT_TRUE(store.AddTriangle(1, 0, 3));
    EXPECT_FALSE(store.CheckDelaunay());
    const QString dump = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir documents(dump);
    bool found = false;
    // The dump lies in a folder named after the program, so every subfolder is searched instead of
    // assuming a name.
    for (const QString& program : documents.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString file = documents.filePath(program + "/TempMeshes/criterion_not_satisfied.obj");
        if (QFile::exists(file)) {
            found = true;
            const std::string text = ReadText(file);
            EXPECT_EQ(text.rfind("v 0.00000000 0.00000000 0.00000000\n", 0), 0u) << text;
            // The corners of the two triangles are written in turn, so one has the odd indices and
            // the other the even ones.
            EXPECT_NE(text.find("f 1 3 5\nf 2 4 6\n"), std::string::npos);
            // A dump left behind would let a later run pass without writing one.
            QFile::remove(file);
        }
    }
    EXPECT_TRUE(found);
}
