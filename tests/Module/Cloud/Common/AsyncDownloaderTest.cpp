#include "Module/Cloud/Common/AsyncDownloader.h"
#include "Sources/Utils/AppVersion/AppVersion.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/QtPrinters.h"

#include <QNetworkProxy>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using orbqApi::AsyncDownloader;
using velmoratest::LoopbackWebServer;

// Waits for an event: the server has seen `count` requests.
bool WaitForRequests(const LoopbackWebServer& server, size_t count)
{
    QObject context;
    QSignalSpy never(&context, &QObject::objectNameChanged);
    for (int i = 0; i < 200 && server.Requests().size() < count; ++i)
        never.wait(50);
    return server.Requests().size() >= count;
}

class Downloader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_server.Start());
    }

    LoopbackWebServer m_server;
};

TEST_F(Downloader, OkAnswerFinishesWithTheWholeBodyAndThePlainHeaders)
{
    LoopbackWebServer::Response jpeg;
    jpeg.body = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(5000, '\0') + QByteArray("\xFF\xD9", 2);
    jpeg.contentType = "image/jpeg";
    m_server.Script("GET", "/preview/m1.jpeg", jpeg);
    AsyncDownloader downloader;
    QSignalSpy finished(&downloader, &AsyncDownloader::DownloadFinished);
    QSignalSpy failed(&downloader, &AsyncDownloader::DownloadFailed);
    EXPECT_EQ(downloader.GetReply(), nullptr);
    downloader.Start(m_server.Url(QStringLiteral("/preview/m1.jpeg")));
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(failed.count(), 0);
    const auto reply = downloader.GetReply();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetStatus().HttpCode(), 200);
    EXPECT_EQ(reply->GetStatus().Reason(), QStringLiteral("OK"));
    EXPECT_EQ(*reply->GetBody(), jpeg.body);

    const LoopbackWebServer::Request& seen = m_server.Requests().back();
    EXPECT_EQ(seen.headers.value("accept-version"), QByteArray("*"));
    EXPECT_EQ(seen.headers.value("accept-encoding"), QByteArray("gzip, deflate"));
    EXPECT_EQ(seen.headers.value("user-agent"), "OBQT-Desktop-WIN/" + AppVersion::String().toUtf8());
    EXPECT_FALSE(seen.headers.contains("authorization"));
    EXPECT_FALSE(seen.headers.contains("content-type"));
    EXPECT_NE(seen.headers.value("accept"), QByteArray("application/vnd.api+json"));
}

TEST_F(Downloader, NotFoundFailsThenFinishesWithAnEmptyBody)
{
    LoopbackWebServer::Response missing;
    missing.status = 404;
    missing.body = "{\"errors\":[{\"title\":\"no preview\"}]}";
    m_server.Script("GET", "/preview/gone.jpeg", missing);
    AsyncDownloader downloader;
    struct Seen
    {
        const char* signal;
        int code;
        QByteArray body;
    };
    std::vector<Seen> seen;
    QObject::connect(&downloader, &AsyncDownloader::DownloadFailed, [&] {
        seen.push_back({"failed", downloader.GetReply()->GetStatus().HttpCode(), *downloader.GetReply()->GetBody()});
    });
    QObject::connect(&downloader, &AsyncDownloader::DownloadFinished, [&] {
        seen.push_back({"finished", downloader.GetReply()->GetStatus().HttpCode(), *downloader.GetReply()->GetBody()});
    });
    QSignalSpy finished(&downloader, &AsyncDownloader::DownloadFinished);
    downloader.Start(m_server.Url(QStringLiteral("/preview/gone.jpeg")));
    ASSERT_TRUE(finished.wait(10000));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_STREQ(seen[0].signal, "failed");
    EXPECT_EQ(seen[0].code, 404);
    EXPECT_EQ(seen[0].body, missing.body);
    EXPECT_STREQ(seen[1].signal, "finished");
    EXPECT_EQ(seen[1].code, 404);
    EXPECT_TRUE(seen[1].body.isEmpty());
    EXPECT_FALSE(downloader.GetReply()->GetStatus().IsOk());
}

TEST_F(Downloader, CancelMidTransferReportsOnceAndNothingElse)
{
    LoopbackWebServer::Response slow;
    slow.body = QByteArray(4000, 'x');
    slow.dripBytes = 16;
    slow.dripIntervalMs = 50;
    m_server.Script("GET", "/slow", slow);
    AsyncDownloader downloader;
    QSignalSpy finished(&downloader, &AsyncDownloader::DownloadFinished);
    QSignalSpy failed(&downloader, &AsyncDownloader::DownloadFailed);
    QSignalSpy canceled(&downloader, &AsyncDownloader::DownloadCanceled);
    downloader.Start(m_server.Url(QStringLiteral("/slow")));
    ASSERT_TRUE(WaitForRequests(m_server, 1));
    EXPECT_FALSE(finished.wait(300)); // bytes are dripping in
    downloader.Cancel();
    EXPECT_EQ(canceled.count(), 1);
    EXPECT_FALSE(failed.wait(500));
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(canceled.count(), 1);
    EXPECT_EQ(downloader.GetReply(), nullptr);

    // A later request of a cancelled downloader stays silent too.
    downloader.Start(m_server.Url(QStringLiteral("/fast")));
    ASSERT_TRUE(WaitForRequests(m_server, 2));
    EXPECT_FALSE(finished.wait(500));
}

TEST_F(Downloader, CancelBeforeStartOnlyReportsTheCancel)
{
    AsyncDownloader downloader;
    QSignalSpy finished(&downloader, &AsyncDownloader::DownloadFinished);
    QSignalSpy failed(&downloader, &AsyncDownloader::DownloadFailed);
    QSignalSpy canceled(&downloader, &AsyncDownloader::DownloadCanceled);
    downloader.Cancel();
    EXPECT_EQ(canceled.count(), 1);
    EXPECT_FALSE(finished.wait(200));
    EXPECT_EQ(failed.count(), 0);
}

TEST_F(Downloader, DestroyedWhileRunningSendsNoSignal)
{
    LoopbackWebServer::Response silent;
    silent.never = true;
    m_server.Script("GET", "/never", silent);
    int emitted = 0;
    QObject watcher;
    {
        auto downloader = std::make_unique<AsyncDownloader>();
        for (auto signal : {&AsyncDownloader::DownloadFinished, &AsyncDownloader::DownloadFailed,
                            &AsyncDownloader::DownloadCanceled})
            QObject::connect(downloader.get(), signal, &watcher, [&emitted] { ++emitted; });
        downloader->Start(m_server.Url(QStringLiteral("/never")));
        ASSERT_TRUE(WaitForRequests(m_server, 1));
    }
    QSignalSpy idle(&watcher, &QObject::objectNameChanged);
    idle.wait(300); // let the released reply go
    EXPECT_EQ(emitted, 0);
}

} // namespace
