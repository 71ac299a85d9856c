#include "Sources/Utils/Network/Server/Core/ServerProcessing.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/NetLog.h"

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>

namespace {

bool IsEmitterOrStream(NetStatus command)
{
    const int code = static_cast<int>(command);
    return code >= static_cast<int>(NetStatus::SetEmitterEnable) && code <= static_cast<int>(NetStatus::StopPointCloudStream);
}

void Count(std::map<QTcpSocket*, int>& pending, std::map<QTcpSocket*, int>& late, QTcpSocket* socket)
{
    auto owed = late.find(socket);
    if (owed != late.end()) {
        if (--owed->second <= 0)
            late.erase(owed);
        return;
    }
    auto found = pending.find(socket);
    if (found != pending.end() && --found->second <= 0)
        pending.erase(found);
}

} // namespace

ServerProcessing::ServerProcessing(Sender sender, Nodes nodes)
    : m_sender(std::move(sender))
    , m_nodes(std::move(nodes))
{
}

void ServerProcessing::Stop()
{
    std::lock_guard<std::mutex> lock(m_commandLock);
    m_stopped = true;
}

bool ServerProcessing::SendCommand(NetStatus command, const std::string& serial, bool wait)
{
    std::lock_guard<std::mutex> lock(m_commandLock);
    const std::vector<QTcpSocket*> sockets = m_nodes.sockets();
    if (m_stopped || sockets.empty())
        return false;
    const bool everyone = serial == "alldevices";
    QTcpSocket* socket = everyone ? nullptr : m_nodes.socketOfSerial(serial);
    if (!socket && !everyone)
        return false;
    const bool depth = m_nodes.hasDepthDevice();
    if ((command == NetStatus::StartListen || command == NetStatus::EndListen) && !depth)
        return true;
    if (IsEmitterOrStream(command)) {
        const int local = m_nodes.localDevice(serial);
        if (!depth || local == 1)
            return true;
    }
    if (!wait) {
        m_sender(socket, command, serial, -1);
        return true;
    }
    QElapsedTimer timer;
    timer.start();
    const std::vector<QTcpSocket*> awaited = socket ? std::vector<QTcpSocket*>{socket} : sockets;
    const bool answered = Await(awaited, {}, [&] { m_sender(socket, command, serial, -1); }, NetStatusName(command));
    if (answered)
        LogHub::Log(QStringLiteral("The command \"%1\" sent: %2  %3")
                        .arg(QString::fromLatin1(NetStatusName(command)))
                        .arg(timer.elapsed())
                        .arg(QString::fromStdString(serial)),
                    false);
    return answered;
}

bool ServerProcessing::QueryDeviceType(QTcpSocket* socket)
{
    std::lock_guard<std::mutex> lock(m_commandLock);
    if (m_stopped || !socket)
        return false;
    return Await({socket}, {}, [&] { m_sender(socket, NetStatus::DeviceType, "alldevices", -1); }, "DeviceType");
}

bool ServerProcessing::RunNetShot()
{
    std::lock_guard<std::mutex> lock(m_commandLock);
    const std::vector<QTcpSocket*> sockets = m_nodes.sockets();
    if (m_stopped || sockets.empty())
        return false;
    NetLog::Instance().Log(1, "MakeShot");
    QElapsedTimer timer;
    timer.start();
    LogHub::Progress(0.0f, "Make Net Shot");
    if (!Await(sockets, {}, [&] { m_sender(nullptr, NetStatus::StartShot, "alldevices", -1); }, "StartShot"))
        return false;
    LogHub::Progress(0.0f, "Send frames from clients");
    LogHub::Log(QStringLiteral("Shot completed. Time NetShot: %1").arg(timer.elapsed()), false);
    LogHub::Log(QStringLiteral("Start send frames from clients"), false);
    const bool frames =
        Await(m_nodes.sockets(), {}, [&] { m_sender(nullptr, NetStatus::VideoData, "alldevices", -1); }, "VideoData");
    LogHub::Log(QStringLiteral("Received frames from clients. Total time: %1").arg(timer.elapsed()), false);
    return frames;
}

bool ServerProcessing::RunNetShotWithColorShots()
{
    std::lock_guard<std::mutex> lock(m_commandLock);
    const std::vector<QTcpSocket*> sockets = m_nodes.sockets();
    if (m_stopped || sockets.empty())
        return false;
    NetLog::Instance().Log(1, "MakeShot");
    QElapsedTimer shot;
    shot.start();
    for (QTcpSocket* socket : sockets) {
        if (!m_nodes.hasDevices(socket))
            continue;
        QElapsedTimer phase;
        phase.start();
        if (!Await({socket}, {}, [&] { m_sender(socket, NetStatus::StartShot, "alldevices", 1); }, "StartShot"))
            return false;
        LogHub::Progress(0.0f, "Make Net Shot");
        LogHub::Log(QStringLiteral("shot %1 : %2").arg(0).arg(phase.elapsed()), false);
    }
    std::vector<QTcpSocket*> cameras;
    for (QTcpSocket* socket : m_nodes.sockets())
        if (m_nodes.hasPhotoCamera(socket))
            cameras.push_back(socket);
    if (!cameras.empty()) {
        QElapsedTimer phase;
        phase.start();
        const auto send = [&] {
            for (QTcpSocket* socket : cameras)
                m_sender(socket, NetStatus::StartShot, "alldevices", 0);
        };
        if (!Await(cameras, cameras, send, "StartShot"))
            return false;
        LogHub::Log(QStringLiteral("Color shot : %1").arg(phase.elapsed()), false);
    }
    LogHub::Log(QStringLiteral("Time netshot: %1").arg(shot.elapsed()), false);
    LogHub::Progress(0.0f, "Send frames from clients");
    if (!Await(m_nodes.sockets(), {}, [&] { m_sender(nullptr, NetStatus::VideoData, "alldevices", 0); },
               "VideoData"))
        return false;
    m_sender(nullptr, NetStatus::StartListen, "alldevices", 0);
    LogHub::Log(QStringLiteral("End netshot: %1").arg(shot.elapsed()), false);
    return true;
}

bool ServerProcessing::Await(const std::vector<QTcpSocket*>& sockets, const std::vector<QTcpSocket*>& colour,
                             const std::function<void()>& send, const char* what)
{
    std::unique_lock<std::mutex> lock(m_waitLock);
    m_pending.clear();
    m_pendingColour.clear();
    for (QTcpSocket* socket : sockets)
        ++m_pending[socket];
    for (QTcpSocket* socket : colour)
        ++m_pendingColour[socket];
    m_lastActivity = std::chrono::steady_clock::now();
    send();
    const std::size_t expected = sockets.size();
    while (!m_pending.empty() || !m_pendingColour.empty()) {
        const auto deadline = m_lastActivity + std::chrono::milliseconds(m_limitMs);
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        m_answered.wait_until(lock, deadline);
        if (expected > 0)
            LogHub::Progress(1.0f - static_cast<float>(m_pending.size()) / static_cast<float>(expected), "");
    }
    if (m_pending.empty() && m_pendingColour.empty())
        return true;
    m_lastSilent.clear();
    for (const auto& entry : m_pending) {
        m_late[entry.first] += entry.second;
        m_lastSilent << m_nodes.name(entry.first);
    }
    for (const auto& entry : m_pendingColour) {
        m_lateColour[entry.first] += entry.second;
        if (!m_lastSilent.contains(m_nodes.name(entry.first)))
            m_lastSilent << m_nodes.name(entry.first);
    }
    m_pending.clear();
    m_pendingColour.clear();
    LogHub::Log(QStringLiteral("Can't send command \"%1\": no answer from %2")
                    .arg(QString::fromLatin1(what), m_lastSilent.join(QStringLiteral(", "))),
                false);
    return false;
}

void ServerProcessing::OnAnswer(QTcpSocket* socket)
{
    std::lock_guard<std::mutex> lock(m_waitLock);
    Count(m_pending, m_late, socket);
    m_lastActivity = std::chrono::steady_clock::now();
    m_answered.notify_all();
}

void ServerProcessing::OnColorShotAnswer(QTcpSocket* socket)
{
    std::lock_guard<std::mutex> lock(m_waitLock);
    Count(m_pendingColour, m_lateColour, socket);
    m_lastActivity = std::chrono::steady_clock::now();
    m_answered.notify_all();
}

void ServerProcessing::OnActivity(QTcpSocket* socket)
{
    std::lock_guard<std::mutex> lock(m_waitLock);
    if (m_pending.count(socket) || m_pendingColour.count(socket))
        m_lastActivity = std::chrono::steady_clock::now();
}

void ServerProcessing::OnSocketLost(QTcpSocket* socket)
{
    std::lock_guard<std::mutex> lock(m_waitLock);
    m_pending.erase(socket);
    m_pendingColour.erase(socket);
    m_late.erase(socket);
    m_lateColour.erase(socket);
    m_answered.notify_all();
}

QStringList ServerProcessing::LastSilent() const
{
    std::lock_guard<std::mutex> lock(m_waitLock);
    return m_lastSilent;
}
