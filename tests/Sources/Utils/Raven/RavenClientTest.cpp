/*
 * Runs the Raven client against a loopback server and checks both what arrives over HTTP and what
 * the client logs. A typical test starts a server, points a client at it with a DSN, sends, and
 * runs the event loop until nothing is pending and a request has been recorded. Server and test
 * share one thread, so progress depends on that loop, be it the test's or the one inside
 * waitForIdle. Error replies, late replies and missing ones come from the server's responder.
 */
#include "Sources/Utils/Raven/Raven.h"

#include "tests/support/QtPrinters.h"
#include "tests/Sources/Utils/Raven/EventLoopWait.h"
#include "tests/Sources/Utils/Raven/SentryLoopback.h"
#include "tests/Sources/Utils/Raven/QtMessageRecorder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using velmoratest::LoopbackHttpServer;
using velmoratest::StoredEventAnswer;
using velmoratest::QtMessageRecorder;
using velmoratest::RunEventsFor;
using velmoratest::WaitUntil;

class RavenClientTest : public ::testing::Test
{
protected:
    void SetUp() override { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }

    // A DSN that points at the server, with a path prefix and project 42.
    static QString DsnFor(const LoopbackHttpServer& server)
    {
        return velmoratest::LoopbackDsn(server, QStringLiteral("/sub/42"));
    }

    static QJsonObject BodyOf(const LoopbackHttpServer::Request& request)
    {
        return QJsonDocument::fromJson(request.body).object();
    }

    // As a fixture member it outlives the clients and servers local to a test, so what their
    // destructors log is still recorded.
    QtMessageRecorder m_messages;
};

TEST_F(RavenClientTest, PostsOneEventWithTheAuthHeaderAndJsonBody)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Start());
    Raven raven;
    ASSERT_TRUE(raven.Initialize(DsnFor(server)));

    raven.SetTag("build", "Velmora: 1.2.0");
    // Probes the limits from both sides: a key of 30 characters stays and one of 31 is dropped; a
    // value of 200 stays and one of 201 is dropped, not shortened. An empty key or value drops the
    // tag as well.
    raven.SetTag(QString(30, 'k'), "kept");
    raven.SetTag(QString(31, 'k'), "dropped");
    raven.SetTag("long", QString(200, 'v'));
    raven.SetTag("longer", QString(201, 'v'));
    raven.SetTag("", "dropped");
    raven.SetTag("empty", "");
    raven.SetUserData("segment", "beta");
    raven.SetUserData("", "dropped");
    raven.Send(2, Raven::Location("scan.cpp", "Scan::Run", 12), "Camera lost",
               QJsonObject{{"ErrorMessage", "#UnknownError"}}, QJsonObject{{"build", "per-event"}, {"camera", "D415"}});

    // Both conditions are needed: the event reaches the client through a queue, so PendingCount
    // may still be 0 before anything was sent.
    ASSERT_TRUE(WaitUntil([&] { return raven.PendingCount() == 0 && !server.Requests().empty(); }));
    ASSERT_EQ(server.Requests().size(), 1u);
    const LoopbackHttpServer::Request& request = server.Requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/sub/api/42/store/");
    EXPECT_EQ(request.headers.value("host"), "127.0.0.1:" + QByteArray::number(server.serverPort()));
    EXPECT_EQ(request.headers.value("content-type"), "application/json");
    EXPECT_EQ(request.headers.value("user-agent"), "Raven-Qt/0.2");
    // Anchored at both ends, so an extra or reordered field fails; the timestamp is checked by
    // shape only, as it changes with each run.
    const QRegularExpression auth(
        "^Sentry sentry_version=5,sentry_client=Raven-Qt/0\\.2,sentry_timestamp=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ,"
        "sentry_key=0123456789abcdef0123456789abcdef,sentry_secret=fedcba9876543210fedcba9876543210$");
    EXPECT_TRUE(auth.match(QString::fromUtf8(request.headers.value("x-sentry-auth"))).hasMatch())
        << request.headers.value("x-sentry-auth").toStdString();

    // Indented JSON, as the store API is sent it.
    EXPECT_TRUE(request.body.contains("\n    \"culprit\": "));
    const QJsonObject body = BodyOf(request);
    EXPECT_EQ(body["level"].toString(), "warning");
    EXPECT_EQ(body["culprit"].toString(), "scan.cpp in Scan::Run at 12");
    EXPECT_EQ(body["message"].toString(), "Camera lost");
    EXPECT_EQ(body["logger"].toString(), "Raven-Qt");
    EXPECT_EQ(body["platform"].toString(), "C++/Qt");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(body["extra"].toObject(), (QJsonObject{{"ErrorMessage", "#UnknownError"}}));
    // Four tags survive. The client's own build tag wins over the per-event one, while camera, set
    // only for this event, is added.
    EXPECT_EQ(body["tags"].toObject(), (QJsonObject{{"build", "Velmora: 1.2.0"},
                                                    {"camera", "D415"},
                                                    {QString(30, 'k'), "kept"},
                                                    {"long", QString(200, 'v')}}));
    EXPECT_EQ(body["user"].toObject()["segment"].toString(), "beta");
    EXPECT_TRUE(body["user"].toObject().contains("ip_address"));
    EXPECT_EQ(body["user"].toObject().size(), 2);
    EXPECT_EQ(m_messages.Count("Sentry log ID {\"id\":\"loopback-event\"}"), 1);
}

TEST_F(RavenClientTest, SecretsAreNeverLogged)
{
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response response = StoredEventAnswer();
        response.status = 500;
        response.body = "{\"error\":\"boom\"}";
        return response;
    });
    ASSERT_TRUE(server.Start());
    Raven raven;
    ASSERT_TRUE(raven.Initialize(DsnFor(server)));
    raven.Send(3, "culprit", "message");
    ASSERT_TRUE(WaitUntil([&] { return raven.PendingCount() == 0 && !server.Requests().empty(); }));
    EXPECT_EQ(m_messages.Count("Failed to send log to sentry: [InternalServerError]:{\"error\":\"boom\"}"), 1)
        << m_messages.Messages().join('\n').toStdString();
    // Searches everything logged from Initialize to the failed reply. Each pattern is half of a
    // 32-character credential, so a partly printed one is caught too.
    for (const QString& message : m_messages.Messages()) {
        EXPECT_FALSE(message.contains("fedcba9876543210")) << message.toStdString();
        EXPECT_FALSE(message.contains("0123456789abcdef")) << message.toStdString();
    }
}

TEST_F(RavenClientTest, AnUnconfiguredClientSendsNothing)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Start());
    Raven neverInitialized;
    Raven disabled;
    // An empty DSN is accepted and leaves the client off, whereas the ftp scheme is refused; both
    // then drop events like a client that was never initialized.
    ASSERT_TRUE(disabled.Initialize(QString()));
    Raven refused;
    ASSERT_FALSE(refused.Initialize("ftp://k:s@127.0.0.1/42"));

    for (Raven* raven : {&neverInitialized, &disabled, &refused})
        raven->Send(3, "culprit", "message", QJsonObject{{"a", "b"}});
    RunEventsFor(300);

    // Stricter than counting requests: even a connection opened without sending anything would
    // fail here.
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_EQ(m_messages.Count("Sentry has not been initialized succefully. Failed to send message."), 3);
    for (Raven* raven : {&neverInitialized, &disabled, &refused})
        EXPECT_EQ(raven->PendingCount(), 0);
}

TEST_F(RavenClientTest, SendEventGoesThroughTheProcessWideClient)
{
    // Before any configuration the instance comes into being and drops the event.
    Raven::SendEvent(3, "culprit", "early");
    Raven* const instance = Raven::Instance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(Raven::Instance(), instance);
    // Holds only while no earlier test in the process has configured the shared instance, so other
    // tests need clients of their own.
    EXPECT_FALSE(instance->IsInitialized());
    EXPECT_EQ(m_messages.Count("Sentry has not been initialized succefully. Failed to send message."), 1);

    LoopbackHttpServer server;
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(instance->Initialize(DsnFor(server)));
    Raven::SendEvent(4, "culprit", "configured", QJsonObject{{"ErrorMessage", "#UnknownError"}});
    ASSERT_TRUE(WaitUntil([&] { return instance->PendingCount() == 0 && !server.Requests().empty(); }));
    EXPECT_EQ(BodyOf(server.Requests()[0])["message"].toString(), "configured");
    EXPECT_EQ(BodyOf(server.Requests()[0])["level"].toString(), "fatal");
    // The instance outlives this test's server, so it is given an empty DSN in place of the
    // server's address.
    EXPECT_TRUE(instance->Initialize(QString()));
}

TEST_F(RavenClientTest, AWrongLevelIsSentAsError)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Start());
    Raven raven;
    ASSERT_TRUE(raven.Initialize(DsnFor(server)));
    // An unknown level does not stop the event: it goes out with the level replaced and one
    // message logged.
    raven.Send(7, "culprit", "message");
    ASSERT_TRUE(WaitUntil([&] { return raven.PendingCount() == 0 && !server.Requests().empty(); }));
    EXPECT_EQ(BodyOf(server.Requests()[0])["level"].toString(), "error");
    EXPECT_EQ(m_messages.Count("Wrong sentry log level, default to error."), 1);
    // Nothing was given: neither tags nor extra travel.
    EXPECT_FALSE(BodyOf(server.Requests()[0]).contains("tags"));
    EXPECT_FALSE(BodyOf(server.Requests()[0]).contains("extra"));
}

TEST_F(RavenClientTest, EventsFromSeveralThreadsAllArrive)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Start());
    Raven raven;
    ASSERT_TRUE(raven.Initialize(DsnFor(server)));

    const int threadCount = 4;
    const int eventsPerThread = 10;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // t is copied because the loop changes it while the threads run; eventsPerThread needs no
        // capture, being a constant.
        threads.emplace_back([&raven, t] {
            for (int e = 0; e < eventsPerThread; ++e) {
                raven.SetTag(QStringLiteral("thread%1").arg(t), QString::number(e));
                raven.Send(1, "worker", QStringLiteral("%1/%2").arg(t).arg(e));
            }
        });
    }
    // This thread handles no events while it joins, so Send has to return without waiting for it.
    for (std::thread& thread : threads)
        thread.join();

    const size_t expected = threadCount * eventsPerThread;
    // 4 * 10 = 40 requests. The >= lets the wait end on a surplus too, which the equality below
    // then reports.
    ASSERT_TRUE(WaitUntil([&] { return raven.PendingCount() == 0 && server.Requests().size() >= expected; }))
        << server.Requests().size();
    EXPECT_EQ(server.Requests().size(), expected);
    // Sets drop duplicates, so a size of 40 means that the messages "0/0" to "3/9" all arrived and
    // no event_id was used twice.
    QSet<QString> messages, ids;
    for (const LoopbackHttpServer::Request& request : server.Requests()) {
        messages.insert(BodyOf(request)["message"].toString());
        ids.insert(BodyOf(request)["event_id"].toString());
    }
    EXPECT_EQ(messages.size(), static_cast<int>(expected));
    EXPECT_EQ(ids.size(), static_cast<int>(expected));
    EXPECT_EQ(m_messages.StartingWith("Sentry log ID ").size(), static_cast<int>(expected));
}

TEST_F(RavenClientTest, WaitForIdleWaitsForTheLastReply)
{
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response response = StoredEventAnswer();
        // Keeps both events pending until waitForIdle runs; the server's timer can fire only while
        // that call processes events.
        response.delayMs = 300;
        return response;
    });
    ASSERT_TRUE(server.Start());
    Raven raven;
    ASSERT_TRUE(raven.Initialize(DsnFor(server)));

    m_messages.Clear();
    raven.waitForIdle(); // nothing pending: at once, silently
    EXPECT_TRUE(m_messages.Messages().isEmpty());

    raven.Send(3, "culprit", "first");
    raven.Send(3, "culprit", "second");
    RunEventsFor(0); // the events reach the client's thread through its queue
    ASSERT_EQ(raven.PendingCount(), 2);
    // A second wait from inside the first is refused.
    QTimer::singleShot(0, &raven, [&raven] { raven.waitForIdle(); });
    // The zero timer fires once this call runs its event loop, which is what makes the second call
    // recursive.
    raven.waitForIdle();

    EXPECT_EQ(raven.PendingCount(), 0);
    EXPECT_EQ(server.Requests().size(), 2u);
    // The inner call logs a critical message; the single "finished" line checked next shows that
    // just the outer wait ran to its end.
    EXPECT_EQ(m_messages.Messages(QtCriticalMsg), QStringList{"Recursive call Raven::waitForIdle"});
    EXPECT_EQ(m_messages.StartingWith("Raven client finished, took ").size(), 1) << m_messages.Messages().join('\n').toStdString();
}

TEST_F(RavenClientTest, WaitForIdleGivesUpAfterTwoSeconds)
{
    // Declared before the server because locals are destroyed in reverse order; swapped, the
    // client would go while the silent server still held the connection open.
    Raven raven;
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response response = StoredEventAnswer();
        response.never = true;
        return response;
    });
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(raven.Initialize(DsnFor(server)));
    raven.Send(3, "culprit", "message");
    // Lets the queued event become pending first; with nothing pending, waitForIdle would return
    // at once.
    RunEventsFor(0);
    raven.waitForIdle();
    EXPECT_EQ(m_messages.Count("Raven loop ended on timeout."), 1);
    // Giving up does not discard the event: it still counts as pending.
    EXPECT_EQ(raven.PendingCount(), 1);
    // The server goes first and drops the connection, so the client's own
    // wait at destruction ends quickly.
}

} // namespace
