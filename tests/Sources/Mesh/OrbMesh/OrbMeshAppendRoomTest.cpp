// Room made ahead for a split's appends, and deletion marks set in one pass:
// both must leave the mesh as the one-element calls would.
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using vmesh::Float3;

namespace {

// A strip of n faces over n + 2 records, each at a position of its own,
// large enough that its arrays are moved on threads.
OrbMesh Strip(int faces)
{
    OrbMesh mesh;
    for (int v = 0; v < faces + 2; ++v) {
        mesh.AddPosition(Float3{float(v), float(v % 2), 0.0f});
        mesh.AddTexCoord(float(v), 0.5f);
        mesh.AddVertexRecord(v, -1, v, -1);
    }
    for (int f = 0; f < faces; ++f)
        mesh.AddFace(f, f + 1, f + 2, f % 5);
    return mesh;
}

} // namespace

TEST(OrbMeshAppendRoom, AppendsAfterTheRoomMoveNoArrayAndKeepEveryElement)
{
    OrbMesh mesh = Strip(200000);
    const OrbMesh before = mesh;
    mesh.ReserveRoomToAppend(10, 20, 30, 40);
    EXPECT_EQ(mesh.Positions(), before.Positions());
    EXPECT_EQ(mesh.TexCoords(), before.TexCoords());
    ASSERT_EQ(mesh.Vertices().size(), before.Vertices().size());
    ASSERT_EQ(mesh.Faces().size(), before.Faces().size());
    for (size_t v = 0; v < mesh.Vertices().size(); ++v)
        ASSERT_EQ(mesh.Vertices()[v].texCoord, before.Vertices()[v].texCoord);
    for (size_t f = 0; f < mesh.Faces().size(); ++f)
        ASSERT_EQ(mesh.Faces()[f].corner[2], before.Faces()[f].corner[2]);

    const Float3* positions = mesh.Positions().data();
    const OrbMesh::Vertex* vertices = mesh.Vertices().data();
    const OrbMesh::Face* faces = mesh.Faces().data();
    for (int i = 0; i < 10; ++i)
        mesh.AddPosition(Float3{-1.0f, float(i), 0.0f});
    for (int i = 0; i < 20; ++i)
        mesh.AddTexCoord(0.0f, float(i));
    for (int i = 0; i < 30; ++i)
        mesh.AddVertexRecord(0, -1, 0, -1);
    mesh.AppendEmptyFaces(40);
    EXPECT_EQ(mesh.Positions().data(), positions);
    EXPECT_EQ(mesh.Vertices().data(), vertices);
    EXPECT_EQ(mesh.Faces().data(), faces);
    EXPECT_FALSE(mesh.IsFaceDeleted(mesh.Faces().size() - 1));
}

TEST(OrbMeshAppendRoom, MarksInOnePassAreThoseOfOneCallEach)
{
    OrbMesh onePass = Strip(1000);
    OrbMesh oneEach = onePass;
    // Shorter than the arrays: the rest stay as they are.
    std::vector<uint8_t> faceMarks(700), vertexMarks(900);
    for (size_t i = 0; i < faceMarks.size(); ++i)
        faceMarks[i] = i % 3 == 0;
    for (size_t i = 0; i < vertexMarks.size(); ++i)
        vertexMarks[i] = i % 7 == 2;
    onePass.MarkFacesDeleted(faceMarks);
    onePass.MarkVerticesDeleted(vertexMarks);
    for (size_t f = 0; f < faceMarks.size(); ++f) {
        if (faceMarks[f])
            oneEach.MarkFaceDeleted(f);
    }
    for (size_t v = 0; v < vertexMarks.size(); ++v) {
        if (vertexMarks[v])
            oneEach.MarkVertexDeleted(v);
    }
    for (size_t f = 0; f < onePass.Faces().size(); ++f)
        ASSERT_EQ(onePass.IsFaceDeleted(f), oneEach.IsFaceDeleted(f)) << "face " << f;
    for (size_t v = 0; v < onePass.Vertices().size(); ++v)
        ASSERT_EQ(onePass.IsVertexDeleted(v), oneEach.IsVertexDeleted(v)) << "record " << v;
    EXPECT_EQ(onePass.LiveFaceCount(), oneEach.LiveFaceCount());
}
