/*
 * Checks the mesh geometry digest against an independent sha256sum run over corner positions that
 * the test gathers itself. Variants of the same square then show which changes keep the digest and
 * which alter it.
 */
#include "Sources/Mesh/TexturedMeshExport/MeshGeometryHash.h"
#include "tests/Sources/Mesh/TexturedMeshExport/PackageTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace packagetest;

TEST(MeshGeometryHash, DigestOfCornerPositionsInFaceOrder)
{
    OrbMesh mesh;
    AddSquare(mesh, 2, -1, -1);
    const QByteArray digest = MeshGeometryHash::Of(mesh);
    ASSERT_EQ(digest.size(), 64);
    EXPECT_EQ(digest, digest.toLower());

    // sha256sum of the 36 bytes per face that the digest covers.
    std::vector<float> values;
    for (const OrbMesh::Face& face : mesh.Faces()) {
        for (int32_t record : face.corner) {
            // Corners reach positions through their vertex records, giving 2 faces x 3 corners x
            // 12 bytes = 72 bytes here.
            const Float3& p = mesh.Positions()[mesh.Vertices()[record].position];
            values.insert(values.end(), {p.x, p.y, p.z});
        }
    }
    velmoratest::TempDir dir;
    const QString path = QString::fromStdString(dir.File("corners.bin"));
    ASSERT_TRUE(WriteBytes(path, QByteArray(reinterpret_cast<const char*>(values.data()), int(values.size() * 4))));
    EXPECT_EQ(RunTool("sha256sum", {path}).left(64), digest);

    // Texture coordinates and normals do not count; face order does.
    OrbMesh other;
    // Same place but tags 5 and 6 instead of -1, so tags must not count either.
    AddSquare(other, 2, 5, 6);
    other.SetTexCoord(0, 0.9f, 0.1f);
    other.SetNormal(1, Float3{1, 0, 0});
    EXPECT_EQ(MeshGeometryHash(other).Digest(), digest);
    OrbMesh swapped;
    for (size_t v = 0; v < mesh.Vertices().size(); ++v)
        swapped.AddVertex(mesh.Positions()[mesh.Vertices()[v].position], Float3{}, Float2{}, -1);
    swapped.AddFace(3, 4, 5, -1);
    swapped.AddFace(0, 1, 2, -1);
    EXPECT_NE(MeshGeometryHash::Of(swapped), digest);

    EXPECT_TRUE(MeshGeometryHash::Of(OrbMesh()).isEmpty());
    // Braces matter: with parentheses this would declare a function, not an object.
    const MeshGeometryHash empty{OrbMesh()};
    EXPECT_EQ(empty.Size(), 0);
}
