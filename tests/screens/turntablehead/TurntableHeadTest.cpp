/*
 * Takes the turntable head scan screen from its device check to the hand-over of the finished
 * mesh, with a fake camera and a fusion that yields a sphere. Opening makes the eye-head mode from
 * the event loop, Start begins a countdown, the fourth tick starts the fusion, and the turntable's
 * stop leads through mesh and texturing to SignalOpenSession. The tests call the countdown and
 * stop slots by hand and wait only for the work on the fusion's threads. Devices, settings,
 * progress plate and render system are shared by the whole process, so the fixture clears or
 * releases most of them in a fixed order.
 */
#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/viewmodes/modes/ProgramModesFixture.h"
#include "tests/widgets/devicesuitability/FakeDepthCamera.h"

#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "formats/session/scan/ScanSession.h"
#include "formats/session/scan/ScanSessionHandler.h"
#include "render/modes/RenderModes.h"
#include "render/modes/SensorViewMode.h"
#include "render/overlay/OverlayPainter.h"
#include "render/system/RenderSystem.h"
#include "screens/choosescan/VexaChooseScanMode.h"
#include "screens/showmesh/VexaShowMeshDialog.h"
#include "formats/session/scansettings/ScanSettings.h"
#include "screens/turntablecut/cutshift/SavedTurntableCutShift.h"
#include "screens/turntablehead/VexaTurntableHead.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModeClasses.h"
#include "widgets/progress/ProgressPlate.h"
#include "widgets/progress/ProgressPlatePresenter.h"

#include <QFrame>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using modetest::ProgramModesTest;
using screentest::ScriptedBoxes;
using velmoratest::FakeDepthCamera;
using Kind = RecDeviceInfo::DeviceType;

// The settings node that SetPresetTimes changes; it is there only once the built-in defaults are
// loaded.
const QString kPresetPath = QStringLiteral("VexaPresets/Turntable/EyeHead/R200");

std::mutex g_logMutex;
std::vector<std::pair<QString, bool>> g_log;
// The lock lets lines come in from the fusion's mesh and texturing threads as well as from the
// test's own.
void RecordLine(const QString& text, bool error)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.emplace_back(text, error);
}

// Counts a line only if its text matches in full and it carries the user flag. It takes
// g_logMutex, which is not recursive, so don't call it with that lock held.
bool ShownToUser(const QString& text)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    return std::any_of(g_log.begin(), g_log.end(),
                       [&](const std::pair<QString, bool>& line) { return line.second && line.first == text; });
}

// A live fusion whose capture ends with a sphere in the volume and one red
// colour shot that sees its near half; with `fails` no surface comes out
// and mesh creation fails.
class SphereFusion : public OrbLiveFusion
{
public:
    explicit SphereFusion(bool fails = false) : m_fails(fails) {}
    // The threads have to end here and not in the base destructor: by then this part of the object
    // is gone, and a running thread could no longer reach the override below or m_fails.
    ~SphereFusion() override
    {
        StopMeshThread();
        StopTexturingThread();
    }
    // Takes the place of reading the surface out of the captured volume, so no real depth frames
    // are needed. False stands for a volume without a surface.
    bool ExtractTrianglePoints(std::vector<fusiontest::Point4>& points) override
    {
        if (m_fails)
            return false;
        points = fusiontest::SphereSoup({0, 0, 1}, 0.2f, 24, 32);
        return true;
    }
    // Preset and colour shot are set before the base Stop, so whatever it starts already finds
    // them. The preset the fusion had until now is replaced; the hand-over test compares the
    // session's preset with the eye-head mode's, not with this one.
    void Stop() override
    {
        auto preset = fusiontest::PlainPreset();
        preset->TextureMesh = 1;
        preset->FaceTexturingThresholdAngle = 60.0f;
        SetPreset(preset);
        FirstShots().push_back(RedShot());
        OrbLiveFusion::Stop();
    }

private:
    static FusionShot RedShot()
    {
        StreamCameraParams camera;
        camera.width = 64;
        camera.height = 48;
        camera.fx = camera.fy = 50.0f;
        // The middle of the pixel grid, counted from 0: (64 - 1) / 2 = 31.5 and, for the height,
        // (48 - 1) / 2 = 23.5.
        camera.cx = 31.5f;
        camera.cy = 23.5f;
        FusionShot shot = FusionShot::Default();
        shot.SetSize(64, 48);
        shot.SetColourCamera(camera);
        // The same camera for depth and colour, so a pixel means the same ray in both.
        shot.SetDepthCamera(camera);
        // The vector starts out zeroed, so the loop only has to set red and alpha in each group of
        // four bytes.
        std::vector<uint8_t> pixels(64 * 48 * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i + 2] = 255; // B, G, R, A
            pixels[i + 3] = 255;
        }
        shot.SetData(std::move(pixels));
        return shot;
    }

    bool m_fails;
};

// Takes the recorded arguments of SignalOpenSession: the first is the view mode to open, the
// second the container with the session. A wrong type at any step gives a null pointer, which the
// tests check, instead of a crash.
std::shared_ptr<orbsession::OrbScanSession> HandedSession(const QList<QVariant>& arguments)
{
    auto container = std::dynamic_pointer_cast<mode::TransmittedSessionContainer>(
        arguments.at(1).value<SharedTransmittedContainer>());
    auto handler = container ? std::dynamic_pointer_cast<orbsession::ScanSessionHandler>(container->Handler()) : nullptr;
    return handler ? handler->GetSession() : nullptr;
}

// Runs the screen of view mode 9 inside a real window with a render system and a progress plate.
// Message boxes are scripted, so an error box does not wait for a click.
class TurntableHead : public ProgramModesTest
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        LogHub::AddLogListener(&RecordLine);
        // Needs the defaults loaded above. Short times keep the runs brief, and they stay in force
        // for the whole suite.
        SetPresetTimes(40, 60);
    }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "the sensor view needs OpenGL through an X server (DISPLAY)";
        // A camera left by an earlier test would let the screen open where a test expects it to be
        // refused.
        RecDeviceManager::Instance().ClearDevices();
        ProgramModesTest::SetUp();
        RenderSystem::Instance().Init();
        ASSERT_TRUE(RenderSystem::Instance().GetRenderModes());
        CreateProgressPlate(GetProgressPlate(), window.get());
        screen = ModeAs<TurntableHeadMode>(9)->GetScreen();
        ASSERT_NE(screen, nullptr);
        boxes = ScriptedBoxes::Install();
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_log.clear();
    }
    void TearDown() override
    {
        // The same condition as in SetUp, since TearDown also runs after a skip, when there is
        // nothing to take down.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        boxes.reset();
        // The view modes go first, while the plate and the render system they use still exist. The
        // window, which the plate was made on, is left to the base fixture.
        DestroyViewModeManager();
        screen = nullptr;
        DestroyProgressPlate(GetProgressPlate());
        RenderSystem::Instance().Release();
        ProgramModesTest::TearDown();
        RecDeviceManager::Instance().ClearDevices();
        SetSavedTurntableCutShift(0.0f);
    }

    static void SetPresetTimes(int sleep, int fusion)
    {
        SettingsStore* store = SettingsStore::Instance();
        // Held over the lookup and both writes, because FindNode returns a reference into the
        // shared tree.
        std::lock_guard<std::recursive_mutex> hold(store->TreeMutex());
        SettingsNode& preset = store->FindNode(kPresetPath);
        ASSERT_FALSE(preset.IsNull());
        preset.GetOrCreateChild(QStringLiteral("TurnTableTimeSleep")).SetInt(sleep);
        preset.GetOrCreateChild(QStringLiteral("FusionTime")).SetInt(fusion);
    }

    // Model 1 is the R200, the one the screen accepts. The fixture keeps its own pointer to the
    // camera next to the one the device manager is given.
    void AddCamera(int model)
    {
        camera = std::make_shared<FakeDepthCamera>("R1", Kind::Intel, model);
        ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(camera));
    }
    // From the main screen to the head scan screen (as the 3D Model home does); the
    // eye-head mode is made one event-loop turn after the open.
    void OpenHead()
    {
        ModeHistory::Global().Reset({0});
        SwitchViewMode(9);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    bool DepthView() const { return RenderSystem::Instance().GetRenderModes()->GetSensorViewMode().IsDepthView(); }
    VexaRender::OverlayPainter& Overlay() const { return *RenderSystem::Instance().GetOverlayPainter(); }
    ProgressPlatePresenter& Plate() const { return *GetProgressPlate().Presenter(); }
    // Start, then the countdown's ticks to the start of the fusion.
    void CountDownToTheRun()
    {
        form.btnStartTTHead->setChecked(true);
        form.btnStartTTHead->click();
        // Three ticks show 3, 2 and 1, and the fourth stops the timer and starts the fusion.
        // Calling the slot directly saves the real seconds, and as no events run in between, the
        // timer cannot add a tick of its own.
        for (int i = 0; i < 4; ++i)
            screen->OnStartTimerTimeout();
        ASSERT_FALSE(screen->StartTimer().isActive());
    }

    // Belongs to view mode 9; TearDown clears it once the view modes are destroyed.
    VexaTurntableHead* screen = nullptr;
    std::shared_ptr<FakeDepthCamera> camera;
    std::shared_ptr<ScriptedBoxes> boxes;
};

TEST_F(TurntableHead, OnlyAnR200OpensTheScreen)
{
    for (const int model : {-1, 0, 2}) { // none, F200, SR300
        RecDeviceManager::Instance().ClearDevices();
        if (model >= 0)
            AddCamera(model);
        {
            std::lock_guard<std::mutex> lock(g_logMutex);
            g_log.clear();
        }
        OpenHead();
        QCoreApplication::processEvents();
        EXPECT_TRUE(ShownToUser(QStringLiteral("ERROR: Turntable Head Mode: Initialization failed"))) << model;
        EXPECT_EQ(GetCurrentViewModeId(), 0) << model;
    }
    // The same screen object was refused three times before this, so the good open also shows that
    // a failed one leaves nothing behind that blocks it.
    RecDeviceManager::Instance().ClearDevices();
    AddCamera(1);
    OpenHead();
    EXPECT_EQ(GetCurrentViewModeId(), 9);
    ASSERT_TRUE(screen->GetEyeHeadMode());
    EXPECT_TRUE(form.btnTTHeadDepth->isChecked());
    EXPECT_FALSE(form.btnTTHeadCamera->isChecked());
    EXPECT_EQ(RenderSystem::Instance().GetRenderModes()->GetCurrentModeIndex(), 1);
    EXPECT_TRUE(DepthView());
    EXPECT_TRUE(screen->IsRenderWidgetEmbedded());
    EXPECT_TRUE(screen->Form().frButtons->isHidden());
    EXPECT_EQ(GetChooseScanDialog(7)->ChosenScanType(), 1);
}

TEST_F(TurntableHead, LeavingBeforeTheLoadedEventPreparesNothing)
{
    ModeHistory::Global().Reset({0, 9});
    // Open leaves the device check to a later event. Close comes before that event is handled, so
    // the check must not run at all.
    screen->Open(nullptr); // no camera: the check would fail and go back
    screen->Close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->GetEyeHeadMode());
    EXPECT_FALSE(ShownToUser(QStringLiteral("ERROR: Turntable Head Mode: Initialization failed")));
    // A check that had run would have gone back to 0; the 9 put into the history by hand is still
    // current.
    EXPECT_EQ(GetCurrentViewModeId(), 9);
}

TEST_F(TurntableHead, CameraSettingsShowColourAndLockTheDepthButton)
{
    AddCamera(1);
    OpenHead();
    form.btnTTHeadCamera->click();
    EXPECT_FALSE(form.frame_SettingsDevice->isHidden());
    // The settings go with the colour picture, so the depth button is locked while they are shown.
    // It stays checked meanwhile, and closing them brings the depth view back.
    EXPECT_FALSE(form.btnTTHeadDepth->isEnabled());
    EXPECT_FALSE(DepthView());
    form.btnTTHeadCamera->click();
    EXPECT_TRUE(form.frame_SettingsDevice->isHidden());
    EXPECT_TRUE(form.btnTTHeadDepth->isEnabled());
    EXPECT_TRUE(DepthView());
    form.btnTTHeadDepth->click(); // unchecks: colour
    EXPECT_FALSE(DepthView());
    form.btnTTHeadDepth->click();
    EXPECT_TRUE(DepthView());
}

TEST_F(TurntableHead, TheCountdownShowsThreeTwoOneThenTheRunStarts)
{
    AddCamera(1);
    OpenHead();
    screen->SetFusionFactory([] { return std::make_shared<SphereFusion>(); });
    OpenHead(); // the factory reaches the next eye-head mode
    QSignalSpy plate(&Plate(), &ProgressPlatePresenter::SignalShow);
    form.btnStartTTHead->setChecked(true);
    form.btnStartTTHead->click();
    EXPECT_TRUE(screen->StartTimer().isActive());
    EXPECT_EQ(screen->StartTimer().interval(), 1000);
    // A tick shows the number first and counts down afterwards, so the first one gives 3 and the
    // text never reaches 0.
    for (const int shown : {3, 2, 1}) {
        screen->OnStartTimerTimeout();
        EXPECT_TRUE(Overlay().IsTextShown());
        EXPECT_EQ(Overlay().GetText(), QStringLiteral("Scanning starts in %1 seconds").arg(shown));
    }
    EXPECT_EQ(plate.count(), 0);
    // GetFusion hands out a weak pointer; an empty lock means that no fusion has been made during
    // the countdown.
    EXPECT_FALSE(screen->GetEyeHeadMode()->GetFusion().lock());
    screen->OnStartTimerTimeout();
    EXPECT_FALSE(screen->StartTimer().isActive());
    EXPECT_FALSE(Overlay().IsTextShown());
    ASSERT_EQ(plate.count(), 1);
    EXPECT_EQ(plate.at(0).at(0).toString(), QStringLiteral("#Reconstruction"));
    EXPECT_EQ(plate.at(0).at(1).toString(), QStringLiteral("#completed"));
    EXPECT_FALSE(form.btnStartTTHead->isChecked());
    EXPECT_TRUE(screen->GetEyeHeadMode()->GetFusion().lock());
    // The eye-head mode has a start timer of its own, apart from the screen's countdown, and that
    // one is now running.
    EXPECT_TRUE(screen->GetEyeHeadMode()->IsStartTimerActive());
}

TEST_F(TurntableHead, ASecondStartRestartsTheCountdownAtThree)
{
    AddCamera(1);
    OpenHead();
    form.btnStartTTHead->click();
    screen->OnStartTimerTimeout();
    screen->OnStartTimerTimeout();
    EXPECT_EQ(Overlay().GetText(), QStringLiteral("Scanning starts in 2 seconds"));
    // Pressing Start again begins anew and does not cancel: the count goes from where it was back
    // to 3 and the timer stays active.
    form.btnStartTTHead->click();
    EXPECT_EQ(screen->GetCountdown(), 3);
    EXPECT_TRUE(screen->StartTimer().isActive());
    screen->OnStartTimerTimeout();
    EXPECT_EQ(Overlay().GetText(), QStringLiteral("Scanning starts in 3 seconds"));
}

TEST_F(TurntableHead, LeavingDuringTheCountdownOrTheRunOpensNothingLater)
{
    AddCamera(1);
    screen->SetFusionFactory([] { return std::make_shared<SphereFusion>(); });
    OpenHead();
    QSignalSpy opened(screen, &IModeDialog::SignalOpenSession);

    form.btnStartTTHead->click();
    screen->OnStartTimerTimeout();
    // First leave: the countdown is under way and no fusion exists yet. Both the timer and the
    // text on the picture have to go.
    form.btnBackFromTTHead->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(GetCurrentViewModeId(), 0);
    EXPECT_FALSE(screen->StartTimer().isActive());
    EXPECT_FALSE(Overlay().IsTextShown());

    OpenHead();
    CountDownToTheRun();
    OrbEyeHeadMode* mode = screen->GetEyeHeadMode();
    // Held weakly, so the test does not keep the fusion alive past the leave.
    std::weak_ptr<OrbLiveFusion> fusion = mode->GetFusion();
    ASSERT_TRUE(fusion.lock());
    ASSERT_TRUE(Plate().IsShown());
    // Second leave: the run has started, so the mode's timers, its fusion and the progress plate
    // must all be gone.
    SwitchViewMode(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(mode->IsStartTimerActive());
    EXPECT_FALSE(mode->IsStopTimerActive());
    EXPECT_FALSE(mode->GetFusion().lock());
    EXPECT_FALSE(Plate().IsShown());
    // An event of the run that was queued before the leave does nothing.
    emit mode->OnUpdateStatus(TexturingDone);
    // Keeps the event loop running for a while, so that a late open would be seen before the count
    // is checked.
    QTest::qWait(200);
    EXPECT_EQ(opened.count(), 0);
}

TEST_F(TurntableHead, AFinishedRunOpensTheMeshResultWithTheSavedCut)
{
    AddCamera(1);
    screen->SetFusionFactory([] { return std::make_shared<SphereFusion>(); });
    for (const float saved : {0.0f, 0.02f}) {
        SetSavedTurntableCutShift(saved);
        OpenHead();
        // Made anew in each round, so its count starts at 0 for the second scan as well.
        QSignalSpy opened(screen, &IModeDialog::SignalOpenSession);
        CountDownToTheRun();
        // Held strongly from here on, so the fusion can be compared with the one in the session
        // after the screen has let go of it.
        std::shared_ptr<OrbLiveFusion> fusion = screen->GetEyeHeadMode()->GetFusion().lock();
        ASSERT_TRUE(fusion);
        screen->GetEyeHeadMode()->OnTimerTurntableStop();
        // Mesh creation and texturing run on threads of the fusion. The wait ends as soon as the
        // signal comes; the two minutes are only the upper limit.
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() == 1; }, 120000));
        EXPECT_EQ(opened.at(0).at(0).toInt(), 8);
        // The result screen takes the plate over for its own processing of
        // the fresh scan; it is down once that is done.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Plate().IsShown(); }, 120000));
        EXPECT_EQ(GetModeScreen<VexaShowMeshDialog>(12)->GetResultKind(), 3);
        std::shared_ptr<orbsession::OrbScanSession> session = HandedSession(opened.at(0));
        ASSERT_TRUE(session);
        orbsession::ScanData& data = session->GetScanData();
        EXPECT_EQ(data.fusion, std::static_pointer_cast<OrbFusion>(fusion));
        ASSERT_TRUE(data.parameters);
        // The globally saved shift becomes the new scan's own cut height, in metres, so the cut
        // screen later opens with it.
        EXPECT_FLOAT_EQ(data.parameters->CutHeight, saved);
        ASSERT_TRUE(data.parameters->GetPreset());
        EXPECT_EQ(data.parameters->GetPreset()->ObjectName, screen->GetEyeHeadMode()->GetPreset()->ObjectName);
        // Leaves the result, so that the next round opens the head screen from view mode 0 again.
        SwitchViewMode(0);
        QCoreApplication::processEvents();
    }
}

TEST_F(TurntableHead, ARunWithoutAMeshShowsTheErrorAndOpensNothing)
{
    AddCamera(1);
    screen->SetFusionFactory([] { return std::make_shared<SphereFusion>(true); });
    OpenHead();
    QSignalSpy opened(screen, &IModeDialog::SignalOpenSession);
    // The eye-head mode is made during the open, so this spy can only be attached after OpenHead.
    QSignalSpy completed(screen->GetEyeHeadMode(), &OrbEyeHeadMode::OnReconstructionComplete);
    CountDownToTheRun();
    screen->GetEyeHeadMode()->OnTimerTurntableStop();
    // Waits for the end of the reconstruction, as the open signal used in the other tests does not
    // come here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed.count() == 1; }, 120000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(completed.at(0).at(0).toBool());
    EXPECT_FALSE(Plate().IsShown());
    ASSERT_FALSE(boxes->Texts().empty());
    EXPECT_EQ(boxes->Texts().back(), QStringLiteral("#OrbFusionMeshErrorNoData"));
    EXPECT_EQ(opened.count(), 0);
    // After the failure the operator stays on the scan screen instead of being taken to an empty
    // result.
    EXPECT_EQ(GetCurrentViewModeId(), 9);
}

TEST_F(TurntableHead, FailedTexturingStillHandsTheMeshOver)
{
    AddCamera(1);
    screen->SetFusionFactory([] { return std::make_shared<SphereFusion>(); });
    OpenHead();
    QSignalSpy opened(screen, &IModeDialog::SignalOpenSession);
    CountDownToTheRun();
    std::shared_ptr<OrbLiveFusion> fusion = screen->GetEyeHeadMode()->GetFusion().lock();
    ASSERT_TRUE(fusion);
    // The fused mesh is there; texturing reports its failure.
    fusion->GetMesh()->CopyFrom(OrbMesh());
    for (int i = 0; i < 3; ++i) {
        fusion->GetMesh()->AddPosition({float(i), float(i == 2), 0});
        fusion->GetMesh()->AddVertexRecord(i, -1, -1, -1);
    }
    fusion->GetMesh()->AddFace(0, 1, 2, -1);
    // Called directly in place of the run's end, with false for the failed texturing. The signal
    // comes within the call, so no wait is needed before counting it.
    screen->SwitchShowMesh(false);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(HandedSession(opened.at(0))->GetScanData().fusion, std::static_pointer_cast<OrbFusion>(fusion));
    EXPECT_FALSE(Plate().IsShown());
}

} // namespace
