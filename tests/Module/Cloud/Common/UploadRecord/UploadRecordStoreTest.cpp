// The account's record in the data folder shared by processes of the
// program: an entry's lock held by another process (until the kernel lets
// go of it as the process dies), edits of several processes at once, and a
// record that cannot be read. The suite keeps the test main's folders,
// which its child processes inherit.
#include "Module/Cloud/Common/UploadRecord/RecordedWork.h"
#include "Module/Cloud/Common/UploadRecord/UploadRecordStore.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "tests/support/ChildTest.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace cloud::uploadrecord;

const QString kAccount = QStringLiteral("user-7");
constexpr const char kKeyVariable[] = "VELMORA_RECORD_KEY";
constexpr const char kWriterVariable[] = "VELMORA_RECORD_WRITER";
constexpr int kEditsPerWriter = 25;

QString RecordFile()
{
    return DataPaths::UploadRecordFile(kAccount);
}

std::set<QString> UploadKeys()
{
    std::set<QString> keys;
    for (const PendingUpload& upload : LoadRecord(kAccount).uploads)
        keys.insert(upload.key);
    return keys;
}

class UploadRecordStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { QFile::remove(RecordFile()); }
    void TearDown() override { QFile::remove(RecordFile()); }
};

// Another process's hold on an entry is seen here, and not taken over,
// until that process is killed: then the entry is free at once.
TEST_F(UploadRecordStoreTest, AnEntryHeldByAnotherProcessIsFreeOnlyOnceThatProcessIsGone)
{
    const QString key = NewEntryKey("u");
    QProcess child;
    velmoratest::StartChildTest(child, QStringLiteral("UploadRecordProcess.DISABLED_HoldsAnEntry"),
                                {{QString::fromLatin1(kKeyVariable), key}});
    ASSERT_TRUE(child.waitForStarted(60000));
    // The child says it holds the entry by recording it.
    for (int k = 0; k < 6000 && UploadKeys().count(key) == 0; ++k)
        QThread::msleep(20);
    ASSERT_EQ(UploadKeys().count(key), 1u) << "the child never held the entry";
    EXPECT_TRUE(IsEntryHeld(kAccount, key));
    EXPECT_FALSE(HoldEntry(kAccount, key)) << "taken from a process that runs";
    child.kill();
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_FALSE(IsEntryHeld(kAccount, key));
    ASSERT_TRUE(HoldEntry(kAccount, key));
    EXPECT_TRUE(IsEntryHeld(kAccount, key)) << "held by this process now";
    EXPECT_FALSE(HoldEntry(kAccount, key)) << "a second hold in the same process";
    ReleaseEntry(kAccount, key, true);
    EXPECT_FALSE(IsEntryHeld(kAccount, key));
}

// Processes recording uploads at once lose none of each other's entries.
TEST_F(UploadRecordStoreTest, EditsOfProcessesAtOnceLoseNothing)
{
    constexpr int kWriters = 4;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.push_back(std::make_unique<QProcess>());
        velmoratest::StartChildTest(*writers.back(), QStringLiteral("UploadRecordProcess.DISABLED_Records"),
                                    {{QString::fromLatin1(kWriterVariable), QString::number(w)}});
    }
    for (auto& writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(180000));
        EXPECT_EQ(writer->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(writer->exitCode(), 0);
    }
    const std::set<QString> keys = UploadKeys();
    EXPECT_EQ(keys.size(), size_t(kWriters * kEditsPerWriter));
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kEditsPerWriter; ++k)
            EXPECT_EQ(keys.count(QStringLiteral("u-%1-%2").arg(w).arg(k)), 1u) << w << " " << k;
}

// A record file that is no record of the account is kept aside, not
// written over, at the next edit; an edit the disc refuses stays in this
// process, read as recorded, and is written with the next one.
TEST_F(UploadRecordStoreTest, AnUnreadableRecordIsKeptAsideAndARefusedEditIsNotLost)
{
    const QString file = RecordFile();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    const QByteArray broken = R"({"account": "user-7", "uploads": [)";
    {
        QFile record(file);
        ASSERT_TRUE(record.open(QIODevice::WriteOnly));
        ASSERT_EQ(record.write(broken), broken.size());
    }
    PendingUpload first;
    first.key = QStringLiteral("u-first");
    first.startedMs = 1;
    EXPECT_TRUE(EditRecord(kAccount, [&](Document& record) { record.uploads.push_back(first); }));
    QFile aside(file + QStringLiteral(".broken"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), broken);
    EXPECT_EQ(UploadKeys(), std::set<QString>{first.key});

    // The disc takes no more bytes (for root too): the edit is not written.
    PendingUpload second = first;
    second.key = QStringLiteral("u-second");
    {
        const velmoratest::FileSizeLimit full(16);
        ASSERT_TRUE(full.Active());
        EXPECT_FALSE(EditRecord(kAccount, [&](Document& record) {
            record.uploads.clear();
            record.uploads.push_back(second);
        }));
    }
    EXPECT_EQ(UploadKeys(), (std::set<QString>{first.key, second.key}))
        << "the file as it was, and what this process could not write";
    PendingUpload third = first;
    third.key = QStringLiteral("u-third");
    EXPECT_TRUE(EditRecord(kAccount, [&](Document& record) { record.uploads.push_back(third); }));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const Document onDisc = ReadDocument(written.readAll(), kAccount);
    ASSERT_EQ(onDisc.uploads.size(), 3u);
    EXPECT_EQ(onDisc.uploads[1].key, second.key);
    EXPECT_EQ(onDisc.uploads[2].key, third.key);
    QFile::remove(aside.fileName());
}

// Run by the hold test: records an upload, holding its entry, until killed.
TEST(UploadRecordProcess, DISABLED_HoldsAnEntry)
{
    const QString key = qEnvironmentVariable(kKeyVariable);
    if (key.isEmpty())
        GTEST_SKIP() << "run by UploadRecordStoreTest";
    ASSERT_TRUE(HoldEntry(kAccount, key));
    PendingUpload upload;
    upload.key = key;
    upload.startedMs = NowMs();
    ASSERT_TRUE(EditRecord(kAccount, [&](Document& record) { record.uploads.push_back(upload); }));
    QThread::sleep(600);
}

// Run by the edits test: records its uploads one edit at a time.
TEST(UploadRecordProcess, DISABLED_Records)
{
    const QString writer = qEnvironmentVariable(kWriterVariable);
    if (writer.isEmpty())
        GTEST_SKIP() << "run by UploadRecordStoreTest";
    for (int k = 0; k < kEditsPerWriter; ++k) {
        PendingUpload upload;
        upload.key = QStringLiteral("u-%1-%2").arg(writer).arg(k);
        upload.startedMs = NowMs();
        ASSERT_TRUE(EditRecord(kAccount, [&](Document& record) { record.uploads.push_back(upload); }));
    }
}

} // namespace
