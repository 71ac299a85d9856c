#include "Sources/Utils/FileLocks/LockOrAsk.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <gtest/gtest.h>

namespace {

using lockfile::VexaFileLocker;
using velmoratest::Answer;
using velmoratest::ScopedAnswerer;

QString ThisProcessInfo()
{
    return QString("\npid = %1\nhostname = %2\napplication = %3")
        .arg(QCoreApplication::applicationPid())
        .arg(QSysInfo::machineHostName(), QCoreApplication::applicationName());
}

class FileLocksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_file = QString::fromStdString(m_dir.File("session.vxm"));
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    velmoratest::TempDir m_dir;
    QString m_file;
};

TEST_F(FileLocksTest, SecondAndThirdLockInOneProcessAreRefusedWithTheHoldersInfo)
{
    auto& locker = VexaFileLocker::Instance();
    lockfile::LockResult first = locker.Lock(m_file);
    ASSERT_TRUE(first.lock);
    EXPECT_TRUE(first.info.isEmpty());
    EXPECT_TRUE(first.lock->IsLocked());
    EXPECT_TRUE(QFileInfo::exists(m_file + ".lock"));

    for (int attempt = 0; attempt < 2; ++attempt) {
        const lockfile::LockResult refused = locker.Lock(m_file);
        EXPECT_FALSE(refused.lock) << attempt;
        EXPECT_EQ(refused.info, ThisProcessInfo()) << attempt;
    }
    EXPECT_EQ(lockfile::GetLockInfo(locker, first.lock), ThisProcessInfo());
    int64_t pid = 0;
    EXPECT_TRUE(first.lock->GetPid(pid));
    EXPECT_EQ(pid, QCoreApplication::applicationPid());

    std::shared_ptr<IVexaLockFile> held = first.lock;
    first.lock.reset();
    lockfile::Release(locker, held);
    EXPECT_FALSE(held);
    EXPECT_FALSE(QFileInfo::exists(m_file + ".lock"));
    EXPECT_TRUE(locker.Lock(m_file).lock) << "free again after the release";
}

TEST_F(FileLocksTest, DroppingTheLastHolderGivesTheLockBack)
{
    auto& locker = VexaFileLocker::Instance();
    EXPECT_TRUE(locker.Lock(m_file).lock); // dropped at once
    auto again = locker.Lock(m_file);
    EXPECT_TRUE(again.lock);
}

TEST_F(FileLocksTest, EmptyPathsAndMissingLocksDoNothing)
{
    ScopedAnswerer answerer(Answer::FirstButton);
    auto& locker = VexaFileLocker::Instance();
    const lockfile::LockResult empty = locker.Lock(QString());
    EXPECT_FALSE(empty.lock);
    EXPECT_TRUE(empty.info.isEmpty());
    EXPECT_TRUE(lockfile::GetLockInfo(locker, nullptr).isEmpty());

    std::shared_ptr<IVexaLockFile> none;
    lockfile::Release(locker, none);
    auto neverTaken = std::make_shared<lockfile::VexaLockFile>(m_file);
    locker.Release(neverTaken);
    EXPECT_FALSE(neverTaken->IsLocked());
    EXPECT_TRUE(neverTaken->GetLockInfoText().isEmpty());
    EXPECT_TRUE(answerer->Seen().empty());
}

TEST_F(FileLocksTest, BackslashesAndSlashesLockTheSameFile)
{
    ScopedAnswerer answerer(Answer::FirstButton);
    auto& locker = VexaFileLocker::Instance();
    QString backslashed = m_file;
    backslashed.replace('/', '\\');
    const auto lock = lockfile::LockOrAsk(locker, backslashed);
    ASSERT_TRUE(lock);
    EXPECT_TRUE(answerer->Seen().empty());

    EXPECT_FALSE(lockfile::LockOrAsk(locker, m_file));
    const auto seen = answerer->Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, lockfile::LockedMessageText(m_file, ThisProcessInfo()));
}

TEST_F(FileLocksTest, WorkerAskingForAHeldLockWaitsForTheMessage)
{
    ScopedAnswerer answerer(Answer::FirstButton);
    auto& locker = VexaFileLocker::Instance();
    const auto lock = locker.Lock(m_file).lock;
    ASSERT_TRUE(lock);
    std::shared_ptr<IVexaLockFile> fromWorker = lock;
    ASSERT_TRUE(velmoratest::RunOnWorker([&] { fromWorker = lockfile::LockOrAsk(locker, m_file); }));
    EXPECT_FALSE(fromWorker);
    const auto seen = answerer->Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].thread, qApp->thread());
}

TEST_F(FileLocksTest, MissingPathIsReportedAndNotLocked)
{
    ScopedAnswerer answerer(Answer::FirstButton);
    const QString missing = QString::fromStdString(m_dir.File("gone/session.vxm"));
    EXPECT_FALSE(lockfile::LockOrAsk(VexaFileLocker::Instance(), missing));
    EXPECT_FALSE(QFileInfo::exists(missing + ".lock"));
    EXPECT_TRUE(lockfile::CheckPathAccessible(m_file));
    EXPECT_FALSE(lockfile::CheckPathAccessible(missing));
    const auto seen = answerer->Seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, lockfile::CantAccessPathText(missing));
    EXPECT_EQ(seen[1].text, lockfile::CantAccessPathText(missing));
}

TEST(FileLockTexts, TranslatedWithThePathAndTheHolder)
{
    ASSERT_TRUE(Translator::Instance()->SetLanguage("ru"));
    EXPECT_EQ(lockfile::LockedMessageText("/data/a.vxm", "\npid = 42"),
              QString::fromUtf8("Файл /data/a.vxm открыт другой программой:\n\npid = 42\n\n")
                  + TranslatorMessage::Tr("#ClearLocksIfMistake"));
    EXPECT_TRUE(lockfile::LockedMessageText("/data/a.vxm", QString())
                    .startsWith(QString::fromUtf8("Файл /data/a.vxm, возможно, открыт другой программой.\n\n")));
    EXPECT_EQ(lockfile::CantAccessPathText("/x"), QString::fromUtf8("Нет доступа к пути /x"));
    EXPECT_FALSE(TranslatorMessage::Tr("#ClearLocksIfMistake").startsWith('#'));
}

} // namespace
