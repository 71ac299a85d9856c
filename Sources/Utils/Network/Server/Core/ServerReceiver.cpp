/*
 * Routes each record from a node to the wait counters, the server, the device table or the
 * registered listeners. Commands go through one switch, where answers are passed to the waits in
 * ServerProcessing and file answers feed a count over the registry's transfer list. Once as many
 * answers have come as there are sockets listed, the files are requested from the end of the list,
 * each arrival asking for the next. Device lists and frame infos form a second chain, in which a
 * recognised reply queues the request that follows it.
 */
#include "Sources/Utils/Network/Server/Core/ServerReceiver.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/NetLog.h"
#include "Sources/Utils/Network/Server/ClientRegistry.h"
#include "Sources/Utils/Network/Server/Core/Server.h"
#include "Sources/Utils/Network/Server/Core/ServerProcessing.h"
#include "Sources/Utils/Network/Tables/ServerDeviceTable.h"

#include <QTcpSocket>

// One value for all receivers, holding the last type reported; -1 is stored too, though listeners
// are not told of it.
std::atomic<int> ServerReceiver::s_deviceType{-2};

ServerReceiver::ServerReceiver(Server& server, ServerDeviceTable& table, ServerProcessing& processing,
                               ClientRegistry& registry)
    : m_server(server)
    , m_table(table)
    , m_processing(processing)
    , m_registry(registry)
{
}

void ServerReceiver::CommandReceived(QTcpSocket* socket, NetStatus command, BiString serial, int parameter)
{
    // Commands are dropped until SetListener has given an object; files, device lists and frame
    // infos are handled without this check.
    if (!m_listener)
        return;
    const QString address = m_server.NameOf(socket);
    const QByteArray name = address.toLatin1();
    const std::string key(serial.CStr() ? serial.CStr() : "");
    switch (command) {
    case NetStatus::ShotCompleted:
        NetLog::Printf(1, " Shot Completed - %s", name.constData());
        m_processing.OnAnswer(socket);
        break;
    case NetStatus::ColorShotCompleted:
        NetLog::Printf(1, "Canon Shot Completed - %s", name.constData());
        m_server.OnColorShotCompleted();
        m_processing.OnColorShotAnswer(socket);
        break;
    case NetStatus::CommandIsReceived: m_processing.OnAnswer(socket); break;
    case NetStatus::NoDevices: m_server.OnNoDevices(); break;
    case NetStatus::NextStep: m_processing.OnNextStep(socket); break;
    case NetStatus::StopRecordVideo:
        NetLog::Printf(1, " Record Video Completed - %s", name.constData());
        m_processing.OnRecordVideoCompleted(socket);
        break;
    case NetStatus::CustomBufferReceived: m_server.CustomBufferAcknowledged(); break;
    case NetStatus::DeviceType:
        s_deviceType = parameter;
        if (parameter != -1)
            m_registry.ForEachListener([parameter](INetworkListener& listener) { listener.OnSetSwitchDevice(parameter); });
        // Registered before the answer is counted, because OnAnswer can release a QueryDeviceType
        // wait on another thread, whose caller expects the node to be registered again.
        m_server.AddClient(socket);
        m_processing.OnAnswer(socket);
        break;
    // Counts as an answer like FileReady; otherwise the count would stay below the number of
    // sockets listed and no file would be requested.
    case NetStatus::CantOpenFile:
        LogHub::Log(QStringLiteral("Can't open file in client %1").arg(address), false);
        OnFileReady();
        break;
    case NetStatus::FileReady: OnFileReady(); break;
    case NetStatus::DeviceIsClosed:
        LogHub::Log(QStringLiteral("Device Is Closed"), false);
        m_server.OnDeviceClosed(key);
        break;
    case NetStatus::TrackingLost:
        LogHub::Log(QStringLiteral("Tracking Lost!"), false);
        m_registry.ForEachListener([](INetworkListener& listener) { listener.OnTrackingLost(); });
        break;
    default: break;
    }
}

void ServerReceiver::OnFileReady()
{
    std::lock_guard<std::mutex> lock(m_registry.transferMutex);
    ++m_fileAnswers;
    const int listed = static_cast<int>(m_registry.transferSockets.size());
    // With three sockets listed, the third answer requests index 2 and leaves the count at 2. From
    // then on the count means requests still to make, and FileReceived asks for index 1, then
    // index 0.
    if (listed > 0 && m_fileAnswers == listed) {
        m_server.RequestFile(m_registry.transferSockets[static_cast<std::size_t>(m_fileAnswers - 1)]);
        --m_fileAnswers;
    }
}

void ServerReceiver::FileReceived(std::wstring path, BiString serial)
{
    // Called before the lock is taken: the mutex is not recursive, so anything reached from here
    // that locked it again would hang.
    m_server.OnFileClosed(QString::fromStdWString(path), std::string(serial.CStr() ? serial.CStr() : ""));
    std::lock_guard<std::mutex> lock(m_registry.transferMutex);
    if (m_fileAnswers > 0 && !m_registry.transferSockets.empty()) {
        const std::size_t next = static_cast<std::size_t>(m_fileAnswers - 1);
        if (next < m_registry.transferSockets.size())
            m_server.RequestFile(m_registry.transferSockets[next]);
        --m_fileAnswers;
    }
    // With several sockets the list is emptied as the last request goes out, before that file
    // arrives; its arrival then finds a count of 0 and requests nothing.
    if (m_fileAnswers <= 0) {
        m_fileAnswers = 0;
        m_registry.transferSockets.clear();
    }
}

void ServerReceiver::DeviceInfoReceived(QTcpSocket* socket, const BiVector<std::int32_t>& kinds,
                                        const BiVector<BiString>& serials)
{
    // An accepted list starts the frame info chain for each serial; a refused one puts its serials
    // at stage 0 and queues nothing.
    if (m_table.MergeDevices(socket, kinds, serials)) {
        for (std::int32_t i = 0; i < serials.Count(); ++i)
            m_server.QueueCommand(socket, NetStatus::FrameColorInfo, serials[i].CStr(), -1);
        return;
    }
    NetLog::Instance().Log(1, "Error: devices already used in this socket");
    for (std::int32_t i = 0; i < serials.Count(); ++i)
        m_table.SetStage(socket, serials[i], 0);
}

// Moves one device a step along colour, depth, IR, point cloud and frame data. A depth info, for
// instance, sets stage 4 and queues the IR request; an unknown type returns before anything is
// logged, staged or queued.
void ServerReceiver::FrameInfoReceived(QTcpSocket* socket, int frameInfoType, const BiString& serial)
{
    const char* logged = nullptr;
    int stage = 0;
    NetStatus next = NetStatus::NoneNetStatus;
    switch (static_cast<NetStatus>(frameInfoType)) {
    case NetStatus::FrameColorInfo: logged = "COLOR"; stage = 3; next = NetStatus::FrameDepthInfo; break;
    case NetStatus::FrameDepthInfo: logged = "DEPTH"; stage = 4; next = NetStatus::FrameIRInfo; break;
    case NetStatus::FrameIRInfo: logged = "IR"; stage = 6; next = NetStatus::FramePointCloudInfo; break;
    case NetStatus::FramePointCloudInfo: logged = "PointCloud"; stage = 6; next = NetStatus::FrameData; break;
    default: return;
    }
    NetLog::Instance().Log(1, logged);
    m_table.SetStage(socket, serial, stage);
    m_server.QueueCommand(socket, next, serial.CStr(), -1);
}
