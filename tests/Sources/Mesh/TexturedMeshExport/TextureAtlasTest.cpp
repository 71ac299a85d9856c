#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/TextureAtlas/TextureAtlas.h"
#include "Sources/Mesh/TextureAtlas/TexturedMeshAdapters.h"
#include "tests/Sources/Mesh/TexturedMeshExport/PackageTestSupport.h"

#include <gtest/gtest.h>

using namespace packagetest;

TEST(TextureAtlas, UsedTexelsArePackedIntoPages)
{
    OrbTexturedMesh mesh;
    mesh.textures.push_back(MeshTexture::Default());
    mesh.textures.push_back(SolidTexture(2, 2, 1, 1, 1)); // unused
    mesh.textures.push_back(SolidTexture(100, 50, 10, 20, 30));
    AddSquare(mesh, 0, 1, 1);
    AddSquare(mesh, 3, 1, 7); // tag 7 names no texture
    mesh.MarkFaceDeleted(0);
    const OrbTexturedMeshAsTexturedMesh adapter(mesh);
    EXPECT_TRUE(adapter.IsValid());

    OrbMesh target;
    std::vector<MeshTexture> atlases;
    ASSERT_TRUE(adapter.BuildAtlasMesh(target, atlases, 150, false, {}));
    ASSERT_EQ(atlases.size(), 1u);
    EXPECT_EQ(atlases[0].width, 150);
    EXPECT_EQ(atlases[0].height, 150);
    EXPECT_EQ(atlases[0].Pixels()[2], 30); // red byte of B, G, R, A
    // Pages are tags; a face without a texture keeps page 0 and the
    // coordinate (-1, -1), always the first.
    ASSERT_EQ(target.Faces().size(), 4u);
    for (const OrbMesh::Face& face : target.Faces())
        EXPECT_EQ(face.tag, 0);
    EXPECT_TRUE(target.IsFaceDeleted(0));
    EXPECT_EQ(target.TexCoords()[0].u, -1.0f);
    const OrbMesh::Face& untextured = target.Faces()[3];
    EXPECT_EQ(target.Vertices()[static_cast<size_t>(untextured.corner[0])].texCoord, 0);
    const OrbMesh::Face& textured = target.Faces()[2];
    EXPECT_GT(target.Vertices()[static_cast<size_t>(textured.corner[0])].texCoord, 0);

    // No textures at all: the mesh is copied as it is.
    OrbTexturedMesh plain;
    AddSquare(plain, 0, -1, -1);
    const OrbTexturedMeshAsTexturedMesh plainAdapter(plain);
    EXPECT_FALSE(plainAdapter.IsValid());
    EXPECT_TRUE(plainAdapter.BuildAtlasMesh(target, atlases, 150, false, {}));
    EXPECT_TRUE(atlases.empty());
    // Nothing textured: the faces take the default texture's grey.
    plain.textures.push_back(MeshTexture::Default());
    ASSERT_TRUE(OrbTexturedMeshAsTexturedMesh(plain).BuildAtlasMesh(target, atlases, 150, false, {}));
    ASSERT_EQ(atlases.size(), 1u);
    EXPECT_EQ(atlases[0].Pixels()[0], MeshTexture::kDefaultByte);
    // Nor any face: nothing to take.
    OrbTexturedMesh faceless;
    faceless.textures.push_back(MeshTexture::Default());
    EXPECT_FALSE(OrbTexturedMeshAsTexturedMesh(faceless).BuildAtlasMesh(target, atlases, 150, false, {}));
}

TEST(TextureAtlas, FusionAdapterAnswersForItsShots)
{
    OrbFusion fusion;
    EXPECT_FALSE(fusion.AddShot(2, 2, std::vector<uint8_t>(3)));
    ASSERT_TRUE(fusion.AddShot(2, 1, {1, 2, 3, 4, 5, 6, 7, 8}));
    const OrbFusionAsTexturedMesh adapter(fusion);
    EXPECT_EQ(adapter.GetTextureCount(), 1);
    EXPECT_EQ(adapter.GetTextureData(0)[4], 5);
    EXPECT_EQ(adapter.GetTextureParam(0), 8);
    EXPECT_EQ(adapter.GetTextureKind(0), OrbFusion::kColourShotKind);
    EXPECT_EQ(adapter.GetTextureData(1), nullptr);
    EXPECT_EQ(adapter.GetTextureWidth(-1), 0);
    EXPECT_FALSE(adapter.IsValid()); // the mesh has no texture coordinates
}
