/*
 * Exercises reading and writing of the chunked "OVXM" session file, byte by byte where the layout
 * matters. Each test builds a file from fixture bytes or through Create, BeginChunk, EndChunk and
 * Close, then opens it in a new temporary folder. Chunks sit either directly in the file or in a
 * session buffer that is stored zipped as chunk 19, and the bool passed to the read and write
 * calls picks between the two. Many cases run the same file through VexaSessionFile, whose log
 * lines are checked, and through vexaformat::legacy::VexaSessionFile, whose answers differ in
 * places. The log lines collect in one process-wide list, cleared before each test.
 */
#include "formats/session/file/LegacySessionFile.h"
#include "formats/session/file/MeshSessionFile.h"
#include "tests/formats/session/file/SessionFixtures.h"

#include "Sources/Utils/BiVector/BiString.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/ZipBuffer/ZipBuffer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sessionfixtures;

namespace {

std::vector<QString>& Lines()
{
    // Built on first call, so the list exists whenever the listener first fires, and shared by all
    // tests.
    static std::vector<QString> lines;
    return lines;
}

void Record(const QString& text, bool)
{
    Lines().push_back(text);
}

class SessionFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The static runs the registration once per process, although SetUp runs for each test.
        // Registering again each time could record a message more than once.
        static const bool registered = (LogHub::AddLogListener(&Record), true);
        (void)registered;
        Lines().clear();
        // A fatal failure here makes gtest skip the test body, so no test works with an unusable
        // folder.
        ASSERT_TRUE(m_dir.isValid());
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Returns the full path. The QFile destructor closes and flushes the file on return, so
    // callers can open it at once. EXPECT is used since ASSERT needs a function that returns void.
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // Matches a whole line, not a part of one; other recorded lines don't matter.
    static bool Logged(const QString& text)
    {
        for (const QString& line : Lines())
            if (line == text)
                return true;
        return false;
    }

    // The session buffer of a compressed session: chunks from position 0.
    static QByteArray ZippedSession(const QByteArray& buffer)
    {
        return *ZipBuffer::ZipSingleFile({buffer, QStringLiteral("s.vxm")});
    }

    // gtest makes a new fixture object for each test, so each test starts with an empty folder and
    // may reuse file names.
    QTemporaryDir m_dir;
};

TEST_F(SessionFileTest, HeaderChecksTable)
{
    struct Case
    {
        // Serves as trace text and file name, and picks out two cases in the HasLegacyHeader check
        // below, so renaming a case can change what is expected.
        const char* name;
        QByteArray bytes;
        bool opens;
        const char* message; // null: nothing logged
    };
    // A well-formed chunk: the file header takes 12 bytes and the chunk header 24, so the data
    // starts at 36 and is one byte long.
    const QByteArray chunk = ChunkHeaderBytes(2, 36, 1) + "x";
    // Kind and version are bounded above only: 6 is refused for both, while kind -3 and versions 0
    // and -2 open. Version 6 is the one refusal that logs nothing. Chunk types must lie in 0 to
    // 45. For "hugelength", 36 + INT64_MAX doesn't fit in 64 bits, so a bounds check that simply
    // adds offset and length could wrap and accept the chunk.
    const std::vector<Case> cases = {
        {"short", Header(5, 2).left(11), false, "OrbSessionCantOpenVXMInvalidFile"},
        {"magic", Header(5, 2, "OVXN"), false, "OrbSessionCantOpenVXMInvalidFile"},
        {"kind6", Header(5, 6), false, "OrbSessionCantOpenVXMInvalidFile"},
        {"version6", Header(6, 2) + chunk, false, nullptr},
        {"negkind", Header(5, -3) + chunk, true, nullptr},
        {"negversion", Header(-2, 1) + chunk, true, nullptr},
        {"version0", Header(0, 1) + chunk, true, nullptr},
        {"type46", Header(5, 2) + ChunkHeaderBytes(46, 36, 1) + "x", false, "OrbSessionCantOpenVXMInvalidFile"},
        {"typeneg", Header(5, 2) + ChunkHeaderBytes(-1, 36, 1) + "x", false, "OrbSessionCantOpenVXMInvalidFile"},
        {"offset0", Header(5, 2) + ChunkHeaderBytes(2, 0, 1) + "x", false, "OrbSessionCantOpenVXMInvalidFile"},
        {"shortchunkheader", Header(5, 2) + chunk.left(20), false, "OrbSessionCantOpenVXMInvalidFile"},
        {"cutdata", Header(5, 2) + ChunkHeaderBytes(2, 36, 5) + "xy", false, "OrbSessionCantOpenVXMInvalidFile"},
        {"hugelength", Header(5, 2) + ChunkHeaderBytes(2, 36, INT64_MAX) + "x", false,
         "OrbSessionCantOpenVXMInvalidFile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteFile(QString::fromLatin1(c.name), c.bytes);
        // Cleared per case, otherwise a message from an earlier case would satisfy Logged or break
        // the check for an empty list.
        Lines().clear();
        VexaSessionFile file;
        EXPECT_EQ(file.Open(path, false), c.opens);
        if (c.message)
            EXPECT_TRUE(Logged(QString::fromLatin1(c.message)));
        else
            EXPECT_TRUE(Lines().empty());
        if (c.opens) {
            // Of the cases that open, only "negkind" has kind -3 in bytes 8 to 11; the others were
            // built with kind 1.
            EXPECT_EQ(file.GetKind(), c.bytes.mid(8, 4) == Int32(-3) ? -3 : 1);
        }
        vexaformat::legacy::VexaSessionFile quiet;
        EXPECT_EQ(quiet.Open(path), c.opens);
        // The probe judges the 12 header bytes alone. "type46", for example, has a legacy header
        // although Open refuses its chunk table.
        EXPECT_EQ(vexaformat::legacy::HasLegacyHeader(path),
                  c.bytes.size() >= 12 && c.bytes.startsWith("OVXM") && QByteArray(c.name) != "kind6"
                      && QByteArray(c.name) != "version6");
    }
    EXPECT_FALSE(VexaSessionFile().Open(Path("missing"), false));
    EXPECT_TRUE(Logged("OrbSessionCantOpenVXMInvalidPath"));
}

TEST_F(SessionFileTest, ChunkLookupRules)
{
    QByteArray bytes = Header(5, 2);
    AppendChunk(bytes, 2, "first");
    AppendChunk(bytes, 2, "second");
    AppendChunk(bytes, 3, QByteArray());
    const QString path = WriteFile("two.vxm", bytes);

    VexaSessionFile file;
    ASSERT_TRUE(file.Open(path, true)); // no chunk 19: nothing to decompress
    // With two chunks of one type the later one wins, so the read below yields "second".
    ASSERT_TRUE(file.SeekChunk(2));
    char data[6] = {};
    ASSERT_TRUE(file.ReadBytes(false, data, 6));
    EXPECT_EQ(std::string(data, 6), "second");
    EXPECT_FALSE(file.SeekChunk(3)); // length 0 is absent
    for (int type : {-1, 46, 1000}) {
        EXPECT_FALSE(file.SeekChunk(type));
        EXPECT_FALSE(file.IsChunkInSessionBuffer(type));
        EXPECT_EQ(file.GetChunkHeader(type), nullptr);
    }
    // Reads never run past the device.
    ASSERT_TRUE(file.SeekChunk(2));
    std::vector<char> big(100);
    // Only the 6 data bytes and the header of the empty chunk 3 are left from here, far fewer than
    // 100. The read fails as a whole and logs.
    EXPECT_FALSE(file.ReadBytes(false, big.data(), 100));
    EXPECT_TRUE(Logged("OrbSessionCantReadVXM"));

    file.Close();
    EXPECT_EQ(file.GetKind(), -1);
    EXPECT_TRUE(file.GetFileName().isEmpty());

    const QString headerOnly = WriteFile("empty.vxm", Header(5, 1));
    // The same object is opened again after Close. A bare 12-byte header is a valid file, and
    // chunk 2 of the previous file must not linger in the table.
    ASSERT_TRUE(file.Open(headerOnly, true));
    for (int type = 0; type < 46; ++type)
        EXPECT_FALSE(file.SeekChunk(type));
}

TEST_F(SessionFileTest, VersionFourLayout)
{
    QByteArray session;
    AppendChunk(session, 2, "params");
    const QByteArray zipped = ZippedSession(session);
    // Version 4 has one chunk header, for the preview, and then the bare ZIP with no header of its
    // own.
    QByteArray bytes = Header(4, 1) + ChunkHeaderBytes(0, 36, 3) + "img" + zipped;
    const QString path = WriteFile("v4.vxm", bytes);

    VexaSessionFile file;
    ASSERT_TRUE(file.Open(path, true));
    EXPECT_FALSE(file.IsChunkInSessionBuffer(0));
    // The file holds no header for chunk 19, so the reader derives it: 12 + 24 + 3 bytes of "img"
    // puts the archive at 39, and it runs to the end of the file.
    const sessionfile::ChunkHeader* compressed = file.GetChunkHeader(19);
    ASSERT_NE(compressed, nullptr);
    EXPECT_EQ(compressed->offset, 39);
    EXPECT_EQ(compressed->length, zipped.size());
    EXPECT_TRUE(file.IsChunkInSessionBuffer(2));
    ASSERT_TRUE(file.SeekChunk(2));
    char data[6];
    ASSERT_TRUE(file.ReadBytes(true, data, 6));
    EXPECT_EQ(std::string(data, 6), "params");

    vexaformat::legacy::VexaSessionFile quiet;
    ASSERT_TRUE(quiet.Open(path));
    EXPECT_FALSE(quiet.HasChunkTable());
    EXPECT_TRUE(quiet.IsChunkInSessionBuffer(2));

    // The first chunk of the old layout must be the preview.
    const QString bad = WriteFile("v4bad.vxm", Header(4, 1) + ChunkHeaderBytes(2, 36, 3) + "img");
    EXPECT_FALSE(file.Open(bad, false));
    EXPECT_TRUE(Logged("OrbSessionCantOpenVXMInvalidFile"));
}

TEST_F(SessionFileTest, DamagedCompressedSession)
{
    QByteArray bytes = Header(5, 2);
    AppendChunk(bytes, 19, "not a zip archive");
    const QString path = WriteFile("damaged.vxm", bytes);
    VexaSessionFile file;
    // With true, Open unpacks chunk 19 and fails if that fails. With false, as below, the same
    // file opens, but chunks of the session buffer stay absent.
    EXPECT_FALSE(file.Open(path, true));
    EXPECT_TRUE(Logged("OrbSession: Version of File: 5 | Decompress failed"));
    ASSERT_TRUE(file.Open(path, false));
    EXPECT_FALSE(file.IsChunkInSessionBuffer(2));
    EXPECT_FALSE(file.SeekChunk(2));

    // A session buffer whose own table is broken.
    QByteArray broken = Header(5, 2);
    // The ZIP itself is sound, but type 77 is beyond 45. The data offset is 24 rather than 36
    // because the session buffer has no 12-byte file header.
    AppendChunk(broken, 19, ZippedSession(ChunkHeaderBytes(77, 24, 1) + "x"));
    EXPECT_FALSE(file.Open(WriteFile("broken.vxm", broken), true));
    vexaformat::legacy::VexaSessionFile quiet;
    // Unlike the logging reader, this one opens the file, and the damage shows only as a chunk
    // that can't be found.
    ASSERT_TRUE(quiet.Open(Path("broken.vxm")));
    EXPECT_FALSE(quiet.SeekChunk(2));
}

TEST_F(SessionFileTest, SkuAndStringForms)
{
    struct Case
    {
        const char* name;
        QByteArray data;
        bool fullReads;
        bool quietReads;
        std::string sku;
    };
    // A count includes the terminating zero, so "AB" is stored as 3 and "A\0" has count 2.
    // "noTerminator" counts 2 bytes and the last is 'B', so it fails. The explicit lengths given
    // to QByteArray keep the embedded zeros, which would otherwise end the text.
    const std::vector<Case> cases = {
        {"zeroOnly", Int32(1) + QByteArray(1, '\0'), false, false, ""},
        {"oneChar", CountedText("A"), true, false, "A"},
        {"twoChars", CountedText("AB"), true, true, "AB"},
        {"noTerminator", Int32(2) + "AB", false, false, ""},
        {"countZero", Int32(0) + "AB", false, false, ""},
        {"countPastEnd", Int32(4000) + QByteArray("AB\0", 3), false, false, ""},
        {"shortCount", QByteArray("\x03\0", 2), false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = Header(5, 2);
        AppendChunk(bytes, 20, c.data);
        const QString path = WriteFile(QString::fromLatin1(c.name), bytes);
        VexaSessionFile file;
        ASSERT_TRUE(file.Open(path, false));
        std::string sku = "unchanged";
        EXPECT_EQ(file.ReadSku(sku), c.fullReads);
        // A failed read must leave the caller's string as it was.
        EXPECT_EQ(sku, c.fullReads ? c.sku : "unchanged");
        vexaformat::legacy::VexaSessionFile quiet;
        ASSERT_TRUE(quiet.Open(path));
        std::string quietSku;
        // The two readers disagree on a single character: the logging one accepts "A", this one
        // doesn't.
        EXPECT_EQ(quiet.ReadSku(quietSku), c.quietReads);
        if (c.quietReads) {
            EXPECT_EQ(quietSku, c.sku);
        }
    }

    // Strings: count 0 is an empty text, a missing terminator or a count
    // beyond the data fails.
    QByteArray bytes = Header(5, 2);
    // Count 0 is accepted here although ReadSku refuses it.
    AppendChunk(bytes, 1, Int32(0) + CountedText("preset") + Int32(3) + "abc" + Int32(1 << 30) + "z");
    VexaSessionFile file;
    ASSERT_TRUE(file.Open(WriteFile("strings.vxm", bytes), false));
    ASSERT_TRUE(file.SeekChunk(1));
    // Starts non-empty, so the first read has to clear it to pass.
    BiString text("old");
    EXPECT_TRUE(file.ReadString(false, text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(file.ReadString(false, text));
    EXPECT_STREQ(text.CStr(), "preset");
    EXPECT_FALSE(file.ReadString(false, text));
    EXPECT_FALSE(file.ReadString(false, text));
}

TEST_F(SessionFileTest, RoundTripForEachWrittenKind)
{
    for (int kind : {2, 1, 5}) {
        SCOPED_TRACE(kind);
        const QString path = Path(QStringLiteral("kind%1.vxm").arg(kind));
        QImage preview(8, 6, QImage::Format_RGB32);
        preview.fill(qRgb(10, 200, 30));
        {
            ScannedMeshSessionFile file;
            ASSERT_TRUE(file.Create(path, kind));
            sessionfile::ChunkHeader header;
            int64_t at = 0;
            // BeginChunk isn't told the length. It fills header and at, which go unchanged to the
            // matching EndChunk with the same flag; both variables can be reused once that chunk
            // is ended.
            ASSERT_TRUE(file.BeginChunk(true, header, 1, at));
            ASSERT_TRUE(file.WriteString(true, BiString("Quality")));
            ASSERT_TRUE(file.WriteString(true, BiString("")));
            ASSERT_TRUE(file.EndChunk(true, header, at));
            ASSERT_TRUE(file.BeginChunk(false, header, 36, at));
            const int32_t view[3] = {7, 8, 9};
            ASSERT_TRUE(file.WriteBytes(false, view, sizeof view));
            ASSERT_TRUE(file.EndChunk(false, header, at));
            ASSERT_TRUE(file.WritePreview(preview, false));
            ASSERT_TRUE(file.WriteSku("SKU-42"));
            EXPECT_EQ(file.GetFileName(), path);
            // Close finishes the file and can fail, so its result is checked before the reader
            // opens the path.
            ASSERT_TRUE(file.Close());
        }
        VexaSessionFile file;
        ASSERT_TRUE(file.Open(path, true));
        EXPECT_EQ(file.GetKind(), kind);
        EXPECT_FALSE(file.IsChunkInSessionBuffer(0));
        EXPECT_FALSE(file.IsChunkInSessionBuffer(36));
        EXPECT_TRUE(file.IsChunkInSessionBuffer(1));
        ASSERT_TRUE(file.SeekChunk(1));
        BiString a, b;
        ASSERT_TRUE(file.ReadString(true, a));
        ASSERT_TRUE(file.ReadString(true, b));
        EXPECT_STREQ(a.CStr(), "Quality");
        EXPECT_TRUE(b.IsEmpty());
        // SeekChunk takes no flag, but the read after it must name the place where the chunk
        // lives: true for chunk 1, false for chunk 36.
        ASSERT_TRUE(file.SeekChunk(36));
        int32_t view[3] = {};
        ASSERT_TRUE(file.ReadBytes(false, view, sizeof view));
        EXPECT_EQ(view[2], 9);
        QImage read;
        ASSERT_TRUE(file.ReadPreview(read));
        // QImage treats different formats as unequal, so the decoded image is converted first. The
        // pixels have to come back exactly.
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), preview);
        std::string sku;
        ASSERT_TRUE(file.ReadSku(sku));
        EXPECT_EQ(sku, "SKU-42");

        // Chunk 19 cut out of the file is an ordinary ZIP archive.
        const sessionfile::ChunkHeader* compressed = file.GetChunkHeader(19);
        ASSERT_NE(compressed, nullptr);
        QFile raw(path);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        const QByteArray all = raw.readAll();
        EXPECT_EQ(all.left(12), Header(5, kind));
        const QString zipPath = Path(QStringLiteral("chunk19-%1.zip").arg(kind));
        // WriteFile adds the folder itself, hence the bare file name.
        WriteFile(QFileInfo(zipPath).fileName(), all.mid(compressed->offset, compressed->length));
        QProcess unzip;
        // Needs an unzip program on the path; without one waitForFinished returns false and the
        // test fails.
        unzip.start("unzip", {"-l", zipPath});
        ASSERT_TRUE(unzip.waitForFinished(60000));
        const QString listing = QString::fromUtf8(unzip.readAllStandardOutput());
        EXPECT_TRUE(listing.contains("Revidovuz")) << listing.toStdString();
        EXPECT_TRUE(listing.contains(QStringLiteral("kind%1.vxm").arg(kind)));
        // The listing also prints the archive's own path, which contains the folder. Adding
        // "/kind" keeps that line, ending in "/chunk19-2.zip" for kind 2, from matching.
        EXPECT_FALSE(listing.contains(m_dir.path() + "/kind")); // the entry is the bare file name
        EXPECT_TRUE(listing.contains("1 file")) << listing.toStdString();

        vexaformat::legacy::VexaSessionFile quiet;
        ASSERT_TRUE(quiet.Open(path));
        EXPECT_TRUE(quiet.HasChunkTable());
        EXPECT_TRUE(quiet.IsChunkInSessionBuffer(1));
        // Starts as true so that the call has to write false.
        bool photo = true;
        EXPECT_TRUE(vexaformat::legacy::ReadLegacyKindIsPhoto(path, photo));
        EXPECT_FALSE(photo);
    }
}

TEST_F(SessionFileTest, WrittenStringAndChunkBytes)
{
    const QString path = Path("bytes.vxm");
    VexaSessionFile file;
    ASSERT_TRUE(file.Create(path, 5));
    sessionfile::ChunkHeader header;
    int64_t at = 0;
    ASSERT_TRUE(file.BeginChunk(false, header, 14, at));
    ASSERT_TRUE(file.WriteString(false, BiString("")));
    ASSERT_TRUE(file.WriteString(false, BiString("ab")));
    ASSERT_TRUE(file.EndChunk(false, header, at));
    ASSERT_TRUE(file.Close());
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray all = raw.readAll();
    // The empty string is written as count 1 plus its zero, not as count 0. The data is 4 + 1 + 4
    // + 3 = 12 bytes, starting at 36.
    const QByteArray expected = Header(5, 5) + Int32(14) + QByteArray(4, '\0') + Int64(36) + Int64(12)
                                + Int32(1) + QByteArray(1, '\0') + Int32(3) + QByteArray("ab\0", 3);
    EXPECT_EQ(all.left(expected.size()).toHex(), expected.toHex());
    // Then chunk 19, patched with its real extent.
    EXPECT_EQ(all.mid(48, 4), Int32(19));
    EXPECT_EQ(all.mid(56, 8), Int64(72));
    EXPECT_EQ(all.mid(64, 8), Int64(all.size() - 72));
}

TEST_F(SessionFileTest, FailedSaveKeepsTheOldFile)
{
    const QString path = Path("keep.vxm");
    {
        VexaSessionFile file;
        ASSERT_TRUE(file.Create(path, 2));
        ASSERT_TRUE(file.WriteSku("OLD"));
        ASSERT_TRUE(file.Close());
    }
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();

    VexaSessionFile file;
    // A null result stands for a failed compression, which surfaces in Close, after Create and
    // WriteSku have succeeded.
    file.SetCompressor([](const QByteArray&, const QString&) { return std::shared_ptr<QByteArray>(); });
    ASSERT_TRUE(file.Create(path, 1));
    ASSERT_TRUE(file.WriteSku("NEW"));
    EXPECT_FALSE(file.Close());

    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    EXPECT_EQ(before.readAll(), old);
    // Closed so that the next open succeeds and reads from the start.
    before.close();

    // A save given up by its caller leaves the old file as well.
    ASSERT_TRUE(file.Create(path, 1));
    ASSERT_TRUE(file.WriteSku("NEWER"));
    file.Discard();
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    EXPECT_EQ(before.readAll(), old);
    // Neither the failed nor the discarded save may leave a stray file beside the old one.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"keep.vxm"});
    VexaSessionFile reread;
    ASSERT_TRUE(reread.Open(path, true));
    std::string sku;
    ASSERT_TRUE(reread.ReadSku(sku));
    EXPECT_EQ(sku, "OLD");
}

TEST_F(SessionFileTest, CreateAndRemove)
{
    VexaSessionFile file;
    // Without a file, Remove reports false, and so does Close after a Create that failed.
    EXPECT_FALSE(file.Remove());
    EXPECT_FALSE(file.Create(Path("no/such/folder/x.vxm"), 2));
    EXPECT_FALSE(file.Close());
    const QString path = Path("gone.vxm");
    ASSERT_TRUE(file.Create(path, 2));
    // Called while the file is still being written: nothing remains at the path, and the kind
    // returns to -1 as after Close.
    EXPECT_TRUE(file.Remove());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(file.GetKind(), -1);
}

TEST_F(SessionFileTest, HeaderProbes)
{
    bool photo = false;
    EXPECT_TRUE(vexaformat::legacy::ReadLegacyKindIsPhoto(WriteFile("photo.vxm", Header(5, 4)), photo));
    EXPECT_TRUE(photo);
    EXPECT_TRUE(vexaformat::legacy::HasLegacyHeader(Path("photo.vxm")));
    // photo is still true from the first probe, so this shows that a failed probe resets it to
    // false.
    EXPECT_FALSE(vexaformat::legacy::ReadLegacyKindIsPhoto(WriteFile("short.vxm", "OVXM"), photo));
    EXPECT_FALSE(photo);
    EXPECT_FALSE(vexaformat::legacy::HasLegacyHeader(Path("missing.vxm")));
}

} // namespace
