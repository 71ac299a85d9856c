// The multi-part uploader against the loopback file store.
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/MultiPart/MultiPartUploader.h"
#include "Module/Cloud/Common/MultiPart/MultiPartUploaderPrivate.h"
#include "Module/Filtering/UploadData/FileProvider.h"
#include "tests/Module/Cloud/Common/MultiPart/MultiPartPeer.h"
#include "tests/Module/Cloud/Common/MultiPart/SenderSockets.h"
#include "tests/Module/Cloud/Common/MultiPart/UploadConfigs.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/TempDir.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QNetworkProxyFactory>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

using multipart::MultiPartUploader;
using multipart::UploadConfig;
using multipart::UploadResult;
using multiparttest::ConfigFor;
using multiparttest::MultiPartPeer;
using multiparttest::Pattern;
using velmoratest::LoopbackWebServer;

// The first four cases break two settings at once, so the message shows which check comes first:
// providers before token, token before the chunk limit, and both limits before the body.
TEST(MultiPartUploaderConfig, ChecksRunInOrderAndBlankCountsAsEmpty)
{
    const auto provider = std::make_shared<multipart::FileProvider>("x", QString(), QString());
    struct Case { std::function<void(UploadConfig&)> change; const char* message; };
    const Case cases[] = {
        {[](UploadConfig& c) { c.dataProviders.clear(); c.authToken.clear(); }, "At least one data provider must be specified"},
        {[](UploadConfig& c) { c.authToken = QStringLiteral("   "); c.maxConcurrentChunks = 0; }, "Authorization token is required"},
        {[](UploadConfig& c) { c.maxConcurrentChunks = -1; c.jsonBody.clear(); }, "maxConcurrentChunks must be greater than zero"},
        {[](UploadConfig& c) { c.maxConcurrentCompletes = 0; c.jsonBody.clear(); }, "maxConcurrentCompletes must be greater than zero"},
        {[](UploadConfig& c) { c.jsonBody = QStringLiteral(" \n\t "); }, "JSON body is required"},
    };
    for (const Case& c : cases) {
        UploadConfig config;
        config.dataProviders = {provider};
        config.authToken = QStringLiteral("t");
        config.jsonBody = QStringLiteral("{}");
        c.change(config);
        MultiPartUploader uploader;
        bool called = false;
        // A refused configuration must end before anything is logged, so one call of the callback
        // fails the case.
        uploader.SetLogCallback([&](const QString&) { called = true; });
        const UploadResult result = uploader.Upload(config);
        EXPECT_FALSE(result.success);
        EXPECT_FALSE(result.cancelled);
        EXPECT_TRUE(result.uploadId.isEmpty());
        EXPECT_EQ(result.errorMessage, QString::fromLatin1(c.message));
        EXPECT_FALSE(called);
    }
}

// Points an uploader at a loopback peer that cuts files into parts of 1000 bytes, and records what
// the callbacks report. Tests that install their own callback replace the recording one, and the
// matching members then stay as they were.
class MultiPartUpload : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A system proxy could otherwise take the requests meant for the loopback server.
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        ASSERT_TRUE(m_peer.Start());
        m_savedEndpoints = CloudEndpoints::Current();
        CloudEndpoints endpoints = m_savedEndpoints;
        // The origin is read after Start, as it has to name the address the server really listens
        // on.
        endpoints.multipartHost = m_peer.Origin();
        CloudEndpoints::Install(endpoints);
        // A tiny unit keeps the waits between attempts short, so a test with seven failing
        // attempts still ends quickly.
        m_uploader.SetRetryDelayUnit(1);
        m_uploader.SetLogCallback([this](const QString& line) {
            QMutexLocker lock(&m_mutex);
            m_log << line;
        });
        m_uploader.SetProgressCallback([this](int done, int total, double fraction) {
            QMutexLocker lock(&m_mutex);
            // Keeps each reported count rather than the latest one, so a test can see skipped,
            // repeated or falling values.
            m_progress << done;
            m_total = total;
            m_lastFraction = fraction;
        });
        m_uploader.SetRetryCallback([this]() {
            QMutexLocker lock(&m_mutex);
            ++m_retries;
        });
    }

    // The endpoints are shared by the whole process; left in place, they would send later tests to
    // a peer that is gone.
    void TearDown() override { CloudEndpoints::Install(m_savedEndpoints); }

    // Returns what follows the prefix: for "File " the line "File 1/2: 3 part(s)" gives "1/2: 3
    // part(s)". It takes no lock, so call it once Upload has returned.
    QStringList LogLinesStartingWith(const QString& prefix)
    {
        QStringList lines;
        for (const QString& line : m_log)
            if (line.startsWith(prefix))
                lines << line.mid(prefix.size());
        return lines;
    }

    // Declared before the uploader and so destroyed after it: the server is still there while the
    // uploader shuts down.
    MultiPartPeer m_peer{1000};
    MultiPartUploader m_uploader;
    CloudEndpoints m_savedEndpoints;
    QMutex m_mutex;
    QStringList m_log;
    QVector<int> m_progress;
    int m_total = 0;
    double m_lastFraction = 0;
    int m_retries = 0;
};

TEST_F(MultiPartUpload, StoresEveryFileAndReportsProgressInUnits)
{
    const QVector<QByteArray> files{Pattern(2500, 1), Pattern(2000, 2)}; // 3 + 2 parts, the last ends at the size
    UploadConfig config = ConfigFor(files);
    config.maxConcurrentChunks = 2;
    config.verboseLogging = true;
    const UploadResult result = m_uploader.Upload(config);
    ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.uploadId, QStringLiteral("resource-1"));
    EXPECT_TRUE(result.errorMessage.isEmpty());
    EXPECT_EQ(m_peer.Complaints(), QStringList());
    for (int f = 0; f < files.size(); ++f) {
        // Comparing digests keeps a failure's output to two short hashes instead of thousands of
        // bytes.
        EXPECT_EQ(QCryptographicHash::hash(m_peer.Object(QStringLiteral("key-%1").arg(f)), QCryptographicHash::Sha256),
                  QCryptographicHash::hash(files[f], QCryptographicHash::Sha256));
    }
    // A unit is one part or one completion: 3 + 2 parts and 2 files make 7, reported one by one
    // without gaps even with two parts in flight.
    EXPECT_EQ(m_progress, (QVector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(m_total, 7);
    EXPECT_DOUBLE_EQ(m_lastFraction, 1.0);
    EXPECT_EQ(LogLinesStartingWith(QStringLiteral("File ")), (QStringList{"1/2: 3 part(s)", "2/2: 2 part(s)"}));

    // No complete before the last part; dumps without token or signature.
    int lastPut = -1, firstComplete = -1, index = 0;
    // Finds the place of the last PUT and of the first completion in the peer's request list. Had
    // no completion arrived, firstComplete would stay -1 and the comparison below would fail.
    for (const LoopbackWebServer::Request& request : m_peer.Server().Requests()) {
        if (request.method == "PUT")
            lastPut = index;
        if (request.target.startsWith("/api/files/multipart-complete") && firstComplete < 0)
            firstComplete = index;
        ++index;
    }
    EXPECT_LT(lastPut, firstComplete);
    const QString everything = m_log.join(QLatin1Char('\n'));
    // This check shows that request dumps did reach the log; without it the two checks for absent
    // text would also pass on an empty log.
    EXPECT_TRUE(everything.contains(QStringLiteral("Authorization: JWT ***")));
    EXPECT_FALSE(everything.contains(QStringLiteral("token-1")));
    EXPECT_FALSE(everything.contains(QStringLiteral("secret-")));
}

// A part PUT leaves only when an earlier one has been answered: with every
// answer held back by the delay, any maxConcurrentChunks + 1 consecutive PUTs
// span at least that delay at the peer.
TEST_F(MultiPartUpload, AtMostMaxConcurrentChunksPartsAreInFlight)
{
    constexpr int kDelayMs = 300;
    m_peer.SetPartDelayMs(kDelayMs);
    for (int limit : {1, 2}) {
        SCOPED_TRACE(limit);
        // The peer keeps the requests of the earlier round, so this round's begin at this index.
        const size_t before = m_peer.Server().Requests().size();
        UploadConfig config = ConfigFor({Pattern(2500, 1), Pattern(2500, 2)}); // 6 parts
        config.maxConcurrentChunks = limit;
        const UploadResult result = m_uploader.Upload(config);
        ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
        QVector<qint64> arrivals;
        const std::deque<LoopbackWebServer::Request>& requests = m_peer.Server().Requests();
        for (size_t i = before; i < requests.size(); ++i) {
            if (requests[i].method == "PUT")
                arrivals << requests[i].receivedMs;
        }
        ASSERT_EQ(arrivals.size(), 6);
        // Sorted by arrival time, because the comparison below needs neighbours in time and not in
        // list order.
        std::sort(arrivals.begin(), arrivals.end());
        // With a limit of 2, PUT 2 is compared with PUT 0, PUT 3 with PUT 1 and so on: the third
        // must wait for an answer that is held back 300 ms. One millisecond is allowed for times
        // cut to whole milliseconds.
        for (int i = 0; i + limit < arrivals.size(); ++i)
            EXPECT_GE(arrivals[i + limit] - arrivals[i], kDelayMs - 1) << "PUT " << i + limit;
    }
}

// Every request of an upload leaves as it is written. Nagle's algorithm
// holds a request's last small piece until the server has acknowledged
// what went before, and the server delays that acknowledgement while it
// waits for the rest: some 40 ms for every POST whose head and body went
// apart. The peer asks, as each request arrives, how its sender's socket
// is set.
TEST_F(MultiPartUpload, EveryRequestLeavesOnASocketThatSendsAtOnce)
{
    std::mutex mutex;
    std::vector<std::pair<QByteArray, std::optional<bool>>> senders; // route, its socket's TCP_NODELAY
    const quint16 port = m_peer.Server().serverPort();
    m_peer.SetAnswerHook([&](const MultiPartPeer::Request& request, MultiPartPeer::Response&) {
        // Looked up inside the hook, while the sender still waits for its answer and its socket
        // therefore exists; after the upload it could be closed.
        const std::optional<bool> atOnce = multiparttest::SendsAtOnce(request.peerPort, port);
        std::lock_guard<std::mutex> lock(mutex);
        // The query is cut off so that the routes can be compared as plain text and no signature
        // shows up in a failure's trace.
        senders.emplace_back(request.method + ' ' + request.target.split('?').front(), atOnce);
    });
    const UploadResult result = m_uploader.Upload(ConfigFor({Pattern(2500, 1), Pattern(1700, 2)})); // 3 + 2 parts
    // The hook refers to locals of this test, so it is removed before they go out of scope and
    // before the list is read without the lock.
    m_peer.SetAnswerHook(nullptr);
    ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
    int creates = 0, puts = 0, completes = 0;
    for (const auto& sender : senders) {
        SCOPED_TRACE(sender.first.toStdString());
        creates += sender.first == "POST /api/files" ? 1 : 0;
        puts += sender.first.startsWith("PUT ") ? 1 : 0;
        completes += sender.first == "POST /api/files/multipart-complete" ? 1 : 0;
        // An empty optional means the socket could not be looked up, which is a different failure
        // from a socket found with the option off.
        ASSERT_TRUE(sender.second.has_value()) << "the sender's socket was not found";
        EXPECT_TRUE(*sender.second) << "sent with Nagle's algorithm on";
    }
    // The exact counts make sure that the loop saw the whole upload: one create, 3 + 2 parts and
    // one completion for each of the two files.
    EXPECT_EQ(creates, 1);
    EXPECT_EQ(puts, 5);
    EXPECT_EQ(completes, 2);
}

// The cookies the create request's answer sets (a balancer's, say) go back
// with the completion requests, as an access manager's jar sends them.
TEST_F(MultiPartUpload, TheCookiesTheCreateAnswerSetsGoWithTheCompletions)
{
    std::mutex mutex;
    QList<QByteArray> sent;
    m_peer.SetAnswerHook([&](const MultiPartPeer::Request& request, MultiPartPeer::Response& answer) {
        if (request.target == "/api/files") {
            // The completion path is /api/files/multipart-complete, so the cookies for "/" and
            // "/api" match it and the one for "/other" must stay behind. HttpOnly hides a cookie
            // from scripts, not from requests.
            answer.headerLines << "Set-Cookie: AWSALB=lb-1; Path=/"
                               << "Set-Cookie: session=s-2; Path=/api; HttpOnly"
                               << "Set-Cookie: elsewhere=e-3; Path=/other";
        } else if (request.target == "/api/files/multipart-complete") {
            std::lock_guard<std::mutex> lock(mutex);
            sent << request.headers.value("cookie");
        }
    });
    const UploadResult result = m_uploader.Upload(ConfigFor({Pattern(1500, 1), Pattern(900, 2)}));
    m_peer.SetAnswerHook(nullptr);
    ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
    ASSERT_EQ(sent.size(), 2);
    for (const QByteArray& cookies : sent) {
        // Splitting at ';' leaves a space before the second cookie, hence the trimming; sorting
        // makes the check independent of the order in which they were sent.
        QList<QByteArray> names = cookies.split(';');
        for (QByteArray& name : names)
            name = name.trimmed();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (QList<QByteArray>{"AWSALB=lb-1", "session=s-2"})) << cookies.constData();
    }
}

// HTTP header names ignore case. The completion has to hand back the tag of both parts, so success
// means the lower-case name was recognised.
TEST_F(MultiPartUpload, EtagIsFoundWhateverTheCaseOfItsName)
{
    m_peer.SetEtagHeaderName("etag");
    const UploadResult result = m_uploader.Upload(ConfigFor({Pattern(1500, 3)}));
    EXPECT_TRUE(result.success) << result.errorMessage.toStdString();
}

TEST_F(MultiPartUpload, NotFoundEndsAtOnceWithoutRetry)
{
    // Fails the second of three parts, bytes 1000 to 2000; the other requests return false here
    // and are answered normally.
    m_peer.SetFault([](const QByteArray& path, int, LoopbackWebServer::Response& answer) {
        if (path != "PUT /store/0/2")
            return false;
        answer.status = 404;
        return true;
    });
    const UploadResult result = m_uploader.Upload(ConfigFor({Pattern(2500, 4)}));
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.errorMessage.startsWith(QStringLiteral("Fail at chunk PUT upload\nHTTP Status Code: 404\n")))
        << result.errorMessage.toStdString();
    // The attempts line belongs to an upload that used up its tries. A 404 is final on the first
    // answer, so neither that line nor a retry may appear.
    EXPECT_FALSE(result.errorMessage.contains(QStringLiteral("Number of attempts expired")));
    EXPECT_EQ(m_retries, 0);
    EXPECT_TRUE(LogLinesStartingWith(QStringLiteral("Trying PUT chunk")).isEmpty());
}

TEST_F(MultiPartUpload, APartFailingSevenTimesEndsWithTheAttemptsLine)
{
    m_peer.SetFault([](const QByteArray& path, int, LoopbackWebServer::Response& answer) {
        if (path != "PUT /store/0/1")
            return false;
        answer.status = 500;
        return true;
    });
    const UploadResult result = m_uploader.Upload(ConfigFor({Pattern(900, 5)}));
    EXPECT_FALSE(result.success);
    // The line is logged for each failed attempt, the last one included, whereas the retry
    // callback runs when another attempt follows: seven lines, six retries.
    EXPECT_EQ(LogLinesStartingWith(QStringLiteral("Trying PUT chunk. Current Attempt: ")),
              (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_TRUE(result.errorMessage.startsWith(QStringLiteral("Fail at chunk PUT upload\nHTTP Status Code: 500\n")));
    EXPECT_TRUE(result.errorMessage.endsWith(QStringLiteral("Number of attempts expired\n")));
    // The failing address carried a signature, which must not reach text shown to a user.
    EXPECT_FALSE(result.errorMessage.contains(QStringLiteral("secret-")));
    EXPECT_EQ(m_retries, 6);
}

// Covers a passing failure at each stage of one upload: the create fails once, the completion
// twice and the second part loses its connection once. The create and completion failures alone
// make 3 retries; the dropped part adds a fourth if the uploader gets to see it.
TEST_F(MultiPartUpload, InitialAndCompleteFailuresAreRetriedThenSucceed)
{
    m_peer.SetFault([](const QByteArray& path, int send, LoopbackWebServer::Response& answer) {
        if (path == "POST /api/files" && send == 1) {
            answer.status = 503;
            return true;
        }
        if (path == "POST /api/files/multipart-complete" && send <= 2) {
            answer.status = 502;
            return true;
        }
        if (path == "PUT /store/0/2" && send == 1) {
            answer.body = QByteArray(5000, 'x');
            // The answer breaks off after 30 bytes although its body alone has 5000, so the client
            // never gets a whole reply.
            answer.closeAfterBytes = 30; // a dropped connection
            return true;
        }
        return false;
    });
    const QByteArray file = Pattern(2999, 6);
    const UploadResult result = m_uploader.Upload(ConfigFor({file}));
    ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
    // 2999 bytes make parts of 1000, 1000 and 999; equality shows that the resent part was neither
    // lost nor added twice.
    EXPECT_EQ(m_peer.Object(QStringLiteral("key-0")), file);
    EXPECT_EQ(LogLinesStartingWith(QStringLiteral("Trying request to initial upload. Current Attempt: ")), QStringList{"1"});
    EXPECT_EQ(LogLinesStartingWith(QStringLiteral("Trying multipart complete request. Current Attempt: ")),
              (QStringList{"1", "2"}));
    // Qt itself resends a request whose connection drops before any answer.
    EXPECT_GE(m_retries, 3);
}

// Both codes lie in the 2xx range, so a check for "any success" would accept them although the
// reply holds no upload addresses. The peer's normal answer to a create is 201.
TEST_F(MultiPartUpload, OtherSuccessCodesFail)
{
    for (int status : {202, 204}) {
        m_peer.SetFault([status](const QByteArray& path, int, LoopbackWebServer::Response& answer) {
            if (path != "POST /api/files")
                return false;
            answer.status = status;
            answer.body.clear();
            return true;
        });
        m_uploader.SetRetryDelayUnit(1);
        const UploadResult result = m_uploader.Upload(ConfigFor({Pattern(10, 7)}));
        EXPECT_FALSE(result.success);
        EXPECT_TRUE(result.errorMessage.contains(QStringLiteral("HTTP Status Code: %1\n").arg(status)))
            << result.errorMessage.toStdString();
    }
}

TEST_F(MultiPartUpload, AnEndBytePastTheFileIsRefusedWithTheFileIndex)
{
    // The excess hits the last part of the last file: 1000-1200 becomes 1000-1201 for a file of
    // 1200 bytes. The index in the message counts from 0, so the second file is 1.
    m_peer.SetEndByteExcess(1);
    const UploadResult result = m_uploader.Upload(ConfigFor({Pattern(1000, 8), Pattern(1200, 9)}));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.errorMessage, QStringLiteral("Server returned invalid byte range for file: 1"));
}

TEST_F(MultiPartUpload, WrongFileCountAndNonJsonRepliesFail)
{
    UploadConfig config = ConfigFor({Pattern(10, 1), Pattern(10, 2)});
    // The peer builds its reply from this body, so it describes one file while the configuration
    // still holds two providers. Going on would pair files with the wrong addresses or with none.
    config.jsonBody = QStringLiteral("{\"sizes\":[10]}");
    EXPECT_EQ(m_uploader.Upload(config).errorMessage,
              QStringLiteral("Response file count mismatch: response has 1 file(s), expected 2"));

    m_peer.SetFault([](const QByteArray& path, int, LoopbackWebServer::Response& answer) {
        if (path != "POST /api/files")
            return false;
        // The content type decides here: a body of "{}" sent as plain text is reported like an
        // empty one.
        answer.contentType = "text/plain";
        answer.body = "{}";
        return true;
    });
    EXPECT_EQ(m_uploader.Upload(ConfigFor({Pattern(10, 1)})).errorMessage,
              QStringLiteral("Initial POST failed: empty response body"));
}

// Signed part addresses come in the initial reply. Qt performs a PUT on a
// "file:" address by writing the local file.
TEST_F(MultiPartUpload, PartAddressesThatAreNotHttpsEndTheUploadBeforeAnyPart)
{
    velmoratest::TempDir dir;
    const QString victim = QString::fromStdString(dir.File("photo.jpg"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's photo");
    }
    // A local file, plain HTTP to another host, another scheme and an empty address. The HTTP one
    // also carries a signature, for the log check at the end.
    const QString refused[] = {
        QUrl::fromLocalFile(victim).toString(),
        QStringLiteral("http://example.org/u?X-Signature=secret"),
        QStringLiteral("ftp://h/u"),
        QString(),
    };
    for (const QString& link : refused) {
        m_peer.SetFault([link](const QByteArray& path, int, LoopbackWebServer::Response& answer) {
            if (path != "POST /api/files")
                return false;
            answer.contentType = "application/vnd.api+json";
            // The rest of the reply fits the upload: one file with one part, 0 to 10, for a file
            // of 10 bytes. The address is thus the one thing left to refuse.
            answer.body = "{\"data\":{\"id\":\"r\",\"attributes\":{\"files\":[{\"Bucket\":\"b\",\"Key\":\"k\","
                          "\"UploadId\":\"u\",\"MultipartUpload\":[{\"ContentLength\":10,\"PartNumber\":1,"
                          "\"startByte\":0,\"endByte\":10,\"signedUrl\":\"" + link.toUtf8() + "\"}]}]}}}";
            return true;
        });
        const UploadResult result = m_uploader.Upload(ConfigFor({Pattern(10, 1)}));
        EXPECT_FALSE(result.success) << link.toStdString();
        EXPECT_EQ(result.errorMessage, QStringLiteral("Server returned invalid upload address for file: 0"));
    }
    // Checked over the requests of the four rounds together: the refusal has to come before a part
    // is sent.
    for (const auto& request : m_peer.Server().Requests())
        EXPECT_NE(request.method, QByteArray("PUT"));
    // The local file must still hold its first content; a PUT carried out on its address would
    // have replaced it with the ten bytes of the upload.
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the user's photo"));
    QMutexLocker lock(&m_mutex);
    EXPECT_FALSE(m_log.join(QLatin1Char('\n')).contains(QLatin1String("secret")));
}

// Both POSTs carry the login token: a multi-part host that could be read on
// the way gets no request.
TEST_F(MultiPartUpload, AHostThatIsNotHttpsIsRefusedByTheConfigurationCheck)
{
    // The empty string stands for a host that is not configured; it is refused with the same
    // message as the wrong schemes.
    for (const char* host : {"http://files.example.org/", "file:///tmp/", "ftp://h/", ""}) {
        CloudEndpoints endpoints = CloudEndpoints::Current();
        endpoints.multipartHost = QString::fromLatin1(host);
        CloudEndpoints::Install(endpoints);
        const UploadResult result = m_uploader.Upload(ConfigFor({Pattern(10, 1)}));
        EXPECT_FALSE(result.success) << host;
        EXPECT_EQ(result.errorMessage, QStringLiteral("Multipart host is not a trusted address")) << host;
    }
    // The refusal comes ahead of the create request, so the peer, which is still running, has seen
    // nothing from the four uploads.
    EXPECT_TRUE(m_peer.Server().Requests().empty());
    // https, and http to this machine (the peer here), are used.
    CloudEndpoints endpoints = CloudEndpoints::Current();
    // The check is called directly because a real Upload would try to reach this host. An empty
    // message means the configuration is accepted.
    endpoints.multipartHost = QStringLiteral("https://files.example.org/");
    CloudEndpoints::Install(endpoints);
    EXPECT_TRUE(multipart::internal::MultiPartUploaderPrivate::CheckConfig(ConfigFor({Pattern(10, 1)})).isEmpty());
}

// Cancels in two states: with the part requests unanswered, and with the parts failed and waiting
// for their next attempt. The same uploader serves both rounds, so the second also shows that a
// cancel does not carry over to the next Upload.
TEST_F(MultiPartUpload, CancelWhilePartsStallOrWaitEndsCancelled)
{
    for (bool stall : {true, false}) {
        m_peer.SetFault([stall](const QByteArray& path, int, LoopbackWebServer::Response& answer) {
            if (!path.startsWith("PUT "))
                return false;
            if (stall)
                answer.never = true;
            else
                answer.status = 500;
            return true;
        });
        // With a unit this long the retry wait cannot run out during the test, so an Upload that
        // returns promptly was woken by the cancel.
        m_uploader.SetRetryDelayUnit(stall ? 1 : 60000); // the parts wait out a long delay
        std::atomic<bool> sawPart{false};
        // In the stalled round no part fails and no retry is reported, so the "File " log line has
        // to give the signal there.
        m_uploader.SetRetryCallback([&]() { sawPart = true; });
        m_uploader.SetLogCallback([&](const QString& line) {
            if (line.startsWith(QStringLiteral("File ")))
                sawPart = true;
        });
        // Upload blocks the test's thread until it ends, so the cancel has to come from another
        // one.
        std::thread canceller([&]() {
            while (!sawPart)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // The signal can come before the first part is sent; the extra wait gives the parts
            // time to stall or to fail.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            m_uploader.Cancel();
        });
        const UploadResult result = m_uploader.Upload(ConfigFor({Pattern(3000, 1)}));
        // Joined within the round, since the thread uses sawPart, which ends with it.
        canceller.join();
        EXPECT_TRUE(result.cancelled) << stall;
        EXPECT_FALSE(result.success);
        // A cancel is no error: the flag tells it, and the message stays empty.
        EXPECT_TRUE(result.errorMessage.isEmpty());
        // The resource the initial request created: the caller removes it.
        EXPECT_EQ(result.uploadId, QStringLiteral("resource-1")) << stall;
    }
}

TEST_F(MultiPartUpload, ASecondConcurrentUploadIsRefused)
{
    m_peer.SetFault([](const QByteArray& path, int, LoopbackWebServer::Response& answer) {
        // Part requests are never answered, which keeps the first upload running until it is
        // cancelled.
        answer.never = path.startsWith("PUT ");
        return answer.never;
    });
    std::atomic<bool> started{false};
    // The first log line shows that the first Upload is under way; a second call made earlier
    // could win and become the running one.
    m_uploader.SetLogCallback([&](const QString&) { started = true; });
    UploadResult second;
    std::thread other([&]() {
        while (!started)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        second = m_uploader.Upload(ConfigFor({Pattern(10, 1)}));
        // Without this the first upload would wait for its part forever. It comes after the second
        // call has returned, so that call met a running upload.
        m_uploader.Cancel();
    });
    const UploadResult first = m_uploader.Upload(ConfigFor({Pattern(10, 1)}));
    // The join also makes second readable here, as the other thread writes it.
    other.join();
    EXPECT_TRUE(first.cancelled);
    EXPECT_EQ(second.errorMessage, QStringLiteral("Another upload is already running"));
}

// The cloud peer's own store: HTTPS, the cloud's 5 MiB parts.
TEST(MultiPartUploadToCloudPeer, StoresFilesInFiveMebibyteParts)
{
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    velmoratest::CloudPeer peer;
    ASSERT_TRUE(peer.Start());
    peer.Install();
    // 12 MiB and 7 bytes split into 5 MiB, 5 MiB and 2 MiB + 7; exactly 5 MiB stays one part, with
    // no empty second one.
    const QVector<QByteArray> files{Pattern((12 << 20) + 7, 1), Pattern(5 << 20, 2)}; // 3 + 1 parts
    MultiPartUploader uploader;
    int total = 0;
    uploader.SetProgressCallback([&](int, int all, double) { total = all; });
    const UploadResult result = uploader.Upload(ConfigFor(files));
    ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
    // Four parts and two completions, the same units as with the small parts.
    EXPECT_EQ(total, 6);
    EXPECT_EQ(peer.MultiPart().Complaints(), QStringList());
    for (int f = 0; f < files.size(); ++f) {
        EXPECT_EQ(QCryptographicHash::hash(peer.MultiPart().Object(QStringLiteral("key-%1").arg(f)), QCryptographicHash::Sha256),
                  QCryptographicHash::hash(files[f], QCryptographicHash::Sha256));
    }
    // Four PUTs for four parts: none was sent twice.
    EXPECT_EQ(peer.RequestsTo("PUT", "/multipart/store/").size(), 4u);
}

} // namespace
