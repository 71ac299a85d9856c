/*
 * Exercises the life of a temporary folder on the real file system: creation, replacement of
 * whatever occupies its path, repeated failure and removal. Each test works below its own TempDir
 * and gives the storage a callback that supplies the path. Create has to come before the checks on
 * the folder, while Get hands out the current one.
 */
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QString Path(const velmoratest::TempDir& dir, const char* name)
{
    return QString::fromStdString(dir.File(name));
}

void WriteFile(const QString& path)
{
    // Opening does not make missing parent folders, so callers create them first. A failed
    // ASSERT_TRUE leaves only this helper; the calling test runs on.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

TEST(TemporaryStorage, MakesAnEmptyFolderAndRemovesItWhenLetGo)
{
    velmoratest::TempDir dir;
    // Nothing makes "cache" beforehand, so Create has to build the parent folder too.
    const QString path = Path(dir, "cache/VelmoraTemp");
    {
        // The inner block ends the storage and the folder handle together, so the check behind it
        // sees the state after both are gone.
        TemporaryStorage storage([&] { return path; });
        ASSERT_TRUE(storage.Create());
        auto folder = storage.Get();
        ASSERT_TRUE(folder);
        EXPECT_EQ(QString::fromStdString(folder->Path()), path);
        EXPECT_TRUE(QFileInfo(path).isDir());
        EXPECT_EQ(storage.Get(), folder) << "Get hands out the current folder";
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(TemporaryStorage, ALeftoverFolderWithFilesIsRemovedAndMadeEmpty)
{
    velmoratest::TempDir dir;
    const QString path = Path(dir, "VelmoraTemp");
    // Two nested levels with a file at the bottom make a plain, non-recursive folder removal
    // insufficient.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/old/deeper")));
    WriteFile(path + QStringLiteral("/old/deeper/file.bin"));
    WriteFile(path + QStringLiteral("/top.txt"));

    TemporaryStorage storage([&] { return path; });
    ASSERT_TRUE(storage.Create());
    // Hidden entries are listed too, so a leftover one would be noticed; "." and ".." are left out
    // because they would keep the list from being empty.
    EXPECT_TRUE(QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST(TemporaryStorage, ALinkInTheWayIsReplacedWithoutTouchingItsTarget)
{
    velmoratest::TempDir dir;
    const QString target = Path(dir, "precious");
    ASSERT_TRUE(QDir().mkpath(target));
    WriteFile(target + QStringLiteral("/keep.txt"));
    const QString path = Path(dir, "VelmoraTemp");
    // The first argument is the existing target, the second the link that is created at the
    // storage's path.
    ASSERT_TRUE(QFile::link(target, path));

    TemporaryStorage storage([&] { return path; });
    ASSERT_TRUE(storage.Create());
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/keep.txt")));
}

TEST(TemporaryStorage, APathThatCannotBeMadeFailsAfterElevenAttempts)
{
    velmoratest::TempDir dir;
    // Below a plain file nothing can be made, whoever runs the test.
    const QString blocker = Path(dir, "blocker");
    WriteFile(blocker);
    int asked = 0;
    TemporaryStorage storage([&] {
        ++asked;
        return blocker + QStringLiteral("/VelmoraTemp");
    });
    EXPECT_FALSE(storage.Create());
    // Checked before Get, because Get tries again. One read for a failed Create means its further
    // attempts reuse the same path.
    EXPECT_EQ(asked, 1) << "the path is read once per Create";
    EXPECT_FALSE(storage.Get()) << "Get tries again and answers empty";
    EXPECT_EQ(TemporaryStorage::kMaxAttempts, 11);
}

TEST(TemporaryStorage, CreateAgainReplacesTheFolderWithAFreshOne)
{
    velmoratest::TempDir dir;
    const QString path = Path(dir, "VelmoraTemp");
    TemporaryStorage storage([&] { return path; });
    ASSERT_TRUE(storage.Create());
    // A marker: if the second Create merely kept the existing folder, this file would survive.
    WriteFile(path + QStringLiteral("/scratch.bin"));
    ASSERT_TRUE(storage.Create());
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("/scratch.bin")));
    EXPECT_TRUE(QFileInfo(path).isDir());
}
