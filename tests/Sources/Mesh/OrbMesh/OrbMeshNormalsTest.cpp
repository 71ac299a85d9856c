#include "Sources/Mesh/OrbMesh/FitPlane.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Mesh/OrbMesh/PointKdTree.h"
#include "tests/Sources/Mesh/MeshTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using meshtest::AddLooseTriangle;
using vmesh::Float2;
using vmesh::Float3;

namespace {

void ExpectNear(const Float3& actual, const Float3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Positions of a flat (n x n) grid with the given spacing, offset and no faces.
void AddFlatGrid(OrbMesh& mesh, int n, float spacing, const Float3& offset)
{
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i)
            mesh.AddPosition(Float3{offset.x + i * spacing, offset.y + j * spacing, offset.z});
    }
}

} // namespace

TEST(OrbMeshVertexNormals, UnitTriangleFacingPlusZ)
{
    OrbMesh mesh;
    mesh.AddVertex({0, 0, 0}, {9, 9, 9}, {0, 0}, -1);
    mesh.AddVertex({1, 0, 0}, {9, 9, 9}, {0, 0}, -1);
    mesh.AddVertex({0, 1, 0}, {9, 9, 9}, {0, 0}, -1);
    mesh.AddVertexRecord(2, 0, 0, -1); // a second record of position 2
    mesh.AddFace(0, 1, 3, -1);
    mesh.ComputeVertexNormals();
    ASSERT_EQ(mesh.Normals().size(), 3u);
    for (const Float3& n : mesh.Normals())
        ExpectNear(n, {0, 0, 1});
    for (const OrbMesh::Vertex& v : mesh.Vertices())
        EXPECT_EQ(v.normal, v.position);
}

TEST(OrbMeshVertexNormals, LargerTriangleWeighsMore)
{
    // Shared edge (0,0,0)-(1,0,0); a small flat triangle and a tilted one
    // with four times its area.
    OrbMesh mesh;
    mesh.AddVertex({0, 0, 0}, {}, {}, -1);
    mesh.AddVertex({1, 0, 0}, {}, {}, -1);
    mesh.AddVertex({0, 1, 0}, {}, {}, -1);
    mesh.AddVertex({0, -4, 0}, {}, {}, -1); // placeholder, replaced below
    mesh.SetPosition(3, {0, -2.0f * std::sqrt(2.0f), -2.0f * std::sqrt(2.0f)});
    mesh.AddFace(0, 1, 2, -1); // normal (0, 0, 1), area 0.5
    mesh.AddFace(1, 0, 3, -1); // area 2
    mesh.ComputeVertexNormals();

    const Float3 small = mesh.FaceNormal(0, true);
    const Float3 large = mesh.FaceNormal(1, true);
    const Float3 shared = mesh.Normals()[0];
    EXPECT_NEAR(vmesh::Length(shared), 1.0f, 1e-5f);
    EXPECT_GT(vmesh::Dot(shared, large), vmesh::Dot(shared, small));
    // Area weighting: the sum is 1 x small + 4 x large before normalising.
    ExpectNear(shared, vmesh::NormalizedOrZero(small + large * 4.0f));
}

TEST(OrbMeshVertexNormals, PositionWithoutLiveFaceGetsZeroNotNaN)
{
    OrbMesh mesh;
    AddLooseTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const int32_t deleted = AddLooseTriangle(mesh, {0, 0, 5}, {1, 0, 5}, {0, 1, 5});
    mesh.MarkFaceDeleted(deleted);
    mesh.AddPosition({7, 7, 7});
    mesh.ComputeVertexNormals();
    ASSERT_EQ(mesh.Normals().size(), 7u);
    for (size_t i = 3; i < 7; ++i)
        EXPECT_TRUE(mesh.Normals()[i] == (Float3{0, 0, 0}));
}

TEST(OrbMeshBoundingBox, BoxOfLiveFaces)
{
    OrbMesh mesh;
    AddLooseTriangle(mesh, {2, 2, 2}, {3, 2, 2}, {2, 5, 2});
    const int32_t deleted = AddLooseTriangle(mesh, {-9, -9, -9}, {9, 9, 9}, {0, 0, 0});
    mesh.MarkFaceDeleted(deleted);
    mesh.AddPosition({100, 100, 100}); // used by nothing
    mesh.UpdateBoundingBox();
    ASSERT_TRUE(mesh.IsBoundingBoxValid());
    EXPECT_TRUE(mesh.BoundingBox().min == (Float3{2, 2, 2}));
    EXPECT_TRUE(mesh.BoundingBox().max == (Float3{3, 5, 2}));
}

TEST(OrbMeshBoundingBox, FaceWithDeletedSecondCornerIsDeletedButItsFirstCornerCounts)
{
    OrbMesh mesh;
    AddLooseTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    AddLooseTriangle(mesh, {-4, 0, 0}, {10, 10, 10}, {0, 1, 0});
    mesh.UpdateTopology();
    mesh.MarkVertexDeleted(4);
    mesh.UpdateBoundingBox();
    EXPECT_TRUE(mesh.IsFaceDeleted(1));
    EXPECT_FALSE(mesh.IsFaceFaceValid());
    EXPECT_TRUE(mesh.IsBoundingBoxValid());
    EXPECT_TRUE(mesh.BoundingBox().min == (Float3{-4, 0, 0}));
    EXPECT_TRUE(mesh.BoundingBox().max == (Float3{1, 1, 0}));
}

TEST(OrbMeshBoundingBox, MeshWithoutFacesKeepsTheResetBox)
{
    OrbMesh mesh;
    mesh.AddPosition({5, 5, 5});
    mesh.UpdateBoundingBox();
    EXPECT_TRUE(mesh.IsBoundingBoxValid());
    EXPECT_TRUE(mesh.BoundingBox().min == (Float3{1, 1, 1}));
    EXPECT_TRUE(mesh.BoundingBox().max == (Float3{0, 0, 0}));
}

TEST(OrbMeshBoundingBox, ReservePositionsRefusesImpossibleCounts)
{
    OrbMesh mesh;
    EXPECT_TRUE(mesh.ReservePositions(1000));
    EXPECT_FALSE(mesh.ReservePositions(std::numeric_limits<size_t>::max()));
    EXPECT_TRUE(mesh.Positions().empty());
}

TEST(PointKdTree, AgreesWithBruteForce)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    std::vector<Float3> points(3000);
    for (Float3& p : points)
        p = Float3{coordinate(random), coordinate(random), coordinate(random)};
    // Clusters of equal points exercise the depth limit.
    for (int i = 0; i < 40; ++i)
        points.push_back(Float3{1, 1, 1});

    PointKdTree tree(points, 16, 64);
    for (size_t k : {size_t(1), size_t(9), size_t(50)}) {
        tree.SetNeighbourCount(k);
        for (int q = 0; q < 50; ++q) {
            const Float3 query = q == 0 ? Float3{1, 1, 1} : Float3{coordinate(random), coordinate(random), coordinate(random)};
            tree.FindNearest(query);
            ASSERT_EQ(tree.ResultCount(), k);

            std::vector<float> expected;
            for (const Float3& p : points) {
                const Float3 d = p - query;
                expected.push_back(vmesh::Dot(d, d));
            }
            std::sort(expected.begin(), expected.end());
            expected.resize(k);

            std::vector<float> found;
            for (size_t r = 0; r < tree.ResultCount(); ++r) {
                const int32_t index = tree.ResultIndex(r);
                ASSERT_GE(index, 0);
                const Float3 d = points[index] - query;
                EXPECT_FLOAT_EQ(vmesh::Dot(d, d), tree.ResultDistanceSquared(r)) << "slot and mesh index agree";
                found.push_back(tree.ResultDistanceSquared(r));
            }
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, expected);
        }
    }
}

// A cloud large enough that its tree is built on several threads, with a
// dense cluster and a run of equal points: every query finds the brute
// force's distances, and each result's index names the point it measured.
TEST(PointKdTree, LargeCloudsBuiltOnSeveralThreadsAgreeWithBruteForce)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    std::vector<Float3> points(600000);
    for (size_t i = 0; i < points.size(); ++i) {
        const float scale = i % 5 == 0 ? 0.01f : 1.0f;
        points[i] = Float3{coordinate(random), coordinate(random), coordinate(random)} * scale;
    }
    for (int i = 0; i < 200; ++i)
        points.push_back(Float3{0.5f, 0.5f, 0.5f});

    PointKdTree tree(points);
    const size_t k = 300;
    PointKdTree::Search search(k);
    for (int q = 0; q < 12; ++q) {
        const Float3 query = q == 0 ? Float3{0.5f, 0.5f, 0.5f}
                                    : Float3{coordinate(random), coordinate(random), coordinate(random)} * (q % 2 ? 0.01f : 1.0f);
        tree.FindNearest(query, search);
        ASSERT_EQ(search.ResultCount(), k);
        std::vector<float> expected;
        expected.reserve(points.size());
        for (const Float3& p : points) {
            const Float3 d = p - query;
            expected.push_back(vmesh::Dot(d, d));
        }
        std::partial_sort(expected.begin(), expected.begin() + k, expected.end());
        expected.resize(k);
        std::vector<float> found;
        for (size_t r = 0; r < search.ResultCount(); ++r) {
            const Float3 d = tree.ResultPoint(search, r) - query;
            ASSERT_EQ(vmesh::Dot(d, d), search.ResultDistanceSquared(r));
            found.push_back(search.ResultDistanceSquared(r));
        }
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << "query " << q;
    }
    // The shared-heap query gives the same results in the same order.
    tree.SetNeighbourCount(k);
    tree.FindNearest(points[123]);
    tree.FindNearest(points[123], search);
    ASSERT_EQ(tree.ResultCount(), search.ResultCount());
    for (size_t r = 0; r < tree.ResultCount(); ++r) {
        EXPECT_EQ(tree.ResultDistanceSquared(r), search.ResultDistanceSquared(r));
        const Float3 d = points[size_t(tree.ResultIndex(r))] - points[123];
        EXPECT_EQ(vmesh::Dot(d, d), tree.ResultDistanceSquared(r)) << "slot and mesh index agree";
    }
}

TEST(PointKdTree, FewerPointsThanKGivesAllOfThem)
{
    const std::vector<Float3> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    PointKdTree tree(points);
    tree.SetNeighbourCount(10);
    tree.FindNearest({5, 5, 5});
    EXPECT_EQ(tree.ResultCount(), 3u);

    PointKdTree empty(std::vector<Float3>{});
    empty.SetNeighbourCount(4);
    empty.FindNearest({0, 0, 0});
    EXPECT_EQ(empty.ResultCount(), 0u);
}

TEST(FitPlane, TiltedPlane)
{
    // Points on z = x + 2 (normal along (-1, 0, 1)).
    std::vector<Float3> points;
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j)
            points.push_back(Float3{float(i), float(j), float(i) + 2.0f});
    }
    const FittedPlane plane = FitPlane(points);
    const float s = 1.0f / std::sqrt(2.0f);
    EXPECT_NEAR(std::abs(vmesh::Dot(plane.normal, Float3{-s, 0, s})), 1.0f, 1e-5f);
    EXPECT_NEAR(plane.offset, vmesh::Dot(plane.normal, Float3{2, 2, 4}), 1e-4f);
    EXPECT_TRUE(FitPlane({}).normal == (Float3{0, 0, 0}));
}

TEST(OrbMeshNormalEstimation, FlatGridFacesTheViewPoint)
{
    OrbMesh mesh;
    AddFlatGrid(mesh, 20, 0.5f, {-5, -5, 0});
    mesh.ResizeNormals(mesh.Positions().size());
    mesh.EstimateOrientedNormals(12);
    ASSERT_EQ(mesh.Normals().size(), 400u);
    for (const Float3& n : mesh.Normals())
        ExpectNear(n, {0, 0, -1});
}

TEST(OrbMeshNormalEstimation, DistantPatchesAreOrientedFromTheirOwnSeeds)
{
    // One patch above and one below the view point: each seed turns to
    // (0, 0, -10), so their normals end up opposite.
    OrbMesh mesh;
    AddFlatGrid(mesh, 10, 0.2f, {-1, -1, 5});
    AddFlatGrid(mesh, 10, 0.2f, {-1, -1, -30});
    mesh.EstimateOrientedNormals(9);
    for (size_t i = 0; i < 100; ++i)
        ExpectNear(mesh.Normals()[i], {0, 0, -1});
    for (size_t i = 100; i < 200; ++i)
        ExpectNear(mesh.Normals()[i], {0, 0, 1});
}

TEST(OrbMeshNormalEstimation, FewerPositionsThanKUseThemAll)
{
    OrbMesh mesh;
    mesh.AddPosition({0, 0, 0});
    mesh.AddPosition({1, 0, 0});
    mesh.AddPosition({0, 1, 0});
    mesh.AddPosition({1, 1, 0});
    mesh.EstimateOrientedNormals(500);
    for (const Float3& n : mesh.Normals())
        ExpectNear(n, {0, 0, -1});
}

TEST(OrbMeshNormalEstimation, OnlyParallelUnvisitedNeighboursBecomeCandidates)
{
    OrbMesh mesh;
    const Float3 normals[] = {
        {0, 0, 1},          // 0: the position asked about
        {0, 0, 1},          // 1: parallel but already visited
        {1, 0, 0},          // 2: perpendicular
        {0, 0.28f, 0.96f},  // 3: |dot| 0.96
        {0.96f, 0, 0.28f},  // 4: |dot| 0.28, below 0.3
        {0, 0, -1},         // 5: opposite: |dot| 1
    };
    for (int i = 0; i < 6; ++i) {
        mesh.AddPosition(Float3{float(i) * 0.1f, 0, 0});
        mesh.AddNormal(normals[i]);
    }
    mesh.AddPosition({100, 0, 0}); // far, but among the nine nearest of seven
    mesh.AddNormal({0, 0, 1});

    PointKdTree tree(mesh.Positions());
    tree.SetNeighbourCount(9);
    std::vector<bool> visited(mesh.Positions().size(), false);
    visited[1] = true;
    std::vector<OrbMesh::OrientationCandidate> heap;
    mesh.PushOrientationCandidates(0, tree, heap, visited);

    std::vector<int32_t> targets;
    for (const OrbMesh::OrientationCandidate& c : heap) {
        EXPECT_EQ(c.from, 0);
        targets.push_back(c.to);
    }
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, (std::vector<int32_t>{3, 5, 6}));
    // The heap gives the most parallel pair first.
    EXPECT_FLOAT_EQ(heap.front().weight, 1.0f);
}

TEST(OrbMeshNormalEstimation, EmptyMeshIsLeftAlone)
{
    OrbMesh mesh;
    mesh.EstimateOrientedNormals(10);
    EXPECT_TRUE(mesh.Normals().empty());
}
