/*
 * Checks what happens to a tracking request still in flight when the application quits. The test
 * sends an event to a server that never answers, runs the event loop just long enough to quit, and
 * then looks at what is left. Guarded pointers show that the inspector and the reply are gone, and
 * a captured error code shows how the reply ended.
 */
#include "screens/batch/productiontracking/ProductionInspector.h"
#include "screens/batch/productiontracking/TrackingEventShooter.h"

#include "formats/session/photo/ProductionTracking.h"
#include "tests/screens/batch/productiontracking/TrackingTestSupport.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The process-wide service goes when the application is about to quit,
// taking its network access manager with it: a request the production
// system never answers is aborted, nobody is told, and the sessions'
// reports fall silent.
TEST(TrackingQuit, QuittingAbortsThePendingRequest)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    velmoratest::LoopbackWebServer server;
    velmoratest::LoopbackWebServer::Response silent;
    silent.never = true;
    server.Script("POST", "/start", silent);
    ASSERT_TRUE(server.Start());
    trackingtest::StoreTrackingRoad(true, server);
    auto boxes = screentest::ScriptedBoxes::Install();

    QPointer<ProductionInspector> inspector = ProductionInspector::Instance();
    ASSERT_TRUE(inspector);
    EXPECT_EQ(ProductionInspector::Instance(), inspector.data());
    inspector->OnSendStartEvent(QStringLiteral("LATE"));
    // The request must have reached the server before quitting, or there would be nothing in
    // flight to abort.
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return server.Requests().size() == 1; }));
    const QList<QNetworkReply*> replies = inspector->Shooter().findChildren<QNetworkReply*>();
    ASSERT_EQ(replies.size(), 1);
    QPointer<QNetworkReply> reply = replies.front();
    QNetworkReply::NetworkError seen = QNetworkReply::NoError;
    // The code is copied out through the lambda, because the reply no longer exists when it is
    // checked.
    QObject::connect(reply, &QNetworkReply::errorOccurred, [&seen](QNetworkReply::NetworkError code) { seen = code; });

    // Calling quit before exec has no effect, so it is posted to run once the loop has started.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();

    EXPECT_FALSE(inspector);
    EXPECT_FALSE(reply);
    EXPECT_EQ(seen, QNetworkReply::OperationCanceledError);
    // Lets a late failure report come through before the box list is expected to be empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes->Texts().empty());
    EXPECT_TRUE(orbsession::tracking::CurrentSku().isEmpty());
}

} // namespace
