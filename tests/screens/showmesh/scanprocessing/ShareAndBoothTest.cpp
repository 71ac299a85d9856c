// What sharing makes of the result on screen (the cloud export of the last
// opened result, the scan rebuilt with its pedestal), the cloud export of a
// loaded scan waiting for its rebuild, and the booth's automatic save and
// upload, all against the loopback cloud peer.
#include "tests/screens/showmesh/scanprocessing/ScanResultFixture.h"

#include "Module/Cloud/Common/CloudEndpoints.h"
#include "screens/account/SignInGate.h"
#include "screens/browser/meshdownloader/MeshDownloader.h"
#include "screens/showmesh/scanprocessing/BehaviorFreeScanDataProcessing.h"
#include "screens/showmesh/scanprocessing/BehaviorMultiScanRawDataProcessing.h"
#include "screens/showmesh/shareinteraction/ShowMeshAndShareInteraction.h"
#include "Sources/Utils/RegService/RegService.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/support/CloudPeer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Drives the result screen's behaviours against scripted server answers and checks what was sent,
// rebuilt or written to disk. A test makes a session, composes a processing part onto it and opens
// the result; where an upload is expected, the peer's answers are scripted before the call that
// asks for them. One fixture signs a user in and points the connection check at the peer, and the
// booth fixture adds the registration switch, the sign-in gate and an empty scans folder.
// Settings, current user and scans folder are shared by the whole process, so state left by one
// test can reach the next.
const velmoratest::SandboxHome g_home;

using namespace scanresulttest;
using velmoratest::CloudPeer;

// GoogleTest builds a new fixture for each test, so the peer's request list and the upload count
// start at zero, while the installed endpoints, proxy and user are process-wide.
class CloudResultTest : public ScanResultTest
{
protected:
    void SetUp() override
    {
        ScanResultTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked again
        // here before the peer is started.
        if (IsSkipped())
            return;
        // Keeps loopback requests from being routed through a proxy configured on the machine.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(peer.Start());
        peer.Install();
        peer.Server().Script("GET", "/probe", CloudPeer::Json(200, "ok"));
        // Starts from the endpoints in force and replaces the probe address alone, so the other
        // addresses stay as they were.
        CloudEndpoints endpoints = CloudEndpoints::Current();
        endpoints.probeSite = peer.Server().Url(QStringLiteral("/probe"));
        CloudEndpoints::Install(endpoints);
        Settings::General().StagingMode = false;
        user = std::make_shared<UserInfo>();
        user->id = QStringLiteral("u-1");
        user->username = QStringLiteral("anna");
        user->jwt = QStringLiteral("token");
        // The fixture keeps the same pointer, which lets the booth tests set the user's names
        // after signing in and still find them in the saved file's name.
        RegService::Instance().SetCurrentUser(user);
    }

    void TearDown() override
    {
        RegService::Instance().SetCurrentUser(nullptr);
        ScanResultTest::TearDown();
    }

    // The upload request's answer with one storage session per file.
    void ScriptUpload(const QByteArray& id, int files)
    {
        QByteArray links;
        for (int i = 0; i < files; ++i) {
            const QString link = peer.OpenStorageSession(QString::fromUtf8(id) + QLatin1Char('-') + QString::number(i));
            // The separator carries the inner quotes and the JSON around it the outer ones: links
            // A and B become A","B here and ["A","B"] in the answer.
            links += (i ? "\",\"" : "") + link.toUtf8();
        }
        peer.ScriptFiles({CloudPeer::Json(201, R"({"data":{"id":")" + id + R"(","links":[")" + links + R"("]}})")});
    }

    // The cloud's export of the uploaded model as a downloadable archive.
    void ScriptExport(const QByteArray& id, const QByteArray& archive, int downloadStatus = 200)
    {
        // The export takes three answers in turn: the model's status, the reply naming the
        // archive's address, and the archive itself. Only the last one uses downloadStatus, so a
        // 404 fails at the file after both earlier steps have succeeded.
        peer.ScriptInfo("u-1", id, {CloudPeer::ModelStatus("processed")});
        const QString url = peer.Server().Url(QStringLiteral("/files/") + QString::fromUtf8(id) + ".obj.zip");
        peer.ScriptDownload(id, {CloudPeer::Json(200, R"({"data":{"attributes":{"urls":[")" + url.toUtf8() + R"("]}}})")});
        velmoratest::LoopbackWebServer::Response zip;
        zip.status = downloadStatus;
        zip.body = archive;
        zip.contentType = "application/zip";
        peer.Server().Script("GET", "/files/" + id + ".obj.zip", zip);
    }

    // Counts upload requests, not files: a model of three files adds one. The count only grows
    // within a test, so later checks expect the running total.
    int Uploads() const { return int(peer.RequestsTo("POST", "/api/files").size()); }

    // Needs at least one recorded upload, because back() on an empty list is undefined; the caller
    // asserts the count first.
    QJsonObject LastUploadMeta() const
    {
        return QJsonDocument::fromJson(peer.RequestsTo("POST", "/api/files").back().body)
            .object()["data"].toObject()["attributes"].toObject()["meta"].toObject();
    }

    // An imported model's processing opened after the scan: the stand-in
    // kind 3 with one texture.
    std::unique_ptr<BehaviorShowMeshImpl> OpenImportedModel(showmeshtest::TestKind*& kind)
    {
        auto part = std::make_shared<showmeshtest::TestKind>();
        // A plain pointer for inspecting the part afterwards. The caller must keep the returned
        // behaviour alive while using it, since the local shared pointer ends with this function.
        kind = part.get();
        auto opened = std::make_unique<BehaviorShowMeshImpl>(std::make_unique<showmeshtest::RecordingView>(),
                                                             std::make_unique<showmeshtest::RecordingOptions>(),
                                                             std::make_unique<showmeshtest::FixedExport>(), part);
        opened->OpenResult(nullptr, nullptr, nullptr, nullptr);
        return opened;
    }

    CloudPeer peer;
    SharedUserInfo user;
};

// 22 bytes, the size of a ZIP archive without entries. The length 4 is given explicitly and the
// rest is zeros, and the sharing test compares the saved file with it byte for byte.
const QByteArray kArchive = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');

TEST_F(CloudResultTest, SharingExportsTheLastOpenedResultAndAnswersTheDownloadsOwnOutcome)
{
    MakeSession();
    Compose<BehaviorFreeScanDataProcessing>();
    behavior->OpenResult(session, nullptr, nullptr, nullptr);
    ShowMeshAndShareInteraction& share = ShowMeshAndShareInteraction::Instance();
    EXPECT_FALSE(share.IsImportedModel());
    showmeshtest::TestKind* imported = nullptr;
    // Opening this second screen is what moves sharing from the scan to the imported model, so it
    // has to come after the scan's OpenResult.
    const auto importedScreen = OpenImportedModel(imported);
    EXPECT_TRUE(share.IsImportedModel()) << "the screen switched to another result kind";

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("shared.zip"));
    ScriptUpload("e1", 3); // the main file, the preview and the one texture
    ScriptExport("e1", kArchive);
    EXPECT_TRUE(share.ExportForSharing(target));
    EXPECT_TRUE(imported->built) << "the imported model's buffer went out";
    EXPECT_EQ(Uploads(), 1);
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), kArchive);
    saved.close();

    // A stale file at the path never passes for a failed download.
    ScriptUpload("e2", 3);
    ScriptExport("e2", "gone", 404);
    EXPECT_FALSE(share.ExportForSharing(target));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(Logged(QStringLiteral("ShowMeshInteraction: Failed to download obj")));

    // Without a buffer nothing is uploaded.
    imported->quality = 500;
    EXPECT_FALSE(share.ExportForSharing(target));
    // Still two, from e1 and e2: the second upload went out although its download failed, and the
    // third attempt stopped before any request.
    EXPECT_EQ(Uploads(), 2);
}

TEST_F(CloudResultTest, APedestalSaveOfAnImportedModelTouchesNoPreset)
{
    MakeSession();
    Compose<BehaviorFreeScanDataProcessing>();
    behavior->OpenResult(session, nullptr, nullptr, nullptr);
    showmeshtest::TestKind* imported = nullptr;
    const auto importedScreen = OpenImportedModel(imported);
    QTemporaryDir dir;
    EXPECT_FALSE(ShowMeshAndShareInteraction::Instance().SaveScanWithPedestal(dir.filePath("model.obj")));
    EXPECT_EQ(SessionPreset().AddPedestal, 2);
    EXPECT_FALSE(SessionPreset().AddWatermark);
    // Neither counter moved, so no rebuild was started at all, not even one that failed.
    EXPECT_EQ(done + failed, 0);
}

TEST_F(CloudResultTest, APedestalSaveRebuildsTheScanSavesItAndGivesTheWatermarkBack)
{
    MakeSession();
    Compose<BehaviorFreeScanDataProcessing>();
    behavior->OpenResult(session, nullptr, nullptr, nullptr);
    ASSERT_FALSE(SessionPreset().AddWatermark);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared_scan.obj"));
    EXPECT_TRUE(ShowMeshAndShareInteraction::Instance().SaveScanWithPedestal(path));
    // Read without waiting: the call returns only once the rebuild has ended.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(fusion->GetPreset()->AddWatermark) << "the rebuilt mesh carries the watermark";
    // The watermark is lent to the rebuild only. The fusion's preset had it on, the session's is
    // off again, while the pedestal value stays changed at 3.
    EXPECT_FALSE(SessionPreset().AddWatermark);
    EXPECT_EQ(SessionPreset().AddPedestal, 3);
    EXPECT_GT(QFileInfo(path).size(), 0);
}

TEST_F(CloudResultTest, AFailingPedestalRebuildAnswersFalseWithoutWaitingForEver)
{
    MakeSession();
    // Emptied before the rebuild so that it has no data to mesh. The call must then end on the
    // failure signal as well, or it would block the test.
    fusion->soup.clear();
    Compose<BehaviorFreeScanDataProcessing>();
    behavior->OpenResult(session, nullptr, nullptr, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("never.obj"));
    EXPECT_FALSE(ShowMeshAndShareInteraction::Instance().SaveScanWithPedestal(path));
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(answerer->texts.contains(QStringLiteral("#OrbFusionMeshErrorNoData")));
}

// The number of files the scan's buffer uploads: the binary chunk and the
// texture JPEGs (the JSON document stays local).
int BufferFiles(BehaviorScanDataProcessing& processing)
{
    const std::unique_ptr<BinaryBuffer> buffer = processing.CreateBinaryBuffer(QStringLiteral("count"), 2048, false, 70);
    // Three texture names give 4. A missing buffer gives -1, which the caller's check for more
    // than one file turns into a clear failure.
    return buffer ? 1 + buffer->package.textureNames.size() : -1;
}

TEST_F(CloudResultTest, ALoadedScansCloudExportWaitsForTheRebuildAndTheSecondStartsAtOnce)
{
    MakeSession();
    // Textured once before, so the buffer has as many pages as after the
    // rebuild.
    ASSERT_TRUE(fusion->StartTexturing(false, nullptr));
    // Drops the events of the preparatory texturing, so the later comparison sees those of the
    // rebuild alone.
    events.Clear();
    Compose<BehaviorFreeScanDataProcessing>();
    // Opening as a saved result is what makes the first export wait for a rebuild.
    behavior->OpenSavedResult(session, nullptr, nullptr, nullptr);
    const int files = BufferFiles(*processing);
    ASSERT_GT(files, 1);
    ScriptUpload("x1", files);
    ScriptExport("x1", kArchive);
    const QString target = DataPaths::DocumentsRoot(QStringLiteral("exported.zip"));
    QDir().mkpath(DataPaths::DocumentsRoot());
    // Stands in for the file dialog, which would otherwise wait for a user.
    MeshDownloader::SetPathChooser([&](QWidget*, const QString&) { return target; });

    behavior->ExportWithOptions(BehaviorScanDataProcessing::MakeOptions(Params()));
    EXPECT_EQ(Uploads(), 0) << "not before the rebuilt mesh is there";
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return Uploads() == 1; }));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Codes(events.Events()), (std::vector<int>{MeshCreated, TexturingDone}));
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return QFile::exists(target); }));

    ScriptUpload("x2", files);
    ScriptExport("x2", kArchive);
    behavior->ExportWithOptions(BehaviorScanDataProcessing::MakeOptions(Params()));
    // Checked without WaitUntil, unlike the first export: the request is already out when the call
    // returns, and done staying at 1 shows that no second rebuild ran.
    EXPECT_EQ(Uploads(), 2) << "the second export starts at once";
    EXPECT_EQ(done, 1);
    // The chooser is static and refers to the local target, so it must be cleared before that
    // variable goes.
    MeshDownloader::SetPathChooser({});
}

TEST_F(CloudResultTest, AfterAFailedRebuildTheWaitingExportNeverGoesOut)
{
    MakeSession();
    fusion->soup.clear();
    Compose<BehaviorFreeScanDataProcessing>();
    behavior->OpenSavedResult(session, nullptr, nullptr, nullptr);
    behavior->ExportWithOptions(BehaviorScanDataProcessing::MakeOptions(Params()));
    ASSERT_TRUE(WaitForCycle());
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Uploads(), 0);

    // A later rebuild for other reasons does not send the abandoned export.
    fusion->soup = SceneSoup();
    behavior->ApplyOptions(BehaviorScanDataProcessing::MakeOptions(Params()));
    ASSERT_TRUE(WaitForCycle(2));
    EXPECT_EQ(done, 1);
    // Lets queued calls run first; otherwise an export still waiting in the event queue would go
    // unnoticed by the check below.
    QCoreApplication::processEvents();
    EXPECT_EQ(Uploads(), 0);
}

class BoothUpload : public CloudResultTest
{
protected:
    void SetUp() override
    {
        CloudResultTest::SetUp();
        if (IsSkipped())
            return;
        Settings::General().AutoRegistration = true;
        SignInGate::Instance().SetState(1);
        // The sandbox home outlives a single test, so scans saved earlier would upset the counts
        // of saved files.
        QDir(DataPaths::Scans()).removeRecursively();
    }
    void TearDown() override
    {
        Settings::General().AutoRegistration = false;
        SignInGate::Instance().SetState(0);
        CloudResultTest::TearDown();
    }

    void OpenBoothScan()
    {
        MakeSession();
        Compose<BehaviorMultiScanRawDataProcessing>();
        behavior->OpenResult(session, nullptr, nullptr, nullptr);
        // Placed between opening and AfterOpen: counting the files needs the composed processing,
        // and AfterOpen starts the save and upload that use these answers.
        ScriptUpload("b1", BufferFiles(*processing));
        peer.ScriptInfo("u-1", "b1", {CloudPeer::ModelStatus("processed")});
        behavior->AfterOpen();
    }

    // Lists plain files of the folder itself; a folder that does not exist gives an empty list.
    QStringList SavedScans() const { return QDir(DataPaths::Scans()).entryList(QDir::Files); }
};

TEST_F(BoothUpload, TheBoothScanIsSavedUnderTheUsersNameAndUploadedOnce)
{
    user->firstName = QStringLiteral("X1");
    user->lastName = QStringLiteral("Y2");
    OpenBoothScan();
    const QStringList saved = SavedScans();
    ASSERT_EQ(saved.size(), 1) << saved.join(' ').toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^X1Y2_\\d{6}_\\d{6}\\.vxm$")).match(saved[0]).hasMatch())
        << saved[0].toStdString();
    EXPECT_TRUE(session->saved);
    // Fatal on purpose, since reading the last upload's meta needs one to exist.
    ASSERT_EQ(Uploads(), 1);
    const QJsonObject meta = LastUploadMeta();
    EXPECT_EQ(meta["name"].toString(), QStringLiteral("My 3D model"));
    EXPECT_EQ(meta["description"].toString(),
              QStringLiteral("Check out my 3D model! Scanned with Orbiquant Vexa 3D Booth"));
    EXPECT_EQ(meta["backgroundColor"].toString(), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(meta["type"].toString(), QStringLiteral("human")) << "upload kind 2";

    // Opening again does not upload again without a new result.
    behavior->AfterOpen();
    EXPECT_EQ(Uploads(), 1);
}

TEST_F(BoothUpload, NamesFromTheAccountStayInsideTheScansFolder)
{
    user->firstName = QStringLiteral("../../x");
    user->lastName = QStringLiteral("a/b\\c");
    OpenBoothScan();
    const QStringList saved = SavedScans();
    ASSERT_EQ(saved.size(), 1);
    // Dots, slashes and backslashes are dropped: "../../x" leaves x, a/b\c leaves abc, and the two
    // are joined before the underscore.
    EXPECT_TRUE(saved[0].startsWith(QStringLiteral("xabc_"))) << saved[0].toStdString();
}

TEST_F(BoothUpload, WithoutAutomaticRegistrationOrSignInNothingIsSavedOrUploaded)
{
    Settings::General().AutoRegistration = false;
    OpenBoothScan();
    // The gate closes before registration is switched back on, so the two conditions never hold
    // together. The first opening lacks registration, the second lacks sign-in, and the final
    // checks cover both.
    SignInGate::Instance().SetState(0);
    Settings::General().AutoRegistration = true;
    MakeSession();
    Compose<BehaviorMultiScanRawDataProcessing>();
    behavior->OpenResult(session, nullptr, nullptr, nullptr);
    behavior->AfterOpen();
    EXPECT_TRUE(SavedScans().isEmpty());
    EXPECT_EQ(Uploads(), 0);
}

} // namespace
