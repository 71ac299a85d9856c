/*
 * Drives the uploader against a local web server and checks the requests it sent, the status it
 * reported and the lines it logged. A test opens a storage session or scripts answers for a path,
 * runs a simple or resumable upload, and reads the recorded requests back through Puts. Blocking
 * calls return a finished reply; the asynchronous ones are followed through Outcome, whose counts
 * change when the signals reach the test thread. The backoff scale, the log and the error reporter
 * are shared by the whole process, so tests must set or drain them before use.
 */
#include "Sources/Utils/GoogleCloudApi/Uploader.h"

#include "Module/Cloud/Common/BackoffClock.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Raven/Raven.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/Module/Cloud/Common/Uploads/WaitUntil.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/TempDir.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using googleCloudApi::Uploader;
using googleCloudApi::UploadReply;
using velmoratest::CloudPeer;
using velmoratest::LoopbackWebServer;
using velmoratest::StoragePeer;
using velmoratest::WaitUntil;

namespace {

// The i / 251 term breaks the 256-byte period of the first one: byte 0 is 0, but byte 256 is 1. A
// chunk sent from a wrong offset therefore changes the hash. The arithmetic is unsigned because
// 26214401 * 167 exceeds 32 bits; wrapping leaves the low byte correct.
QByteArray Payload(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((quint32(i) * 167u + quint32(i) / 251u) & 0xFFu);
    return bytes;
}

QByteArray Sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Builds one scripted answer. The header lines are sent as given, which is how a test adds a Range
// to a 308.
LoopbackWebServer::Response Answer(int status, const QList<QByteArray>& headerLines = {})
{
    LoopbackWebServer::Response response;
    response.status = status;
    response.body = status == 200 ? QByteArray("{\"name\":\"scripted\"}") : QByteArray("failure");
    response.headerLines = headerLines;
    return response;
}

// The nominal pauses the uploader logged, in order.
std::vector<qint64> LoggedPauses(const QStringList& lines)
{
    std::vector<qint64> pauses;
    // The pattern is tied to the end of the line and captures only the number; lines that do not
    // match are skipped.
    static const QRegularExpression pattern(QStringLiteral("Waiting before the next attempt \\(ms\\): (\\d+)$"));
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = pattern.match(line);
        if (match.hasMatch())
            pauses.push_back(match.captured(1).toLongLong());
    }
    return pauses;
}

// Counts the reply's finishing signals, delivered to this thread.
struct Outcome
{
    int finished = 0;
    int errors = 0;
    // Status of the latest signal of either kind.
    VexaNetworkStatus last;

    // Passing a context object makes a signal raised on a worker wait in the queue of the
    // context's thread, so the plain counters need no lock but change only once that thread
    // handles its events. The lambdas capture this, so an Outcome must stay at its address while
    // connected.
    void Watch(const std::shared_ptr<UploadReply>& reply, QObject* context)
    {
        QObject::connect(reply.get(), &UploadReply::UploadFinished, context, [this](VexaNetworkStatus status) {
            ++finished;
            last = status;
        });
        QObject::connect(reply.get(), &UploadReply::UploadError, context, [this](VexaNetworkStatus status) {
            ++errors;
            last = status;
        });
    }
};

// Holds a worker at its first log line until the test opens the gate.
std::mutex g_gateMutex;
// Serves both directions: the worker announces that it is held, the test that the gate is open.
// The flags below are guarded by g_gateMutex.
std::condition_variable g_gateChanged;
// The listener blocks only while this is set. The test that registers it does not remove it, so
// later workers must find it cleared.
bool g_gateArmed = false;
// Set by the worker when it has reached the gate.
bool g_gateHeld = false;
// Set by the test to let the worker go on.
bool g_gateOpen = false;

// Blocks the thread that logs the line, so the worker stops at a known place. Other log lines
// return before the mutex is touched.
void GateListener(const QString& text, bool)
{
    if (!text.startsWith(QStringLiteral("SimpleUploadImpl thread is running")))
        return;
    std::unique_lock<std::mutex> lock(g_gateMutex);
    if (!g_gateArmed)
        return;
    g_gateHeld = true;
    g_gateChanged.notify_all();
    // Waiting releases the mutex, so that the test can take it to open the gate. The predicate
    // covers spurious wake-ups and a gate that is already open.
    g_gateChanged.wait(lock, [] { return g_gateOpen; });
}

// Each test gets a new fixture object and with it a new peer, so recorded requests and session
// numbers start afresh.
class UploaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a server.
        ASSERT_TRUE(m_peer.Start());
        // The scale shortens the real waiting only; the logged pauses keep their nominal values,
        // such as 2300 ms. TearDown restores 1.0 for the tests that follow.
        network::BackoffClock::SetScale(0.0005);
        // The result is dropped on purpose: this drains lines left by earlier tests.
        velmoratest::TakeLogLines();
    }
    void TearDown() override { network::BackoffClock::SetScale(1.0); }

    // Scripts the answers to PUT requests on a path and returns its address with a signature in
    // the query, which tests then look for in logs and reports. Once the list is used up its last
    // answer repeats, so a single 500 fails every attempt.
    QString Scripted(const QByteArray& path, const std::vector<LoopbackWebServer::Response>& answers)
    {
        m_peer.Server().Script("PUT", path, answers);
        return m_peer.Server().Url(QString::fromLatin1(path)) + QStringLiteral("?X-Goog-Signature=secret-token");
    }
    std::vector<LoopbackWebServer::Request> Puts(const QByteArray& prefix) const
    {
        // Matches by the start of the path, so "/upload/" covers both simple and resumable
        // uploads.
        return m_peer.RequestsTo("PUT", prefix);
    }

    CloudPeer m_peer;
    // Belongs to the test thread, which makes it the context for receiving signals there.
    QObject m_context;
};

TEST_F(UploaderTest, ResumableUploadCutsTwentyFiveMebibyteChunks)
{
    // 26214400 is 25 * 1024 * 1024, exactly one full chunk. One byte more needs a second chunk
    // that holds just that byte.
    for (const int size : {26214400, 26214401}) {
        const QByteArray data = Payload(size);
        const QString name = QStringLiteral("chunks-%1").arg(size);
        const QString uri = m_peer.OpenStorageSession(name);
        Uploader uploader;
        const std::shared_ptr<UploadReply> reply = uploader.ResumableUpload(uri, &data, 5, false);
        ASSERT_TRUE(reply->IsFinished());
        EXPECT_TRUE(reply->GetStatus().IsOk()) << reply->GetStatus().ToString().toStdString();
        EXPECT_EQ(m_peer.Storage().StoredSha256(name), Sha256(data));
    }
    const auto requests = Puts("/upload/resumable/");
    // One request for the first size and two for the second. Both ends of a content range are
    // inclusive, so 26214400-26214400 is a single byte.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].headers.value("content-range"), "bytes 0-26214399/26214400");
    EXPECT_EQ(requests[1].headers.value("content-range"), "bytes 0-26214399/26214401");
    EXPECT_EQ(requests[2].headers.value("content-range"), "bytes 26214400-26214400/26214401");
    EXPECT_EQ(requests[2].headers.value("content-length"), "1");
}

TEST_F(UploaderTest, ACommittedRangeOrAStatusQueryDecidesTheNextChunk)
{
    const QByteArray data = Payload(5000);
    // 308 with Range 0-99: the next chunk starts at 100.
    const QString withRange = m_peer.OpenStorageSession(QStringLiteral("range"), {StoragePeer::Prefix(100)});
    // 308 without Range: a status query first.
    const QString withoutRange =
        m_peer.OpenStorageSession(QStringLiteral("norange"), {StoragePeer::Prefix(100, QByteArray())});
    Uploader uploader;
    EXPECT_TRUE(uploader.ResumableUpload(withRange, &data, 5, false)->GetStatus().IsOk());
    EXPECT_TRUE(uploader.ResumableUpload(withoutRange, &data, 5, false)->GetStatus().IsOk());

    const auto first = Puts("/upload/resumable/1");
    // The whole buffer is sent first, then the rest from byte 100.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].headers.value("content-range"), "bytes 100-4999/5000");
    const auto second = Puts("/upload/resumable/2");
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[1].headers.value("content-range"), "bytes */5000");
    EXPECT_EQ(second[1].headers.value("content-length"), "0");
    EXPECT_EQ(second[2].headers.value("content-range"), "bytes 100-4999/5000");
    // The hash shows that the resumed part was joined at the right byte.
    EXPECT_EQ(m_peer.Storage().StoredSha256(QStringLiteral("norange")), Sha256(data));
}

TEST_F(UploaderTest, AStatusQueryWithoutRangeRestartsFromTheFirstByte)
{
    const QByteArray data = Payload(300);
    // The data gets a 500, the status query a 308 that names no stored bytes, and the second
    // sending of the data a 200.
    const QString uri = Scripted("/restart", {Answer(500), Answer(308), Answer(200)});
    Uploader uploader;
    EXPECT_TRUE(uploader.ResumableUpload(uri, &data, 5, false)->GetStatus().IsOk());
    const auto requests = Puts("/restart");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].headers.value("content-range"), "bytes */300");
    EXPECT_EQ(requests[2].headers.value("content-range"), "bytes 0-299/300");
}

TEST_F(UploaderTest, AllBytesCommittedWithoutAStoredAnswerIsAskedOnceMore)
{
    const QByteArray data = Payload(100);
    // The end of the range is inclusive: 0-99 means that all 100 bytes are stored.
    const QList<QByteArray> all = {"Range: bytes=0-99"};
    Uploader uploader;
    // The 308 leaves nothing to send, yet the upload is not confirmed. The status query then gets
    // the 200 that completes it.
    const auto stored = uploader.ResumableUpload(Scripted("/confirmed", {Answer(308, all), Answer(200)}), &data, 5, false);
    EXPECT_TRUE(stored->GetStatus().IsOk());
    EXPECT_EQ(stored->GetStatus().HttpCode(), 200);

    // Here the status query gets the same 308 again. The upload must fail after these two requests
    // and not go on asking.
    const auto unconfirmed = uploader.ResumableUpload(Scripted("/unconfirmed", {Answer(308, all)}), &data, 5, false);
    EXPECT_FALSE(unconfirmed->GetStatus().IsOk());
    EXPECT_EQ(Puts("/unconfirmed").size(), 2u);
    EXPECT_EQ(Puts("/unconfirmed")[1].headers.value("content-range"), "bytes */100");
}

TEST_F(UploaderTest, ALowerCaseRangeAndFailingChunksEndTheUpload)
{
    const QByteArray data = Payload(2000);
    // This session names its stored range with a lower-case "range", at first and in all later
    // answers.
    const QString lower = m_peer.OpenStorageSession(
        QStringLiteral("lower"), {StoragePeer::Prefix(100, "range"), StoragePeer::Sticky(StoragePeer::LowerCaseRange())});
    // Only requests that carry data fail here, so status queries still work between the attempts.
    const QString failing = m_peer.OpenStorageSession(
        QStringLiteral("failing"), {StoragePeer::Sticky(StoragePeer::ChunksOnly(StoragePeer::Answer(503)))});
    Uploader uploader;
    const auto lowerReply = uploader.ResumableUpload(lower, &data, 5, false);
    EXPECT_FALSE(lowerReply->GetStatus().IsOk());
    // The exact number of requests is left open; the bound only shows that the upload does not go
    // on forever.
    EXPECT_LE(Puts("/upload/resumable/1").size(), 20u);

    const auto failingReply = uploader.ResumableUpload(failing, &data, 5, false);
    EXPECT_FALSE(failingReply->GetStatus().IsOk());
    EXPECT_EQ(failingReply->GetStatus().HttpCode(), 503);
    int chunks = 0;
    for (const auto& request : Puts("/upload/resumable/2"))
        chunks += request.headers.value("content-range").startsWith("bytes */") ? 0 : 1;
    EXPECT_EQ(chunks, 6);
    const std::vector<qint64> pauses = LoggedPauses(velmoratest::TakeLogLines());
    // Pause n is 1000 * 2^n + 300 ms: 2000 + 300 for the first, 64000 + 300 for the sixth. The log
    // covers both uploads, so the lower-case one must not add pauses of its own.
    EXPECT_EQ(pauses, (std::vector<qint64>{2300, 4300, 8300, 16300, 32300, 64300}));
}

TEST_F(UploaderTest, SimpleUploadRetriesServerErrorsFiveTimesAndReportsEachOne)
{
    // The error reporter is a singleton that outlives this test, so it is pointed at the peer here
    // and initialised anew at the end.
    ASSERT_TRUE(Raven::Instance()->Initialize(m_peer.ErrorReportDsn()));
    m_peer.ScriptErrorReports({CloudPeer::Json(200, "{\"id\":\"e\"}")});
    // The buffer is passed by address and declared before the uploader, so it is destroyed after
    // it.
    const QByteArray data = Payload(700);
    const QString uri = Scripted("/simple-500", {Answer(500)});

    Uploader uploader;
    const std::shared_ptr<UploadReply> reply = uploader.SimpleUploadAsync(uri, &data, 0, false);
    Outcome outcome;
    outcome.Watch(reply, &m_context);
    ASSERT_TRUE(WaitUntil([&] { return outcome.errors + outcome.finished > 0; }));
    uploader.WaitForThreads();

    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(outcome.finished, 0);
    EXPECT_EQ(reply->GetStatus().HttpCode(), 500);
    EXPECT_EQ(Puts("/simple-500").size(), 5u);
    const QStringList lines = velmoratest::TakeLogLines();
    // There are as many pauses as requests: a pause follows the fifth failure too, before the
    // upload gives up.
    EXPECT_EQ(LoggedPauses(lines), (std::vector<qint64>{2300, 4300, 8300, 16300, 32300}));
    EXPECT_TRUE(lines.contains(QStringLiteral("SimpleUploadImpl thread: failed")));

    // Reports are sent in the background and may arrive after the upload has ended. The exact
    // count is checked only after this wait.
    ASSERT_TRUE(WaitUntil([&] { return m_peer.RequestsTo("POST", "/api/7/store/").size() >= 5; }));
    const auto events = m_peer.RequestsTo("POST", "/api/7/store/");
    ASSERT_EQ(events.size(), 5u);
    std::vector<int> attempts; // events may travel side by side and arrive in any order
    for (size_t i = 0; i < events.size(); ++i) {
        const QJsonObject event = QJsonDocument::fromJson(events[i].body).object();
        const QJsonObject extra = event.value(QStringLiteral("extra")).toObject();
        // The text may be in "message" or inside "logentry"; either form is accepted.
        EXPECT_EQ(event.value(QStringLiteral("message")).toString().isEmpty()
                      ? event.value(QStringLiteral("logentry")).toObject().value(QStringLiteral("message")).toString()
                      : event.value(QStringLiteral("message")).toString(),
                  QStringLiteral("Simple upload: Server error"));
        EXPECT_EQ(event.value(QStringLiteral("level")).toString(), QStringLiteral("warning"));
        attempts.push_back(extra.value(QStringLiteral("AttemptNumber")).toInt());
        EXPECT_EQ(extra.value(QStringLiteral("ErrorCode")).toInt(), 500);
        EXPECT_EQ(extra.value(QStringLiteral("BufferSize")).toInt(), 700);
        // The reported address must end at the path. The query holds the signature and must not
        // reach the report.
        EXPECT_EQ(extra.value(QStringLiteral("UploadUri")).toString(), m_peer.Server().Url(QStringLiteral("/simple-500")));
        EXPECT_FALSE(events[i].body.contains("secret-token"));
    }
    std::sort(attempts.begin(), attempts.end());
    EXPECT_EQ(attempts, (std::vector<int>{1, 2, 3, 4, 5}));
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("secret-token"))) << line.toStdString();
    // Otherwise the reporter would keep the address of a peer that ends with this test.
    Raven::Instance()->Initialize(QString());
}

TEST_F(UploaderTest, SimpleUploadEndsAtOnceOnAClientErrorOrARedirect)
{
    const QByteArray data = Payload(10);
    Uploader uploader;
    const auto refused = uploader.SimpleUpload(Scripted("/simple-400", {Answer(400)}), &data, 0, false);
    EXPECT_FALSE(refused->GetStatus().IsOk());
    // A client error is final, so one request is all there may be.
    EXPECT_EQ(Puts("/simple-400").size(), 1u);
    const QStringList lines = velmoratest::TakeLogLines();
    bool logged = false;
    // The entry is a single log line with line breaks inside. Only its start and the code are
    // compared, so the text between them may vary.
    for (const QString& line : lines)
        logged = logged || (line.startsWith(QStringLiteral("Simple upload failed: Possible client error\nAttempt number: 1\n"))
                            && line.contains(QStringLiteral("Http code: 400 \n")));
    EXPECT_TRUE(logged);

    // The final status is still 307 and the path was asked once, so the redirect is reported as a
    // failure and not followed.
    LoopbackWebServer::Response moved = Answer(307);
    moved.location = "/elsewhere";
    const auto redirected = uploader.SimpleUpload(Scripted("/simple-307", {moved}), &data, 0, false);
    EXPECT_FALSE(redirected->GetStatus().IsOk());
    EXPECT_EQ(redirected->GetStatus().HttpCode(), 307);
    EXPECT_EQ(Puts("/simple-307").size(), 1u);
}

TEST_F(UploaderTest, SimpleUploadHeadersFollowTheContentKindAndVisibility)
{
    const QByteArray data = Payload(4096);
    // Content-MD5 carries the 16 raw digest bytes in base64, not the hexadecimal form used for the
    // SHA-256 comparisons.
    const QByteArray md5 = QCryptographicHash::hash(data, QCryptographicHash::Md5).toBase64();
    struct Case
    {
        int kind;
        bool isPublic;
        QByteArray contentType; // empty: none
    };
    // The kind alone selects the content type. Kinds 1 and 5 and the unknown 42 send none, and the
    // upload must succeed all the same.
    const std::vector<Case> cases = {
        {0, false, "image/jpeg"},
        {1, false, ""},
        {2, true, "image/vnd.orbiquant"},
        {3, false, "text/plain"},
        {4, false, "image/vnd.orbiquant+masks"},
        {5, true, ""},
        {6, false, "image/vnd.orbiquant+ar-color"},
        {7, false, "image/vnd.orbiquant+ar-masks"},
        {42, false, ""},
    };
    Uploader uploader;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("kind-%1").arg(c.kind);
        const auto reply = uploader.SimpleUpload(m_peer.SimpleStorageUri(name), &data, c.kind, c.isPublic);
        EXPECT_TRUE(reply->GetStatus().IsOk()) << c.kind;
        EXPECT_EQ(m_peer.Storage().StoredSha256(name), Sha256(data)) << c.kind;
        const auto requests = Puts("/upload/simple/" + name.toLatin1());
        ASSERT_EQ(requests.size(), 1u) << c.kind;
        const auto& headers = requests[0].headers;
        // value() gives an empty array for a missing header as well, so contains is needed to tell
        // a missing header from an empty one.
        EXPECT_EQ(headers.contains("content-type"), !c.contentType.isEmpty()) << c.kind;
        EXPECT_EQ(headers.value("content-type"), c.contentType) << c.kind;
        EXPECT_EQ(headers.value("content-md5"), md5) << c.kind;
        EXPECT_EQ(headers.value("content-length"), "4096") << c.kind;
        // Only public uploads carry these two headers. The cache time of 31536000 seconds is 365
        // days.
        EXPECT_EQ(headers.value("x-goog-acl"), c.isPublic ? QByteArray("public-read") : QByteArray()) << c.kind;
        EXPECT_EQ(headers.value("cache-control"), c.isPublic ? QByteArray("public,max-age=31536000") : QByteArray())
            << c.kind;
        EXPECT_FALSE(headers.contains("authorization")) << c.kind;
    }
}

TEST_F(UploaderTest, ACancelBeforeTheFirstRequestSendsNothing)
{
    LogHub::AddLogListener(&GateListener);
    {
        // The flags are reset before the upload starts. If the gate were armed later, the worker
        // could already have passed its first line and the wait for g_gateHeld would never end.
        std::lock_guard<std::mutex> lock(g_gateMutex);
        g_gateArmed = true;
        g_gateHeld = g_gateOpen = false;
    }
    const QByteArray data = Payload(64);
    Uploader uploader;
    const std::shared_ptr<UploadReply> reply = uploader.SimpleUploadAsync(m_peer.SimpleStorageUri(QStringLiteral("c")), &data, 0, false);
    {
        std::unique_lock<std::mutex> lock(g_gateMutex);
        // Once the worker stands at the gate, it is certain that the cancel comes before its first
        // request.
        g_gateChanged.wait(lock, [] { return g_gateHeld; });
    }
    // Opens the gate once the flag is set: Cancel blocks until the worker ends.
    std::thread opener([&] {
        // Opening the gate before the flag is set would let the worker send its request. This
        // needs a second thread, as the test thread is inside Cancel.
        while (!uploader.IsCancelled())
            std::this_thread::yield();
        std::lock_guard<std::mutex> lock(g_gateMutex);
        g_gateOpen = true;
        // Disarmed in the same locked step, so that workers started later run through.
        g_gateArmed = false;
        g_gateChanged.notify_all();
    });
    uploader.Cancel();
    opener.join();

    // No wait is needed: Cancel returns only after the worker has ended.
    ASSERT_TRUE(reply->IsFinished());
    EXPECT_FALSE(reply->GetStatus().IsOk());
    EXPECT_EQ(reply->GetStatus().Reason(), QStringLiteral("Uploading was cancelled"));
    // No answer was ever received, hence code 0.
    EXPECT_EQ(reply->GetStatus().HttpCode(), 0);
    EXPECT_TRUE(Puts("/upload/").empty());
    EXPECT_TRUE(velmoratest::TakeLogLines().contains(QStringLiteral("SimpleUploadImpl thread: cancelled")));
}

TEST_F(UploaderTest, AnEmptyBufferFailsWithoutARequest)
{
    const QByteArray empty;
    Uploader uploader;
    // Both ways of uploading must refuse the buffer themselves: the reply is finished and failed,
    // and the session sees no PUT.
    for (const bool resumable : {false, true}) {
        const QString uri = m_peer.OpenStorageSession(QStringLiteral("empty"));
        const auto reply = resumable ? uploader.ResumableUpload(uri, &empty, 5, false)
                                     : uploader.SimpleUpload(uri, &empty, 5, false);
        EXPECT_TRUE(reply->IsFinished());
        EXPECT_FALSE(reply->GetStatus().IsOk());
    }
    EXPECT_TRUE(Puts("/upload/").empty());
}

// The URI comes in a cloud reply; Qt performs a PUT on a "file:" address by
// writing the local file.
TEST_F(UploaderTest, AddressesThatAreNotHttpsAreRefusedWithoutARequest)
{
    velmoratest::TempDir dir;
    const QString victim = QString::fromStdString(dir.File("photo.jpg"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's photo");
    }
    // A local file, plain http, ftp and an empty address; each is tried with both kinds of upload.
    const QString refused[] = {
        QUrl::fromLocalFile(victim).toString(),
        QStringLiteral("http://example.org/u?X-Goog-Signature=secret-token"),
        QStringLiteral("ftp://h/u"),
        QString(),
    };
    const QByteArray data(5000, 'x');
    // Counting all requests, not only PUTs to one path, also catches a request of another kind.
    const size_t before = m_peer.Server().Requests().size();
    Uploader uploader;
    for (const QString& uri : refused) {
        for (const bool resumable : {false, true}) {
            const auto reply = resumable ? uploader.ResumableUpload(uri, &data, 5, false)
                                         : uploader.SimpleUpload(uri, &data, 5, false);
            EXPECT_TRUE(reply->IsFinished()) << uri.toStdString();
            EXPECT_FALSE(reply->GetStatus().IsOk()) << uri.toStdString();
        }
    }
    EXPECT_EQ(m_peer.Server().Requests().size(), before);
    // Read back from disk, because a PUT to the file address would have replaced the content
    // without any request at the server.
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the user's photo"));
    for (const QString& line : velmoratest::TakeLogLines())
        EXPECT_FALSE(line.contains(QStringLiteral("secret-token"))) << line.toStdString();
}

TEST_F(UploaderTest, AsynchronousResumableUploadsRunSideBySide)
{
    // All buffers are created before the first upload starts. Growing the vector later would move
    // the elements whose addresses were handed out.
    std::vector<QByteArray> contents;
    // The sizes 100000, 100777 and 101554 differ, so mixed-up uploads would show in the hashes.
    for (int i = 0; i < 3; ++i)
        contents.push_back(Payload(100000 + i * 777));
    Uploader uploader;
    std::vector<std::shared_ptr<UploadReply>> replies;
    // Held by pointer because Watch captures the address of the Outcome, which must not move when
    // the vector grows.
    std::vector<std::unique_ptr<Outcome>> outcomes;
    for (int i = 0; i < 3; ++i) {
        // The sessions first keep only 1000, 2000 and 3000 bytes, so each upload has to resume at
        // a different place.
        const QString uri = m_peer.OpenStorageSession(QStringLiteral("async-%1").arg(i),
                                                      {StoragePeer::Prefix(1000 * (i + 1)), StoragePeer::Drop(5)});
        replies.push_back(uploader.ResumableUploadAsync(uri, &contents[i], 5, false));
        outcomes.push_back(std::make_unique<Outcome>());
        outcomes.back()->Watch(replies.back(), &m_context);
    }
    // The workers have ended after this, but their signals may still be queued for this thread.
    // The wait below lets them arrive.
    uploader.WaitForThreads();
    ASSERT_TRUE(WaitUntil([&] {
        for (const auto& outcome : outcomes)
            if (outcome->finished + outcome->errors == 0)
                return false;
        return true;
    }));
    for (int i = 0; i < 3; ++i) {
        // Exactly one finishing signal per upload, in spite of the interruptions.
        EXPECT_EQ(outcomes[i]->finished, 1) << i;
        EXPECT_EQ(outcomes[i]->errors, 0) << i;
        EXPECT_EQ(m_peer.Storage().StoredSha256(QStringLiteral("async-%1").arg(i)), Sha256(contents[i])) << i;
    }
    for (const QString& line : velmoratest::TakeLogLines())
        EXPECT_FALSE(line.contains(QStringLiteral("secret-token"))) << line.toStdString();
}

} // namespace
