// Finishing a QSaveFile: the new bytes replace the old file only when all of
// them were written, and a refused write leaves neither a cut-short file nor
// a temporary behind.
#include "Sources/Utils/SaveFile/SafeCommit.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QByteArray kOldBytes = "the file as it was before the save\n";

class SafeCommitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(kOldBytes), kOldBytes.size());
    }

    QByteArray StoredBytes() const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    QStringList FolderEntries() const
    {
        return QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    velmoratest::TempDir m_dir;
    const QString m_folder = QString::fromStdString(m_dir.Path());
    const QString m_path = QString::fromStdString(m_dir.File("settings.xml"));
};

struct RefusedWrite
{
    const char* name;
    int newBytes;
    rlim_t limitBytes;
};

TEST_F(SafeCommitTest, AWriteRefusedMidFileKeepsTheOldBytesAndLeavesNoTemporary)
{
    const RefusedWrite cases[] = {
        // Below Qt's 16 KB write buffer the refusal comes only at the flush,
        // which QSaveFile::commit() alone does not see.
        {"refused at the flush of the buffer", 400, 200},
        // Past the buffer, a write that wrote nothing marks the device.
        {"refused outright", 100000, 0},
    };
    for (const RefusedWrite& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray content(c.newBytes, 'n');
        QSaveFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        bool committed = true;
        QString reason;
        {
            const velmoratest::FileSizeLimit limit(c.limitBytes);
            ASSERT_TRUE(limit.Active());
            file.write(content); // left unchecked: the commit must see the failure on its own
            committed = SafeCommit(file, &reason);
        }
        EXPECT_FALSE(committed);
        EXPECT_FALSE(reason.isEmpty());
        // Checked while the QSaveFile still lives: its end would remove the
        // temporary anyway, but callers may keep it long after.
        EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("settings.xml")});
        EXPECT_EQ(StoredBytes(), kOldBytes);
    }
}

TEST_F(SafeCommitTest, ACompleteWriteReplacesTheFile)
{
    const QByteArray content = "<settings version=\"2\"/>\n";
    QSaveFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
    QString reason = QStringLiteral("untouched");
    EXPECT_TRUE(SafeCommit(file, &reason));
    EXPECT_EQ(reason, QStringLiteral("untouched"));
    EXPECT_EQ(StoredBytes(), content);
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("settings.xml")});
}

// A caller that gave up on its own (a writer's format error) is not
// overruled, and a file that never opened is not reported as saved.
TEST_F(SafeCommitTest, ACancelledOrUnopenedFileIsNotCommitted)
{
    {
        QSaveFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half of it");
        file.cancelWriting();
        EXPECT_FALSE(SafeCommit(file));
        EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("settings.xml")});
    }
    {
        QSaveFile file(m_path);
        EXPECT_FALSE(SafeCommit(file));
    }
    EXPECT_EQ(StoredBytes(), kOldBytes);
}

} // namespace
