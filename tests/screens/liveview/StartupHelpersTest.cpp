/*
 * Runs the start-up helpers through their whole life: Init does the set-up, makes the data folders
 * and creates a live view, and Release or Close drops it again. A recording sink, installed for
 * each test, catches the message keys that the set-up shows to the user. Tests that need the
 * depth-fusion set-up skip where it fails, and the test of its failure skips where it succeeds, so
 * which of them run depends on the machine.
 */
#include "tests/Sources/Device/FakeDevice.h"

#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"
#include "Sources/Utils/VexaInit/Status/VexaInitUtils.h"
#include "screens/liveview/CameraView.h"
#include "screens/liveview/SensorView.h"
#include "screens/liveview/StartupHelpers.h"
#include "screens/mainwindow/splash/VexaSlogan.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

using velmoratest::FakeDevice;

// Keeps the keys of shown messages in order and drops log lines and events, so a test can compare
// exactly what the user was told.
class RecordingSink : public IStatusReportSink
{
public:
    QStringList shown;
    void Log(const QString&) override {}
    void SendEvent(int, const QString&, const QString&, const QJsonObject&) override {}
    void ShowMessage(const QString& key) override { shown.append(key); }
};

class StartupHelpers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        VexaSlogan::Create();
        // The address of a fixture member is handed over, so TearDown has to take it back before
        // the fixture is destroyed.
        VexaInitUtils::SetSink(&sink);
        RecDeviceManager::Instance().ClearDevices();
    }
    void TearDown() override
    {
        VexaInitUtils::SetSink(nullptr);
        RecDeviceManager::Instance().ClearDevices();
        VexaSlogan::Destroy();
    }

    RecordingSink sink;
};

bool IsFolder(const QString& path)
{
    // False for a missing path and also for a plain file of that name.
    return QFileInfo(path).isDir();
}

TEST_F(StartupHelpers, TheModelHelperMakesASensorViewAndItsFoldersAndReleaseDropsTheDevices)
{
    // Removed beforehand, so that finding them later proves that the helper made them and not an
    // earlier test.
    const QStringList folders{DataPaths::Scans(), DataPaths::TurntableScans(), DataPaths::ImportedModels(),
                              DataPaths::Selfies(), DataPaths::HeadScans()};
    for (const QString& folder : folders)
        QDir(folder).removeRecursively();
    Init3DModel helper;
    EXPECT_EQ(helper.GetLiveView(), nullptr);
    // The keys caught by the sink go into the skip message, so the log tells why the set-up
    // failed.
    if (!helper.InitWithSplash())
        GTEST_SKIP() << "the depth-fusion set-up fails on this machine: " << sink.shown.join(' ').toStdString();
    EXPECT_TRUE(sink.shown.isEmpty());
    // The cast gives null both for a missing view and for a view of another type, so one check
    // covers both.
    EXPECT_NE(std::dynamic_pointer_cast<liveview::SensorView>(helper.GetLiveView()), nullptr);
    EXPECT_TRUE(RecDeviceManager::Instance().IsKindEnabled(RecDeviceInfo::DeviceType::Intel));
    for (const QString& folder : folders)
        EXPECT_TRUE(IsFolder(folder)) << folder.toStdString();

    // A second Init makes a new view; the set-up itself ran once.
    const auto first = helper.GetLiveView();
    EXPECT_TRUE(helper.Init());
    // The first view is still held here, so the new one cannot be given the same address and the
    // comparison is reliable.
    EXPECT_NE(helper.GetLiveView(), first);

    auto device = std::make_shared<FakeDevice>("S1", 1);
    ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(device));
    // Opened so that Close has a running device to shut down; exactly one close call is expected
    // from it.
    ASSERT_TRUE(device->Open(true, true, 0));
    helper.Close();
    EXPECT_EQ(device->closeCalls.load(), 1);
    EXPECT_EQ(RecDeviceManager::Instance().GetDeviceCount(), 0);
    EXPECT_FALSE(RecDeviceManager::Instance().HasDepthDeviceSelected());
    EXPECT_EQ(helper.GetLiveView(), nullptr);
}

TEST_F(StartupHelpers, TheLookHelperLeavesOutTheSelfieFolder)
{
    // Another helper may have made this folder earlier in the same run, which would spoil the
    // check that it is absent.
    QDir(DataPaths::Selfies()).removeRecursively();
    Init3DLook helper;
    if (!helper.Init())
        GTEST_SKIP() << "the depth-fusion set-up fails on this machine";
    EXPECT_NE(std::dynamic_pointer_cast<liveview::SensorView>(helper.GetLiveView()), nullptr);
    EXPECT_TRUE(IsFolder(DataPaths::HeadScans()));
    EXPECT_FALSE(IsFolder(DataPaths::Selfies()));
    helper.Release();
    EXPECT_EQ(helper.GetLiveView(), nullptr);
}

TEST_F(StartupHelpers, TheViewHelperCannotFailAndMakesACameraView)
{
    Init3DView helper;
    // Expected to succeed on any machine, so there is no skip here as in the tests that need depth
    // fusion.
    EXPECT_TRUE(helper.Init());
    EXPECT_NE(std::dynamic_pointer_cast<liveview::CameraView>(helper.GetLiveView()), nullptr);
    EXPECT_TRUE(IsFolder(DataPaths::View3D()));
    EXPECT_TRUE(IsFolder(DataPaths::ImportedModels()));
    helper.Release();
    EXPECT_EQ(helper.GetLiveView(), nullptr);
}

// Without a GPU and without the CPU fallback the set-up fails with 20: the
// user is told, no live view is made, and asking again repeats the status
// without repeating the set-up.
TEST_F(StartupHelpers, AFailedSetUpReportsAndMakesNoView)
{
    // With the fallback shut, Init can succeed just where there is a GPU, and the test then skips.
    Settings::General().AllowCpuOpenCL = false;
    Init3DModel helper;
    if (helper.Init())
        GTEST_SKIP() << "this machine has an OpenCL GPU";
    EXPECT_EQ(sink.shown, QStringList{QStringLiteral("#error_initialize_opencl")});
    EXPECT_EQ(helper.GetLiveView(), nullptr);
    EXPECT_FALSE(helper.Init());
    EXPECT_EQ(helper.GetLiveView(), nullptr);
    // One key from the first Init and one from the second.
    EXPECT_EQ(sink.shown.size(), 2);
}

} // namespace
