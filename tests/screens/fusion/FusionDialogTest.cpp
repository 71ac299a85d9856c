/*
 * Drives the fusion screen through its buttons, handlers and status events and reads back its
 * phase number, hints, bars and sliders; no test here gets as far as a running fusion. The fixture
 * sends the data root to a temporary directory, empties the process-wide device list, and only
 * then builds the program modes and borrows the screen from them. OpenScan takes the scan kind, 1
 * for hand-held and 2 for turntable, and picks the preset and the stored diameter, so a sensor or
 * a calibration entry has to be in place before it. Phase 0 is the ready state that Back, Cancel
 * and a failed mesh return to.
 */
#include "tests/Sources/Device/FakeDevice.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/viewmodes/modes/ProgramModesFixture.h"

#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/RealSense/IntelDevice/IntelManager.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "screens/fusion/VexaFusionDialog.h"
#include "viewmodes/modes/ModeClasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsView>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <thread>

namespace {

using modetest::ProgramModesTest;
using screentest::ScriptedBoxes;
using velmoratest::FakeDevice;

// A depth sensor that answers a chosen camera model.
class ModelDevice : public FakeDevice
{
public:
    // Only the model number differs from the plain fake, because that number decides the preset's
    // model name.
    ModelDevice(const std::string& serial, int model) : FakeDevice(serial, 1), m_model(model) {}
    int GetCameraModel() const override { return m_model; }

private:
    int m_model;
};

class FusionScreen : public ProgramModesTest
{
protected:
    // Runs once, ahead of the first SetUp, so the defaults are loaded before any screen is built.
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }

    // The order matters: the data root is redirected before anything asks for the calibration
    // path, and the device list is emptied before the modes are built, so no sensor from an
    // earlier test is met.
    void SetUp() override
    {
        ASSERT_TRUE(dataHome.isValid());
        // The calibration store lives below the data root.
        savedDataHome = qgetenv("XDG_DATA_HOME");
        // The variable belongs to the whole process, so its old value is kept for TearDown.
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        // The program makes its data folder at start-up.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(MultiFusionCalibration::DefaultPath()).path()));
        RecDeviceManager::Instance().ClearDevices();
        ProgramModesTest::SetUp();
        // Borrowed from the mode and not deleted here; the pointer is good only while the program
        // modes exist.
        screen = ModeAs<FusionMode>(1)->GetScreen();
        ASSERT_NE(screen, nullptr);
        boxes = ScriptedBoxes::Install();
    }
    // Undoes SetUp from the inside out: the screen closes while its mode, the scripted boxes and
    // the sensors still exist, and the data root is put back last.
    void TearDown() override
    {
        screen->Close();
        boxes.reset();
        ProgramModesTest::TearDown();
        RecDeviceManager::Instance().ClearDevices();
        qputenv("XDG_DATA_HOME", savedDataHome);
    }

    std::shared_ptr<FakeDevice> AddSensor(int model = 1, const std::string& serial = "SN1")
    {
        auto device = std::make_shared<ModelDevice>(serial, model);
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(RecDeviceManager::Instance().AddDevice(device));
        return device;
    }

    // Loads the store first so that entries of other sensors would survive the save. The result of
    // Load is not checked, since a new data root has no file yet.
    static void SaveEntry(const std::string& serial, float radius)
    {
        MultiFusionCalibration store;
        store.Load();
        // The store takes the squared radius: 0.16 m goes in as 0.0256.
        ASSERT_TRUE(store.SetCutData(serial, true, false, {0, 0, 1}, {0, 0.1f, 0}, {0, 1, 0}, 0.01f, radius * radius, true));
        ASSERT_TRUE(store.Save());
    }

    bool NodeShown(int index) const { return Shown(LeftEntry(index)); }

    // A new directory for each test, as gtest builds a new fixture object every time. It is
    // removed with the fixture, after TearDown has put the variable back.
    QTemporaryDir dataHome;
    QByteArray savedDataHome;
    VexaFusionDialog* screen = nullptr;
    std::shared_ptr<ScriptedBoxes> boxes;
};

TEST_F(FusionScreen, ConstructedHiddenWithItsForm)
{
    EXPECT_EQ(screen->objectName(), QStringLiteral("Scan"));
    EXPECT_EQ(screen->ViewWidget(), screen->Form().fusionWidget);
    // isHidden reports the widget's own state. isVisible would also be false whenever a parent is
    // not shown, and would prove nothing here.
    EXPECT_TRUE(screen->Form().fusionWidget->isHidden());
    EXPECT_TRUE(screen->Form().frame_2->isHidden());
    ASSERT_NE(screen->ProgressView(), nullptr);
    EXPECT_TRUE(screen->ProgressView()->isHidden());
    EXPECT_FALSE(screen->ProgressView()->isInteractive());
    EXPECT_EQ(screen->ProgressView()->parentWidget(), screen->Form().fusionWidget);
    EXPECT_FALSE(screen->RunTimer().isActive());
    EXPECT_FALSE(screen->CountdownTimer().isActive());
    EXPECT_EQ(screen->GetScanPhase(), 0);
    EXPECT_FALSE(screen->HoldsSwitch(8));
}

TEST_F(FusionScreen, PresetFollowsTheCameraModel)
{
    struct Case
    {
        int model;
        const char* name;
    };
    // Model 3 has no name of its own and gets the R200 preset, the same as model 1.
    for (const Case& c : {Case{0, "F200"}, Case{1, "R200"}, Case{2, "SR300"}, Case{3, "R200"}}) {
        SCOPED_TRACE(c.model);
        // Leaves the next sensor as the only one in the list, so the preset can come from no
        // other; every case reuses the serial SN1.
        RecDeviceManager::Instance().ClearDevices();
        AddSensor(c.model);
        screen->OpenScan(1, QStringLiteral("Head"), nullptr);
        ASSERT_TRUE(screen->GetPreset());
        EXPECT_EQ(screen->GetPreset()->Model, QString::fromLatin1(c.name));
        EXPECT_EQ(screen->GetPreset()->Kind, QStringLiteral("Free"));
        EXPECT_EQ(screen->GetPreset()->ObjectName, QStringLiteral("Head"));
        screen->Close();
    }
    screen->OpenScan(2, QStringLiteral("Toy"), nullptr);
    ASSERT_TRUE(screen->GetPreset());
    EXPECT_EQ(screen->GetPreset()->Kind, QStringLiteral("Turntable"));
    EXPECT_TRUE(form.btnToys->isChecked());
    EXPECT_FALSE(form.btnShoes->isChecked());
    // Picking another object while the scan is open renames the object in the preset and moves the
    // check mark, with no new OpenScan.
    form.btnShoes->click();
    EXPECT_EQ(screen->GetPreset()->ObjectName, QStringLiteral("Shoes"));
    EXPECT_TRUE(form.btnShoes->isChecked());
    EXPECT_FALSE(form.btnToys->isChecked());
}

TEST_F(FusionScreen, ShortcutsByKindAndNewAfterReopening)
{
    screen->OpenScan(1, QStringLiteral("Head"), nullptr);
    ASSERT_EQ(screen->Shortcuts().size(), 5u);
    EXPECT_EQ(screen->Shortcuts()[0]->key(), QKeySequence(Settings::HotKey().KeyStart, QKeySequence::NativeText));
    EXPECT_EQ(screen->Shortcuts()[0]->context(), Qt::ApplicationShortcut);
    // A QPointer turns null when its object is deleted. The event loop does not turn between Close
    // and the check, so the shortcuts must be gone by the time Close returns. Left alive,
    // application-wide shortcuts could compete with those of the next scan.
    QPointer<QShortcut> old = screen->Shortcuts()[0];
    screen->Close();
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(screen->Shortcuts().empty());
    screen->OpenScan(2, QStringLiteral("Toy"), nullptr);
    // A turntable scan has two shortcuts against five for a hand-held one, and the second is the
    // reset key.
    ASSERT_EQ(screen->Shortcuts().size(), 2u);
    EXPECT_EQ(screen->Shortcuts()[1]->key(), QKeySequence(Settings::HotKey().KeyReset, QKeySequence::NativeText));
}

TEST_F(FusionScreen, SlidersByKindAndStoredDiameter)
{
    // The hand-held diameter runs from 1 to 50 and starts at its upper end, even with no sensor.
    screen->OpenScan(1, QStringLiteral("Head"), nullptr);
    EXPECT_EQ(screen->Form().scrollDiameter->minimum(), 1);
    EXPECT_EQ(screen->Form().scrollDiameter->maximum(), 50);
    EXPECT_EQ(screen->Form().scrollDiameter->value(), 50);
    EXPECT_FALSE(screen->Form().scrollHeight->isHidden());
    screen->OnClickResetObjectsParams(); // hand-held: nothing moves
    EXPECT_EQ(screen->Form().scrollDiameter->value(), 50);
    screen->Close();

    // No device, then a device without an entry: 250 mm.
    screen->OpenScan(2, QStringLiteral("Toy"), nullptr);
    EXPECT_EQ(screen->Form().scrollDiameter->value(), 250);
    screen->Close();
    AddSensor();
    screen->OpenScan(2, QStringLiteral("Toy"), nullptr);
    EXPECT_EQ(screen->Form().scrollDiameter->minimum(), 10);
    EXPECT_EQ(screen->Form().scrollDiameter->maximum(), 1000);
    EXPECT_EQ(screen->Form().scrollDiameter->value(), 250);
    EXPECT_EQ(screen->Form().scrollHeight->minimum(), -100);
    EXPECT_TRUE(screen->Form().scrollHeight->isHidden());
    // SN1 has no entry in the store yet, so the screen asks for a calibration.
    EXPECT_TRUE(screen->GetCalibrationRequest());
    screen->Close();

    // Saved while the screen is closed, since the next OpenScan reads it. The radius of 0.16 m
    // gives a diameter of 0.32 m, so the slider stands at 320 mm.
    SaveEntry("SN1", 0.16f);
    screen->OpenScan(2, QStringLiteral("Toy"), nullptr);
    EXPECT_EQ(screen->Form().scrollDiameter->value(), 320);
    EXPECT_FALSE(screen->GetCalibrationRequest());
    // The slider counts millimetres of diameter, the cylinder metres of radius: 251 / 25.4 = 9.88
    // inch, and 251 / 2 / 1000 = 0.1255 m.
    screen->Form().scrollDiameter->setValue(251);
    EXPECT_EQ(screen->Form().lblDiameterValue->text(), QStringLiteral("251 mm/9.88 inch"));
    EXPECT_FLOAT_EQ(screen->Cylinder().GetRadius(), 0.1255f);
    // Goes back to the fixed 250 mm and not to the stored 320 mm.
    screen->Form().btnResetObjectParams->click();
    EXPECT_EQ(screen->Form().scrollDiameter->value(), 250);
}

TEST_F(FusionScreen, BackLeavesFromReadyAndReturnsToReadyOtherwise)
{
    AddSensor();
    screen->OpenScan(2, QStringLiteral("Toy"), nullptr);
    QSignalSpy leave(screen, &IModeDialog::SignalOpenMainWindow);
    screen->OnClickManual();
    ASSERT_EQ(screen->GetScanPhase(), 4);
    // In the manual set-up the ready bar's entry 10 makes way for entry 15.
    EXPECT_FALSE(NodeShown(10));
    EXPECT_TRUE(NodeShown(15));
    EXPECT_FALSE(screen->Form().cylinderParameter->isHidden());
    EXPECT_EQ(screen->GetHintText(), QStringLiteral("tutorial_select_area"));
    EXPECT_EQ(screen->Cylinder().GetMode(), 1);
    // Back is judged by the phase. From phase 4 it only returns to 0 and emits nothing; the second
    // click, now from 0, asks for the main window.
    form.btnBackFromFusion->click();
    EXPECT_EQ(screen->GetScanPhase(), 0);
    EXPECT_EQ(leave.count(), 0);
    form.btnBackFromFusion->click();
    EXPECT_EQ(leave.count(), 1);
}

TEST_F(FusionScreen, ReadyBarsShowTheModesOnlyForTurntableScans)
{
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        screen->OpenScan(kind, kind == 1 ? QStringLiteral("Head") : QStringLiteral("Toy"), nullptr);
        EXPECT_TRUE(NodeShown(10));
        EXPECT_TRUE(NodeShown(11));
        // The only entry that depends on the kind; the others must look the same for both scans.
        EXPECT_EQ(NodeShown(12), kind == 2);
        EXPECT_FALSE(NodeShown(13));
        EXPECT_TRUE(NodeShown(14));
        EXPECT_FALSE(NodeShown(15));
        EXPECT_TRUE(screen->Form().cylinderParameter->isHidden());
        EXPECT_EQ(modetest::LastFileBarKind(), 3);
        screen->ShowMeshMenu();
        EXPECT_EQ(screen->GetScanPhase(), 2);
        // Calibration stays available in phase 2, when the mesh menu is shown.
        EXPECT_TRUE(form.btnCalibrate->isEnabled());
        screen->Close();
    }
}

// Events come from the fusion's threads and are handled on the GUI thread.
TEST_F(FusionScreen, EventsFromAWorkerThreadAreHandledQueued)
{
    AddSensor();
    screen->OpenScan(1, QStringLiteral("Head"), nullptr);
    // The thread is joined before the lambda returns, so the emission is over while the handler
    // has not run yet. The handler needs the GUI thread's event loop, which turns in the waits
    // below.
    const auto emitFromWorker = [this](OrbFusionStatus status) {
        std::thread worker([this, status] { emit screen->OnSignalUpdateFusionStatus(status); });
        worker.join();
    };
    emitFromWorker(TrackingLost);
    EXPECT_FALSE(screen->IsTrackingLost()); // not yet delivered
    // qWaitFor processes events and returns as soon as the condition holds; the 30 seconds are
    // only the upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->IsTrackingLost(); }, 30000));
    EXPECT_EQ(screen->GetOverlayHint(), QStringLiteral("Tracking Lost. Please press Reset button."));

    // A full turn on a hand-held scan only clears the hint.
    emitFromWorker(FullTurnDone);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->GetOverlayHint().isEmpty(); }, 30000));
    EXPECT_EQ(screen->GetScanPhase(), 0);

    // Mesh creation failed: the message, then the ready phase.
    screen->OnClickManual();
    // The set-up phase is entered first, because a return to phase 0 could not be seen from phase
    // 0.
    ASSERT_EQ(screen->GetScanPhase(), 4);
    emitFromWorker(MeshFailed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->GetScanPhase() == 0; }, 30000));
    ASSERT_FALSE(boxes->Texts().empty());
    EXPECT_EQ(boxes->Texts().back(), QStringLiteral("#OrbFusionMeshErrorNoData"));

    // After Back the screen no longer listens.
    screen->OnClickManual();
    form.btnBackFromFusion->click();
    EXPECT_TRUE(screen->AreEventsMuted());
    // Sent from the GUI thread this time. The processEvents call that follows gives a queued
    // delivery its chance, so a flag that stays false shows the event was ignored.
    emit screen->OnSignalUpdateFusionStatus(TrackingLost);
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->IsTrackingLost());
}

TEST_F(FusionScreen, SaveWritesTheSensorsEntryWithOrWithoutAFusion)
{
    AddSensor();
    screen->OpenScan(2, QStringLiteral("Toy"), nullptr);
    ASSERT_TRUE(screen->GetCalibrationRequest());
    CylinderSetup& cylinder = screen->Cylinder();
    // The cylinder is changed directly, past the sliders, so the saved values can come only from
    // it.
    cylinder.SetCenter(QVector3D(0.1f, 0.2f, 0.9f));
    cylinder.SetRadius(0.15f);
    screen->OnClickSaveCalibrationButton();
    EXPECT_FALSE(screen->GetCalibrationRequest());
    EXPECT_EQ(screen->GetScanPhase(), 0);
    ASSERT_FALSE(boxes->Texts().empty());
    EXPECT_EQ(boxes->Texts().back(), QStringLiteral("tutorial_press_start_button"));

    // A second store object reads the file back, which shows that the data reached the disk and
    // not just the screen's memory.
    MultiFusionCalibration readBack;
    ASSERT_TRUE(readBack.Load());
    const CutData* entry = readBack.FindBySerial("SN1");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->UseCutCylinder, 1);
    EXPECT_EQ(entry->NotUseCylinderCutPlane, 0);
    EXPECT_FLOAT_EQ(entry->CylPosX, 0.1f);
    EXPECT_FLOAT_EQ(entry->CylPosZ, 0.9f);
    // The entry holds the squared radius, 0.15 * 0.15 = 0.0225, while the screen reports the
    // diameter, 2 * 0.15 = 0.3 m.
    EXPECT_NEAR(entry->RadiusSq, 0.0225f, 1e-6f);
    EXPECT_NEAR(entry->LengthSq, cylinder.GetHeightSquared(), 1e-4f);
    EXPECT_EQ(entry->UseAsVolumeBase, 1);
    EXPECT_NEAR(screen->GetTurntableDiameter(), 0.3f, 1e-5f);
}

TEST_F(FusionScreen, AFailedSaveKeepsTheCalibrationNeed)
{
    AddSensor();
    screen->OpenScan(2, QStringLiteral("Toy"), nullptr);
    ASSERT_TRUE(screen->GetCalibrationRequest());
    // The data root lies below a plain file: nothing can be written there.
    QFile blocker(dataHome.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Changed after OpenScan, so only the save meets the bad path. A plain file as parent makes
    // folder creation fail whatever rights the user has; TearDown restores the variable.
    qputenv("XDG_DATA_HOME", blocker.fileName().toUtf8());
    // The number of boxes is compared because opening the scan may already have shown some. A
    // failed save must not add the "press start" message.
    const size_t boxesBefore = boxes->Texts().size();
    screen->OnClickSaveCalibrationButton();
    EXPECT_TRUE(screen->GetCalibrationRequest());
    EXPECT_EQ(boxes->Texts().size(), boxesBefore);
}

// The simulated R200: the turntable search raises Intel parameter 3 and
// leaving the set-up gives the old value back.
TEST_F(FusionScreen, TurntableSetupRaisesTheSearchParameterAndCancelRestoresIt)
{
    devicecreator::IntelManager intel;
    ASSERT_GE(intel.Count(), 1);
    std::shared_ptr<IRecDevice> camera = intel.GetDevice(0);
    ASSERT_TRUE(camera);
    ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(camera));
    screen->OpenScan(2, QStringLiteral("Toy"), nullptr);
    ASSERT_TRUE(camera->IsOpened());
    // Read from the opened camera just before the search starts; Cancel has to bring back exactly
    // this value.
    const int before = camera->GetParameter(3);
    screen->OnClickCalibrateButton();
    ASSERT_EQ(screen->GetScanPhase(), 5);
    EXPECT_TRUE(screen->IsTurntableSearchActive());
    EXPECT_EQ(camera->GetParameter(3), 100);
    EXPECT_EQ(screen->Cylinder().GetMode(), 2);
    EXPECT_TRUE(NodeShown(15));
    EXPECT_FALSE(NodeShown(10));
    EXPECT_TRUE(form.btnSaveTurntable->isHidden());

    // Not found yet: the countdown waits.
    const int countdown = screen->GetCountdown();
    // Ticks are made by calling the timer's handler, so no real seconds pass. Two of them show
    // that the count stands still until the turntable is found.
    screen->UpdateStartTimer();
    screen->UpdateStartTimer();
    EXPECT_EQ(screen->GetCountdown(), countdown);
    EXPECT_EQ(screen->GetOverlayHint(), QStringLiteral("Searching for turntable..."));

    form.btnCancelTurntable->click();
    EXPECT_EQ(screen->GetScanPhase(), 0);
    EXPECT_FALSE(screen->IsTurntableSearchActive());
    EXPECT_EQ(camera->GetParameter(3), before);
    EXPECT_FALSE(screen->CountdownTimer().isActive());
    // The detector stays in its detection mode: the next countdown ends in
    // the diameter set-up.
    EXPECT_EQ(screen->Cylinder().GetMode(), 2);
    // Stands in for a successful detection, which the countdown needs before it moves on.
    screen->Cylinder().SetDetected(true);
    // The limit of 10 ticks keeps the test from hanging if phase 6 is never reached; the check
    // below then fails.
    for (int i = 0; i < 10 && screen->GetScanPhase() != 6; ++i)
        screen->UpdateStartTimer();
    EXPECT_EQ(screen->GetScanPhase(), 6);
    EXPECT_FALSE(form.btnSaveTurntable->isHidden());
    EXPECT_EQ(screen->GetHintText(), QStringLiteral("tutorial_choose_params"));
    screen->Close();
    // The device manager is local to this test, so the list lets go of the camera while the
    // manager is still alive. TearDown would clear the list only after it is gone.
    RecDeviceManager::Instance().ClearDevices();
}

} // namespace
