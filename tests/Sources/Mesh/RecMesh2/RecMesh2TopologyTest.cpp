/*
 * Checks what RecMesh2 derives from its faces: edges, neighbours, walks around a point, point
 * normals, smoothing and the removal of small separate pieces. Small meshes are built from
 * triangle lists, fans and strips whose results can be worked out by hand. Tests that read edges
 * or adjacency call UpdateTopology first; the smoothing, normal and removal calls are also made on
 * meshes where it was not called.
 */
#include "Sources/Mesh/RecMesh2/RecMesh2.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using vmesh::Float3;

namespace {

// Corners get neither normals nor texture coordinates and the tag is -1; only the points matter
// here.
RecMesh2 FromTriangles(const std::vector<Float3>& points, const std::vector<std::array<int, 3>>& faces)
{
    RecMesh2 mesh;
    for (const Float3& p : points)
        mesh.AddPoint(p);
    for (const auto& f : faces)
        mesh.AddFace(f[0], -1, -1, f[1], -1, -1, f[2], -1, -1, -1);
    return mesh;
}

// A strip of `faces` triangles joined by their sides, starting at x = offset.
void AddStrip(RecMesh2& mesh, int faces, float offset)
{
    // Numbering from the current point count gives each strip its own points, so strips in one
    // mesh never share an edge and count as separate pieces.
    const int first = mesh.PointCount();
    // Column i holds the points first + 2i at y = 0 and first + 2i + 1 at y = 1. Five faces need
    // four columns; an even number of faces leaves the last column unused.
    const int columns = faces / 2 + 2;
    for (int i = 0; i < columns; ++i) {
        mesh.AddPoint(Float3{offset + float(i), 0, 0});
        mesh.AddPoint(Float3{offset + float(i), 1, 0});
    }
    for (int f = 0; f < faces; ++f) {
        // Faces 2i and 2i + 1 fill the square between columns i and i + 1. They share the diagonal
        // from a + 1 to a + 2, and both run counter-clockwise.
        const int i = f / 2;
        const int a = first + 2 * i;
        if (f % 2 == 0)
            mesh.AddFace(a, -1, -1, a + 2, -1, -1, a + 1, -1, -1, -1);
        else
            mesh.AddFace(a + 1, -1, -1, a + 2, -1, -1, a + 3, -1, -1, -1);
    }
}

// Four counter-clockwise triangles about point 0 in the plane z = 0.
RecMesh2 Fan(const Float3& centre)
{
    return FromTriangles({centre, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}},
                         {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}});
}

// An absolute tolerance suits these results, since many expected components are 0 and come from
// sums that cancel.
void ExpectNear(const Float3& actual, const Float3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6);
    EXPECT_NEAR(actual.y, expected.y, 1e-6);
    EXPECT_NEAR(actual.z, expected.z, 1e-6);
}

// The listener is a plain function, so what it records has to live outside it. It keeps only the
// reports named "Calculating".
std::vector<float> g_progress;
void RecordProgress(float fraction, const char* text)
{
    if (std::string(text) == "Calculating")
        g_progress.push_back(fraction);
}

} // namespace

TEST(RecMesh2Topology, TwoTrianglesShareOneEdge)
{
    RecMesh2 mesh = FromTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {2, 1, 3}});
    mesh.UpdateTopology();
    // Edges are numbered as the faces first meet them, smaller point first. Face 0 gives (0, 1),
    // (1, 2) and (0, 2); face 1 begins with 2-1, which is edge 1 again, and adds (1, 3) and (2,
    // 3).
    const int expected[5][2] = {{0, 1}, {1, 2}, {0, 2}, {1, 3}, {2, 3}};
    ASSERT_EQ(mesh.EdgeCount(), 5);
    for (int e = 0; e < 5; ++e) {
        EXPECT_EQ(mesh.GetEdge(e).a, expected[e][0]) << e;
        EXPECT_EQ(mesh.GetEdge(e).b, expected[e][1]) << e;
    }
    ASSERT_EQ(mesh.GetEdge(1).faces.Count(), 2);
    EXPECT_EQ(mesh.GetEdge(1).faces[1], 1);
    ASSERT_EQ(mesh.GetFaceAdjacency(0).neighbourFaces.Count(), 1);
    EXPECT_EQ(mesh.GetFaceAdjacency(0).neighbourFaces[0], 1);
    EXPECT_EQ(mesh.GetFaceAdjacency(0).sharedEdges[0], 1);
    EXPECT_EQ(mesh.GetFaceAdjacency(1).neighbourFaces[0], 0);
    ASSERT_EQ(mesh.GetPointAdjacency(1).neighbourPoints.Count(), 3);
    // neighbourPoints and edges run in parallel: entry 2 of point 1 is point 3, reached over edge
    // 3, which is (1, 3).
    EXPECT_EQ(mesh.GetPointAdjacency(1).neighbourPoints[2], 3);
    EXPECT_EQ(mesh.GetPointAdjacency(1).edges[2], 3);
}

TEST(RecMesh2Topology, ThreeFacesOnOneSideAllKnowEachOther)
{
    // The faces share side 0-1. Face 1 names it as 1-0, so the direction must not matter. Each
    // face lists the other two, never itself.
    RecMesh2 mesh = FromTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}}, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}});
    mesh.UpdateTopology();
    EXPECT_EQ(mesh.GetEdge(0).faces.Count(), 3);
    const int expected[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    for (int f = 0; f < 3; ++f) {
        const RecMesh2::FaceAdjacency& entry = mesh.GetFaceAdjacency(f);
        ASSERT_EQ(entry.neighbourFaces.Count(), 2) << f;
        EXPECT_EQ(entry.neighbourFaces[0], expected[f][0]) << f;
        EXPECT_EQ(entry.neighbourFaces[1], expected[f][1]) << f;
        EXPECT_EQ(entry.sharedEdges[0], 0);
    }
}

TEST(RecMesh2Topology, WalkingAboutAPointVisitsItsRing)
{
    RecMesh2 mesh = Fan(Float3{});
    mesh.UpdateTopology();
    // Start on face 0 at the centre with the edge (0, 1).
    int32_t face = 0;
    int32_t corner = 0;
    int32_t edge = mesh.GetPointAdjacency(0).edges[0];
    std::vector<int32_t> visited;
    for (int step = 0; step < 4; ++step) {
        // OtherEdgeAtCorner swaps the edge for the face's other side at this corner, here (0, 1)
        // for (0, 2). CrossEdge then steps to the face beyond it and updates the corner, so that
        // it still names point 0. The order matters: crossing first would go over (0, 1) into face
        // 3.
        mesh.OtherEdgeAtCorner(face, corner, edge);
        mesh.CrossEdge(face, corner, edge);
        visited.push_back(face);
        EXPECT_EQ(mesh.GetFace(face).corners[corner].point, 0);
    }
    EXPECT_EQ(visited, (std::vector<int32_t>{1, 2, 3, 0}));

    int32_t across = 0;
    // `across` goes in as corner 0, at point 0, and comes out as the corner at the other end of
    // edge (0, 1).
    mesh.CornerAcrossEdge(0, across, mesh.GetPointAdjacency(0).edges[0]);
    EXPECT_EQ(mesh.GetFace(0).corners[across].point, 1);
}

TEST(RecMesh2Topology, PointNormalOfAFlatFan)
{
    RecMesh2 mesh = Fan(Float3{0.1f, 0.2f, 0});
    // One normal per point is needed, because the result for point 0 is written to normal 0. The
    // centre is off the middle, so the triangles differ in shape.
    mesh.AddNormals(5);
    mesh.ComputePointNormal(0);
    ExpectNear(mesh.GetNormal(0).normal, Float3{0, 0, 1});
    RecMesh2 withoutNormals = Fan(Float3{});
    withoutNormals.ComputePointNormal(0); // nowhere to write: nothing happens
    EXPECT_EQ(withoutNormals.NormalCount(), 0);
}

TEST(RecMesh2Topology, SmoothingMovesBorderPointsAlongTheBorder)
{
    RecMesh2 mesh = Fan(Float3{0.2f, 0, 0});
    mesh.AddPoint(Float3{5, 5, 5}); // used by no face
    mesh.Smooth();
    // The centre: (2 x its four neighbours (sum 0) + itself) / 9.
    ExpectNear(mesh.GetPoint(0).position, Float3{0.2f / 9.0f, 0, 0});
    // A border point: (2 x itself + its two border neighbours) / 4.
    ExpectNear(mesh.GetPoint(1).position, Float3{0.5f, 0, 0});
    // This value shows that the old positions are used: had point 1's new x of 0.5 been read, x
    // would be (0.5 - 1) / 4 = -0.125 instead of 0.
    ExpectNear(mesh.GetPoint(2).position, Float3{0, 0.5f, 0});
    ExpectNear(mesh.GetPoint(5).position, Float3{5, 5, 5});

    RecMesh2 boundary = Fan(Float3{0.2f, 0, 0});
    boundary.SmoothBoundary();
    ExpectNear(boundary.GetPoint(0).position, Float3{0.2f, 0, 0});
    ExpectNear(boundary.GetPoint(3).position, Float3{-0.5f, 0, 0});
}

TEST(RecMesh2Topology, RemoveSmallComponentsKeepsTheLargestAndBigPieces)
{
    RecMesh2 mesh;
    AddStrip(mesh, 100, 0);
    AddStrip(mesh, 8, 1000);
    AddStrip(mesh, 20, 2000);
    mesh.AddTexCoord();
    // The topology is not built: it is built for the current faces first.
    mesh.RemoveSmallComponents(10);
    EXPECT_EQ(mesh.FaceCount(), 120);
    EXPECT_EQ(mesh.TexCoordCount(), 0);
    EXPECT_EQ(mesh.NormalCount(), mesh.PointCount()); // zero normals where none were
    // Face 100 is the first of the 20-face strip. After the removal, each corner uses its point's
    // index for the normal too.
    EXPECT_EQ(mesh.GetFace(100).corners[0].normal, mesh.GetFace(100).corners[0].point);
    EXPECT_EQ(mesh.GetFace(119).corners[2].texCoord, -1);
    float lowest = 1e9f;
    // The removed strip began at x = 1000, while the others lie near 0 and 2000, so any point
    // within 100 of it would be a leftover.
    for (int p = 0; p < mesh.PointCount(); ++p)
        lowest = std::min(lowest, std::abs(mesh.GetPoint(p).position.x - 1000.0f));
    EXPECT_GT(lowest, 100.0f); // nothing of the 8-face piece is left
    // The old edges do not fit the renumbered points and are dropped; UpdateTopology is needed
    // before they are read again.
    EXPECT_EQ(mesh.EdgeCount(), 0);
}

TEST(RecMesh2Topology, RemoveSmallComponentsTieKeepsTheFirst)
{
    RecMesh2 mesh;
    AddStrip(mesh, 5, 100);
    AddStrip(mesh, 5, 0);
    mesh.UpdateTopology();
    // Both pieces are under the limit, but the largest is kept whatever its size, and of two equal
    // ones the first, which starts at x = 100.
    mesh.RemoveSmallComponents(10);
    ASSERT_EQ(mesh.FaceCount(), 5);
    // Points are renumbered in the order of their first use.
    EXPECT_EQ(mesh.GetPoint(0).position.x, 100.0f);
    EXPECT_EQ(mesh.GetFace(0).corners[0].point, 0);
    // The strip's first face was (0, 2, 1), so old point 2 is the second one used and becomes 1.
    EXPECT_EQ(mesh.GetFace(0).corners[1].point, 1);

    // One piece: nothing changes.
    RecMesh2 single;
    AddStrip(single, 4, 0);
    single.UpdateTopology();
    single.RemoveSmallComponents(10);
    EXPECT_EQ(single.FaceCount(), 4);
    EXPECT_GT(single.EdgeCount(), 0);
}

TEST(RecMesh2Topology, OneFaceReportsProgressZero)
{
    LogHub::AddProgressListener(&RecordProgress);
    // Emptied just before the update, so the count covers this mesh alone.
    g_progress.clear();
    RecMesh2 mesh = FromTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    mesh.UpdateTopology();
    ASSERT_EQ(g_progress.size(), 1u);
    EXPECT_EQ(g_progress[0], 0.0f);
}
