#include "Sources/Utils/Raven/Raven.h"

#include "tests/Sources/Utils/Raven/EventLoopWait.h"
#include "tests/Sources/Utils/Raven/SentryLoopback.h"

#include <QCoreApplication>
#include <QNetworkProxy>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace {

using velmoratest::LoopbackHttpServer;
using velmoratest::StoredEventWithMessage;
using velmoratest::WaitUntil;

} // namespace

// A video import reports from its loading thread, which may be the first to
// ask for the process-wide client and ends soon after. Events sent later,
// from the application's thread and from another worker, still reach the
// service.
TEST(RavenWorkerFirst, AClientAnEndedWorkerMadeSendsFromEveryThread)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    std::thread([] { Raven::Instance(); }).join();
    Raven* const raven = Raven::Instance();
    EXPECT_EQ(raven->thread(), QCoreApplication::instance()->thread());

    LoopbackHttpServer server;
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(raven->Initialize(velmoratest::LoopbackDsn(server)));
    const QString fromTheApplication = QStringLiteral("from the application's thread");
    const QString fromAWorker = QStringLiteral("from a worker");
    Raven::SendEvent(3, QStringLiteral("culprit"), fromTheApplication);
    std::thread([&] { Raven::SendEvent(3, QStringLiteral("culprit"), fromAWorker); }).join();

    const bool bothStored = WaitUntil([&] {
        return StoredEventWithMessage(server, fromTheApplication) && StoredEventWithMessage(server, fromAWorker)
            && raven->PendingCount() == 0;
    });
    EXPECT_TRUE(bothStored) << server.Requests().size() << " events stored";
}
