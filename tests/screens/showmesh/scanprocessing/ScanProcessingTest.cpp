// The scan data processing on the real fusion: the fusion's events from its
// worker threads turned into screen updates, the rebuild after new options
// with its fall-back on failure, automatic saving with the mesh view's
// picture, the options mapping and the 3D-print order's archive.
#include "tests/screens/showmesh/scanprocessing/ScanResultFixture.h"

#include "GUI/ui/RevidovuzClass.h"
#include "formats/session/file/MeshSessionFile.h"
#include "screens/print/PrintJob.h"
#include "screens/showmesh/scanprocessing/BehaviorFreeScanDataProcessing.h"
#include "screens/showmesh/viewbehavior/BehaviorShowMeshViewImpl.h"
#include "screens/showmesh/views/VexaSingleView.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/support/ShellCommand.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QToolButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace scanresulttest;
using showmeshtest::g_calls;

// The calls of the view part that the event table makes, in order.
QStringList ProgressCalls()
{
    static const QStringList kept{"view ShowProgress |", "view HideProgress",      "view ShowSharePanel",
                                  "view HideSharePanel", "view OnMeshCreated",     "view OnTexturingFinished",
                                  "view ApplyMeasurements", "view HideMeasurements"};
    QStringList calls;
    for (const QString& call : g_calls)
        if (kept.contains(call))
            calls << call;
    return calls;
}

class ScanProcessing : public ScanResultTest
{
protected:
    void OpenFresh()
    {
        MakeSession();
        Compose<BehaviorFreeScanDataProcessing>();
        behavior->OpenResult(session, nullptr, nullptr, nullptr);
        g_calls.clear();
    }
};

TEST_F(ScanProcessing, NewOptionsRecreateAndRetextureTheMeshOnTheFusionsWorkers)
{
    OpenFresh();
    behavior->ApplyOptions(BehaviorScanDataProcessing::MakeOptions(Params()));
    EXPECT_FALSE(session->saved);
    ASSERT_TRUE(WaitForCycle());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(failed, 0);

    // 4 is raised here; 6 and 8 come from the fusion's workers.
    const auto heard = events.Events();
    ASSERT_EQ(Codes(heard), (std::vector<int>{MeshCreated, TexturingDone}));
    for (const auto& event : heard)
        EXPECT_FALSE(event.second) << "event " << event.first << " on the GUI thread";
    EXPECT_EQ(ProgressCalls(), (QStringList{"view HideMeasurements", "view ShowProgress |", "view HideSharePanel",
                                            "view OnMeshCreated", "view HideProgress", "view ShowProgress |",
                                            "view ShowSharePanel", "view OnTexturingFinished", "view HideProgress"}));
    EXPECT_TRUE(Logged(QStringLiteral("Mesh Creation Done")));
    EXPECT_TRUE(Logged(QStringLiteral("Texturing Done")));
    EXPECT_FALSE(processing->IsRebuildPending());
    EXPECT_GT(fusion->GetShotCount(), 2) << "the shots textured the new mesh";
}

// A scanned result's view part: one scene, texture display by default.
class ScanView : public BehaviorShowMeshViewImpl
{
protected:
    std::unique_ptr<IVexaView> CreateMeshView(float rotationDegrees) override
    {
        return std::make_unique<VexaSingleView>(true, rotationDegrees);
    }
    void SelectDefaultDisplay() override { ChooseTextureDisplay(); }
};

TEST_F(ScanProcessing, TheAutomaticSaveAfterTexturingHoldsTheMeshViewsPicture)
{
    QMainWindow mainWindow;
    RevidovuzClass mainForm;
    mainForm.setupUi(&mainWindow);
    MakeSession();
    Compose<BehaviorFreeScanDataProcessing>(std::make_unique<ScanView>());
    // The screen's wiring of the display buttons.
    QObject::connect(mainForm.btnSurfaceSM, &QToolButton::clicked, behavior.get(), &BehaviorShowMeshImpl::OnClickSurface);
    QObject::connect(mainForm.btnTextureSM, &QToolButton::clicked, behavior.get(), &BehaviorShowMeshImpl::OnClickTexture);
    QObject::connect(mainForm.btnLightSM, &QToolButton::clicked, behavior.get(),
                     &BehaviorShowMeshImpl::OnCheckEnableLightBtn);
    behavior->OpenResult(session, nullptr, form.get(), &mainWindow);
    WaitForWidget();
    Settings::General().AutoSaveSession = true;
    QDir(DataPaths::Scans()).removeRecursively();

    behavior->ApplyOptions(BehaviorScanDataProcessing::MakeOptions(Params()));
    ASSERT_TRUE(WaitForCycle());
    ASSERT_EQ(done, 1);
    const QStringList saved =
        QDir(DataPaths::Scans()).entryList({QStringLiteral("autoSavedSession_*.vxm")}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^autoSavedSession_\\d{6}_\\d{6}\\.vxm$")).match(saved[0]).hasMatch())
        << saved[0].toStdString();
    ScannedMeshSessionFile file;
    ASSERT_TRUE(file.Open(DataPaths::Scans(saved[0]), true));
    QImage picture;
    ASSERT_TRUE(file.ReadPreview(picture));
    EXPECT_EQ(picture.size(), QSize(512, 512));
    EXPECT_TRUE(Save(picture, "scan-autosave-preview"));
    // The textured scene: its checker and gradient, not a blank or a black
    // silhouette.
    int coloured = 0;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4) {
            const QColor c = picture.pixelColor(x, y);
            coloured += (c.saturation() > 40 && c.value() > 40) ? 1 : 0;
        }
    EXPECT_GT(coloured, 200);
    behavior->CloseSession();
}

TEST_F(ScanProcessing, AFailedRecreationRestoresTheSnapshotAndEndsTheCycleWithoutDone)
{
    MakeSession();
    fusion->soup.clear(); // no surface, no raw mesh: creation fails
    Compose<BehaviorFreeScanDataProcessing>();
    behavior->OpenResult(session, nullptr, nullptr, nullptr);

    auto options = BehaviorScanDataProcessing::MakeOptions(Params());
    options->SetMeshDetail(8);
    options->SetPedestal(true);
    options->SetTextureSize(4096);
    behavior->ApplyOptions(options);
    EXPECT_EQ(SessionPreset().AddPedestal, 3);
    ASSERT_TRUE(WaitForCycle());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Codes(events.Events()), std::vector<int>{MeshFailed});
    EXPECT_TRUE(answerer->texts.contains(QStringLiteral("#OrbFusionMeshErrorNoData")));
    EXPECT_EQ(SessionPreset().PoissonOctreeDepth, 6);
    EXPECT_EQ(SessionPreset().AddPedestal, 2);
    EXPECT_EQ(Params().GetMaxAtlasSize(), 2048);
    EXPECT_EQ(fusion->GetPreset()->AddPedestal, 2);

    // Opening the options again shows the snapshot's values.
    std::shared_ptr<ExportOptions> shown;
    QObject::connect(processing, &IBehaviorShowMeshDataProcessing::OptionsAreReadySignal,
                     [&](std::shared_ptr<ExportOptions> o) { shown = o; });
    behavior->RequestOptions();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetMeshDetail(), 6);
    EXPECT_FALSE(shown->GetPedestal());
}

TEST_F(ScanProcessing, AFailedTexturingLeavesTheMeshUntexturedWithoutDone)
{
    MakeSession();
    fusion->FirstShots().clear(); // nothing to texture from
    Compose<BehaviorFreeScanDataProcessing>();
    behavior->OpenSavedResult(session, nullptr, nullptr, nullptr);
    EXPECT_TRUE(processing->IsRebuildPending());
    g_calls.clear();

    behavior->ApplyOptions(BehaviorScanDataProcessing::MakeOptions(Params()));
    ASSERT_TRUE(WaitForCycle());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Codes(events.Events()), (std::vector<int>{MeshCreated, TexturingFailed}));
    EXPECT_TRUE(Logged(QStringLiteral("Texturing Failed")));
    EXPECT_TRUE(processing->IsRebuildPending()) << "a loaded session still needs its rebuild";
    EXPECT_EQ(ProgressCalls().mid(ProgressCalls().size() - 3),
              (QStringList{"view ShowSharePanel", "view OnTexturingFinished", "view HideProgress"}));
}

TEST_F(ScanProcessing, WithoutTexturingTheCycleEndsRightAfterTheMesh)
{
    std::shared_ptr<Preset> preset = ScanPreset();
    preset->TextureMesh = 0;
    MakeSession(preset);
    Compose<BehaviorFreeScanDataProcessing>();
    behavior->OpenSavedResult(session, nullptr, nullptr, nullptr);
    g_calls.clear();

    // The sharing rebuild keeps the preset's texturing choice.
    processing->RebuildWithPedestalAndWatermark();
    ASSERT_TRUE(WaitForCycle());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Codes(events.Events()), std::vector<int>{MeshCreated});
    EXPECT_FALSE(processing->IsRebuildPending());
    EXPECT_TRUE(ProgressCalls().contains(QStringLiteral("view ApplyMeasurements")));
    EXPECT_FALSE(Logged(QStringLiteral("Texturing")));
    EXPECT_EQ(fusion->GetPreset()->AddPedestal, 3);
    EXPECT_TRUE(fusion->GetPreset()->AddWatermark);
}

TEST_F(ScanProcessing, RetexturingKeepsTheGeometryAndOnlyTexturesAgain)
{
    OpenFresh();
    {
        // The developer-mode snapshot keeps the base mesh; its file goes to
        // a folder of the test's own (the value lives in memory even when
        // the suite has no settings file to write).
        QTemporaryDir vxm;
        UserSettings::Instance()->SetValue(QStringLiteral("VXMDir"), vxm.path());
        Settings::General().DeveloperMode = true;
        fusion->SaveRawSnapshot();
        Settings::General().DeveloperMode = false;
        UserSettings::Instance()->SetValue(QStringLiteral("VXMDir"), QString());
    }
    ASSERT_TRUE(fusion->GetKeptBaseMesh());
    const size_t keptFaces = fusion->GetKeptBaseMesh()->Faces().size();
    fusion->GetMesh()->Clear(); // what texturing would start from otherwise
    auto options = BehaviorScanDataProcessing::MakeOptions(Params());
    options->SetRetexture(true);
    behavior->ApplyOptions(options);
    ASSERT_TRUE(WaitForCycle());
    EXPECT_EQ(done, 1);
    // No re-creation: the only event is the texturing's.
    EXPECT_EQ(Codes(events.Events()), std::vector<int>{TexturingDone});
    EXPECT_FALSE(g_calls.contains(QStringLiteral("view HideSharePanel")));
    EXPECT_FALSE(Params().RetexturePending);
    EXPECT_GE(fusion->GetMesh()->Faces().size(), keptFaces / 2) << "the kept mesh came back";
}

TEST_F(ScanProcessing, PreparingAPrintOrderPacksTheVrmlFileAndItsTexturesIntoTheJob)
{
    OpenFresh();
    // A fresh scan arrives textured.
    ASSERT_TRUE(fusion->StartTexturing(false, nullptr));
    PrintJob::Instance().Reset();
    ASSERT_TRUE(behavior->PrepareFor3DPrint());
    const PrintJob& job = PrintJob::Instance();
    EXPECT_EQ(job.kind, PrintJob::kFusedScan);
    EXPECT_EQ(job.fusion, fusion);
    ASSERT_TRUE(job.preset);
    EXPECT_EQ(job.preset->ObjectName, QStringLiteral("Toy"));
    // The order screen previews the model as the result screen showed it.
    ASSERT_TRUE(job.view);
    EXPECT_EQ(job.view->renderOption, job.preset->ResizeTextureFactorAtRender);
    EXPECT_EQ(job.view->firstAngle, job.preset->ViewControlsStartYaw);
    EXPECT_EQ(job.view->secondAngle, job.preset->ViewControlsStartPitch);
    const QRegularExpression zipName(QStringLiteral("^mesh_(\\d{6}_\\d{6})\\.zip$"));
    const QRegularExpressionMatch named = zipName.match(job.fileName);
    ASSERT_TRUE(named.hasMatch()) << job.fileName.toStdString();
    ASSERT_TRUE(job.fileData);

    QTemporaryDir dir;
    const QString path = dir.filePath(job.fileName);
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(*job.fileData);
    out.close();
    const std::string listed = velmora_test::RunCommand("unzip -l '" + path.toStdString() + "'");
    const QString listing = QString::fromStdString(listed);
    EXPECT_TRUE(listing.contains(QStringLiteral(" mesh_") + named.captured(1) + QStringLiteral(".wrl\n"))) << listed;
    EXPECT_TRUE(listing.contains(QStringLiteral(".jpg"))) << listed;

    // Without shots there is no VRML model to pack.
    fusion->ClearShots();
    PrintJob::Instance().Reset();
    EXPECT_FALSE(behavior->PrepareFor3DPrint());
    EXPECT_TRUE(Logged(QStringLiteral("Couldn't create wrl file.")));
    EXPECT_FALSE(PrintJob::Instance().fileData);
}

TEST_F(ScanProcessing, PrepareTakesTheSnapshotListensAndClearsTheWatermark)
{
    MakeSession();
    SessionPreset().AddWatermark = true;
    Compose<BehaviorFreeScanDataProcessing>();
    behavior->OpenResult(session, nullptr, nullptr, nullptr);
    ASSERT_NE(processing->GetSettingsSnapshot(), nullptr);
    EXPECT_TRUE(processing->GetSettingsSnapshot()->GetPreset()->AddWatermark) << "taken before the flag is cleared";
    EXPECT_FALSE(SessionPreset().AddWatermark);
    EXPECT_EQ(fusion->Listeners().size(), 2u);
    // Opening again replaces the listener rather than adding one.
    behavior->OpenResult(session, nullptr, nullptr, nullptr);
    EXPECT_EQ(fusion->Listeners().size(), 2u);
    // Another scan opened without closing: the listener moves to its fusion
    // and the first one is let go.
    const std::weak_ptr<OrbFusion> first = fusion;
    MakeSession();
    behavior->OpenResult(session, nullptr, nullptr, nullptr);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(fusion->Listeners().size(), 2u);
    behavior->CloseSession();
    EXPECT_EQ(fusion->Listeners().size(), 1u);
    EXPECT_EQ(processing->GetFusion(), nullptr);
    EXPECT_EQ(processing->GetSettingsSnapshot(), nullptr);
}

// The screen lets its behaviour go while a fusion worker is still inside the
// behaviour's listener. Ending there, the behaviour (and the fusion, when it
// held the last reference) would go on the fusion's own worker, inside the
// fusion's listener call; it must end on its own thread, and the event the
// worker queued must not reach the composition that is gone.
TEST_F(ScanProcessing, ABehaviourLetGoWhileAWorkerReportsToItEndsOnItsOwnThread)
{
    MakeSession();
    Compose<BehaviorFreeScanDataProcessing>();
    behavior->OpenResult(session, nullptr, nullptr, nullptr);
    ASSERT_EQ(fusion->Listeners().size(), 2u);
    std::atomic<QThread*> endedOn{nullptr};
    QObject::connect(processing, &QObject::destroyed, [&] { endedOn = QThread::currentThread(); });
    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false;
    bool letGo = false;
    // Runs on the worker, inside the listener, until the screen has let go.
    QObject::connect(processing, &BehaviorScanDataProcessing::OnSignalUpdateFusionStatus, [&] {
        std::unique_lock<std::mutex> lock(mutex);
        inside = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::minutes(1), [&] { return letGo; });
    });
    std::atomic<QThread*> workerThread{nullptr};
    std::thread worker([&] {
        workerThread = QThread::currentThread();
        fusion->NotifyListeners(TexturingDone);
    });
    bool reached = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        reached = changed.wait_for(lock, std::chrono::minutes(1), [&] { return inside; });
    }
    behavior.reset();
    processing = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        letGo = true;
    }
    changed.notify_all();
    worker.join();
    ASSERT_TRUE(reached);
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return endedOn.load() != nullptr; }));
    EXPECT_NE(endedOn.load(), workerThread.load());
    EXPECT_EQ(endedOn.load(), QThread::currentThread());
    EXPECT_EQ(fusion->Listeners().size(), 1u);
}

} // namespace
