/*
 * Checks the splitting of mesh triangles, first by SplitFaces with a hand-made table of split
 * positions, then by SplitByPlane with a plane and an edge filter. Each test builds one or two
 * flat triangles, hands the mesh to an OrbMeshOperations by pointer, runs one split and reads the
 * result from that same mesh. A split face stays in the face array marked deleted and its pieces
 * are appended, so the live count and the array size differ.
 */
#include "Sources/Mesh/MeshOperations/MeshOpsBuildingBlocks.h"
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"
#include "tests/Sources/Mesh/MeshOperations/MeshOpsTestSupport.h"

#include <gtest/gtest.h>

using namespace opstest;

namespace {

// Triangle (0,0,0) (2,0,0) (0,2,0), normal +z, with a split position at
// the middle of each edge the mask names (bit i: edge from corner i).
struct SplitCase
{
    int mask;
    // One more than the number of set bits in the mask: mask 5 splits edges 0 and 2 and gives 3.
    size_t triangles;
};

class SplitFacesTest : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitFacesTest, GivesTrianglesKeepingTagWindingAndArea)
{
    const SplitCase& c = GetParam();
    OrbMesh mesh;
    const Float3 corners[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    AddTriangle(mesh, corners[0], corners[1], corners[2], 5);
    // One entry per edge of the single face, -1 where the edge stays whole. Mask 5 gives 3, -1, 4,
    // as the corners hold positions 0 to 2.
    std::vector<int32_t> table(3, -1);
    for (int i = 0; i < 3; ++i) {
        if (c.mask & (1 << i)) {
            table[i] = static_cast<int32_t>(mesh.Positions().size());
            mesh.AddPosition((corners[i] + corners[(i + 1) % 3]) * 0.5f);
        }
    }
    // Indexed by position, so it is sized only after the midpoints are added.
    std::vector<int32_t> positionMap(mesh.Positions().size(), -1);
    OrbMeshOperations ops;
    ops.SetMesh(&mesh);
    ops.SplitFaces(table, positionMap);

    EXPECT_TRUE(mesh.IsFaceDeleted(0));
    ASSERT_EQ(mesh.Faces().size(), 1 + c.triangles);
    for (size_t f = 1; f < mesh.Faces().size(); ++f) {
        EXPECT_EQ(mesh.Faces()[f].tag, 5);
        // A piece with reversed corner order would have its normal along -z.
        EXPECT_GT(mesh.FaceNormal(f, false).z, 0.0f) << "face " << f;
    }
    // Legs of 2 and 2 enclose an area of 2; a gap or an overlap between the pieces would change
    // the sum.
    EXPECT_NEAR(LiveArea(mesh), 2.0f, 1e-6f);
    for (int i = 0; i < 3; ++i) {
        if (table[i] >= 0) {
            // Must stop the test on failure, because the value indexes Vertices() on the next
            // line.
            ASSERT_GE(positionMap[table[i]], 0);
            EXPECT_EQ(mesh.Vertices()[positionMap[table[i]]].position, table[i]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Masks, SplitFacesTest,
                         ::testing::Values(SplitCase{1, 2}, SplitCase{2, 2}, SplitCase{4, 2}, SplitCase{3, 3},
                                           SplitCase{5, 3}, SplitCase{6, 3}, SplitCase{7, 4}));

// Display frame is (x, -y, -z); the triangle lies in z = 0 of both.
TEST(SplitByPlaneTest, PlaneThroughACornerSplitsOnlyTheOppositeEdge)
{
    OrbMesh mesh;
    AddTriangle(mesh, {0, 0, 0}, {2, 0, 0}, {0, -2, 0}, 1);
    OrbMeshOperations ops;
    ops.SetMesh(&mesh);
    // Through display (1, 0, 0) and corner C (display (0, 2, 0)): crosses
    // AB; the edges at C end on the plane.
    ops.SplitByPlane({1, 0, 0}, {2, 1, 0}, vmeshops::AnyEdge());
    // 2(x - 1) + y is -2 at A, 2 at B and 0 at C, so only AB changes sign. Index 3 is the new
    // position behind the three corners.
    ASSERT_EQ(mesh.Positions().size(), 4u);
    EXPECT_NEAR(mesh.Positions()[3].x, 1.0f, 1e-6f);
    EXPECT_NEAR(mesh.Positions()[3].y, 0.0f, 1e-6f);
    EXPECT_EQ(mesh.LiveFaceCount(), 2u);
}

TEST(SplitByPlaneTest, FaceTouchingThePlaneAtACornerStaysWhole)
{
    OrbMesh mesh;
    AddTriangle(mesh, {0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    OrbMeshOperations ops;
    ops.SetMesh(&mesh);
    ops.SplitByPlane({0, 0, 0}, {1, 0, 0}, vmeshops::AnyEdge());
    // A and C have x = 0 and B lies to one side, so no edge has its ends strictly on both sides.
    EXPECT_EQ(mesh.Positions().size(), 3u);
    EXPECT_EQ(mesh.Faces().size(), 1u);
    EXPECT_FALSE(mesh.IsFaceDeleted(0));
}

TEST(SplitByPlaneTest, SharedEdgeGetsOneSplitPosition)
{
    OrbMesh mesh;
    AddTriangle(mesh, {0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    AddTriangle(mesh, {2, 0, 0}, {2, 2, 0}, {0, 2, 0});
    OrbMeshOperations ops;
    ops.SetMesh(&mesh);
    // x = 1 crosses AB, the shared diagonal and the top edge.
    ops.SplitByPlane({1, 0, 0}, {1, 0, 0}, vmeshops::AnyEdge());
    // Each triangle brings its own three positions, yet the diagonal, crossed in both faces, adds
    // just one.
    EXPECT_EQ(mesh.Positions().size(), 6u + 3u);
    EXPECT_EQ(mesh.LiveFaceCount(), 6u);
    EXPECT_NEAR(LiveArea(mesh), 4.0f, 1e-5f);
}

TEST(SplitByPlaneTest, SplitPointTextureCoordinates)
{
    // Untextured face (tag -1): index 0. Textured: interpolated by distance.
    for (int32_t tag : {-1, 2}) {
        OrbMesh mesh;
        AddTriangle(mesh, {0, 0, 0}, {2, 0, 0}, {0, -2, 0}, tag);
        OrbMeshOperations ops;
        ops.SetMesh(&mesh);
        ops.SplitByPlane({0.5f, 0, 0}, {1, 0, 0}, vmeshops::AnyEdge());
        ASSERT_EQ(mesh.LiveFaceCount(), 3u) << tag;
        for (size_t v = 3; v < mesh.Vertices().size(); ++v) {
            const OrbMesh::Vertex& record = mesh.Vertices()[v];
            EXPECT_EQ(record.normal, -1);
            EXPECT_EQ(record.extra, -1);
            if (tag == -1) {
                EXPECT_EQ(record.texCoord, 0);
            } else {
                // Texture coordinates 0 to 2 belong to the corners, so a split point must have one
                // of its own.
                ASSERT_GE(record.texCoord, 3);
                const Float2 uv = mesh.TexCoords()[record.texCoord];
                const Float3 p = mesh.Positions()[record.position];
                // The corners carry their mesh x and y as texture coordinates, so interpolation
                // must return the split point's own x and y, such as (0.5, 0) on AB.
                EXPECT_NEAR(uv.u, p.x, 1e-6f);
                EXPECT_NEAR(uv.v, p.y, 1e-6f);
            }
        }
    }
}

TEST(SplitByPlaneTest, FilterDecidesWhichEdgesSplit)
{
    OrbMesh mesh;
    AddTriangle(mesh, {0, 0, 0}, {2, 0, 0}, {0, -2, 0});
    OrbMeshOperations ops;
    ops.SetMesh(&mesh);
    // Only AB lies strictly between heights -1 and 1 (mesh y of both ends 0).
    ops.SplitByPlane({0.5f, 0, 0}, {1, 0, 0}, vmeshops::BetweenHeights({0, -1, 0}, {0, 1, 0}));
    // The plane x = 0.5 crosses BC too, but C has mesh y -2, outside the heights, so BC stays
    // whole.
    EXPECT_EQ(mesh.Positions().size(), 4u);
    EXPECT_EQ(mesh.LiveFaceCount(), 2u);
}

} // namespace
