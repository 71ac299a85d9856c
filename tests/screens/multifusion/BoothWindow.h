#pragma once

// The studio's window on the booth's capture screen, as the booth's window
// tests open and leave it: three network cameras LOW, MID and HIGH, and a
// booth whose coordinator receives into one folder and reads one
// calibration file.

#include "tests/Sources/Device/FakeDevice.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"
#include "tests/Sources/Utils/Languages/LogRecorder.h"
#include "tests/screens/support/ScriptedBoxes.h"

#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Mesh/NetworkFusion/OrbFusionNetwork.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/Network/Server/Core/Server.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "render/system/RenderSystem.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "screens/multifusion/VexaMultiFusionDialog.h"
#include "screens/multifusion/booth/BoothMode.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/modes/ModePrototype.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <memory>

namespace boothtest {

constexpr int kCaptureViewMode = 6;
constexpr int kNetworkCameraKind = 3;

// What the studio has done before the booth is reachable, for suites whose
// booth runs the fusion: the depth modes' one-time OpenCL set-up (without it
// the fusion has no context, every buffer it asks for fails and the mesh
// comes out empty), the first launch behind it, no mode history, the render
// system up; the suite's screenshot folder made and the log emptied.
inline void PrepareFusionSuite(const QString& shots)
{
    ASSERT_TRUE(trackertest::InitFusionLayer());
    UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
    ModeHistory::Global().Reset();
    RenderSystem::Instance().Init();
    QDir().mkpath(shots);
    velmoratest::LogRecorder::Reset();
}

// Takes the server out of the program's connection holder, then closes it
// outside the holder's lock, as the program's exit does.
inline void CloseServer(const std::shared_ptr<Server>& server)
{
    {
        ConnectionLockGuard guard;
        MultiDeviceConnection::Instance().SetConnection(nullptr);
    }
    if (server)
        server->CloseConnection();
}

// Shows the window, lets it start up, and only then adds the stations'
// cameras: its start-up empties the device registry.
inline bool ShowWindowWithStations(std::unique_ptr<Revidovuz>& window)
{
    window = std::make_unique<Revidovuz>(nullptr);
    window->resize(1400, 900);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return false;
    window->Ready();
    RecDeviceManager::Instance().ClearDevices();
    for (const char* serial : {"LOW", "MID", "HIGH"})
        if (!RecDeviceManager::Instance().AddDevice(std::make_shared<velmoratest::FakeDevice>(serial, kNetworkCameraKind)))
            return false;
    return true;
}

// Opens the capture screen with scripted boxes; the booth it makes is kept
// in `booth`. Empty when the screen does not open and settle.
inline VexaMultiFusionDialog* OpenCaptureScreen(std::shared_ptr<screentest::ScriptedBoxes>& boxes,
                                                std::shared_ptr<multifusion::BoothMode>& booth,
                                                const QString& received, const QString& calibration)
{
    boxes = screentest::ScriptedBoxes::Install();
    VexaMultiFusionDialog* screen = GetModeScreen<VexaMultiFusionDialog>(kCaptureViewMode);
    if (!screen)
        return nullptr;
    screen->SetBoothFactory([&booth, received, calibration] {
        auto made = std::dynamic_pointer_cast<multifusion::BoothMode>(multifusion::CreateBoothMode());
        made->SetNetworkSetup([received, calibration](OrbFusionNetwork& network) {
            network.SetReceiveFolder(received);
            network.SetCalibrationPath(calibration);
        });
        booth = made;
        return made;
    });
    SwitchViewMode(kCaptureViewMode);
    QApplication::processEvents();
    if (GetCurrentViewModeId() != kCaptureViewMode
        || !QTest::qWaitFor([&] { return !screen->StartTimer().isActive(); }, 10000))
        return nullptr;
    return screen;
}

// Leaves for home, answering "No" should the result screen ask to save,
// and drops the window and the stations' cameras.
inline void LeaveWindow(std::unique_ptr<Revidovuz>& window, std::shared_ptr<screentest::ScriptedBoxes>& boxes)
{
    boxes.reset();
    boxes = screentest::ScriptedBoxes::Install({screentest::BoxAnswer::Second});
    if (window)
        SwitchViewMode(Revidovuz::kHomeViewMode);
    QApplication::processEvents();
    window.reset();
    boxes.reset();
    RecDeviceManager::Instance().ClearDevices();
}

} // namespace boothtest
