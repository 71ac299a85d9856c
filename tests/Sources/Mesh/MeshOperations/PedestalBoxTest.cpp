// The pedestal box: its axis steps, its grids and faces, the fake pedestal
// judged by CGAL, and the watermark on its sides.
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"
#include "tests/Sources/Mesh/MeshOperations/PedestalFixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace {

using vmesh::Float3;

TEST(PedestalBoxTest, AxisStepsCoverTheRangeWithFortyEightSteps)
{
    struct Case
    {
        float min, max, margin;
    };
    for (const Case& c : {Case{-0.03f, 0.05f, 0.0001f}, Case{0.1f, 0.1f, 0.0001f}, Case{-2.0f, 3.0f, 0.01f}}) {
        const std::vector<float> q = OrbMeshOperations::MakeAxisSteps(c.min, c.max, 53, c.margin);
        ASSERT_EQ(q.size(), 53u);
        const float step = (c.max - c.min) / 48.0f;
        const float tolerance = 1e-5f * std::max(1.0f, std::fabs(c.max - c.min));
        EXPECT_NEAR(q[0], c.min - step - c.margin, tolerance);
        EXPECT_NEAR(q[2], c.min, tolerance);
        EXPECT_NEAR(q[50], c.max, tolerance);
        EXPECT_NEAR(q[52], c.max + step + c.margin, tolerance);
        EXPECT_TRUE(std::is_sorted(q.begin(), q.end()));
        // A range without extent still gets a last value a margin beyond.
        EXPECT_GE(q[52] - q[51], c.margin * 0.999f);
    }
}

// Grid faces wind as row step x column step, two per cell.
TEST(PedestalBoxTest, GridFacesCountAndWinding)
{
    OrbMesh mesh;
    OrbMeshOperations ops;
    ops.SetMesh(&mesh);
    std::vector<int32_t> grid;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            grid.push_back(static_cast<int32_t>(mesh.Positions().size()));
            mesh.AddPosition({float(r), 0.0f, float(c)});
        }
    }
    ops.AddGridFaces(grid, 3, -1, 7);
    ASSERT_EQ(mesh.Faces().size(), size_t((2 * 4 - 2) * (3 - 1)));
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        EXPECT_EQ(mesh.Faces()[f].tag, 7);
        EXPECT_LT(mesh.FaceNormal(f, true).y, -0.99f); // x x z = -y
    }
    ops.AddGridFaces(std::vector<int32_t>(grid.begin(), grid.begin() + 3), 3, -1, 7); // one row: nothing
    EXPECT_EQ(mesh.Faces().size(), 12u);
}

TEST(PedestalBoxTest, FakePedestalIsAClosedOutwardBoxUnderTheFloor)
{
    OrbMesh mesh = pedestaltest::MakeBox({}, -0.03f, 0.05f, -0.02f, 0.04f, 0.06f, 3);
    // Lift the box off the floor so the two solids do not touch.
    for (size_t i = 0; i < mesh.Positions().size(); ++i)
        mesh.SetPosition(i, mesh.Positions()[i] + Float3{0, -0.01f, 0});
    const size_t scanFaces = mesh.LiveFaceCount();
    OrbMeshOperations ops;
    ops.SetMesh(&mesh);
    ops.AddFakePedestal(false);
    EXPECT_EQ(mesh.LiveFaceCount(), scanFaces + 2 * 104 * 52 + 4 * 12 * 52);

    std::set<std::tuple<float, float>> floor;
    float height = 0.0f;
    for (const Float3& p : mesh.Positions()) {
        if (p.y == 0.0f)
            floor.insert({p.x, p.z});
        height = std::max(height, p.y);
    }
    EXPECT_EQ(floor.size(), 53u * 53u);
    // No scan volume: sqrt of the larger extent (8 cm) over 5, not a fifth of it.
    EXPECT_NEAR(height, std::sqrt(0.08f) / 5.0f, 1e-5f);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const pedestaltest::Verdict verdict = pedestaltest::Judge(mesh, folder.filePath("fake.obj").toStdString());
    ASSERT_TRUE(verdict.read);
    EXPECT_TRUE(verdict.closed);
    EXPECT_TRUE(verdict.boundsVolume);
    EXPECT_FALSE(verdict.selfIntersects);
    EXPECT_GT(verdict.volume, 0.0);
}

// A mesh flat in x still gets a box 2 mm plus two steps and two margins wide.
TEST(PedestalBoxTest, FlatMeshGetsAWidenedBox)
{
    OrbMesh mesh;
    mesh.AddVertex({0.1f, -0.02f, 0.0f}, {}, {}, -1);
    mesh.AddVertex({0.1f, -0.05f, 0.03f}, {}, {}, -1);
    mesh.AddVertex({0.1f, -0.02f, 0.05f}, {}, {}, -1);
    mesh.AddFace(0, 1, 2, -1);
    OrbMeshOperations ops;
    ops.SetMesh(&mesh);
    const float v = ops.GetPedestalStep();
    EXPECT_FLOAT_EQ(v, 0.0001f);
    ops.AddFakePedestal(false);
    mesh.UpdateBoundingBox();
    const float width = mesh.BoundingBox().max.x - mesh.BoundingBox().min.x;
    const float step = 0.002f / 48.0f;
    EXPECT_NEAR(width, 0.002f + 2 * step + 2 * v, 1e-6f);
}

// With an owner the box takes the grey shot; each watermark appends one
// logo shot, and no watermark face shows the image mirrored.
TEST(PedestalBoxTest, WatermarkFacesReadTheRightWayRound)
{
    OrbFusion fusion;
    OrbMesh* mesh = fusion.GetMesh();
    *mesh = pedestaltest::MakeBox({}, -0.03f, 0.05f, -0.02f, 0.04f, 0.06f, 3);
    OrbMeshOperations& ops = fusion.GetMeshOps();
    ops.SetMesh(mesh);
    const int shots = fusion.GetShotCount();
    ops.AddFakePedestal(true);
    ASSERT_EQ(fusion.GetShotCount(), shots + 2); // grey pedestal, logo
    const int32_t logoTag = fusion.GetShotCount() - 2;
    const int32_t greyTag = logoTag - 1;
    size_t logoFaces = 0, greyFaces = 0;
    std::set<int> sides;
    for (size_t f = 0; f < mesh->Faces().size(); ++f) {
        if (mesh->IsFaceDeleted(f))
            continue;
        const OrbMesh::Face& face = mesh->Faces()[f];
        greyFaces += face.tag == greyTag;
        if (face.tag != logoTag)
            continue;
        ++logoFaces;
        vmesh::Float2 t[3];
        for (int k = 0; k < 3; ++k) {
            t[k] = mesh->TexCoords()[mesh->Vertices()[face.corner[k]].texCoord];
            ASSERT_GE(t[k].u, 0.0f);
            ASSERT_LE(t[k].u, 1.0f);
        }
        const float area = (t[1].u - t[0].u) * (t[2].v - t[0].v) - (t[1].v - t[0].v) * (t[2].u - t[0].u);
        EXPECT_GE(area, 0.0f) << "face " << f;
        const Float3 n = mesh->FaceNormal(f, true);
        sides.insert(std::fabs(n.x) > 0.9f ? (n.x > 0 ? 0 : 1) : (n.z > 0 ? 2 : 3));
    }
    EXPECT_GT(logoFaces, 8u);
    EXPECT_GT(greyFaces, 1000u);
    EXPECT_EQ(sides.size(), 4u); // all four walls carry it

    Float3 lower, upper;
    ops.GetPedestalBounds(lower, upper);
    ops.ApplyWatermark(lower + Float3{0, 0.001f, 0}, upper);
    EXPECT_EQ(fusion.GetShotCount(), shots + 3);
}

} // namespace
