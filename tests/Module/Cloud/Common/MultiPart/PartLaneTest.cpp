// The part lanes against a real loopback HTTP server.
#include "Module/Cloud/Common/MultiPart/MultiPartExchanges.h"
#include "Module/Cloud/Common/MultiPart/PartLane.h"
#include "tests/support/LoopbackWebServer.h"

#include <QEventLoop>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace multipart::internal;
using velmoratest::LoopbackWebServer;

struct Answered
{
    bool done = false;
    HttpResponse head;
    QByteArray bytes;
    Qt::HANDLE thread = nullptr;
};

// Sends on the lane and waits for the answer on this thread (none after 30 s).
Answered Exchange(PartLane& lane, const HttpRequest& request)
{
    Answered answered;
    QObject receiver;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(30000);
    EXPECT_TRUE(lane.Send(request, &receiver, [&](HttpResponse head, QByteArray bytes) {
        answered = {true, std::move(head), std::move(bytes), QThread::currentThreadId()};
        loop.quit();
    }));
    if (!answered.done)
        loop.exec();
    EXPECT_TRUE(answered.done) << "no answer";
    return answered;
}

class PartLaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        ASSERT_TRUE(m_server.Start());
    }
    LoopbackWebServer m_server;
};

TEST_F(PartLaneTest, APutIsAnsweredOnTheCallersThreadWithItsHeadAndRawBytes)
{
    LoopbackWebServer::Response stored;
    stored.body = "stored";
    stored.headerLines = {"ETag: \"00ff\""};
    m_server.Script("PUT", "/bucket/part", stored);
    PartLane lane(60000);
    const QByteArray bytes(300000, 'q');
    const Answered answered = Exchange(lane, PartRequest(m_server.Url(QStringLiteral("/bucket/part?X-Sig=s")), bytes));
    EXPECT_EQ(answered.thread, QThread::currentThreadId());
    EXPECT_TRUE(answered.head.Succeeded());
    EXPECT_EQ(EtagOf(answered.head), QStringLiteral("\"00ff\""));
    EXPECT_EQ(answered.bytes, QByteArray("stored"));
    EXPECT_FALSE(answered.head.body.has_value()); // the caller adds it, through its own filter
    EXPECT_EQ(m_server.Requests().back().body, bytes);
    EXPECT_EQ(lane.InFlight(), 1);
    lane.Ended();
    EXPECT_EQ(lane.InFlight(), 0);
}

// Without progress for the transfer timeout the lane gives the PUT up, as
// the access manager's own timeout does.
TEST_F(PartLaneTest, AStalledPutIsAbortedAfterTheTransferTimeout)
{
    LoopbackWebServer::Response silent;
    silent.never = true;
    m_server.Script("PUT", "/bucket/stall", silent);
    PartLane lane(300);
    const Answered answered = Exchange(lane, PartRequest(m_server.Url(QStringLiteral("/bucket/stall")), "x"));
    EXPECT_EQ(answered.head.networkError, int(QNetworkReply::OperationCanceledError));
    EXPECT_EQ(answered.head.statusCode, 0);
    EXPECT_FALSE(answered.head.Succeeded());
}

TEST_F(PartLaneTest, RefusedAddressesAreNotSent)
{
    PartLane lane(60000);
    QObject receiver;
    for (const char* url : {"file:///tmp/velmora-part", "http://example.org/u", ""})
        EXPECT_FALSE(lane.Send(PartRequest(QString::fromLatin1(url), "x"), &receiver, [](HttpResponse, QByteArray) {}))
            << url;
    EXPECT_EQ(lane.InFlight(), 0);
    EXPECT_TRUE(m_server.Requests().empty());
}

// Ending a lane with a PUT in flight aborts it without an answer.
TEST_F(PartLaneTest, AnEndedLaneAnswersNothing)
{
    LoopbackWebServer::Response silent;
    silent.never = true;
    m_server.Script("PUT", "/bucket/stall", silent);
    std::atomic<bool> answered{false};
    QObject receiver;
    {
        PartLane lane(60000);
        ASSERT_TRUE(lane.Send(PartRequest(m_server.Url(QStringLiteral("/bucket/stall")), "x"), &receiver,
                              [&](HttpResponse, QByteArray) { answered = true; }));
        while (m_server.Requests().empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        lane.Stop();
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
}

// A lane sends its parts one after another on one connection while the
// server keeps it; once the server has ended it (here without saying so in
// its answer) the next part goes on a new one, and arrives all the same.
TEST_F(PartLaneTest, PartsShareTheLanesConnectionUntilTheServerEndsIt)
{
    LoopbackWebServer::Response kept;
    kept.headerLines = {"ETag: \"e\""};
    LoopbackWebServer::Response ended;
    ended.rawAnswer = "HTTP/1.1 200 OK\r\nETag: \"e\"\r\nContent-Length: 0\r\n\r\n";
    ended.closeAfter = true;
    m_server.Script("PUT", "/bucket/part", std::vector<LoopbackWebServer::Response>{kept, ended, kept, kept, kept});
    PartLane lane(60000);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QByteArray bytes(100000 + i, char('a' + i));
        const Answered answered = Exchange(lane, PartRequest(m_server.Url(QStringLiteral("/bucket/part")), bytes));
        lane.Ended();
        EXPECT_TRUE(answered.head.Succeeded()) << answered.head.errorString.toStdString();
        EXPECT_EQ(m_server.Requests().back().body, bytes);
    }
    const auto& requests = m_server.Requests();
    ASSERT_GE(requests.size(), 4u);
    EXPECT_EQ(requests[0].peerPort, requests[1].peerPort);
    EXPECT_NE(requests.back().peerPort, requests[0].peerPort);
    EXPECT_EQ(m_server.Connections(), 2);
}

} // namespace
