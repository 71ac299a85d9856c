// Alignment to the turntable frame: by the volume's floor with or without
// the footprint's main axis, and onto the floor plane the floor cut found.
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"
#include "Sources/Mesh/OrbMesh/Plane.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "tests/Sources/Mesh/MeshOperations/GeneratedScan.h"
#include "tests/Sources/Mesh/MeshOperations/MeshOpsTestSupport.h"
#include "tests/Sources/Mesh/MeshOperations/PedestalFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using vmesh::Float3;

// Signed volume of the live faces: a reflection would flip its sign.
double SignedVolume(const OrbMesh& mesh)
{
    double volume = 0.0;
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        if (mesh.IsFaceDeleted(f))
            continue;
        Float3 p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = mesh.Positions()[mesh.Vertices()[mesh.Faces()[f].corner[k]].position];
        volume += double(vmesh::Dot(p[0], vmesh::Cross(p[1], p[2]))) / 6.0;
    }
    return volume;
}

OrbMesh::Box Box(OrbMesh& mesh)
{
    mesh.UpdateBoundingBox();
    return mesh.BoundingBox();
}

struct AlignFixture
{
    OrbFusion fusion;
    std::shared_ptr<Preset> preset = std::make_shared<Preset>();
    explicit AlignFixture(bool byCovariance)
    {
        preset->AlignByCovariance = byCovariance;
        preset->AutoDetectAndCutPlane = false;
        preset->CutTableDelta = 0.01f;
        fusion.SetPreset(preset);
        fusion.SetVolumeSize({0.4f, 0.5f, 0.4f}); // floor at mesh y = 0.5 - 0.01
    }
};

// A box 2 cm wide in x and 20 cm long in z, turned 30 degrees about y and
// standing on the volume's floor at y = 0.49.
OrbMesh LongAlongZ()
{
    OrbMesh mesh = pedestaltest::MakeBox({}, -0.01f, 0.01f, -0.1f, 0.1f, 0.05f, 4);
    const float a = 0.5236f, c = std::cos(a), s = std::sin(a);
    for (size_t i = 0; i < mesh.Positions().size(); ++i) {
        const Float3 p = mesh.Positions()[i];
        mesh.SetPosition(i, {c * p.x + s * p.z + 0.07f, p.y + 0.49f, -s * p.x + c * p.z - 0.03f});
    }
    return mesh;
}

TEST(AlignMeshTest, WithoutCovarianceOnlyTranslates)
{
    AlignFixture f(false);
    OrbMesh* mesh = f.fusion.GetMesh();
    *mesh = LongAlongZ();
    const OrbMesh::Box before = Box(*mesh);
    const double volume = SignedVolume(*mesh);
    f.fusion.GetMeshOps().SetMesh(mesh);
    f.fusion.GetMeshOps().AlignMesh();
    const OrbMesh::Box after = Box(*mesh);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(after.max[axis] - after.min[axis], before.max[axis] - before.min[axis], 1e-6f) << axis;
    EXPECT_NEAR(after.max.y, 0.0f, 1e-6f); // the volume's floor
    EXPECT_NEAR((after.min.x + after.max.x) / 2, 0.0f, 1e-5f);
    EXPECT_NEAR((after.min.z + after.max.z) / 2, 0.0f, 1e-5f);
    EXPECT_NEAR(SignedVolume(*mesh), volume, 1e-6 * std::fabs(volume));
}

TEST(AlignMeshTest, CovarianceTurnsTheLongAxisOntoXWithoutMirroring)
{
    AlignFixture f(true);
    OrbMesh* mesh = f.fusion.GetMesh();
    *mesh = LongAlongZ();
    const double volume = SignedVolume(*mesh);
    f.fusion.GetMeshOps().SetMesh(mesh);
    f.fusion.GetMeshOps().AlignMesh();
    const OrbMesh::Box after = Box(*mesh);
    EXPECT_NEAR(after.max.x - after.min.x, 0.2f, 1e-4f);
    EXPECT_NEAR(after.max.z - after.min.z, 0.02f, 1e-4f);
    EXPECT_NEAR(after.max.y, 0.0f, 1e-6f);
    // det R = +1: the enclosed volume keeps its sign.
    EXPECT_GT(volume, 0.0);
    EXPECT_NEAR(SignedVolume(*mesh), volume, 1e-4 * volume);
}

TEST(AlignMeshTest, NothingWithoutFaces)
{
    AlignFixture f(true);
    OrbMesh* mesh = f.fusion.GetMesh();
    mesh->AddVertex({1, 2, 3}, {}, {}, -1);
    f.fusion.GetMeshOps().SetMesh(mesh);
    f.fusion.GetMeshOps().AlignMesh();
    EXPECT_EQ(mesh->Positions()[0].x, 1.0f);
}

// The generated scan tilted by 3 degrees: after the floor cut and the
// alignment onto its plane, that plane is y = 0 with the scan above it,
// centred in x and z.
TEST(AlignToPlaneTest, TheCutPlaneBecomesTheFloor)
{
    OrbMesh mesh = opstest::MakeScan(160, 50, 24);
    const float tilt = 3.0f * opstest::kPi / 180.0f;
    const float c = std::cos(tilt), s = std::sin(tilt);
    for (size_t i = 0; i < mesh.Positions().size(); ++i) {
        const Float3 p = mesh.Positions()[i];
        mesh.SetPosition(i, {c * p.x - s * p.y + 0.2f, s * p.x + c * p.y + 0.3f, p.z - 0.1f});
    }
    OrbMeshOperations ops;
    ops.SetMesh(&mesh);
    Plane plane;
    ASSERT_TRUE(ops.CutByFloorPlane(300, 2000, 0.25f, 0.01f, 0, plane));
    // A small marker triangle on the stored plane, under the scan's middle.
    const Float3 origin = Float3{0.2f, 0.3f, -0.1f};
    opstest::AddTriangle(mesh, plane.Project(origin), plane.Project(origin + Float3{0.01f, 0, 0}),
                         plane.Project(origin + Float3{0, 0, 0.01f}));
    ops.AlignToPlane(plane);
    const OrbMesh::Box box = Box(mesh);
    EXPECT_NEAR((box.min.x + box.max.x) / 2, 0.0f, 1e-5f);
    EXPECT_NEAR((box.min.z + box.max.z) / 2, 0.0f, 1e-5f);
    size_t onPlane = 0;
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        for (int k = 0; k < 3 && !mesh.IsFaceDeleted(f); ++k) {
            const Float3& p = mesh.Positions()[mesh.Vertices()[mesh.Faces()[f].corner[k]].position];
            ASSERT_LE(p.y, 1e-5f); // the whole scan stands on the plane
            onPlane += std::fabs(p.y) < 1e-5f;
        }
    }
    EXPECT_GE(onPlane, 3u);
}

// A plane whose normal runs along z has no x from Y x (0, 0, 1); the frame
// takes (1, 0, 0) and nothing becomes NaN.
TEST(AlignToPlaneTest, NormalAlongZKeepsFinitePositions)
{
    OrbMesh mesh = pedestaltest::MakeBox({});
    OrbMeshOperations ops;
    ops.SetMesh(&mesh);
    ops.AlignToPlane(Plane({0, 0, -1}, {0, 0, 0.02f}));
    ASSERT_GT(mesh.Positions().size(), 0u);
    for (const Float3& p : mesh.Positions()) {
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    const OrbMesh::Box box = Box(mesh);
    EXPECT_NEAR(box.max.y - box.min.y, 0.06f, 1e-5f); // z of the box is the new y
    EXPECT_NEAR(box.max.y, 0.02f, 1e-5f);
}

} // namespace
