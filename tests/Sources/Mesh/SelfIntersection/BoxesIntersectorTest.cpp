// Box pairs: the segment tree against the quadratic scan and against CGAL's
// box_self_intersection_d, and the developer self test with its files.
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Mesh/SelfIntersection/BoxesIntersector.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/Sources/Mesh/CgalDemoData.h"

#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Box_intersection_d/Box_with_info_d.h>
#include <CGAL/box_intersection_d.h>
#include <CGAL/boost/graph/IO/polygon_mesh_io.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using PairSet = std::set<IntersectionPair>;

// Corners are stored as given, without sorting, so callers can build flat boxes or the inverted
// start value of a growing box.
IntersectionBox Box(float x0, float y0, float z0, float x1, float y1, float z1, int32_t id)
{
    IntersectionBox box;
    box.lo[0] = x0, box.lo[1] = y0, box.lo[2] = z0;
    box.hi[0] = x1, box.hi[1] = y1, box.hi[2] = z1;
    box.id = id;
    return box;
}

// Puts the smaller id first and drops repeats, so results from different algorithms compare equal
// whatever order they report in.
PairSet Normalised(const IntersectionPairs& pairs)
{
    PairSet set;
    for (const IntersectionPair& pair : pairs)
        set.insert({std::min(pair.first, pair.second), std::max(pair.first, pair.second)});
    return set;
}

// Every pair once: no pair may come twice in either order.
void ExpectEachPairOnce(const IntersectionPairs& pairs)
{
    // A pair reported twice, or once as (a, b) and once as (b, a), shrinks the set below the
    // length of the list.
    EXPECT_EQ(Normalised(pairs).size(), pairs.size());
}

// Takes the boxes by value because IntersectAll works through non-const pointers; the caller's
// order survives for the other algorithms. The check for repeats has to happen here, as the
// returned set hides them.
PairSet Fast(std::vector<IntersectionBox> boxes, int cutoff = 5)
{
    IntersectionPairs pairs;
    BoxesIntersector::IntersectAll(cutoff, boxes.data(), boxes.data() + boxes.size(), pairs);
    ExpectEachPairOnce(pairs);
    return Normalised(pairs);
}

// The quadratic scan serves as the simple reference for the tree.
PairSet Slow(const std::vector<IntersectionBox>& boxes)
{
    IntersectionPairs pairs;
    BoxesIntersector::AllPairs(boxes.data(), boxes.data() + boxes.size(), pairs);
    return Normalised(pairs);
}

PairSet Cgal(const std::vector<IntersectionBox>& boxes)
{
    using CgalBox = CGAL::Box_intersection_d::Box_with_info_d<double, 3, int32_t>;
    std::vector<CgalBox> cgalBoxes;
    cgalBoxes.reserve(boxes.size());
    for (const IntersectionBox& box : boxes) {
        // Widening float to double is exact, so boxes that touch in float also touch for CGAL,
        // whose default is closed boxes as well.
        double lo[3] = {box.lo[0], box.lo[1], box.lo[2]}, hi[3] = {box.hi[0], box.hi[1], box.hi[2]};
        cgalBoxes.emplace_back(lo, hi, box.id);
    }
    PairSet set;
    CGAL::box_self_intersection_d(cgalBoxes.begin(), cgalBoxes.end(), [&set](const CgalBox& a, const CgalBox& b) {
        const int32_t i = a.info(), j = b.info();
        // CGAL may hand over the two boxes in either order.
        set.insert({std::min(i, j), std::max(i, j)});
    });
    return set;
}

TEST(BoxesIntersectorTest, ClosedBoxesAndIdsTable)
{
    struct Case
    {
        const char* name;
        std::vector<IntersectionBox> boxes;
        PairSet pairs;
    };
    // Boxes are closed: sharing a face, an edge or a single corner is an intersection, and a box
    // without volume can still touch. A pair needs two different ids, so identical boxes with one
    // id give nothing.
    const std::vector<Case> cases = {
        {"shared face", {Box(0, 0, 0, 1, 1, 1, 0), Box(1, 0, 0, 2, 1, 1, 1)}, {{0, 1}}},
        {"shared edge", {Box(0, 0, 0, 1, 1, 1, 0), Box(1, 1, 0, 2, 2, 1, 1)}, {{0, 1}}},
        {"shared corner", {Box(0, 0, 0, 1, 1, 1, 0), Box(1, 1, 1, 2, 2, 2, 1)}, {{0, 1}}},
        {"gap", {Box(0, 0, 0, 1, 1, 1, 0), Box(1.0001f, 0, 0, 2, 1, 1, 1)}, {}},
        {"flat box touching", {Box(0, 0, 0, 1, 1, 1, 0), Box(0.5f, 1, 0.5f, 0.5f, 1, 0.5f, 1)}, {{0, 1}}},
        {"flat box apart", {Box(0, 0, 0, 1, 1, 1, 0), Box(0.5f, 1.5f, 0.5f, 0.5f, 1.5f, 0.5f, 1)}, {}},
        {"identical, two ids", {Box(0, 0, 0, 1, 1, 1, 3), Box(0, 0, 0, 1, 1, 1, 7)}, {{3, 7}}},
        {"identical, one id", {Box(0, 0, 0, 1, 1, 1, 4), Box(0, 0, 0, 1, 1, 1, 4)}, {}},
        {"one box", {Box(0, 0, 0, 1, 1, 1, 0)}, {}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Fast(c.boxes), c.pairs);
        // With two boxes at most, the default cutoff of 5 leaves the work to the plain scan. A
        // cutoff of 1 sends the same cases through the tree.
        EXPECT_EQ(Fast(c.boxes, 1), c.pairs) << "with the tree at every size";
    }
}

TEST(BoxesIntersectorTest, SetsReportOverlapsOfBothWays)
{
    // x and y overlap and are in both sets; the same id is never paired.
    std::vector<IntersectionBox> a = {Box(0, 0, 0, 1, 1, 1, 1), Box(0.5f, 0.5f, 0.5f, 2, 2, 2, 2)};
    std::vector<IntersectionBox> b = a;
    IntersectionPairs pairs;
    BoxesIntersector::IntersectSets(5, a.data(), a.data() + a.size(), b.data(), b.data() + b.size(), pairs);
    // Box 1 of the first set meets box 2 of the second, and box 2 of the first meets box 1 of the
    // second. That makes two reports of what is one pair once normalised.
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(Normalised(pairs), (PairSet{{1, 2}}));

    // Two disjoint sets: each crossing pair once.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(0.0f, 10.0f);
    std::vector<IntersectionBox> first, second, all;
    for (int32_t i = 0; i < 600; ++i) {
        const float x = coordinate(random), y = coordinate(random), z = coordinate(random);
        const IntersectionBox box = Box(x, y, z, x + 0.7f, y + 0.7f, z + 0.7f, i);
        (i % 2 == 0 ? first : second).push_back(box);
        all.push_back(box);
    }
    PairSet expected;
    // The expected result is the full scan with pairs inside one set removed: ids 4 and 7 cross
    // the sets, 4 and 8 do not.
    for (const IntersectionPair& pair : Slow(all))
        if ((pair.first % 2) != (pair.second % 2))
            expected.insert(pair);
    // The two pairs found above must not count in the check for repeats below.
    pairs.clear();
    BoxesIntersector::IntersectSets(5, first.data(), first.data() + first.size(), second.data(),
                                    second.data() + second.size(), pairs);
    ExpectEachPairOnce(pairs);
    EXPECT_EQ(Normalised(pairs), expected);
}

TEST(BoxesIntersectorTest, SplitLevelsGrowAtTheirThresholds)
{
    // 411/412 and 1233/1234 hold both sides of a threshold. From 1234 on, the next one listed is
    // three times the last plus one: 3 * 1234 + 1 = 3703 and 3 * 3703 + 1 = 11110.
    const std::pair<int64_t, int> cases[] = {{1, 1}, {411, 1}, {412, 2}, {1233, 2}, {1234, 3}, {3703, 4}, {11110, 5}};
    for (const auto& [count, levels] : cases)
        EXPECT_EQ(BoxesIntersector::SplitLevels(count), levels) << count;
}

TEST(BoxesIntersectorTest, RandomBoxesMatchCgalAndTheQuadraticScan)
{
    // A fixed seed keeps the boxes the same from run to run with the same library.
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> coordinate(0.0f, 100.0f);
    std::uniform_real_distribution<float> size(0.0f, 1.5f);
    std::vector<IntersectionBox> boxes;
    for (int32_t i = 0; i < 100000; ++i) {
        // Snapped corners give touching boxes and equal low values in plenty.
        const float x = std::round(coordinate(random) * 4) / 4, y = std::round(coordinate(random) * 4) / 4,
                    z = std::round(coordinate(random) * 4) / 4;
        // Rounding to quarters turns 12.37 into 12.25. Quarters are exact in float, and so are the
        // sums below, which makes touching faces truly equal. A size below 0.125 becomes 0 and
        // gives a box that is a point.
        const float s = std::round(size(random) * 4) / 4;
        boxes.push_back(Box(x, y, z, x + s, y + s, z + s, i));
    }
    const PairSet cgal = Cgal(boxes);
    // Guards against agreement on a nearly empty result.
    ASSERT_GT(cgal.size(), 1000u);
    EXPECT_EQ(Fast(boxes), cgal);

    // The quadratic scan would need about five billion comparisons for all 100000 boxes, but about
    // 4.5 million for these 3000.
    std::vector<IntersectionBox> small(boxes.begin(), boxes.begin() + 3000);
    EXPECT_EQ(Fast(small), Slow(small));
    // Boxes with a NaN coordinate overlap nothing and must not upset the
    // sorts of the others.
    const float nan = std::nanf("");
    // Spoils the low corner of each tenth box, taking x, y and z in turn so that sorting meets NaN
    // on all three axes.
    for (int32_t i = 0; i < 300; ++i)
        small[static_cast<size_t>(i * 10)].lo[i % 3] = nan;
    EXPECT_EQ(Fast(small), Slow(small));
    // Four boxes stay under the default cutoff of 5.
    std::vector<IntersectionBox> tiny(boxes.begin(), boxes.begin() + 4);
    EXPECT_EQ(Fast(tiny), Slow(tiny)) << "below the cutoff the two-way scan does it all";
}

TEST(BoxesIntersectorTest, FaceBoxesOfAnElephantMatchCgal)
{
    const std::string path = cgaldemo::Unpack("data/meshes/refined_elephant.off");
    // An empty path means that the demo mesh could not be obtained; the test is then skipped
    // instead of failing.
    if (path.empty())
        GTEST_SKIP() << "CGAL demo data not installed (libcgal-demo)";
    CGAL::Surface_mesh<CGAL::Exact_predicates_inexact_constructions_kernel::Point_3> mesh;
    ASSERT_TRUE(CGAL::IO::read_polygon_mesh(path, mesh));
    std::vector<IntersectionBox> boxes;
    for (auto f : mesh.faces()) {
        // The box starts inside out, so the first vertex replaces both corners and the others can
        // only widen it.
        IntersectionBox box = Box(FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, int32_t(f.idx()));
        for (auto v : CGAL::vertices_around_face(mesh.halfedge(f), mesh))
            for (int d = 0; d < 3; ++d) {
                // Mesh coordinates are doubles rounded to float here, before either algorithm sees
                // them, so both work on the same boxes.
                box.lo[d] = std::min(box.lo[d], float(mesh.point(v)[d]));
                box.hi[d] = std::max(box.hi[d], float(mesh.point(v)[d]));
            }
        boxes.push_back(box);
    }
    const PairSet cgal = Cgal(boxes);
    EXPECT_EQ(Fast(boxes), cgal);
    // Faces that share an edge or a vertex have touching boxes, so a connected mesh gives more
    // pairs than faces. A smaller count would mean that touching was not recognised.
    EXPECT_GT(cgal.size(), boxes.size()) << "neighbouring faces touch";
}

// Global because the log listener is a plain function and cannot reach the fixture. SetUp empties
// it, so a test sees its own lines alone.
std::vector<QString> g_lines;
void CollectLine(const QString& text, bool) { g_lines.push_back(text); }

// Runs the self test on files in a temporary folder and catches both of its outputs: log lines in
// g_lines and mesh errors in m_errors.
class BoxSelfTest : public ::testing::Test
{
protected:
    // Registered once for the suite, since adding the listener for each test would store lines
    // repeatedly.
    static void SetUpTestSuite() { LogHub::AddLogListener(&CollectLine); }
    void SetUp() override
    {
        g_lines.clear();
        m_errors.clear();
        // Setting a sink returns the one before it. The new ones write into this fixture, so
        // TearDown must put the old ones back before the fixture goes.
        m_previous = vmesh::SetMeshErrorSink(
            [this](const std::string& key, const std::string& argument) { m_errors.push_back(key + "|" + argument); });
        m_previousNumbers = vmesh::SetMeshErrorNumbersSink([this](const std::string& key, int a, int b) {
            // Both kinds of error share one list and differ after the bar: a text argument, or two
            // numbers separated by a comma.
            m_errors.push_back(key + "|" + std::to_string(a) + "," + std::to_string(b));
        });
    }
    void TearDown() override
    {
        vmesh::SetMeshErrorSink(m_previous);
        vmesh::SetMeshErrorNumbersSink(m_previousNumbers);
    }
    QString Write(const char* name, const QByteArray& text)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // The file object closes as it goes out of scope, so the contents are on disk before the
        // caller uses the path.
        return path;
    }
    bool LogHas(const QString& line) const { return std::find(g_lines.begin(), g_lines.end(), line) != g_lines.end(); }

    // Removed together with the fixture, so each test starts with an empty folder.
    QTemporaryDir m_dir;
    std::vector<std::string> m_errors;
    vmesh::MeshErrorSink m_previous;
    vmesh::MeshErrorNumbersSink m_previousNumbers;
};

TEST_F(BoxSelfTest, EmptyFileWritesTwoEmptyListsAndPasses)
{
    const QString out = m_dir.filePath("out");
    EXPECT_TRUE(RunBoxIntersectionTestFromFile(5, Write("boxes.txt", "0\n"), out));
    EXPECT_TRUE(LogHas("Box intersector test passed successfully: found 0 intersections"));
    // Both lists must exist even with nothing to write; a missing file would fail to open here.
    for (const char* name : {"fast_boxes.txt", "slow_boxes.txt"}) {
        QFile file(QDir(out).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(file.size(), 0) << name;
    }
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(BoxSelfTest, FileBoxesGiveEqualSortedLists)
{
    // Box 0 touches 1, 1 overlaps 2, 3 stands apart (x lo hi, y lo hi, z lo hi).
    const QString out = m_dir.filePath("out");
    // The first number is the count, followed by six numbers per box; ids follow the order in the
    // file. Boxes 0 and 1 share the face x = 1, while 2 starts at x = 1.5 and so misses 0 but
    // overlaps 1.
    EXPECT_TRUE(RunBoxIntersectionTestFromFile(
        5, Write("boxes.txt", "4\n0 1 0 1 0 1\n1 2 0 1 0 1\n1.5 3 0.5 2 0 1\n10 11 10 11 10 11\n"), out));
    for (const char* name : {"fast_boxes.txt", "slow_boxes.txt"}) {
        QFile file(QDir(out).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(file.readAll(), QByteArray("0 1\n1 2\n")) << name;
    }
    EXPECT_TRUE(LogHas("Box intersector test passed successfully: found 2 intersections"));
}

TEST_F(BoxSelfTest, UnreadableBoxFilesRunNoTest)
{
    const QString out = m_dir.filePath("out");
    // In order: no file, data ending inside a box, a count far beyond the data, a negative count,
    // a word in place of a number, and a box whose low x exceeds its high x.
    const QString cases[] = {m_dir.filePath("missing.txt"), Write("short.txt", "3\n0 1 0 1 0 1\n1 2"),
                             Write("huge.txt", "2000000000\n0 1 0 1 0 1\n"), Write("negative.txt", "-2\n"),
                             Write("word.txt", "2\n0 1 0 x 0 1\n0 1 0 1 0 1\n"),
                             Write("inverted.txt", "2\n1 2 0 1 0 1\n1 0 0 1 0 1\n")};
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        m_errors.clear();
        EXPECT_FALSE(RunBoxIntersectionTestFromFile(5, path, out));
        // One error per bad file, however many values in it are wrong.
        ASSERT_EQ(m_errors.size(), 1u);
        EXPECT_EQ(m_errors[0], "Boxes intersector error: can't read box file %s|" + path.toStdString());
    }
    // Reading fails before anything else happens: no start line is logged and the output folder is
    // not created.
    EXPECT_FALSE(LogHas("Box intersection test started"));
    EXPECT_FALSE(QDir(out).exists());
}

TEST_F(BoxSelfTest, UnwritableListsAreReportedAndTheVerdictStillComes)
{
    // A plain file stands at the output path, so no folder can be made there and neither list can
    // be written.
    const QString blocker = Write("blocker", "a file where the folder should be");
    std::vector<IntersectionBox> boxes = {Box(0, 0, 0, 1, 1, 1, 0), Box(0.5f, 0, 0, 2, 1, 1, 1)};
    EXPECT_TRUE(RunBoxIntersectionTest(5, boxes, blocker));
    // One error for each of the two lists. Failing to write them does not change the verdict,
    // which rests on comparing the results.
    EXPECT_EQ(m_errors.size(), 2u);
    EXPECT_TRUE(LogHas("Box intersector test passed successfully: found 1 intersections"));
}

} // namespace
