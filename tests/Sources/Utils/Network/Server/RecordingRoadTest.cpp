#include "Sources/Utils/Network/Server/Core/Server.h"
#include "Sources/Utils/Network/Server/Core/ServerProcessing.h"

#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Network/Link/Client.h"
#include "Sources/Utils/Network/NetListeners.h"
#include "Sources/Utils/Network/Tables/ServerDeviceTable.h"
#include "recorder/CaptureVideoSettings.h"
#include "recorder/RecVideo.h"
#include "tests/Sources/Device/FakeDevice.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

namespace {

// A closing client's pause with its socket closed, short here: the peers
// are on this machine.
constexpr int kStopPauseMs = 50;

constexpr int kCeilingMs = 60000;

// A capture node's recorder as the hub sees it: it takes the settings the
// server sent, answers NextStep at once and reports the end of its
// recording, as the recorder engine does when its frames are taken.
class NodeRecorder : public INetworkListener
{
public:
    void OnStartRecordVideo(CaptureVideoSettings received) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            settings = received;
        }
        ++starts;
        if (Connection* link = client)
            link->SendNextStep();
    }
    void OnRestartRecordTimer() override
    {
        if (Connection* link = client)
            link->SendStopRecordVideo();
    }

    std::atomic<Connection*> client{nullptr};
    std::mutex mutex;
    CaptureVideoSettings settings;
    std::atomic<int> starts{0};
};

// Runs `work` on a thread of its own while this thread's events go on.
void RunAside(const std::function<void()>& work)
{
    auto done = std::async(std::launch::async, work);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return done.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, kCeilingMs));
}

// The real server and a real client on this machine: the server's
// recording start reaches the node's hub listener as the settings with
// the node's own devices, and the node's recording is read back.
TEST(RecordingRoad, TheServersSettingsReachTheNodesRecorderWithItsOwnDevices)
{
    ASSERT_TRUE(LoadBuiltInDefaults());
    RecDeviceManager::Instance().ClearDevices();
    auto local = std::make_shared<velmoratest::FakeDevice>("NODEWEB1", 6);
    RecDeviceManager::Instance().AddDevice(local);

    QTemporaryDir folder;
    Server server(0, QString());
    ASSERT_TRUE(server.StartConnection());
    server.SetReceiveFolder(folder.path());
    RecVideo target;
    target.SetFilePath(QDir(folder.path()).filePath(QStringLiteral("take.3dvideo")).toUtf8().constData());
    server.SetRecVideo(&target);

    std::shared_ptr<Client> client = Client::MakeClient(QStringLiteral("127.0.0.1"), server.ListeningPort(), kStopPauseMs);
    client->SetStreamWaits(100, 100);
    auto recorder = std::make_shared<NodeRecorder>();
    recorder->client = client.get();
    client->AddNetworkListener(recorder);
    ASSERT_TRUE(client->StartConnection());
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->IsConnected(); }, kCeilingMs));
    client->SetDeviceInfo(1, {"NODEWEB1"}, {6});
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.DeviceTable().DeviceCount() == 1; }, kCeilingMs));

    // The settings a booth recording uses: by time, colour only, the
    // devices' sensors one after another.
    CaptureVideoSettings settings;
    settings.devices = {local.get()};
    settings.byTime = true;
    settings.durationSeconds = 4.5f;
    settings.useDepthFrames = false;
    settings.colorResolution = 3;
    settings.framesPerDevice = 7;
    // The client reads on this thread's event loop, so the server's waits
    // run on another.
    RunAside([&] { server.StartRecordVideo(settings); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.WaitForRecording(0); }, kCeilingMs));

    ASSERT_EQ(recorder->starts.load(), 1);
    {
        std::lock_guard<std::mutex> lock(recorder->mutex);
        ASSERT_EQ(recorder->settings.devices.size(), 1u);
        EXPECT_EQ(recorder->settings.devices[0], local.get());
        EXPECT_TRUE(recorder->settings.byTime);
        EXPECT_FLOAT_EQ(recorder->settings.durationSeconds, 4.5f);
        EXPECT_FALSE(recorder->settings.useDepthFrames);
        EXPECT_TRUE(recorder->settings.openFlag);
        EXPECT_EQ(recorder->settings.colorResolution, 3);
        EXPECT_EQ(recorder->settings.framesPerDevice, 7);
        EXPECT_FALSE(recorder->settings.stepMode);
    }
    const ServerProcessing::RecordingReport report = server.LastRecording();
    EXPECT_TRUE(report.complete);
    EXPECT_EQ(report.readBack, QStringList{"127.0.0.1"});
    EXPECT_FALSE(server.IsRecordingVideo());

    // Settings naming only devices this node lacks start nothing here.
    auto elsewhere = std::make_shared<velmoratest::FakeDevice>("ELSEWHERE", 6);
    settings.devices = {elsewhere.get()};
    RunAside([&] { server.StartRecordVideo(settings); });
    EXPECT_EQ(recorder->starts.load(), 1);

    client->CloseConnection();
    server.CloseConnection();
    RecDeviceManager::Instance().ClearDevices();
}

} // namespace
