// The threaded floor search against the search tried candidate by
// candidate, as the fusion's cut first did it.
#include "Sources/Mesh/MeshOperations/FloorPlaneSearch.h"
#include "Sources/Mesh/OrbMesh/Plane.h"
#include "Sources/Mesh/OrbMesh/PointKdTree.h"
#include "tests/Sources/Mesh/MeshOperations/GeneratedScan.h"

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
