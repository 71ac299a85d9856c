// Self-intersection removal: the steps on small cases, and whole runs judged
// by CGAL reading the OBJ the store wrote.
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Mesh/SelfIntersection/SelfIntersectionRemover.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/Sources/Mesh/CgalDemoData.h"
#include "tests/Sources/Mesh/SelfIntersection/CgalSupport.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/Polygon_mesh_processing/distance.h>
#include <CGAL/Polygon_mesh_processing/repair.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

using selfxtest::Soup;

// A unit sphere centred on the origin, closed and free of crossings, so tests can add exactly one
// defect to it.
Soup Icosphere(int levels)
{
    Soup soup;
    selfxtest::AddIcosphere(soup, 0, 0, 0, 1.0, levels);
    return soup;
}

// Faces keyed by point index, each rotated so its smallest index comes first. Rotation keeps the
// winding: (5, 2, 9) becomes (2, 9, 5), while the flipped (9, 2, 5) becomes (2, 5, 9) and compares
// as different. The multiset keeps duplicate faces apart and makes the order of the faces in the
// store irrelevant.
std::multiset<std::vector<int32_t>> FaceSet(const SelfIntersectionRemover& store)
{
    std::multiset<std::vector<int32_t>> faces;
    for (int32_t f = 0; f < store.FaceCount(); ++f) {
        std::vector<int32_t> face = {store.FacePoint(f, 0), store.FacePoint(f, 1), store.FacePoint(f, 2)};
        std::rotate(face.begin(), std::min_element(face.begin(), face.end()), face.end());
        faces.insert(face);
    }
    return faces;
}

TEST(RemovalTest, CleanMeshKeepsItsFacesAndDropsLoosePoints)
{
    Soup soup = Icosphere(2);
    SelfIntersectionRemover store = selfxtest::ToStore(soup);
    // The loose point goes in last, so dropping it shifts no other index and the index-based face
    // sets stay comparable.
    store.AddPoint(5, 5, 5); // used by no face
    const auto before = FaceSet(store);
    EXPECT_TRUE(store.RemoveSelfIntersections());
    EXPECT_EQ(FaceSet(store), before);
    EXPECT_EQ(store.PointCount(), static_cast<int32_t>(soup.points.size()));

    store.AddPoint(5, 5, 5);
    // With a limit of 0 the result is false even for a clean mesh, since success has to be
    // established by an iteration. The loose point is still dropped, so the clean-up of points
    // does not depend on an iteration having run.
    store.SetIterationLimit(0);
    EXPECT_FALSE(store.RemoveSelfIntersections()) << "no iteration ran";
    EXPECT_EQ(FaceSet(store), before);
    EXPECT_EQ(store.PointCount(), static_cast<int32_t>(soup.points.size()));
}

// An edge with three faces is a defect of connectivity, not a crossing. It is repaired and still
// counts as success with a limit of 1, unlike a crossing pair, which makes the iteration that
// finds it report false.
TEST(RemovalTest, ThreeFacesOnAnEdgeAreCutOutAndTheHoleClosed)
{
    for (uint64_t limit : {uint64_t(1), SelfIntersectionRemover::kDefaultIterationLimit}) {
        SCOPED_TRACE(limit);
        Soup soup = Icosphere(2);
        // Any edge of the closed sphere already has two faces, so one more face on it makes three.
        const auto [a, b] = std::make_pair(soup.faces[0][0], soup.faces[0][1]);
        soup.points.push_back(selfxtest::Point3(3, 3, 3));
        soup.faces.push_back({a, b, int32_t(soup.points.size() - 1)}); // a fin on an edge
        SelfIntersectionRemover store = selfxtest::ToStore(soup);
        store.SetIterationLimit(limit);
        EXPECT_TRUE(store.RemoveSelfIntersections());
        // Every face at either end of the edge went; the fan holes were filled.
        for (int32_t f = 0; f < store.FaceCount(); ++f)
            for (int k = 0; k < 3; ++k) {
                // Compared by coordinates because dropping points may renumber them. The value (3,
                // 3, 3) lies well outside the unit sphere, so no sphere point can match it.
                const SelfIntersectionRemover::Point& p = store.CornerPoint(f, k);
                EXPECT_FALSE(p.x == 3 && p.y == 3 && p.z == 3) << "the fin's point is gone";
            }
        // The store is copied into a soup because the conversion to a CGAL mesh takes one, and
        // that conversion doubles as the manifold check.
        Soup out;
        for (int32_t i = 0; i < store.PointCount(); ++i)
            out.points.emplace_back(store.GetPoint(i).x, store.GetPoint(i).y, store.GetPoint(i).z);
        for (int32_t f = 0; f < store.FaceCount(); ++f)
            out.faces.push_back({store.FacePoint(f, 0), store.FacePoint(f, 1), store.FacePoint(f, 2)});
        selfxtest::SurfaceMesh mesh;
        ASSERT_TRUE(selfxtest::ToMesh(out, mesh)) << "manifold again";
        std::vector<selfxtest::SurfaceMesh::Halfedge_index> cycles;
        selfxtest::PMP::extract_boundary_cycles(mesh, std::back_inserter(cycles));
        // The sphere had no border before the fin was added, so a single boundary cycle here would
        // mean a hole was left.
        EXPECT_TRUE(cycles.empty()) << "the hole is closed";
        EXPECT_TRUE(selfxtest::CgalPairs(mesh).empty());
    }
}

TEST(RemovalTest, IsolatedCrossingFacesGoWithoutAHole)
{
    // Two lone faces crossing: both deleted, nothing to fill.
    SelfIntersectionRemover store;
    for (const auto& p : std::vector<std::array<float, 3>>{
             {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2f, 0.2f, -1}, {0.2f, 0.2f, 1}, {-1, 0.2f, 0}})
        store.AddPoint(p[0], p[1], p[2]);
    // The first face lies in z = 0 and the second in the plane y = 0.2. The edge from point 3 to
    // point 4 pierces the first face at (0.2, 0.2, 0), which is strictly inside it.
    store.AddFace(0, 1, 2);
    store.AddFace(3, 4, 5);
    store.SetIterationLimit(1);
    // The only iteration finds the pair and deletes both faces, but none is left to confirm the
    // result, so the answer is false although the store ends up empty.
    EXPECT_FALSE(store.RemoveSelfIntersections()) << "the last iteration found a pair";
    EXPECT_EQ(store.FaceCount(), 0);
    EXPECT_EQ(store.PointCount(), 0);
    // The same store is used again. It holds no points now, so the new ones get the indices 0, 1
    // and 2 that the face below refers to.
    store.AddPoint(0, 0, 0);
    store.AddPoint(1, 0, 0);
    store.AddPoint(0, 1, 0);
    store.AddFace(0, 1, 2);
    store.SetIterationLimit(15);
    EXPECT_TRUE(store.RemoveSelfIntersections()) << "a lone face is no problem";
    EXPECT_EQ(store.FaceCount(), 1);
}

// SplitLoop cuts a closed run of points wherever a point repeats and rewrites the list in place.
// The loop holding the first point stays in front, and each loop cut out follows after a -1.
TEST(RemovalTest, SplitLoopTable)
{
    struct Case
    {
        std::vector<int32_t> in, out;
    };
    // In the fourth case 2 repeats first, so 2, 3, 4 is cut out and 1, 2, 5, 6, 5, 7 remains; then
    // 5 repeats, 5, 6 is cut out and 1, 2, 5, 7 is left. Loops of two points are kept in the list;
    // FillHole is what leaves such short runs open.
    const std::vector<Case> cases = {
        {{1, 2, 3}, {1, 2, 3}},
        {{1, 2, 3, 4}, {1, 2, 3, 4}},
        {{1, 2, 3, 1, 4, 5}, {1, 4, 5, -1, 1, 2, 3}},             // pinch: two loops
        {{1, 2, 3, 4, 2, 5, 6, 5, 7}, {1, 2, 5, 7, -1, 2, 3, 4, -1, 5, 6}},
        {{1, 2, 1, 2, 3}, {1, 2, 3, -1, 1, 2}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> list = c.in;
        SelfIntersectionRemover::SplitLoop(list, 0, list.size());
        EXPECT_EQ(list, c.out);
    }
}

TEST(RemovalTest, FillHoleSkipsCollinearPointsAndFansTheRest)
{
    SelfIntersectionRemover store;
    // A square with a collinear midpoint on its first side.
    for (const auto& p : std::vector<std::array<float, 3>>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}})
        store.AddPoint(p[0], p[1], p[2]);
    store.FillHole({0, 1, 2, 3, 4});
    // Five points triangulate into 5 - 2 = 3 faces, so the midpoint at (1, 0) is still a corner of
    // the filling and not dropped from it.
    ASSERT_EQ(store.FaceCount(), 3);
    double area = 0.0;
    for (int32_t f = 0; f < store.FaceCount(); ++f) {
        const auto& a = store.CornerPoint(f, 0);
        const auto& b = store.CornerPoint(f, 1);
        const auto& c = store.CornerPoint(f, 2);
        // Half the cross product is a signed area, positive for a counter-clockwise face. A
        // flipped face would subtract its area and an overlapping one would add too much, so only
        // a proper cover of the 2 x 2 square sums to 4.
        area += 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    EXPECT_DOUBLE_EQ(area, 4.0) << "covered once, all faces turning one way";
    store.FillHole({0, 1});
    EXPECT_EQ(store.FaceCount(), 3) << "a run under three points is left open";
}

// The grid has 25 points and 32 faces, and the added face brings points 25 to 27. That face meets
// z = 0 in the segment from y = -2 to y = topY at the given x, so topY decides how many grid faces
// are crossed.
SelfIntersectionRemover GridWithCrossingFace(float x, float topY)
{
    // An open 4 x 4 grid in z = 0 and one more face, in the plane through x,
    // reaching from beyond the border up to topY.
    SelfIntersectionRemover store;
    for (int y = 0; y <= 4; ++y)
        for (int x = 0; x <= 4; ++x)
            store.AddPoint(float(x), float(y), 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Points are numbered row by row, five to a row. The cell at x = 1, y = 0 has i = 1
            // and gives the faces (1, 2, 7) and (1, 7, 6), split along the diagonal from 1 to 7.
            const int32_t i = y * 5 + x;
            store.AddFace(i, i + 1, i + 6);
            store.AddFace(i, i + 6, i + 5);
        }
    const int32_t p = store.PointCount();
    store.AddPoint(x, topY, -1);
    store.AddPoint(x, topY, 1);
    store.AddPoint(x, -2, 0);
    store.AddFace(p, p + 1, p + 2);
    return store;
}

// Counts the closed border loops of the store's mesh. A mesh that is not manifold gives 0, so a
// test expecting 1 also proves that the conversion worked.
size_t BorderCycles(const SelfIntersectionRemover& store)
{
    Soup out;
    for (int32_t i = 0; i < store.PointCount(); ++i)
        out.points.emplace_back(store.GetPoint(i).x, store.GetPoint(i).y, store.GetPoint(i).z);
    for (int32_t f = 0; f < store.FaceCount(); ++f)
        out.faces.push_back({store.FacePoint(f, 0), store.FacePoint(f, 1), store.FacePoint(f, 2)});
    selfxtest::SurfaceMesh mesh;
    if (!selfxtest::ToMesh(out, mesh))
        return 0;
    std::vector<selfxtest::SurfaceMesh::Halfedge_index> cycles;
    selfxtest::PMP::extract_boundary_cycles(mesh, std::back_inserter(cycles));
    return cycles.size();
}

TEST(RemovalTest, HoleAtTheBorderIsFilledAsAnOpenChain)
{
    // Two border faces crossed. The trace stops where no live face goes on,
    // before the chain's last point: 7, 6, 1 is filled and the notch at the
    // border (1, 2, 7) stays open; the grid keeps one border.
    SelfIntersectionRemover store = GridWithCrossingFace(1.5f, 0.9f);
    store.SetIterationLimit(1);
    EXPECT_FALSE(store.RemoveSelfIntersections()) << "the iteration found a pair";
    EXPECT_EQ(store.PointCount(), 25) << "the lone face and its points are gone";
    // Of 33 faces the two crossed ones and the crossing face go, which leaves 30, and the filling
    // adds one. New faces are appended, so the filled one has index 30.
    ASSERT_EQ(store.FaceCount(), 31);
    const SelfIntersectionRemover::Face& filled = store.GetFace(30);
    EXPECT_EQ(std::multiset<int32_t>(filled.v, filled.v + 3), (std::multiset<int32_t>{1, 6, 7}));
    EXPECT_EQ(BorderCycles(store), 1u);
    // The mesh is free of crossings already; the false above only says that no later iteration
    // confirmed it.
    EXPECT_TRUE(store.FindIntersectingPairs().empty());

    // One border face crossed: the chain holds two points only and is left
    // open.
    store = GridWithCrossingFace(1.7f, 0.3f);
    store.SetIterationLimit(1);
    EXPECT_FALSE(store.RemoveSelfIntersections());
    EXPECT_EQ(store.FaceCount(), 31);
    EXPECT_EQ(BorderCycles(store), 1u);
}

// One run of the CGAL-judged test: where its mesh comes from and what may be demanded of the
// result.
struct Input
{
    // Used as the suffix of the test's name, so it has to be unique and made of letters, digits
    // and underscores.
    const char* name;
    // File name under data/meshes/ in the demo data; empty for the icospheres, which are
    // generated.
    std::string member;
    int kind; // 0 as read, 1 crossing icospheres, 2 perturbed
    // When set, a successful run must leave no border. When unset, border cycles are only printed.
    bool closed;
};

class CgalJudgedRemovalTest : public ::testing::TestWithParam<Input>
{
};

// Runs the whole removal on one mesh, saves it and lets CGAL judge the file. The result is not
// required to be true: a claim of success is checked strictly, while a run that gives up has only
// to keep its points on the input and to have cut something.
TEST_P(CgalJudgedRemovalTest, OutputJudgedByCgal)
{
    const Input& input = GetParam();
    Soup soup;
    if (input.kind == 1) {
        selfxtest::AddIcosphere(soup, 0, 0, 0, 1.0, 3);
        // The centres lie about 0.95 apart, between the difference of the radii (0.2) and their
        // sum (1.8), so the two surfaces do cross.
        selfxtest::AddIcosphere(soup, 0.9, 0.3, 0.1, 0.8, 3);
    } else {
        const std::string path = cgaldemo::Unpack("data/meshes/" + input.member);
        if (path.empty() || !selfxtest::LoadSoup(path, soup))
            GTEST_SKIP() << "CGAL demo data not installed (libcgal-demo)";
        // The shift is scaled by the mean edge length, so the disturbance is comparable for models
        // of different size.
        if (input.kind == 2)
            selfxtest::Perturb(soup, 0.35 * selfxtest::MeanEdgeLength(soup), 7);
    }
    selfxtest::SurfaceMesh before;
    // The input must be manifold, because the pair count before the run and the distance check
    // after it both use this mesh.
    ASSERT_TRUE(selfxtest::ToMesh(soup, before));
    const size_t pairsBefore = selfxtest::CgalPairs(before).size();

    SelfIntersectionRemover store = selfxtest::ToStore(soup);
    const bool removed = store.RemoveSelfIntersections();
    QTemporaryDir dir;
    const QString path = dir.filePath("out.obj");
    ASSERT_TRUE(store.SaveObj(path));

    Soup out;
    ASSERT_TRUE(selfxtest::ReadObjSoup(path.toStdString(), out));
    ASSERT_EQ(out.faces.size(), size_t(store.FaceCount()));
    // The file's decimals parse to a double near the stored float, not to
    // it; back in float they are the store's points again, so kept faces
    // match the input's exactly.
    for (selfxtest::Point3& p : out.points)
        p = selfxtest::Rounded(p);
    // Faces are keyed by their nine coordinates, because dropping points renumbers the indices.
    // The corners are not rotated here, so a face counts as kept only if it still starts at the
    // same corner.
    const auto inputFaces = [&] {
        std::multiset<std::array<double, 9>> faces;
        for (const auto& f : soup.faces) {
            std::array<double, 9> key{};
            for (int k = 0; k < 3; ++k)
                for (int d = 0; d < 3; ++d)
                    key[size_t(k * 3 + d)] = soup.points[size_t(f[size_t(k)])][d];
            faces.insert(key);
        }
        return faces;
    }();
    size_t kept = 0;
    for (const auto& f : out.faces) {
        std::array<double, 9> key{};
        for (int k = 0; k < 3; ++k)
            for (int d = 0; d < 3; ++d)
                key[size_t(k * 3 + d)] = out.points[size_t(f[size_t(k)])][d];
        kept += inputFaces.count(key) != 0 ? 1 : 0;
    }
    selfxtest::SurfaceMesh after;
    // For output that is not manifold the three figures below stay 0, which then means not
    // measured.
    const bool manifold = selfxtest::ToMesh(out, after);
    size_t pairsAfter = 0, cycles = 0;
    double distance = 0.0;
    if (manifold) {
        pairsAfter = selfxtest::CgalPairs(after).size();
        std::vector<selfxtest::SurfaceMesh::Halfedge_index> borders;
        selfxtest::PMP::extract_boundary_cycles(after, std::back_inserter(borders));
        cycles = borders.size();
        distance = selfxtest::PMP::max_distance_to_triangle_mesh<CGAL::Sequential_tag>(
            out.points, before);
    }
    // With 100 input faces, 95 output faces and 90 of them kept, this prints 10 removed and 5
    // added.
    std::cout << input.name << ": result " << removed << ", CGAL pairs " << pairsBefore << " -> " << pairsAfter
              << ", manifold " << manifold << ", border cycles " << cycles << ", faces removed "
              << soup.faces.size() - kept << ", added " << out.faces.size() - kept << ", max point distance "
              << distance << "\n";
    // Only points of the input are used, so every output point lies on it
    // (up to the rounding of CGAL's distance).
    const CGAL::Bbox_3 box = CGAL::bbox_3(soup.points.begin(), soup.points.end());
    // The tolerance is a fraction of the bounding box diagonal, so it suits small and large models
    // alike.
    const double diagonal = std::sqrt(CGAL::square(box.xmax() - box.xmin()) + CGAL::square(box.ymax() - box.ymin())
                                      + CGAL::square(box.zmax() - box.zmin()));
    EXPECT_LT(distance, 1e-5 * diagonal);
    if (removed) {
        // Fatal, because the checks that follow read a mesh that is only usable if the conversion
        // succeeded.
        ASSERT_TRUE(manifold);
        EXPECT_EQ(pairsAfter, 0u);
        EXPECT_FALSE(selfxtest::PMP::does_self_intersect<CGAL::Sequential_tag>(after)) << "success claimed";
        if (input.closed) {
            EXPECT_EQ(cycles, 0u) << "a closed input stays closed";
        }
    }
    // This holds whether or not success was claimed: a crossing can only go away by deleting at
    // least one input face.
    if (pairsBefore > 0) {
        EXPECT_LT(kept, soup.faces.size()) << "something was cut";
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, CgalJudgedRemovalTest,
                         ::testing::Values(Input{"pig", "pig.off", 0, false}, Input{"fold", "fold.off", 0, false},
                                           Input{"tetra", "tetra_intersected_by_triangle.off", 0, false},
                                           Input{"icospheres", "", 1, true},
                                           Input{"elephant_perturbed", "elephant.off", 2, true},
                                           Input{"bunny_perturbed", "bunny00.off", 2, true}),
                         [](const ::testing::TestParamInfo<Input>& info) { return std::string(info.param.name); });

// Captures the log and silences mesh errors around RemoveFromObjFile. The listener is a plain
// function registered once for the suite, so the lines it collects live in a static vector that
// SetUp empties before each test.
class RemoveFromObjFileTest : public ::testing::Test
{
protected:
    static void Collect(const QString& text, bool) { s_lines.push_back(text); }
    static void SetUpTestSuite() { LogHub::AddLogListener(&Collect); }
    void SetUp() override
    {
        s_lines.clear();
        // Some inputs below are meant to fail to load, so their messages are swallowed; the
        // previous sink is kept for TearDown to put back.
        m_previous = vmesh::SetMeshErrorSink([](const std::string&, const std::string&) {});
    }
    void TearDown() override { vmesh::SetMeshErrorSink(m_previous); }
    // Returns the path of the written file. The QFile is closed when the function ends, so the
    // text is on disk before the caller passes the path on.
    QString Write(const char* name, const QByteArray& text)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    // Matches whole lines only; a line with extra text around the message does not count.
    static bool Logged(const char* line)
    {
        return std::find(s_lines.begin(), s_lines.end(), QString::fromLatin1(line)) != s_lines.end();
    }

    static std::vector<QString> s_lines;
    QTemporaryDir m_dir;
    vmesh::MeshErrorSink m_previous;
};
std::vector<QString> RemoveFromObjFileTest::s_lines;

TEST_F(RemoveFromObjFileTest, WritesOnlyUsedPointsAndRefusesWhatItCannotLoad)
{
    const QString out = m_dir.filePath("out.obj");
    // OBJ indices start at 1, so the face uses the first, third and fourth point and leaves out
    // (9, 9, 9): 4 - 1 = 3 points are written.
    EXPECT_TRUE(SelfIntersectionRemover::RemoveFromObjFile(
        Write("in.obj", "v 0 0 0\nv 9 9 9\nv 1 0 0\nv 0 1 0\nf 1 3 4\n"), out));
    EXPECT_TRUE(Logged("Successfully removed all self-intersections"));
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().count("v "), 3) << "the loose point is not written";

    s_lines.clear();
    const QString pointsOnly = m_dir.filePath("points.obj");
    // Without faces there is nothing to cross, which counts as success, and since no point is used
    // the output is empty.
    EXPECT_TRUE(SelfIntersectionRemover::RemoveFromObjFile(Write("p.obj", "v 0 0 0\nv 1 1 1\n"), pointsOnly));
    EXPECT_TRUE(Logged("Successfully removed all self-intersections"));
    EXPECT_EQ(QFile(pointsOnly).size(), 0);

    // Cleared because the success lines of the earlier runs would defeat the last check.
    s_lines.clear();
    const QString never = m_dir.filePath("never.obj");
    EXPECT_FALSE(SelfIntersectionRemover::RemoveFromObjFile(m_dir.filePath("missing.obj"), never));
    // The face refers to points 2 and 3 while the file has only one, so loading fails.
    EXPECT_FALSE(SelfIntersectionRemover::RemoveFromObjFile(Write("bad.obj", "v 0 0 0\nf 1 2 3\n"), never));
    EXPECT_FALSE(QFile::exists(never)) << "no empty file reported as a success";
    EXPECT_FALSE(Logged("Successfully removed all self-intersections"));
}

} // namespace
