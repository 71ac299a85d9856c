/*
 * Checks who owns texture pixels, how a textured mesh is copied and how a fresh result record
 * starts out. A MeshTexture either owns a buffer or reads the shared default pixels, and ByteCount
 * and MutablePixels tell the two apart. Copying a mesh must duplicate owned buffers, so that
 * writing to the copy leaves the source alone.
 */
#include "Sources/Mesh/Import/ImportResultFlags.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

MeshTexture Gradient(int64_t width, int64_t height, int32_t flag)
{
    // Four bytes per pixel, filled with 0, 1, 2 and so on, starting again at 0 after 255. Byte 5
    // is therefore 5, which the copy test relies on.
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4));
    std::iota(pixels.begin(), pixels.end(), uint8_t(0));
    return MeshTexture::FromPixels(width, height, flag, std::move(pixels));
}

} // namespace

TEST(MeshTexture, DefaultTextureOwnsNothingAndSurvivesCopies)
{
    // Declared outside the block so that it outlives the texture it is copied from.
    MeshTexture copy;
    {
        const MeshTexture texture = MeshTexture::Default();
        EXPECT_EQ(texture.width, 64);
        EXPECT_EQ(texture.height, 64);
        EXPECT_EQ(texture.flag, 0);
        // Only owned bytes count: the result is 0 although 64 * 64 * 4 = 16384 bytes can be read.
        EXPECT_EQ(texture.ByteCount(), 0);
        EXPECT_TRUE(texture.HasPixels());
        EXPECT_EQ(texture.Pixels()[0], 230);
        EXPECT_EQ(texture.Pixels()[64 * 64 * 4 - 1], 230);
        copy = texture;
    }
    // The copy still reads the shared default pixels.
    EXPECT_TRUE(copy.HasPixels());
    EXPECT_EQ(copy.Pixels()[100], 230);
    // The default pixels are shared, so no way to write to them is handed out.
    EXPECT_EQ(copy.MutablePixels(), nullptr);
}

TEST(MeshTexture, FromPixelsChecksTheSize)
{
    EXPECT_TRUE(Gradient(3, 2, 1).HasPixels());
    EXPECT_EQ(Gradient(3, 2, 1).ByteCount(), 24);
    // 3 * 2 * 4 = 24 bytes are needed, so 23 are refused.
    EXPECT_FALSE(MeshTexture::FromPixels(3, 2, 1, std::vector<uint8_t>(23)).HasPixels());
    EXPECT_FALSE(MeshTexture::FromPixels(0, 2, 1, std::vector<uint8_t>()).HasPixels());
    // The product of the two negative sides is 6, which matches the 24 bytes, so the signs have to
    // be checked separately.
    EXPECT_FALSE(MeshTexture::FromPixels(-3, -2, 1, std::vector<uint8_t>(24)).HasPixels());
    // A size whose product overflows is refused, not wrapped.
    EXPECT_FALSE(MeshTexture::FromPixels(int64_t(1) << 62, 4, 1, std::vector<uint8_t>(16)).HasPixels());

    MeshTexture moved = Gradient(2, 2, 1);
    MeshTexture target(std::move(moved));
    EXPECT_TRUE(target.HasPixels());
    // The buffer now belongs to target. The texture moved from must report no pixels and a null
    // pointer, not keep pointing at memory it no longer owns.
    EXPECT_FALSE(moved.HasPixels());
    EXPECT_EQ(moved.Pixels(), nullptr);
}

TEST(OrbTexturedMesh, CopyIsDeep)
{
    OrbTexturedMesh source;
    source.AddVertex({0, 0, 0}, {0, 0, 1}, {0, 0}, -1);
    source.AddVertex({1, 0, 0}, {0, 0, 1}, {1, 0}, -1);
    source.AddVertex({0, 1, 0}, {0, 0, 1}, {0, 1}, -1);
    source.AddFace(0, 1, 2, 0);
    source.textures.push_back(MeshTexture::Default());
    source.textures.push_back(Gradient(4, 3, 1));
    source.textures.push_back(Gradient(2, 2, 1));

    OrbTexturedMesh copy;
    copy.CopyFrom(source);
    ASSERT_EQ(copy.TextureCount(), 3u);
    EXPECT_EQ(copy.Faces().size(), 1u);
    // Starts at 1 because texture 0 is the default one, which has no buffer of its own to
    // duplicate.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_NE(copy.Texture(i).Pixels(), source.Texture(i).Pixels()) << "own buffer";
        EXPECT_EQ(copy.Texture(i).ByteCount(), source.Texture(i).ByteCount());
        EXPECT_TRUE(std::equal(copy.Texture(i).Pixels(), copy.Texture(i).Pixels() + copy.Texture(i).ByteCount(),
                               source.Texture(i).Pixels()));
    }
    // Writing 99 to the copy must leave the source's byte at the 5 that Gradient put there.
    copy.Texture(1).MutablePixels()[5] = 99;
    EXPECT_EQ(source.Texture(1).Pixels()[5], 5);

    // The copy constructor has to bring the textures along just as CopyFrom does.
    const OrbTexturedMesh constructed(source);
    EXPECT_EQ(constructed.TextureCount(), 3u);
    EXPECT_EQ(constructed.Texture(2).width, 2);
}

TEST(ImportResultFlags, FreshRecord)
{
    const ImportResultFlags flags;
    // These three describe the good case and start true; a loader clears them when something is
    // missing.
    EXPECT_TRUE(flags.fileOpened);
    EXPECT_TRUE(flags.texturesFound);
    EXPECT_TRUE(flags.materialsDefined);
    EXPECT_EQ(flags.kind, ImportResultFlags::KindUnknown);
    // The rest start false, ok among them, so an untouched record does not read as a success. A
    // new flag is checked here only once it is added to the list.
    const bool others[] = {flags.ok, flags.openFailed, flags.mtlLibraryMissing, flags.materialOptionsIgnored,
                           flags.meshReadFailed, flags.mtlReadFailed, flags.invalidIndices,
                           flags.unsupportedTextureFormat, flags.unknownGeometryData, flags.unknownMaterialData,
                           flags.freeFormIgnored, flags.renderAttributesIgnored, flags.pointsIgnored,
                           flags.linesIgnored, flags.groupsIgnored, flags.objectsIgnored, flags.smoothGroupsIgnored,
                           flags.materialNameMissing, flags.mappingIgnored, flags.shortVertices, flags.shortNormals,
                           flags.shortTexCoords, flags.shortFaces, flags.tilingTextures, flags.materialsMissing,
                           flags.mtlErrors, flags.meshEmpty};
    for (bool flag : others)
        EXPECT_FALSE(flag);
    EXPECT_TRUE(flags.warnings.isEmpty());
    EXPECT_TRUE(flags.errors.isEmpty());
}
