/*
 * Saves an imported-model session to a file in a temporary directory and loads it into a second
 * session, then checks what survives. Fill gives the session two distinguishable meshes, a preview
 * and its plain fields, and Save runs the sequence of Create, SaveSession and then Close or
 * Discard. The remaining tests cover the refusals and the tolerance of loading: a session without
 * a working mesh or preview isn't saved, a file of another kind is rejected both ways, and a
 * damaged imported mesh is dropped while the working mesh still loads.
 */
#include "formats/importedmodel/ImportedModelSession.h"
#include "formats/session/file/MeshSessionFile.h"

#include "Sources/Mesh/Import/OrbTexturedMesh.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using orbsession::OrbImportedModelSession;

namespace {

// Builds one face whose corners lie at x, x + 1 and x + 2. Untextured, the texture coordinate
// index and the face tag are both -1 and the mesh holds no texture. Textured, vertex i uses
// coordinate i and the face tag 0 names the single 1 x 1 texture.
std::shared_ptr<OrbTexturedMesh> Triangle(float x, bool textured)
{
    auto mesh = std::make_shared<OrbTexturedMesh>();
    for (int i = 0; i < 3; ++i) {
        mesh->AddPosition({x + i, 0, 0});
        mesh->AddNormal({0, 0, 1});
        mesh->AddVertexRecord(i, i, textured ? i : -1, -1);
        if (textured)
            mesh->AddTexCoord(0.5f, 0.5f);
    }
    mesh->AddFace(0, 1, 2, textured ? 0 : -1);
    if (textured)
        mesh->textures.push_back(MeshTexture::FromPixels(1, 1, 0, {9, 8, 7, 6}));
    return mesh;
}

class ImportedModelSessionTest : public ::testing::Test
{
protected:
    // The two meshes differ in position (x from 0 against x from 10) and in texture, so a load
    // that swapped them would fail the checks in SavesAndLoads.
    static void Fill(OrbImportedModelSession& session)
    {
        session.SetImportedMesh(Triangle(0, true));
        session.SetWorkingMesh(Triangle(10, false));
        QImage preview(4, 4, QImage::Format_RGB32);
        preview.fill(Qt::white);
        session.SetPreview(preview);
        session.vertexBudget = 777;
        session.sku = "CHAIR-1";
        session.viewState = {1, 2, 3, 4, 5, 6};
    }

    // Returns true only when the file was created, the session accepted it and Close succeeded.
    // The kind 5 given to Create is the one SavesAndLoads reads back through GetKind.
    bool Save(OrbImportedModelSession& session, const QString& path)
    {
        ImportedMeshSessionFile file;
        if (!file.Create(path, 5))
            return false;
        // A refused save must not replace what is at the path.
        if (!session.SaveSession(&file)) {
            file.Discard();
            return false;
        }
        return file.Close();
    }

    // The directory and the files in it are removed when the fixture is destroyed, and gtest
    // builds a new fixture for each test, so file names can't clash between tests.
    QTemporaryDir m_dir;
};

TEST_F(ImportedModelSessionTest, SavesAndLoads)
{
    OrbImportedModelSession session;
    Fill(session);
    const QString path = m_dir.filePath("chair.vxm");
    ASSERT_TRUE(Save(session, path));

    ImportedMeshSessionFile file;
    ASSERT_TRUE(file.Open(path, true));
    EXPECT_EQ(file.GetKind(), 5);
    OrbImportedModelSession loaded;
    ASSERT_EQ(loaded.LoadSession(&file), orbsession::kSessionLoaded);
    ASSERT_TRUE(loaded.ImportedMesh());
    ASSERT_TRUE(loaded.WorkingMesh());
    EXPECT_EQ(loaded.ImportedMesh()->TextureCount(), 1u);
    EXPECT_EQ(loaded.WorkingMesh()->TextureCount(), 0u);
    EXPECT_EQ(loaded.WorkingMesh()->Positions()[0].x, 10.0f);
    EXPECT_EQ(loaded.vertexBudget, 777u);
    EXPECT_EQ(loaded.sku, "CHAIR-1");
    EXPECT_EQ(loaded.viewState, session.viewState);
    EXPECT_EQ(loaded.Preview().size(), QSize(4, 4));

    // Reset releases the meshes and keeps the rest.
    loaded.path = path;
    loaded.Reset();
    EXPECT_FALSE(loaded.WorkingMesh());
    EXPECT_FALSE(loaded.ImportedMesh());
    EXPECT_EQ(loaded.path, path);
    EXPECT_EQ(loaded.sku, "CHAIR-1");
    EXPECT_EQ(loaded.vertexBudget, 777u);
}

TEST_F(ImportedModelSessionTest, RefusedSaves)
{
    const QString path = m_dir.filePath("refused.vxm");
    OrbImportedModelSession noWorking;
    Fill(noWorking);
    // The session is filled first and then loses one part, so the refusal can only come from that
    // part.
    noWorking.SetWorkingMesh(nullptr);
    EXPECT_FALSE(Save(noWorking, path));
    EXPECT_FALSE(QFile::exists(path)); // a refused save leaves no file

    OrbImportedModelSession noPreview;
    Fill(noPreview);
    noPreview.SetPreview(QImage());
    EXPECT_FALSE(Save(noPreview, path));

    OrbImportedModelSession session;
    Fill(session);
    // The kind 2 file is open and writable, so it's the mismatch with this session that makes both
    // calls fail. A null file is reported as a failed load as well.
    ScannedMeshSessionFile wrongKind;
    ASSERT_TRUE(wrongKind.Create(path, 2));
    EXPECT_FALSE(session.SaveSession(&wrongKind));
    EXPECT_EQ(session.LoadSession(&wrongKind), orbsession::kSessionLoadFailed);
    EXPECT_EQ(session.LoadSession(nullptr), orbsession::kSessionLoadFailed);
}

TEST_F(ImportedModelSessionTest, DamagedImportedMeshStillLoads)
{
    OrbImportedModelSession session;
    Fill(session);
    const QString path = m_dir.filePath("damaged.vxm");
    {
        // The inner scope ends the writer before the file is opened again for patching.
        ImportedMeshSessionFile file;
        ASSERT_TRUE(file.Create(path, 5));
        ASSERT_TRUE(session.SaveSession(&file));
        ASSERT_TRUE(file.Close());
    }
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadWrite));
    ImportedMeshSessionFile file;
    ASSERT_TRUE(file.Open(path, true));
    // Damage the flag chunk of the imported triple (chunk 34, in the file).
    const sessionfile::ChunkHeader* flag = file.GetChunkHeader(sessionchunks::kImportedHasTextures);
    ASSERT_NE(flag, nullptr);
    // The offset is copied out while the file is open, so the header pointer isn't needed after
    // Close. The offset points at the chunk's data, and its 24-byte header lies just before it,
    // beginning with the type. The type 34 fits in one byte, so replacing that byte is enough to
    // rename the chunk.
    const int64_t flagAt = flag->offset;
    file.Close();
    QByteArray bytes = raw.readAll();
    // Its header now names the unused type 9, so the triple is incomplete.
    bytes[int(flagAt) - 24] = 9;
    // readAll left the position at the end. Without the seek the patched bytes would be appended
    // after the intact ones and the damage would go unnoticed.
    raw.seek(0);
    raw.write(bytes);
    raw.close();

    ASSERT_TRUE(file.Open(path, true));
    OrbImportedModelSession loaded;
    // Losing the imported mesh isn't a load failure: the status is still loaded, and callers have
    // to test ImportedMesh() for null themselves.
    EXPECT_EQ(loaded.LoadSession(&file), orbsession::kSessionLoaded);
    EXPECT_FALSE(loaded.ImportedMesh());
    EXPECT_TRUE(loaded.WorkingMesh());
}

} // namespace
