#include "Sources/Mesh/Fusion/HeadTopCap.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <gtest/gtest.h>

#include <cmath>

using vmesh::Float3;

namespace {

// The top of a head: a dome of points (y grows downwards, the crown at
// y = 0.05) sampled on an n x n grid over a 0.16 m square, plus a ring of
// points further down that lies below the top-region limit.
OrbMesh Dome(int n)
{
    OrbMesh mesh;
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k) {
            const float x = -0.08f + 0.16f * i / (n - 1), z = 0.4f + 0.16f * k / (n - 1);
            const float dz = z - 0.48f;
            mesh.AddPosition(Float3{x, 0.05f + 3.0f * (x * x + dz * dz), z});
            mesh.AddNormal(Float3{0.0f, 0.0f, 1.0f});
        }
    for (int i = 0; i < 20; ++i)
        mesh.AddPosition(Float3{0.01f * i, 0.4f, 0.5f});
    mesh.ResizeNormals(mesh.Positions().size());
    for (size_t i = 0; i < mesh.Positions().size(); ++i)
        mesh.AddVertexRecord(static_cast<int32_t>(i), static_cast<int32_t>(i), -1, -1);
    return mesh;
}

TEST(HeadTopCap, NothingAboveTheLimitLeavesTheMeshAsItIs)
{
    OrbMesh mesh;
    for (int i = 0; i < 50; ++i)
        mesh.AddVertex(Float3{0.01f * i, 0.25f + 0.001f * i, 0.5f}, Float3{0, 0, 1}, vmesh::Float2{}, -1);
    const OrbMesh before(mesh);
    HeadTopCap().Build(before, mesh);
    EXPECT_EQ(mesh.Positions().size(), before.Positions().size());
    EXPECT_EQ(mesh.Normals()[3], before.Normals()[3]);
}

TEST(HeadTopCap, DenseTopGetsACapSparseTopNone)
{
    OrbMesh sparse = Dome(12); // 144 top points cannot occupy 1137 columns
    const OrbMesh sparseSource(sparse);
    HeadTopCap().Build(sparseSource, sparse);
    EXPECT_EQ(sparse.Positions().size(), sparseSource.Positions().size());

    OrbMesh dense = Dome(120);
    const OrbMesh source(dense);
    HeadTopCap cap;
    cap.Build(source, dense);
    const size_t before = source.Positions().size();
    const size_t added = dense.Positions().size() - before;
    ASSERT_GT(added, 0u);
    // Both passes run on the same source and append the same points.
    ASSERT_EQ(added % 2, 0u);
    for (size_t i = 0; i < added / 2; ++i)
        ASSERT_EQ(dense.Positions()[before + i], dense.Positions()[before + added / 2 + i]) << i;
    // The cap lies in the upper third of the dome's top region.
    float top = 1.0f, bottom = -1.0f;
    for (size_t i = 0; i < before; ++i)
        if (source.Positions()[i].y < 0.25f) {
            top = std::min(top, source.Positions()[i].y);
            bottom = std::max(bottom, source.Positions()[i].y);
        }
    for (size_t i = before; i < dense.Positions().size(); ++i)
        EXPECT_LT(dense.Positions()[i].y, top + (bottom - top) / 3.0f);
    // Points only, each with its own normal and vertex record.
    EXPECT_EQ(dense.Faces().size(), source.Faces().size());
    EXPECT_EQ(dense.Vertices().size(), dense.Positions().size());
    EXPECT_EQ(dense.Vertices().back().position, static_cast<int32_t>(dense.Positions().size() - 1));

    // The top region's normals were re-estimated to point up (negative y)
    // on balance; the points below the limit keep theirs.
    float ySum = 0.0f;
    for (size_t i = 0; i < dense.Positions().size(); ++i) {
        if (dense.Positions()[i].y < 0.25f) {
            ySum += dense.Normals()[i].y;
            EXPECT_NEAR(vmesh::Length(dense.Normals()[i]), 1.0f, 1e-3f);
        } else {
            EXPECT_EQ(dense.Normals()[i], source.Normals()[i]);
        }
    }
    EXPECT_LT(ySum, 0.0f);
}

TEST(HeadTopCap, ClothSettlesOnTheSurface)
{
    const OrbMesh dome = Dome(120);
    HeadTopCap cap;
    cap.CollectTopVertices(dome);
    EXPECT_EQ(cap.Candidates().size(), 120u * 120u);
    cap.InitCloth();
    EXPECT_EQ(cap.Particles().size(), 441u);
    // 2 x 21 x 20 structural, 2 x 400 shear, 2 x 21 x 19 bend.
    EXPECT_EQ(cap.Springs().size(), 840u + 800u + 798u);
    cap.AllocateGrid();
    cap.FillGrid();
    for (int step = 0; step < HeadTopCap::kSteps; ++step) {
        cap.ComputeForces();
        cap.Integrate(HeadTopCap::kTimeStep);
        cap.Collide();
        cap.RelaxSprings();
    }
    int pinned = 0;
    for (int i = 0; i < HeadTopCap::kParticleCount; ++i)
        pinned += cap.IsPinned(i) ? 1 : 0;
    EXPECT_GT(pinned, 0);
    // Gravity pulls along +y, so no particle rises above where it started.
    for (const Float3& p : cap.Particles())
        EXPECT_GE(p.y, 0.05f - 1e-6f);
}

} // namespace
