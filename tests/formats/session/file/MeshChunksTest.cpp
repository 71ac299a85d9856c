/*
 * Feeds hand-built chunk bytes to the session file readers and compares what the writers produce
 * with the same bytes. MeshBlock and TriangleBody assemble a mesh as it lies in the file, and
 * ReadMeshChunk wraps it as chunk 13 of a small file and reads it back. This lets one wrong index
 * or count at a time be tried, with the rule that a failed read leaves the caller's mesh alone.
 * The later tests take the small chunks through a round trip, then through missing and damaged
 * data.
 */
#include "formats/session/file/MeshSessionFile.h"
#include "tests/formats/session/file/SessionFixtures.h"

#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

using namespace sessionfixtures;

namespace {

QByteArray Float(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, 4);
    return Int32(bits);
}

// A mesh block: counts, then the element arrays as given.
QByteArray MeshBlock(int64_t p, int64_t n, int64_t v, int64_t f, int64_t t, const QByteArray& body)
{
    // The five counts take 40 bytes. They aren't derived from the body, so a test can make them
    // disagree with it.
    return Int64(p) + Int64(n) + Int64(v) + Int64(f) + Int64(t) + body;
}

// One triangle: three positions and normals, three vertex records, one face.
QByteArray TriangleBody(int32_t lastCorner, int32_t texCoordOfFirst = -1)
{
    // The body is 124 bytes: 36 for the positions, 36 for the normals, 36 for three records of
    // position, normal and texture coordinate, and 16 for the face with its tag. With lastCorner 2
    // and no texture coordinate it is valid when all counts but the face count are 3 and T is 0.
    QByteArray body;
    for (int i = 0; i < 3; ++i)
        body += Float(float(i)) + Float(0) + Float(1);
    for (int i = 0; i < 3; ++i)
        body += Float(0) + Float(0) + Float(1);
    for (int i = 0; i < 3; ++i)
        body += Int32(i) + Int32(i) + Int32(i == 0 ? texCoordOfFirst : -1);
    body += Int32(0) + Int32(1) + Int32(lastCorner) + Int32(-1);
    return body;
}

class MeshChunksTest : public ::testing::Test
{
protected:
    // Each call writes a new numbered file, so a file still open from an earlier call is never
    // overwritten. The QFile is closed on return, which puts the bytes on disk before the caller
    // opens the path.
    QString WriteFile(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("f%1.vxm").arg(m_count++));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // ReadMesh reads from the current position, so SeekChunk has to come first. Opening and
    // seeking must succeed even for damaged blocks, which leaves the returned value to speak for
    // the mesh alone.
    bool ReadMeshChunk(const QByteArray& block, OrbMesh& mesh)
    {
        QByteArray bytes = Header(5, 2);
        AppendChunk(bytes, 13, block);
        MeshSessionFile file;
        EXPECT_TRUE(file.Open(WriteFile(bytes), false));
        EXPECT_TRUE(file.SeekChunk(13));
        return file.ReadMesh(false, mesh);
    }

    QTemporaryDir m_dir;
    int m_count = 0;
};

TEST_F(MeshChunksTest, MeshBlockChecksEveryIndexAndCount)
{
    struct Case
    {
        const char* name;
        QByteArray block;
        bool reads;
    };
    // Each failing row breaks one rule. Index 3 is one past the three vertices, and coordinate 0
    // is already out of range when T is 0. "positionPastP" drops the first 12 bytes, one position,
    // and counts 2, yet a record still names position 2. "hugeCount" asks for 2^60 positions of 12
    // bytes, a size beyond a signed 64-bit integer. "cutBody" keeps 50 of 124 bytes and
    // "cutCounts" 16 of the 40 count bytes.
    const std::vector<Case> cases = {
        {"triangle", MeshBlock(3, 3, 3, 1, 0, TriangleBody(2)), true},
        {"faceIndexEqualsV", MeshBlock(3, 3, 3, 1, 0, TriangleBody(3)), false},
        {"negativeFaceIndex", MeshBlock(3, 3, 3, 1, 0, TriangleBody(-1)), false},
        {"texCoordPastT", MeshBlock(3, 3, 3, 1, 0, TriangleBody(2, 0)), false},
        {"texCoordInside", MeshBlock(3, 3, 3, 1, 1, TriangleBody(2, 0) + Float(0.5f) + Float(0.25f)), true},
        {"positionPastP", MeshBlock(2, 3, 3, 1, 0, TriangleBody(2).mid(12)), false},
        {"hugeCount", MeshBlock(int64_t(1) << 60, 0, 0, 0, 0, QByteArray(12, '\0')), false},
        {"cutBody", MeshBlock(3, 3, 3, 1, 0, TriangleBody(2).left(50)), false},
        {"cutCounts", Int64(3) + Int64(3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrbMesh mesh;
        // This position marks the mesh as the caller's own. If a failed read had cleared or partly
        // filled the mesh, the count below would no longer be 1.
        mesh.AddPosition({9, 9, 9});
        EXPECT_EQ(ReadMeshChunk(c.block, mesh), c.reads);
        if (c.reads) {
            ASSERT_EQ(mesh.Faces().size(), 1u);
            // A record in the file has three integers and none for this field, so the reader has
            // to supply -1.
            EXPECT_EQ(mesh.Vertices()[0].extra, -1);
            EXPECT_FALSE(mesh.IsFaceDeleted(0));
        } else {
            EXPECT_EQ(mesh.Positions().size(), 1u); // untouched
        }
    }
}

TEST_F(MeshChunksTest, MeshWrittenByteExactAndReadBack)
{
    OrbMesh mesh;
    ASSERT_TRUE(ReadMeshChunk(MeshBlock(3, 3, 3, 1, 1, TriangleBody(2, 0) + Float(0.5f) + Float(0.25f)), mesh));

    const QString path = m_dir.filePath("mesh.vxm");
    {
        MeshSessionFile file;
        ASSERT_TRUE(file.Create(path, 1));
        sessionfile::ChunkHeader header;
        int64_t at = 0;
        // BeginChunk and EndChunk bracket the content and share the header and position, so both
        // variables must live across the write. The chunk is written with the flag false, and the
        // raw comparison below depends on its bytes being stored plainly.
        ASSERT_TRUE(file.BeginChunk(false, header, 13, at));
        ASSERT_TRUE(file.WriteMesh(false, mesh));
        ASSERT_TRUE(file.EndChunk(false, header, at));
        ASSERT_TRUE(file.Close());
    }
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray expected = MeshBlock(3, 3, 3, 1, 1, TriangleBody(2, 0) + Float(0.5f) + Float(0.25f));
    // The chunk's data starts at byte 36. Only the block's own 172 bytes (40 of counts, 124 of
    // body, 8 of texture coordinate) are compared, so anything after them doesn't matter. Hex text
    // keeps a mismatch readable.
    EXPECT_EQ(raw.readAll().mid(36, expected.size()).toHex(), expected.toHex());

    // Without texture coordinates T is 0 and no coordinate bytes follow.
    OrbMesh plain;
    ASSERT_TRUE(ReadMeshChunk(MeshBlock(3, 3, 3, 1, 0, TriangleBody(2)), plain));
    EXPECT_TRUE(plain.TexCoords().empty());

    // A mesh with a face marked deleted can't be written, so deletions have to be resolved before
    // saving.
    mesh.MarkFaceDeleted(0);
    MeshSessionFile file;
    ASSERT_TRUE(file.Create(m_dir.filePath("deleted.vxm"), 1));
    EXPECT_FALSE(file.WriteMesh(true, mesh));
}

TEST_F(MeshChunksTest, SmallScanChunksRoundTrip)
{
    const QString path = m_dir.filePath("scan.vxm");
    ExportOptions options;
    options.SetFormat(3);
    options.SetMeshDetail(2);
    options.SetTextureSize(4096);
    options.SetTextureQuality(90);
    options.SetPedestal(true);
    options.SetVertexBudget(50000);
    options.SetExtraValue(1.5f);
    {
        ScannedMeshSessionFile file;
        ASSERT_TRUE(file.Create(path, 2));
        ASSERT_TRUE(file.WriteExportOptions(options, true));
        ASSERT_TRUE(file.WriteDeviceInfo({"Depth Cam", ""}, true));
        ASSERT_TRUE(file.WriteViewState({4, -1, 7}, false));
        ASSERT_TRUE(file.Close());
    }
    ScannedMeshSessionFile file;
    ASSERT_TRUE(file.Open(path, false));
    ExportOptions read;
    ASSERT_TRUE(file.ReadExportOptions(read));
    EXPECT_EQ(read.GetTextureSize(), 4096);
    EXPECT_TRUE(read.GetPedestal());
    EXPECT_FALSE(read.GetFitInTextureSize());
    EXPECT_EQ(read.GetVertexBudget(), 50000);
    EXPECT_EQ(read.GetExtraValue(), 1.5f);
    file.Close();

    // The chunk keeps 32 bits: a larger budget is stored as the largest
    // count it can hold, never wrapped to a small or negative one.
    const QString bigPath = m_dir.filePath("big.vxm");
    {
        ScannedMeshSessionFile big;
        ASSERT_TRUE(big.Create(bigPath, 2));
        // 1 << 32 has only zeros in its low 32 bits, so plain narrowing would have stored a budget
        // of 0.
        options.SetVertexBudget(int64_t(1) << 32);
        ASSERT_TRUE(big.WriteExportOptions(options, true));
        ASSERT_TRUE(big.Close());
    }
    ASSERT_TRUE(file.Open(bigPath, false));
    ASSERT_TRUE(file.ReadExportOptions(read));
    // The stored value is 2147483647. The record was last filled with 50000 from the first file,
    // so this also shows that a read replaces the old budget.
    EXPECT_EQ(read.GetVertexBudget(), std::numeric_limits<int32_t>::max());
    file.Close();
    ASSERT_TRUE(file.Open(path, false));
    DeviceInfo info;
    ASSERT_TRUE(file.ReadDeviceInfo(info));
    EXPECT_EQ(info.depthDeviceName, "Depth Cam");
    EXPECT_EQ(info.colorDeviceName, "");
    std::vector<int32_t> view;
    ASSERT_TRUE(file.ReadViewState(view));
    EXPECT_EQ(view, (std::vector<int32_t>{4, -1, 7}));
}

TEST_F(MeshChunksTest, MissingAndDamagedSmallChunks)
{
    // Export options without chunks 12 and 16; view state count 0; a view
    // state count beyond the data; no vertex budget.
    QByteArray bytes = Header(5, 5);
    // Six integers without the budget and extra value chunks. The sixth, 7, must read as true for
    // GetFitInTextureSize: anything other than 0 counts, not just 1.
    AppendChunk(bytes, 10, Int32(1) + Int32(2) + Int32(3) + Int32(4) + Int32(0) + Int32(7));
    AppendChunk(bytes, 36, Int32(0));
    ScannedMeshSessionFile file;
    ASSERT_TRUE(file.Open(WriteFile(bytes), false));
    ExportOptions options;
    // Values other than 0 are set beforehand, so the zeros expected after the read prove that
    // missing chunks reset these fields and don't leave old values behind.
    options.SetVertexBudget(9);
    options.SetExtraValue(2.0f);
    ASSERT_TRUE(file.ReadExportOptions(options));
    EXPECT_EQ(options.GetVertexBudget(), 0);
    EXPECT_EQ(options.GetExtraValue(), 0.0f);
    EXPECT_TRUE(options.GetFitInTextureSize());
    std::vector<int32_t> view{1};
    // A count of 0 is a successful read that leaves the caller's vector as it was, here still {1}.
    EXPECT_TRUE(file.ReadViewState(view));
    EXPECT_EQ(view, std::vector<int32_t>{1});
    DeviceInfo info;
    EXPECT_FALSE(file.ReadDeviceInfo(info));

    QByteArray huge = Header(5, 5);
    // The count claims 2^30 integers and one follows. Its byte size, 2^32, would wrap to 0 in 32
    // bits, so a narrow size check would let it through.
    AppendChunk(huge, 36, Int32(1 << 30) + Int32(5));
    AppendChunk(huge, 35, Int64(123456789012));
    ImportedMeshSessionFile imported;
    ASSERT_TRUE(imported.Open(WriteFile(huge), false));
    EXPECT_FALSE(imported.ReadViewState(view));
    // The imported budget is read as 64 bits, unlike the 32-bit one in the export options:
    // 123456789012 comes back whole. A file without the chunk gives 0, which can't be told apart
    // from a stored 0.
    EXPECT_EQ(imported.ReadVertexBudget(), 123456789012u);
    ASSERT_TRUE(imported.Open(WriteFile(Header(5, 5)), false));
    EXPECT_EQ(imported.ReadVertexBudget(), 0u);
    ExportOptions none;
    EXPECT_FALSE(file.Open(WriteFile(Header(5, 2)), false) && file.ReadExportOptions(none));
}

} // namespace
