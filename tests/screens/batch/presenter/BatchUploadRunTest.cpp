// The SKU check and the upload run of the real main window's batch mode
// against the loopback cloud; message boxes are answered by an observer.
#include "tests/screens/batch/presenter/BatchViewFixture.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/LoopbackProxy.h"
#include "tests/support/OpenClPresence.h"
#include "tests/support/StubDiskSpace.h"
#include "tests/support/WaitUntil.h"
#include "tests/viewmodes/modes/ProgramModesFixture.h"

#include "formats/importedmodel/ImportedModelSession.h"
#include "formats/session/file/MeshSessionFile.h"
#include "formats/session/photo/OrbPhoto3DSession.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "Module/Cloud/Common/Model3DView/GeneratorTypes.h"
#include "Module/Cloud/Common/ModelStatus/CheckingClock.h"
#include "Module/Cloud/Common/Proxy.h"
#include "Module/Filtering/Device/FilterResources.h"
#include "Module/Filtering/Device/GpuCheck.h"
#include "Module/Filtering/Device/GpuDevices.h"
#include "Module/Filtering/View3DHelpers/ProcessingProfileJson.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/CodecFactory.h"
#include "imageprocessing/vimagecontainer/ImageContainer.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Utils/FileLocks/VexaFileLocker.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/TriangleMesh.h"
#include "screens/account/SignInGate.h"
#include "screens/account/tokens/UserTokensPresenter.h"
#include "screens/batch/list/BatchModel.h"
#include "screens/batch/list/VexaTableViewWithDragAndDrop.h"
#include "screens/batch/log/VexaBatchLog.h"
#include "screens/batch/presenter/BatchInteractor.h"
#include "screens/batch/presenter/BatchPresenter.h"
#include "screens/cloud/upload/CloudDialogsInstall.h"
#include "screens/sku/VexaEditSKU.h"
#include "screens/cloud/uploadprogress/VexaUploadProgress.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/Raven/Raven.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/widgets/barcode/PacedKeyboard.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModeClasses.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QItemSelectionModel>
#include <QNetworkProxy>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <opencv2/core/mat.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <set>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace modetest {
namespace {

using velmoratest::CloudPeer;
using velmoratest::TriangleMesh;

const bool kOnXServer = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

// PoCL unpacks binaries into its kernel cache, read when OpenCL is first
// used; each process has its own.
const bool kOwnKernelCache = [] {
    static QTemporaryDir cache;
    if (cache.isValid())
        setenv("POCL_CACHE_DIR", cache.path().toLocal8Bit().constData(), 1);
    return true;
}();

const QByteArray kUserId = "user-7";

CloudPeer::Response ModelFound(const QByteArray& id)
{
    return CloudPeer::Json(200, R"({"data":{"type":"file","id":")" + id + R"("}})");
}

// A 3D View session as the photo session saves itself, over a few
// engine frames.
void WriteView3D(const QString& path, const QString& sku, const std::shared_ptr<vstreams::ITempFolder>& temp)
{
    const auto engine = VexaImgProc::GetImgProcLib();
    engine->Reset();
    engine->ClearState();
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(engine->Caches().AddFrame(cv::Mat(48, 64, CV_8UC3, cv::Scalar(30 * i, 200 - 30 * i, 90))));
    engine->SetFullfilled(true);
    orbsession::OrbPhoto3DSession session;
    session.SetTempFolder(temp->CreateSubFolder());
    session.sku = sku;
    ASSERT_TRUE(session.SaveAsSession(path.toStdString(), {}));
    engine->Reset();
    engine->ClearState();
}

// An AR 3D View whose masks keep only the left quarter of its frames while
// the crop keeps their right half: nothing of the masked object is left to
// place, so its upload ends at the AR boundary.
void WriteMaskedAwayView3D(const QString& path, const QString& sku, const std::shared_ptr<vstreams::ITempFolder>& temp)
{
    const auto engine = VexaImgProc::GetImgProcLib();
    engine->Reset();
    engine->ClearState();
    const cv::Size size(64, 48);
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(engine->Caches().AddFrame(cv::Mat(size, CV_8UC3, cv::Scalar(30 * i, 200 - 30 * i, 90))));
    engine->SetFullfilled(true);
    engine->GetTransform().SetCropRect(QRectF(0.5, 0.0, 0.5, 1.0));
    engine->GetTransform().SaveState();
    orbsession::OrbPhoto3DSession session;
    session.SetTempFolder(temp->CreateSubFolder());
    session.sku = sku;
    auto masks = vimage::CreateImageContainerBuilder(vimage::CreateEncoder("png", {}), vstreams::OpenStdMemoryStream());
    for (int i = 0; i < 6; ++i) {
        cv::Mat mask(size, CV_8UC1, cv::Scalar(0));
        mask(cv::Rect(0, 0, size.width / 4, size.height)).setTo(255);
        masks->Add(vimage::opencv::MakeImage(mask));
    }
    session.SetUserMasks(masks->Finish());
    ARSessionData ar;
    ar.useMasksInAR = true;
    ar.dimensions = {0.3, 0.2};
    ar.placeable = true;
    session.SetARSessionData(ar);
    ASSERT_TRUE(session.SaveAsSession(path.toStdString(), {}));
    engine->Reset();
    engine->ClearState();
}

// An imported model as the mesh screens save it (a kind-5 session file).
void WriteImportedModel(const QString& path, const QString& sku,
                        std::shared_ptr<OrbTexturedMesh> working = TriangleMesh())
{
    orbsession::OrbImportedModelSession session;
    session.SetImportedMesh(TriangleMesh());
    session.SetWorkingMesh(std::move(working));
    QImage preview(32, 24, QImage::Format_RGB32);
    preview.fill(Qt::darkGreen);
    session.SetPreview(preview);
    session.keepStoredPreview = true;
    session.sku = sku;
    ImportedMeshSessionFile file;
    ASSERT_TRUE(file.Create(path, 5));
    ASSERT_TRUE(session.SaveSession(&file));
    ASSERT_TRUE(file.Close());
}

// The filter program built once on this machine's OpenCL and kept as the
// start-up GPU check keeps it: the operator's colour edit reaches the
// uploaded frames only through it. False without a device that builds it.
bool KeepFilterBuild()
{
    static const vexafilter::BinaryBuildResult build = [] {
        if (vexafilter::EnumerateGpuDeviceIds(vexafilter::SystemDeviceSource(), 0, true).empty())
            return vexafilter::BinaryBuildResult();
        return vexafilter::BuildProgramBinary(vexafilter::GetFilterResource("filters"),
                                              vexafilter::SystemDeviceSource(), 0, true);
    }();
    if (!kOwnKernelCache || build.status != 0)
        return false;
    vexafilter::StoreSelectedBuild(vexafilter::TheSelectedBuildSlot(), build);
    return true;
}

// Photo k of a turn: grey, a blue block on the left half, a red marker
// that moves down the right half from photo to photo and a green disc.
cv::Mat TurnPhoto(int k)
{
    cv::Mat photo(240, 320, CV_8UC3, cv::Scalar::all(110));
    cv::rectangle(photo, cv::Rect(20, 40, 100, 160), cv::Scalar(200, 60, 30), cv::FILLED);
    cv::rectangle(photo, cv::Rect(190, 10 + 30 * k, 40, 24), cv::Scalar(40, 40, 220), cv::FILLED);
    cv::circle(photo, cv::Point(260, 160), 30, cv::Scalar(60, 190, 60), cv::FILLED);
    return photo;
}

// The edits of the saved 3D View: the crop screen's right half and the
// editor's brightness slider at 25.
const QRectF kEditedCrop(0.5, 0.0, 0.5, 1.0);
constexpr float kEditedBrightness = 0.25f;
constexpr int kTurnPhotos = 6;

// A 3D View of the turn photos with both edits, saved as the player's Save
// As writes it; the engine is left neutral.
void WriteEditedView3D(const QString& path, const std::shared_ptr<vstreams::ITempFolder>& temp)
{
    const auto engine = VexaImgProc::GetImgProcLib();
    engine->Reset();
    engine->ClearState();
    for (int k = 0; k < kTurnPhotos; ++k)
        ASSERT_TRUE(engine->Caches().AddFrame(TurnPhoto(k)));
    engine->SetFullfilled(true);
    // The crop screen's and the editor's edits, as their Continue keeps them.
    engine->GetTransform().SetCropRect(kEditedCrop);
    engine->GetTransform().SaveState();
    engine->GetColorSettings().SetBrightness(kEditedBrightness);
    engine->GetColorSettings().SaveState();
    orbsession::OrbPhoto3DSession session;
    session.SetTempFolder(temp->CreateSubFolder());
    session.sku = QStringLiteral("EDITED-1");
    ASSERT_TRUE(session.SaveAsSession(path.toStdString(), {}));
    engine->Reset();
    engine->ClearState();
}

// Every JPEG picture inside the bytes, in order: a pack stores its
// pictures as they were encoded.
std::vector<cv::Mat> JpegsIn(const QByteArray& bytes)
{
    std::vector<cv::Mat> pictures;
    const QByteArray start("\xFF\xD8\xFF", 3);
    for (int at = bytes.indexOf(start); at >= 0; at = bytes.indexOf(start, at + 3)) {
        const cv::Mat raw(1, bytes.size() - at, CV_8UC1, const_cast<char*>(bytes.constData()) + at);
        const cv::Mat picture = cv::imdecode(raw, cv::IMREAD_COLOR);
        if (!picture.empty())
            pictures.push_back(picture);
    }
    return pictures;
}

// The mean absolute difference per channel; far off for other sizes.
double MeanDifference(const cv::Mat& a, const cv::Mat& b)
{
    if (a.empty() || a.size() != b.size() || a.type() != b.type())
        return 1e9;
    cv::Mat difference;
    cv::absdiff(a, b, difference);
    const cv::Scalar mean = cv::mean(difference);
    return (mean[0] + mean[1] + mean[2]) / 3.0;
}

// How far the picture is from the nearest of the frames, each scaled to
// the picture's size.
double FromNearest(const cv::Mat& picture, const std::vector<cv::Mat>& frames)
{
    double nearest = 1e9;
    for (const cv::Mat& frame : frames) {
        cv::Mat scaled;
        cv::resize(frame, scaled, picture.size(), 0, 0, cv::INTER_AREA);
        nearest = std::min(nearest, MeanDifference(picture, scaled));
    }
    return nearest;
}

// Another process of the user holding a session's lock until its input
// closes; started by the upload cases that need one.
TEST(BatchUploadLockHolder, HoldsTheLockOfItsFile)
{
    const QString path = qEnvironmentVariable("VELMORA_UPLOAD_HOLD_LOCK");
    if (path.isEmpty())
        GTEST_SKIP() << "run by the upload run's lock case";
    const auto lock = lockfile::VexaFileLocker::Instance().Lock(path).lock;
    ASSERT_TRUE(lock);
    std::cout << "\nVELMORA-LOCK-HELD" << std::endl;
    while (std::getchar() != EOF) {
    }
}

// The process that saves the edited 3D View and ends; started by the
// edited view's upload case.
TEST(BatchUploadEditedViewWriter, SavesTheEditedViewAndEnds)
{
    const QString path = qEnvironmentVariable("VELMORA_WRITE_EDITED_VIEW");
    if (path.isEmpty())
        GTEST_SKIP() << "run by the edited view's upload case";
    static const bool shipped = LoadBuiltInDefaults();
    ASSERT_TRUE(shipped);
    velmoratest::TempDir scratch;
    WriteEditedView3D(path, vstreams::MakeTempFolder(scratch.File("sessions")));
}

class BatchUploadRunTest : public ProgramModesTest
{
protected:
    // The conversion's free-space check sees room whatever this disc holds.
    velmoratest::ScopedDiskSpace disk;

    void SetUp() override
    {
        ASSERT_TRUE(kOnXServer);
        // The shipped settings, as start-up loads them before any screen
        // reads one: the uploads run at the built-in values.
        static const bool shipped = LoadBuiltInDefaults();
        ASSERT_TRUE(shipped);
        // As start-up does: the cloud flows show the screens' dialogs.
        InstallCloudDialogs();
        // Made on the GUI thread as start-up does: a report sent first from
        // an upload's worker must not give the reporter to that thread.
        Raven::Instance();
        QDir(DataPaths::VXMDir()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(DataPaths::VXMDir()));
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(proxied ? peer.StartProxied() : peer.Start());
        peer.Install();
        // The token chooser probes the connection when a user signs in.
        peer.Server().Script("GET", "/probe", CloudPeer::Json(200, "ok"));
        CloudEndpoints endpoints = CloudEndpoints::Current();
        endpoints.probeSite = peer.Server().Url(QStringLiteral("/probe"));
        CloudEndpoints::Install(endpoints);
        boxes = screentest::ScriptedBoxes::Install({}, screentest::BoxAnswer::First);
        ProgramModesTest::SetUp();
        user = std::make_shared<UserInfo>();
        user->id = QString::fromLatin1(kUserId);
        user->username = QStringLiteral("operator");
        user->alias = QStringLiteral("operator-a");
        user->jwt = QStringLiteral("token-1");
        user->tokenType = QStringLiteral("JWT");
        RegService::Instance().SetCurrentUser(user);
        SignInGate::Instance().SetState(1);
    }
    void TearDown() override
    {
        SignInGate::Instance().SetState(0);
        RegService::Instance().SetCurrentUser(nullptr);
        ProgramModesTest::TearDown();
        boxes.reset();
    }

    BatchPresenter* OpenBatch()
    {
        ModeHistory::Global().Reset({0, 15});
        SwitchViewMode(37);
        QApplication::processEvents();
        auto* mode = ModeAs<BatchMode>(37);
        if (!mode || !mode->GetScreen())
            return nullptr;
        BatchPresenter* presenter = mode->GetScreen();
        const bool loaded = velmoratest::WaitUntil([&] {
            QApplication::processEvents();
            return presenter->GetView()->GetTableView() != nullptr;
        });
        if (!loaded)
            return nullptr;
        presenter->GetUserTokensPresenter()->OnLogIn(user);
        return presenter;
    }

    // Session records with these SKUs; their files are under /sessions and
    // do not exist unless a test writes them.
    void Fill(BatchPresenter& presenter, const QStringList& skus)
    {
        BatchItems items = batchtest::MakeRecords(Sessions, skus.size());
        for (int i = 0; i < skus.size(); ++i)
            std::dynamic_pointer_cast<CloudItemData>(items[size_t(i)])->sku = skus[i];
        BatchView* view = presenter.GetView();
        view->CloseTable();
        view->SetViewMode(Sessions);
        view->AddItems(items);
        view->UpdateControls(false);
    }

    // The SKUs the cloud was asked about, each once however often it was
    // asked.
    std::set<QByteArray> AskedSkus(size_t from) const
    {
        std::set<QByteArray> asked;
        const QByteArray prefix = "/api/files/info/" + kUserId + "/";
        const auto requests = peer.RequestsTo("GET", prefix);
        for (size_t i = from; i < requests.size(); ++i)
            asked.insert(requests[i].target.mid(prefix.size()));
        return asked;
    }
    size_t LookUps() const { return peer.RequestsTo("GET", "/api/files/info/" + kUserId + "/").size(); }

    // Session records over real files, with their SKUs.
    BatchItems FillSessions(BatchPresenter& presenter, const std::vector<std::pair<QString, QString>>& sessions)
    {
        BatchItems items;
        for (const auto& session : sessions) {
            ItemData browserItem(QString(), session.first, QFileInfo(session.first).completeBaseName(),
                                 session.second);
            items.push_back(batchitems::MakeSessionRecord(browserItem));
        }
        BatchView* view = presenter.GetView();
        view->CloseTable();
        view->SetViewMode(Sessions);
        view->AddItems(items);
        view->UpdateControls(false);
        return items;
    }

    // Every upload request gets the next id "m-<n>" and a storage session
    // per file it announces; every such model is processed when asked.
    // While held, an upload request waits at the peer (at most a minute)
    // after telling it has arrived.
    void HoldUploads() { held = true; }
    void ReleaseUploads() { held = false; }
    void WaitWhileHeld()
    {
        // A child run stops for good at this upload, to be killed there.
        if (holdForeverAt > 0 && uploads.load() + 1 >= holdForeverAt) {
            std::cout << "\nVELMORA-ROW-HELD" << std::endl;
            for (;;)
                QThread::msleep(1000);
        }
        holding = true;
        for (int i = 0; i < 600 && held; ++i)
            QThread::msleep(100);
    }

    // Whether the run's model n holds every file of its upload: the
    // storage's objects, or the multi-part completions since it was made.
    bool HoldsEveryFile(int n)
    {
        std::lock_guard<std::mutex> lock(filesMutex);
        const auto files = modelFiles.find(n);
        if (files == modelFiles.end())
            return false;
        if (multiPartModels.count(n))
            return completions[n] >= files->second;
        for (int i = 0; i < files->second; ++i)
            if (!peer.Storage().IsStored(QStringLiteral("up-%1-%2").arg(n).arg(i)))
                return false;
        return true;
    }

    void ServeUploads()
    {
        // The run's models as the cloud holds them: processed once every
        // file is there.
        for (int n = 1; n <= 8; ++n)
            peer.Route("GET", CloudPeer::InfoPath(kUserId, "m-" + QByteArray::number(n)),
                       [this, n](const CloudPeer::Request&) {
                           return CloudPeer::ModelStatus(HoldsEveryFile(n) ? "processed" : "pending");
                       });
        peer.Route("POST", "/multipart/api/files/multipart-complete", [this](const CloudPeer::Request& request) {
            const CloudPeer::Response answer = peer.MultiPart().Handle(request);
            std::lock_guard<std::mutex> lock(filesMutex);
            if (answer.status == 200 && !multiPartModels.empty())
                ++completions[*multiPartModels.rbegin()];
            return answer;
        });
        peer.Route("POST", "/api/files", [this](const CloudPeer::Request& request) {
            WaitWhileHeld();
            const QJsonArray files = QJsonDocument::fromJson(request.body)
                                         .object()["data"].toObject()["attributes"].toObject()["files"].toArray();
            const int n = ++uploads;
            {
                std::lock_guard<std::mutex> lock(filesMutex);
                modelFiles[n] = files.size();
            }
            QJsonArray links;
            for (int i = 0; i < files.size(); ++i)
                links.append(peer.OpenStorageSession(QStringLiteral("up-%1-%2").arg(n).arg(i)));
            const QJsonObject data{{QStringLiteral("id"), QStringLiteral("m-%1").arg(n)},
                                   {QStringLiteral("links"), links}};
            return CloudPeer::Json(201, QJsonDocument(QJsonObject{{QStringLiteral("data"), data}})
                                            .toJson(QJsonDocument::Compact));
        });
        // The regional edition sends a 3D View as one multi-part upload.
        peer.Route("POST", "/multipart/api/files", [this](const CloudPeer::Request& request) {
            WaitWhileHeld();
            CloudPeer::Response answer = peer.MultiPart().Handle(request);
            QJsonObject reply = QJsonDocument::fromJson(answer.body).object();
            QJsonObject data = reply["data"].toObject();
            const int n = ++uploads;
            const QString id = QStringLiteral("m-%1").arg(n);
            data[QStringLiteral("id")] = id;
            {
                std::lock_guard<std::mutex> lock(filesMutex);
                modelFiles[n] = data[QStringLiteral("attributes")].toObject()[QStringLiteral("files")].toArray().size();
                multiPartModels.insert(n);
            }
            {
                std::lock_guard<std::mutex> lock(accountMutex);
                account.insert(id.toUtf8());
            }
            reply[QStringLiteral("data")] = data;
            answer.body = QJsonDocument(reply).toJson(QJsonDocument::Compact);
            return answer;
        });
    }

    // Models the account holds before the run; their deletion removes them.
    // A whole model of the account that holds the SKU, as the cloud's
    // information answers for the SKU and for the model itself.
    void HoldsSku(const QByteArray& sku, const QByteArray& id)
    {
        const CloudPeer::Response model = CloudPeer::Json(
            200, R"({"data":{"type":"file","id":")" + id + R"(","attributes":{"status":"processed","alias":")" + sku
                     + R"("}}})");
        peer.Server().Script("GET", CloudPeer::InfoPath(kUserId, sku), {model});
        peer.Server().Script("GET", CloudPeer::InfoPath(kUserId, id), {model});
    }

    void HoldModels(const std::set<QByteArray>& models)
    {
        std::lock_guard<std::mutex> lock(accountMutex);
        account.insert(models.begin(), models.end());
        for (const QByteArray& id : models)
            peer.Route("DELETE", "/api/files/" + id, [this, id](const CloudPeer::Request&) {
                std::lock_guard<std::mutex> held(accountMutex);
                account.erase(id);
                return CloudPeer::Json(204, QByteArray());
            });
    }
    std::set<QByteArray> Account()
    {
        std::lock_guard<std::mutex> lock(accountMutex);
        return account;
    }

    // The upload run to its log, whose rows are counted; the log is
    // grabbed for the named screenshot.
    int RunUpload(BatchPresenter& presenter, const QString& screenshot = QString())
    {
        int logRows = -1;
        screentest::DialogScript log("VexaBatchLog", {[&](QWidget* w) {
                                         auto* batchLog = static_cast<VexaBatchLog*>(w);
                                         logRows = batchLog->Table()->rowCount();
                                         if (!screenshot.isEmpty())
                                             SaveShot(batchLog, screenshot);
                                         batchLog->Form().btnOk->click();
                                     }});
        presenter.Upload();
        const bool ended = velmoratest::WaitUntil([&] {
            QApplication::processEvents();
            return !presenter.IsJobRunning() && log.StepsRun() == 1;
        });
        EXPECT_TRUE(ended);
        return logRows;
    }

    static void SaveShot(QWidget* widget, const QString& name)
    {
        const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/batch_upload");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QImage shot = widget->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    static std::shared_ptr<StatusedItemData> Record(const SpItemData& item)
    {
        return std::dynamic_pointer_cast<StatusedItemData>(item);
    }

    QString Link(int n) const { return user->MakeModelLink(QByteArray("m-") + QByteArray::number(n)); }

    bool proxied = false; // the cloud under names only a proxy reaches
    std::mutex accountMutex;
    std::set<QByteArray> account; // the models of the account, as uploads and deletions leave it
    std::atomic<int> uploads{0};
    std::mutex filesMutex;
    std::map<int, int> modelFiles;  // the run's model n: files its upload announced
    std::set<int> multiPartModels;  // ... sent as multi-part uploads
    std::map<int, int> completions; // ... and their files completed
    std::atomic<bool> held{false};
    int holdForeverAt = 0;
    std::atomic<bool> holding{false};
    velmoratest::TempDir scratch;

    CloudPeer peer;
    SharedUserInfo user;
    std::shared_ptr<screentest::ScriptedBoxes> boxes;
};

// The check walks every row with a SKU, tells "ABC" from "abc", asks the
// cloud nothing for empty SKUs and stops at the first problem, selecting
// its row; a failed look-up is told and the check goes on.
TEST_F(BatchUploadRunTest, SkuCheckStopsAtTheFirstProblemAndSelectsItsRow)
{
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    const auto info = [](const char* sku) { return CloudPeer::InfoPath(kUserId, sku); };
    peer.Server().Script("GET", info("ABC"), CloudPeer::ApiError(404, "not found", 404));
    peer.Server().Script("GET", info("abc"), CloudPeer::ApiError(404, "not found", 404));
    peer.Server().Script("GET", info("USED"), ModelFound("m-1"));
    peer.Server().Script("GET", info("BROKEN"), CloudPeer::ApiError(500, "server down", 500));

    struct Case
    {
        QStringList skus;
        QString lastText;
        std::set<QByteArray> asked;
        int selectedRow;
    };
    const QString finished = TranslatorMessage::Tr(QStringLiteral("#SKUCheckFinished"));
    const std::vector<Case> cases = {
        {{QString(), QString()}, finished, {}, -1},
        {{QStringLiteral("ABC"), QStringLiteral("abc")}, finished, {"ABC", "abc"}, -1},
        {{QStringLiteral("ABC"), QString(), QStringLiteral("ABC")},
         TranslatorMessage::Tr(QStringLiteral("#SKUAlreadyInBatchList")).arg(QStringLiteral("ABC")), {"ABC"}, 2},
        {{QStringLiteral("abc"), QStringLiteral("USED"), QStringLiteral("ABC")},
         TranslatorMessage::Tr(QStringLiteral("#SKUAlreadyInUse")).arg(QStringLiteral("USED")), {"abc", "USED"}, 1},
        {{QStringLiteral("BROKEN"), QStringLiteral("ABC")}, finished, {"BROKEN", "ABC"}, -1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.skus.join(QLatin1Char(',')).toStdString());
        Fill(*presenter, row.skus);
        presenter->GetView()->GetTableView()->clearSelection();
        const size_t before = LookUps();
        const size_t shown = boxes->Texts().size();
        presenter->CheckSku();
        EXPECT_FALSE(presenter->IsJobRunning());
        EXPECT_EQ(AskedSkus(before), row.asked);
        ASSERT_GT(boxes->Texts().size(), shown);
        EXPECT_EQ(boxes->Texts().back(), row.lastText);
        const QModelIndexList selected = presenter->GetView()->GetTableView()->selectionModel()->selectedRows();
        if (row.selectedRow < 0) {
            EXPECT_TRUE(selected.isEmpty());
        } else {
            ASSERT_EQ(selected.size(), 1);
            EXPECT_EQ(selected.front().row(), row.selectedRow);
        }
    }
    // The failed look-up was told before the check went on.
    bool problemTold = false;
    for (const QString& text : boxes->Texts())
        problemTold |= text.startsWith(TranslatorMessage::Tr(QStringLiteral("#SKUCheckProblem")));
    EXPECT_TRUE(problemTold);

    Fill(*presenter, {});
    presenter->CheckSku();
    EXPECT_EQ(boxes->Texts().back(), QStringLiteral("#EmptyProcessingList"));
}

// Rows whose session does not load fail, a row whose SKU the account has
// is skipped when the operator says so; the log shows both, and both stay
// for another try. The run then ends without models to check.
TEST_F(BatchUploadRunTest, UploadRunRecordsEachRowsOutcomeAndKeepsTheUnfinishedRows)
{
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    presenter->Upload();
    EXPECT_EQ(boxes->Texts().back(), QStringLiteral("#EmptyProcessingList"));

    peer.Server().Script("GET", CloudPeer::InfoPath(kUserId, "NEW-1"), CloudPeer::ApiError(404, "not found", 404));
    peer.Server().Script("GET", CloudPeer::InfoPath(kUserId, "TAKEN"), ModelFound("m-9"));
    Fill(*presenter, {QStringLiteral("NEW-1"), QStringLiteral("TAKEN")});
    // The conflict question: Skip.
    boxes = screentest::ScriptedBoxes::Install({screentest::BoxAnswer::Third}, screentest::BoxAnswer::First);
    int logRows = -1;
    screentest::DialogScript log("VexaBatchLog", {[&](QWidget* w) {
                                     auto* batchLog = static_cast<VexaBatchLog*>(w);
                                     logRows = batchLog->Table()->rowCount();
                                     batchLog->Form().btnOk->click();
                                 }});
    presenter->Upload();
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        QApplication::processEvents();
        return !presenter->IsJobRunning() && log.StepsRun() == 1;
    }));
    EXPECT_EQ(logRows, 2);
    BatchModel* model = presenter->GetView()->GetBatchModel();
    ASSERT_EQ(model->GetItemsCount(), 2);
    const auto first = std::dynamic_pointer_cast<StatusedItemData>(model->GetSpItem(0));
    const auto second = std::dynamic_pointer_cast<StatusedItemData>(model->GetSpItem(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->status, int32_t(BatchItemStatus::Failed));
    EXPECT_EQ(first->statusInfo, TranslatorMessage::Tr(QStringLiteral("#LoadSessionDataError")));
    EXPECT_EQ(second->status, int32_t(BatchItemStatus::Skipped));
    EXPECT_EQ(second->statusInfo,
              TranslatorStatus::Tr(QStringLiteral("The SKU \"%1\" already exists")).arg(QStringLiteral("TAKEN")));
    EXPECT_TRUE(peer.RequestsTo("DELETE", "/api/files").empty()) << "a skipped model is not deleted";
}

// A cancel pressed while a row's session loads, whose load then fails,
// ends the run at the next row: that row and the rest are canceled, no
// model checking runs and the progress window goes.
TEST_F(BatchUploadRunTest, ACancelDuringALoadThatFailsCancelsTheRest)
{
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    Fill(*presenter, {QString(), QString(), QString()});
    QObject::connect(presenter, &BatchPresenter::SignalUploadFailed, presenter,
                     [presenter] { presenter->CancelProcessing(); });
    screentest::DialogScript log("VexaBatchLog", {[&](QWidget* w) {
                                     static_cast<VexaBatchLog*>(w)->Form().btnOk->click();
                                 }});
    presenter->Upload();
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        QApplication::processEvents();
        return !presenter->IsJobRunning() && log.StepsRun() == 1;
    }));
    BatchModel* model = presenter->GetView()->GetBatchModel();
    ASSERT_EQ(model->GetItemsCount(), 3);
    const QString canceled = TranslatorStatus::Tr(QStringLiteral("Upload canceled by user"));
    const auto first = std::dynamic_pointer_cast<StatusedItemData>(model->GetSpItem(0));
    const auto third = std::dynamic_pointer_cast<StatusedItemData>(model->GetSpItem(2));
    ASSERT_TRUE(first && third);
    EXPECT_EQ(first->status, int32_t(BatchItemStatus::Failed));
    EXPECT_EQ(third->status, int32_t(BatchItemStatus::Canceled));
    EXPECT_EQ(third->statusInfo, canceled);
    BatchView* view = presenter->GetView();
    EXPECT_TRUE(!view->UploadProgress() || !view->UploadProgress()->isVisible());
}

// Checking answers become the rows' last status: a model the cloud has
// processed gets its link, a failed one its error, one still pending or
// with nobody signed in keeps the warning, one out of attempts is left.
TEST_F(BatchUploadRunTest, CheckingResultsSetTheFinalStatus)
{
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    Fill(*presenter, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    BatchModel* model = presenter->GetView()->GetBatchModel();
    const auto item = [&](int row) { return std::dynamic_pointer_cast<StatusedItemData>(model->GetSpItem(row)); };
    for (int row = 0; row < 4; ++row)
        batchitems::SetItemStatus(model->GetSpItem(row), BatchItemStatus::Warning, QStringLiteral("pending"));

    cloud::ModelCheckingResult processed;
    processed.itemIndex = 0;
    processed.modelId = "m-1";
    processed.checkingFinished = true;
    presenter->SetModelCheckingStatus(processed);
    EXPECT_EQ(item(0)->status, int32_t(BatchItemStatus::Uploaded));
    EXPECT_EQ(item(0)->statusInfo, user->MakeModelLink(QByteArray("m-1")));

    cloud::ModelCheckingResult failed = processed;
    failed.itemIndex = 1;
    failed.error = orbqApi::OrbError(QStringLiteral("bad pack"), QStringLiteral("bad pack"), 422);
    presenter->SetModelCheckingStatus(failed);
    EXPECT_EQ(item(1)->status, int32_t(BatchItemStatus::Failed));
    EXPECT_EQ(item(1)->statusInfo, QStringLiteral("bad pack"));

    cloud::ModelCheckingResult pending;
    pending.itemIndex = 2;
    pending.modelId = "m-3";
    presenter->SetModelCheckingStatus(pending);
    EXPECT_EQ(item(2)->status, int32_t(BatchItemStatus::Warning));
    EXPECT_EQ(item(2)->statusInfo, VexaPhrases::Error());

    cloud::ModelCheckingResult exhausted = pending;
    exhausted.itemIndex = 3;
    exhausted.outOfAttempts = true;
    presenter->SetModelCheckingStatus(exhausted);
    EXPECT_EQ(item(3)->statusInfo, QStringLiteral("pending")) << "left as it was";

    // Out of attempts because the user's proxy stopped the last request:
    // the row still waits, and says which proxy to look at.
    cloud::ModelCheckingResult proxied = exhausted;
    proxied.itemIndex = 2;
    proxied.error = orbqApi::OrbError(QStringLiteral("The proxy server 127.0.0.1:3128 refused the connection"),
                                      QStringLiteral("The proxy server 127.0.0.1:3128 refused the connection"), 0);
    presenter->SetModelCheckingStatus(proxied);
    EXPECT_EQ(item(2)->status, int32_t(BatchItemStatus::Warning));
    EXPECT_EQ(item(2)->statusInfo, proxied.error.GetUserMessage());

    // Refused by the proxy at the first answer: told at once, as the row's words.
    cloud::ModelCheckingResult refused = proxied;
    refused.itemIndex = 1;
    refused.outOfAttempts = false;
    refused.stoppedByProxy = true;
    presenter->SetModelCheckingStatus(refused);
    EXPECT_EQ(item(1)->status, int32_t(BatchItemStatus::Warning));
    EXPECT_EQ(item(1)->statusInfo, refused.error.GetUserMessage());

    // Nobody signed in: a processed model stays a warning.
    RegService::Instance().SetCurrentUser(nullptr);
    presenter->GetUserTokensPresenter()->OnLogIn(SharedUserInfo());
    processed.itemIndex = 3;
    presenter->SetModelCheckingStatus(processed);
    EXPECT_EQ(item(3)->status, int32_t(BatchItemStatus::Warning));
}

// The progress window while the uploaded models are checked: the total
// line tells it, the bars start over.
TEST_F(BatchUploadRunTest, ScreenshotShowsTheProgressWindowWhileChecking)
{
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    Fill(*presenter, {QStringLiteral("A")});
    BatchView* view = presenter->GetView();
    view->ShowUploadProgress();
    presenter->StartModelChecking();
    QApplication::processEvents();
    VexaUploadProgress* window = view->UploadProgress();
    ASSERT_TRUE(window && window->isVisible());
    EXPECT_EQ(window->TotalLabel()->text(), VexaPhrases::Checking());
    EXPECT_EQ(window->TotalProgress(), 100);
    EXPECT_EQ(window->CurrentProgress(), 0);
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/batch_upload");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QImage shot = window->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/checking_progress.png")));
    EXPECT_NE(VexaPhrases::Checking(), QStringLiteral("#Checking")) << "the catalogue's text is shown";
    view->HideUploadProgress();
    Translator::Instance()->SetLanguage(QStringLiteral("en"));
}

// The operator's road: five saved sessions in the batch, overwrite ticked,
// the tool bar's upload. A 3D View and an imported model are uploaded and
// checked; a session another process holds fails with its path; an
// existing SKU's model goes once its replacement is stored, without a
// question, and the SKU follows; one whose old model cannot be deleted is
// stored without its SKU and its row says so. Only the failed rows stay.
TEST_F(BatchUploadRunTest, FiveRowsFromTheToolBarToTheCheckedModels)
{
    const QString root = DataPaths::View3D();
    ASSERT_TRUE(QDir().mkpath(root));
    const auto temp = vstreams::MakeTempFolder(scratch.File("sessions"));
    const QString chair = root + QStringLiteral("/chair.vxm");
    const QString model = root + QStringLiteral("/lamp_model.vxm");
    const QString locked = root + QStringLiteral("/locked.vxm");
    const QString again = root + QStringLiteral("/again.vxm");
    const QString kept = root + QStringLiteral("/kept.vxm");
    WriteView3D(chair, QStringLiteral("VIEW-1"), temp);
    WriteImportedModel(model, QStringLiteral("MODEL-1"));
    WriteView3D(locked, QStringLiteral("LOCK-1"), temp);
    WriteView3D(again, QStringLiteral("OLD-1"), temp);
    WriteView3D(kept, QStringLiteral("OLD-2"), temp);

    QProcess holder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VELMORA_UPLOAD_HOLD_LOCK", locked);
    holder.setProcessEnvironment(environment);
    holder.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=BatchUploadLockHolder.HoldsTheLockOfItsFile")});
    ASSERT_TRUE(holder.waitForStarted(60000));
    QByteArray heard;
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        holder.waitForReadyRead(100);
        heard += holder.readAllStandardOutput();
        return heard.contains("VELMORA-LOCK-HELD") || holder.state() == QProcess::NotRunning;
    }));
    ASSERT_TRUE(heard.contains("VELMORA-LOCK-HELD")) << heard.constData();

    ServeUploads();
    for (const char* sku : {"VIEW-1", "MODEL-1", "LOCK-1"})
        peer.Server().Script("GET", CloudPeer::InfoPath(kUserId, sku), {CloudPeer::ApiError(404, "not found", 404)});
    HoldsSku("OLD-1", "m-old");
    HoldsSku("OLD-2", "m-old2");
    peer.ScriptDelete("m-old", {CloudPeer::Json(204, QByteArray())});
    peer.ScriptDelete("m-old2", {CloudPeer::ApiError(403, "not yours", 403)});
    peer.ScriptUpdate({CloudPeer::Json(200, "{}")});
    // The locked session is told.
    boxes = screentest::ScriptedBoxes::Install({}, screentest::BoxAnswer::First);

    window->move(0, 0);
    window->resize(1400, 900);
    window->show();
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    const BatchItems items = FillSessions(*presenter, {{chair, QStringLiteral("VIEW-1")},
                                                       {model, QStringLiteral("MODEL-1")},
                                                       {locked, QStringLiteral("LOCK-1")},
                                                       {again, QStringLiteral("OLD-1")},
                                                       {kept, QStringLiteral("OLD-2")}});
    BatchView* view = presenter->GetView();
    view->Form().chbOverwrite->setChecked(true);
    QApplication::processEvents();
    SaveShot(window.get(), QStringLiteral("road_before_upload"));
    EXPECT_EQ(RunUpload(*presenter, QStringLiteral("road_log")), 5);
    const qint64 holderPid = holder.processId();
    holder.closeWriteChannel();
    EXPECT_TRUE(holder.waitForFinished(60000));

    EXPECT_EQ(Record(items[0])->status, int32_t(BatchItemStatus::Uploaded));
    EXPECT_EQ(Record(items[0])->statusInfo, Link(1));
    EXPECT_EQ(Record(items[1])->status, int32_t(BatchItemStatus::Uploaded)) << Record(items[1])->statusInfo.toStdString();
    EXPECT_EQ(Record(items[1])->statusInfo, Link(2));
    EXPECT_EQ(Record(items[2])->status, int32_t(BatchItemStatus::Failed));
    EXPECT_EQ(Record(items[2])->statusInfo, TranslatorMessage::Tr(QStringLiteral("#FileMightBeLocked")).arg(locked));
    EXPECT_EQ(Record(items[3])->status, int32_t(BatchItemStatus::Uploaded)) << Record(items[3])->statusInfo.toStdString();
    EXPECT_EQ(Record(items[3])->statusInfo, Link(3));
    EXPECT_EQ(Record(items[4])->status, int32_t(BatchItemStatus::Failed));
    EXPECT_TRUE(Record(items[4])->statusInfo.startsWith(
        TranslatorMessage::Tr(QStringLiteral("#ReplacementOldModelKept")).arg(QStringLiteral("OLD-2"))))
        << Record(items[4])->statusInfo.toStdString();
    EXPECT_EQ(uploads.load(), 4);

    // Both old models were asked to go, and only the one that went gave
    // its SKU away; the lock was told and nothing asked.
    EXPECT_EQ(peer.RequestsTo("DELETE", "/api/files").size(), 2u);
    const auto updates = peer.RequestsTo("PATCH", "/api/files/update");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_TRUE(updates[0].body.contains("\"OLD-1\"")) << updates[0].body.constData();
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_TRUE(boxes->Texts()[0].contains(QStringLiteral("pid = %1").arg(holderPid)))
        << "the lock's holder is named";

    // The imported model went up on its own request, named after its
    // title; the 3D Views each as one multi-part upload.
    const auto posts = peer.RequestsTo("POST", "/api/files");
    ASSERT_EQ(posts.size(), 1u);
    const QJsonObject attributes = QJsonDocument::fromJson(posts[0].body).object()["data"].toObject()["attributes"].toObject();
    EXPECT_EQ(attributes["meta"].toObject()["name"].toString(), QStringLiteral("lamp_model"));
    EXPECT_EQ(attributes["postAction"].toObject()["update"].toObject()["alias"].toString(), QStringLiteral("MODEL-1"));
    EXPECT_EQ(attributes["meta"].toObject()["pWidth"].toInt(), 32) << "the session's stored preview";
    size_t views = 0;
    for (const auto& request : peer.RequestsTo("POST", "/multipart/api/files"))
        views += request.target == "/multipart/api/files" ? 1 : 0;
    EXPECT_EQ(views, 3u);

    BatchModel* list = view->GetBatchModel();
    ASSERT_EQ(list->GetItemsCount(), 2);
    EXPECT_EQ(list->GetSpItem(0), items[2]);
    EXPECT_EQ(list->GetSpItem(1), items[4]);
    QApplication::processEvents();
    SaveShot(window.get(), QStringLiteral("road_after_upload"));
}

// Titles edited in the batch list's cells: retyped with BackSpace and
// Ctrl+A at a reader's pace and at a person's, and one holding a control
// character (pasted), which the cell takes out and tells. The cloud gets
// each title as its cell shows it.
TEST_F(BatchUploadRunTest, EditedTitlesReachTheCloudAsTheirCellsShowThem)
{
    const QString root = DataPaths::View3D();
    ASSERT_TRUE(QDir().mkpath(root));
    const std::vector<int> paces{0, 8, 24, 150};
    std::vector<std::pair<QString, QString>> sessions;
    for (size_t row = 0; row <= paces.size(); ++row) {
        const QString path = root + QStringLiteral("/lamp_%1.vxm").arg(row);
        const QString sku = QStringLiteral("LAMP-%1").arg(row);
        WriteImportedModel(path, sku);
        sessions.emplace_back(path, sku);
        peer.Server().Script("GET", CloudPeer::InfoPath(kUserId, sku.toUtf8()),
                             {CloudPeer::ApiError(404, "not found", 404)});
    }
    ServeUploads();
    window->move(0, 0);
    window->resize(1400, 900);
    window->show();
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    const BatchItems items = FillSessions(*presenter, sessions);
    BatchView* view = presenter->GetView();
    QAbstractItemView* table = view->GetTableView();
    QApplication::setActiveWindow(window.get());

    // Opens the title cell's editor, lets `type` fill it, commits it with
    // Return and answers what the editor showed.
    const auto editTitle = [&](int row, const std::function<void(QLineEdit*)>& type) {
        const QModelIndex cell = view->GetBatchModel()->index(row, 1);
        table->setCurrentIndex(cell);
        table->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(cell));
        EXPECT_TRUE(editor);
        if (!editor)
            return QString();
        editor->clear();
        editor->setFocus();
        type(editor);
        EXPECT_TRUE(barcodetest::PacedKeyboard::Settle(editor));
        const QString shown = editor->text();
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(velmoratest::WaitUntil([&] { return table->indexWidget(cell) == nullptr; }));
        return shown;
    };
    QStringList shown;
    for (size_t row = 0; row < paces.size(); ++row) {
        shown << editTitle(int(row), [pace = paces[row]](QLineEdit* editor) {
            barcodetest::PacedKeyboard keys(pace);
            barcodetest::Retitle(keys, editor);
        });
        EXPECT_EQ(shown.back().toStdString(), barcodetest::kRetitled.toStdString()) << paces[row] << " ms";
    }
    const size_t boxesBefore = boxes->Texts().size();
    editTitle(int(paces.size()), [](QLineEdit* editor) { editor->setText(QStringLiteral("Lamp\x01 five\b")); });
    const QModelIndex pasted = view->GetBatchModel()->index(int(paces.size()), 1);
    shown << pasted.data().toString();
    EXPECT_EQ(shown.back(), QStringLiteral("Lamp five"));
    ASSERT_EQ(boxes->Texts().size(), boxesBefore + 1);
    EXPECT_EQ(boxes->Texts().back(), TranslatorMessage::Tr(QStringLiteral("#ControlCharactersRemoved")));
    for (size_t row = 0; row < items.size(); ++row)
        EXPECT_EQ(Record(items[row])->name, shown[int(row)]) << row;

    EXPECT_EQ(RunUpload(*presenter), int(items.size()));
    QStringList sent;
    for (const auto& post : peer.RequestsTo("POST", "/api/files"))
        sent << QJsonDocument::fromJson(post.body)
                    .object()["data"].toObject()["attributes"].toObject()["meta"].toObject()["name"].toString();
    EXPECT_EQ(sent, shown);
}

// Overwrite ticked over an imported model whose mesh is damaged: the
// cloud model it would replace goes only once the new one is ready to be
// sent, so here it stays.
TEST_F(BatchUploadRunTest, AnImportedModelThatCannotBeReadKeepsTheModelItWouldReplace)
{
    const QString root = DataPaths::View3D();
    ASSERT_TRUE(QDir().mkpath(root));
    const QString model = root + QStringLiteral("/damaged_model.vxm");
    {
        // A working mesh that fills most of the file, damaged in its middle.
        auto strip = std::make_shared<OrbTexturedMesh>();
        for (int i = 0; i < 6000; ++i) {
            strip->AddPosition({float(i), float(i % 2), 0});
            strip->AddNormal({0, 0, 1});
            strip->AddVertexRecord(i, i, -1, -1);
            if (i >= 2)
                strip->AddFace(i - 2, i - 1, i, -1);
        }
        WriteImportedModel(model, QStringLiteral("MODEL-OLD"), strip);
        QFile damaged(model);
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        ASSERT_TRUE(damaged.seek(damaged.size() * 7 / 10));
        ASSERT_EQ(damaged.write(QByteArray(4096, '\xff')), 4096);
    }
    ServeUploads();
    HoldsSku("MODEL-OLD", "m-old");
    peer.ScriptDelete("m-old", {CloudPeer::Json(204, QByteArray())});
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    const BatchItems items = FillSessions(*presenter, {{model, QStringLiteral("MODEL-OLD")}});
    presenter->GetView()->Form().chbOverwrite->setChecked(true);
    EXPECT_EQ(RunUpload(*presenter), 1);
    EXPECT_EQ(Record(items[0])->status, int32_t(BatchItemStatus::Failed)) << Record(items[0])->statusInfo.toStdString();
    EXPECT_TRUE(peer.RequestsTo("DELETE", "/api/files").empty()) << "the old model is kept";
    EXPECT_TRUE(peer.RequestsTo("POST", "/api/files").empty());
}

// Overwrite ticked over two 3D Views and an imported model whose SKUs the
// account holds: each old model goes only once its replacement is stored
// whole, without the SKU, and processed, and the SKU follows. The view that
// fails, at its AR boundary, leaves its old model in the cloud and its row
// says so; the others replace theirs, and the account ends with the kept
// model and the two new ones.
TEST_F(BatchUploadRunTest, AnOverwrittenModelGoesOnlyOnceItsReplacementIsStored)
{
    const QString root = DataPaths::View3D();
    ASSERT_TRUE(QDir().mkpath(root));
    const auto temp = vstreams::MakeTempFolder(scratch.File("sessions"));
    const QString failing = root + QStringLiteral("/masked_away.vxm");
    const QString replacing = root + QStringLiteral("/replacing.vxm");
    const QString model = root + QStringLiteral("/replacing_model.vxm");
    WriteMaskedAwayView3D(failing, QStringLiteral("VIEW-OLD-1"), temp);
    WriteView3D(replacing, QStringLiteral("VIEW-OLD-2"), temp);
    WriteImportedModel(model, QStringLiteral("MODEL-OLD-3"));
    ServeUploads();
    HoldsSku("VIEW-OLD-1", "m-old1");
    HoldsSku("VIEW-OLD-2", "m-old2");
    HoldsSku("MODEL-OLD-3", "m-old3");
    peer.ScriptUpdate({CloudPeer::Json(200, "{}")});
    HoldModels({"m-old1", "m-old2", "m-old3"});
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    const BatchItems items = FillSessions(*presenter, {{failing, QStringLiteral("VIEW-OLD-1")},
                                                       {replacing, QStringLiteral("VIEW-OLD-2")},
                                                       {model, QStringLiteral("MODEL-OLD-3")}});
    presenter->GetView()->Form().chbOverwrite->setChecked(true);
    EXPECT_EQ(RunUpload(*presenter, QStringLiteral("overwrite_log")), 3);

    EXPECT_EQ(Record(items[0])->status, int32_t(BatchItemStatus::Failed)) << Record(items[0])->statusInfo.toStdString();
    EXPECT_EQ(Record(items[0])->statusInfo,
              TranslatorMessage::Tr(QStringLiteral("#ARInvalidBoundary")) + QLatin1Char('\n')
                  + TranslatorMessage::Tr(QStringLiteral("#ReplacedModelKept")).arg(QStringLiteral("VIEW-OLD-1")))
        << "the failure line says the old model stays";
    EXPECT_EQ(Record(items[1])->status, int32_t(BatchItemStatus::Uploaded)) << Record(items[1])->statusInfo.toStdString();
    EXPECT_EQ(Record(items[1])->statusInfo, Link(1));
    EXPECT_EQ(Record(items[2])->status, int32_t(BatchItemStatus::Uploaded)) << Record(items[2])->statusInfo.toStdString();
    EXPECT_EQ(Record(items[2])->statusInfo, Link(2));
    EXPECT_TRUE(peer.RequestsTo("DELETE", "/api/files/m-old1").empty()) << "the failed view's old model is kept";
    EXPECT_EQ(Account(), (std::set<QByteArray>{"m-old1", "m-1"}));
    // Each replaced model went after its replacement was stored whole and
    // before the replacement took its SKU; neither upload carried the SKU.
    const auto requests = peer.Server().Requests();
    // The last such request, or with first the first one.
    const auto indexOf = [&requests](const char* method, const QByteArray& target, const QByteArray& body,
                                     bool first = false) {
        int found = -1;
        for (int k = 0; k < int(requests.size()); ++k)
            if (requests[k].method == method && requests[k].target.startsWith(target) && requests[k].body.contains(body)) {
                found = k;
                if (first)
                    break;
            }
        return found;
    };
    // Every file of the view stored; the model processed at its first poll.
    const int viewStored = indexOf("POST", "/multipart/api/files/multipart-complete", QByteArray());
    const int viewProcessed = indexOf("GET", CloudPeer::InfoPath(kUserId, "m-1"), QByteArray(), true);
    const int viewGone = indexOf("DELETE", "/api/files/m-old2", QByteArray());
    const int viewSku = indexOf("PATCH", "/api/files/update", "\"VIEW-OLD-2\"");
    const int modelStored = indexOf("GET", CloudPeer::InfoPath(kUserId, "m-2"), QByteArray(), true);
    const int modelGone = indexOf("DELETE", "/api/files/m-old3", QByteArray());
    const int modelSku = indexOf("PATCH", "/api/files/update", "\"MODEL-OLD-3\"");
    EXPECT_GE(viewStored, 0);
    EXPECT_GT(viewProcessed, viewStored);
    EXPECT_GT(viewGone, viewProcessed) << "the old model goes once the view is processed, as on the player's road";
    EXPECT_GT(viewSku, viewGone);
    EXPECT_GE(modelStored, 0);
    EXPECT_GT(modelGone, modelStored);
    EXPECT_GT(modelSku, modelGone);
    EXPECT_EQ(indexOf("POST", "/multipart/api/files", "VIEW-OLD-2"), -1) << "the view was sent without its SKU";
    EXPECT_EQ(indexOf("POST", "/api/files", "MODEL-OLD-3"), -1) << "the model was sent without its SKU";
    EXPECT_TRUE(boxes->Texts().empty()) << "the deletion the cloud made asks nothing";
}

// Without overwrite ticked, each existing SKU is asked about. Rename, then
// Cancel in the SKU dialog asks again; a free new SKU is uploaded and kept
// on the row. Overwrite whose old model cannot be deleted: the new model is
// stored without the SKU, nothing more is asked, and the row says so.
TEST_F(BatchUploadRunTest, ExistingSkusRenamedOrOverwrittenWhoseOldModelCannotBeDeleted)
{
    const QString root = DataPaths::View3D();
    ASSERT_TRUE(QDir().mkpath(root));
    const auto temp = vstreams::MakeTempFolder(scratch.File("sessions"));
    const QString renamed = root + QStringLiteral("/renamed.vxm");
    const QString replaced = root + QStringLiteral("/replaced.vxm");
    WriteView3D(renamed, QStringLiteral("DUP-1"), temp);
    WriteView3D(replaced, QStringLiteral("DUP-2"), temp);
    ServeUploads();
    HoldsSku("DUP-1", "m-dup1");
    peer.Server().Script("GET", CloudPeer::InfoPath(kUserId, "FREE-1"), {CloudPeer::ApiError(404, "not found", 404)});
    HoldsSku("DUP-2", "m-dup2");
    peer.ScriptDelete("m-dup2", {CloudPeer::ApiError(403, "not yours", 403)});
    using screentest::BoxAnswer;
    // Rename, Rename, then Overwrite.
    boxes = screentest::ScriptedBoxes::Install({BoxAnswer::Second, BoxAnswer::Second, BoxAnswer::First},
                                               BoxAnswer::Third);
    QString offered;
    screentest::DialogScript skuDialog("VexaEditSKU", {[&](QWidget* w) {
                                                           auto* edit = static_cast<VexaEditSKU*>(w);
                                                           offered = edit->GetSku();
                                                           edit->SkipButton()->click();
                                                       },
                                                       [](QWidget* w) {
                                                           auto* edit = static_cast<VexaEditSKU*>(w);
                                                           edit->SetSku(QStringLiteral("FREE-1"));
                                                           edit->SaveButton()->click();
                                                       }});
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    const BatchItems items =
        FillSessions(*presenter, {{renamed, QStringLiteral("DUP-1")}, {replaced, QStringLiteral("DUP-2")}});
    ASSERT_FALSE(presenter->GetView()->IsOverwriteChecked());
    EXPECT_EQ(RunUpload(*presenter), 2);

    EXPECT_EQ(skuDialog.StepsRun(), 2);
    EXPECT_EQ(offered, QStringLiteral("DUP-1"));
    EXPECT_EQ(Record(items[0])->status, int32_t(BatchItemStatus::Uploaded));
    EXPECT_EQ(Record(items[0])->statusInfo, Link(1));
    EXPECT_EQ(std::dynamic_pointer_cast<CloudItemData>(items[0])->sku, QStringLiteral("FREE-1"));
    EXPECT_EQ(Record(items[1])->status, int32_t(BatchItemStatus::Failed));
    EXPECT_TRUE(Record(items[1])->statusInfo.startsWith(
        TranslatorMessage::Tr(QStringLiteral("#ReplacementOldModelKept")).arg(QStringLiteral("DUP-2"))))
        << Record(items[1])->statusInfo.toStdString();
    EXPECT_EQ(boxes->Texts().size(), 3u) << "nothing is asked after the overwrite";
    EXPECT_TRUE(peer.RequestsTo("DELETE", "/api/files/m-dup1").empty()) << "a renamed row deletes nothing";
    EXPECT_EQ(peer.RequestsTo("DELETE", "/api/files").size(), 1u);
    EXPECT_TRUE(peer.RequestsTo("PATCH", "/api/files/update").empty()) << "the SKU stays with the old model";
    // The SKUs looked up; the replacing view's model checked before its
    // replacement, the other after the run.
    // The old model looked at as well, before anything could go.
    EXPECT_EQ(AskedSkus(0), (std::set<QByteArray>{"DUP-1", "FREE-1", "DUP-2", "m-1", "m-2", "m-dup2"}));
}

// A cancel while a row's upload runs, in the 3D View pipeline or in the
// imported model's upload, ends the run: that row and the rest are
// canceled, nothing is checked and the progress window goes.
TEST_F(BatchUploadRunTest, ACancelDuringAnUploadCancelsTheRunWithoutChecking)
{
    const QString root = DataPaths::View3D();
    ASSERT_TRUE(QDir().mkpath(root));
    const auto temp = vstreams::MakeTempFolder(scratch.File("sessions"));
    const QString view = root + QStringLiteral("/view.vxm");
    const QString model = root + QStringLiteral("/model.vxm");
    WriteView3D(view, QString(), temp);
    WriteImportedModel(model, QString());
    ServeUploads();
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    const QString canceled = TranslatorStatus::Tr(QStringLiteral("Upload canceled by user"));
    for (const QString& first : {view, model}) {
        SCOPED_TRACE(first.toStdString());
        const BatchItems items = FillSessions(*presenter, {{first, QString()}, {view, QString()}});
        const size_t checksBefore = LookUps();
        holding = false;
        HoldUploads();
        int logRows = -1;
        screentest::DialogScript log("VexaBatchLog", {[&](QWidget* w) {
                                         auto* batchLog = static_cast<VexaBatchLog*>(w);
                                         logRows = batchLog->Table()->rowCount();
                                         batchLog->Form().btnOk->click();
                                     }});
        presenter->Upload();
        ASSERT_TRUE(velmoratest::WaitUntil([&] {
            QApplication::processEvents();
            return holding.load();
        }));
        presenter->CancelProcessing();
        ReleaseUploads();
        ASSERT_TRUE(velmoratest::WaitUntil([&] {
            QApplication::processEvents();
            return !presenter->IsJobRunning() && log.StepsRun() == 1;
        }));
        EXPECT_EQ(logRows, 2);
        for (const SpItemData& item : items) {
            EXPECT_EQ(Record(item)->status, int32_t(BatchItemStatus::Canceled));
            EXPECT_EQ(Record(item)->statusInfo, canceled);
        }
        EXPECT_EQ(presenter->GetView()->GetBatchModel()->GetItemsCount(), 2) << "canceled rows stay";
        EXPECT_EQ(LookUps(), checksBefore) << "no model is checked";
        BatchView* batchView = presenter->GetView();
        EXPECT_TRUE(!batchView->UploadProgress() || !batchView->UploadProgress()->isVisible());
    }

    // The cancelled model upload's outcome arriving late, in the next run
    // while its 3D View uploads, is not that row's.
    const BatchItems items = FillSessions(*presenter, {{view, QString()}});
    holding = false;
    HoldUploads();
    screentest::DialogScript log("VexaBatchLog", {[&](QWidget* w) {
                                     static_cast<VexaBatchLog*>(w)->Form().btnOk->click();
                                 }});
    presenter->Upload();
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        QApplication::processEvents();
        return holding.load();
    }));
    CloudManager* manager = presenter->GetInteractor()->GetCloudManager();
    ASSERT_TRUE(manager);
    emit manager->error(QStringLiteral("late failure"));
    emit manager->uploadFinished(user, QStringLiteral("m-late"));
    QApplication::processEvents();
    ReleaseUploads();
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        QApplication::processEvents();
        return !presenter->IsJobRunning() && log.StepsRun() == 1;
    }));
    EXPECT_EQ(Record(items[0])->status, int32_t(BatchItemStatus::Uploaded));
    EXPECT_EQ(Record(items[0])->statusInfo, Link(uploads.load()));
}

// The child half of the killed run: uploads the rows it is given and
// stops for good in the second row's upload, its session still locked.
TEST_F(BatchUploadRunTest, ChildRunHeldInItsSecondRow)
{
    const QStringList rows = qEnvironmentVariable("VELMORA_UPLOAD_CHILD_ROWS").split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (rows.isEmpty())
        GTEST_SKIP() << "run by the killed-run case";
    ServeUploads();
    holdForeverAt = 2;
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    std::vector<std::pair<QString, QString>> sessions;
    for (const QString& row : rows)
        sessions.emplace_back(row, QString());
    const BatchItems items = FillSessions(*presenter, sessions);
    screentest::DialogScript log("VexaBatchLog", {[&](QWidget* w) {
                                     for (const SpItemData& item : items)
                                         std::cout << "child row: " << Record(item)->status << " "
                                                   << Record(item)->statusInfo.toStdString() << std::endl;
                                     static_cast<VexaBatchLog*>(w)->Form().btnOk->click();
                                 }});
    presenter->Upload();
    // Killed by the parent while the second row's upload waits.
    velmoratest::WaitUntil([] {
        QApplication::processEvents();
        return false;
    });
}

// A run killed in its second row leaves that row's lock behind; the next
// run takes the lock over and uploads every row.
TEST_F(BatchUploadRunTest, TheRunAfterAKilledOneTakesTheLocksOverAndUploadsEveryRow)
{
    // Outside the data folders, which the child's start-up sets up anew.
    const QString root = QString::fromStdString(scratch.File("rows"));
    ASSERT_TRUE(QDir().mkpath(root));
    const auto temp = vstreams::MakeTempFolder(scratch.File("sessions"));
    const QStringList rows = {root + QStringLiteral("/first.vxm"), root + QStringLiteral("/second.vxm"),
                              root + QStringLiteral("/third.vxm")};
    for (const QString& row : rows)
        WriteView3D(row, QString(), temp);

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VELMORA_UPLOAD_CHILD_ROWS", rows.join(QLatin1Char('|')));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=BatchUploadRunTest.ChildRunHeldInItsSecondRow")});
    ASSERT_TRUE(child.waitForStarted(60000));
    QByteArray heard;
    EXPECT_TRUE(velmoratest::WaitUntil([&] {
        child.waitForReadyRead(100);
        heard += child.readAllStandardOutput();
        return heard.contains("VELMORA-ROW-HELD") || child.state() == QProcess::NotRunning;
    }));
    ASSERT_TRUE(heard.contains("VELMORA-ROW-HELD")) << heard.constData();
    child.kill(); // SIGKILL: nothing of the child runs any more
    ASSERT_TRUE(child.waitForFinished(60000));

    ServeUploads();
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    std::vector<std::pair<QString, QString>> sessions;
    for (const QString& row : rows)
        sessions.emplace_back(row, QString());
    const BatchItems items = FillSessions(*presenter, sessions);
    EXPECT_EQ(RunUpload(*presenter), 3);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(Record(items[i])->status, int32_t(BatchItemStatus::Uploaded)) << i << " "
                                                                                 << Record(items[i])->statusInfo.toStdString();
        EXPECT_EQ(Record(items[i])->statusInfo, Link(int(i) + 1));
    }
    for (const QString& text : boxes->Texts())
        EXPECT_FALSE(text.contains(QStringLiteral("pid = "))) << "a dead process's lock is taken without a word";
    EXPECT_EQ(presenter->GetView()->GetBatchModel()->GetItemsCount(), 0);
}

// The titles count the rows: the third of ten reads "Total: 3 / 10". The
// cloud stages' reports fill their part of the row's span: upload 50-90,
// post-processing 90-100, binary 40-70, preview 70-80, texture 80-90;
// reports under 2 % are not shown, nor a texture report that would move
// the total back; checking fills the whole bar.
TEST_F(BatchUploadRunTest, TitlesAndStageReportsOnTheProgressWindow)
{
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    QStringList skus;
    for (int i = 0; i < 10; ++i)
        skus << QString();
    Fill(*presenter, skus);
    BatchView* view = presenter->GetView();
    QStringList totals;
    // After the presenter's own handler, which has moved on to the next row.
    QObject::connect(presenter, &BatchPresenter::SignalUploadFailed, presenter,
                     [&] {
                         if (VexaUploadProgress* window = view->UploadProgress())
                             totals << window->TotalLabel()->text();
                     },
                     Qt::QueuedConnection);
    EXPECT_EQ(RunUpload(*presenter), 10);
    ASSERT_GE(totals.size(), 2);
    EXPECT_EQ(totals[1], QStringLiteral("%1 %2 / %3")
                             .arg(QCoreApplication::translate("BatchView", "Total:"))
                             .arg(3)
                             .arg(10));

    // The stage reports of the first of the run's ten rows.
    view->ShowUploadProgress();
    VexaUploadProgress* window = view->UploadProgress();
    ASSERT_TRUE(window);
    struct Report
    {
        const char* what;
        std::function<void()> report;
        int current;
        int total;
    };
    const std::vector<Report> reports = {
        {"upload", [&] { presenter->OnUploadProgress(0.5f); }, 50, 7},
        {"post-processing", [&] { presenter->OnPostProcessProgress(0.5f); }, 50, 9},
        {"binary", [&] { presenter->OnBinaryUploadProgress(0.5f); }, 50, 5},
        {"preview", [&] { presenter->OnPreviewUploadProgress(0.5f); }, 50, 7},
        {"texture", [&] { presenter->OnTextureUploadProgress(0.5f); }, 50, 8},
        {"texture going back", [&] { presenter->OnTextureUploadProgress(0.1f); }, 50, 8},
        {"post-processing at 1.5 %", [&] { presenter->OnPostProcessProgress(0.015f); }, 50, 8},
        {"post-processing at 2 %", [&] { presenter->OnPostProcessProgress(0.02f); }, 2, 9},
        {"checking", [&] { presenter->OnCheckingProgress(0.25f); }, 25, 100},
    };
    for (const Report& step : reports) {
        SCOPED_TRACE(step.what);
        step.report();
        QApplication::processEvents();
        EXPECT_EQ(window->CurrentProgress(), step.current);
        EXPECT_EQ(window->TotalProgress(), step.total);
    }
    view->HideUploadProgress();
}

// The imported model's load reports from 2 % on.
TEST_F(BatchUploadRunTest, ModelLoadReportsFromTwoPercent)
{
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    std::vector<std::pair<float, float>> shown;
    QObject::connect(presenter, &BatchPresenter::SignalUpdateProgress, presenter,
                     [&](float current, float total) { shown.emplace_back(current, total); }, Qt::DirectConnection);
    const std::function<void(float)> load = presenter->MakeStageProgress(0);
    load(0.015f);
    EXPECT_TRUE(shown.empty()) << "1.5 % is not shown";
    load(0.02f);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FLOAT_EQ(shown[0].first, 2.0f);
}

// A 3D View pipeline that fails: with the AR boundary refused in polling
// the row fails with that key untranslated and a report reaches the error
// store; with the operator's own cancel in polling it fails without a
// message and nothing is reported.
TEST_F(BatchUploadRunTest, PipelineFailuresAreToldAndReportedUnlessTheOperatorCanceled)
{
    const QString root = DataPaths::View3D();
    ASSERT_TRUE(QDir().mkpath(root));
    const auto temp = vstreams::MakeTempFolder(scratch.File("sessions"));
    const QString view = root + QStringLiteral("/view.vxm");
    WriteView3D(view, QString(), temp);
    ServeUploads();
    ASSERT_TRUE(Raven::Instance()->Initialize(peer.ErrorReportDsn()));
    peer.ScriptErrorReports({CloudPeer::Json(200, "{\"id\":\"e\"}")});
    const auto reports = [&] { return peer.RequestsTo("POST", "/api/7/store/").size(); };
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    struct Case
    {
        int polling;
        QString message;
        size_t reported;
    };
    for (const Case& row : {Case{7, QStringLiteral("#ARInvalidBoundary"), 1}, Case{4, QString(), 0}}) {
        SCOPED_TRACE(row.polling);
        const BatchItems items = FillSessions(*presenter, {{view, QString()}});
        const size_t reportsBefore = reports();
        holding = false;
        HoldUploads();
        screentest::DialogScript log("VexaBatchLog", {[&](QWidget* w) {
                                         static_cast<VexaBatchLog*>(w)->Form().btnOk->click();
                                     }});
        presenter->Upload();
        ASSERT_TRUE(velmoratest::WaitUntil([&] {
            QApplication::processEvents();
            return holding.load();
        }));
        // The pipeline's answer for this row, as its stages would give it.
        cloud::model3dview::GeneratorResult result;
        result.code = 3;
        result.pollingCode = row.polling;
        result.error = orbqApi::OrbError(QStringLiteral("refused"), QStringLiteral("refused"), 17);
        emit presenter->SignalNewUploadFinished(presenter->CurrentRun(), result);
        ReleaseUploads();
        ASSERT_TRUE(velmoratest::WaitUntil([&] {
            QApplication::processEvents();
            return !presenter->IsJobRunning() && log.StepsRun() == 1;
        }));
        EXPECT_EQ(Record(items[0])->status, int32_t(BatchItemStatus::Failed));
        EXPECT_EQ(Record(items[0])->statusInfo, row.message);
        if (row.reported > 0) {
            EXPECT_TRUE(velmoratest::WaitUntil([&] { return reports() >= reportsBefore + row.reported; }));
        }
        EXPECT_EQ(reports(), reportsBefore + row.reported);
    }
    Raven::Instance()->Initialize(QString());
}

// The cloud's answers to the checking after the run: a model still
// pending after its five status requests keeps the pending warning; a
// failed one fails the row with the cloud's error.
TEST_F(BatchUploadRunTest, CheckingAnswersFromTheCloud)
{
    // The checker's pauses pass a thousand times faster.
    cloud::CheckingClock::Install(std::make_shared<cloud::SteadyCheckingClock>(1000.0));
    const QString root = DataPaths::View3D();
    ASSERT_TRUE(QDir().mkpath(root));
    const auto temp = vstreams::MakeTempFolder(scratch.File("sessions"));
    const QString view = root + QStringLiteral("/view.vxm");
    WriteView3D(view, QString(), temp);
    ServeUploads();
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    struct Case
    {
        CloudPeer::Response answer;
        BatchItemStatus status;
        QString text;
        size_t requests;
    };
    const std::vector<Case> cases = {
        {CloudPeer::ModelStatus("pending"), BatchItemStatus::Warning,
         TranslatorMessage::Tr(QStringLiteral("#PendingStatusString")), 5},
        {CloudPeer::ModelStatus("failed", "the mesh is broken"), BatchItemStatus::Failed,
         QStringLiteral("the mesh is broken"), 1},
    };
    for (const Case& row : cases) {
        const QByteArray id = "m-" + QByteArray::number(uploads.load() + 1);
        SCOPED_TRACE(id.constData());
        peer.Server().Script("GET", CloudPeer::InfoPath(kUserId, id), {row.answer});
        const BatchItems items = FillSessions(*presenter, {{view, QString()}});
        RunUpload(*presenter);
        EXPECT_EQ(Record(items[0])->status, int32_t(row.status));
        EXPECT_EQ(Record(items[0])->statusInfo, row.text);
        EXPECT_EQ(peer.RequestsTo("GET", CloudPeer::InfoPath(kUserId, id)).size(), row.requests);
    }
    cloud::CheckingClock::Install(std::make_shared<cloud::SteadyCheckingClock>());
}

// A 3D View cropped to the right half of its photos and brightened, saved
// by another process that then ends: its batch upload here stores, as the
// preview and in the packs, the frames the session shows with both edits,
// not its photos.
TEST_F(BatchUploadRunTest, ASavedEditedViewIsStoredCroppedAndBrightened)
{
    if (!KeepFilterBuild())
        VELMORA_SKIP_WITHOUT_OPENCL("no OpenCL device builds the filters");
    // Outside the data folders, which the writer's start-up sets up anew.
    const QString path = QString::fromStdString(scratch.File("edited.vxm"));
    {
        QProcess writer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELMORA_WRITE_EDITED_VIEW", path);
        writer.setProcessEnvironment(environment);
        writer.setProcessChannelMode(QProcess::MergedChannels);
        writer.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=BatchUploadEditedViewWriter.SavesTheEditedViewAndEnds")});
        ASSERT_TRUE(writer.waitForFinished(120000));
        const QByteArray heard = writer.readAll();
        ASSERT_EQ(writer.exitCode(), 0) << heard.constData();
        ASSERT_TRUE(heard.contains("[       OK ]")) << heard.constData();
        ASSERT_TRUE(QFileInfo::exists(path));
    }
    // What the session shows, made here from the photos with the same two
    // edits; this process's engine then starts from a neutral state.
    std::vector<cv::Mat> shown;
    std::vector<cv::Mat> cropped;
    {
        const auto engine = VexaImgProc::GetImgProcLib();
        engine->Reset();
        engine->ClearState();
        engine->GetColorSettings().SetBrightness(kEditedBrightness);
        engine->GetColorSettings().SaveState();
        const std::shared_ptr<vimage::IImageAction> edit = CreateColorFilterAction(*engine);
        ASSERT_TRUE(edit);
        for (int k = 0; k < kTurnPhotos; ++k) {
            const cv::Mat photo = TurnPhoto(k);
            const cv::Rect part(int(kEditedCrop.x() * photo.cols), int(kEditedCrop.y() * photo.rows),
                                int(kEditedCrop.width() * photo.cols), int(kEditedCrop.height() * photo.rows));
            cropped.push_back(photo(part).clone());
            // The filters work on four channels, as the engine's frames come.
            cv::Mat bgra;
            cv::cvtColor(cropped.back(), bgra, cv::COLOR_BGR2BGRA);
            const auto brightened = edit->Apply(vimage::opencv::MakeImage(bgra).get());
            ASSERT_TRUE(brightened);
            cv::Mat bgr;
            cv::cvtColor(vimage::opencv::CopyToMat(brightened.get()), bgr, cv::COLOR_BGRA2BGR);
            shown.push_back(bgr);
        }
        ASSERT_GT(cv::mean(shown[0])[1], cv::mean(cropped[0])[1] + 20.0) << "the edit brightens";
        engine->Reset();
        engine->ClearState();
    }

    ServeUploads();
    peer.Server().Script("GET", CloudPeer::InfoPath(kUserId, "EDITED-1"), {CloudPeer::ApiError(404, "not found", 404)});
    window->move(0, 0);
    window->resize(1400, 900);
    window->show();
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    const BatchItems items = FillSessions(*presenter, {{path, QStringLiteral("EDITED-1")}});
    QApplication::processEvents();
    SaveShot(window.get(), QStringLiteral("edited_before_upload"));
    EXPECT_EQ(RunUpload(*presenter, QStringLiteral("edited_log")), 1);
    EXPECT_EQ(Record(items[0])->status, int32_t(BatchItemStatus::Uploaded)) << Record(items[0])->statusInfo.toStdString();

    // The stored preview and the frames of the first colour pack.
    QByteArray upload;
    for (const auto& request : peer.RequestsTo("POST", "/multipart/api/files"))
        if (request.target == "/multipart/api/files")
            upload = request.body;
    const QJsonArray files =
        QJsonDocument::fromJson(upload).object()["data"].toObject()["attributes"].toObject()["files"].toArray();
    cv::Mat preview;
    std::vector<cv::Mat> frames;
    for (int i = 0; i < files.size(); ++i) {
        const QString type = files[i].toObject()["type"].toString();
        const QByteArray stored = peer.MultiPart().Object(QStringLiteral("key-%1").arg(i));
        if (type == QStringLiteral("c-preview") && preview.empty())
            preview = JpegsIn(stored).empty() ? cv::Mat() : JpegsIn(stored).front();
        else if (type == QStringLiteral("c-pack") && frames.empty())
            frames = JpegsIn(stored);
    }
    ASSERT_FALSE(preview.empty()) << upload.constData();
    ASSERT_FALSE(frames.empty()) << upload.constData();
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/batch_upload");
    cv::imwrite((folder + QStringLiteral("/edited_stored_preview.png")).toStdString(), preview);
    cv::imwrite((folder + QStringLiteral("/edited_stored_frame.png")).toStdString(), frames.front());
    cv::imwrite((folder + QStringLiteral("/edited_source_photo.png")).toStdString(), TurnPhoto(0));
    cv::imwrite((folder + QStringLiteral("/edited_as_shown.png")).toStdString(), shown.front());
    for (const cv::Mat& picture : {preview, frames.front(), frames.back()}) {
        // The crop's shape: half as wide as the photos, as high.
        EXPECT_NEAR(double(picture.cols) / picture.rows, 160.0 / 240.0, 0.02)
            << picture.cols << "x" << picture.rows;
        // Only the JPEG coding stands between them and what the session shows.
        EXPECT_LT(FromNearest(picture, shown), 4.0);
        EXPECT_GT(FromNearest(picture, cropped), 15.0) << "brightened, not the photos' colours";
    }
}

// Private wins over unlisted; neither is public.
// A row's 3D View behind a proxy that lets the cloud's API through and
// refuses the storage: the row fails with the proxy named in the regional
// edition's language, no part passes, and the model the cloud had created
// for the row goes.
class ProxiedBatchUploadRunTest : public BatchUploadRunTest
{
protected:
    void SetUp() override
    {
        proxied = true;
        BatchUploadRunTest::SetUp();
    }
    void TearDown() override
    {
        Proxy::SetType(2);
        Proxy::ApplySettings();
        Translator::Instance()->SetLanguage(QStringLiteral("en"));
        BatchUploadRunTest::TearDown();
    }
};

TEST_F(ProxiedBatchUploadRunTest, AProxyRefusingTheStorageFailsTheRowNamingItAndLeavesNoModel)
{
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    velmoratest::LoopbackProxy proxy(velmoratest::LoopbackProxy::Protocol::HttpConnect, "operator", "tunnel-s3cret");
    proxy.Refuse(velmoratest::ProxiedStorageHost().toStdString(), 403, "Blocked by policy");
    ASSERT_TRUE(proxy.Start());
    // As the proxy options store and apply them, in the settings file start-up has made room for.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(FixedDataPaths::UserSettingsFile()).absolutePath()));
    ASSERT_TRUE(Proxy::SetType(3));
    ASSERT_TRUE(Proxy::SetAddress(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(Proxy::SetPort(proxy.Port()));
    ASSERT_TRUE(Proxy::SetUser(QStringLiteral("operator")));
    ASSERT_TRUE(Proxy::SetPassword(QStringLiteral("tunnel-s3cret")));
    Proxy::ApplySettings();

    const QString root = DataPaths::View3D();
    ASSERT_TRUE(QDir().mkpath(root));
    const QString view = root + QStringLiteral("/proxied.vxm");
    WriteView3D(view, QStringLiteral("PROXY-1"), vstreams::MakeTempFolder(scratch.File("sessions")));
    ServeUploads();
    peer.Server().Script("GET", CloudPeer::InfoPath(kUserId, "PROXY-1"), {CloudPeer::ApiError(404, "not found", 404)});
    peer.Route("DELETE", "/api/files/m-1", [this](const CloudPeer::Request&) {
        std::lock_guard<std::mutex> held(accountMutex);
        account.erase("m-1");
        return CloudPeer::Json(204, QByteArray());
    });
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    const BatchItems items = FillSessions(*presenter, {{view, QStringLiteral("PROXY-1")}});
    // The part is refused seven times, the last a minute after the first.
    screentest::DialogScript log("VexaBatchLog", {[](QWidget* w) {
                                     auto* batchLog = static_cast<VexaBatchLog*>(w);
                                     SaveShot(batchLog, QStringLiteral("proxy_refused_log"));
                                     batchLog->Form().btnOk->click();
                                 }});
    presenter->Upload();
    const auto ended = [&] {
        QApplication::processEvents();
        return !presenter->IsJobRunning() && log.StepsRun() == 1;
    };
    ASSERT_TRUE(velmoratest::WaitUntil(ended) || velmoratest::WaitUntil(ended));

    EXPECT_EQ(Record(items[0])->status, int32_t(BatchItemStatus::Failed));
    EXPECT_EQ(Record(items[0])->statusInfo, TranslatorMessage::Tr(QStringLiteral("#ProxyRefusedTheCloud"))
                                                 .arg(QStringLiteral("127.0.0.1:%1").arg(proxy.Port())));
    EXPECT_EQ(uploads.load(), 1);
    EXPECT_TRUE(peer.RequestsTo("PUT", "/multipart/store/").empty()) << "no part passed the proxy";
    EXPECT_EQ(peer.RequestsTo("DELETE", "/api/files/m-1").size(), 1u);
    EXPECT_TRUE(Account().empty()) << "no half model is left";
}

TEST(BatchUploadVisibility, PrivateUnlistedOrPublic)
{
    const struct
    {
        bool isPrivate;
        bool isUnlisted;
        int visibility;
    } cases[] = {{true, true, 2}, {true, false, 2}, {false, true, 1}, {false, false, 0}};
    for (const auto& row : cases) {
        auto item = std::make_shared<CloudItemData>();
        item->isPrivate = row.isPrivate;
        item->isUnlisted = row.isUnlisted;
        EXPECT_EQ(BatchPresenter::Visibility(item), row.visibility) << row.isPrivate << row.isUnlisted;
    }
    EXPECT_EQ(BatchPresenter::Visibility(nullptr), 0);
}

TEST(BatchUploadTexts, EveryShownKeyHasATextInEachCatalogue)
{
    const struct
    {
        const char* context;
        const char* source;
    } keys[] = {{"TranslatorMessage", "#SKUAlreadyInBatchList"}, {"TranslatorMessage", "#SKUAlreadyInUse"},
                {"TranslatorMessage", "#SKUCheckFinished"},      {"TranslatorMessage", "#SKUCheckCanceled"},
                {"TranslatorMessage", "#SKUCheckProblem"},       {"TranslatorMessage", "#UploadingNotSupported"},
                {"TranslatorMessage", "#ReplacedModelKept"},     {"TranslatorMessage", "#ReplacementOldModelKept"},
                {"TranslatorMessage", "#ReplacementSkuNotSet"},
                {"TranslatorMessage", "#PendingStatusString"},   {"TranslatorMessage", "#CantCreatePreview"},
                {"TranslatorMessage", "#CantCreateBinBuf"},   {"TranslatorStatus", "Upload canceled by user"},
                {"TranslatorStatus", "The SKU \"%1\" already exists"}};
    for (const char* language : {"ru", "en"}) {
        QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/Resources/translations/%1.ts").arg(QString::fromLatin1(language)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << language;
        // Quotes may be written either way in the catalogue's XML.
        const QString text = QString::fromUtf8(file.readAll()).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        for (const auto& key : keys) {
            const QRegularExpression entry(
                QStringLiteral("<name>%1</name>(?:(?!</context>).)*<source>%2</source>\\s*<translation>[^<]+</translation>")
                    .arg(QRegularExpression::escape(QString::fromLatin1(key.context)),
                         QRegularExpression::escape(QString::fromLatin1(key.source))),
                QRegularExpression::DotMatchesEverythingOption);
            EXPECT_TRUE(entry.match(text).hasMatch()) << language << " " << key.context << " " << key.source;
        }
    }
}

TEST(BatchUploadResultText, SixCrLfLinesWithUnknownOutsideTheTables)
{
    cloud::model3dview::GeneratorResult result;
    EXPECT_EQ(BatchPresenter::GeneratorResultToText(result),
              QByteArray("overall: ok\r\npolling: ok\r\npreparing: ok\r\npacking: ok\r\nuploading: ok\r\nchecking: ok\r\n"));
    result.code = 9;
    result.pollingCode = 7;
    result.uploadingCode = 3;
    result.checkingCode = 2;
    EXPECT_EQ(BatchPresenter::GeneratorResultToText(result),
              QByteArray("overall: unknown\r\npolling: arInvalidBoundary\r\npreparing: ok\r\npacking: ok\r\n"
                         "uploading: invalidLinksData\r\nchecking: pending\r\n"));
}

} // namespace
} // namespace modetest
