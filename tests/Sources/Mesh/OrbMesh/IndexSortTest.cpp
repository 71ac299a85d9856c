#include "Sources/Mesh/OrbMesh/IndexSort.h"
#include "Sources/Mesh/OrbMesh/MeshValueOrder.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <random>

using vmesh::Float3;

namespace {

// Coordinates from a few values, signed zeros and NaNs among them, so that
// most positions tie with many others in the value order.
std::vector<Float3> TiedPositions(size_t count)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float pool[] = {0.0f, -0.0f, nan, -nan, 1.0f, -2.5f, inf, -inf, 1e-40f, -1e-40f};
    std::mt19937 random(17);
    std::uniform_int_distribution<int> pick(0, 9);
    std::vector<Float3> positions(count);
    for (Float3& p : positions)
        p = {pool[pick(random)], pool[pick(random)], pool[pick(random)]};
    return positions;
}

} // namespace

TEST(IndexSort, AnyNumberOfThreadsGivesTheOneSortWithTiesInIndexOrder)
{
    // Long enough for eight runs of the minimum length; odd run counts
    // leave a run out of a merge round.
    const std::vector<Float3> positions = TiedPositions(8 * vmesh::kIndexSortRun + 123);
    std::vector<int32_t> all(positions.size());
    std::iota(all.begin(), all.end(), 0);
    std::reverse(all.begin(), all.end()); // the input order must not show through

    std::vector<int32_t> reference = all;
    vmesh::SortIndicesByValue(positions, reference, vmesh::Float3Less, 1);
    for (size_t i = 1; i < reference.size(); ++i) {
        const Float3& a = positions[static_cast<size_t>(reference[i - 1])];
        const Float3& b = positions[static_cast<size_t>(reference[i])];
        ASSERT_FALSE(vmesh::Float3Less(b, a)) << i;
        if (!vmesh::Float3Less(a, b)) {
            ASSERT_LT(reference[i - 1], reference[i]) << i;
        }
    }
    for (unsigned threads : {1u, 2u, 3u, 7u, 8u}) {
        std::vector<int32_t> order = all;
        vmesh::SortIndicesByValue(positions, order, vmesh::Float3Less, threads);
        EXPECT_EQ(order, reference) << threads << " threads";
        // Integer keys in place of the float order.
        order = all;
        vmesh::SortIndicesByFloat3(positions, order, threads);
        EXPECT_EQ(order, reference) << threads << " threads, integer keys";
    }
}

TEST(IndexSort, CleanupKeepsTheSignedZeroOfTheLowerIndex)
{
    for (const float first : {0.0f, -0.0f}) {
        OrbMesh mesh;
        mesh.AddPosition({first, 1, 2});
        mesh.AddPosition({-first, 1, 2});
        mesh.AddPosition({1, 0, 0});
        mesh.AddPosition({2, 1, 0});
        for (int32_t p = 0; p < 4; ++p)
            mesh.AddVertexRecord(p, -1, -1, -1);
        mesh.AddFace(0, 2, 3, -1);
        mesh.AddFace(1, 3, 2, -1);
        mesh.Cleanup(OrbMesh::ProgressCallback());
        ASSERT_EQ(mesh.Positions().size(), 3u);
        EXPECT_EQ(std::signbit(mesh.Positions()[0].x), std::signbit(first));
    }
}
