/*
 * Checks the conversion that replaces a session file at its own path. SetUp writes an older-layout
 * session into a folder of its own and keeps its bytes; the tests then convert it and compare the
 * folder listing, the backup and the source with those bytes. Successful runs must leave one
 * converted file and a faithful backup, failed runs the untouched legacy file. The rename step can
 * be swapped through a function shared by all of VXMConverter, so it has to be reset after use.
 */
#include "formats/session/convert/VXMConverter.h"
#include "formats/vxmlegacy/SessionProbes.h"
#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "tests/formats/vxmlegacy/LegacyPhotoWriter.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace legacyphoto;

namespace {

QByteArray TinyVideo()
{
    QFile file(QStringLiteral(VELMORA_TEST_DATA_DIR "/vxmlegacy/tiny.avi"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives an empty array for a file that cannot be opened, so a lost source fails the comparison
// with the legacy bytes.
QByteArray ReadAll(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Plain files only, sorted by name; the tests compare the whole list and depend on that order.
QStringList FilesIn(const std::string& folder)
{
    return QDir(QString::fromStdString(folder)).entryList(QDir::Files, QDir::Name);
}

class InPlaceConversionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A separate subfolder keeps temp folders, backups and copies, which lie beside it, out of
        // the listings.
        sessions = dir.File("sessions");
        QDir().mkpath(QString::fromStdString(sessions));
        Builder b;
        b.Add(0, PreviewChunk(Picture(8, 8, 3)));
        b.Add(20, SkuChunk("SKU-7"));
        b.Add(17, VideoChunk17(TinyVideo(), "clip.avi"));
        OldHeader header;
        header.crop = QRect(0, 0, 24, 16);
        b.Add(21, OldParametersChunk(header, {Jpeg(24, 16, 1), Jpeg(24, 16, 2)}));
        // Kept in memory as the reference for both the backup and the untouched source.
        legacy = b.Build();
        source = sessions + "/x.vxm";
        QFile file(QString::fromStdString(source));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(legacy);
    }
    // The replacement function outlives a single test, so it is cleared here even when an
    // assertion ended the test early.
    void TearDown() override { VXMConverter::SetReplaceFunction({}); }

    std::shared_ptr<const vstreams::ITempFolder> Folder()
    {
        return vstreams::MakeTempFolder(dir.File("tmp" + std::to_string(++folders)));
    }

    velmoratest::TempDir dir;
    std::string sessions;
    std::string source;
    QByteArray legacy;
    int folders = 0;
};

TEST_F(InPlaceConversionTest, ReplacesTheLegacyFileThroughAZippedSibling)
{
    std::vector<std::string> seenDuringWrite;
    bool sawZipped = false;
    // The progress callback is the test's view into the running conversion: it lists the folder at
    // each report and remembers whether the sibling was ever there.
    auto result = VXMConverter::Convert(Folder(), source, nullptr, [&](double) {
        // The first test wants the exact name; the second searches the joined list and so also
        // accepts a longer name that contains "x.zipped".
        sawZipped = sawZipped || FilesIn(sessions).contains(QStringLiteral("x.zipped.vxm"))
                    || FilesIn(sessions).join(",").contains(QStringLiteral("x.zipped"));
    });
    EXPECT_EQ(result.code, VXMConverter::kConverted);
    ASSERT_TRUE(result.container);
    EXPECT_TRUE(sawZipped);
    // The sibling must be gone at the end, with the result standing under the original name.
    EXPECT_EQ(FilesIn(sessions), QStringList{QStringLiteral("x.vxm")});
    EXPECT_EQ(result.sourcePath, source);
    EXPECT_TRUE(vstreams::FileExists(result.backupPath));
    EXPECT_EQ(ReadAll(result.backupPath), legacy);
    EXPECT_TRUE(result.tempFolder);
    EXPECT_TRUE(result.container->IsType("3DView"));
    EXPECT_EQ(result.container->GetImages("compressed")->Count(), 2u);

    // The container probes now answer for the same path.
    vexaformat::SessionFileInfo info;
    info.path = source;
    EXPECT_TRUE(vexaformat::legacy::GetSessionFileInfo(info));
    EXPECT_EQ(info.category, 0);
    EXPECT_EQ(info.sku, "SKU-7");
    EXPECT_FALSE(info.version.empty());
    EXPECT_FALSE(vexaformat::legacy::IsLegacySessionFile(source));

    // A real unzip lists it once the ZIP signature is back.
    QByteArray bytes = ReadAll(source);
    ASSERT_EQ(bytes.left(4), QByteArray("ORBQ"));
    // Four bytes replace four, so the offsets stored inside the archive still hold. The explicit
    // length keeps the array at exactly the signature.
    bytes.replace(0, 4, QByteArray("PK\x03\x04", 4));
    const std::string copy = dir.File("copy.zip");
    QFile zip(QString::fromStdString(copy));
    ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
    zip.write(bytes);
    // Closed first, so that the other process sees all the bytes.
    zip.close();
    QProcess unzip;
    // Needs an unzip program on the search path; if it cannot be started, the wait below returns
    // false and the test fails.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), QString::fromStdString(copy)});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    EXPECT_EQ(unzip.exitCode(), 0);
    const QString listing = QString::fromUtf8(unzip.readAll());
    // The leading blank and the newline match an entry named exactly "vxm" at the end of a line,
    // not a name that merely ends in it.
    EXPECT_TRUE(listing.contains(QStringLiteral(" vxm\n")));
    EXPECT_TRUE(listing.contains(QStringLiteral("00000000")));
}

TEST_F(InPlaceConversionTest, TheLockFilesPathIsConverted)
{
    // A stub that claims to be held all the time and takes its path through the inherited
    // constructor.
    struct Lock : IVexaLockFile
    {
        using IVexaLockFile::IVexaLockFile;
        bool IsLocked() override { return true; }
        bool TryLock() override { return true; }
        void Unlock() override {}
    };
    auto lock = std::make_shared<Lock>(QString::fromStdString(source));
    // The path argument names a file that does not exist, so success shows that the path came from
    // the lock.
    auto result = VXMConverter::Convert(Folder(), dir.File("elsewhere.vxm"), lock, {});
    EXPECT_EQ(result.code, VXMConverter::kConverted);
    EXPECT_TRUE(result.container);
    EXPECT_EQ(result.lock, lock);
}

TEST_F(InPlaceConversionTest, FailuresLeaveExactlyTheLegacyFile)
{
    QFile junk(QString::fromStdString(sessions + "/junk.vxm"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("OVXM\5\0\0\0\4\0\0\0 broken chunk table");
    junk.close();
    const QByteArray junkBytes = ReadAll(sessions + "/junk.vxm");
    // Each row sets up one failure. A row with breakFolder needs folder set as well, because the
    // folder's path is read in order to delete it.
    const struct
    {
        const char* name;
        std::string path;
        bool folder;
        bool breakFolder;
        bool failRename;
        int code;
    } cases[] = {
        {"missing source", sessions + "/none.vxm", true, false, false, VXMConverter::kMissingSource},
        {"no folder", source, false, false, false, VXMConverter::kMissingSource},
        {"not convertible", sessions + "/junk.vxm", true, false, false, VXMConverter::kNotConverted},
        {"backup fails", source, true, true, false, VXMConverter::kBackupFailed},
        {"rename fails", source, true, false, true, VXMConverter::kRenameFailed},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto folder = test.folder ? Folder() : nullptr;
        // The folder object stays valid while its directory is gone, which makes the backup step
        // fail.
        if (test.breakFolder)
            QDir(QString::fromStdString(folder->Path())).removeRecursively();
        if (test.failRename)
            VXMConverter::SetReplaceFunction([](const std::string&, const std::string&) { return false; });
        auto result = VXMConverter::Convert(folder, test.path, nullptr, {});
        // Reset before the checks, so the failing rename cannot reach the next row.
        VXMConverter::SetReplaceFunction({});
        EXPECT_EQ(result.code, test.code);
        EXPECT_FALSE(result.container);
        EXPECT_TRUE(result.backupPath.empty());
        EXPECT_FALSE(result.tempFolder);
        // Both files and nothing else: no half-written sibling may remain. Since each failure
        // leaves the folder as it was, all rows can share one fixture.
        EXPECT_EQ(FilesIn(sessions), (QStringList{QStringLiteral("junk.vxm"), QStringLiteral("x.vxm")}));
        EXPECT_EQ(ReadAll(source), legacy);
        EXPECT_EQ(ReadAll(sessions + "/junk.vxm"), junkBytes);
    }
}

TEST_F(InPlaceConversionTest, ZippedPathAndRestore)
{
    // Backslashes become slashes, and the insertion goes before the last extension only, so the
    // inner dot of "a.b" stays.
    EXPECT_EQ(VXMConverter::ZippedPath("D:\\Scans\\a.b.vxm"), "D:/Scans/a.b.zipped.vxm");
    EXPECT_EQ(VXMConverter::ZippedPath("/data/x.vxm"), "/data/x.zipped.vxm");

    const std::string backup = dir.File("backup");
    QFile file(QString::fromStdString(backup));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("legacy bytes");
    file.close();
    // The refused calls come first, because a successful restore uses up the backup, as the last
    // check shows.
    EXPECT_FALSE(VXMConverter::RestoreFromBackup(source, ""));
    EXPECT_FALSE(VXMConverter::RestoreFromBackup(source, dir.File("nothing")));
    EXPECT_TRUE(VXMConverter::RestoreFromBackup(source, backup));
    EXPECT_EQ(ReadAll(source), QByteArray("legacy bytes"));
    EXPECT_FALSE(vstreams::FileExists(backup));
}

} // namespace
