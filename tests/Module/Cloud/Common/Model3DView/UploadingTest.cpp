// The uploading stage alone: the storage-links path against the cloud
// peer's API and storage, the multi-part path against the file store.
#include "Module/Cloud/Common/Model3DView/UploadErrorSender.h"
#include "Module/Cloud/Common/Model3DView/Uploading.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/LogFile/LogFileManager.h"
#include "Sources/Utils/Raven/Raven.h"
#include "tests/Module/Cloud/Common/Model3DView/UploadFixture.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/ModelUploadPeer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QUrl>
#include <QNetworkProxy>

#include <condition_variable>

using namespace uploadtest;
using velmoratest::CloudPeer;
using velmoratest::LoopbackWebServer;
using velmoratest::ModelUploadPeer;
using velmoratest::MultiPartStore;
using velmoratest::StoragePeer;

namespace {

// A file whose bytes reach the uploader's workers only once the test opens
// it (the request body is built on the test's thread and reads it at once).
class GatedFile : public UploadFileProviderBase
{
public:
    explicit GatedFile(QByteArray data) : UploadFileProviderBase(UploadFileDescription::Pack()), m_data(std::move(data)) {}
    QByteArray GetData() override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_gated && std::this_thread::get_id() != m_owner) {
            m_readerWaits = !m_open;
            m_changed.wait(lock, [this] { return m_open; });
        }
        return m_data;
    }
    int GetContentLength() override { return m_data.size(); }
    void Gate()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_gated = true;
        m_owner = std::this_thread::get_id();
    }
    // Whether a worker already waited at the gate when it was opened.
    bool Open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
        return m_readerWaits;
    }

private:
    QByteArray m_data;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_gated = false;
    bool m_open = false;
    bool m_readerWaits = false;
    std::thread::id m_owner;
};

class UploadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        m_preview = std::make_shared<PreviewFileProvider>(Pattern(3000, 1));
        m_pack = std::make_shared<GatedFile>(Pattern(12 << 20, 2)); // three 5 MiB parts
        m_input.fileProviders = {m_preview, m_pack};
        m_input.user = MakeUser();
        m_input.progress = [this](double fraction) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_progress.push_back(fraction);
        };
    }

    // The storage-links reply the cloud peer is scripted with.
    static QByteArray Links(const QByteArray& id, const QStringList& links)
    {
        QByteArray array;
        for (const QString& link : links)
            array += (array.isEmpty() ? "\"" : ",\"") + link.toUtf8() + "\"";
        return "{\"data\":{\"id\":\"" + id + "\",\"links\":[" + array + "]}}";
    }

    StepResult UploadTo(UploadPath path, Uploading* stage = nullptr)
    {
        StepResult result;
        if (stage) {
            stage->Upload(result, m_input, true);
        } else {
            Uploading own(path);
            own.SetRetryDelayUnit(1);
            own.Upload(result, m_input, true);
        }
        return result;
    }

    UploadingInput m_input;
    std::shared_ptr<PreviewFileProvider> m_preview;
    std::shared_ptr<GatedFile> m_pack;
    std::mutex m_mutex;
    std::vector<double> m_progress;
};

TEST_F(UploadingTest, NoFilesOrNoUserIsInvalidWithoutARequest)
{
    CloudPeer peer;
    ASSERT_TRUE(peer.Start());
    peer.Install();
    for (UploadPath path : {UploadPath::storageLinks, UploadPath::multiPart}) {
        UploadingInput input = m_input;
        input.fileProviders.clear();
        StepResult result;
        Uploading(path).Upload(result, input, true);
        EXPECT_EQ(result.code, UploadingInvalidInputs);
        input = m_input;
        input.user.reset();
        Uploading(path).Upload(result, input, true);
        EXPECT_EQ(result.code, UploadingInvalidInputs);
    }
    EXPECT_TRUE(peer.Server().Requests().empty());
}

TEST_F(UploadingTest, StorageLinksThatDoNotFitTheFilesAreInvalid)
{
    CloudPeer peer;
    ASSERT_TRUE(peer.Start());
    peer.Install();
    const QString a = peer.OpenStorageSession(QStringLiteral("a"));
    const QString b = peer.OpenStorageSession(QStringLiteral("b"));
    struct Case
    {
        CloudPeer::Response reply;
        int code;
    };
    const Case cases[] = {
        {CloudPeer::Json(201, Links("m", {a, b, a})), UploadingInvalidLinksData},
        {CloudPeer::Json(201, Links("", {a, b})), UploadingInvalidLinksData},
        {CloudPeer::Json(201, "<html>links</html>"), UploadingInvalidLinksData},
        {CloudPeer::Json(201, "{\"id\":\"m\",\"links\":[]}"), UploadingInvalidLinksData},
        {CloudPeer::ApiError(422, "Files missing", 422), UploadingCantGetCDNLinks},
    };
    for (const Case& c : cases) {
        peer.ScriptFiles({c.reply});
        const StepResult result = UploadTo(UploadPath::storageLinks);
        EXPECT_EQ(result.code, c.code) << c.reply.body.toStdString();
        if (c.code == UploadingCantGetCDNLinks) {
            EXPECT_EQ(result.error.Title(), QStringLiteral("Files missing"));
        }
    }
    EXPECT_TRUE(peer.RequestsTo("PUT", "/upload").empty());
    EXPECT_FALSE(peer.Storage().IsStored(QStringLiteral("a")));
}

// Qt writes a PUT to a "file:" address into the local file, and an "http:"
// one sends the 3D View in the clear: such links end the step before any
// transfer, as a reply that does not fit does.
TEST_F(UploadingTest, StorageLinksThatAreNotHttpsAreRefusedBeforeAnyTransfer)
{
    CloudPeer peer;
    ASSERT_TRUE(peer.Start());
    peer.Install();
    velmoratest::TempDir dir;
    const QString victim = QString::fromStdString(dir.File("photo.jpg"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's photo");
    }
    const QString good = peer.OpenStorageSession(QStringLiteral("good"));
    const QString refused[] = {
        QUrl::fromLocalFile(victim).toString(),
        QStringLiteral("http://example.org/u?X-Signature=secret"),
        QStringLiteral("ftp://h/u"),
        QString(),
    };
    for (const QString& link : refused) {
        peer.ScriptFiles({CloudPeer::Json(201, Links("m", {good, link}))});
        const StepResult result = UploadTo(UploadPath::storageLinks);
        EXPECT_EQ(result.code, UploadingInvalidLinksData) << link.toStdString();
        EXPECT_FALSE(result.error.GetUserMessage().contains(QLatin1String("secret")));
    }
    EXPECT_TRUE(peer.RequestsTo("PUT", "/upload").empty());
    EXPECT_FALSE(peer.Storage().IsStored(QStringLiteral("good")));
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the user's photo"));
}

TEST_F(UploadingTest, StorageLinksFromAPlainOrAGzipReplyUploadEveryFile)
{
    CloudPeer peer;
    ASSERT_TRUE(peer.Start());
    peer.Install();
    for (CloudPeer::Body encoding : {CloudPeer::Body::Plain, CloudPeer::Body::Gzip}) {
        const QString tag = encoding == CloudPeer::Body::Gzip ? QStringLiteral("gz") : QStringLiteral("plain");
        peer.ScriptFiles({CloudPeer::Json(201,
                                          Links("model-" + tag.toUtf8(), {peer.OpenStorageSession(tag + "-preview"),
                                                                         peer.OpenStorageSession(tag + "-pack")}),
                                          encoding)});
        std::vector<uint64_t> files;
        m_input.fileCallback = [&](std::shared_ptr<UploadFileProviderBase>, uint64_t index, uint64_t count,
                                   const orbqApi::OrbError&) {
            std::lock_guard<std::mutex> lock(m_mutex);
            files.push_back(index * 10 + count);
        };
        const StepResult result = UploadTo(UploadPath::storageLinks);
        EXPECT_EQ(result.code, UploadingOk);
        EXPECT_EQ(result.value, QStringLiteral("model-") + tag);
        EXPECT_EQ(peer.Storage().StoredSha256(tag + "-preview"),
                  QCryptographicHash::hash(m_preview->GetData(), QCryptographicHash::Sha256).toHex());
        EXPECT_EQ(peer.Storage().StoredSha256(tag + "-pack"),
                  QCryptographicHash::hash(m_pack->GetData(), QCryptographicHash::Sha256).toHex());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<uint64_t>{2, 12}));
    }
    // The upload request carries the token; the storage never sees it.
    const auto posts = peer.RequestsTo("POST", "/api/files");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].headers.value("authorization"), QByteArray("JWT ") + kToken);
    for (const auto& request : peer.Server().Requests())
        if (StoragePeer::Serves(request)) {
            EXPECT_FALSE(request.raw.contains(kToken));
        }
    std::lock_guard<std::mutex> lock(m_mutex);
    ASSERT_FALSE(m_progress.empty());
    EXPECT_NEAR(m_progress.back(), 1.0, 1e-9);
}

TEST_F(UploadingTest, TwoFailingFilesGiveTheErrorOfTheLastToFail)
{
    CloudPeer peer;
    ASSERT_TRUE(peer.Start());
    peer.Install();
    peer.ScriptFiles({CloudPeer::Json(
        201, Links("m", {peer.OpenStorageSession(QStringLiteral("p"), {StoragePeer::Sticky(StoragePeer::Answer(403))}),
                         peer.OpenStorageSession(QStringLiteral("k"), {StoragePeer::Sticky(StoragePeer::Answer(410))})}))});
    // The pack starts only once the preview has failed. Where the pack
    // already waits on a worker of its own, the preview's finish is held
    // until the pack has failed too, so the preview's thread goes on last:
    // the order of the failures is the order they were told in, not the
    // order their threads got on after telling.
    m_pack->Gate();
    std::mutex told;
    std::condition_variable packTold;
    bool packFailed = false;
    m_input.fileCallback = [&](std::shared_ptr<UploadFileProviderBase>, uint64_t index, uint64_t,
                               const orbqApi::OrbError&) {
        std::unique_lock<std::mutex> lock(told);
        if (index == 1) {
            packFailed = true;
            packTold.notify_all();
        } else if (m_pack->Open()) {
            packTold.wait(lock, [&] { return packFailed; });
        }
    };
    const StepResult result = UploadTo(UploadPath::storageLinks);
    EXPECT_EQ(result.code, UploadingFailed);
    EXPECT_EQ(result.error.Code(), 410);
    EXPECT_EQ(result.value, QStringLiteral("m"));
}

TEST_F(UploadingTest, ACanceledStorageUploadIsUserCanceled)
{
    CloudPeer peer;
    ASSERT_TRUE(peer.Start());
    peer.Install();
    peer.ScriptFiles({CloudPeer::Json(201, Links("m", {peer.OpenStorageSession(QStringLiteral("p")),
                                                      peer.OpenStorageSession(QStringLiteral("k"))}))});
    Uploading stage(UploadPath::storageLinks);
    m_pack->Gate();
    m_input.fileCallback = [this, &stage](std::shared_ptr<UploadFileProviderBase>, uint64_t index, uint64_t,
                                          const orbqApi::OrbError&) {
        if (index == 0) {
            stage.Cancel();
            m_pack->Open();
        }
    };
    const StepResult result = UploadTo(UploadPath::storageLinks, &stage);
    EXPECT_EQ(result.code, UploadingUserCanceled);
    EXPECT_TRUE(result.error.IsEmpty());
    EXPECT_FALSE(peer.Storage().IsStored(QStringLiteral("k")));
}

// Storage and part addresses carry signed queries; a peer that sends no
// reason phrase makes Qt's error text, which names the whole address, the
// reason of the failure. Nothing of it, nor the login token, may reach the
// log file, the data folder, the error or the error report.
TEST_F(UploadingTest, AFailedUploadLeavesNoTokenOrSignedQueryBehind)
{
    CloudPeer peer;
    ASSERT_TRUE(peer.Start());
    peer.Install();
    ASSERT_TRUE(QDir().mkpath(FixedDataPaths::DataRoot()));
    const QString logPath = FixedDataPaths::LogFile();
    ASSERT_TRUE(LogFileManager::Instance()->Open(logPath));
    ASSERT_TRUE(Raven::Instance()->Initialize(peer.ErrorReportDsn()));
    peer.ScriptErrorReports({CloudPeer::Json(200, "{\"id\":\"e\"}")});

    LoopbackWebServer::Response nameless;
    nameless.rawAnswer = "HTTP/1.1 404 \r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    QStringList links;
    for (const char* name : {"preview", "pack"}) {
        links << peer.OpenStorageSession(QString::fromLatin1(name));
        peer.Server().Script("PUT", QUrl(links.back()).path().toLatin1(), nameless);
    }
    ASSERT_TRUE(links[0].contains(QLatin1String("secret")));
    peer.ScriptFiles({CloudPeer::Json(201, Links("m", links))});
    const StepResult storage = UploadTo(UploadPath::storageLinks);
    EXPECT_EQ(storage.code, UploadingFailed);

    peer.MultiPart().SetFault([nameless](const QByteArray& path, int, MultiPartStore::Response& answer) {
        if (!path.startsWith("PUT /store/"))
            return false;
        answer = nameless;
        return true;
    });
    const StepResult multiPart = UploadTo(UploadPath::multiPart);
    EXPECT_EQ(multiPart.code, UploadingFailed);
    ASSERT_FALSE(peer.RequestsTo("PUT", "/multipart/store/").empty());

    for (const StepResult& step : {storage, multiPart}) {
        GeneratorResult failed;
        failed.code = 5;
        failed.uploadingCode = step.code;
        failed.error = step.error;
        failed.user = MakeUser();
        const QByteArray report = QJsonDocument(UploadErrorSender::MakeReport(failed)).toJson();
        EXPECT_FALSE(report.contains("secret")) << report.constData();
        EXPECT_FALSE(report.contains(kToken));
        EXPECT_FALSE(step.error.GetUserMessage().contains(QLatin1String("secret")));
        EXPECT_FALSE(step.error.Text().contains(QLatin1String("secret"))) << step.error.Text().toStdString();
        UploadErrorSender::Send(failed);
    }
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return peer.RequestsTo("POST", "/api/7/store/").size() >= 2; }));
    Raven::Instance()->Initialize(QString());
    // (The report service's own key, "secret" too, rides in its header.)
    for (const auto& event : peer.RequestsTo("POST", "/api/7/store/")) {
        EXPECT_FALSE(event.body.contains("secret")) << event.body.constData();
        EXPECT_FALSE(event.raw.contains(kToken));
    }

    LogFileManager::Instance()->Close();
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_GT(log.size(), 0);
    QDirIterator files(FixedDataPaths::DataRoot(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int scanned = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QByteArray bytes = file.readAll();
        ++scanned;
        EXPECT_FALSE(bytes.contains("secret")) << file.fileName().toStdString();
        EXPECT_FALSE(bytes.contains("X-Signature")) << file.fileName().toStdString();
        EXPECT_FALSE(bytes.contains(kToken)) << file.fileName().toStdString();
    }
    EXPECT_GE(scanned, 1);
}

class MultiPartUploadingTest : public UploadingTest
{
protected:
    void SetUp() override
    {
        UploadingTest::SetUp();
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
    }
    ModelUploadPeer m_peer;
    RecordingWaitingDialog m_dialog;
};

TEST_F(MultiPartUploadingTest, EveryFileIsStoredInPartsAndTheUploadIdIsTheModelId)
{
    const StepResult result = UploadTo(UploadPath::multiPart);
    ASSERT_EQ(result.code, UploadingOk) << result.error.Text().toStdString();
    EXPECT_EQ(result.value, QStringLiteral("model-9"));
    EXPECT_EQ(m_peer.MultiPart().Complaints(), QStringList());
    EXPECT_EQ(m_peer.MultiPart().Object(QStringLiteral("key-0")), m_preview->GetData());
    EXPECT_EQ(m_peer.MultiPart().Object(QStringLiteral("key-1")), m_pack->GetData());
    const auto bodies = m_peer.UploadBodies();
    ASSERT_EQ(bodies.size(), 1u);
    const QJsonObject attributes =
        bodies[0].object().value("data").toObject().value("attributes").toObject();
    EXPECT_EQ(attributes.value("multiPartSize").toInt(), kMultiPartSize);
    EXPECT_TRUE(attributes.value("resumable").toBool());
    auto initial = m_peer.RequestsTo("POST", "/multipart/api/files");
    initial.erase(std::remove_if(initial.begin(), initial.end(),
                                 [](const auto& r) { return r.target != "/multipart/api/files"; }),
                  initial.end());
    ASSERT_EQ(initial.size(), 1u);
    EXPECT_EQ(initial[0].headers.value("authorization"), QByteArray("JWT ") + kToken);
    EXPECT_TRUE(initial[0].headers.value("user-agent").startsWith("OBQT-Desktop-WIN/"));
    for (const auto& put : m_peer.RequestsTo("PUT", "/multipart/store/"))
        EXPECT_FALSE(put.raw.contains(kToken));
}

TEST_F(MultiPartUploadingTest, TheWaitingDialogShowsWhileRetryingAndHidesWithTheNextProgress)
{
    // The first part is refused twice, then its connection drops.
    m_peer.MultiPart().SetFault([](const QByteArray& path, int send, MultiPartStore::Response& answer) {
        if (path != "PUT /store/1/1" || send > 3)
            return false;
        answer = send < 3 ? MultiPartStore::Response() : CloudPeer::Dropped("{\"x\":");
        if (send < 3)
            answer.status = 503;
        return true;
    });
    m_input.progress = [this](double) { m_dialog.Record("progress"); };
    const StepResult result = UploadTo(UploadPath::multiPart);
    ASSERT_EQ(result.code, UploadingOk) << result.error.Text().toStdString();
    const std::vector<std::string> events = m_dialog.Events();
    EXPECT_GE(std::count(events.begin(), events.end(), "show"), 3) << ::testing::PrintToString(events);
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i] == "progress") {
            EXPECT_EQ(events.at(i - 1), "hide") << i;
        }
    // After the last show a hide comes with the next progress.
    const auto lastShow = std::find(events.rbegin(), events.rend(), "show");
    ASSERT_NE(lastShow, events.rend());
    EXPECT_NE(std::find(events.rbegin(), lastShow, "hide"), lastShow);
}

TEST_F(MultiPartUploadingTest, ADialogCancelIsUserCanceledAndACancelAfterTheEndChangesNothing)
{
    m_peer.MultiPart().SetFault([](const QByteArray& path, int, MultiPartStore::Response& answer) {
        if (!path.startsWith("PUT /store/"))
            return false;
        answer.status = 503;
        return true;
    });
    m_dialog.onShow = [this] { m_dialog.Cancel(); };
    StepResult result = UploadTo(UploadPath::multiPart);
    EXPECT_EQ(result.code, UploadingUserCanceled);
    EXPECT_TRUE(result.error.Text().isEmpty());
    EXPECT_EQ(m_peer.MultiPart().CompletedObjects(), 0);

    m_peer.MultiPart().SetFault(nullptr);
    m_dialog.onShow = nullptr;
    {
        Uploading stage(UploadPath::multiPart);
        stage.Upload(result, m_input, true);
        m_dialog.Cancel(); // the dialog's cancel comes late
    }
    m_dialog.Cancel(); // and after the stage has gone
    EXPECT_EQ(result.code, UploadingOk);
    EXPECT_EQ(m_peer.MultiPart().CompletedObjects(), 2);
}

TEST_F(MultiPartUploadingTest, ARefusedConfigurationIsAFailureWithTheUploadersText)
{
    m_input.user->jwt = QStringLiteral("  ");
    const StepResult result = UploadTo(UploadPath::multiPart);
    EXPECT_EQ(result.code, UploadingFailed);
    EXPECT_EQ(result.error.Text(),
              QStringLiteral("Uploading failed\nUpload id: \nError message: Authorization token is required\n\n"));
    EXPECT_EQ(result.error.Kind(), -1);
    EXPECT_TRUE(result.error.Message().isEmpty());
    EXPECT_EQ(result.error.Code(), 0);
    EXPECT_TRUE(m_peer.Server().Requests().empty());

    // A store that keeps refusing the parts: the uploader's own text.
    m_input.user->jwt = QString::fromLatin1(kToken);
    m_peer.MultiPart().SetFault([](const QByteArray& path, int, MultiPartStore::Response& answer) {
        if (!path.startsWith("PUT /store/"))
            return false;
        answer.status = 404;
        return true;
    });
    const StepResult failed = UploadTo(UploadPath::multiPart);
    EXPECT_EQ(failed.code, UploadingFailed);
    EXPECT_TRUE(failed.error.Text().startsWith(QStringLiteral("Uploading failed\nUpload id: ")));
    EXPECT_TRUE(failed.error.Text().contains(QStringLiteral("\nError message: ")));
    EXPECT_TRUE(failed.error.Text().endsWith(QStringLiteral("\n\n")));
}

} // namespace
