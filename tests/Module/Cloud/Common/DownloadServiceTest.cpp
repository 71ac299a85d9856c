#include "Module/Cloud/Common/CloudWaitingDialog.h"
#include "Module/Cloud/Common/DownloadService.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using velmoratest::LoopbackWebServer;

// Returns "<missing>" for a file that cannot be opened, so an absent file is not mistaken for an
// empty one.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// True when the file opened and took every byte. The QFile closes, and so flushes, on return, so a
// caller may read the file or hand it to another program at once.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class Download : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A proxy set on the machine could otherwise take the requests meant for 127.0.0.1.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_server.Start());
        // The result is dropped on purpose: this empties the log, so a test that counts lines sees
        // none from earlier tests.
        velmoratest::TakeLogLines();
    }

    QString InTemp(const char* name) const { return QString::fromStdString(m_temp.File(name)); }

    LoopbackWebServer m_server;
    velmoratest::TempDir m_temp;
};

TEST_F(Download, FileIsWrittenWholeAndAFailureKeepsTheEarlierFile)
{
    LoopbackWebServer::Response model;
    // The length 12 (5 + 1 + 6) keeps the zero byte and what follows it; without it the literal
    // would end at "solid". The whole body is 70012 bytes, so text handling or a lost tail would
    // show in the comparison.
    model.body = QByteArray("solid\0binary", 12) + QByteArray(70000, 'v');
    LoopbackWebServer::Response missing;
    missing.status = 404;
    missing.body = "{\"errors\":[]}";
    LoopbackWebServer::Response empty;
    empty.body.clear();
    m_server.Script("GET", "/model.stl", model);
    m_server.Script("GET", "/missing.stl", missing);
    m_server.Script("GET", "/empty.stl", empty);

    // The three downloads share one target, so the two that fail have an earlier good file they
    // could damage.
    const QString target = InTemp("model.stl");
    DownloadService service;
    std::vector<float> fractions;
    QObject::connect(&service, &DownloadService::SignalProgress, [&](float f) { fractions.push_back(f); });
    EXPECT_TRUE(service.DownloadToFile(m_server.Url(QStringLiteral("/model.stl")), target, false));
    EXPECT_EQ(service.GetResultCode(), -1);
    EXPECT_TRUE(service.GetStatus().IsEmpty());
    EXPECT_EQ(ReadAll(target), model.body);
    ASSERT_FALSE(fractions.empty());
    EXPECT_FLOAT_EQ(fractions.back(), 1.0f);

    EXPECT_FALSE(service.DownloadToFile(m_server.Url(QStringLiteral("/missing.stl")), target, false));
    // Code 3 goes with a status that still holds the server's answer. The JSON body of the 404
    // must not land in the target.
    EXPECT_EQ(service.GetResultCode(), 3);
    EXPECT_EQ(service.GetStatus().HttpCode(), 404);
    EXPECT_EQ(service.GetStatus().Reason(), QStringLiteral("Not Found"));
    EXPECT_EQ(ReadAll(target), model.body);

    EXPECT_FALSE(service.DownloadToFile(m_server.Url(QStringLiteral("/empty.stl")), target, false));
    // An answer without bytes counts as a failure with its own code, 2, although the transfer
    // itself went through. Taking it as success would replace the model with an empty file.
    EXPECT_EQ(service.GetResultCode(), 2);
    EXPECT_EQ(ReadAll(target), model.body);
    // With one success and two failures behind it, the folder holds just the target: no partial or
    // temporary file stays beside it.
    EXPECT_EQ(QDir(QString::fromStdString(m_temp.Path())).entryList(QDir::Files), QStringList{"model.stl"});
}

TEST_F(Download, UnwritableTargetSendsNoRequest)
{
    // The target's parent is a plain file, so no folder can be made there and no file opened,
    // whatever rights the test runs with. The service has to find this out before it contacts the
    // server.
    const QString blocker = InTemp("plain-file");
    ASSERT_TRUE(WriteAll(blocker, "x"));
    DownloadService service;
    EXPECT_FALSE(service.DownloadToFile(m_server.Url(QStringLiteral("/a")), blocker + "/under-a-file.bin", false));
    EXPECT_EQ(service.GetResultCode(), 0);
    EXPECT_TRUE(service.GetStatus().IsEmpty());
    EXPECT_TRUE(m_server.Requests().empty());
    EXPECT_EQ(velmoratest::TakeLogLines().filter(QStringLiteral("DownloadService error: ")).size(), 1);
}

TEST_F(Download, ABodyOverTheLimitFailsOnceWhetherStatedOrNot)
{
    LoopbackWebServer::Response stated;
    // 3 MiB, 48 times the 64 KiB limit set in the loop and still under the 4 MiB limit used at the
    // end.
    stated.body = QByteArray(3 << 20, 'x');
    // No length: the body would end at the close, which this peer never
    // makes, so the client must stop on what it has counted. A close right
    // after the body could reach Qt before the answer's first byte, and Qt
    // then sends a GET again by itself, which the request count below would
    // take for a retry. The body drips, since Qt tells of progress at most
    // every 100 ms and of none after the last byte.
    LoopbackWebServer::Response unstated;
    unstated.rawAnswer =
        "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n" + stated.body;
    // 64 KiB every 10 ms spreads the 3 MiB over about 48 pieces and half a second, which leaves
    // room for several progress reports at 100 ms apart.
    unstated.dripBytes = 64 << 10;
    unstated.dripIntervalMs = 10;
    m_server.Script("GET", "/stated", stated);
    m_server.Script("GET", "/unstated", unstated);
    for (const char* path : {"/stated", "/unstated"}) {
        DownloadService service;
        service.SetBodyLimit(64 << 10);
        // The server keeps its list across both paths, so the attempts are counted from here.
        const size_t before = m_server.Requests().size();
        QByteArray body;
        EXPECT_FALSE(service.DownloadToBuffer(m_server.Url(QString::fromLatin1(path)), body)) << path;
        EXPECT_EQ(service.GetResultCode(), 3) << path;
        // The raw answer says 200, so 413 does not come from the peer: the client side sets it
        // when the limit is passed.
        EXPECT_EQ(service.GetStatus().HttpCode(), 413) << path;
        EXPECT_LE(body.size(), 64 << 10) << path;
        EXPECT_EQ(m_server.Requests().size(), before + 1) << path << ": no further attempt";
    }
    DownloadService service;
    // The same body passes under a higher limit, which shows that the limit caused the failures
    // above.
    service.SetBodyLimit(4 << 20);
    QByteArray body;
    EXPECT_TRUE(service.DownloadToBuffer(m_server.Url(QStringLiteral("/stated")), body));
    EXPECT_EQ(body.size(), 3 << 20);
}

TEST_F(Download, ZipBodyYieldsItsFirstFileWhole)
{
    // An archive made by the zip tool, two files, the first with a zero byte.
    const QString folder = QString::fromStdString(m_temp.Path());
    // 24 bytes: 9 for the opening tag, 1 zero, 4 for "tail" and 10 for the closing tag. Unpacking
    // that treated the content as a C string would stop after 9.
    const QByteArray first = QByteArray("<profile>\0tail</profile>", 24);
    ASSERT_TRUE(WriteAll(folder + "/first.xml", first));
    ASSERT_TRUE(WriteAll(folder + "/second.xml", "<other/>"));
    QProcess zip;
    zip.setWorkingDirectory(folder);
    // The order of the names matters: first.xml is added first and is the entry the service must
    // return. Where the zip tool cannot be started, the wait below returns false and the test
    // fails.
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("both.zip"), QStringLiteral("first.xml"),
                                      QStringLiteral("second.xml")});
    ASSERT_TRUE(zip.waitForFinished(20000));
    ASSERT_EQ(zip.exitCode(), 0);
    LoopbackWebServer::Response archive;
    archive.body = ReadAll(folder + "/both.zip");
    archive.contentType = "application/zip";
    LoopbackWebServer::Response notZip;
    notZip.body = "plain text, no archive";
    m_server.Script("GET", "/profile.zip", archive);
    m_server.Script("GET", "/profile.txt", notZip);

    DownloadService service;
    const QString target = InTemp("profile.xml");
    // The last argument, true, asks for unpacking: the target gets the content of first.xml, not
    // the archive's bytes.
    EXPECT_TRUE(service.DownloadToFile(m_server.Url(QStringLiteral("/profile.zip")), target, true));
    EXPECT_EQ(ReadAll(target), first);

    // Drops what the successful download may have logged, so the message looked for below comes
    // from the failed one.
    velmoratest::TakeLogLines();
    EXPECT_FALSE(service.DownloadToFile(m_server.Url(QStringLiteral("/profile.txt")), target, true));
    // A body that is no archive gives the same code as an empty answer, and the file unpacked
    // before stays in place.
    EXPECT_EQ(service.GetResultCode(), 2);
    EXPECT_TRUE(velmoratest::TakeLogLines().contains(QStringLiteral(" DownloadService Error: Can't decompress data ")));
    EXPECT_EQ(ReadAll(target), first);
}

TEST_F(Download, BufferResultsFollowTheLastAttempt)
{
    LoopbackWebServer::Response busy;
    busy.status = 503;
    LoopbackWebServer::Response image;
    image.body = "PNG-bytes";
    // A list scripts successive answers: the first request gets 503, the second the image. The
    // call must retry by itself and report the second attempt, hence code -1 and two requests.
    m_server.Script("GET", "/bg.png", std::vector<LoopbackWebServer::Response>{busy, image});
    LoopbackWebServer::Response empty;
    empty.body.clear();
    m_server.Script("GET", "/empty.png", empty);
    LoopbackWebServer::Response nameless;
    // A status line with an empty reason phrase, written raw so that the server adds none. The
    // service must still offer a reason that is not blank.
    nameless.rawAnswer = "HTTP/1.1 404 \r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    m_server.Script("GET", "/nameless.png", nameless);

    DownloadService service;
    QByteArray output;
    EXPECT_TRUE(service.DownloadToBuffer(m_server.Url(QStringLiteral("/bg.png")), output));
    EXPECT_EQ(service.GetResultCode(), -1);
    EXPECT_EQ(output, image.body);
    EXPECT_EQ(m_server.Requests().size(), 2u);

    EXPECT_FALSE(service.DownloadToBuffer(m_server.Url(QStringLiteral("/empty.png")), output));
    EXPECT_EQ(service.GetResultCode(), 2);

    EXPECT_FALSE(service.DownloadToBuffer(m_server.Url(QStringLiteral("/nameless.png")), output));
    EXPECT_EQ(service.GetResultCode(), 3);
    EXPECT_EQ(service.GetStatus().HttpCode(), 404);
    EXPECT_FALSE(service.GetStatus().Reason().trimmed().isEmpty());
}

TEST_F(Download, AnswerCutAfterItsStatusLineCarriesTheErrorText)
{
    LoopbackWebServer::Response cut;
    cut.body = QByteArray(1000, 'c');
    // Announces 50000 bytes, sends 1000 and closes, so the client has a good status line but an
    // incomplete body.
    cut.declaredLength = 50000;
    cut.closeAfter = true;
    m_server.Script("GET", "/cut.bin", cut);
    DownloadService service;
    QByteArray output;
    EXPECT_FALSE(service.DownloadToBuffer(m_server.Url(QStringLiteral("/cut.bin")), output));
    EXPECT_EQ(service.GetResultCode(), 3);
    EXPECT_EQ(service.GetStatus().HttpCode(), 200);
    EXPECT_EQ(service.GetStatus().NetworkError(), QNetworkReply::RemoteHostClosedError);
    // The code stays 200, as received, so a reason of "OK" would hide the failure; the network
    // error's text has to take its place.
    EXPECT_NE(service.GetStatus().Reason(), QStringLiteral("OK"));
    EXPECT_FALSE(service.GetStatus().Reason().isEmpty());
}

TEST_F(Download, ProgressHidesTheWaitingDialogOnlyWhenBytesArrive)
{
    // The callback below captures nothing, so the counter needs static storage. It is reset
    // because it outlives a single run of the test.
    static std::atomic<int> hides{0};
    hides = 0;
    CloudWaitingDialog::Install([] {}, [] { ++hides; });
    DownloadService service;
    std::vector<float> fractions;
    QObject::connect(&service, &DownloadService::SignalProgress, [&](float f) { fractions.push_back(f); });
    // Zero bytes still report a fraction of 0.0 but leave the dialog up, since nothing has arrived
    // yet.
    service.OnDownloadProgress(0, 100);
    EXPECT_EQ(hides, 0);
    service.OnDownloadProgress(50, 100);
    EXPECT_EQ(hides, 1);
    // Qt passes -1 when the total is unknown. Neither that nor a total of 0 gives a fraction,
    // which also avoids a division by zero: the list below holds just 0/100 and 50/100.
    service.OnDownloadProgress(10, -1);
    service.OnDownloadProgress(10, 0);
    // Takes the callbacks out again, as they would otherwise stay installed for the tests that
    // follow.
    CloudWaitingDialog::Install(nullptr, nullptr);
    EXPECT_EQ(fractions, (std::vector<float>{0.0f, 0.5f}));
}

TEST_F(Download, StopEndsAStalledDownloadAndIdleTransfersFail)
{
    LoopbackWebServer::Response silent;
    silent.never = true;
    m_server.Script("GET", "/stalled", silent);
    const QString target = InTemp("kept.bin");
    ASSERT_TRUE(WriteAll(target, "earlier"));
    DownloadService service;
    // The download blocks this thread, so the stop has to come from another. It waits up to 400 x
    // 25 ms = 10 s for the request to arrive, so that it hits a running transfer, and stops the
    // service in any case so the test can end.
    std::thread stopper([&] {
        for (int i = 0; i < 400 && m_server.Requests().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        service.Stop(QStringLiteral("closed by the user"));
    });
    EXPECT_FALSE(service.DownloadToFile(m_server.Url(QStringLiteral("/stalled")), target, false));
    stopper.join();
    EXPECT_EQ(service.GetResultCode(), 3);
    // A stopped download is not tried again, unlike the 503 above.
    EXPECT_EQ(m_server.Requests().size(), 1u);
    EXPECT_EQ(ReadAll(target), QByteArray("earlier"));

    // Lifts the stop before the same object is used again, so the second failure comes from the
    // idle limit of 300 ms and shows as a timeout.
    service.Resume();
    service.SetIdleLimitMs(300);
    QByteArray output;
    EXPECT_FALSE(service.DownloadToBuffer(m_server.Url(QStringLiteral("/stalled")), output));
    EXPECT_EQ(service.GetResultCode(), 3);
    EXPECT_EQ(service.GetStatus().NetworkError(), QNetworkReply::TimeoutError);
    EXPECT_TRUE(service.GetStatus().Reason().contains(QStringLiteral("stalled")));
}

} // namespace
