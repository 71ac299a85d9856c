// A generated scan: a sphere and an open box standing on a noisy floor disc
// (about 200k vertices), cut the way the fusion cuts its scans.
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"
#include "Sources/Mesh/OrbMesh/Plane.h"
#include "tests/Sources/Mesh/MeshOperations/GeneratedScan.h"
#include "tests/Sources/Mesh/MeshOperations/MeshOpsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

using namespace opstest;

namespace {

using opstest::kPi;
using opstest::kSphereCentre;
using opstest::kSphereRadius;
using opstest::MakeScan;

bool NearBox(const Float3& p, float margin)
{
    return p.x > 0.07f - margin && p.x < 0.17f + margin && p.z > -0.05f - margin && p.z < 0.05f + margin;
}

TEST(GeneratedScanTest, FloorPlaneFoundWithinADegreeAndNoFloorLeft)
{
    OrbMesh mesh = MakeScan();
    ASSERT_GT(mesh.Positions().size(), 180000u);
    // Tilt the scene by 3 degrees about z.
    const float tilt = 3.0f * kPi / 180.0f;
    const float c = std::cos(tilt), s = std::sin(tilt);
    for (size_t i = 0; i < mesh.Positions().size(); ++i) {
        const Float3 p = mesh.Positions()[i];
        mesh.SetPosition(i, {c * p.x - s * p.y, s * p.x + c * p.y, p.z});
    }
    const Float3 up{s, -c, 0}; // (0, -1, 0) turned the same way
    OrbMeshOperations ops;
    ops.SetMesh(&mesh);
    Plane plane({0, 1, 0}, {0, 0, 0});
    ASSERT_TRUE(ops.CutByFloorPlane(500, 10000, 0.25f, 0.01f, 0, plane));

    const float angle = std::acos(std::min(1.0f, vmesh::Dot(plane.Normal(), up)));
    EXPECT_LT(angle, 1.0f * kPi / 180.0f);
    EXPECT_NEAR(plane.Offset(), 0.01f, 0.002f);
    ASSERT_GT(mesh.LiveFaceCount(), 0u);
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        for (const Float3& p : LiveCorners(mesh, f))
            ASSERT_GT(vmesh::Dot(p, up), 0.005f) << "floor corner left at " << p.x << " " << p.y << " " << p.z;
    }
    // The sphere, 2 cm above the floor, is whole.
    const Float3 top = kSphereCentre + Float3{0, -kSphereRadius, 0};
    EXPECT_TRUE(HasPosition(mesh, {c * top.x - s * top.y, s * top.x + c * top.y, top.z}));
}

// Display frame (x, -y, -z): the inside test of the volume cut.
bool InsideCylinder(const Float3& p, float heightSquared, float radiusSquared, float margin)
{
    const Float3 d{p.x, -p.y, -p.z}; // base centre at the origin
    const float height = std::sqrt(heightSquared);
    const float radial = std::sqrt(d.x * d.x + d.z * d.z);
    return d.y >= margin && d.y <= height - margin && radial <= std::sqrt(radiusSquared) - margin;
}

TEST(GeneratedScanTest, VolumeCutKeepsExactlyTheCylinder)
{
    OrbFusion fusion; // volume size 0: the cylinder stands on the origin
    const float h2 = 0.05f * 0.05f, r2 = 0.15f * 0.15f;
    fusion.SetScanCylinder({true, h2, r2});
    OrbMesh& mesh = *fusion.GetMesh();
    mesh = MakeScan();
    const std::vector<Float3> before = mesh.Positions();
    fusion.GetMeshOps().SetMesh(&mesh);
    fusion.GetMeshOps().CutByVolume();

    ASSERT_GT(mesh.LiveFaceCount(), 0u);
    std::vector<Float3> kept;
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        for (const Float3& p : LiveCorners(mesh, f)) {
            ASSERT_TRUE(InsideCylinder(p, h2, r2, -1e-5f)) << p.x << " " << p.y << " " << p.z;
            kept.push_back(p);
        }
    }
    std::sort(kept.begin(), kept.end(), [](const Float3& a, const Float3& b) {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    });
    // Every vertex clearly inside (two edge lengths from the wall) stays.
    size_t checked = 0;
    for (const Float3& p : before) {
        if (!InsideCylinder(p, h2, r2, 0.005f))
            continue;
        ++checked;
        ASSERT_TRUE(std::binary_search(kept.begin(), kept.end(), p, [](const Float3& a, const Float3& b) {
            return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
        })) << p.x << " " << p.y << " " << p.z;
    }
    EXPECT_GT(checked, 1000u);
}

// FNV-1a over the bytes of one record array.
template <typename T>
uint64_t HashBytes(const std::vector<T>& values, uint64_t hash)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(values.data());
    for (size_t i = 0; i < values.size() * sizeof(T); ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// The benchmark's 1M-vertex tilted scan, searched and cut: every record of
// the cut mesh and the plane found, in their order, as the cut gave them
// before its speed-ups. A faster split, cleanup or search that changes a
// single byte or the records' order fails here.
TEST(GeneratedScanTest, FloorCutOfTheBenchmarkScanKeepsItsRecords)
{
    OrbMesh mesh = MakeScan(1000, 300, 120);
    const float tilt = 3.0f * kPi / 180.0f;
    const float c = std::cos(tilt), s = std::sin(tilt);
    for (size_t i = 0; i < mesh.Positions().size(); ++i) {
        const Float3 p = mesh.Positions()[i];
        mesh.SetPosition(i, {c * p.x - s * p.y, s * p.x + c * p.y, p.z});
    }
    OrbMeshOperations ops;
    ops.SetMesh(&mesh);
    Plane plane;
    ASSERT_TRUE(ops.CutByFloorPlane(500, 10000, 0.25f, 0.01f, 0, plane));
    uint64_t hash = 14695981039346656037ull;
    hash = HashBytes(mesh.Positions(), hash);
    hash = HashBytes(mesh.Normals(), hash);
    hash = HashBytes(mesh.TexCoords(), hash);
    hash = HashBytes(mesh.Vertices(), hash);
    hash = HashBytes(mesh.Faces(), hash);
    hash = HashBytes(mesh.FaceFace(), hash);
    const Float3 normal = plane.Normal();
    const float offset = plane.Offset();
    hash = HashBytes(std::vector<float>{normal.x, normal.y, normal.z, offset}, hash);
    EXPECT_EQ(mesh.Faces().size(), 312660u);
    EXPECT_EQ(hash, 8668405455459748719ull);
}

TEST(GeneratedScanTest, RemoveFloorTakesTheFlatRemnant)
{
    OrbFusion fusion;
    fusion.SetVolumeSize({0, 0.005f, 0}); // the volume's floor 5 mm below the disc
    fusion.SetScanCylinder({true, 0.2f * 0.2f, 0.25f * 0.25f});
    OrbMesh& mesh = *fusion.GetMesh();
    mesh = MakeScan();
    fusion.GetMeshOps().SetMesh(&mesh);
    fusion.GetMeshOps().CutByVolume();
    auto count = [&](const std::function<bool(const Float3&)>& pick) {
        size_t n = 0;
        for (const Float3& p : mesh.Positions())
            n += pick(p) ? 1 : 0;
        return n;
    };
    const auto onSphere = [](const Float3& p) {
        return std::fabs(vmesh::Length(p - kSphereCentre) - kSphereRadius) < 1e-4f;
    };
    const auto openFloor = [](const Float3& p) { return std::fabs(p.y) < 0.001f && !NearBox(p, 0.03f); };
    const size_t sphere = count(onSphere);
    ASSERT_GT(count(openFloor), 10000u); // the remnant is there before
    fusion.GetMeshOps().RemoveFloor();
    EXPECT_EQ(count(openFloor), 0u);
    EXPECT_EQ(count(onSphere), sphere);
    EXPECT_TRUE(HasPosition(mesh, {0.17f, -0.1f, 0.05f})); // the box's top corner
}

} // namespace
