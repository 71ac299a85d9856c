// The developer console's pedestal self test: a thousand floor heights on a
// generated sphere cut by the floor, and every tenth height on the bunny.
#include "Sources/Mesh/MeshFiles/ObjWriter.h"
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/Sources/Mesh/CgalDemoData.h"
#include "tests/Sources/Mesh/MeshOperations/CgalMeshLoader.h"

#include <gtest/gtest.h>

#include <CGAL/boost/graph/IO/polygon_mesh_io.h>

#include <QStringList>
#include <QTemporaryDir>

#include <cmath>

namespace {

using vmesh::Float3;

QStringList& Lines()
{
    static QStringList lines;
    return lines;
}

void Collect(const QString& text, bool) { Lines().append(text); }

void ListenOnce()
{
    static const bool added = [] {
        LogHub::AddLogListener(&Collect);
        return true;
    }();
    (void)added;
    Lines().clear();
}

// A UV sphere of radius r around centre, wound outwards.
OrbMesh Sphere(const Float3& centre, float r, int rings, int segments)
{
    OrbMesh mesh;
    auto at = [&](int i, int j) {
        const float theta = float(M_PI) * float(i) / float(rings);
        const float phi = 2.0f * float(M_PI) * float(j % segments) / float(segments);
        return centre + Float3{r * std::sin(theta) * std::cos(phi), r * std::cos(theta),
                               r * std::sin(theta) * std::sin(phi)};
    };
    auto add = [&](Float3 a, Float3 b, Float3 c) {
        if (vmesh::Length(a - b) < 1e-9f || vmesh::Length(b - c) < 1e-9f || vmesh::Length(a - c) < 1e-9f)
            return;
        if (vmesh::Dot(vmesh::Cross(b - a, c - a), (a + b + c) * (1.0f / 3.0f) - centre) < 0.0f)
            std::swap(b, c);
        const int32_t first = static_cast<int32_t>(mesh.Vertices().size());
        for (const Float3& p : {a, b, c})
            mesh.AddVertex(p, {}, {}, -1);
        mesh.AddFace(first, first + 1, first + 2, -1);
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            add(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            add(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    mesh.Cleanup({});
    return mesh;
}

// Runs the self test on the file and gives the iteration lines it logged.
QStringList RunSelfTest(const QString& path)
{
    ListenOnce();
    OrbMeshOperations ops;
    ops.RunPedestalTest(path);
    return Lines();
}

TEST(PedestalSelfTest, ThousandHeightsOnASphereStandingOnTheFloor)
{
    // Mesh frame: the sphere's lowest fifth lies below the floor and is cut
    // away before the file is written (y up, as the self test reads it).
    OrbMesh sphere = Sphere({0.01f, -0.03f, 0.02f}, 0.05f, 12, 24);
    OrbMeshOperations cut;
    cut.SetMesh(&sphere);
    cut.CutBelowFloor();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("sphere.obj"));
    ASSERT_TRUE(vmesh::SaveObj(sphere, path, true, false));

    const QStringList lines = RunSelfTest(path);
    EXPECT_TRUE(lines.contains(QStringLiteral("Pedestal unit test started")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Iteration 999")));
    EXPECT_TRUE(lines.filter(QStringLiteral(" failed")).isEmpty()) << lines.filter(" failed").join("; ").toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("Pedestal unit test finished"));
}

// The self test stops at the first failing height: a closed sphere that
// floats above the floor gets the fake pedestal (result 1) at once.
TEST(PedestalSelfTest, StopsAtTheFirstHeightThatIsNotClean)
{
    OrbMesh sphere = Sphere({0.0f, -0.2f, 0.0f}, 0.05f, 8, 12);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("floating.obj"));
    ASSERT_TRUE(vmesh::SaveObj(sphere, path, true, false));
    const QStringList lines = RunSelfTest(path);
    EXPECT_TRUE(lines.contains(QStringLiteral("Iteration 0 failed")));
    EXPECT_FALSE(lines.contains(QStringLiteral("Iteration 1")));
    EXPECT_EQ(lines.last(), QStringLiteral("Pedestal unit test finished"));
}

// The bunny at every tenth height of the self test's loop: the same steps,
// run on the heights 0, 10, 20, ... of the thousand.
TEST(PedestalSelfTest, BunnyAtEveryTenthHeight)
{
    const std::string file = cgaldemo::Unpack("data/meshes/bunny00.off");
    if (file.empty())
        GTEST_SKIP() << "CGAL demo data not installed (libcgal-demo)";
    cgalmesh::SurfaceMesh surface;
    ASSERT_TRUE(CGAL::IO::read_polygon_mesh(file, surface));
    OrbMesh bunny = cgalmesh::ToOrbMesh(surface);
    bunny.FlipYZ();
    bunny.UpdateBoundingBox();
    // Stand it on the floor: its lowest point (largest y) at y = 0.
    const float bottom = bunny.BoundingBox().max.y;
    const float range = bunny.BoundingBox().max.y - bunny.BoundingBox().min.y;
    for (int j = 0; j < 1000; j += 10) {
        SCOPED_TRACE("iteration " + std::to_string(j));
        OrbMesh work(bunny);
        const float lift = range / 1000.0f * float(j) - bottom;
        for (size_t i = 0; i < work.Positions().size(); ++i)
            work.SetPosition(i, work.Positions()[i] + Float3{0, lift, 0});
        OrbMeshOperations ops;
        ops.SetMesh(&work);
        ops.CutBelowFloor();
        ASSERT_EQ(ops.AddPedestal(true, false), j == 0 ? 1 : 0);
    }
}

} // namespace
