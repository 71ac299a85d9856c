/*
 * Runs the camera manager against a simulated SDK and judges it by the devices it hands out, the
 * log lines, the SDK calls and the handles left open. Four tests give the manager a simulator of
 * their own. The last two go through the device creator instead, which depends on the process-wide
 * SDK and the EnableCanonSdk setting, so they reset both at the end. Managers and creators live in
 * inner blocks, so that what their destruction does can be checked afterwards.
 */
#include "Sources/Device/Canon/CanonManager.h"
#include "Sources/Device/Canon/ProcessEds.h"
#include "Sources/Device/Canon/RecCanonDevice.h"
#include "Sources/Device/Canon/Sdk/EdsErrorName.h"
#include "Sources/Device/Canon/Sdk/SimEds.h"
#include "Sources/Device/DeviceCreators.h"
#include "Sources/Device/DeviceFactories.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "tests/Sources/Device/Canon/CanonTestSupport.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

using canon::sdk::SimCamera;
using canon::sdk::SimEds;
using canon::sdk::SimProfile;
using canontest::LogLines;

// At namespace scope, so it is constructed before the tests run and stays in place for all of
// them, including those that write user settings.
const velmoratest::SandboxHome g_home;

// Copies the first built-in camera and numbers the copies from 1: Cameras(2) adds BODY1 "Canon EOS
// Sim 1" and BODY2 "Canon EOS Sim 2". A count of 0 adds none.
SimProfile Cameras(int count)
{
    SimProfile profile;
    for (int i = 0; i < count; ++i) {
        SimCamera camera = SimProfile::BuiltIn().cameras[0];
        camera.bodyId = "BODY" + std::to_string(i + 1);
        camera.productName = "Canon EOS Sim " + std::to_string(i + 1);
        // Replaces the copied texts, so that they agree with the two fields set above.
        camera.texts = {{0x2, camera.productName}, {0x15, camera.bodyId}};
        profile.cameras.push_back(camera);
    }
    return profile;
}

// Compares whole log entries, so the name must match exactly.
bool Called(const SimEds& eds, const std::string& call)
{
    const std::vector<std::string> log = eds.CallLog();
    return std::find(log.begin(), log.end(), call) != log.end();
}

TEST(CanonManagerTest, NoCameraLogsACountOfZeroAndNoSuccess)
{
    SimEds eds(Cameras(0));
    // The log is shared by the whole process. The mark keeps lines of earlier tests out of the
    // checks below.
    const size_t mark = LogLines::Get().Mark();
    {
        CanonManager manager(eds);
        EXPECT_EQ(manager.GetDeviceCount(), 0u);
        EXPECT_FALSE(manager.CreateDevice(0));
    }
    EXPECT_TRUE(LogLines::Get().Contains(mark, "----- device count 0"));
    EXPECT_FALSE(LogLines::Get().Contains(mark, "Initialize Canon SDK was successful"));
    EXPECT_TRUE(LogLines::Get().Contains(mark, "EdsTerminateSdk"));
    EXPECT_EQ(eds.LiveHandles(), 0);
}

TEST(CanonManagerTest, AnUnavailableCameraIsDroppedAndTheNextKept)
{
    SimEds eds(Cameras(2));
    // The first camera's event registration fails.
    eds.AddFault("SetPropertyEventHandler", 0x61);
    const size_t mark = LogLines::Get().Mark();
    {
        CanonManager manager(eds);
        // The logged count is of the cameras found, 2, although only one of them survives into the
        // manager's list.
        EXPECT_TRUE(LogLines::Get().Contains(mark, "----- device count 2"));
        EXPECT_TRUE(LogLines::Get().Contains(mark, "Initialize Canon SDK was successful"));
        ASSERT_EQ(manager.GetDeviceCount(), 1u);
        const std::shared_ptr<IRecDevice> device = manager.CreateDevice(0);
        ASSERT_TRUE(device);
        // The list closes up after the drop: index 0 is now the second camera, and index 1 is past
        // the end and gives no device.
        EXPECT_EQ(device->GetDeviceInfo()->Identifier(), "BODY2");
        EXPECT_EQ(device->GetDeviceInfo()->ModelName(), "Canon EOS Sim 2");
        EXPECT_EQ(device->GetDeviceInfo()->Kind(), RecDeviceInfo::DeviceType::Canon);
        EXPECT_FALSE(manager.CreateDevice(1));
        // A second device for the same camera is a new object.
        EXPECT_NE(manager.CreateDevice(0), device);
    }
    EXPECT_EQ(eds.LiveHandles(), 0);
}

TEST(CanonManagerTest, FailedStartTellsTheUserAndDoesNotEndTheSdk)
{
    SimEds eds(Cameras(1));
    eds.AddFault("InitializeSdk", 0x02);
    const size_t mark = LogLines::Get().Mark();
    {
        CanonManager manager(eds);
        EXPECT_EQ(manager.GetDeviceCount(), 0u);
    }
    EXPECT_TRUE(LogLines::Get().Contains(mark, "----- error EDS_ERR_INTERNAL_ERROR"));
    // The last argument asks for a line logged with the flag set; the same text without it would
    // not match.
    EXPECT_TRUE(LogLines::Get().Contains(mark, "ERROR: Fail Initialize Canon SDK", true));
    EXPECT_FALSE(Called(eds, "GetCameraList"));
    // A start that failed must not be paired with a terminate call.
    EXPECT_FALSE(Called(eds, "TerminateSdk"));
}

TEST(CanonManagerTest, ListFailureIsLoggedByName)
{
    SimEds eds(Cameras(1));
    eds.AddFault("GetChildCount", 0x81);
    const size_t mark = LogLines::Get().Mark();
    {
        CanonManager manager(eds);
        EXPECT_EQ(manager.GetDeviceCount(), 0u);
    }
    EXPECT_TRUE(LogLines::Get().Contains(mark, "----- error EDS_ERR_DEVICE_BUSY"));
    // Here the SDK did start and only the listing failed, so it still has to be ended and the
    // handles taken so far released.
    EXPECT_TRUE(Called(eds, "TerminateSdk"));
    EXPECT_EQ(eds.LiveHandles(), 0);
    // Codes without a name give a fixed text.
    EXPECT_STREQ(canon::sdk::EdsErrorName(0x52), "[unrecognized EdsError]");
    EXPECT_STREQ(canon::sdk::EdsErrorName(0x2005), "[unrecognized EdsError]");
}

TEST(CanonManagerTest, TheDeviceLayerListsTheSimulatedCameraWhenEnabled)
{
    static const bool loaded = LoadBuiltInDefaults();
    ASSERT_TRUE(loaded);
    QDir().mkpath(FixedDataPaths::DataRoot());
    auto eds = std::make_shared<SimEds>(Cameras(1));
    canon::sdk::SetProcessEds(eds);
    devicecreator::SetManagerMaker(devicecreator::Vendor::Canon, {});
    {
        // The disabled case goes first, while the simulator's call log is still empty. That way a
        // missing InitializeSdk entry proves that Enumerate left the SDK alone.
        ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("EnableCanonSdk"), false));
        devicecreator::CanonDeviceCreator off;
        EXPECT_EQ(off.Enumerate(), 0);
        EXPECT_FALSE(Called(*eds, "InitializeSdk"));

        ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("EnableCanonSdk"), true));
        devicecreator::CanonDeviceCreator creator;
        EXPECT_EQ(creator.Enumerate(), 1);
        EXPECT_EQ(creator.ListDevices(), (DeviceCandidateList{{"BODY1", "Canon EOS Sim 1"}}));
        const std::shared_ptr<IRecDevice> device = creator.FindDevice("BODY1");
        // The cast shows that the creator made the Canon class and not just some device.
        EXPECT_TRUE(std::dynamic_pointer_cast<RecCanonDevice>(device));
    }
    EXPECT_EQ(eds->LiveHandles(), 0);
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("EnableCanonSdk"), false));
    // The process-wide pointer outlives this test, so it is cleared to keep later tests from
    // getting this simulator.
    canon::sdk::SetProcessEds(nullptr);
}

// The flags are atomic so that callbacks may come on another thread while the test polls them.
// Either kind of failure sets the same flag.
struct VideoHeard : IColorDeviceObservable
{
    void OnRecordingFailed() override { failed = true; }
    void OnFileReceiveFailed() override { failed = true; }
    void OnFileReceived(QString) override { received = true; }
    std::atomic<bool> failed{false};
    std::atomic<bool> received{false};
};

// Without a profile of the user's the studio finds its own simulated
// camera, and Start on the 3D View screen records with it: the camera's
// dial stands at Movie.
TEST(CanonManagerTest, TheBuiltInSimulatedCameraRecordsVideo)
{
    static const bool loaded = LoadBuiltInDefaults();
    ASSERT_TRUE(loaded);
    QDir().mkpath(FixedDataPaths::DataRoot());
    canon::sdk::SetProcessEds(nullptr);
    devicecreator::SetManagerMaker(devicecreator::Vendor::Canon, {});
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("CanonSdkProfile"), QString()));
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("EnableCanonSdk"), true));
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    {
        devicecreator::CanonDeviceCreator creator;
        ASSERT_EQ(creator.Enumerate(), 1);
        const DeviceCandidateList candidates = creator.ListDevices();
        ASSERT_EQ(candidates.size(), 1u);
        const auto device = std::dynamic_pointer_cast<RecCanonDevice>(creator.FindDevice(candidates[0].first));
        ASSERT_TRUE(device);
        auto heard = std::make_shared<VideoHeard>();
        // Registered before recording starts, so no callback can be missed.
        device->AddObserver(heard);
        device->SetTempFolder(vstreams::MakeTempFolder(temp.filePath(QStringLiteral("sub")).toStdString()));
        ASSERT_TRUE(device->StartLiveViewToCamera());
        ASSERT_TRUE(device->StartVideoRecording());
        device->StopVideoRecording();
        // The file is reported through the observer, so the test waits after the stop, for at most
        // 600 x 100 ms, or one minute. Either flag ends the wait early, and a timeout shows as
        // neither flag set.
        for (int i = 0; i < 600 && !heard->received && !heard->failed; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(heard->failed) << "the camera refused to record";
        EXPECT_TRUE(heard->received) << "no video arrived";
        device->StopLiveView();
        device->RemoveObserver(heard);
    }
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("EnableCanonSdk"), false));
    canon::sdk::SetProcessEds(nullptr);
}

} // namespace
