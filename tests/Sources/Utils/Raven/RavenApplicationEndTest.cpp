#include "Sources/Utils/Raven/Raven.h"

#include "tests/Sources/Utils/Raven/EventLoopWait.h"
#include "tests/Sources/Utils/Raven/SentryLoopback.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using velmoratest::LoopbackHttpServer;
using velmoratest::StoredEventWithMessage;
using velmoratest::WaitUntil;

// Qt names the thread its network manager does HTTP on after the manager;
// the system keeps the first 15 characters of a thread's name.
const QByteArray kHttpThreadName = "QNetworkAccessM";

bool HttpThreadRuns()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == kHttpThreadName)
            return true;
    }
    return false;
}

// Qt's wait for a finished thread returns before the system thread has
// left the process's task list: a released manager's thread leaves it
// moments later, one still in use never does.
bool HttpThreadEnds()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (HttpThreadRuns()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

// The process-wide client is never destroyed, but Qt's network must not
// outlive the application object: an HTTP thread still handling a closed
// connection while the process's statics go crashed the exit now and again.
TEST(RavenApplicationEnd, TheProcessWideClientsNetworkGoesWithTheApplicationAndLaterEventsAreDropped)
{
    int argc = 1;
    char name[] = "test_Utils_Raven_ApplicationEnd";
    char* argv[] = {name, nullptr};
    {
        QCoreApplication application(argc, argv);
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        LoopbackHttpServer server;
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(Raven::Instance()->Initialize(velmoratest::LoopbackDsn(server)));

        Raven::SendEvent(3, QStringLiteral("culprit"), QStringLiteral("while running"));
        ASSERT_TRUE(WaitUntil([&] {
            return StoredEventWithMessage(server, QStringLiteral("while running"))
                && Raven::Instance()->PendingCount() == 0;
        }));
        ASSERT_TRUE(HttpThreadRuns()) << "the thread this test looks for is not where it looks";
    }
    EXPECT_TRUE(HttpThreadEnds()) << "the network manager outlived the application";

    Raven::SendEvent(3, QStringLiteral("culprit"), QStringLiteral("after the end"));
    EXPECT_EQ(Raven::Instance()->PendingCount(), 0);
    EXPECT_FALSE(HttpThreadRuns());
}
