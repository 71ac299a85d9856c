#include "Sources/Utils/VexaInit/Guard/SingleInstanceGuard.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Keys of this process only, so parallel test processes never meet.
QString UniqueKey(const char* name)
{
    return QStringLiteral("VelmoraGuardTest_%1_%2").arg(QLatin1String(name)).arg(::getpid());
}

} // namespace

TEST(SingleInstanceGuard, MakeKeyIsTheHexSha1OfKeyAndSalt)
{
    // sha1("VELMORA_RU_sharedmemKey") and sha1("VELMORA_RU_memLockKey").
    const QString shared = SingleInstanceGuard::MakeKey(QStringLiteral("VELMORA_RU"), QStringLiteral("_sharedmemKey"));
    const QString lock = SingleInstanceGuard::MakeKey(QStringLiteral("VELMORA_RU"), QStringLiteral("_memLockKey"));
    EXPECT_EQ(shared, QStringLiteral("c68609d985e10ad20c577b02023c731746ec1acb"));
    EXPECT_EQ(lock, QStringLiteral("aa62673d646daa3dcdbe245783443867ffffc398"));
    EXPECT_EQ(SingleInstanceGuard::MakeKey(QStringLiteral("abc"), QString()),
              QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
    EXPECT_EQ(SingleInstanceGuard::MakeKey(QStringLiteral("ab"), QStringLiteral("c")),
              SingleInstanceGuard::MakeKey(QStringLiteral("abc"), QString()));
    // UTF-8 bytes, not UTF-16.
    EXPECT_EQ(SingleInstanceGuard::MakeKey(QString::fromUtf8("ключ"), QString()),
              QStringLiteral("b36af61a5d76b466e25a17dd979530303417c16f"));
}

TEST(SingleInstanceGuard, OnlyOneHolderUntilItLetsGo)
{
    const QString key = UniqueKey("one");
    SingleInstanceGuard first(key);
    SingleInstanceGuard second(key);
    EXPECT_FALSE(first.IsAnotherRunning());
    ASSERT_TRUE(first.TryToRun());
    EXPECT_FALSE(first.IsAnotherRunning()) << "the holder is not another instance";
    EXPECT_TRUE(second.IsAnotherRunning());
    EXPECT_FALSE(second.TryToRun());

    first.Release();
    EXPECT_FALSE(second.IsAnotherRunning());
    EXPECT_TRUE(second.TryToRun());
    EXPECT_TRUE(first.IsAnotherRunning());
}

TEST(SingleInstanceGuard, DestroyingTheHolderFreesTheKey)
{
    const QString key = UniqueKey("scope");
    {
        SingleInstanceGuard holder(key);
        ASSERT_TRUE(holder.TryToRun());
    }
    SingleInstanceGuard next(key);
    EXPECT_TRUE(next.TryToRun());
}

TEST(SingleInstanceGuard, ASegmentLeftByAKilledHolderIsCleared)
{
    const QString key = UniqueKey("killed");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ends without its destructor, as a killed instance does.
        auto* guard = new SingleInstanceGuard(key);
        ::_exit(guard->TryToRun() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The segment outlived its owner; without the clearing in the
    // constructor the first question would still find it.
    SingleInstanceGuard next(key);
    EXPECT_FALSE(next.IsAnotherRunning());
    EXPECT_TRUE(next.TryToRun());
}

TEST(SingleInstanceGuard, ASegmentLeftAfterTheGuardWasMadeDoesNotKeepItFromRunning)
{
    // The guard is made first, so its own clearing at construction cannot
    // see the segment: as when a system key meets a segment that a dead
    // process left under a key file of another folder.
    const QString key = UniqueKey("left");
    SingleInstanceGuard next(key);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* guard = new SingleInstanceGuard(key);
        ::_exit(guard->TryToRun() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_FALSE(next.IsAnotherRunning());
    EXPECT_TRUE(next.TryToRun());
    SingleInstanceGuard third(key);
    EXPECT_TRUE(third.IsAnotherRunning()) << "a live holder is still found";
}
