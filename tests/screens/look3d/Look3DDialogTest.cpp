/*
 * Plays the 3D look screen without cameras or a network: the simulated hardware is emptied, and
 * the connection factory hands out fakes that the fixture keeps for inspection. Clicks on the role
 * buttons make the station a server or a client, after which the tests look at the buttons, the
 * listeners on the fake connection and the device registry. Commands from the network are given
 * straight to the screen's listener. They take effect once the GUI thread has processed its
 * events, so the tests pump events before they check results. Settings, registry and factories are
 * process-wide and are set afresh for each test.
 */
#include "tests/Sources/Device/FakeConnection.h"
#include "tests/Sources/Device/FakeDevice.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/viewmodes/modes/ProgramModesFixture.h"

#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Network/Link/NetConnector.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"
#include "recorder/FileListener/RecFileListener.h"
#include "screens/look3d/Vexa3DLookDialog.h"
#include "screens/multifusion/VexaMultiFusionDialog.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModePrototype.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>
#include <QToolButton>

#include <memory>
#include <thread>
#include <vector>

namespace {

// The screen makes its data folders below the home folder: one of the
// test's own, before any standard path is asked.
velmoratest::SandboxHome g_home;

using modetest::ProgramModesTest;
using mode3dlook::Vexa3DLookDialog;
using velmoratest::FakeConnection;
using velmoratest::FakeDevice;

// A depth device that counts how often its stored parameters are applied.
class CountingDevice : public FakeDevice
{
public:
    using FakeDevice::FakeDevice;
    // Reports success without calling the base, so the count is the one trace a call leaves.
    bool ApplyStoredParameters() override
    {
        ++applied;
        return true;
    }
    int applied = 0;
};

class Look3D : public ProgramModesTest
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }

    void SetUp() override
    {
        // The built-in description with its cameras taken out: no simulated camera can join the
        // devices that a test registers itself.
        simrs::HardwareDescription none = simrs::BuiltInHardware();
        none.cameras.clear();
        simrs::SimulatedHardware::Instance().Install(none);
        RecDeviceManager::Instance().ClearDevices();
        // The tests begin without a role and with both role buttons available; those that need
        // another setting change it themselves.
        Settings::General().Server = false;
        Settings::General().Client = false;
        Settings::General().MultiCameraMode = false;
        // Every role this station takes gets a fake peer, kept here.
        NetConnector::SetHostLookup([](const QString& host) { return HostLookupResult{0, host, QStringLiteral("127.0.0.1")}; });
        NetConnector::SetFactory([this](const NetConnector::Request& request) {
            // The fake takes its role from the request, which is what lets a test ask the current
            // connection whether it is a server.
            auto connection = std::make_shared<FakeConnection>(request.server);
            connections.push_back(connection);
            return connection;
        });
        boxes = screentest::ScriptedBoxes::Install();
        // The base set-up comes after the fakes and settings, so whatever it opens already meets
        // them.
        ProgramModesTest::SetUp();
        // Two numberings are in play: the screen is fetched with 22, while the view mode that
        // shows it is 17.
        screen = GetModeScreen<Vexa3DLookDialog>(22);
        ASSERT_NE(screen, nullptr);
        SwitchViewMode(17);
        ASSERT_EQ(GetCurrentViewModeId(), 17);
    }
    void TearDown() override
    {
        // The base goes first, so that anything it closes still finds the fake factory and host
        // lookup in place.
        ProgramModesTest::TearDown();
        MultiDeviceConnection::Instance().Teardown(nullptr);
        // The factory captures this fixture and must be gone before the fixture is destroyed.
        NetConnector::SetFactory(nullptr);
        NetConnector::SetHostLookup(nullptr);
        RecDeviceManager::Instance().ClearDevices();
        // Puts back the cameras that SetUp removed, since the simulated hardware is shared by the
        // whole process.
        simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
        boxes.reset();
    }

    // The lock is held just while the pointer is read. Use the result at once and fetch it again
    // after a click, which may have ended the role.
    Connection* Current() const
    {
        ConnectionLockGuard guard;
        return guard.Get();
    }
    // Handles posted events before returning, so the checks that follow a click see its queued
    // work done too.
    void Click(QToolButton* button)
    {
        button->click();
        QCoreApplication::processEvents();
    }

    Vexa3DLookDialog* screen = nullptr;
    // In order of creation, the newest last. Holding them here lets a test read the close count
    // after the screen has let go of a connection.
    std::vector<std::shared_ptr<FakeConnection>> connections;
    std::shared_ptr<screentest::ScriptedBoxes> boxes;
};

TEST_F(Look3D, TheRoleSettingsHideTheOtherRolesButton)
{
    // With both settings on, the server role wins: the last row expects the server button alone.
    const struct
    {
        bool server;
        bool client;
        bool serverShown;
        bool clientShown;
    } table[] = {
        {false, false, true, true},
        {true, false, true, false},
        {false, true, false, true},
        {true, true, true, false},
    };
    for (const auto& row : table) {
        screen->Close();
        // Both buttons are shown again first, so a button hidden for the previous row cannot pass
        // for one hidden by this Open.
        form.btnStartServer->show();
        form.btnStartClient->show();
        Settings::General().Server = row.server;
        Settings::General().Client = row.client;
        screen->Open(nullptr);
        EXPECT_EQ(Shown(form.btnStartServer), row.serverShown) << row.server << row.client;
        EXPECT_EQ(Shown(form.btnStartClient), row.clientShown) << row.server << row.client;
    }
}

TEST_F(Look3D, TheServerRoleLocksTheCameraSettingsInMultiCameraModeAndEndsWithTheButton)
{
    for (bool multiCamera : {false, true}) {
        Settings::General().MultiCameraMode = multiCamera;
        // The button is a toggle. From the unchecked state the click checks it and starts the
        // server; the second click further down ends the role.
        form.btnStartServer->setChecked(false);
        Click(form.btnStartServer);
        ASSERT_TRUE(form.btnStartServer->isChecked());
        ASSERT_NE(Current(), nullptr);
        EXPECT_TRUE(Current()->IsServer());
        const auto& server = connections.back();
        ASSERT_EQ(server->NetworkListeners().size(), 1u) << "the screen does not listen to its server";
        EXPECT_EQ(server->NetworkListeners()[0], screen->NetworkListener());
        EXPECT_FALSE(form.btnStartClient->isEnabled());
        EXPECT_TRUE(form.btnFusion->isEnabled());
        EXPECT_TRUE(form.btnCalibrateSensor->isEnabled());
        // Locked in multi-camera mode and free otherwise.
        EXPECT_EQ(form.btnCamera->isEnabled(), !multiCamera);
        // Starting the devices must not hand the camera button back while the server role has it
        // locked.
        screen->StartDevices();
        EXPECT_EQ(form.btnCamera->isEnabled(), !multiCamera);

        // A second server cannot start while one runs; the buttons follow.
        EXPECT_FALSE(NetConnector(nullptr, 0).StartServer());

        Click(form.btnStartServer);
        EXPECT_EQ(Current(), nullptr);
        // Exactly one close: ending the role must neither leave the connection open nor close it
        // twice.
        EXPECT_EQ(server->closeCalls, 1);
        EXPECT_TRUE(form.btnStartClient->isEnabled());
        EXPECT_FALSE(form.btnFusion->isEnabled());
        EXPECT_FALSE(form.btnCalibrateSensor->isEnabled());
        // Free in both rounds, so ending the role also lifts the multi-camera lock.
        EXPECT_TRUE(form.btnCamera->isEnabled());
    }
}

TEST_F(Look3D, TheClientRoleRecordsForTheServerAndHidesTheSensorButtons)
{
    Click(form.btnStartClient);
    ASSERT_NE(Current(), nullptr);
    EXPECT_FALSE(Current()->IsServer());
    // A reference into the vector, so it holds until another connection is added.
    const auto& client = connections.back();
    // The screen's observer and the recorder's listener.
    EXPECT_EQ(client->NetworkListeners().size(), 2u);
    ASSERT_NE(screen->FileListener(), nullptr);
    EXPECT_TRUE(screen->FileListener()->IsAttached());
    EXPECT_FALSE(form.btnStartServer->isEnabled());
    EXPECT_FALSE(Shown(form.btnDepth));
    EXPECT_FALSE(Shown(form.btnHelp));

    // Ending the role detaches the recorder's listener but does not delete it, so it can still be
    // asked below.
    Click(form.btnStartClient);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_FALSE(screen->FileListener()->IsAttached());
    EXPECT_TRUE(form.btnStartServer->isEnabled());
    EXPECT_TRUE(Shown(form.btnDepth));
    EXPECT_TRUE(Shown(form.btnHelp));
}

TEST_F(Look3D, TheCalibrationScreensRestartOnlyWhileTheyAreShown)
{
    QSignalSpy restarts(screen, &Vexa3DLookDialog::RestartDevicesSensorCalibrate);
    // View mode 17 is current here, so starting the devices must not reach the calibration
    // screens.
    screen->StartDevices();
    EXPECT_EQ(restarts.count(), 0);
    int expected = 0;
    // The count goes to 1 in mode 5 and to 2 in mode 6. Back in mode 17 it has to stand still,
    // which shows that leaving a calibration screen ends its restarts.
    for (int viewId : {5, 6}) {
        SwitchViewMode(viewId);
        ASSERT_EQ(GetCurrentViewModeId(), viewId);
        screen->StartDevices();
        EXPECT_EQ(restarts.count(), ++expected) << viewId;
        SwitchViewMode(17);
        ASSERT_EQ(GetCurrentViewModeId(), 17);
        screen->StartDevices();
        EXPECT_EQ(restarts.count(), expected) << viewId;
    }
}

TEST_F(Look3D, TheServerLearnsTheLocalDevicesOfFourKindsInOrder)
{
    Click(form.btnStartClient);
    const auto& client = connections.back();
    // An owning pointer, so the listener stays alive while the connection thread calls it.
    std::shared_ptr<INetworkListener> observer = screen->NetworkListener();
    ASSERT_TRUE(observer);

    // None registered: count 0 and no lists.
    RecDeviceManager::Instance().ClearDevices();
    observer->OnInitDevices();
    QCoreApplication::processEvents();
    ASSERT_EQ(client->DeviceAnnouncements().size(), 1u);
    EXPECT_EQ(client->DeviceAnnouncements()[0].count, 0);
    EXPECT_TRUE(client->DeviceAnnouncements()[0].identifiers.empty());
    EXPECT_TRUE(client->DeviceAnnouncements()[0].kinds.empty());

    // Called on a connection thread, the command is carried out on the
    // GUI thread.
    RecDeviceManager::Instance().ClearDevices();
    // Of these seven, the kinds 9, 6, 1 and 7 are announced. C1, N1 and F1 are left out, and the
    // rest keep the order in which they were registered.
    for (auto [id, kind] : std::vector<std::pair<const char*, int>>{
             {"I1", 9}, {"C1", 2}, {"W1", 6}, {"N1", 10}, {"S1", 1}, {"F1", 11}, {"K1", 7}})
        ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(std::make_shared<FakeDevice>(id, kind)));
    std::thread connectionThread([&] { observer->OnInitDevices(); });
    // Joined before any event is processed. The count must still be 1 then, as the call has merely
    // queued the work for the GUI thread.
    connectionThread.join();
    EXPECT_EQ(client->DeviceAnnouncements().size(), 1u) << "carried out on the connection's thread";
    QCoreApplication::processEvents();
    ASSERT_EQ(client->DeviceAnnouncements().size(), 2u);
    const FakeConnection::Announcement sent = client->DeviceAnnouncements()[1];
    EXPECT_EQ(sent.count, 4);
    EXPECT_EQ(sent.identifiers, (std::vector<std::string>{"I1", "W1", "S1", "K1"}));
    EXPECT_EQ(sent.kinds, (std::vector<std::int32_t>{9, 6, 1, 7}));
}

TEST_F(Look3D, OnlyCanonAndIntelStationsAddDevicesOnceAndEveryAnnouncementRestarts)
{
    Click(form.btnStartServer);
    std::shared_ptr<INetworkListener> observer = screen->NetworkListener();
    ASSERT_TRUE(observer);
    RecDeviceManager& devices = RecDeviceManager::Instance();
    devices.ClearDevices();
    // Stays registered throughout and counts its listen starts, which is how a restart of the
    // devices becomes visible.
    auto local = std::make_shared<FakeDevice>("L1", 9);
    ASSERT_TRUE(devices.AddDevice(local));

    // A picture of 4 by 2 pixels: 3 bytes each make 24 bytes of colour, and 2 bytes each make 16
    // bytes of depth.
    std::vector<std::uint8_t> colour(4 * 2 * 3, 7), depth(4 * 2 * 2, 1);
    INetworkListener::DeviceProperties properties;
    // The properties point at these buffers, which therefore have to outlive the calls and the
    // event processing after them.
    properties.colourData = &colour;
    properties.depthData = &depth;
    properties.colourInfo.Init("remote", 4, 2, RecFrameInfo::Rgb24, RecFrameInfo::ColorStream);
    properties.depthInfo.Init("remote", 4, 2, RecFrameInfo::Depth16, RecFrameInfo::DepthStream);
    properties.byteCount = colour.size();

    // Counting starts at 1 for the local device. CANON-1 makes it 2 and INTEL-1 makes it 3; a
    // repeated serial adds nothing, nor do the kinds 3, 4 and 8.
    const struct
    {
        int kind;
        const char* serial;
        int registeredAfter;
    } table[] = {
        {5, "CANON-1", 2}, {5, "CANON-1", 2}, {10, "INTEL-1", 3}, {10, "INTEL-1", 3},
        {3, "SENSOR-1", 3}, {4, "WEB-1", 3},  {8, "KINECT-1", 3},
    };
    int starts = local->startListenCalls;
    for (const auto& row : table) {
        properties.serial = row.serial;
        observer->OnAddNewNetDevice(row.kind, properties);
        QCoreApplication::processEvents();
        EXPECT_EQ(devices.GetDeviceCount(), row.registeredAfter) << row.kind << " " << row.serial;
        // Compared with the previous row's count, so an announcement that registers nothing still
        // has to cause a restart. How many starts one restart takes is left open.
        EXPECT_GT(local->startListenCalls, starts) << "no restart after kind " << row.kind;
        starts = local->startListenCalls;
    }
    ASSERT_TRUE(devices.FindDeviceSharedBySerial("CANON-1"));
    EXPECT_EQ(devices.FindDeviceSharedBySerial("CANON-1")->GetDeviceInfo()->Kind(), 5);
    ASSERT_TRUE(devices.FindDeviceSharedBySerial("INTEL-1"));
    EXPECT_EQ(devices.FindDeviceSharedBySerial("INTEL-1")->GetDeviceInfo()->Kind(), 10);

    // Ending the screen ends the role and drops the remote devices.
    const auto& server = connections.back();
    screen->Close();
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(server->closeCalls, 1);
    EXPECT_TRUE(server->NetworkListeners().empty());
    EXPECT_FALSE(devices.FindDeviceSharedBySerial("CANON-1"));
    EXPECT_FALSE(devices.FindDeviceSharedBySerial("INTEL-1"));
    EXPECT_TRUE(form.btnStartClient->isEnabled());
    EXPECT_TRUE(form.btnStartServer->isEnabled());
    EXPECT_FALSE(form.btnStartServer->isChecked());
    screen->Open(nullptr);
}

TEST_F(Look3D, TheMultiDeviceFusionRestartsTheRoleAndTheMainWindowCommandGoesHome)
{
    auto* fusion = GetModeScreen<VexaMultiFusionDialog>(6);
    ASSERT_NE(fusion, nullptr);
    // Without a role nothing starts.
    emit fusion->SignalRestartNetwork();
    EXPECT_EQ(Current(), nullptr);
    EXPECT_TRUE(connections.empty());

    Click(form.btnStartServer);
    ASSERT_EQ(connections.size(), 1u);
    // A restart is a close followed by a new connection in the same role, so the factory is asked
    // a second time.
    emit fusion->SignalRestartNetwork();
    EXPECT_EQ(connections[0]->closeCalls, 1);
    ASSERT_EQ(connections.size(), 2u);
    ASSERT_NE(Current(), nullptr);
    EXPECT_TRUE(Current()->IsServer());
    // One listener and not two: the screen must attach to the new connection just once.
    EXPECT_EQ(connections[1]->NetworkListeners().size(), 1u);

    // Off to the sensor calibration, the server's station is called home.
    std::shared_ptr<INetworkListener> observer = screen->NetworkListener();
    ASSERT_TRUE(observer);
    SwitchViewMode(5);
    ASSERT_EQ(GetCurrentViewModeId(), 5);
    // The command is queued even when it is given on the GUI thread, so mode 5 is still current
    // straight after the call.
    observer->OnShowMainWindow();
    EXPECT_EQ(GetCurrentViewModeId(), 5) << "carried out before the GUI thread was reached";
    QCoreApplication::processEvents();
    EXPECT_EQ(GetCurrentViewModeId(), 17);
}

TEST_F(Look3D, TheFirstActivationRestoresThroughThePanelLaterOnesOnTheDevice)
{
    RecDeviceManager& devices = RecDeviceManager::Instance();
    devices.ClearDevices();
    // Two devices with separate counters tell the two ways apart: P1 is the one the panel learns
    // of, D1 the one selected in the registry afterwards.
    auto panelDevice = std::make_shared<CountingDevice>("P1", 9);
    ASSERT_TRUE(devices.AddDevice(panelDevice));
    screen->StartDevices();
    // The selection moves on without the panel being told.
    devices.ClearDevices();
    auto selected = std::make_shared<CountingDevice>("D1", 9);
    ASSERT_TRUE(devices.AddDevice(selected));

    QEvent activation(QEvent::ActivationChange);
    // The first activation goes through the panel and therefore reaches P1, although the registry
    // no longer holds it.
    screen->OnChangeEvent(&activation);
    EXPECT_EQ(panelDevice->applied, 1);
    EXPECT_EQ(selected->applied, 0);
    // From the second one on, the selected device is asked directly, so D1 counts and P1 stays at
    // 1.
    screen->OnChangeEvent(&activation);
    EXPECT_EQ(panelDevice->applied, 1);
    EXPECT_EQ(selected->applied, 1);

    // Also after the screen was closed and opened again.
    screen->Close();
    screen->Open(nullptr);
    devices.ClearDevices();
    ASSERT_TRUE(devices.AddDevice(selected));
    // Closing and opening does not bring the first activation back: D1 goes to 2 and P1 remains at
    // 1.
    screen->OnChangeEvent(&activation);
    EXPECT_EQ(panelDevice->applied, 1);
    EXPECT_EQ(selected->applied, 2);
    // Another kind of change event must leave both counters alone.
    QEvent other(QEvent::WindowTitleChange);
    screen->OnChangeEvent(&other);
    EXPECT_EQ(selected->applied, 2);
}

} // namespace
