/*
 * Runs batches of files through the multi-worker uploader and checks what its callbacks report. A
 * request pairs session addresses with content providers; workers take the files, and callbacks
 * arrive on their threads while the test thread waits. Heard collects those calls under a mutex,
 * and GatedProvider holds a worker at a known point so that a cancel can be timed exactly. As in
 * the single-file tests, back-off is shortened by a process-wide scale that TearDown restores.
 */
#include "Module/Cloud/Common/BackoffClock.h"
#include "Module/Cloud/Common/ResumableUploader.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/Module/Cloud/Common/Uploads/WaitUntil.h"
#include "tests/support/CloudPeer.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

using GoogleCloudAPI::Callbacks;
using GoogleCloudAPI::FileEntry;
using GoogleCloudAPI::ResumableUploader;
using GoogleCloudAPI::ResumableUploaderResult;
using GoogleCloudAPI::UploaderConfig;
using GoogleCloudAPI::UploadRequest;
using velmoratest::CloudPeer;
using velmoratest::LoopbackWebServer;
using velmoratest::StoragePeer;

namespace {

// The seed changes both the step and the start value, so files of one batch differ and content
// stored under the wrong session changes the hash. With seed 1, byte 13 is 13 * 32 + 7 + 1 = 424,
// or 168 modulo 256.
QByteArray Payload(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((quint32(i) * quint32(31 + seed) + quint32(seed) * 7u + quint32(i) / 13u) & 0xFFu);
    return bytes;
}

// What the callbacks heard, from any thread.
struct Heard
{
    // Guards the fields below, since several workers can report at once. Tests that read the lists
    // take it too.
    std::mutex mutex;
    std::vector<double> progress;
    std::vector<ResumableUploaderResult> all;
    std::vector<std::pair<uint64_t, orbqApi::OrbError>> files;
    int allFinishedCalls = 0;

    // The callbacks capture this, so the Heard object must stay in place until the uploader has
    // finished with them.
    std::shared_ptr<Callbacks> Make()
    {
        auto callbacks = std::make_shared<Callbacks>();
        callbacks->onProgress = [this](double total) {
            std::lock_guard<std::mutex> lock(mutex);
            progress.push_back(total);
        };
        callbacks->onFileFinished = [this](std::shared_ptr<UploadFileProviderBase>, uint64_t index, uint64_t,
                                           const orbqApi::OrbError& error) {
            std::lock_guard<std::mutex> lock(mutex);
            files.emplace_back(index, error);
        };
        callbacks->onAllFinished = [this](std::vector<ResumableUploaderResult>& results) {
            std::lock_guard<std::mutex> lock(mutex);
            // Copied, because the vector belongs to the caller and is passed by reference.
            all = results;
            ++allFinishedCalls;
        };
        return callbacks;
    }
};

// A provider whose content is handed over only when the test says so.
class GatedProvider : public UploadFileProviderBase
{
public:
    explicit GatedProvider(QByteArray data) : m_data(std::move(data)) {}
    // Announces that a worker has arrived, then blocks it until Open. Both flags stay set once
    // raised, so the order of Open and GetData does not matter and a later call returns at once.
    QByteArray GetData() override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_entered = true;
        // One condition variable serves two conditions, so all waiters are woken and each checks
        // its own flag.
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
        return m_data;
    }
    // Does not wait for the gate: the size can be asked for before the content is released. No
    // lock is needed, as m_data does not change after construction.
    int GetContentLength() override { return m_data.size(); }
    void WaitEntered()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_entered; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    QByteArray m_data;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_open = false;
};

class ResumableUploaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_peer.Start());
        network::BackoffClock::SetScale(0.001);
        velmoratest::TakeLogLines();
    }
    void TearDown() override { network::BackoffClock::SetScale(1.0); }

    CloudPeer m_peer;
    UploaderConfig m_config{15000, 6, 32000, true};
};

TEST_F(ResumableUploaderTest, NoFilesMeansNoCallbackAndNoWait)
{
    ResumableUploader uploader(2, m_config);
    Heard heard;
    // An empty batch counts as started and finished: Wait must return although no completion
    // callback ever comes.
    EXPECT_TRUE(uploader.Start(UploadRequest{{}, heard.Make()}));
    uploader.Wait();
    EXPECT_TRUE(uploader.IsFinished());
    EXPECT_EQ(heard.allFinishedCalls, 0);
}

TEST_F(ResumableUploaderTest, TotalProgressIsWeightedByFileSize)
{
    // One worker: the 1 MB file ends first, then the 3 MB file resumes at half.
    const QByteArray small = Payload(1 << 20, 1);
    const QByteArray large = Payload(3 << 20, 2);
    LoopbackWebServer::Response half;
    half.status = 308;
    // The end is inclusive: 1572863 means that 1572864 of the 3145728 bytes are held.
    half.headerLines = {"Range: bytes=0-" + QByteArray::number((3 << 20) / 2 - 1)};
    // Left at its defaults, which have to count as success for the file to end as stored.
    LoopbackWebServer::Response stored;
    m_peer.Server().Script("PUT", "/half", std::vector<LoopbackWebServer::Response>{half, stored});

    ResumableUploader uploader(1, m_config);
    Heard heard;
    UploadRequest request;
    request.files = {{m_peer.OpenStorageSession(QStringLiteral("small")), std::make_shared<MemoryUploadFileProvider>(small)},
                     {m_peer.Server().Url(QStringLiteral("/half")), std::make_shared<MemoryUploadFileProvider>(large)}};
    request.callbacks = heard.Make();
    ASSERT_TRUE(uploader.Start(request));
    uploader.Wait();

    std::lock_guard<std::mutex> lock(heard.mutex);
    ASSERT_EQ(heard.all.size(), 2u);
    bool sawWeighted = false;
    for (double total : heard.progress)
        sawWeighted = sawWeighted || std::abs(total - 0.625) < 1e-9;
    EXPECT_TRUE(sawWeighted);
    EXPECT_NEAR(heard.progress.back(), 1.0, 1e-9);
}

TEST_F(ResumableUploaderTest, AFileAlreadyCompleteEndsOnItsQueryWithoutProgress)
{
    const QString uri = m_peer.OpenStorageSession(QStringLiteral("done"));
    LoopbackWebServer::Response stored;
    // Cuts off the scheme and host before "/upload" and the query after "?", leaving the bare path
    // that scripts are registered under. The scripted answer then stands in for the real session.
    m_peer.Server().Script("PUT", uri.mid(uri.indexOf(QStringLiteral("/upload"))).section('?', 0, 0).toLatin1(), stored);

    ResumableUploader uploader(2, m_config);
    Heard heard;
    ASSERT_TRUE(uploader.Start(UploadRequest{{{uri, std::make_shared<MemoryUploadFileProvider>(Payload(5000, 3))}},
                                             heard.Make()}));
    uploader.Wait();
    std::lock_guard<std::mutex> lock(heard.mutex);
    ASSERT_EQ(heard.all.size(), 1u);
    EXPECT_EQ(heard.all[0].stage, GoogleCloudAPI::kStageQuery);
    EXPECT_EQ(heard.all[0].code, GoogleCloudAPI::kUploadDone);
    // No data request is made, so there is no progress to report, yet the file and the batch still
    // report their end. The error object carries the HTTP status, so success is 200 and not 0.
    EXPECT_TRUE(heard.progress.empty());
    ASSERT_EQ(heard.files.size(), 1u);
    EXPECT_EQ(heard.files[0].second.Code(), 200);
}

TEST_F(ResumableUploaderTest, CancelBeforeTheFilesStartReportsEveryFileCanceled)
{
    auto gated = std::make_shared<GatedProvider>(Payload(1000, 4));
    UploadRequest request;
    // Must be first: with a single worker the gate holds back the three files queued behind it.
    request.files.push_back({m_peer.OpenStorageSession(QStringLiteral("g")), gated});
    for (int i = 0; i < 3; ++i)
        request.files.push_back({m_peer.OpenStorageSession(QStringLiteral("f%1").arg(i)),
                                 std::make_shared<MemoryUploadFileProvider>(Payload(1000, i))});
    Heard heard;
    request.callbacks = heard.Make();

    ResumableUploader uploader(1, m_config);
    ASSERT_TRUE(uploader.Start(request));
    // Ensures the worker is inside GetData when the cancel arrives, before any request has been
    // sent.
    gated->WaitEntered();
    // Cancel must not wait for the worker, because this same thread opens the gate afterwards.
    // Without Open, Wait would never return.
    uploader.Cancel();
    gated->Open();
    uploader.Wait();

    EXPECT_TRUE(uploader.IsCanceled());
    std::lock_guard<std::mutex> lock(heard.mutex);
    EXPECT_EQ(heard.allFinishedCalls, 1);
    ASSERT_EQ(heard.all.size(), 4u);
    for (const ResumableUploaderResult& result : heard.all) {
        EXPECT_EQ(result.code, GoogleCloudAPI::kUploadCanceled);
        // Idle means that not even the query was reached. This holds for the gated file as well as
        // for those never started, and the peer must have seen no PUT.
        EXPECT_EQ(result.stage, GoogleCloudAPI::kStageIdle);
    }
    EXPECT_TRUE(m_peer.RequestsTo("PUT", "/upload/").empty());
}

TEST_F(ResumableUploaderTest, FilesSurviveDropsServerErrorsAndPrefixCommits)
{
    // One list of faults per file. The empty one is an undisturbed upload running beside the
    // others; the longer ones make the same file recover more than once.
    const std::vector<std::vector<StoragePeer::Step>> faults = {
        {},
        {StoragePeer::Normal(), StoragePeer::Drop(70000)},
        {StoragePeer::Answer(503), StoragePeer::Normal(), StoragePeer::Answer(500)},
        {StoragePeer::Normal(), StoragePeer::Prefix(10000), StoragePeer::Normal(), StoragePeer::Prefix(5000)},
        {StoragePeer::NoRange(), StoragePeer::Normal(), StoragePeer::Drop(0)},
        {StoragePeer::Answer(502), StoragePeer::Normal(), StoragePeer::Prefix(1), StoragePeer::Normal(),
         StoragePeer::Drop(123456)},
    };
    std::vector<QByteArray> contents;
    UploadRequest request;
    for (size_t i = 0; i < faults.size(); ++i) {
        // Sizes grow from 150000 to 350000 bytes, so the cuts at 70000 and 123456 fall inside
        // their files. Seeds 10 to 15 keep the contents distinct.
        contents.push_back(Payload(150000 + int(i) * 40000, int(i) + 10));
        request.files.push_back({m_peer.OpenStorageSession(QStringLiteral("file-%1").arg(i), faults[i]),
                                 std::make_shared<MemoryUploadFileProvider>(contents.back())});
    }
    Heard heard;
    request.callbacks = heard.Make();
    // Atomic because three workers may retry at the same moment. The callback is set before Start,
    // so no worker can read it while it is being assigned.
    std::atomic<int> retries{0};
    request.callbacks->onFileRetry = [&](uint64_t) { ++retries; };

    ResumableUploader uploader(3, m_config);
    ASSERT_TRUE(uploader.Start(request));
    ASSERT_TRUE(uploader.WaitFor(120000));

    {
        // The lock covers just the reading of the collected reports and ends with this block.
        std::lock_guard<std::mutex> lock(heard.mutex);
        ASSERT_EQ(heard.all.size(), faults.size());
        for (const ResumableUploaderResult& result : heard.all)
            EXPECT_EQ(result.code, GoogleCloudAPI::kUploadDone);
        // Files that start over after a drop, and workers that report at
        // once, never take the total back.
        for (size_t k = 1; k < heard.progress.size(); ++k)
            EXPECT_GE(heard.progress[k], heard.progress[k - 1]) << k;
    }
    // A done code alone does not prove the content: the hash shows that the resumed pieces were
    // joined without gaps or repeats.
    for (size_t i = 0; i < contents.size(); ++i)
        EXPECT_EQ(m_peer.Storage().StoredSha256(QStringLiteral("file-%1").arg(i)),
                  QCryptographicHash::hash(contents[i], QCryptographicHash::Sha256).toHex())
            << i;
    EXPECT_GE(retries.load(), 6);
    EXPECT_EQ(m_peer.Storage().OffsetViolations(), 0);

    // Retries and errors write to the log too, so the session token is looked for after all the
    // faults have been played.
    for (const QString& line : velmoratest::TakeLogLines())
        EXPECT_FALSE(line.contains(QStringLiteral("secret-token"))) << line.toStdString();
}

} // namespace
