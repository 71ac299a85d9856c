/*
 * Tests the helper functions of the batch import on real files in a temporary directory that each
 * fixture test owns. They cover which photos of a folder are taken and in what order, how a
 * container gets a usable and free name, and how much disc space a run asks for. Two plain tests
 * without the fixture check the numbering of equal titles and the rounding of rotations, which
 * touch no files.
 */
#include "screens/batch/presenter/BatchImportFiles.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kPhotoFilter = QStringLiteral("*.png *.jpg *.jpeg");

// Creates the file, or empties an existing one, and sets its size without writing content. The
// ASSERTs leave only this helper, so a failure is recorded but the calling test goes on.
void Touch(const QString& path, qint64 bytes = 1)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_TRUE(file.resize(bytes));
}

QStringList Names(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names << QFileInfo(path).fileName();
    return names;
}

class BatchImportFilesTest : public ::testing::Test
{
protected:
    // Creates the folder below this test's own temporary directory, so equal names in different
    // tests do not meet.
    QString Folder(const QString& name)
    {
        const QString path = QString::fromStdString(dir.File(name.toStdString()));
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    velmoratest::TempDir dir;
};

TEST_F(BatchImportFilesTest, PhotosAreTheFilesOfTheFirstKindWhoseWholeSuffixMatches)
{
    struct Case
    {
        const char* label;
        QStringList files;
        QStringList expected;
    };
    const std::vector<Case> cases{
        // Canon names its photos in capitals; the kind of the first sorted
        // file decides, whatever its case.
        {"mixed case and kinds", {"a.JPG", "b.jpg", "c.png"}, {"a.JPG", "b.jpg"}},
        {"no suffix and part suffixes", {"0_readme", "x.jp", "y.jpeg.txt", "b.png", "c.png"}, {"b.png", "c.png"}},
        {"nothing that fits", {"notes.txt", "x.jp"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a folder named after its label, so files of one case cannot appear in the
        // listing of the next.
        const QString folder = Folder(QString::fromLatin1(c.label).replace(' ', '_'));
        for (const QString& file : c.files)
            Touch(folder + '/' + file);
        // In the second case "0_readme" sorts first but matches no pattern, so it does not decide
        // the kind; "x.jp" and "y.jpeg.txt" only resemble one. The kind comes from "b.png".
        const QStringList found = batchimport::ListFolderImages(folder, kPhotoFilter);
        EXPECT_EQ(Names(found), c.expected);
        for (const QString& path : found)
            EXPECT_TRUE(QFileInfo(path).isAbsolute());
    }
    // A folder that does not exist gives an empty list and not an error.
    EXPECT_TRUE(batchimport::ListFolderImages(QString::fromStdString(dir.File("missing")), kPhotoFilter).isEmpty());
}

TEST_F(BatchImportFilesTest, PhotosComeInNaturalOrder)
{
    const QString folder = Folder("canon");
    QStringList expected;
    // Created from 36 down to 1, so the order of creation cannot pass for the right one. Plain
    // text order fails too, as it puts IMG_10 before IMG_2.
    for (int k = 36; k >= 1; --k)
        Touch(folder + QStringLiteral("/IMG_%1.JPG").arg(k));
    for (int k = 1; k <= 36; ++k)
        expected << QStringLiteral("IMG_%1.JPG").arg(k);
    EXPECT_EQ(Names(batchimport::ListFolderImages(folder, kPhotoFilter)), expected);
}

TEST_F(BatchImportFilesTest, ContainerNamesAreSafeAndNeverTakeAnExistingFile)
{
    EXPECT_EQ(batchimport::MakeSafeFileName("a/b.vxm"), "a_b.vxm");
    // Eleven reserved characters become eleven underscores: each is replaced by itself, and a run
    // is not merged into one.
    EXPECT_EQ(batchimport::MakeSafeFileName("\\/:*?\"><|+%x"), "___________x");
    const QString folder = Folder("3DView");
    const QString path = folder + '/' + batchimport::MakeSafeFileName("shoe:42.vxm");
    EXPECT_EQ(batchimport::MakeUniqueFilePath(path), path) << "a free name is kept";
    Touch(folder + "/shoe_42.vxm");
    // The number is put straight after the stem, without a separator, so "shoe_42" becomes
    // "shoe_421". The next try counts on from the original stem and gives "shoe_422", not
    // "shoe_4211".
    EXPECT_EQ(batchimport::MakeUniqueFilePath(path), folder + "/shoe_421.vxm");
    Touch(folder + "/shoe_421.vxm");
    EXPECT_EQ(batchimport::MakeUniqueFilePath(path), folder + "/shoe_422.vxm");
}

TEST_F(BatchImportFilesTest, SpaceEstimates)
{
    // The estimate is twice the size of the sources plus 400 MB, with 1048576 bytes to the MB: 2 *
    // 30 + 400 = 460, and for 1 GB 2 * 1024 + 400 = 2448.
    EXPECT_EQ(batchimport::RequiredSpaceMb(3ull * 10 * 1048576), 460u);
    EXPECT_EQ(batchimport::RequiredSpaceMb(1ull << 30), 2448u);
    EXPECT_EQ(batchimport::RequiredSpaceMb(0), 400u);
    const QString folder = Folder("sizes");
    QStringList files;
    for (int k = 0; k < 3; ++k) {
        files << folder + QStringLiteral("/p%1.jpg").arg(k);
        Touch(files.back(), 10 * 1048576);
    }
    EXPECT_EQ(batchimport::RequiredSpaceMb(batchimport::TotalFileBytes(files)), 460u);
    // A sparse file stands for a large video without filling the disc.
    const QString video = folder + "/big.mp4";
    Touch(video, qint64(1) << 30);
    EXPECT_EQ(batchimport::RequiredSpaceMb(batchimport::TotalFileBytes({video})), 2448u);
}

TEST(BatchImportTitles, EqualTitlesIgnoringCaseAreNumberedInRowOrder)
{
    BatchItems items;
    for (const char* title : {"Shoe", "Box", "SHOE", "box", "Cup"}) {
        items.push_back(std::make_shared<StatusedItemDataExt>());
        items.back()->name = title;
    }
    // Returns true when it renamed something. Each title has its own counter that ignores case,
    // while the item keeps its own capitals: "SHOE" is the second "Shoe" and becomes "SHOE_002".
    // "Cup" occurs once and gets no number.
    EXPECT_TRUE(batchimport::NumberDuplicateTitles(items));
    QStringList titles;
    for (const SpItemData& item : items)
        titles << item->name;
    EXPECT_EQ(titles, QStringList({"Shoe_001", "Box_001", "SHOE_002", "box_002", "Cup"}));
    EXPECT_FALSE(batchimport::NumberDuplicateTitles({}));
}

TEST(BatchImportRotation, MetadataRotationRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(batchimport::RoundedRotation(89.6), 90);
    // A half goes away from zero on the negative side as well; rounding it upwards would give -89.
    EXPECT_EQ(batchimport::RoundedRotation(-89.5), -90);
    EXPECT_EQ(batchimport::RoundedRotation(0.49), 0);
    EXPECT_EQ(batchimport::RoundedRotation(270.5), 271);
}

} // namespace
