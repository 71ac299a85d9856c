#include "tests/Module/Cloud/Common/UploadService/UploadServiceFixture.h"

#include "Module/Cloud/Common/BackoffClock.h"
#include "Module/Cloud/Common/CloudWaitingDialog.h"
#include "Module/Cloud/Common/UploadRecord/SignInSweep.h"
#include "Module/Cloud/Common/UploadService/SweepCloudRequests.h"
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
#include <iostream>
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
    // The texture never came: the cloud waits for it.
    m_peer.ScriptInfo("user-7", "m-2", {CloudPeer::ModelStatus("pending")});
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
    EXPECT_EQ(CountRequests("GET", InfoPath("m-2")), 1u) << "asked before its removal, never polled";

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
// removed from the account once the cloud says it waits for them, whether
// the storage refused the transfer or the user cancelled before or between
// the files, and nothing of it stays recorded; one the cloud will not let
// go stays recorded for the next sign-in; one the cloud holds whole after
// all (the last answer lost) stays, and the upload goes on to its
// processing.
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
        QByteArray state = "pending"; // what the cloud says of the model then
    };
    const Case cases[] = {
        {"the storage refuses the transfer", true, Cancel::never, false, UploadService::Failed, true},
        {"cancel as the first file starts", false, Cancel::atTheFirstFile, false, UploadService::Canceled, false},
        {"cancel between the files", false, Cancel::afterTheBinary, false, UploadService::Canceled, true},
        {"the cloud refuses the removal", true, Cancel::never, true, UploadService::Failed, true},
        {"every file stored, the last answer lost", true, Cancel::never, false, UploadService::Processed, true,
         "processed"},
    };
    const QString record = DataPaths::UploadRecordFile(QStringLiteral("user-7"));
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
        m_peer.ScriptInfo("user-7", id, {CloudPeer::ModelStatus(c.state)});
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
        expected << QString::fromLatin1("GET " + InfoPath(id));
        if (c.state == "pending")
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
        m_peer.ScriptInfo("user-7", id, {CloudPeer::ModelStatus("pending")});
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
        if (!c.cancelOnTheRetryWord) {
            EXPECT_EQ(m_service.GetLastError().GetUserMessage(), QStringLiteral("#UploadConnectionLost"));
        }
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

// The studio killed (SIGKILL: nothing of it runs on) while a mesh's files
// go up, and killed once the cloud holds its last file but before the
// upload could say so: at the next sign-in, in another process, the first
// model goes and the second stays.
TEST_F(UploadServiceCancelTest, AKilledMeshUploadsModelGoesAtTheNextSignInOnlyWhereItsFilesDidNotAllArrive)
{
    using velmoratest::StoragePeer;
    struct Case
    {
        const char* name;
        bool lastFileStored;
    };
    const Case cases[] = {
        {"mid-transfer", false},
        {"after the last file", true},
    };
    const QString record = DataPaths::UploadRecordFile(QStringLiteral("user-7"));
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(record);
        const QByteArray id = "m-killed-" + QByteArray::number(++number);
        const QString bin = QStringLiteral("bin-killed-%1").arg(number);
        const QString tex = QStringLiteral("tex-killed-%1").arg(number);
        // Mid-transfer: every transfer fails, so the upload is under way,
        // its model made, whenever the kill comes. After the last file:
        // the texture is stored and its answer never comes.
        m_peer.ScriptFiles({FilesReply(
            id, {m_peer.OpenStorageSession(bin, c.lastFileStored ? std::vector<StoragePeer::Step>{}
                                                                 : std::vector<StoragePeer::Step>{StoragePeer::Sticky(
                                                                       StoragePeer::Answer(503))}),
                 m_peer.OpenStorageSession(tex, {StoragePeer::Silent()})})});
        m_peer.ScriptInfo("user-7", id, {CloudPeer::ModelStatus(c.lastFileStored ? "processed" : "pending")});
        m_peer.ScriptDelete(id, {CloudPeer::Json(200, "{}")});
        const size_t before = m_peer.Server().Requests().size();
        const int connections = m_peer.Server().Connections();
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
        ASSERT_TRUE(WaitFor(
            [&] {
                return c.lastFileStored ? m_peer.Storage().IsStored(tex) : !m_peer.RequestsTo("PUT", "/upload").empty();
            },
            120000))
            << "the child never uploaded";
        child.kill();
        ASSERT_TRUE(child.waitForFinished(30000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        // A retry the child sent just before it died is still read after
        // its end: it belongs to its run, not to the sign-in.
        ASSERT_TRUE(WaitFor([&] { return !m_peer.Server().AnyOpenFrom(connections); }, 60000));
        const QStringList killedRun = RequestOrder(m_peer, before);
        EXPECT_TRUE(killedRun.filter(QStringLiteral("DELETE")).isEmpty());
        EXPECT_TRUE(QFile::exists(record)) << "the killed process left its model recorded";

        // This process never uploaded: it signs the account in, as the next
        // start does.
        const size_t signIn = m_peer.Server().Requests().size();
        cloud::uploadrecord::SweepRecordAtSignIn([](const SharedUserInfo& user) { return cloud::MakeSweepCloud(user); });
        RegService::Instance().SetCurrentUser(velmoratest::MakeUploadUser());
        RegService::Instance().NotifyLogIn();
        ASSERT_TRUE(cloud::uploadrecord::WaitForSignInSweep(120000));
        RegService::Instance().SetCurrentUser(nullptr);
        const QStringList swept = RequestOrder(m_peer, signIn);
        std::cout << "[ requests ] " << c.name << ": " << killedRun.join(QStringLiteral(", ")).toStdString()
                  << "\n    then the next sign-in: " << swept.join(QStringLiteral(", ")).toStdString() << std::endl;
        QStringList expected{QString::fromLatin1("GET " + InfoPath(id))};
        if (!c.lastFileStored)
            expected << QStringLiteral("DELETE /api/files/") + QString::fromLatin1(id);
        EXPECT_EQ(swept, expected) << swept.join(QStringLiteral(", ")).toStdString();
        EXPECT_FALSE(QFile::exists(record));
    }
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
