/*
 * Checks how RecMesh2 keeps its elements in memory: adding points, normals, texture coordinates
 * and faces, moving face corners, appending, the bounding box and clearing. Each test builds a
 * small mesh by hand and reads it back through the getters. A face corner names its point, normal
 * and texture coordinate by index, with -1 for none, while a point lists the corners that use it.
 * Several tests therefore look at both directions after a change.
 */
#include "Sources/Mesh/RecMesh2/RecMesh2.h"

#include <gtest/gtest.h>

using vmesh::Float2;
using vmesh::Float3;

namespace {

void ExpectFloat3(const Float3& actual, const Float3& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// Point i lies at (i, i * i, 1), so a position tells which point it came from: point 2 is (2, 4,
// 1).
RecMesh2 PointsOnly(int n)
{
    RecMesh2 mesh;
    for (int i = 0; i < n; ++i)
        mesh.AddPoint(Float3{float(i), float(i * i), 1.0f});
    return mesh;
}

} // namespace

TEST(RecMesh2Model, AddFaceSetsOnlyTheKindsTheMeshHas)
{
    RecMesh2 mesh = PointsOnly(3);
    // The arguments are point, normal and texture coordinate for each corner, then the tag. Normal
    // 5 and texture coordinate 6 are asked for, but the mesh has neither kind, so both are stored
    // as -1.
    const RecMesh2::Face& face = mesh.AddFace(0, 5, 6, 1, 5, 6, 2, 5, 6, 7);
    EXPECT_EQ(face.index, 0);
    EXPECT_EQ(face.tag, 7);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(face.corners[c].point, c);
        EXPECT_EQ(face.corners[c].normal, -1);
        EXPECT_EQ(face.corners[c].texCoord, -1);
        EXPECT_EQ(face.corners[c].unused, -1);
        ASSERT_EQ(mesh.GetPoint(c).corners.Count(), 1);
        EXPECT_EQ(mesh.GetPoint(c).corners[0], RecMesh2::MakeCornerRef(0, c));
    }
    // Faces added without corners still take the next indices, here 1 and 2, and their corners
    // name no point.
    EXPECT_EQ(mesh.AddFace().tag, -1);
    EXPECT_EQ(mesh.AddFace(3).index, 2);
    EXPECT_EQ(mesh.GetFace(2).corners[1].point, -1);
}

TEST(RecMesh2Model, MovingACornerKeepsCornerListsTrue)
{
    RecMesh2 mesh = PointsOnly(6);
    mesh.AddFace();
    // Face 0, corner 1, point 3. Setting the same point again must not list the corner twice, and
    // the result is then the plain point index instead of a corner reference.
    mesh.SetCornerPoint(0, 1, 3);
    EXPECT_EQ(mesh.SetCornerPoint(0, 1, 3), RecMesh2::CornerRef(3)); // unchanged: the index
    EXPECT_EQ(mesh.GetPoint(3).corners.Count(), 1);

    // A real move takes the corner out of point 3's list and enters it in point 5's. The reference
    // holds the corner number in its upper 32 bits, so shifting it right by 32 gives 1.
    EXPECT_EQ(mesh.SetCornerPoint(0, 1, 5), RecMesh2::MakeCornerRef(0, 1));
    EXPECT_EQ(mesh.GetPoint(3).corners.Count(), 0);
    ASSERT_EQ(mesh.GetPoint(5).corners.Count(), 1);
    EXPECT_EQ(mesh.GetPoint(5).corners[0] >> 32, 1u);

    // A negative index is stored as -1, whatever its value, and the corner leaves the list of its
    // former point.
    mesh.SetCornerPoint(0, 1, -7); // none
    EXPECT_EQ(mesh.GetFace(0).corners[1].point, -1);
    EXPECT_EQ(mesh.GetPoint(5).corners.Count(), 0);
}

TEST(RecMesh2Model, OutOfRangeCornersAreRefusedAndReadAsZero)
{
    RecMesh2 mesh = PointsOnly(3);
    mesh.AddFace(0, -1, -1, 1, -1, -1, 2, -1, -1, -1);
    // Valid points are 0 to 2, so 3 is one past the end. The next two calls name a missing face
    // and a missing corner. A refused call leaves the corner as it was.
    EXPECT_EQ(mesh.SetCornerPoint(0, 0, 3), RecMesh2::kNoCorner);
    EXPECT_EQ(mesh.SetCornerPoint(1, 0, 0), RecMesh2::kNoCorner);
    EXPECT_EQ(mesh.SetCornerPoint(0, 3, 0), RecMesh2::kNoCorner);
    EXPECT_EQ(mesh.SetCornerNormal(0, 0, 0), RecMesh2::kNoCorner); // no normals at all
    EXPECT_EQ(mesh.GetFace(0).corners[0].point, 0);

    ExpectFloat3(mesh.CornerPosition(0, 1), Float3{1, 1, 1});
    // Reading is lenient where setting refuses: a corner without a normal, a missing face or a
    // negative corner gives zeros.
    ExpectFloat3(mesh.CornerNormal(0, 1), Float3{});
    const Float2 uv = mesh.CornerTexCoord(0, 1);
    EXPECT_EQ(uv.u, 0.0f);
    ExpectFloat3(mesh.CornerPosition(5, 0), Float3{});
    ExpectFloat3(mesh.CornerPosition(0, -1), Float3{});
}

TEST(RecMesh2Model, RemoveCornerTakesTheLastEqualEntryAndKeepsOrder)
{
    RecMesh2::VertexComponent component;
    const RecMesh2::CornerRef refs[] = {RecMesh2::MakeCornerRef(1, 0), RecMesh2::MakeCornerRef(2, 1),
                                        RecMesh2::MakeCornerRef(1, 0), RecMesh2::MakeCornerRef(3, 2)};
    for (RecMesh2::CornerRef ref : refs)
        component.corners.PushBack(ref);
    // The equal references stand at 0 and 2; the search takes the one at 2 and returns that
    // position. Later entries move down, leaving refs 0, 1 and 3. With no match the result is -1.
    EXPECT_EQ(component.RemoveCorner(1, 0), 2);
    ASSERT_EQ(component.corners.Count(), 3);
    EXPECT_EQ(component.corners[0], refs[0]);
    EXPECT_EQ(component.corners[1], refs[1]);
    EXPECT_EQ(component.corners[2], refs[3]);
    EXPECT_EQ(component.RemoveCorner(9, 0), -1);
}

TEST(RecMesh2Model, AddNormalNormalises)
{
    // (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). The zero vector has no direction and stays
    // zero.
    const struct {
        Float3 given;
        Float3 stored;
    } cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 0, -2}, {0, 0, -1}},
    };
    RecMesh2 mesh;
    for (const auto& c : cases)
        ExpectFloat3(mesh.AddNormal(c.given).normal, c.stored);
    EXPECT_EQ(mesh.GetNormal(2).index, 2);
}

TEST(RecMesh2Model, BulkAddersIndexTheirElements)
{
    RecMesh2 mesh;
    mesh.AddPoint();
    // Bulk adders continue the numbering: one point and then three more end at index 3.
    mesh.AddPoints(3);
    mesh.AddTexCoords(2);
    mesh.AddFaces(2);
    EXPECT_EQ(mesh.PointCount(), 4);
    EXPECT_EQ(mesh.GetPoint(3).index, 3);
    EXPECT_EQ(mesh.GetTexCoord(1).index, 1);
    EXPECT_EQ(mesh.GetFace(1).index, 1);
    EXPECT_EQ(mesh.GetFace(1).corners[2].texCoord, -1);
}

TEST(RecMesh2Model, AppendShiftsIndicesAndDropsTags)
{
    RecMesh2 mesh;
    for (int i = 0; i < 4; ++i) {
        mesh.AddPoint(Float3{float(i), 0, 0});
        mesh.AddNormal(Float3{0, 0, 1});
    }
    RecMesh2 other;
    for (int i = 0; i < 3; ++i) {
        other.AddPoint(Float3{0, float(i), 0});
        other.AddNormal(Float3{0, 2, 0});
    }
    // The mesh already has four points and four normals, so corner c must end at c + 4. The
    // missing texture coordinate stays -1 and is not shifted, and tag 5 is not carried over.
    other.AddFace(0, 0, -1, 1, 1, -1, 2, 2, -1, 5);

    mesh.Append(other);
    EXPECT_EQ(mesh.PointCount(), 7);
    EXPECT_EQ(mesh.NormalCount(), 7);
    const RecMesh2::Face& face = mesh.GetFace(0);
    EXPECT_EQ(face.tag, -1);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(face.corners[c].point, c + 4);
        EXPECT_EQ(face.corners[c].normal, c + 4);
        EXPECT_EQ(face.corners[c].texCoord, -1);
    }
    ExpectFloat3(mesh.GetNormal(6).normal, Float3{0, 1, 0});
    // Face 0 uses point 5, yet its corner list is empty: Append does not fill the lists of the
    // points it adds.
    EXPECT_EQ(mesh.GetPoint(5).corners.Count(), 0);
    EXPECT_EQ(mesh.GetPoint(6).index, 6);

    // Appending the mesh to itself doubles it.
    mesh.Append(mesh);
    EXPECT_EQ(mesh.PointCount(), 14);
    EXPECT_EQ(mesh.FaceCount(), 2);
    // With seven points before the call, the copied face's point 4 becomes 4 + 7 = 11.
    EXPECT_EQ(mesh.GetFace(1).corners[0].point, 11);
}

TEST(RecMesh2Model, BoundingBoxIsComputedOnDemand)
{
    RecMesh2 mesh;
    ExpectFloat3(mesh.BoundingBoxHalfExtents(), Float3{});
    mesh.UpdateBoundingBox();
    // Updating the box of a mesh without points leaves negative half extents, which differ from
    // the zeros read before any update.
    ExpectFloat3(mesh.BoundingBoxHalfExtents(), Float3{-1000000, -1000000, -1000000});
    mesh.ResetBoundingBox();

    mesh.AddPoint(Float3{0, 0, 2});
    mesh.AddPoint(Float3{4, 2, 2});
    // Flat in z: the box stays "not computed" and is recomputed on every call.
    ExpectFloat3(mesh.BoundingBoxCenter(), Float3{2, 1, 2});
    mesh.GetPoint(1).position = Float3{8, 2, 2};
    ExpectFloat3(mesh.BoundingBoxCenter(), Float3{4, 1, 2});
    mesh.AddPoint(Float3{0, 0, 4});
    // z now runs from 2 to 4, so the box has size in all three directions and is kept. Moving
    // point 2 to z = 8 afterwards leaves the centre at z = 3, where a new computation would give
    // 5.
    ExpectFloat3(mesh.BoundingBoxHalfExtents(), Float3{4, 1, 1});
    mesh.GetPoint(2).position = Float3{0, 0, 8}; // a valid box is kept
    ExpectFloat3(mesh.BoundingBoxCenter(), Float3{4, 1, 3});
}

TEST(RecMesh2Model, TextureNamesAndClear)
{
    RecMesh2 mesh;
    mesh.AddTextureName("a.png");
    mesh.SetTexturePath("a.png");
    EXPECT_EQ(mesh.TextureName(0), "a.png");
    // Indices outside the list give a null string instead of failing.
    EXPECT_TRUE(mesh.TextureName(-1).isNull());
    EXPECT_TRUE(mesh.TextureName(1).isNull());
    mesh.AddPoint();
    mesh.Clear();
    EXPECT_FALSE(mesh.HasPoints());
    EXPECT_EQ(mesh.TextureNameCount(), 0);
    // Clear empties the points and the texture name list but leaves the main texture path set.
    EXPECT_EQ(mesh.TexturePath(), "a.png");
}
