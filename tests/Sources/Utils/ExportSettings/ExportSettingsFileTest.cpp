// The photo export's settings file: what reading makes of every kind of
// content, what a save writes byte for byte, and that a failed save keeps
// what was there.
#include "Sources/Utils/ExportSettings/ExportSettingsFile.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QStringList& LoggedLines()
{
    static QStringList lines;
    return lines;
}

// Errors get a prefix, so a plain comparison of the text also checks the flag. The save tests
// below expect lines that start with "Export settings not saved: ", which means the failure is
// logged as an ordinary line and not as an error.
void RecordLine(const QString& text, bool error)
{
    LoggedLines().append((error ? QStringLiteral("error: ") : QString()) + text);
}

class ExportSettingsFile : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The static local keeps the listener from being added twice when the suite is set up
        // again in one process; two listeners would double the line counts.
        static const bool listening = [] {
            LogHub::AddLogListener(&RecordLine);
            return true;
        }();
        (void)listening;
    }

    void SetUp() override
    {
        LoggedLines().clear();
        // The folder is made for every test because a save does not create it. Tests that need it
        // gone remove it themselves.
        ASSERT_TRUE(QDir().mkpath(m_folder));
    }

    void Store(const QByteArray& content)
    {
        QFile file(m_path);
        // Truncate matters when a shorter text follows a longer one, as the tail of the old
        // content would otherwise stay behind.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(content), content.size());
    }

    QByteArray StoredBytes() const
    {
        QFile file(m_path);
        // A file that cannot be opened reads as empty, so a comparison with non-empty bytes fails
        // for it too.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The order of these three fields matters: members are initialised from top to bottom, the
    // folder is built from the temporary folder, and the file path from the folder.
    velmoratest::TempDir m_dir;
    const QString m_folder = QString::fromStdString(m_dir.File("usersettings"));
    const QString m_path = m_folder + QStringLiteral("/exportsettings.json");
};

// Both strings show the same name. The first spells the last letter as 'e' followed by the
// combining accent U+0301, the second as the single character U+00E9, so they compare as different
// until one is normalised.
const QString kDecomposed = QString::fromUtf8("/exports/cafe\xCC\x81");
const QString kComposed = QString::fromUtf8("/exports/caf\xC3\xA9");

TEST_F(ExportSettingsFile, ReadingFallsBackToTheDefaultsAndReadsWhatIsThere)
{
    struct Row
    {
        const char* name;
        const char* content; // null: no file
        int dimensionsIndex;
        bool multipleAngles;
        std::vector<std::pair<int, QString>> aspects;
    };
    // The default index depends on the content: no file, broken JSON, a top-level array and an
    // empty object give 1, while an object that has some key but no index gives 0. In the last row
    // the 7 is not an object and still yields an aspect with angle 0 and no path, so four entries
    // in the file give four aspects.
    const Row rows[] = {
        {"no file", nullptr, 1, false, {}},
        {"empty file", "", 1, false, {}},
        {"empty object", "{}", 1, false, {}},
        {"not JSON", "{ \"multipleAngles\": tru", 1, false, {}},
        {"not an object", "[{\"multipleAngles\": true}]", 1, false, {}},
        {"a non-empty object without the index", "{\"multipleAngles\": true}", 0, true, {}},
        {"angles",
         R"({"dimensionsIndex": 3, "aspects": [{"path": "/a"}, {"angle": -1, "path": "/b"}, 7, {"angle": 45}]})",
         3,
         false,
         {{0, QStringLiteral("/a")}, {-1, QStringLiteral("/b")}, {0, QString()}, {45, QString()}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Removes what the row before left, so that the "no file" case really has none, also if
        // the rows are put in another order.
        QFile::remove(m_path);
        if (row.content)
            Store(row.content);
        const ExportPhotoSettings read = ReadExportSettingsFile(m_path);
        EXPECT_EQ(read.dimensionsIndex, row.dimensionsIndex);
        EXPECT_EQ(read.multipleAngles, row.multipleAngles);
        EXPECT_FALSE(read.allFoldersSelected);
        EXPECT_FALSE(read.fitToResize);
        EXPECT_TRUE(read.defaultPath.isEmpty());
        ASSERT_EQ(read.aspects.size(), row.aspects.size());
        for (size_t i = 0; i < row.aspects.size(); ++i) {
            EXPECT_EQ(read.aspects[i].angle, row.aspects[i].first) << i;
            EXPECT_EQ(read.aspects[i].path, row.aspects[i].second) << i;
            EXPECT_TRUE(read.aspects[i].file.isEmpty()) << i;
        }
    }
    EXPECT_TRUE(LoggedLines().isEmpty()) << "reading reports nothing";
}

TEST_F(ExportSettingsFile, ReadingComposesTheDefaultPathAndKeepsTheAnglePathsAsStored)
{
    // The same decomposed path goes into both places, since arg replaces each %1. Any difference
    // in the result then comes from how the reader treats the two keys.
    Store(QStringLiteral(R"({"defaultPath": "%1", "aspects": [{"angle": 0, "path": "%1"}]})")
              .arg(kDecomposed)
              .toUtf8());
    const ExportPhotoSettings read = ReadExportSettingsFile(m_path);
    EXPECT_EQ(read.defaultPath, kComposed);
    ASSERT_EQ(read.aspects.size(), 1u);
    EXPECT_EQ(read.aspects[0].path, kDecomposed);
}

TEST_F(ExportSettingsFile, ReadingCreatesTheMissingSettingsFolder)
{
    // Removes the folder that SetUp made. Reading brings it back, though the file itself is still
    // absent and the defaults apply.
    ASSERT_TRUE(QDir(m_folder).removeRecursively());
    const ExportPhotoSettings read = ReadExportSettingsFile(m_path);
    EXPECT_TRUE(QFileInfo(m_folder).isDir());
    EXPECT_EQ(read.dimensionsIndex, 1);
    EXPECT_TRUE(read.aspects.empty());
}

// The fields are set away from their empty values, so a field that is not stored shows up as reset
// after reading. The three aspects cover a full entry, an empty path with angle -1, and a
// decomposed path.
ExportPhotoSettings SampleSettings()
{
    ExportPhotoSettings settings;
    settings.width = 1920;
    settings.height = 1080;
    settings.accepted = true;
    settings.addLogo = true;
    settings.fitToResize = true;
    settings.multipleAngles = true;
    settings.allFoldersSelected = true;
    settings.dimensionsIndex = 3;
    settings.defaultPath = kDecomposed;
    settings.aspects = {{QStringLiteral("/photos/front"), QStringLiteral("/photos/front/a_0.jpg"), 0},
                        {QString(), QString(), -1},
                        {kDecomposed, QString(), 90}};
    return settings;
}

TEST_F(ExportSettingsFile, ASaveIsTheGoldenFileAndReadsBackWithoutTheUnstoredFields)
{
    ASSERT_TRUE(WriteExportSettingsFile(m_path, SampleSettings()));
    QFile golden(QStringLiteral(VELMORA_TEST_DATA_DIR "/Sources/Utils/ExportSettings/exportsettings.json"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // The comparison is byte for byte, so key order, indentation and line ends count too. A
    // deliberate change of the format needs a new golden file.
    EXPECT_EQ(StoredBytes(), golden.readAll());

    const ExportPhotoSettings read = ReadExportSettingsFile(m_path);
    // Size, accepted and logo were set in the sample but are not stored, so they come back as zero
    // and false.
    EXPECT_EQ(read.width, 0);
    EXPECT_EQ(read.height, 0);
    EXPECT_FALSE(read.accepted);
    EXPECT_FALSE(read.addLogo);
    EXPECT_TRUE(read.fitToResize);
    EXPECT_TRUE(read.multipleAngles);
    EXPECT_TRUE(read.allFoldersSelected);
    EXPECT_EQ(read.dimensionsIndex, 3);
    EXPECT_EQ(read.defaultPath, kComposed);
    // The third path went in decomposed and comes back composed. Reading leaves angle paths as
    // they are stored, so it is the save that composes them. The file of the first aspect is not
    // stored and reads back empty.
    const std::vector<std::pair<int, QString>> expected{
        {0, QStringLiteral("/photos/front")}, {-1, QString()}, {90, kComposed}};
    ASSERT_EQ(read.aspects.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(read.aspects[i].angle, expected[i].first) << i;
        EXPECT_EQ(read.aspects[i].path, expected[i].second) << i;
        EXPECT_TRUE(read.aspects[i].file.isEmpty()) << i;
    }
    EXPECT_TRUE(LoggedLines().isEmpty());
}

TEST_F(ExportSettingsFile, AFolderInPlaceOfTheFileFailsTheSaveAndStays)
{
    // The subfolder makes the folder in the way non-empty, so it cannot be replaced or removed as
    // an empty one could, and its survival can be checked.
    ASSERT_TRUE(QDir().mkpath(m_path + QStringLiteral("/inside")));
    EXPECT_FALSE(WriteExportSettingsFile(m_path, SampleSettings()));
    EXPECT_TRUE(QFileInfo(m_path + QStringLiteral("/inside")).isDir());
    ASSERT_EQ(LoggedLines().size(), 1);
    EXPECT_TRUE(LoggedLines()[0].startsWith(QStringLiteral("Export settings not saved: ") + m_path))
        << LoggedLines()[0].toStdString();
}

// A normal user is stopped by the read-only mark before anything is written.
// Root may write the file; the file-size limit then refuses the new bytes
// half way, as a full disc would, and the old ones must stay all the same.
TEST_F(ExportSettingsFile, AReadOnlyFileKeepsItsBytes)
{
    // A trial save outside the settings folder gives the size of the new content. Placed there, it
    // does not appear in the folder listing at the end.
    const QString elsewhere = QString::fromStdString(m_dir.File("new.json"));
    ASSERT_TRUE(WriteExportSettingsFile(elsewhere, SampleSettings()));
    const qint64 newSize = QFileInfo(elsewhere).size();
    const QByteArray old = R"({"multipleAngles": true})";
    Store(old);
    ASSERT_TRUE(QFile::setPermissions(m_path, QFile::ReadOwner));
    // Starts as true so that the check below passes only if the save itself returned false.
    bool saved = true;
    {
        // Half the new size is enough to start the write but not to finish it. The limit holds for
        // this block only, so the later steps run without it.
        const velmoratest::FileSizeLimit limit(static_cast<rlim_t>(newSize / 2));
        EXPECT_TRUE(limit.Active());
        saved = WriteExportSettingsFile(m_path, SampleSettings());
    }
    // Write permission is given back before the checks, so a failing check cannot leave the file
    // read-only.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(saved);
    EXPECT_EQ(StoredBytes(), old);
    ASSERT_EQ(LoggedLines().size(), 1);
    EXPECT_TRUE(LoggedLines()[0].startsWith(QStringLiteral("Export settings not saved: ") + m_path))
        << LoggedLines()[0].toStdString();
    EXPECT_EQ(QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("exportsettings.json")}); // no cut-short temporary left
}

TEST_F(ExportSettingsFile, AMissingFolderFailsTheSaveWithoutMakingIt)
{
    ASSERT_TRUE(QDir(m_folder).removeRecursively());
    // Unlike reading, saving does not create the folder: it fails, logs one line and leaves the
    // folder absent.
    EXPECT_FALSE(WriteExportSettingsFile(m_path, SampleSettings()));
    EXPECT_FALSE(QFileInfo::exists(m_folder));
    EXPECT_EQ(LoggedLines().size(), 1);
}

} // namespace
