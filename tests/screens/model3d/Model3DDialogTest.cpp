/*
 * Exercises the home screen for scanning, view mode 16, whose buttons depend on the registered
 * device, the settings and the turntable calibration file. Tests register a fake device, let the
 * screen take it up through StartDevices, click a button and then check the mode reached, the
 * boxes shown and the visible widgets. The device manager and the simulated hardware are shared by
 * the process, so the fixture empties the desk before each test and restores the built-in hardware
 * afterwards. Leaving mode 16 and returning can reopen the screen without a device, so tests
 * register theirs again.
 */
#include "tests/Sources/Device/FakeDevice.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/viewmodes/modes/ProgramModesFixture.h"

#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"
#include "render/core/IRenderWidget.h"
#include "render/modes/RenderModes.h"
#include "render/modes/SensorViewMode.h"
#include "render/system/RenderSystem.h"
#include "screens/choosescan/VexaChooseScanMode.h"
#include "screens/chooseturntable/VexaChooseTurntableMode.h"
#include "screens/liveview/SensorView.h"
#include "screens/model3d/Vexa3DModelDialog.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModeClasses.h"
#include "viewmodes/modes/ModePrototype.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QToolButton>

#include <memory>

namespace {

// The screen makes its data folders and reads its calibration files below
// the home folder: one of the test's own, before any standard path is asked.
velmoratest::SandboxHome g_home;

using modetest::ProgramModesTest;
using mode3dmodel::Vexa3DModelDialog;
using screentest::BoxAnswer;
using screentest::ScriptedBoxes;

// A depth device that answers a camera model, as the Intel cameras do.
class ModelDevice : public velmoratest::FakeDevice
{
public:
    // The kind goes to the base class and the model is kept here. Neither is changed by this class
    // later, so a test that wants another model registers a new device.
    ModelDevice(const std::string& identifier, std::int32_t kind, int model)
        : FakeDevice(identifier, kind)
        , m_model(model)
    {
    }
    int GetCameraModel() const override { return m_model; }

private:
    int m_model;
};

class Model3D : public ProgramModesTest
{
protected:
    // Runs once, before the first test's SetUp, so the built-in defaults are loaded by the time
    // any screen is built.
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }

    void SetUp() override
    {
        // No camera on the desk unless a test puts one there.
        simrs::HardwareDescription none = simrs::BuiltInHardware();
        // Only the cameras are taken out; the rest of the built-in description stays. This has to
        // happen before the switch to mode 16 below, because opening the screen already reacts to
        // the devices it finds.
        none.cameras.clear();
        simrs::SimulatedHardware::Instance().Install(none);
        RecDeviceManager::Instance().ClearDevices();
        ProgramModesTest::SetUp();
        // The screen is looked up under 21 but opened as view mode 16; the two numbers are not
        // interchangeable. The fixture only borrows the pointer and does not delete it.
        screen = GetModeScreen<Vexa3DModelDialog>(21);
        ASSERT_NE(screen, nullptr);
        SwitchViewMode(16);
        ASSERT_EQ(GetCurrentViewModeId(), 16);
    }
    void TearDown() override
    {
        // The base goes down first, while the devices are still registered; the shared state is
        // put back after that.
        ProgramModesTest::TearDown();
        RecDeviceManager::Instance().ClearDevices();
        simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
        // A calibration file left behind could decide whether a later test is asked the turntable
        // question. Removing a file that does not exist merely returns false.
        QFile::remove(MultiFusionCalibration::DefaultPath());
    }

    // Registers a device as the depth selection and lets the screen start it.
    std::shared_ptr<ModelDevice> UseDepthDevice(const char* identifier, std::int32_t kind, int model)
    {
        // Clearing first makes the new device the only candidate and lets callers reuse an
        // identifier.
        RecDeviceManager::Instance().ClearDevices();
        auto device = std::make_shared<ModelDevice>(identifier, kind, model);
        // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void.
        EXPECT_TRUE(RecDeviceManager::Instance().AddDevice(device));
        screen->StartDevices();
        return device;
    }

    bool NodeHiddenAndLocked(int index) const
    {
        // A missing node or widget gives false, so it fails the test and is not taken for a hidden
        // one.
        auto node = left->FindChild(index);
        return node && node->IsLocked() && node->GetWidget() && node->GetWidget()->isHidden();
    }

    Vexa3DModelDialog* screen = nullptr;
};

TEST_F(Model3D, TheScanButtonsFollowTheSelectedSensor)
{
    // For kind 9 the model decides: 0 offers the turntable only, 1 the free scan only, and 2 the
    // turntable plus, if the setting allows it, the free scan. Model 3 offers neither under kind
    // 9, yet the kind-1 row with the same model offers the turntable, so the model counts only
    // together with the kind.
    const struct
    {
        const char* name;
        std::int32_t kind; // 0: no device
        int model;
        bool allowSR300;
        bool scan;
        bool turntable;
    } table[] = {
        {"F200", 9, 0, false, false, true},
        {"R200", 9, 1, false, true, false},
        {"SR300 without free scans", 9, 2, false, false, true},
        {"SR300 with free scans", 9, 2, true, true, true},
        {"Intel of an unknown model", 9, 3, true, false, false},
        {"kind-1 sensor", 1, 3, true, false, true},
        {"Kinect", 7, 1, true, false, false},
    };
    for (const auto& row : table) {
        // Set before the device is registered, because the StartDevices call inside UseDepthDevice
        // works out the buttons.
        Settings::General().AllowSR300ForFreeScan = row.allowSR300;
        UseDepthDevice("D1", row.kind, row.model);
        EXPECT_EQ(Shown(form.scan), row.scan) << row.name;
        EXPECT_EQ(Shown(form.btnTurntableHeadScan), row.scan) << row.name;
        EXPECT_EQ(Shown(form.turntableScan), row.turntable) << row.name;
        EXPECT_FALSE(Shown(form.selfie)) << row.name;
        // The help button and the two left-bar nodes need only some depth sensor: they show even
        // for the Kinect row, which offers no scan at all.
        EXPECT_TRUE(Shown(form.btnHelp)) << row.name;
        for (int node : {20, 26})
            EXPECT_TRUE(Shown(LeftEntry(node))) << row.name << " node " << node;
    }

    // The sensor gone: nothing to scan with.
    RecDeviceManager::Instance().ClearDevices();
    // The screen is told to look again after the list was emptied; the checks below describe its
    // state after this call.
    screen->StartDevices();
    for (QToolButton* button : {form.selfie, form.scan, form.turntableScan, form.btnTurntableHeadScan, form.btnHelp})
        EXPECT_FALSE(Shown(button)) << button->objectName().toStdString();
    EXPECT_TRUE(NodeHiddenAndLocked(20));
    EXPECT_TRUE(NodeHiddenAndLocked(26));
}

// Opening on a desk without a camera takes the no-device path; the
// calibration button needs a colour camera and a table that is not type 2.
TEST_F(Model3D, WithoutASensorNothingScansAndCalibrationNeedsAColourCamera)
{
    // SetUp has already opened the screen on the empty desk, so the first half needs no
    // StartDevices call.
    EXPECT_FALSE(RecDeviceManager::Instance().HasDepthDeviceSelected());
    EXPECT_FALSE(Shown(form.scan));
    EXPECT_FALSE(Shown(form.turntableScan));
    EXPECT_FALSE(Shown(form.btnHelp));
    EXPECT_TRUE(NodeHiddenAndLocked(20));
    EXPECT_TRUE(NodeHiddenAndLocked(26));
    EXPECT_FALSE(Shown(form.calibration));

    RecDeviceManager::Instance().ClearDevices();
    ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(std::make_shared<velmoratest::FakeDevice>("W1", 6)));
    ASSERT_TRUE(RecDeviceManager::Instance().HasColorDevice());
    // Types 0, 1 and 3 must show the button and 2 must hide it. Type 3 comes after 2, so the
    // button also has to come back.
    for (int tableType : {0, 1, 2, 3}) {
        Settings::AutomaticTable().TableType = tableType;
        screen->StartDevices();
        EXPECT_EQ(Shown(form.calibration), tableType != 2) << tableType;
    }
}

TEST_F(Model3D, AHumanScanShowsTheNoticeThenTheTutorialOrInDeveloperModeTheChooser)
{
    auto* chooser = GetModeScreen<VexaChooseScanMode>(7);
    ASSERT_NE(chooser, nullptr);
    UseDepthDevice("R1", 9, 1);
    ASSERT_TRUE(Shown(form.scan));
    EXPECT_EQ(form.scan->text(), QStringLiteral("Human Scan"));

    // The first round expects mode 20, the second, in developer mode, mode 25. Each installs its
    // own boxes, so exactly one notice is counted per click.
    for (bool developer : {false, true}) {
        Settings::General().DeveloperMode = developer;
        // Starts from a type other than the expected 1, so the check below cannot pass on a value
        // left unchanged.
        chooser->SetChosenScanType(3);
        UseDepthDevice("R1", 9, 1);
        auto boxes = ScriptedBoxes::Install();
        form.scan->click();
        ASSERT_EQ(boxes->Texts().size(), 1u) << developer;
        // The key, or its text where a catalogue is loaded.
        const QString notice = boxes->Texts()[0];
        EXPECT_TRUE(notice.contains(QStringLiteral("OrbPrivacyNoticeAboutFace")) ||
                    notice.contains(QStringLiteral("records your face")))
            << notice.toStdString();
        EXPECT_EQ(GetCurrentViewModeId(), developer ? 25 : 20);
        // The chooser offers every type itself when it opens.
        if (!developer) {
            EXPECT_EQ(chooser->ChosenScanType(), 1);
        }
        SwitchViewMode(16);
        ASSERT_EQ(GetCurrentViewModeId(), 16);
    }
    Settings::General().DeveloperMode = false;
}

TEST_F(Model3D, TheTurntableQuestionIsAskedUntilTheCalibrationIsSettled)
{
    auto* turntableChooser = GetModeScreen<VexaChooseTurntableMode>(8);
    // dynamic_cast gives null if the component is of another class, which the assertion below
    // catches before the pointer is used.
    auto* fusion = dynamic_cast<FusionMode*>(GetModeByComponentId(1));
    ASSERT_NE(turntableChooser, nullptr);
    ASSERT_NE(fusion, nullptr);
    UseDepthDevice("F1", 9, 0);
    ASSERT_TRUE(Shown(form.turntableScan));

    // The sensor has an entry in the calibration file.
    MultiFusionCalibration store;
    CutData cut;
    // Must equal the identifier of the device registered above; this match is what makes the
    // screen ask.
    cut.Serial = "F1";
    store.AddCutData(cut);
    // mkpath creates all missing parent folders and also succeeds if they already exist.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(MultiFusionCalibration::DefaultPath()).absolutePath()));
    ASSERT_TRUE(store.Save(MultiFusionCalibration::DefaultPath()));

    // "No": the scan without calibration, and the question stays.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Coming back home may have reopened the screen on the empty desk.
        UseDepthDevice("F1", 9, 0);
        // A value other than the expected "Other", so the click must really have reset it.
        turntableChooser->SetTurntableType(QStringLiteral("Shoes"));
        auto boxes = ScriptedBoxes::Install({BoxAnswer::Second});
        form.turntableScan->click();
        ASSERT_EQ(boxes->Texts().size(), 1u) << attempt;
        EXPECT_EQ(turntableChooser->TurntableType(), QStringLiteral("Other"));
        EXPECT_EQ(GetCurrentViewModeId(), 2) << attempt;
        EXPECT_FALSE(fusion->calibrationRequest);
        // Still pending after a "No", which is why the second attempt meets the same question
        // again.
        EXPECT_TRUE(screen->IsTurntableCalibrationPending());
        SwitchViewMode(16);
        ASSERT_EQ(GetCurrentViewModeId(), 16);
    }

    // "Yes": the tutorial with the calibration wanted, and never asked again.
    {
        UseDepthDevice("F1", 9, 0);
        auto boxes = ScriptedBoxes::Install({BoxAnswer::First});
        form.turntableScan->click();
        EXPECT_EQ(boxes->Texts().size(), 1u);
        EXPECT_EQ(GetCurrentViewModeId(), 19);
        EXPECT_TRUE(fusion->calibrationRequest);
        // Agreeing settles the matter at once, although the calibration itself has not been
        // carried out in this test.
        EXPECT_FALSE(screen->IsTurntableCalibrationPending());
        EXPECT_FALSE(form.turntableScan->isChecked());
    }
    SwitchViewMode(16);
    ASSERT_EQ(GetCurrentViewModeId(), 16);
    UseDepthDevice("F1", 9, 0);
    auto boxes = ScriptedBoxes::Install();
    form.turntableScan->click();
    // The settled state lives in the screen and survives leaving it and coming back, so this click
    // goes straight to the scan in mode 2.
    EXPECT_TRUE(boxes->Texts().empty());
    EXPECT_EQ(GetCurrentViewModeId(), 2);
}

TEST_F(Model3D, WithoutACalibrationEntryTheTurntableScanCalibratesFirstWithoutAsking)
{
    auto* fusion = dynamic_cast<FusionMode*>(GetModeByComponentId(1));
    ASSERT_NE(fusion, nullptr);
    UseDepthDevice("F2", 9, 0);
    // Without the file there is no entry for F2. The click then ends as a "Yes" does in the test
    // above, in mode 19 with the calibration requested, but without a box.
    QFile::remove(MultiFusionCalibration::DefaultPath());
    auto boxes = ScriptedBoxes::Install();
    form.turntableScan->click();
    EXPECT_TRUE(boxes->Texts().empty());
    EXPECT_EQ(GetCurrentViewModeId(), 19);
    EXPECT_TRUE(fusion->calibrationRequest);
    EXPECT_FALSE(screen->IsTurntableCalibrationPending());
}

// Reshowing starts in the colour picture: a checked depth button is
// unchecked first.
TEST_F(Model3D, ReshowStartsInColour)
{
    // Also true when the variable is not set at all. The skip leaves the test body, while TearDown
    // still runs.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    RenderSystem::Instance().Init();
    ASSERT_TRUE(RenderSystem::Instance().Check());
    // Opened again with the render record there.
    SwitchViewMode(17);
    // SetUp opened the screen before the render system was initialised. Going to 17 and back opens
    // it again, now with a renderer to build its live view on.
    SwitchViewMode(16);
    ASSERT_NE(screen->LiveView(), nullptr) << "the depth-fusion set-up failed on this machine";
    UseDepthDevice("R1", 9, 1);
    SensorViewMode& sensor = RenderSystem::Instance().GetRenderModes()->GetSensorViewMode();
    EXPECT_EQ(RenderSystem::Instance().GetRenderModes()->GetCurrentModeIndex(), SensorViewKind);
    EXPECT_EQ(screen->Form().mainGridLayout->indexOf(RenderSystem::Instance().GetRenderWidget()), 0);

    // One change of the button must reach both the sensor view and the matching button of the
    // fusion screen.
    form.btnDepth->setChecked(true);
    EXPECT_TRUE(sensor.IsDepthView());
    EXPECT_TRUE(form.btnDepthInFusion->isChecked());
    screen->Hide();
    // indexOf gives -1 for a widget that is not in the layout: hiding the screen has to give up
    // the render widget.
    EXPECT_EQ(screen->Form().mainGridLayout->indexOf(RenderSystem::Instance().GetRenderWidget()), -1);
    screen->Reshow();
    EXPECT_FALSE(form.btnDepth->isChecked());
    EXPECT_FALSE(sensor.IsDepthView());
    EXPECT_EQ(RenderSystem::Instance().GetRenderModes()->GetCurrentModeIndex(), SensorViewKind);
    // Exactly one item: showing the screen again must not add the render widget a second time.
    EXPECT_EQ(screen->Form().mainGridLayout->count(), 1);

    // The settings panel open: the depth buttons wait and the picture stays
    // in colour.
    form.btnCamera->setChecked(true);
    // setChecked does not emit clicked, so the click handler is called by hand after each change.
    screen->OnClickCamera();
    EXPECT_FALSE(form.btnDepth->isEnabled());
    EXPECT_TRUE(form.btnCameraSettingsInFusion->isChecked());
    EXPECT_TRUE(Shown(form.frame_SettingsDevice));
    form.btnCamera->setChecked(false);
    screen->OnClickCamera();
    EXPECT_TRUE(form.btnDepth->isEnabled());

    // The order matters: the screen is left first, then the manager is destroyed, and the render
    // system they used is released last.
    SwitchViewMode(17);
    DestroyViewModeManager();
    RenderSystem::Instance().Release();
}

} // namespace
