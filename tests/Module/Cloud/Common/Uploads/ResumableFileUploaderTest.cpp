/*
 * Drives the single-file uploader against a loopback peer and compares its result codes, the
 * requests the peer recorded and the log. An upload first asks the session what it holds, using an
 * empty PUT, then sends the rest from the offset in the answer; after a failed attempt it backs
 * off and asks again. The fixture speeds up back-off through a process-wide scale, which TearDown
 * puts back so that later tests wait normally. The last two tests need no server: they check the
 * delay arithmetic and the parsing of the query answer directly.
 */
#include "Module/Cloud/Common/BackoffClock.h"
#include "Module/Cloud/Common/ResumableFileUploader.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/Module/Cloud/Common/Uploads/WaitUntil.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/TempDir.h"

#include <QCryptographicHash>
#include <QFile>
#include <QUrl>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using GoogleCloudAPI::ResumableFileUploader;
using GoogleCloudAPI::ResumableUploaderResult;
using GoogleCloudAPI::UploaderConfig;
using velmoratest::CloudPeer;
using velmoratest::LoopbackWebServer;

namespace {

// Status 200 alone gets a JSON body; other statuses are sent with an empty one, so headerLines
// carries whatever else the uploader has to read, such as the Range of a 308.
LoopbackWebServer::Response Answer(int status, const QList<QByteArray>& headerLines = {})
{
    LoopbackWebServer::Response response;
    response.status = status;
    response.body = status == 200 ? QByteArray("{\"name\":\"obj\"}") : QByteArray();
    response.headerLines = headerLines;
    return response;
}

// Deterministic content, so that a body sent from the wrong offset shows up in a comparison. The i
// / 7 term matters: i * 131 alone repeats every 256 bytes, and a shift by 256 would go unseen.
// With it the pattern repeats after 1792 bytes. Byte 7, for instance, is 7 * 131 + 1 = 918, which
// is 150 modulo 256.
QByteArray Payload(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((quint32(i) * 131u + quint32(i) / 7u) & 0xFFu);
    return bytes;
}

// The nominal delays the retry loop logged, in order.
std::vector<qint64> LoggedDelays()
{
    std::vector<qint64> delays;
    // Anchored at both ends, so a line with other text around the number is ignored. The number is
    // the delay before scaling, which is why tests can expect 32000 although the real wait is far
    // shorter.
    static const QRegularExpression pattern(QStringLiteral("^Attempt calculated timeout \\(ms\\): (\\d+)$"));
    for (const QString& line : velmoratest::TakeLogLines()) {
        const QRegularExpressionMatch match = pattern.match(line);
        if (match.hasMatch())
            delays.push_back(match.captured(1).toLongLong());
    }
    return delays;
}

class ResumableFileUploaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, while TearDown still runs and
        // resets the scale.
        ASSERT_TRUE(m_peer.Start());
        // A nominal wait of 32000 ms takes about 32 ms at this scale.
        network::BackoffClock::SetScale(0.001);
        // The result is dropped on purpose: lines left by an earlier test would otherwise be
        // counted by LoggedDelays.
        velmoratest::TakeLogLines();
    }
    void TearDown() override { network::BackoffClock::SetScale(1.0); }

    // A route answering from a script, for answers a real session never gives.
    QString Scripted(const QByteArray& path, const std::vector<LoopbackWebServer::Response>& answers)
    {
        // The path is registered without the query string, and Requests looks it up the same way.
        // When there are more requests than answers, the last answer has to repeat: the 503 test
        // scripts one answer and expects seven requests.
        m_peer.Server().Script("PUT", path, answers);
        return m_peer.Server().Url(QString::fromLatin1(path)) + QStringLiteral("?upload_id=secret-token");
    }
    std::vector<LoopbackWebServer::Request> Requests(const QByteArray& path) const
    {
        return m_peer.RequestsTo("PUT", path);
    }

    CloudPeer m_peer;
    // The tests show how the values act: the second is the number of retries after the first
    // attempt, the third caps the delay in ms, and the last selects exponential growth instead of
    // a fixed delay. The stall test lowers the first one to have a silent request given up sooner.
    UploaderConfig m_config{15000, 6, 32000, true};
};

TEST_F(ResumableFileUploaderTest, StoresTheFileInARealSessionAndReportsProgress)
{
    const QByteArray data = Payload(300000);
    const QString uri = m_peer.OpenStorageSession(QStringLiteral("plain.bin"));
    std::vector<double> fractions;
    GoogleCloudAPI::FileCallbacks callbacks;
    // Upload runs on the calling thread and gets a plain pointer, so the callbacks and the vector
    // they fill must live until it returns.
    callbacks.progress = [&](double fraction, void*) { fractions.push_back(fraction); };

    ResumableFileUploader uploader;
    const ResumableUploaderResult result = uploader.Upload(uri, data, m_config, &callbacks, nullptr);

    EXPECT_EQ(result.code, GoogleCloudAPI::kUploadDone);
    EXPECT_EQ(result.stage, GoogleCloudAPI::kStageData);
    ASSERT_TRUE(result.reply);
    EXPECT_EQ(result.reply->GetStatus().HttpCode(), 200);
    EXPECT_EQ(m_peer.Storage().StoredSha256(QStringLiteral("plain.bin")),
              QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
    ASSERT_FALSE(fractions.empty());
    EXPECT_DOUBLE_EQ(fractions.front(), 0.0);
    EXPECT_DOUBLE_EQ(fractions.back(), 1.0);

    const auto requests = Requests("/upload/resumable/");
    // One query and one data request. The range end is inclusive, hence 299999 for 300000 bytes.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].headers.value("content-range"), "bytes */*");
    EXPECT_EQ(requests[0].headers.value("content-length"), "0");
    EXPECT_EQ(requests[1].headers.value("content-range"), "bytes 0-299999/300000");
}

TEST_F(ResumableFileUploaderTest, TheQueryAnswerDecidesWhereTheDataStarts)
{
    struct Case
    {
        const char* name;
        std::vector<LoopbackWebServer::Response> answers;
        int expectedRequests;
        QByteArray dataRange; // empty: no data request
        int stage;
        int code;
    };
    const int n = 1000000;
    // Stage 1 is the query and 2 the data stage. A Range of 0-524287 means 524288 bytes are held,
    // so the data request starts at 524288 and carries the remaining 475712. When the Range
    // reaches or passes the end, the upload still enters stage 2 but has nothing to send, so one
    // request is expected. The failing cases also expect one request: none of them is retried.
    const std::vector<Case> cases = {
        {"already complete", {Answer(200)}, 1, "", 1, GoogleCloudAPI::kUploadDone},
        {"resume after 524287", {Answer(308, {"Range: bytes=0-524287"}), Answer(200)}, 2,
         "bytes 524288-999999/1000000", 2, GoogleCloudAPI::kUploadDone},
        {"no Range: whole file", {Answer(308), Answer(200)}, 2, "bytes 0-999999/1000000", 2,
         GoogleCloudAPI::kUploadDone},
        {"404 ends", {Answer(404)}, 1, "", 1, GoogleCloudAPI::kUploadOtherError},
        {"410 ends after one pass", {Answer(410)}, 1, "", 1, GoogleCloudAPI::kUploadTransferFailed},
        {"unreadable Range fails", {Answer(308, {"Range: bytes=0-x"})}, 1, "", 1,
         GoogleCloudAPI::kUploadTransferFailed},
        // The last request's reply was lost: the service holds every byte.
        {"Range covers every byte", {Answer(308, {"Range: bytes=0-999999"})}, 1, "", 2,
         GoogleCloudAPI::kUploadDone},
        {"Range past the end", {Answer(308, {"Range: bytes=0-2000000"})}, 1, "", 2, GoogleCloudAPI::kUploadDone},
    };
    const QByteArray data = Payload(n);
    int index = 0;
    for (const Case& c : cases) {
        // The peer keeps its scripts and recorded requests for the whole test, so each case needs
        // its own path to be counted separately.
        const QByteArray path = "/scripted/" + QByteArray::number(index++);
        const QString uri = Scripted(path, c.answers);
        ResumableFileUploader uploader;
        const ResumableUploaderResult result = uploader.Upload(uri, data, m_config, nullptr, nullptr);
        const auto requests = Requests(path);
        EXPECT_EQ(static_cast<int>(requests.size()), c.expectedRequests) << c.name;
        EXPECT_EQ(result.stage, c.stage) << c.name;
        EXPECT_EQ(result.code, c.code) << c.name;
        // The size check above is not fatal, so the index must be guarded here.
        if (!c.dataRange.isEmpty() && requests.size() >= 2) {
            EXPECT_EQ(requests[1].headers.value("content-range"), c.dataRange) << c.name;
            // Skips the six characters of "bytes " and reads up to the dash: in "bytes
            // 524288-999999/1000000" the dash is at index 12, so mid(6, 6) yields 524288.
            const qint64 offset = c.dataRange.mid(6, c.dataRange.indexOf('-') - 6).toLongLong();
            EXPECT_EQ(requests[1].body, data.mid(static_cast<int>(offset))) << c.name;
        }
    }
}

// The session address comes in a cloud reply. Qt performs a PUT on a
// "file:" address by writing the local file.
TEST_F(ResumableFileUploaderTest, SessionAddressesThatAreNotHttpsAreRefusedWithoutARequest)
{
    velmoratest::TempDir dir;
    const QString victim = QString::fromStdString(dir.File("photo.jpg"));
    {
        // Closed at the end of this block, so the text is on disk before any upload is tried.
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's photo");
    }
    // A local file, plain http, another scheme and an empty address. The first two carry a
    // signature in the query, which the log check at the end looks for.
    const QString refused[] = {
        QUrl::fromLocalFile(victim).toString() + QStringLiteral("?X-Signature=secret"),
        QStringLiteral("http://example.org/u?X-Signature=secret"),
        QStringLiteral("ftp://h/u"),
        QString(),
    };
    const size_t before = m_peer.Server().Requests().size();
    for (const QString& link : refused) {
        ResumableFileUploader uploader;
        const ResumableUploaderResult result = uploader.Upload(link, Payload(1000), m_config, nullptr, nullptr);
        EXPECT_EQ(result.code, GoogleCloudAPI::kUploadOtherError) << link.toStdString();
        EXPECT_FALSE(result.reply);
        // The status query can be called without Upload, so it has to refuse the address by
        // itself.
        EXPECT_EQ(uploader.QueryUploadStatus(link, m_config).first, GoogleCloudAPI::UploadStatusKind::Failed);
    }
    EXPECT_EQ(m_peer.Server().Requests().size(), before);
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the user's photo"));
    const QString log = velmoratest::TakeLogLines().join(QLatin1Char('\n'));
    // A refused address is logged up to its query string: enough to recognise it, without the
    // signature.
    EXPECT_TRUE(log.contains(QLatin1String("Refused upload address: http://example.org/u")));
    EXPECT_FALSE(log.contains(QLatin1String("secret")));
}

TEST_F(ResumableFileUploaderTest, ServerErrorsAreRetriedWithExponentialBackOff)
{
    const QString uri = Scripted("/always-503", {Answer(503)});
    int retries = 0;
    GoogleCloudAPI::FileCallbacks callbacks;
    callbacks.retry = [&](void*) { ++retries; };
    ResumableFileUploader uploader;
    const ResumableUploaderResult result = uploader.Upload(uri, Payload(1000), m_config, &callbacks, nullptr);

    EXPECT_EQ(result.code, GoogleCloudAPI::kUploadTransferFailed);
    // One first attempt plus six retries. The retry callback is expected seven times, once per
    // failed attempt including the last, although just six waits are logged.
    EXPECT_EQ(Requests("/always-503").size(), 7u);
    EXPECT_EQ(retries, 7);
    const std::vector<qint64> delays = LoggedDelays();
    ASSERT_EQ(delays.size(), 6u);
    for (int i = 0; i < 5; ++i) {
        // The base doubles from 1000 ms and gets a random part of less than a second: 1001 to 1999
        // for i = 0, 16001 to 16999 for i = 4. The sixth base is 32000 already, so adding to it
        // hits the cap and the delay is exact.
        EXPECT_GT(delays[i], 1000 << i) << i;
        EXPECT_LT(delays[i], (1000 << i) + 1000) << i;
    }
    EXPECT_EQ(delays[5], 32000);
}

TEST_F(ResumableFileUploaderTest, RealTimeBackOffWaitsAtLeastItsNominalDelays)
{
    // Overrides the scale from SetUp; the two waits together take three to five seconds.
    network::BackoffClock::SetScale(1.0);
    const QString uri = Scripted("/real-time", {Answer(500)});
    ResumableFileUploader uploader;
    const UploaderConfig twoRetries{15000, 2, 32000, true};
    uploader.Upload(uri, Payload(10), twoRetries, nullptr, nullptr);

    const auto requests = Requests("/real-time");
    ASSERT_EQ(requests.size(), 3u);
    const std::vector<qint64> delays = LoggedDelays();
    ASSERT_EQ(delays.size(), 2u);
    // The gap between two arrivals includes the wait, so it can exceed the nominal delay. The 5 ms
    // allow for timer and clock rounding.
    EXPECT_GE(requests[1].receivedMs - requests[0].receivedMs, delays[0] - 5);
    EXPECT_GE(requests[2].receivedMs - requests[1].receivedMs, delays[1] - 5);
}

TEST_F(ResumableFileUploaderTest, CancelDuringABackOffEndsTheUploadAtOnce)
{
    network::BackoffClock::SetScale(100.0); // a first wait of minutes
    const QString uri = Scripted("/cancel", {Answer(503)});
    ResumableFileUploader uploader;
    std::atomic<bool> done{false};
    ResumableUploaderResult result;
    // The worker writes result and this thread reads it after join, so the two accesses never
    // overlap.
    std::thread worker([&] {
        result = uploader.Upload(uri, Payload(100), m_config, nullptr, nullptr);
        done = true;
    });
    // Cancelling before this line is logged could hit the request instead of the back-off. Peeking
    // leaves the log as it is while polling.
    ASSERT_TRUE(velmoratest::WaitUntil([] {
        for (const QString& line : velmoratest::PeekLogLines())
            if (line.startsWith(QStringLiteral("Attempt calculated timeout")))
                return true;
        return false;
    }));
    uploader.Cancel();
    worker.join();
    EXPECT_EQ(result.code, GoogleCloudAPI::kUploadCanceled);
    EXPECT_EQ(Requests("/cancel").size(), 1u);
}

TEST_F(ResumableFileUploaderTest, AStalledDataRequestIsAbortedReportedAndResumed)
{
    const QByteArray data = Payload(200000);
    LoopbackWebServer::Response silent;
    silent.never = true;
    // query: nothing held; data: never answered; query: half held; data: stored
    const QString uri = Scripted("/stall", {Answer(308), silent, Answer(308, {"Range: bytes=0-99999"}), Answer(200)});
    int stalls = 0;
    GoogleCloudAPI::FileCallbacks callbacks;
    callbacks.stalled = [&](void*) { ++stalls; };
    ResumableFileUploader uploader;
    // Without an answer the data request is given up after a short silence rather than the
    // fixture's longer one.
    const UploaderConfig quick{1000, 6, 32000, true};
    const ResumableUploaderResult result = uploader.Upload(uri, data, quick, &callbacks, nullptr);

    EXPECT_EQ(result.code, GoogleCloudAPI::kUploadDone);
    EXPECT_EQ(stalls, 1);
    const auto requests = Requests("/stall");
    ASSERT_EQ(requests.size(), 4u);
    // After the abort the uploader does not resend blindly: it queries again, learns that bytes
    // 0-99999 are held and continues at 100000.
    EXPECT_EQ(requests[3].headers.value("content-range"), "bytes 100000-199999/200000");
}

TEST(RetryStateTest, NoAttemptsMeansNoWait)
{
    velmoratest::TakeLogLines();
    GoogleCloudAPI::RetryState retry;
    retry.Reset(UploaderConfig{15000, 0, 32000, true});
    EXPECT_FALSE(retry.NextAttempt());
    EXPECT_TRUE(velmoratest::TakeLogLines().contains(QStringLiteral("Attempts: 0 of 0")));

    // With the last value false the third one is the delay itself, from attempt 0 on.
    retry.Reset(UploaderConfig{15000, 3, 5000, false});
    EXPECT_EQ(retry.CalculateDelay(0), 5000);
    retry.Reset(UploaderConfig{15000, 3, 32000, true});
    // 1000 * 2^62 does not fit in 64 bits, so the cap must take effect without computing that
    // product.
    EXPECT_EQ(retry.CalculateDelay(62), 32000); // no overflow far past the cap
}

TEST(ParseUploadStatusTest, ReadsOnlyWellFormedRanges)
{
    auto reply = [](int code, const QByteArray& range, int error = 0) {
        QList<VexaNetworkReply::Header> headers;
        // A null array leaves the header out, which differs from sending an empty Range.
        if (!range.isNull())
            headers.append({"Range", range});
        return std::make_shared<VexaNetworkReply>(nullptr, VexaNetworkStatus(code, QString(), error), headers);
    };
    using Kind = GoogleCloudAPI::UploadStatusKind;
    struct Case
    {
        std::shared_ptr<VexaNetworkReply> reply;
        Kind kind;
        qint64 offset;
    };
    // The offset is the last held byte plus one, so 0-99 gives 100. For the largest 64-bit value
    // that sum would overflow, so the answer must fail. The final case shows that a network error
    // outweighs a status of 200.
    const std::vector<Case> cases = {
        {nullptr, Kind::Failed, 0},
        {reply(200, QByteArray()), Kind::Complete, 0},
        {reply(201, QByteArray()), Kind::Complete, 0},
        {reply(308, QByteArray()), Kind::Resume, 0},
        {reply(308, "bytes=0-99"), Kind::Resume, 100},
        {reply(308, "bytes=0-99-7"), Kind::Failed, 0},
        {reply(308, "bytes=x-99"), Kind::Failed, 0},
        {reply(308, "bytes=0-9223372036854775807"), Kind::Failed, 0},
        {reply(500, QByteArray()), Kind::Failed, 0},
        {reply(200, QByteArray(), 99), Kind::Failed, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto [kind, offset] = GoogleCloudAPI::ParseUploadStatus(cases[i].reply);
        EXPECT_EQ(kind, cases[i].kind) << i;
        // An offset has meaning for Resume alone, so the zeros in the other rows are not compared.
        if (kind == Kind::Resume) {
            EXPECT_EQ(offset, cases[i].offset) << i;
        }
    }
}

} // namespace
