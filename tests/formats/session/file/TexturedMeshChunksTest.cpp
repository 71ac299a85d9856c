/*
 * Checks how a mesh and its textures travel through an imported-mesh session file. A mesh is
 * stored as a triple of chunks: the mesh itself, a one-byte flag saying whether textures follow,
 * and the textures. The first test writes two triples with the session class, closes the file and
 * reads it with a new instance, so only what reached the disk can satisfy it. The second builds
 * files from the byte helpers, because the writer would not produce the damaged texture chunks
 * that the reader has to refuse.
 */
#include "formats/session/file/MeshSessionFile.h"
#include "tests/formats/session/file/SessionFixtures.h"

#include "Sources/Mesh/Import/OrbTexturedMesh.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace sessionfixtures;
namespace chunks = sessionchunks;

namespace {

// Both variants carry two textures. The one without coordinates therefore shows that missing
// coordinates alone keep the textures out of the file.
OrbTexturedMesh TexturedTriangle(bool withTexCoords)
{
    OrbTexturedMesh mesh;
    for (int i = 0; i < 3; ++i) {
        mesh.AddPosition({float(i), 1, 2});
        mesh.AddNormal({0, 0, 1});
        // Position and normal share the index i, and -1 marks a vertex without a texture
        // coordinate.
        mesh.AddVertexRecord(i, i, withTexCoords ? i : -1, -1);
        if (withTexCoords)
            mesh.AddTexCoord(0.1f * i, 0.5f);
    }
    mesh.AddFace(0, 1, 2, 0);
    mesh.textures.push_back(MeshTexture::Default());
    // Two by one pixels at four bytes each make the 8 bytes. The flag 3 and the last byte 8 are
    // looked for again after reading.
    mesh.textures.push_back(MeshTexture::FromPixels(2, 1, 3, {1, 2, 3, 4, 5, 6, 7, 8}));
    return mesh;
}

class TexturedMeshChunksTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
};

TEST_F(TexturedMeshChunksTest, BothTriplesRoundTripWithProgress)
{
    const QString path = m_dir.filePath("model.vxm");
    std::vector<float> progress;
    {
        // The inner scope destroys the writer before the file is opened for reading.
        ImportedMeshSessionFile file;
        file.SetProgressCallback([&progress](float value) { progress.push_back(value); });
        ASSERT_TRUE(file.Create(path, 5));
        ASSERT_TRUE(file.WriteTexturedMesh(TexturedTriangle(true), true, chunks::kImportedMesh,
                                           chunks::kImportedHasTextures, chunks::kImportedTextures, 0.05f, 0.2f, 0.5f));
        // Takes the second triple of chunk types, so both meshes live in one file without
        // replacing each other. The -1 in the first progress place means that step is not
        // reported.
        ASSERT_TRUE(file.WriteTexturedMesh(TexturedTriangle(false), true, chunks::kWorkingMesh,
                                           chunks::kWorkingHasTextures, chunks::kWorkingTextures, -1.0f, 0.7f, 0.99f));
        ASSERT_TRUE(file.WriteVertexBudget(12345));
        ASSERT_TRUE(file.Close());
    }
    // Six progress values were passed in but five arrive, because the -1 is skipped. The rest come
    // through unchanged and in order, so exact float comparison works.
    EXPECT_EQ(progress, (std::vector<float>{0.05f, 0.2f, 0.5f, 0.7f, 0.99f}));

    ImportedMeshSessionFile file;
    ASSERT_TRUE(file.Open(path, true));
    EXPECT_FALSE(file.IsChunkInSessionBuffer(chunks::kImportedHasTextures)); // the flag lives in the file
    EXPECT_TRUE(file.IsChunkInSessionBuffer(chunks::kImportedTextures));
    // Without texture coordinates the flag is 0 and no texture chunk exists.
    EXPECT_FALSE(file.SeekChunk(chunks::kWorkingTextures));
    // Written last but read first: chunks are found by type, not by their order in the file.
    EXPECT_EQ(file.ReadVertexBudget(), 12345u);

    auto imported = file.ReadTexturedMesh(chunks::kImportedMesh, chunks::kImportedHasTextures,
                                          chunks::kImportedTextures, 0.0f, 0.2f, 0.5f);
    ASSERT_TRUE(imported);
    ASSERT_EQ(imported->TextureCount(), 2u);
    EXPECT_EQ(imported->Texture(0).width, MeshTexture::kDefaultSize);
    EXPECT_TRUE(imported->Texture(0).HasPixels());
    EXPECT_EQ(imported->Texture(1).flag, 3);
    EXPECT_EQ(imported->Texture(1).ByteCount(), 8);
    EXPECT_EQ(imported->Texture(1).Pixels()[7], 8);
    EXPECT_EQ(imported->Faces()[0].tag, 0);
    EXPECT_EQ(imported->TexCoords().size(), 3u);

    auto working = file.ReadTexturedMesh(chunks::kWorkingMesh, chunks::kWorkingHasTextures, chunks::kWorkingTextures,
                                         -1.0f, 0.7f, 0.99f);
    ASSERT_TRUE(working);
    // The source mesh had two textures, but none were stored without coordinates. The mesh still
    // reads, as missing textures are no error when the flag is 0.
    EXPECT_EQ(working->TextureCount(), 0u);
}

TEST_F(TexturedMeshChunksTest, DamagedTexturesAreRefused)
{
    // Forty zero bytes that read as a mesh. The accepted cases use the same bytes, so a refusal
    // further down comes from the flag or the texture chunk.
    const QByteArray mesh = Int64(0) + Int64(0) + Int64(0) + Int64(0) + Int64(0);
    // One texture record is 40 bytes: 8 + 8 + 4, four bytes of padding, then 8 + 8. The stated
    // size comes last and the pixels follow the record.
    auto record = [](int64_t width, int64_t height, int64_t size) {
        return Int64(width) + Int64(height) + Int32(0) + QByteArray(4, '\0') + Int64(0) + Int64(size);
    };
    struct Case
    {
        const char* name;
        QByteArray flag;
        QByteArray textures;
        bool reads;
    };
    // Each bad case breaks one rule. A 2 by 2 texture needs 16 bytes, not the stated 4. A 1000 by
    // 1000 one rightly states 4000000, but only four bytes follow. The count 1 << 30 would need 40
    // bytes for each record in a chunk of 48.
    const std::vector<Case> cases = {
        {"flagZeroNoTextures", QByteArray(1, '\0'), QByteArray(), true},
        {"oneTexture", QByteArray(1, '\1'), Int32(1) + record(1, 1, 4) + "abcd", true},
        {"noFlag", QByteArray(), QByteArray(), false},
        {"flagWithoutTextures", QByteArray(1, '\1'), QByteArray(), false},
        {"hugeCount", QByteArray(1, '\1'), Int32(1 << 30) + record(1, 1, 4) + "abcd", false},
        {"sizeNotPixels", QByteArray(1, '\1'), Int32(1) + record(2, 2, 4) + "abcd", false},
        {"sizePastEnd", QByteArray(1, '\1'), Int32(1) + record(1000, 1000, 4000000) + "abcd", false},
        {"negativeSize", QByteArray(1, '\1'), Int32(1) + record(1, 1, -4) + "abcd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = Header(5, 5);
        AppendChunk(bytes, chunks::kImportedMesh, mesh);
        // An empty array means the chunk is left out altogether, not written with length zero.
        if (!c.flag.isEmpty())
            AppendChunk(bytes, chunks::kImportedHasTextures, c.flag);
        if (!c.textures.isEmpty())
            AppendChunk(bytes, chunks::kImportedTextures, c.textures);
        const QString path = m_dir.filePath(QString::fromLatin1(c.name));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        ImportedMeshSessionFile file;
        ASSERT_TRUE(file.Open(path, false));
        auto read = file.ReadTexturedMesh(chunks::kImportedMesh, chunks::kImportedHasTextures,
                                          chunks::kImportedTextures, 0.0f, 0.2f, 0.5f);
        // A refusal shows as a null mesh; the file itself still opens.
        EXPECT_EQ(read != nullptr, c.reads);
    }
}

} // namespace
