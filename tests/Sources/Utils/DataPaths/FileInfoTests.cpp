/*
 * Covers helpers that split and normalise path text, compare two files and open a stream. Most
 * checks work on text alone; comparing and opening also use a temporary folder, because their
 * results depend on what exists on disk. The helpers differ in the separator they produce:
 * stripping the tail gives backslashes, while NormalizeSeparators gives forward slashes.
 */
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/DataPaths/Fixed/FileInfo.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using velmoratest::TempDir;

TEST(PathHelpers, StripTrailingSeparatorTurnsSlashesAndDropsTheTail)
{
    // The argument is changed in place and returned by reference, which the address check
    // confirms. Every slash is turned, not only the trailing ones, and both slashes at the end go.
    QString path = QStringLiteral("C:/Out/Sub//");
    QString& result = DataPaths::StripTrailingSeparator(path);
    EXPECT_EQ(&result, &path);
    EXPECT_EQ(path, QStringLiteral("C:\\Out\\Sub"));

    // A lone separator is all tail, so nothing is left of it.
    QString root = QStringLiteral("/");
    EXPECT_EQ(DataPaths::StripTrailingSeparator(root), QString());
    QString plain = QStringLiteral("name");
    EXPECT_EQ(DataPaths::StripTrailingSeparator(plain), QStringLiteral("name"));
}

TEST(PathHelpers, NormalizeNfcComposesCharacters)
{
    // The letter e followed by a combining acute accent becomes the single character é, so two
    // spellings that look alike end up as equal text.
    EXPECT_EQ(DataPaths::NormalizeNfc(QString::fromUtf8("/caf\x65\xCC\x81")), QString::fromUtf8("/caf\xC3\xA9"));
}

TEST(PathHelpers, IsSameFileComparesEntriesWhenBothExistAndTextsOtherwise)
{
    // Missing files: separators do not matter; the case does on this system.
    EXPECT_TRUE(DataPaths::IsSameFile(QStringLiteral("/no/such\\dir/file.txt"), QStringLiteral("\\no\\such/dir/file.txt")));
    EXPECT_FALSE(DataPaths::IsSameFile(QStringLiteral("/no/such/File.txt"), QStringLiteral("/no/such/file.txt")));

    TempDir dir;
    const QString folder = QString::fromStdString(dir.Path());
    const QString file = folder + QStringLiteral("/file.txt");
    QFile created(file);
    ASSERT_TRUE(created.open(QIODevice::WriteOnly));
    created.close();
    // On Unix this makes a symbolic link. The comparison must follow it to the target, so the link
    // and the file count as the same.
    ASSERT_TRUE(QFile::link(file, folder + QStringLiteral("/link.txt")));
    // The folder has to exist for the sub/.. part of the path below to resolve on disk.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
    EXPECT_TRUE(DataPaths::IsSameFile(file, folder + QStringLiteral("/./sub/../file.txt")));
    EXPECT_TRUE(DataPaths::IsSameFile(file, folder + QStringLiteral("/link.txt")));
    EXPECT_FALSE(DataPaths::IsSameFile(file, folder));
    // Only one of the two exists, so the texts decide, and they differ.
    EXPECT_FALSE(DataPaths::IsSameFile(file, folder + QStringLiteral("/other.txt")));
}

TEST(PathHelpers, OpenFileGivesAStreamOrNull)
{
    TempDir dir;
    const QString path = QString::fromStdString(dir.File("unicode \xC3\xA9.txt"));
    std::FILE* out = DataPaths::OpenFile(path, QStringLiteral("wb"));
    ASSERT_NE(out, nullptr);
    std::fputs("hello", out);
    // Closing flushes the stream; before that, the five bytes might not yet count in the file
    // size.
    std::fclose(out);
    EXPECT_EQ(QFile(path).size(), 5);

    EXPECT_EQ(DataPaths::OpenFile(QString::fromStdString(dir.File("missing.txt")), QStringLiteral("rb")), nullptr);
    EXPECT_EQ(DataPaths::OpenFile(QString(), QStringLiteral("rb")), nullptr);
}

TEST(FileInfoHelpers, NamesAndFolders)
{
    EXPECT_EQ(FileInfo::NormalizeSeparators(QStringLiteral("C:\\Out\\A.txt")), QStringLiteral("C:/Out/A.txt"));
    EXPECT_EQ(FileInfo::Suffix(QStringLiteral("/a/archive.tar.gz")), QStringLiteral("gz"));
    EXPECT_EQ(FileInfo::FileName(QStringLiteral("/a/archive.tar.gz")), QStringLiteral("archive.tar.gz"));
    // Only the last suffix is removed, unlike QFileInfo::baseName, which stops at the first dot.
    EXPECT_EQ(FileInfo::BaseName(QStringLiteral("/a/archive.tar.gz")), QStringLiteral("archive.tar"));
    // A bare file name has an empty folder, not the "." that QFileInfo::path would give.
    EXPECT_EQ(FileInfo::DirPath(QStringLiteral("file.txt")), QString());
    EXPECT_EQ(FileInfo::DirPath(QStringLiteral("/a/b/file.txt")), QStringLiteral("/a/b"));

    QString folder, baseName, suffix;
    FileInfo::SplitPath(QStringLiteral("/a/photo.final.jpg"), folder, baseName, suffix);
    EXPECT_EQ(folder, QStringLiteral("/a"));
    EXPECT_EQ(baseName, QStringLiteral("photo.final"));
    EXPECT_EQ(suffix, QStringLiteral("jpg"));
    // The same variables are reused on purpose: folder and suffix still hold /a and jpg, so
    // SplitPath must overwrite them with empty text.
    FileInfo::SplitPath(QStringLiteral("bare"), folder, baseName, suffix);
    EXPECT_EQ(folder, QString());
    EXPECT_EQ(baseName, QStringLiteral("bare"));
    EXPECT_EQ(suffix, QString());
}

TEST(FileInfoHelpers, ColonsToDoubleSlashInBaseName)
{
    EXPECT_EQ(FileInfo::ColonsToDoubleSlashInBaseName(QStringLiteral("/out/12:30.jpg")), QStringLiteral("/out/12//30.jpg"));
    // Every occurrence of the base name in the path, up to its first ".".
    EXPECT_EQ(FileInfo::ColonsToDoubleSlashInBaseName(QStringLiteral("/x/a:b/a:b.v1.txt")),
              QStringLiteral("/x/a//b/a//b.v1.txt"));
    EXPECT_EQ(FileInfo::ColonsToDoubleSlashInBaseName(QStringLiteral("/out/plain.jpg")), QStringLiteral("/out/plain.jpg"));
    // The name starts with a dot, so the part before the first dot is empty. There is nothing to
    // replace, and the path must come back unchanged.
    EXPECT_EQ(FileInfo::ColonsToDoubleSlashInBaseName(QStringLiteral("/out/.hidden")), QStringLiteral("/out/.hidden"));
}

} // namespace
