/*
 * Turns one received command into a device call, a hub event or a reply, through the switch in
 * CommandReceived. The longer cases have their own methods: StartListen and EndListen may poll a
 * device until it reaches the asked state before they acknowledge, and StartSendFile and Confirmed
 * work as a pair around the recording's file, joined by fileSent and fileSentSerial in
 * ClientState. Replies leave through optional callbacks, and an unset one is skipped. The frame
 * and file fields of ClientState are touched under its mutex, which is released before a hub event
 * or a callback runs.
 */
#include "Sources/Utils/Network/Link/ClientReceiver.h"

#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/Link/ClientState.h"
#include "Sources/Utils/Network/NetListeners.h"
#include "Sources/Utils/Network/NetLog.h"
#include "Sources/Utils/Network/NetworkListenerList.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace {

const std::string kAllDevices = "alldevices";

void Note(const char* text)
{
    LogHub::Log(QString::fromLatin1(text), false);
}

} // namespace

// A wait of zero or less falls back to kListenWaitMs, so listenWaitMs 0 gives a bound of 10000 ms,
// not an immediate timeout. The listeners, state and devices are kept by reference and must
// outlive this object.
ClientReceiver::ClientReceiver(NetworkListenerList& listeners, ClientState& state, RecDeviceManager& devices,
                               Replies replies, int listenWaitMs)
    : m_listeners(listeners)
    , m_state(state)
    , m_devices(devices)
    , m_replies(std::move(replies))
    , m_listenWaitMs(listenWaitMs > 0 ? listenWaitMs : kListenWaitMs)
{
}

void ClientReceiver::Send(NetStatus command, const std::string& serial, int parameter)
{
    if (m_replies.sendCommand)
        m_replies.sendCommand(command, serial, parameter);
}

// The acknowledgement carries kAllDevices whatever serial the command named, so it does not tell
// which device acted.
void ClientReceiver::Ack()
{
    Send(NetStatus::CommandIsReceived, kAllDevices, -1);
}

void ClientReceiver::Hub(const std::function<void(INetworkListener&)>& event)
{
    m_listeners.ForEach(event);
}

void ClientReceiver::CommandReceived(QTcpSocket*, NetStatus command, BiString serialText, int parameter)
{
    // Until SetListener has been given an object, a command is dropped here with neither action
    // nor answer.
    if (!m_listener)
        return;
    // A std::string must not be built from a null pointer, so a null text becomes an empty serial.
    const std::string serial(serialText.CStr() ? serialText.CStr() : "");
    // The shared pointer keeps the device alive until the command is done, even if the manager
    // lets go of it meanwhile. An unknown serial leaves it null: withDevice then skips the action,
    // yet the emitter and stream cases still acknowledge.
    const std::shared_ptr<IRecDevice> device = m_devices.FindDeviceSharedBySerial(serial);
    auto withDevice = [&](const std::function<void(IRecDevice&)>& act) {
        if (device)
            act(*device);
    };
    switch (command) {
    case NetStatus::DeviceInfo:
        Hub([](INetworkListener& l) { l.OnInitDevices(); });
        break;
    case NetStatus::FrameColorInfo:
    case NetStatus::FrameDepthInfo:
    case NetStatus::FrameIRInfo:
    case NetStatus::FramePointCloudInfo: {
        static const int kTypes[] = {IRecDevice::ColorStream, IRecDevice::DepthStream, IRecDevice::InfraredStream,
                                     IRecDevice::PointCloudStream};
        // The index is the distance from FrameColorInfo, so the four info statuses must stay
        // consecutive and in the table's order. FrameIRInfo, two further on, gives index 2 and so
        // InfraredStream.
        const int type = kTypes[static_cast<int>(command) - static_cast<int>(NetStatus::FrameColorInfo)];
        if (m_replies.sendFrameInfo)
            m_replies.sendFrameInfo(serial, type);
        break;
    }
    case NetStatus::NextFrame:
        // For a Canon device the request is noted and the hub is asked for a shot; no frame is
        // sent from here. Another kind of device, or an unknown serial, falls through and is
        // answered like FrameData.
        if (device && device->GetDeviceInfo()->Kind() == RecDeviceInfo::DeviceType::Canon) {
            {
                // The inner scope frees the mutex before the hub is called. It is not recursive,
                // so a listener taking it on this thread would otherwise deadlock.
                std::lock_guard<std::mutex> hold(m_state.mutex);
                m_state.frameRequestPending = true;
                m_state.pendingFrameSerial = serial;
            }
            Hub([](INetworkListener& l) { l.OnMakeShot(false, true, false, true); });
            break;
        }
        [[fallthrough]];
    case NetStatus::FrameData:
        if (m_replies.setDeviceState)
            m_replies.setDeviceState(serial, 6);
        if (m_replies.sendFrame)
            m_replies.sendFrame(serial);
        break;
    case NetStatus::VideoData:
        if (m_replies.sendVideo)
            m_replies.sendVideo();
        break;
    case NetStatus::StartShot:
        StartShot(parameter);
        break;
    case NetStatus::StartListen:
        StartListen(serial);
        break;
    case NetStatus::EndListen:
        EndListen(serial);
        break;
    case NetStatus::SetEmitterEnable:
    case NetStatus::SetEmitterDisable:
        withDevice([&](IRecDevice& d) { d.SetEmitterEnabled(command == NetStatus::SetEmitterEnable); });
        Ack();
        break;
    case NetStatus::AllowUseEmitter:
    case NetStatus::DisallowUseEmitter:
        withDevice([&](IRecDevice& d) { d.SetEmitterAllowed(command == NetStatus::AllowUseEmitter); });
        Ack();
        break;
    case NetStatus::StartColorStream:
    case NetStatus::StartDepthStream:
    case NetStatus::StartIRStream:
    case NetStatus::StartPointCloudStream:
    case NetStatus::StopColorStream:
    case NetStatus::StopDepthStream:
    case NetStatus::StopIRStream:
    case NetStatus::StopPointCloudStream: {
        static const int kTypes[] = {IRecDevice::ColorStream, IRecDevice::DepthStream, IRecDevice::InfraredStream,
                                     IRecDevice::PointCloudStream};
        const int code = static_cast<int>(command);
        const bool start = code <= static_cast<int>(NetStatus::StartPointCloudStream);
        // This relies on the four Start statuses being followed directly by the four Stop
        // statuses, both in the table's order. StopIRStream is then 6 past StartColorStream, and 6
        // % 4 = 2 picks InfraredStream; its code lies above StartPointCloudStream, so `start` is
        // false.
        const int type = kTypes[(code - static_cast<int>(NetStatus::StartColorStream)) % 4];
        withDevice([&](IRecDevice& d) {
            if (start)
                d.StartStream(type);
            else
                d.StopStream(type);
        });
        Ack();
        break;
    }
    case NetStatus::RestartRecordTimer:
        Hub([](INetworkListener& l) { l.OnRestartRecordTimer(); });
        break;
    case NetStatus::CommandIsReceived:
        Confirmed(serial);
        break;
    case NetStatus::CustomBufferReceived:
        if (m_replies.customBufferAcknowledged)
            m_replies.customBufferAcknowledged();
        break;
    case NetStatus::DeviceType:
        Send(NetStatus::DeviceType, kAllDevices, DeviceTypeAnswer());
        break;
    case NetStatus::WriteFile:
        Note("Write File");
        Hub([](INetworkListener& l) { l.OnWriteFile(); });
        break;
    case NetStatus::StopWriteFile:
        Note("Stop Write File");
        Hub([](INetworkListener& l) { l.OnStopWriteFile(); });
        break;
    case NetStatus::StopWriteFileMode:
        Note("Stop Write File Mode");
        Hub([](INetworkListener& l) { l.OnStopWriteFileMode(); });
        break;
    case NetStatus::StartSendFile:
        Note("Start Send File");
        StartSendFile();
        break;
    case NetStatus::StopLiveView:
        Note("Stop Live View");
        Hub([](INetworkListener& l) { l.OnStopLiveView(); });
        Ack();
        break;
    case NetStatus::StartLiveView:
        Note("Start Live View");
        Hub([](INetworkListener& l) { l.OnStartLiveView(); });
        break;
    case NetStatus::InitRemoteClientFusion:
        Note("Init Remote Client Fusion");
        Hub([](INetworkListener& l) { l.OnInitRemoteClientFusion(); });
        Ack();
        break;
    case NetStatus::RunRemoteClientFusion:
        Note("Run Remote Client Fusion");
        Hub([](INetworkListener& l) { l.OnRunRemoteClientFusion(); });
        Ack();
        break;
    case NetStatus::StopRemoteClientFusion:
        Note("Stop Remote Client Fusion");
        Hub([](INetworkListener& l) { l.OnStopRemoteClientFusion(); });
        Ack();
        break;
    case NetStatus::RetrieveVolumeAndShotData:
        Note("Retrieve Volume And Shot Data From Client");
        Hub([](INetworkListener& l) { l.OnRetrieveVolumeAndShotDataFromClient(); });
        Ack();
        break;
    case NetStatus::ReturnToMainWindow:
        Note("Return To Main Window");
        Hub([](INetworkListener& l) { l.OnShowMainWindow(); });
        Ack();
        break;
    case NetStatus::Test1:
        Note("Test1 Received");
        Ack();
        break;
    case NetStatus::Test2:
        Note("Test2 Received");
        Ack();
        break;
    default:
        break;
    }
}

// Parameter 0 needs a device that is not a depth device, 1 and other values need just some device;
// where that is missing, ColorShotCompleted goes out in place of a shot. With one depth device
// alone, 0 is answered at once while 1 reaches the hub.
void ClientReceiver::StartShot(int parameter)
{
    bool anyDevice = false;
    bool anyNotDepth = false;
    for (int i = 0; i < m_devices.GetDeviceCount(); ++i) {
        if (IRecDevice* device = m_devices.GetDevice(i)) {
            anyDevice = true;
            if (!IsDepthDeviceKind(device->GetDeviceInfo()->Kind()))
                anyNotDepth = true;
        }
    }
    // A station without a photo camera has no colour shot to take: it
    // answers at once.
    if (parameter == 0) {
        if (anyNotDepth)
            Hub([](INetworkListener& l) { l.OnMakeShot(false, true, false, false); });
        else
            Send(NetStatus::ColorShotCompleted, kAllDevices, -1);
    } else if (!anyDevice) {
        Send(NetStatus::ColorShotCompleted, kAllDevices, -1);
    } else if (parameter == 1) {
        Hub([](INetworkListener& l) { l.OnMakeShot(false, false, true, true); });
    } else {
        Hub([](INetworkListener& l) { l.OnMakeShot(false, true, true, true); });
    }
}

// Blocks the calling thread, which is the socket's, so no further command is handled during the
// wait.
bool ClientReceiver::WaitForListening(const std::string& serial, bool listening)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // The device is looked up anew on each pass, so one removed during the wait is noticed. A
        // missing device counts as arrived, since there is nothing left to wait for.
        const std::shared_ptr<IRecDevice> device = m_devices.FindDeviceSharedBySerial(serial);
        if (!device || device->IsListening() == listening)
            return true;
        // The time is checked after the device's state, so a device that gets there during the
        // last sleep still counts as arrived.
        if (waited.elapsed() >= m_listenWaitMs) {
            LogHub::Log(QStringLiteral("The device %1 did not %2 listening in time")
                            .arg(QString::fromStdString(serial))
                            .arg(listening ? QStringLiteral("start") : QStringLiteral("stop")),
                        false);
            return false;
        }
        QThread::msleep(5);
    }
}

void ClientReceiver::StartListen(const std::string& serial)
{
    // Read once, so that the wait and the acknowledgement below follow the same answer even if the
    // flag changes in between. While recording, neither takes place.
    const bool recording = m_state.recordingVideo.load();
    bool arrived = true;
    // For kAllDevices there is no wait: `arrived` stays true and the acknowledgement does not
    // depend on the devices having started. The same holds for an unknown serial.
    if (serial == kAllDevices) {
        m_devices.StartDevices(1);
    } else if (const std::shared_ptr<IRecDevice> device = m_devices.FindDeviceSharedBySerial(serial)) {
        device->StartListen();
        if (!recording)
            arrived = WaitForListening(serial, true);
    }
    NetLog::Instance().Log(0, "Start listen");
    // A device that never got there is not reported as started.
    if (!recording && arrived) {
        NetLog::Instance().Log(1, "Send received command");
        Ack();
    }
}

// Unlike StartListen, this waits and acknowledges during a recording too. Only a named device that
// is still listening when the bound runs out holds the acknowledgement back.
void ClientReceiver::EndListen(const std::string& serial)
{
    bool arrived = true;
    if (serial == kAllDevices) {
        m_devices.StopAllDevices();
    } else if (const std::shared_ptr<IRecDevice> device = m_devices.FindDeviceSharedBySerial(serial)) {
        device->EndListen();
        arrived = WaitForListening(serial, false);
    }
    NetLog::Instance().Log(0, "End listen");
    if (arrived)
        Ack();
}

void ClientReceiver::StartSendFile()
{
    // The file goes out under the depth device's serial; without such a device nothing is sent and
    // the state stays as it was.
    const std::shared_ptr<IRecDevice> depth = m_devices.GetDepthDevice().lock();
    if (!depth || !m_replies.sendFile)
        return;
    const std::string serial = depth->GetDeviceInfo()->Identifier();
    QString path;
    {
        // The path and serial are noted before the send starts, so that Confirmed can match the
        // server's answer to this file.
        std::lock_guard<std::mutex> hold(m_state.mutex);
        path = m_state.fileToSend;
        m_state.fileSent = path;
        m_state.fileSentSerial = serial;
    }
    m_replies.sendFile(path, serial);
}

void ClientReceiver::Confirmed(const std::string& serial)
{
    QString sent;
    {
        std::lock_guard<std::mutex> hold(m_state.mutex);
        // CommandIsReceived may answer something else, so it counts for the file only when the
        // serial matches. Clearing both fields below makes a repeated confirmation stop here.
        if (m_state.fileSent.isEmpty() || serial != m_state.fileSentSerial)
            return;
        sent = m_state.fileSent;
        m_state.fileSent.clear();
        m_state.fileSentSerial.clear();
        // A newer recording may have been put in fileToSend since the send began. If a.bin was
        // sent and fileToSend is now b.bin, b.bin stays on offer.
        if (m_state.fileToSend == sent)
            m_state.fileToSend.clear();
    }
    // Only the server's confirmation proves the recording arrived; a
    // station asked to keep its recordings keeps them all the same.
    if (!Settings::General().SaveFusionFilesOnClient)
        QFile::remove(sent);
}

// The order of the list is the priority: with kinds 9 and 1 both present the answer is 9. With
// none of the three it is -1.
int ClientReceiver::DeviceTypeAnswer() const
{
    for (std::int32_t kind : {7, 9, 1}) {
        if (m_devices.HasDeviceOfKind(kind))
            return kind;
    }
    return -1;
}

// Reaches the hub even when no listener object is set, unlike a command.
void ClientReceiver::FileReceived(std::wstring path, BiString serial)
{
    const QString file = QString::fromStdWString(path);
    const std::string name(serial.CStr() ? serial.CStr() : "");
    Hub([&](INetworkListener& l) { l.OnFileReceived(file, name); });
}
