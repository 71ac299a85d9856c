/*
 * Drives the sensor calibration screen, mode 5, with fake devices and a fake network connection.
 * The early tests cover the form: the cylinder's diameter, the camera lists and the buttons they
 * enable. The later ones go from a button click through the coordinator, which asks the stations
 * to record, to recordings handed back on another thread and a calibration file that is loaded
 * again. The device manager and the connection belong to the process, so the fixture clears the
 * devices around each test, and the tests that set a connection take it out at their end.
 */
#include "tests/Sources/Device/FakeConnection.h"
#include "tests/Sources/Device/FakeDevice.h"
#include "tests/support/TempDir.h"
#include "tests/support/calibration_xml/XmlFileCheck.h"
#include "tests/Sources/Calibration/MultiCamera/MultiCameraRig.h"
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Utils/Network/NetListeners.h"
#include "tests/viewmodes/modes/ProgramModesFixture.h"

#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Mesh/NetworkFusion/OrbFusionNetwork.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "render/core/IRenderWidget.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderSystem.h"
#include "screens/calibration/sensor/VexaSensorCalibrateDialog.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModePrototype.h"
#include "widgets/controls/ComboBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using modetest::ProgramModesTest;
using velmoratest::FakeDevice;

// Gives each test the program's modes and the mode 5 screen, starting from an empty device list.
// The helpers add devices with or without a network connection.
class SensorCalibration : public ProgramModesTest
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }

    void SetUp() override
    {
        // Cleared before the modes are built, so they start without devices left by an earlier
        // test.
        RecDeviceManager::Instance().ClearDevices();
        ProgramModesTest::SetUp();
        screen = GetModeScreen<VexaSensorCalibrateDialog>(5);
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override
    {
        ProgramModesTest::TearDown();
        // Devices go last, after the base class has taken down the modes that use them.
        RecDeviceManager::Instance().ClearDevices();
    }

    // The returned pointers share ownership with the manager, so a test can read a device's call
    // counters while the screen uses it.
    std::vector<std::shared_ptr<FakeDevice>> AddDepthSensors(int count)
    {
        std::vector<std::shared_ptr<FakeDevice>> devices;
        // Numbering goes on from the devices already there: with one in the list, the next call
        // starts at SN2. Serials stay different over several calls in one test.
        const int first = RecDeviceManager::Instance().GetDeviceCount() + 1;
        for (int i = 0; i < count; ++i) {
            devices.push_back(std::make_shared<FakeDevice>("SN" + std::to_string(first + i), 1));
            EXPECT_TRUE(RecDeviceManager::Instance().AddDevice(devices.back()));
        }
        return devices;
    }

    // The stations' devices, a connection that answers every request, a
    // coordinator that saves beside the recordings, and the screen opened
    // with its devices started. Returns the first station's index.
    int OpenWithStations(const std::vector<const char*>& serials, const QString& folder,
                         std::shared_ptr<velmoratest::FakeConnection>& connection,
                         std::function<void(OrbFusionNetwork&)> extraSetup = {})
    {
        // Mode 16 looks for devices of its own when it opens, so it is visited before the count is
        // taken and the stations are added.
        SwitchViewMode(16);
        SwitchViewMode(24);
        // The stations follow whatever is already listed. With two devices present this is 2, and
        // three stations get the indices 2, 3 and 4, which the tests use in the combo boxes.
        const int first = RecDeviceManager::Instance().GetDeviceCount();
        for (const char* serial : serials)
            EXPECT_TRUE(RecDeviceManager::Instance().AddDevice(std::make_shared<FakeDevice>(serial, 10)));
        connection = std::make_shared<velmoratest::FakeConnection>(true);
        {
            // The braces keep the guard to this one call; it is released before the mode opens.
            ConnectionLockGuard guard;
            MultiDeviceConnection::Instance().SetConnection(connection);
        }
        // The screen keeps this function and runs it after the helper has returned, when a button
        // creates the coordinator. Folder and extra set-up are therefore captured by value.
        screen->SetCoordinatorSetup([folder, extraSetup](OrbFusionNetwork& network) {
            // A short tick lets the coordinator move through its states by itself during the test.
            network.SetTickInterval(10);
            network.SetCalibrationPath(folder + QStringLiteral("/multifusioncalib.xml"));
            network.SetReceiveFolder(folder);
            if (extraSetup)
                extraSetup(network);
        });
        SwitchViewMode(5);
        // The devices are started from this timer, so the screen is ready once it has stopped. The
        // helper returns a value, which rules out ASSERT macros; callers ask HasFailure instead.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !screen->StartTimer().isActive(); }, 20000));
        return first;
    }

    // Only the object name varies in these tests: "Pair" for two cameras, "FullBody" for three.
    static std::shared_ptr<Preset> MakePreset(const char* object)
    {
        auto preset = std::make_shared<Preset>();
        preset->Kind = QStringLiteral("Multi");
        preset->ObjectName = QString::fromLatin1(object);
        return preset;
    }

    VexaSensorCalibrateDialog* screen = nullptr;
};

TEST_F(SensorCalibration, ConstructedWithNothingStarted)
{
    const SensorCalibrationForm& ui = screen->Form();
    EXPECT_EQ(screen->objectName(), QStringLiteral("VexaSensorCalibration"));
    EXPECT_EQ(screen->ViewWidget(), ui.mainWidget);
    EXPECT_TRUE(ui.mainWidget->isHidden());
    EXPECT_FALSE(screen->StartTimer().isActive());
    ASSERT_NE(screen->SecondTimer(), nullptr);
    EXPECT_FALSE(screen->SecondTimer()->isActive());
    EXPECT_EQ(screen->SecondTimer()->parent(), window.get());
    // Capacity 0 shows that neither result list has taken memory before the first calibration.
    for (const BiVector<SensorCalibrationRecord*>* list : {&screen->PairResults(), &screen->FullBodyResults()}) {
        EXPECT_EQ(list->Count(), 0);
        EXPECT_EQ(list->Capacity(), 0);
        EXPECT_EQ(list->GrowStep(), 10);
    }
    EXPECT_FALSE(form.btnCalibrateSC->isEnabled());
    EXPECT_FALSE(form.btnCalibrate3Desk->isEnabled());
    EXPECT_FALSE(screen->IsRenderWidgetEmbedded());
    EXPECT_EQ(ui.mainLayout->count(), 0);
    EXPECT_FALSE(screen->Cylinder().IsStarted());
    EXPECT_EQ(screen->Cylinder().GetMode(), 0);
    EXPECT_EQ(screen->GetLayoutMode(), 0);
    EXPECT_EQ(screen->GetPreset(), nullptr);
}

TEST_F(SensorCalibration, TheDiameterSetsTheRadiusAndTheLabel)
{
    // No device is needed: the form and the cylinder work on their own.
    screen->OpenWithPreset(MakePreset("FullBody"), nullptr);
    QScrollBar* slider = screen->Form().scrollDiameter;
    EXPECT_EQ(slider->maximum(), 2000);
    EXPECT_EQ(slider->value(), 250);
    // The radius is half the diameter in metres: 250 mm gives 0.25 / 2 = 0.125. The label divides
    // by 25.4 for inches: 250 / 25.4 = 9.84.
    EXPECT_FLOAT_EQ(screen->Cylinder().GetRadius(), 0.125f);
    EXPECT_EQ(screen->Form().lblDiameterValue->text(), QStringLiteral("250 mm/9.84 inch"));

    // The odd value 253 shows that halving does not round to whole millimetres (0.1265) and that
    // the inches are rounded to two places (9.9606 becomes 9.96). The other rows include both ends
    // of the slider.
    const struct
    {
        int value;
        const char* label;
        float radius;
    } table[] = {{253, "253 mm/9.96 inch", 0.1265f},
                 {1000, "1000 mm/39.37 inch", 0.5f},
                 {0, "0 mm/0.00 inch", 0.0f},
                 {2000, "2000 mm/78.74 inch", 1.0f}};
    for (const auto& row : table) {
        slider->setValue(row.value);
        EXPECT_EQ(screen->Form().lblDiameterValue->text(), QString::fromLatin1(row.label));
        EXPECT_FLOAT_EQ(screen->Cylinder().GetRadius(), row.radius) << row.value;
    }
    // A language change keeps the diameter shown.
    QEvent change(QEvent::LanguageChange);
    // sendEvent calls the handler before it returns, so the texts can be checked at once.
    QCoreApplication::sendEvent(screen, &change);
    EXPECT_EQ(screen->Form().lblDiameterValue->text(), QStringLiteral("2000 mm/78.74 inch"));
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Camera Calibration"));

    // Reset starts from 2000, the last row of the table, so a return to 250 can only come from the
    // button.
    screen->Form().btnResetObjectParams->click();
    EXPECT_EQ(slider->value(), 250);
    EXPECT_FLOAT_EQ(screen->Cylinder().GetRadius(), 0.125f);
}

TEST_F(SensorCalibration, OpeningListsTheCamerasAndTheirChoicesEnableTheButtons)
{
    // One device: nothing to calibrate against.
    AddDepthSensors(1);
    screen->OpenWithPreset(MakePreset("Pair"), nullptr);
    // With a single camera, each of the lists can only point at index 0, so no choice of different
    // cameras exists.
    for (vexawidgets::ComboBox* combo : {form.cmbBaseCameraSC, form.cmbTargetCameraSC, form.cmbHighCameraSC}) {
        ASSERT_EQ(combo->count(), 1);
        EXPECT_EQ(combo->itemText(0), QStringLiteral("Camera SN1"));
        EXPECT_EQ(combo->currentIndex(), 0);
    }
    EXPECT_FALSE(form.btnCalibrateSC->isEnabled());
    EXPECT_FALSE(form.btnCalibrate3Desk->isEnabled());
    screen->Close();

    // Two devices, pair calibration: the target is the second camera.
    AddDepthSensors(1);
    // The list now holds SN1 and SN2. The target is moved on to index 1, so base and target differ
    // and the button is enabled without a click.
    screen->OpenWithPreset(MakePreset("Pair"), nullptr);
    EXPECT_EQ(form.cmbTargetCameraSC->currentIndex(), 1);
    EXPECT_TRUE(form.btnCalibrateSC->isEnabled());
    EXPECT_TRUE(form.cmbHighCameraSC->isHidden());
    // The same camera twice disables it at once.
    form.cmbTargetCameraSC->setCurrentIndex(0);
    EXPECT_FALSE(form.btnCalibrateSC->isEnabled());
    screen->Close();

    // Two devices cannot make three different full-body cameras.
    screen->OpenWithPreset(MakePreset("FullBody"), nullptr);
    // Three choices out of two cameras repeat at least one of them.
    EXPECT_FALSE(form.btnCalibrate3Desk->isEnabled());
    EXPECT_EQ(form.lblBaseCameraSC->text(), QStringLiteral("Low Camera"));
    screen->Close();

    AddDepthSensors(1);
    screen->OpenWithPreset(MakePreset("FullBody"), nullptr);
    // Base, target and high camera now stand at 0, 1 and 2. Setting the high camera back to 1
    // repeats the target, and the button has to go off again.
    form.cmbTargetCameraSC->setCurrentIndex(1);
    form.cmbHighCameraSC->setCurrentIndex(2);
    EXPECT_TRUE(form.btnCalibrate3Desk->isEnabled());
    form.cmbHighCameraSC->setCurrentIndex(1);
    EXPECT_FALSE(form.btnCalibrate3Desk->isEnabled());
    // The serials come in the order in which the devices were added, over all three calls.
    EXPECT_EQ(screen->DeviceSerials(), (QStringList{"SN1", "SN2", "SN3"}));
}

TEST_F(SensorCalibration, TheModeOpensTheScreenAndTheTimerStartsTheDevices)
{
    // The 3D Model home looks for its own sensors when it opens: these join
    // after it.
    SwitchViewMode(16);
    SwitchViewMode(24);
    const auto devices = AddDepthSensors(2);
    SwitchViewMode(5);
    ASSERT_EQ(GetCurrentViewModeId(), 5);
    ASSERT_TRUE(screen->GetPreset());
    EXPECT_FALSE(screen->Form().mainWidget->isHidden());
    // Opening only arms the timer; the devices themselves are opened later, from the event loop.
    EXPECT_TRUE(screen->StartTimer().isActive());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen->StartTimer().isActive(); }, 20000));
    for (const auto& device : devices) {
        // At least one open call is required, not exactly one, so a second opening does not fail
        // the test.
        EXPECT_GE(device->openCalls.load(), 1);
        EXPECT_TRUE(device->listening.load());
    }

    // Back in the calibration layout leaves the screen for the one before.
    const int previous = GetPreviousViewModeId();
    // Read before the click, since leaving the mode changes the history. Zero would mean there is
    // no earlier mode for Back to return to.
    ASSERT_NE(previous, 0);
    form.btnBackFromSC->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(GetCurrentViewModeId(), previous);
    EXPECT_TRUE(screen->Form().mainWidget->isHidden());
}

// The render widget is the render system's: when the screens go (before the
// main window's pages), it leaves the page that would otherwise delete it.
TEST_F(SensorCalibration, TheRenderWidgetLeavesWithTheScreen)
{
    // The render system needs a working OpenGL display here, so the test is skipped rather than
    // failed without one.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    RenderSystem::Instance().Init();
    ASSERT_TRUE(RenderSystem::Instance().Check());
    QWidget* widget = RenderSystem::Instance().GetRenderWidget();
    // Called directly instead of opening the mode; this is the step that puts the render widget
    // into the page.
    screen->RestartDevices();
    EXPECT_TRUE(screen->IsRenderWidgetEmbedded());
    EXPECT_EQ(screen->Form().mainLayout->indexOf(widget), 0);
    EXPECT_EQ(RenderSystem::Instance().GetRenderModes()->GetCurrentModeIndex(), MultiSensorViewKind);

    DestroyViewModeManager();
    // A parent widget deletes its children. Without a parent the render widget outlives the page,
    // and the pointer can still be read here.
    EXPECT_EQ(widget->parentWidget(), nullptr);
    // Comes after the last use of the widget pointer, which belongs to the render system.
    RenderSystem::Instance().Release();
}

} // namespace

namespace {

// A picture of the same name is overwritten. A failed save is reported, but the test goes on.
void Shoot(QWidget* page, const char* name)
{
    const QString dir = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(page->grab().toImage().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
}

// Closes the next modal box and keeps the texts it showed.
std::shared_ptr<QStringList> CloseNextModal()
{
    // Shared with the timer's function, because the caller gets the list back while it is still
    // empty; it fills once a box has opened.
    auto texts = std::make_shared<QStringList>();
    // Has to be started before the step that opens the box. That step blocks in the box's own
    // event loop, and the timer goes on firing inside it.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, texts] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        *texts << modal->windowTitle();
        // Reads the properties by name, so labels and buttons ("text") and text edits
        // ("plainText") are collected without knowing the box's class.
        for (QWidget* child : modal->findChildren<QWidget*>())
            for (const char* name : {"text", "plainText"})
                if (child->property(name).isValid())
                    *texts << child->property(name).toString();
        modal->close();
        // Stopped after one box, so a second one would stay open. The timer is in the middle of
        // its own signal here, so it is deleted later, not on the spot.
        poll->stop();
        poll->deleteLater();
    });
    poll->start(20);
    return texts;
}

} // namespace

// A full-body run from the mode's screen: the record time goes out one
// second longer, the statuses drive the stations' live view and the
// progress, and the end shows the result.
TEST_F(SensorCalibration, ACalibrationRunFollowsTheCoordinatorsStatusesAndShowsItsResult)
{
    SwitchViewMode(16);
    SwitchViewMode(24);
    for (const char* serial : {"NET-A", "NET-B", "NET-C"})
        ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(std::make_shared<FakeDevice>(serial, 10)));
    auto connection = std::make_shared<velmoratest::FakeConnection>(true);
    {
        ConnectionLockGuard guard;
        MultiDeviceConnection::Instance().SetConnection(connection);
    }
    velmoratest::TempDir dir;
    const QString calibration = QString::fromStdString(dir.File("multifusioncalib.xml"));
    screen->SetCoordinatorSetup([&](OrbFusionNetwork& network) {
        // A tick an hour long keeps the coordinator from moving on by itself; the test sends the
        // statuses in its place.
        network.SetTickInterval(3600 * 1000);
        network.SetCalibrationPath(calibration);
        network.SetReceiveFolder(QString::fromStdString(dir.Path()));
    });
    SwitchViewMode(5);
    ASSERT_EQ(GetCurrentViewModeId(), 5);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen->StartTimer().isActive(); }, 20000));
    // The base camera is left as it is; the other two are set so that all three differ, which the
    // full-body button requires.
    form.cmbTargetCameraSC->setCurrentIndex(1);
    form.cmbHighCameraSC->setCurrentIndex(2);
    ASSERT_TRUE(form.btnCalibrate3Desk->isEnabled());
    Shoot(window.get(), "sensor_calibration_full_body");
    form.spinRecordTimeSC->setValue(5);
    form.btnCalibrate3Desk->click();
    OrbFusionNetwork* network = screen->Coordinator();
    ASSERT_NE(network, nullptr);
    // The 5 seconds of the form go out as 6.
    EXPECT_EQ(network->GetRecordingTime(), 6);
    // Countdown 0: straight to the recording, live view off everywhere.
    EXPECT_EQ(network->GetStatus(), OrbFusionNetwork::kRecording);
    EXPECT_EQ(connection->CountOf("StopLiveView"), 1u);
    // One request to write for each of the three stations.
    EXPECT_EQ(connection->CountOf("WriteFile"), 3u);

    screen->SlotUpdateStatus(OrbFusionNetwork::kFusionFinished);
    // Still the first start of the live view; the second may come only when the run ends.
    EXPECT_EQ(connection->CountOf("StartLiveView"), 1u);
    screen->SlotUpdateStatus(OrbFusionNetwork::kCalibrating);
    screen->SlotUpdateStatus(OrbFusionNetwork::kWaitingForRecordings);

    // The end: no calibration ran, so the box says it failed; the
    // coordinator goes and live view comes back.
    QSignalSpy complete(screen, &VexaSensorCalibrateDialog::SignalCalibrationComplete);
    // The final status opens a modal box inside the slot call below, which would not return
    // without this.
    const std::shared_ptr<QStringList> texts = CloseNextModal();
    screen->SlotUpdateStatus(OrbFusionNetwork::kCalibrationFinished);
    EXPECT_EQ(complete.count(), 1);
    EXPECT_TRUE(texts->join('|').contains(QStringLiteral("Calibration Failed"))) << texts->join('|').toStdString();
    // The coordinator is gone at the end of a run, so the network pointer taken above must not be
    // used from here on.
    EXPECT_EQ(screen->Coordinator(), nullptr);
    EXPECT_EQ(connection->CountOf("StartLiveView"), 2u);
    form.btnBackFromSC->click();
    QCoreApplication::processEvents();
    EXPECT_NE(GetCurrentViewModeId(), 5);
    ConnectionLockGuard guard;
    // The connection would otherwise stay in the process-wide object for the next test.
    MultiDeviceConnection::Instance().SetConnection(nullptr);
}

// The whole road: three stations record the full-body rig, their
// recordings come back over the connection, the real coordinator calibrates
// them and the screen reports the result; the file holds both pairs.
TEST_F(SensorCalibration, AFullBodyRunFromTheButtonToTheSavedFile)
{
    velmoratest::TempDir dir;
    const QString folder = QString::fromStdString(dir.Path());
    multicamrig::FullBodyRig rig;
    // Writes the recordings that the stations are going to "send" into the temporary folder.
    ASSERT_TRUE(multicamrig::WriteFullBodyRig(folder, rig));
    const QString calibration = folder + "/multifusioncalib.xml";
    std::vector<int> statuses;
    std::shared_ptr<velmoratest::FakeConnection> connection;
    const int first = OpenWithStations({"BODY-LOW", "BODY-MIDDLE", "BODY-HIGH"}, folder, connection,
                                       [&statuses](OrbFusionNetwork& network) {
                                           // Connected while the coordinator is being set up, so
                                           // its first status is recorded too.
                                           QObject::connect(&network, &OrbFusionNetwork::SignalUpdateStatus,
                                                            [&statuses](int s) { statuses.push_back(s); });
                                       });
    // Picks up failures inside the helper, which cannot stop the test itself.
    ASSERT_FALSE(HasFailure());
    form.cmbBaseCameraSC->setCurrentIndex(first);
    form.cmbTargetCameraSC->setCurrentIndex(first + 1);
    form.cmbHighCameraSC->setCurrentIndex(first + 2);
    form.spinCountDownSC->setValue(1);
    // The recording time goes out one second longer than the form says, so 0 still leaves a
    // one-second recording.
    form.spinRecordTimeSC->setValue(0);
    // Anything noted while the screen opened is dropped, so the list compared below starts with
    // the click.
    statuses.clear();
    form.btnCalibrate3Desk->click();
    // Three stops mean that each station has ended its recording; files handed over sooner would
    // not match the coordinator's state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return connection->CountOf("StopWriteFile") >= 3; }, 20000));
    std::vector<std::shared_ptr<INetworkListener>> listeners = connection->NetworkListeners();
    ASSERT_FALSE(listeners.empty());
    // Started before the files arrive, as the result box can open as soon as the last one is
    // worked on.
    const std::shared_ptr<QStringList> texts = CloseNextModal();
    for (const auto& [path, serial] : std::vector<std::pair<QString, std::string>>{
             {rig.low, "BODY-LOW"}, {rig.middle, "BODY-MIDDLE"}, {rig.high, "BODY-HIGH"}}) {
        // Each file is delivered from a thread of its own, and the join keeps them in the order
        // low, middle, high. The copies p and s are there because a lambda could not capture
        // structured bindings before C++20.
        std::thread station([&, p = path, s = serial] { listeners.back()->OnFileReceived(p, s); });
        station.join();
    }
    // The coordinator's removal marks the end of the run. The long limit leaves time for the
    // calibration, which works on real data here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->Coordinator() == nullptr; }, 120000));
    // Waiting starts once the recording ends, then once per recording that arrives.
    EXPECT_EQ(statuses, (std::vector<int>{1, 2, 3, 6, 6, 6, 6, 7, 9}));
    EXPECT_TRUE(texts->join('|').contains(QStringLiteral("Calibration Done"))) << texts->join('|').toStdString();
    EXPECT_FALSE(texts->join('|').contains(QStringLiteral("Failed"))) << texts->join('|').toStdString();
    // The error shown is the fit's residual in millimetres, measured.
    const QRegularExpressionMatch shown =
        QRegularExpression(QStringLiteral("Error: ([-0-9.e+]+)")).match(texts->join('|'));
    ASSERT_TRUE(shown.hasMatch()) << texts->join('|').toStdString();
    // A measured fit is not exactly zero, so 0 would point to a value that was never filled in;
    // the upper bound is 3 mm.
    EXPECT_GT(shown.captured(1).toDouble(), 0.0);
    EXPECT_LT(shown.captured(1).toDouble(), 3.0);
    MultiFusionCalibration saved;
    ASSERT_TRUE(saved.Load(calibration));
    // Three cameras make two pairs: the low and the high one are each the target, and the middle
    // one is stored once as the common camera.
    ASSERT_EQ(saved.Pairs().size(), 2u);
    EXPECT_EQ(saved.Pairs()[0].TargetDeviceSerial, "BODY-LOW");
    EXPECT_EQ(saved.Pairs()[1].TargetDeviceSerial, "BODY-HIGH");
    ASSERT_NE(saved.GetFullBodyData(), nullptr);
    EXPECT_EQ(saved.GetFullBodyData()->MiddleCameraSerial, "BODY-MIDDLE");
    Shoot(window.get(), "sensor_calibration_done");
    ConnectionLockGuard guard;
    MultiDeviceConnection::Instance().SetConnection(nullptr);
}

namespace {

// Runs a turntable set-up from its button to the station's recording and
// the turntable layout that shows it.
bool RunTurntableSetup(RevidovuzClass& form, VexaSensorCalibrateDialog& screen,
                       velmoratest::FakeConnection& connection, const QString& recording, const std::string& serial)
{
    // Taken before the click, so a second set-up on the same connection waits for its own stop.
    // After one run the count is 1, and the wait then ends at 2.
    const size_t stops = connection.CountOf("StopWriteFile");
    form.btnSetupTurntableSC->click();
    if (!QTest::qWaitFor([&] { return connection.CountOf("StopWriteFile") > stops; }, 20000))
        return false;
    // Read after the recording has ended, when the coordinator that expects the file has
    // registered; the last listener gets it.
    const std::vector<std::shared_ptr<INetworkListener>> listeners = connection.NetworkListeners();
    if (listeners.empty())
        return false;
    // The file arrives on the connection's thread, as a station's does.
    std::thread station([&] { listeners.back()->OnFileReceived(recording, serial); });
    station.join();
    // Layout mode 1 is the turntable. The wait handles events, which the screen needs to take over
    // a file that came in on another thread.
    return QTest::qWaitFor([&] { return screen.GetLayoutMode() == 1; }, 60000);
}

} // namespace

// The turntable set-up: the recording of the station opens in the
// turntable layout; Back there returns to the calibration layout on the
// same screen, and the cylinder's save writes its cut into the calibration
// file, which an outside XML reader accepts.
TEST_F(SensorCalibration, TheTurntableLayoutGoesBackToCalibrationAndSavesTheCylindersCut)
{
    velmoratest::TempDir dir;
    const QString folder = QString::fromStdString(dir.Path());
    multicamrig::FullBodyRig rig;
    ASSERT_TRUE(multicamrig::WriteFullBodyRig(folder, rig));
    const QString calibration = folder + "/multifusioncalib.xml";
    std::shared_ptr<velmoratest::FakeConnection> connection;
    // One station is enough, since the turntable set-up uses only the base camera.
    const int first = OpenWithStations({"BODY-MIDDLE"}, folder, connection);
    ASSERT_FALSE(HasFailure());
    form.cmbBaseCameraSC->setCurrentIndex(first);
    form.spinRecordTimeSC->setValue(0);

    ASSERT_TRUE(RunTurntableSetup(form, *screen, *connection, rig.middle, "BODY-MIDDLE"));
    ASSERT_TRUE(screen->RecordingDevice());
    EXPECT_TRUE(screen->Cylinder().IsStarted());
    // Asks whether the row would show if the window did, so it works whether or not the window
    // itself is on screen.
    EXPECT_TRUE(screen->Form().cylinderParameter->isVisibleTo(window.get()));
    // The shown row is laid out by the posted layout request.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    Shoot(window.get(), "sensor_calibration_turntable");

    // Back in the turntable layout: the calibration layout again, on this
    // screen, with the cylinder stopped and the recording let go.
    form.btnBackFromSC->click();
    QCoreApplication::processEvents();
    // Back depends on the layout: from the turntable it stays in mode 5 and only the layout
    // returns to 0. A second Back, at the end of the test, leaves the mode.
    EXPECT_EQ(GetCurrentViewModeId(), 5);
    EXPECT_EQ(screen->GetLayoutMode(), 0);
    EXPECT_FALSE(screen->Cylinder().IsStarted());
    EXPECT_FALSE(screen->RecordingDevice());
    EXPECT_FALSE(screen->Form().cylinderParameter->isVisibleTo(window.get()));

    // Once more, and this time the cylinder is saved.
    ASSERT_TRUE(RunTurntableSetup(form, *screen, *connection, rig.middle, "BODY-MIDDLE"));
    form.chkUseAsVolumeBaseSC->setChecked(true);
    // Read before the save, because saving leaves the turntable layout and the value is compared
    // with the file later.
    const float radiusSquared = screen->Cylinder().GetRadiusSquared();
    form.btnSaveTurntableSC->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->GetLayoutMode(), 0);
    EXPECT_EQ(GetCurrentViewModeId(), 5);
    // An empty text means that the XML reader had nothing to report.
    EXPECT_EQ(velmoratest::XmlLintProblem(calibration.toStdString()), "");
    EXPECT_NE(velmoratest::ReadWholeFile(calibration.toStdString()).find("<CutData>"), std::string::npos);
    MultiFusionCalibration saved;
    ASSERT_TRUE(saved.Load(calibration));
    // The first round ended with Back and no save, so only the second one may have written a cut.
    ASSERT_EQ(saved.CutDataCount(), 1);
    const CutData* cut = saved.FindBySerial("BODY-MIDDLE");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->UseCutCylinder, 1);
    EXPECT_EQ(cut->UseAsVolumeBase, 1);
    // The default diameter, 250 mm.
    EXPECT_FLOAT_EQ(cut->RadiusSq, radiusSquared);
    // The file holds the squared radius: 0.125 * 0.125 = 0.015625, in square metres.
    EXPECT_FLOAT_EQ(cut->RadiusSq, 0.125f * 0.125f);

    form.btnBackFromSC->click();
    QCoreApplication::processEvents();
    EXPECT_NE(GetCurrentViewModeId(), 5);
    ConnectionLockGuard guard;
    // The guard is held to the end of the test, while the shared connection is taken out.
    MultiDeviceConnection::Instance().SetConnection(nullptr);
}
