// The pedestal on the scan: openings in the floor closed as caps or as the
// box top around the footprint, judged by CGAL on the written OBJ.
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"
#include "tests/Sources/Mesh/MeshOperations/PedestalFixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <string>
#include <vector>

namespace {

using pedestaltest::BoxSides;
using pedestaltest::Judge;
using pedestaltest::MakeBox;
using pedestaltest::Verdict;
using vmesh::Float3;

// Faces of the fake pedestal: two floor-sized grids of 53 rows and four
// walls of 7 rows, (2 rows - 2) x 52 faces each.
constexpr size_t kBoxFaces = 2 * (2 * 53 - 2) * 52 + 4 * (2 * 7 - 2) * 52;

struct PedestalCase
{
    const char* name;
    BoxSides sides;
    bool mode3;
    int result;
    bool unchanged;     // the mesh is left as it was
    bool closed;        // CGAL: closed, bounding an outward volume
    size_t borderCycles; // when not closed
    size_t extraFaces;  // the fake pedestal's faces, 0 for a joined pedestal
};

class PedestalOnScanTest : public ::testing::TestWithParam<PedestalCase>
{
};

TEST_P(PedestalOnScanTest, ClosesOnlyTheFloorOpenings)
{
    const PedestalCase& c = GetParam();
    OrbMesh mesh = MakeBox(c.sides);
    const OrbMesh before(mesh);
    OrbMeshOperations ops;
    ops.SetMesh(&mesh);
    EXPECT_EQ(ops.AddPedestal(c.mode3, false), c.result);

    if (c.unchanged) {
        ASSERT_EQ(mesh.LiveFaceCount(), before.LiveFaceCount());
        EXPECT_EQ(mesh.Positions(), before.Positions());
        return;
    }
    if (c.extraFaces != 0) {
        EXPECT_EQ(mesh.LiveFaceCount(), before.LiveFaceCount() + c.extraFaces);
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Verdict verdict = Judge(mesh, folder.filePath("pedestal.obj").toStdString());
    ASSERT_TRUE(verdict.read) << "CGAL could not read a consistently oriented surface";
    // The fake pedestal only touches a scan that rests on the floor.
    if (c.extraFaces == 0) {
        EXPECT_FALSE(verdict.selfIntersects);
    }
    if (c.closed) {
        EXPECT_TRUE(verdict.closed);
        EXPECT_TRUE(verdict.boundsVolume);
        EXPECT_GT(verdict.volume, 0.0);
    } else {
        EXPECT_FALSE(verdict.closed);
        EXPECT_EQ(verdict.borderCycles, c.borderCycles);
    }
    // Nothing of the pedestal rises above the floor except the scan itself.
    for (const Float3& p : mesh.Positions())
        EXPECT_LE(p.y, 0.25f);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, PedestalOnScanTest,
    ::testing::Values(
        PedestalCase{"ClosedCaps", {true, false}, false, 0, true, true, 0, 0},
        PedestalCase{"ClosedBox", {true, false}, true, 1, false, true, 0, kBoxFaces},
        PedestalCase{"HoledAboveCaps", {true, true}, false, 1, true, false, 0, 0},
        PedestalCase{"HoledAboveBox", {true, true}, true, 1, false, false, 1, kBoxFaces},
        PedestalCase{"OpenFloorCaps", {false, false}, false, 0, false, true, 0, 0},
        PedestalCase{"OpenFloorBox", {false, false}, true, 0, false, true, 0, 0},
        PedestalCase{"FloorAndAboveCaps", {false, true}, false, 1, false, false, 1, 0},
        PedestalCase{"FloorAndAboveBox", {false, true}, true, 1, false, false, 1, 0}),
    [](const ::testing::TestParamInfo<PedestalCase>& info) { return std::string(info.param.name); });

// The caps face down, out of the scan, and the box top faces up: the new
// faces at the floor have normals along +y in mode 2 and -y in mode 3.
TEST(PedestalOnScanTest, CapsFaceDownAndBoxTopFacesUp)
{
    for (bool mode3 : {false, true}) {
        SCOPED_TRACE(mode3 ? "box" : "caps");
        OrbMesh mesh = MakeBox({false, false});
        OrbMeshOperations ops;
        ops.SetMesh(&mesh);
        ASSERT_EQ(ops.AddPedestal(mode3, false), 0);
        size_t floorFaces = 0;
        for (size_t f = 0; f < mesh.Faces().size(); ++f) {
            if (mesh.IsFaceDeleted(f))
                continue;
            bool atFloor = true;
            float x = 0.0f, z = 0.0f;
            for (int k = 0; k < 3; ++k) {
                const Float3& p = mesh.Positions()[mesh.Vertices()[mesh.Faces()[f].corner[k]].position];
                atFloor = atFloor && p.y == 0.0f;
                x += p.x / 3;
                z += p.z / 3;
            }
            const bool underScan = x > -0.03f && x < 0.05f && z > -0.02f && z < 0.04f;
            if (!atFloor || underScan == mode3)
                continue;
            ++floorFaces;
            ASSERT_GT(mesh.FaceNormal(f, true).y * (mode3 ? -1.0f : 1.0f), 0.99f);
        }
        EXPECT_GT(floorFaces, 10u);
    }
}

// A footprint edge lying on a row of the floor grid: the triangulation
// passes through the grid points on it, and the scan's border faces there
// become fans, so the seam closes without T-junctions.
TEST(PedestalOnScanTest, GridPointsOnALoopEdgeBecomeFans)
{
    // Two unreferenced positions fix the grid's z range (the box bounds
    // count every position), so the box's z0 side can sit on grid row 20.
    const float v = 0.0001f; // 0.001 x the box's 6 cm height is below the floor of the step
    const std::vector<float> zs = OrbMeshOperations::MakeAxisSteps(-0.05f - 0.001f, 0.05f + 0.001f, 53, v);
    const float z0 = zs[20];
    ASSERT_GT(z0, -0.03f);
    for (bool mode3 : {false, true}) {
        SCOPED_TRACE(mode3 ? "box" : "caps");
        OrbMesh mesh = MakeBox({false, false}, -0.03f, 0.05f, z0, 0.04f);
        mesh.AddPosition({0.0f, -0.01f, -0.05f});
        mesh.AddPosition({0.0f, -0.01f, 0.05f});
        OrbMeshOperations ops;
        ops.SetMesh(&mesh);
        ASSERT_FLOAT_EQ(ops.GetPedestalStep(), v);
        ASSERT_EQ(ops.AddPedestal(mode3, false), 0);
        size_t onEdge = 0;
        for (size_t f = 0; f < mesh.Faces().size(); ++f) {
            for (int k = 0; k < 3 && !mesh.IsFaceDeleted(f); ++k) {
                const Float3& p = mesh.Positions()[mesh.Vertices()[mesh.Faces()[f].corner[k]].position];
                if (p.y == 0.0f && p.z == z0 && p.x > -0.029f && p.x < 0.049f)
                    ++onEdge;
            }
        }
        EXPECT_GT(onEdge, 40u); // the grid points along the edge are corners of the seam
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const Verdict verdict = Judge(mesh, folder.filePath("fans.obj").toStdString());
        ASSERT_TRUE(verdict.read);
        EXPECT_TRUE(verdict.closed) << verdict.borderCycles << " border cycles";
        EXPECT_TRUE(verdict.boundsVolume);
    }
}

TEST(PedestalOnScanTest, NoMeshFails)
{
    OrbMeshOperations ops;
    EXPECT_EQ(ops.AddPedestal(true, false), 2);
}

} // namespace

namespace {

// Mode 2 with an owner: the caps are black faces, and the inpainting
// passes colour them from the scan around, so none is left black.
TEST(PedestalOnScanTest, CapsEndWithoutBlackFaces)
{
    OrbFusion fusion;
    ASSERT_TRUE(fusion.AddShot(64, 64, std::vector<uint8_t>(64 * 64 * 4, 0), 0));
    std::vector<uint8_t> colour(128 * 128 * 4);
    for (size_t i = 0; i < colour.size(); i += 4) {
        colour[i] = 40;
        colour[i + 1] = 160;
        colour[i + 2] = 220;
        colour[i + 3] = 255;
    }
    ASSERT_TRUE(fusion.AddShot(128, 128, colour, 1));
    OrbMesh* mesh = fusion.GetMesh();
    *mesh = MakeBox({false, false});
    // Planar texture coordinates from x and y on the colour shot (tag 0).
    for (size_t v = 0; v < mesh->Vertices().size(); ++v) {
        const Float3& p = mesh->Positions()[mesh->Vertices()[v].position];
        const int32_t t = static_cast<int32_t>(mesh->TexCoords().size());
        mesh->AddTexCoord(0.1f + (p.x + 0.03f) * 10.0f, 0.1f - p.y * 10.0f);
        mesh->SetVertexTexCoord(v, t);
    }
    for (size_t f = 0; f < mesh->Faces().size(); ++f)
        mesh->SetFaceTag(f, 0);
    OrbMeshOperations& ops = fusion.GetMeshOps();
    ops.SetMesh(mesh);
    const int shots = fusion.GetShotCount();
    ASSERT_EQ(ops.AddPedestal(false, false), 0);
    EXPECT_GT(fusion.GetShotCount(), shots); // the inpainting pages
    size_t black = 0, live = 0;
    for (size_t f = 0; f < mesh->Faces().size(); ++f) {
        if (mesh->IsFaceDeleted(f))
            continue;
        ++live;
        black += mesh->Faces()[f].tag < 0;
    }
    EXPECT_GT(live, 0u);
    EXPECT_EQ(black, 0u);
}

} // namespace
