#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Network/Link/ClientReceiver.h"
#include "Sources/Utils/Network/Link/ClientState.h"
#include "Sources/Utils/Network/NetListeners.h"
#include "Sources/Utils/Network/NetworkListenerList.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"
#include "tests/Sources/Device/FakeDevice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Writes down what the receiver does to it.
class RecordingDevice : public velmoratest::FakeDevice
{
public:
    RecordingDevice(const std::string& serial, std::int32_t kind, Log& log, bool reachesListening = true)
        : FakeDevice(serial, kind)
        , m_log(log)
        , m_reaches(reachesListening)
    {
    }
    bool StartListen() override
    {
        m_log.push_back("start");
        listening = m_reaches;
        return true;
    }
    bool EndListen() override
    {
        m_log.push_back("end");
        listening = !m_reaches;
        return true;
    }
    void SetEmitterEnabled(bool on) override { m_log.push_back(on ? "emitter on" : "emitter off"); }
    void SetEmitterAllowed(bool on) override { m_log.push_back(on ? "emitter allowed" : "emitter disallowed"); }
    bool StartStream(int type) override
    {
        m_log.push_back("stream on " + std::to_string(type));
        return true;
    }
    bool StopStream(int type) override
    {
        m_log.push_back("stream off " + std::to_string(type));
        return true;
    }

private:
    Log& m_log;
    const bool m_reaches;
};

class HubRecorder : public INetworkListener
{
public:
    explicit HubRecorder(Log& log)
        : m_log(log)
    {
    }
    void OnInitDevices() override { m_log.push_back("hub init devices"); }
    void OnMakeShot(bool a, bool b, bool c, bool d) override
    {
        m_log.push_back(std::string("hub shot ") + (a ? "1" : "0") + (b ? "1" : "0") + (c ? "1" : "0") + (d ? "1" : "0"));
    }
    void OnRestartRecordTimer() override { m_log.push_back("hub restart timer"); }
    void OnWriteFile() override { m_log.push_back("hub write file"); }
    void OnStopWriteFile() override { m_log.push_back("hub stop write file"); }
    void OnStopWriteFileMode() override { m_log.push_back("hub stop write file mode"); }
    void OnStopLiveView() override { m_log.push_back("hub stop live view"); }
    void OnStartLiveView() override { m_log.push_back("hub start live view"); }
    void OnInitRemoteClientFusion() override { m_log.push_back("hub init fusion"); }
    void OnRunRemoteClientFusion() override { m_log.push_back("hub run fusion"); }
    void OnStopRemoteClientFusion() override { m_log.push_back("hub stop fusion"); }
    void OnRetrieveVolumeAndShotDataFromClient() override { m_log.push_back("hub volume"); }
    void OnShowMainWindow() override { m_log.push_back("hub main window"); }
    void OnFileReceived(const QString& path, const std::string& serial) override
    {
        m_log.push_back("hub file " + QFileInfoName(path) + " " + serial);
    }

private:
    static std::string QFileInfoName(const QString& path) { return QDir(path).dirName().toStdString(); }
    Log& m_log;
};

class Receiver : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }

    void SetUp() override
    {
        hub = std::make_shared<HubRecorder>(log);
        listeners.Add(hub);
        ClientReceiver::Replies replies;
        replies.sendCommand = [this](NetStatus command, const std::string& serial, int parameter) {
            log.push_back("send " + std::to_string(static_cast<int>(command)) + " " + serial + " "
                          + std::to_string(parameter));
        };
        replies.sendFrameInfo = [this](const std::string& serial, int type) {
            log.push_back("frame info " + serial + " " + std::to_string(type));
        };
        replies.sendFrame = [this](const std::string& serial) { log.push_back("frame " + serial); };
        replies.sendVideo = [this] { log.push_back("video"); };
        replies.sendFile = [this](const QString& path, const std::string& serial) {
            log.push_back("file " + QDir(path).dirName().toStdString() + " " + serial);
        };
        replies.customBufferAcknowledged = [this] { log.push_back("buffer acknowledged"); };
        replies.setDeviceState = [this](const std::string& serial, int state) {
            log.push_back("state " + serial + " " + std::to_string(state));
        };
        receiver = std::make_unique<ClientReceiver>(listeners, state, devices, std::move(replies), 200);
        receiver->SetListener(&listenerObject);
    }

    void Add(const std::string& serial, std::int32_t kind, bool reachesListening = true)
    {
        devices.AddDevice(std::make_shared<RecordingDevice>(serial, kind, log, reachesListening));
    }
    Log Run(NetStatus command, const char* serial = "alldevices", int parameter = -1)
    {
        log.clear();
        receiver->CommandReceived(nullptr, command, BiString(serial), parameter);
        Log out;
        out.swap(log);
        return out;
    }

    Log log;
    std::shared_ptr<HubRecorder> hub;
    NetworkListenerList listeners;
    ClientState state;
    RecDeviceManager devices{false, false};
    QObject listenerObject;
    std::unique_ptr<ClientReceiver> receiver;
};

const std::string kAck = "send 14 alldevices -1";

TEST_F(Receiver, TheServersCommandsReachDevicesListenersAndAnswers)
{
    Add("INTEL1", 9);
    Add("WEB1", 6);
    struct Case
    {
        NetStatus command;
        const char* serial;
        int parameter;
        Log expected;
    };
    const std::vector<Case> cases = {
        {NetStatus::DeviceInfo, "alldevices", -1, {"hub init devices"}},
        {NetStatus::FrameColorInfo, "INTEL1", -1, {"frame info INTEL1 2"}},
        {NetStatus::FrameDepthInfo, "INTEL1", -1, {"frame info INTEL1 3"}},
        {NetStatus::FrameIRInfo, "INTEL1", -1, {"frame info INTEL1 1"}},
        {NetStatus::FramePointCloudInfo, "INTEL1", -1, {"frame info INTEL1 5"}},
        {NetStatus::FrameData, "INTEL1", -1, {"state INTEL1 6", "frame INTEL1"}},
        {NetStatus::NextFrame, "INTEL1", -1, {"state INTEL1 6", "frame INTEL1"}},
        {NetStatus::NextFrame, "UNKNOWN", -1, {"state UNKNOWN 6", "frame UNKNOWN"}},
        {NetStatus::VideoData, "alldevices", -1, {"video"}},
        {NetStatus::StartShot, "alldevices", 0, {"hub shot 0100"}},
        {NetStatus::StartShot, "alldevices", 1, {"hub shot 0011"}},
        {NetStatus::StartShot, "alldevices", 2, {"hub shot 0111"}},
        {NetStatus::StartListen, "INTEL1", -1, {"start", kAck}},
        {NetStatus::EndListen, "INTEL1", -1, {"end", kAck}},
        {NetStatus::StartListen, "alldevices", -1, {"start", kAck}},
        {NetStatus::SetEmitterEnable, "INTEL1", -1, {"emitter on", kAck}},
        {NetStatus::SetEmitterDisable, "INTEL1", -1, {"emitter off", kAck}},
        {NetStatus::AllowUseEmitter, "INTEL1", -1, {"emitter allowed", kAck}},
        {NetStatus::DisallowUseEmitter, "INTEL1", -1, {"emitter disallowed", kAck}},
        {NetStatus::SetEmitterEnable, "UNKNOWN", -1, {kAck}},
        {NetStatus::StartColorStream, "INTEL1", -1, {"stream on 2", kAck}},
        {NetStatus::StartDepthStream, "INTEL1", -1, {"stream on 3", kAck}},
        {NetStatus::StartIRStream, "INTEL1", -1, {"stream on 1", kAck}},
        {NetStatus::StartPointCloudStream, "INTEL1", -1, {"stream on 5", kAck}},
        {NetStatus::StopColorStream, "INTEL1", -1, {"stream off 2", kAck}},
        {NetStatus::StopDepthStream, "INTEL1", -1, {"stream off 3", kAck}},
        {NetStatus::StopIRStream, "INTEL1", -1, {"stream off 1", kAck}},
        {NetStatus::StopPointCloudStream, "INTEL1", -1, {"stream off 5", kAck}},
        {NetStatus::RestartRecordTimer, "alldevices", -1, {"hub restart timer"}},
        {NetStatus::CustomBufferReceived, "alldevices", -1, {"buffer acknowledged"}},
        {NetStatus::DeviceType, "alldevices", -1, {"send 42 alldevices 9"}},
        {NetStatus::WriteFile, "alldevices", -1, {"hub write file"}},
        {NetStatus::StopWriteFile, "alldevices", -1, {"hub stop write file"}},
        {NetStatus::StopWriteFileMode, "alldevices", -1, {"hub stop write file mode"}},
        {NetStatus::StopLiveView, "alldevices", -1, {"hub stop live view", kAck}},
        {NetStatus::StartLiveView, "alldevices", -1, {"hub start live view"}},
        {NetStatus::InitRemoteClientFusion, "alldevices", -1, {"hub init fusion", kAck}},
        {NetStatus::RunRemoteClientFusion, "alldevices", -1, {"hub run fusion", kAck}},
        {NetStatus::StopRemoteClientFusion, "alldevices", -1, {"hub stop fusion", kAck}},
        {NetStatus::RetrieveVolumeAndShotData, "alldevices", -1, {"hub volume", kAck}},
        {NetStatus::ReturnToMainWindow, "alldevices", -1, {"hub main window", kAck}},
        {NetStatus::Test1, "alldevices", -1, {kAck}},
        {NetStatus::Test2, "alldevices", -1, {kAck}},
        {NetStatus::Message, "alldevices", -1, {}},
        {NetStatus::NoDevices, "alldevices", -1, {}},
        {static_cast<NetStatus>(999), "alldevices", -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        EXPECT_EQ(Run(c.command, c.serial, c.parameter), c.expected);
    }
}

TEST_F(Receiver, ShotsAndDeviceTypesFollowTheStationsDevices)
{
    // Without a device, or with depth sensors only, a colour shot is
    // answered at once.
    for (int parameter : {0, 1, 2})
        EXPECT_EQ(Run(NetStatus::StartShot, "alldevices", parameter), (Log{"send 13 alldevices -1"})) << parameter;
    EXPECT_EQ(Run(NetStatus::DeviceType), (Log{"send 42 alldevices -1"}));
    Add("SENSOR1", 1);
    EXPECT_EQ(Run(NetStatus::StartShot, "alldevices", 0), (Log{"send 13 alldevices -1"}));
    EXPECT_EQ(Run(NetStatus::DeviceType), (Log{"send 42 alldevices 1"}));
    Add("INTEL1", 9);
    Add("KINECT1", 7);
    EXPECT_EQ(Run(NetStatus::DeviceType), (Log{"send 42 alldevices 7"}));

    // A Canon camera's frame waits for its shot.
    Add("CANON1", 2);
    EXPECT_EQ(Run(NetStatus::NextFrame, "CANON1"), (Log{"hub shot 0101"}));
    EXPECT_TRUE(state.frameRequestPending);
    EXPECT_EQ(state.pendingFrameSerial, "CANON1");
}

TEST_F(Receiver, ListeningIsAcknowledgedOnlyWhenTheDeviceGetsThere)
{
    Add("STUCK", 9, false);
    // Bounded waits: a device that never starts or stops is not reported
    // as done.
    EXPECT_EQ(Run(NetStatus::StartListen, "STUCK"), (Log{"start"}));
    EXPECT_EQ(Run(NetStatus::EndListen, "STUCK"), (Log{"end"}));
    // While recording, a start is neither waited for nor acknowledged.
    state.recordingVideo = true;
    EXPECT_EQ(Run(NetStatus::StartListen, "STUCK"), (Log{"start"}));
    Add("INTEL1", 9);
    EXPECT_EQ(Run(NetStatus::StartListen, "INTEL1"), (Log{"start"}));
}

TEST_F(Receiver, ACommandBeforeTheListenerIsSetIsDropped)
{
    Add("INTEL1", 9);
    receiver->SetListener(nullptr);
    EXPECT_TRUE(Run(NetStatus::Test1).empty());
    EXPECT_TRUE(Run(NetStatus::StartListen, "INTEL1").empty());
}

TEST_F(Receiver, TheRecordingGoesOutOnRequestAndIsDeletedOnlyWhenConfirmed)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString clip = folder.filePath(QStringLiteral("clip.vxv"));
    {
        QFile file(clip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("recorded");
    }
    state.fileToSend = clip;
    // Without a depth device nothing is sent.
    EXPECT_TRUE(Run(NetStatus::StartSendFile).empty());

    Add("INTEL1", 9);
    ASSERT_FALSE(devices.GetDepthDevice().expired());
    Settings::General().SaveFusionFilesOnClient = false;
    EXPECT_EQ(Run(NetStatus::StartSendFile), (Log{"file clip.vxv INTEL1"}));
    EXPECT_TRUE(QFile::exists(clip));
    // A confirmation of another serial leaves it.
    Run(NetStatus::CommandIsReceived, "alldevices");
    EXPECT_TRUE(QFile::exists(clip));
    Run(NetStatus::CommandIsReceived, "INTEL1");
    EXPECT_FALSE(QFile::exists(clip));

    // A station asked to keep its recordings keeps them.
    {
        QFile file(clip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    state.fileToSend = clip;
    Settings::General().SaveFusionFilesOnClient = true;
    Run(NetStatus::StartSendFile);
    Run(NetStatus::CommandIsReceived, "INTEL1");
    EXPECT_TRUE(QFile::exists(clip));
    Settings::General().SaveFusionFilesOnClient = false;
}

TEST_F(Receiver, ReceivedFilesReachEveryLiveListener)
{
    Log other;
    auto second = std::make_shared<HubRecorder>(other);
    listeners.Add(second);
    receiver->FileReceived(L"/tmp/Video/take.vxv", BiString("INTEL1"));
    EXPECT_EQ(log, (Log{"hub file take.vxv INTEL1"}));
    EXPECT_EQ(other, (Log{"hub file take.vxv INTEL1"}));
}

} // namespace
