// The threaded floor search against the search tried candidate by
// candidate, as the fusion's cut first did it.
#include "Sources/Mesh/MeshOperations/FloorPlaneSearch.h"
#include "Sources/Mesh/MeshOperations/MeshOpsBuildingBlocks.h"
#include "Sources/Mesh/MeshOperations/MeshOpsFrames.h"
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"
#include "Sources/Mesh/MeshOperations/PlaneSlabCount.h"
#include "Sources/Mesh/OrbMesh/Plane.h"
#include "Sources/Mesh/OrbMesh/PointKdTree.h"
#include "tests/Sources/Mesh/MeshOperations/GeneratedScan.h"
#include "tests/Sources/Mesh/MeshTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using vmesh::Float3;

namespace {

struct Found
{
    Plane plane;
    std::vector<Float3> inliers;
};

// One candidate after the other, with the best's inlier flags kept.
Found OneByOne(const OrbMesh& mesh, int iterations, int neighbourCount, float radius, float tolerance)
{
    const size_t vertexCount = mesh.Vertices().size();
    PointKdTree tree(mesh.Positions());
    tree.SetNeighbourCount(size_t(neighbourCount));
    std::vector<uint8_t> inliers(vertexCount, 0), bestInliers(vertexCount, 0);
    long long bestCount = -1;
    Plane best;
    auto positionOf = [&](size_t vertex) -> const Float3* {
        const int32_t p = mesh.Vertices()[vertex].position;
        return p >= 0 && size_t(p) < mesh.Positions().size() ? &mesh.Positions()[p] : nullptr;
    };
    std::mt19937 generator(5489u);
    std::vector<Float3> neighbourhood;
    for (int iteration = 0; iteration < iterations; ++iteration) {
        const Float3* seed = positionOf(generator() % vertexCount);
        neighbourhood.clear();
        if (seed) {
            tree.FindNearest(*seed);
            for (size_t i = 0; i < tree.ResultCount(); ++i)
                if (tree.ResultDistanceSquared(i) <= radius * radius)
                    neighbourhood.push_back(tree.ResultPoint(i));
        }
        const Plane candidate = Plane::Fit(neighbourhood);
        long long count = 0;
        for (size_t v = 0; v < vertexCount; ++v) {
            const Float3* p = positionOf(v);
            const bool inside = !neighbourhood.empty() && p && std::fabs(candidate.Distance(*p)) < tolerance;
            inliers[v] = inside;
            count += inside;
        }
        if (count > bestCount) {
            bestCount = count;
            best = candidate;
            inliers.swap(bestInliers);
        }
    }
    Found found{best, {}};
    for (size_t v = 0; v < vertexCount; ++v)
        if (bestInliers[v])
            found.inliers.push_back(*positionOf(v));
    return found;
}

bool SameBits(const Float3& a, const Float3& b)
{
    return std::memcmp(&a, &b, sizeof(Float3)) == 0;
}

void ExpectSame(const Found& expected, const Plane& plane, const std::vector<Float3>& inliers)
{
    EXPECT_EQ(std::memcmp(&expected.plane, &plane, sizeof(Plane)), 0);
    ASSERT_EQ(inliers.size(), expected.inliers.size());
    size_t differing = 0;
    for (size_t i = 0; i < inliers.size(); ++i)
        differing += !SameBits(inliers[i], expected.inliers[i]);
    EXPECT_EQ(differing, 0u);
}

} // namespace

// A small scan with records that point at no position, NaN positions and a
// neighbourhood radius that leaves some seeds alone: the threaded search
// picks the same candidate (the first of equal counts) and the same
// inliers, in record order.
TEST(FloorPlaneSearch, FindsThePlaneAndInliersOfTheOneByOneSearch)
{
    OrbMesh scan = opstest::MakeScan(120, 40, 16);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (size_t i = 7; i < scan.Positions().size(); i += 997)
        scan.SetPosition(i, Float3{nan, 0.0f, 0.0f});
    scan.AddVertexRecord(int32_t(scan.Positions().size()) + 5, -1, -1, 0);
    scan.AddVertexRecord(-1, -1, -1, 0);
    struct Case
    {
        int iterations;
        int neighbourCount;
        float radius;
        float tolerance;
    };
    // The fusion's parameters; a radius that keeps only the seed; a count
    // of one neighbour; fewer candidates than threads.
    for (const Case& c : {Case{500, 10000, 0.25f, 0.01f}, Case{60, 50, 1e-7f, 0.01f}, Case{40, 1, 0.25f, 0.002f},
                          Case{3, 300, 0.25f, 0.01f}}) {
        SCOPED_TRACE(c.iterations);
        const Found expected = OneByOne(scan, c.iterations, c.neighbourCount, c.radius, c.tolerance);
        std::vector<Float3> inliers;
        const Plane plane =
            vmeshops::FindFloorPlane(scan, c.iterations, c.neighbourCount, c.radius, c.tolerance, inliers);
        ExpectSame(expected, plane, inliers);
    }
}

namespace {

long long CountEveryPoint(const std::vector<Float3>& points, const Float3& normal, float offset, float tolerance)
{
    long long count = 0;
    for (const Float3& p : points) {
        const float dot = normal.x * p.x + normal.y * p.y + normal.z * p.z;
        count += std::fabs(offset - dot) < tolerance ? 1 : 0;
    }
    return count;
}

} // namespace

// A cloud with a dense floor whose points sit on both sides of the
// tolerance by a few units in the last place, far points, and points that
// are not finite: boxes wholly inside, outside and across the slab all give
// the count of testing every point.
TEST(PlaneSlabCount, CountsWhatTestingEveryPointCounts)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<Float3> points;
    const float tolerance = 0.01f;
    for (int i = 0; i < 60000; ++i) {
        // Floor points at y = +-tolerance, nudged by up to 4 ulps.
        float y = i % 3 == 0 ? 0.0f : (i % 2 ? tolerance : -tolerance);
        for (int step = int(random() % 9) - 4; step != 0; step += step > 0 ? -1 : 1)
            y = std::nextafter(y, step > 0 ? 1.0f : -1.0f);
        points.push_back(Float3{3.0f * unit(random), y + 0.5f, 3.0f * unit(random)});
    }
    for (int i = 0; i < 30000; ++i)
        points.push_back(Float3{unit(random), 2.0f * unit(random) + 0.5f, unit(random)});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const Float3& odd : {Float3{nan, 0.5f, 0.0f}, Float3{inf, 0.5f, 0.0f}, Float3{0.0f, -inf, 0.0f}})
        points.insert(points.begin() + 1000, 50, odd);
    const vmeshops::PlaneSlabCount counter(points);
    EXPECT_EQ(counter.PointCount(), 90000u);

    struct Case
    {
        Float3 normal;
        float offset;
        float tolerance;
    };
    std::vector<Case> cases = {
        {{0.0f, -1.0f, 0.0f}, -0.5f, tolerance},  // the floor, its edges within ulps
        {{0.0f, 1.0f, 0.0f}, 0.5f, tolerance},
        {{0.0f, 1.0f, 0.0f}, 0.5f, 1e-7f},
        {{0.0f, 1.0f, 0.0f}, 0.5f, 0.0f},
        {{0.0f, 1.0f, 0.0f}, 0.5f, -1.0f},
        {{0.0f, 1.0f, 0.0f}, 0.5f, 100.0f},       // every finite point
        {{0.0f, 1.0f, 0.0f}, 0.5f, nan},
        {{nan, 1.0f, 0.0f}, 0.5f, tolerance},
        {{0.0f, 1.0f, 0.0f}, inf, tolerance},
    };
    for (int i = 0; i < 40; ++i) {
        const Float3 normal = vmesh::NormalizedOrZero(Float3{unit(random), unit(random), unit(random)});
        cases.push_back({normal, unit(random), 0.3f * std::fabs(unit(random))});
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(counter.CountNear(c.normal, c.offset, c.tolerance),
                  CountEveryPoint(points, c.normal, c.offset, c.tolerance))
            << i;
    }
    EXPECT_EQ(vmeshops::PlaneSlabCount({}).CountNear({0.0f, 1.0f, 0.0f}, 0.0f, 1.0f), 0);
}

namespace {

// The floor cut step by step with a cleanup and new normals between the
// split and the deletion below the plane.
void CutWithCleanupFirst(OrbMesh& mesh, int iterations, int neighbourCount, float tolerance, int minFaces)
{
    std::vector<Float3> floorPoints;
    vmeshops::FindFloorPlane(mesh, iterations, neighbourCount, 0.25f, tolerance, floorPoints);
    const Plane refit = Plane::Fit(floorPoints);
    Float3 normal = refit.Normal();
    float offset = refit.Offset();
    if (vmesh::Dot(normal, Float3{0.0f, -1.0f, 0.0f}) < 0.0f) {
        normal = -normal;
        offset = -offset;
    }
    const Float3 displayNormal = vmeshops::ToDisplay(normal);
    const float lengthSquared = vmesh::Dot(displayNormal, displayNormal);
    const Plane cut(displayNormal, displayNormal * ((offset + tolerance) / lengthSquared));
    OrbMeshOperations ops;
    ops.SetMesh(&mesh);
    ops.SplitByPlane(cut.Project(Float3{}), displayNormal, vmeshops::AnyEdge());
    mesh.Cleanup(OrbMesh::ProgressCallback());
    mesh.ComputeVertexNormals();
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        if (mesh.IsFaceDeleted(f))
            continue;
        bool lost = false;
        for (int32_t v : mesh.Faces()[f].corner) {
            const OrbMesh::Vertex& record = mesh.Vertices()[size_t(v)];
            if (cut.Distance(vmeshops::ToDisplay(mesh.Positions()[size_t(record.position)])) > vmeshops::kSideEpsilon
                && record.extra != 1) {
                mesh.MarkVertexDeleted(size_t(v));
                lost = true;
            }
        }
        if (lost)
            mesh.MarkFaceDeleted(f);
    }
    mesh.CleanupAndDecimate(minFaces);
    mesh.ClearTags();
}

} // namespace

// The cut deletes below the plane before its one cleanup: on scans with
// duplicated positions, records that share a position with other normals,
// texture coordinates and markers, it leaves the mesh a cleanup first would.
TEST(CutByFloorPlaneTest, DeletingBeforeTheCleanupLeavesTheSameMesh)
{
    for (int variant = 0; variant < 4; ++variant) {
        SCOPED_TRACE(variant);
        OrbMesh scan = opstest::MakeScan(60, 30, 12);
        std::mt19937 random{unsigned(variant)};
        const size_t positions = scan.Positions().size();
        for (int i = 0; i < 300; ++i)
            scan.AddPosition(scan.Positions()[random() % positions]);
        for (int i = 0; i < 5; ++i) {
            scan.AddNormal({0, 1, 0});
            scan.AddTexCoord(0.1f * float(i), 0.2f);
        }
        const size_t records = scan.Vertices().size();
        for (int i = 0; i < 2000; ++i) {
            const OrbMesh::Vertex v = scan.Vertices()[random() % records];
            const bool duplicate = variant >= 1 && random() % 2;
            scan.AddVertexRecord(duplicate ? int32_t(positions + random() % 300) : v.position,
                                 int32_t(random() % (scan.Normals().size() + 1)) - 1,
                                 variant >= 2 ? int32_t(random() % 6) - 1 : v.texCoord,
                                 variant >= 3 && random() % 4 == 0 ? 1 : v.extra);
        }
        for (size_t f = 0; f < scan.Faces().size(); f += 3)
            scan.SetFaceCorner(f, int(random() % 3),
                               int32_t(records + random() % (scan.Vertices().size() - records)));
        OrbMesh expected = scan;
        CutWithCleanupFirst(expected, 100, 500, 0.01f, variant * 40);
        OrbMeshOperations ops;
        ops.SetMesh(&scan);
        Plane plane;
        ASSERT_TRUE(ops.CutByFloorPlane(100, 500, 0.25f, 0.01f, variant * 40, plane));
        EXPECT_GT(scan.Faces().size(), 300u);
        EXPECT_TRUE(meshtest::SameBytes(scan.Positions(), expected.Positions()));
        EXPECT_TRUE(meshtest::SameBytes(scan.Normals(), expected.Normals()));
        EXPECT_TRUE(meshtest::SameBytes(scan.TexCoords(), expected.TexCoords()));
        EXPECT_TRUE(meshtest::SameBytes(scan.Vertices(), expected.Vertices()));
        EXPECT_TRUE(meshtest::SameBytes(scan.Faces(), expected.Faces()));
        EXPECT_EQ(scan.FaceFace(), expected.FaceFace());
    }
}
