#include "Sources/Utils/SystemUtils/FileUtils.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

class FileUtilsTest : public ::testing::Test
{
protected:
    QString Path(const char* name) const { return QString::fromStdString(m_dir.File(name)); }

    velmoratest::TempDir m_dir;
};

TEST_F(FileUtilsTest, EnsureDirKeepsOrMakesTheWholeChain)
{
    const QString existing = Path("kept");
    ASSERT_TRUE(QDir().mkpath(existing));
    Touch(existing + "/inside");
    EXPECT_TRUE(FileUtils::EnsureDir(existing));
    EXPECT_TRUE(QFileInfo::exists(existing + "/inside"));

    const QString deep = Path("a/b/c/d");
    EXPECT_TRUE(FileUtils::EnsureDir(deep));
    EXPECT_TRUE(QDir(deep).exists());

    Touch(Path("plainfile"));
    EXPECT_FALSE(FileUtils::EnsureDir(Path("plainfile/sub"))) << "a file in the way";
}

TEST_F(FileUtilsTest, RemoveFileIgnoresMissingFiles)
{
    Touch(Path("doomed"));
    FileUtils::RemoveFile(Path("doomed"));
    EXPECT_FALSE(QFileInfo::exists(Path("doomed")));
    FileUtils::RemoveFile(Path("never-there"));
}

TEST(JoinPath, JoinsAndCleans)
{
    struct Case
    {
        QString first;
        QString second;
        QString joined;
    };
    for (const Case& c : {Case{"a/b", "c", "a/b/c"}, Case{"a/b/", "/c", "a/b/c"}, Case{"a/./b", "../c", "a/c"},
                          Case{"/x//y", "z.txt", "/x/y/z.txt"}, Case{"", "c", "/c"}}) {
        EXPECT_EQ(FileUtils::JoinPath(c.first, c.second), c.joined) << c.first.toStdString();
    }
}

TEST_F(FileUtilsTest, RemoveFilesContainingTakesOnlyMatchingFiles)
{
    for (const char* name : {"a_tmp_1", "b_TMP", "keep", "star*file", "other"})
        Touch(Path(name));
    ASSERT_TRUE(QDir().mkpath(Path("dir_tmp")));

    FileUtils::RemoveFilesContaining(QString::fromStdString(m_dir.Path()), "");
    FileUtils::RemoveFilesContaining(QString::fromStdString(m_dir.Path()), "?");
    EXPECT_EQ(QDir(QString::fromStdString(m_dir.Path())).entryList(QDir::Files).size(), 5)
        << "an empty text or a wildcard removes nothing";

    FileUtils::RemoveFilesContaining(QString::fromStdString(m_dir.Path()), "_tmp");
    FileUtils::RemoveFilesContaining(QString::fromStdString(m_dir.Path()), "*");
    QStringList left = QDir(QString::fromStdString(m_dir.Path())).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList{"dir_tmp", "keep", "other"}));
}

TEST(IsProcessRunning, FindsRunningProgramsWithoutRegardToCase)
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_TRUE(FileUtils::IsProcessRunning(self.toUpper()));

    QProcess sleeper;
    sleeper.start("sleep", {"30"});
    ASSERT_TRUE(sleeper.waitForStarted());
    EXPECT_TRUE(FileUtils::IsProcessRunning("SLEEP"));
    sleeper.kill();
    sleeper.waitForFinished();

    EXPECT_FALSE(FileUtils::IsProcessRunning("punto.exe"));
    EXPECT_FALSE(FileUtils::IsProcessRunning(""));
}

} // namespace
