#include "tests/Module/Cloud/Common/UploadService/UploadServiceFixture.h"

#include "Module/Cloud/Common/BackoffClock.h"
#include "Module/Cloud/Common/CloudWaitingDialog.h"
#include "Module/Cloud/Common/Model3DView/IncompleteModels.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/RegService/RegService.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkProxy>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThreadPool>
#include <QTimer>

#include <QImage>

#include <atomic>
#include <thread>

namespace {

using velmoratest::CloudPeer;
using velmoratest::FilesReply;
using velmoratest::UploadServiceFixture;

ExportedMeshBuffers TwoItemBuffers()
{
    ExportedMeshBuffers buffers;
    buffers.binName = QStringLiteral("scan.bin.gz");
    buffers.binData = QByteArray(20000, 'z');
    buffers.binSize = 50000;
    buffers.textureNames = {QStringLiteral("scan_tex_0.jpg")};
    buffers.textureData = {QByteArray(3000, 't')};
    return buffers;
}

using UploadServiceCancelTest = UploadServiceFixture;

TEST_F(UploadServiceCancelTest, CancelWhileIdleLeavesTheServiceUsable)
{
    m_service.CancelUpload();
    m_peer.ScriptFiles({FilesReply("m-1", {})});
    m_peer.ScriptInfo("user-7", "m-1", {CloudPeer::ModelStatus("processed")});
    EXPECT_EQ(m_service.UploadModel(ExportedMeshBuffers(), QImage(), CloudModelParams()), UploadService::Processed);
    const QStringList lines = velmoratest::TakeLogLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("UploadService >> CancelUpload")));
    EXPECT_TRUE(lines.contains(QStringLiteral("UploadService << CancelUpload")));
}

TEST_F(UploadServiceCancelTest, CancelBetweenTransfersStopsBeforeTheNextItem)
{
    const ExportedMeshBuffers buffers = TwoItemBuffers();
    m_peer.ScriptFiles(
        {FilesReply("m-2", {m_peer.OpenStorageSession("bin"), m_peer.OpenStorageSession("tex")})});
    m_peer.ScriptInfo("user-7", "m-2", {CloudPeer::ModelStatus("processed")});
    // The binary's closing progress arrives before its end: cancel there.
    QObject::connect(&m_service, &UploadService::UpServiceStatus, &m_service,
                     [this](float progress, UploadService::ProgressStatus status) {
                         if (status == UploadService::BinaryUploading && progress >= 1.0f)
                             m_service.CancelUpload();
                     });
    EXPECT_EQ(m_service.UploadModel(buffers, QImage(), CloudModelParams()), UploadService::Canceled);
    EXPECT_TRUE(m_peer.Storage().IsStored(QStringLiteral("bin")));
    EXPECT_FALSE(m_peer.Storage().IsStored(QStringLiteral("tex")));
    EXPECT_EQ(m_peer.Storage().Committed(QStringLiteral("tex")), 0);
    EXPECT_EQ(m_service.GetStatusText(), QStringLiteral("#UploadingCanceled"));
    EXPECT_TRUE(velmoratest::TakeLogLines().contains(QStringLiteral("UploadService: uploadContent canceled ")));
    EXPECT_EQ(CountRequests("GET", InfoPath("m-2")), 0u);

    // Usable again.
    m_peer.ScriptFiles({FilesReply("m-3", {})});
    m_peer.ScriptInfo("user-7", "m-3", {CloudPeer::ModelStatus("processed")});
    QObject::disconnect(&m_service, &UploadService::UpServiceStatus, nullptr, nullptr);
    EXPECT_EQ(m_service.UploadModel(ExportedMeshBuffers(), QImage(), CloudModelParams()), UploadService::Processed);
}

TEST_F(UploadServiceCancelTest, CancelDuringRetriedInitialisationIsNotLost)
{
    m_peer.ScriptFiles({CloudPeer::Slow(CloudPeer::Json(503, "{}"), 1500)});
    m_peer.ScriptProcess({CloudPeer::Slow(CloudPeer::Json(503, "{}"), 1500)});
    std::atomic<int> result{-1};
    std::thread uploader([this, &result] {
        result = m_service.UploadModel(ExportedMeshBuffers(), QImage(), CloudModelParams());
    });
    ASSERT_TRUE(WaitFor([this] { return CountRequests("POST", "/api/files") >= 1; }));
    m_service.CancelUpload();
    // Another service's waiting retry clears the retry manager's stop mark.
    UploadService other;
    other.SetUserInfo(velmoratest::MakeUploadUser());
    std::thread exporter([&other] { other.Export(QStringLiteral("x"), 0); });
    ASSERT_TRUE(WaitFor([&result] { return result.load() >= 0; }));
    uploader.join();
    other.CancelUpload();
    exporter.join();
    EXPECT_EQ(result.load(), static_cast<int>(UploadService::Canceled));
    // Five attempts would be the retry's own end: the cancel ended it first.
    EXPECT_LT(CountRequests("POST", "/api/files") - CountRequests("POST", "/api/files/"), 5u);
    EXPECT_EQ(CountRequests("GET", InfoPath("")), 0u);

    m_peer.ScriptFiles({FilesReply("m-4", {})});
    m_peer.ScriptInfo("user-7", "m-4", {CloudPeer::ModelStatus("processed")});
    EXPECT_EQ(m_service.UploadModel(ExportedMeshBuffers(), QImage(), CloudModelParams()), UploadService::Processed);
}


TEST_F(UploadServiceCancelTest, ThePollsPauseServesTheWindowAndItsCancelSendsNoFurtherPoll)
{
    m_peer.ScriptFiles({FilesReply("m-5", {})});
    m_peer.ScriptInfo("user-7", "m-5",
                      {CloudPeer::ModelStatus("processing"), CloudPeer::ModelStatus("processing"),
                       CloudPeer::ModelStatus("processing"), CloudPeer::ModelStatus("processed")});
    // The first poll's answer posts a click on Cancel to the window's queue:
    // a pause that serves the window takes it before the next poll is sent.
    size_t pollsWhenServed = 0;
    bool posted = false;
    QObject::connect(&m_service, &UploadService::UpServiceStatus, &m_service,
                     [this, &posted, &pollsWhenServed](float progress, UploadService::ProgressStatus status) {
                         if (status != UploadService::PostProcessing || progress >= 1.0f || posted)
                             return;
                         posted = true;
                         QTimer::singleShot(0, &m_service, [this, &pollsWhenServed] {
                             pollsWhenServed = CountRequests("GET", InfoPath("m-5"));
                             m_service.CancelUpload();
                         });
                     });
    EXPECT_EQ(m_service.UploadModel(ExportedMeshBuffers(), QImage(), CloudModelParams()), UploadService::Canceled);
    ASSERT_TRUE(posted);
    EXPECT_EQ(pollsWhenServed, 1u);
    EXPECT_EQ(CountRequests("GET", InfoPath("m-5")), 1u);
    EXPECT_EQ(m_service.GetStatusText(), QStringLiteral("#UploadingCanceled"));
}

} // namespace

// The cloud's requests in the order it received them, as "METHOD path"
// without queries; the storage's sessions folded into "PUT /upload".
QStringList RequestOrder(CloudPeer& peer, size_t from)
{
    QStringList order;
    const auto& requests = peer.Server().Requests();
    for (size_t i = from; i < requests.size(); ++i) {
        const auto& request = requests[i];
        QByteArray path = request.target.split('?').front();
        if (path.startsWith("/upload"))
            path = "/upload";
        if (path == "/probe")
            continue;
        const QString line = QString::fromLatin1(request.method + ' ' + path);
        if (order.isEmpty() || order.back() != line)
            order << line;
    }
    return order;
}

// A model the cloud created for a mesh whose files did not all arrive is
// removed from the account, whether the storage refused the transfer or the
// user cancelled before or between the files, and nothing of it stays
// recorded; one the cloud will not let go stays recorded for the next
// sign-in.
TEST_F(UploadServiceCancelTest, AModelWhoseFilesDidNotAllArriveIsRemoved)
{
    using velmoratest::StoragePeer;
    enum class Cancel
    {
        never,
        atTheFirstFile,
        afterTheBinary,
    };
    struct Case
    {
        const char* name;
        bool storageRefuses;
        Cancel cancel;
        bool deleteRefused;
        UploadService::FileStatus status;
        bool transfers; // whether a storage request is sent before the removal
    };
    const Case cases[] = {
        {"the storage refuses the transfer", true, Cancel::never, false, UploadService::Failed, true},
        {"cancel as the first file starts", false, Cancel::atTheFirstFile, false, UploadService::Canceled, false},
        {"cancel between the files", false, Cancel::afterTheBinary, false, UploadService::Canceled, true},
        {"the cloud refuses the removal", true, Cancel::never, true, UploadService::Failed, true},
    };
    const QString record = DataPaths::IncompleteModelsFile(QStringLiteral("user-7"));
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(record);
        const QByteArray id = "m-half-" + QByteArray::number(++number);
        std::vector<StoragePeer::Step> faults;
        if (c.storageRefuses)
            faults.push_back(StoragePeer::Sticky(StoragePeer::Answer(403)));
        m_peer.ScriptFiles({FilesReply(id, {m_peer.OpenStorageSession("bin" + QString::number(number), faults),
                                            m_peer.OpenStorageSession("tex" + QString::number(number))})});
        if (c.deleteRefused)
            m_peer.ScriptDelete(id, {CloudPeer::Json(403, R"({"errors":[{"title":"no"}]})")});
        else
            m_peer.ScriptDelete(id, {CloudPeer::Json(200, "{}")});
        QObject::disconnect(&m_service, &UploadService::UpServiceStatus, &m_service, nullptr);
        if (c.cancel != Cancel::never)
            QObject::connect(&m_service, &UploadService::UpServiceStatus, &m_service,
                             [this, &c](float progress, UploadService::ProgressStatus status) {
                                 if (status == UploadService::BinaryUploading &&
                                     (c.cancel == Cancel::atTheFirstFile || progress >= 1.0f))
                                     m_service.CancelUpload();
                             });
        const size_t before = m_peer.Server().Requests().size();
        EXPECT_EQ(m_service.UploadModel(TwoItemBuffers(), QImage(), CloudModelParams()), c.status);
        QStringList expected{QStringLiteral("POST /api/files")};
        if (c.transfers)
            expected << QStringLiteral("PUT /upload");
        expected << QStringLiteral("DELETE /api/files/") + QString::fromLatin1(id);
        const QStringList order = RequestOrder(m_peer, before);
        EXPECT_EQ(order, expected) << order.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(QFile::exists(record), c.deleteRefused) << "recorded only while the cloud holds it";
        if (c.deleteRefused) {
            QFile file(record);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(file.readAll().contains(id));
        }
    }
    QFile::remove(record);
}

// A storage that cuts every connection: the upload says it waits for the
// connection, keeps Cancel working, and fails within its overall limit with
// a clear word; the created model is removed either way. The back-off runs
// scaled and the overall limit is short, so nothing waits on the machine.
TEST_F(UploadServiceCancelTest, AStorageThatCutsEveryConnectionIsWaitedForWithinALimitAndSaysSo)
{
    using velmoratest::StoragePeer;
    network::BackoffClock::SetScale(0.001);
    int waitingShown = 0;
    CloudWaitingDialog::Install([&waitingShown] { ++waitingShown; }, [] {});
    m_service.SetTransferRetryLimit(1500);
    struct Case
    {
        const char* name;
        bool cancelOnTheRetryWord;
        UploadService::FileStatus status;
        QString statusText;
    };
    const Case cases[] = {
        {"left to its limit", false, UploadService::Failed, QStringLiteral("#UploadingFailed")},
        {"cancelled while it waits", true, UploadService::Canceled, QStringLiteral("#UploadingCanceled")},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray id = "m-cut-" + QByteArray::number(++number);
        m_peer.ScriptFiles({FilesReply(
            id, {m_peer.OpenStorageSession("cut" + QString::number(number),
                                           {StoragePeer::Sticky(StoragePeer::Drop(0))})})});
        m_peer.ScriptDelete(id, {CloudPeer::Json(200, "{}")});
        QStringList texts;
        QObject::disconnect(&m_service, &UploadService::UpServiceProgress, &m_service, nullptr);
        QObject::connect(&m_service, &UploadService::UpServiceProgress, &m_service,
                         [this, &c, &texts](float, const QString& text) {
                             if (texts.isEmpty() || texts.back() != text)
                                 texts << text;
                             if (c.cancelOnTheRetryWord && text == QStringLiteral("#UploadRetrying"))
                                 m_service.CancelUpload();
                         });
        // Only a guard against a wait with no end: the limit above ends it long before.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &m_service, [this] { m_service.CancelUpload(); });
        watchdog.start(120000);
        const size_t before = m_peer.Server().Requests().size();
        ExportedMeshBuffers buffers;
        buffers.binName = QStringLiteral("scan.bin.gz");
        buffers.binData = QByteArray(2000, 'z');
        buffers.binSize = 5000;
        EXPECT_EQ(m_service.UploadModel(buffers, QImage(), CloudModelParams()), c.status);
        EXPECT_TRUE(watchdog.isActive()) << "ended by its own limit";
        EXPECT_TRUE(texts.contains(QStringLiteral("#UploadRetrying"))) << texts.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(m_service.GetStatusText(), c.statusText);
        if (!c.cancelOnTheRetryWord)
            EXPECT_EQ(m_service.GetLastError().GetUserMessage(), QStringLiteral("#UploadConnectionLost"));
        const QStringList order = RequestOrder(m_peer, before);
        ASSERT_GE(order.size(), 3) << order.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(order.front(), QStringLiteral("POST /api/files"));
        EXPECT_EQ(order.back(), QStringLiteral("DELETE /api/files/") + QString::fromLatin1(id)) << "no half model";
        EXPECT_FALSE(m_peer.Storage().IsStored(QStringLiteral("cut") + QString::number(number)));
    }
    CloudWaitingDialog::Install(nullptr, nullptr);
    network::BackoffClock::SetScale(1.0);
}

constexpr const char kPeerVariable[] = "VELMORA_MESH_UPLOAD_PEER";
// The suite's data folder is its own process's; the child uploads into
// this one's, as the studio's next start finds its own account folder.
constexpr const char kDataVariable[] = "VELMORA_MESH_UPLOAD_DATA";

// The studio killed while a mesh's files go up (SIGKILL: nothing of it
// runs on) leaves its model recorded, and the next sign-in, in another
// process, removes it.
TEST_F(UploadServiceCancelTest, AMeshUploadKilledMidTransferIsRemovedAtTheNextSignIn)
{
    using velmoratest::StoragePeer;
    const QString record = DataPaths::IncompleteModelsFile(QStringLiteral("user-7"));
    QFile::remove(record);
    // The storage fails every transfer, so the upload is under way, its
    // model made, whenever the kill comes.
    m_peer.ScriptFiles({FilesReply("m-killed", {m_peer.OpenStorageSession(
                                                    "bin-killed", {StoragePeer::Sticky(StoragePeer::Answer(503))}),
                                                m_peer.OpenStorageSession("tex-killed")})});
    m_peer.ScriptDelete("m-killed", {CloudPeer::Json(200, "{}")});
    const size_t before = m_peer.Server().Requests().size();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kPeerVariable), m_peer.Server().Url(QStringLiteral("/")));
    environment.insert(QString::fromLatin1(kDataVariable), velmoratest::SuiteDataHome());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=MeshUploadProcess.DISABLED_UploadsUntilKilled"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted(30000));
    // The first storage request comes after the cloud made the model.
    ASSERT_TRUE(WaitFor([this] { return !m_peer.RequestsTo("PUT", "/upload").empty(); }, 120000))
        << "the child never uploaded";
    child.kill();
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(m_peer.RequestsTo("DELETE", "/").empty());
    EXPECT_TRUE(QFile::exists(record)) << "the killed process left its model recorded";

    // This process never uploaded: it signs the account in, as the next
    // start does.
    cloud::model3dview::RemoveIncompleteModelsAtSignIn();
    RegService::Instance().SetCurrentUser(velmoratest::MakeUploadUser());
    RegService::Instance().NotifyLogIn();
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(120000));
    RegService::Instance().SetCurrentUser(nullptr);
    const QStringList order = RequestOrder(m_peer, before);
    EXPECT_EQ(order, (QStringList{QStringLiteral("POST /api/files"), QStringLiteral("PUT /upload"),
                                  QStringLiteral("DELETE /api/files/m-killed")}))
        << order.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(QFile::exists(record));
}

// Run by the test above as the studio uploading a mesh until it is killed.
TEST(MeshUploadProcess, DISABLED_UploadsUntilKilled)
{
    const QString base = qEnvironmentVariable(kPeerVariable);
    if (base.isEmpty())
        GTEST_SKIP() << "run by UploadServiceCancelTest";
    qputenv("XDG_DATA_HOME", qgetenv(kDataVariable));
    velmoratest::TrustTestCertificate();
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    CloudEndpoints endpoints = CloudEndpoints::Current();
    endpoints.worldApi = endpoints.worldStagingApi = endpoints.regionalApi = endpoints.regionalStagingApi = base;
    CloudEndpoints::Install(endpoints);
    UploadService service;
    service.SetUserInfo(velmoratest::MakeUploadUser());
    service.UploadModel(TwoItemBuffers(), QImage(), CloudModelParams());
}
