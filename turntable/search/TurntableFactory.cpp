/*
 * Runs a search thread that creates one candidate turntable per port and waits for it to answer,
 * while the answers arrive on the main thread in OnConnected. The two sides meet in m_candidate,
 * m_stopRequested and m_retired under m_lock, and m_wake cuts a wait short. A candidate that
 * answers in time is taken out by OnConnected; one that does not goes to the retired list, which
 * DestroyRetired empties, or is left to the destructor.
 */
#include "turntable/search/TurntableFactory.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "turntable/protocol/PhotomechanicsTurntable.h"
#include "turntable/search/TurntableLog.h"
#include "turntable/serialport/Communicators.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <algorithm>
#include <chrono>

namespace turntable {

TurntableFactory::TurntableFactory(const std::string& lastDeviceName)
    : m_lastDeviceName(lastDeviceName),
      m_selfDelegate(std::make_shared<TurntableDelegate>(this)),
      m_mainThreadContext(std::make_unique<QObject>())
{
}

TurntableFactory::~TurntableFactory()
{
    // The thread has to be joined before anything it uses goes away; a candidate left by the
    // stopped search is destroyed below.
    StopSearchThread();
    m_knownInterfaces.clear();
    m_selfDelegate.reset(); // surviving turntables no longer reach the factory
    m_onFound = nullptr;
    DestroyRetired();
    m_candidate.reset();
    m_mainThreadContext.reset(); // drops destructions still queued
    m_lastDeviceName.clear();
}

void TurntableFactory::SetLastDeviceName(const std::string& name)
{
    m_lastDeviceName = name;
}

TurntableFactory::Ports TurntableFactory::ProbeOrder(Ports ports, const std::string& lastDeviceName)
{
    // Moving the remembered port to the end makes it first after the reversal: A, B, C with A
    // remembered becomes B, C, A and then A, C, B. With none remembered the order is C, B, A.
    if (!lastDeviceName.empty()) {
        const auto remembered =
            std::find_if(ports.begin(), ports.end(), [&](const auto& port) { return port.interfaceName == lastDeviceName; });
        if (remembered != ports.end() && remembered + 1 != ports.end())
            std::rotate(remembered, remembered + 1, ports.end());
    }
    std::reverse(ports.begin(), ports.end());
    return ports;
}

void TurntableFactory::StartSearch(vserialport::ICommunicatorThread* thread, FoundCallback onFound)
{
    m_onFound = std::move(onFound);
    StopSearchThread();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopRequested = false;
        // A stopped search may leave its unanswered candidate behind.
        RetireLocked(std::move(m_candidate));
    }
    DestroyRetired();
    // The list is made and ordered on the calling thread, so the search thread never reads
    // m_lastDeviceName.
    m_searchThread =
        std::thread(&TurntableFactory::SearchThread, this, ProbeOrder(vserialport::ListSerialInterfaces(), m_lastDeviceName),
                    thread);
}

void TurntableFactory::StopSearchThread()
{
    if (!m_searchThread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopRequested = true;
    }
    // The lock is released before the join because the search thread needs it to come back from
    // its wait.
    m_wake.notify_all();
    m_searchThread.join();
}

std::unique_ptr<ITurntable> TurntableFactory::CreateTurntable(
    vserialport::ICommunicatorThread* thread, const vserialport::IDeviceCommunicator::ConnectionInfo& connection,
    int kind)
{
    if (kind != kPhotomechanics)
        return nullptr;
    auto communicator = thread ? vserialport::BuildThreadedSerialPortCommunicator(thread)
                               : vserialport::BuildSerialPortCommunicator();
    return std::make_unique<PhotomechanicsTurntable>(std::move(communicator), connection, m_selfDelegate);
}

void TurntableFactory::SearchThread(Ports order, vserialport::ICommunicatorThread* thread)
{
    // Held except during the wait, so a quick answer blocks in OnConnected until m_candidate is
    // set.
    std::unique_lock<std::mutex> lock(m_lock);
    for (const auto& port : order) {
        if (m_stopRequested)
            return;
        OnNewInterface(port);
        RetireLocked(std::move(m_candidate));
        m_candidate = CreateTurntable(thread, port, kPhotomechanics);
        // Only a stop ends the wait early; three silent ports take 6 seconds.
        m_wake.wait_for(lock, std::chrono::milliseconds(m_probeIntervalMs), [this] { return m_stopRequested; });
    }
    // After a stop the slot is either empty or left for StartSearch or the destructor to clear.
    if (!m_stopRequested)
        RetireLocked(std::move(m_candidate));
}

void TurntableFactory::OnNewInterface(const vserialport::IDeviceCommunicator::ConnectionInfo& port)
{
    if (m_knownInterfaces.count(port.interfaceName))
        return;
    m_knownInterfaces[port.interfaceName] = true;
    LogHub::Log(QStringLiteral("New COM interface discovered: %1 :: %2")
                    .arg(LogText(port.interfaceName, m_maxLogTextLength),
                         LogText(port.interfaceDescription, m_maxLogTextLength)),
                false);
}

void TurntableFactory::RetireLocked(std::unique_ptr<ITurntable> turntable)
{
    if (!turntable)
        return;
    m_retired.push_back(std::move(turntable));
    // Several calls may be queued; the first to run empties the list and the rest find nothing.
    QMetaObject::invokeMethod(m_mainThreadContext.get(), [this] { DestroyRetired(); }, Qt::QueuedConnection);
}

void TurntableFactory::DestroyRetired()
{
    std::vector<std::unique_ptr<ITurntable>> retired;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Swapped out under the lock and destroyed outside it, so the search thread is not held up
        // by the turntables' destructors.
        retired.swap(m_retired);
    }
    retired.clear();
}

void TurntableFactory::OnConnected()
{
    std::unique_ptr<ITurntable> found;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // A late answer from a port already given up finds another candidate here, or none, and is
        // ignored unless that one has connected too.
        if (m_candidate && m_candidate->IsConnected()) {
            found = std::move(m_candidate);
            m_stopRequested = true;
        }
    }
    if (!found)
        return;
    m_wake.notify_all();
    m_lastDeviceName = found->GetInterfaceName();
    LogHub::Log(QStringLiteral("Connected to turntable: %1 :: %2")
                    .arg(LogText(found->GetInterfaceName(), m_maxLogTextLength),
                         LogText(found->GetInterfaceDescription(), m_maxLogTextLength)),
                false);
    if (m_onFound) {
        const FoundCallback onFound = m_onFound; // the callback may start another search
        onFound(std::move(found));
        return;
    }
    // This runs inside the turntable's own callback: destroy it afterwards.
    std::lock_guard<std::mutex> lock(m_lock);
    RetireLocked(std::move(found));
}

void TurntableFactory::OnReply(const std::string& text)
{
    LogHub::Log(QStringLiteral("Device replied during search: %1").arg(LogText(text, m_maxLogTextLength)), false);
}

// Follows OnConnected within the same reply; if the search callback has set another delegate by
// then, that one is told the version instead.
void TurntableFactory::OnVersionInfo(const std::string& version)
{
    LogHub::Log(QStringLiteral("Connected to turntable: %1").arg(LogText(version, m_maxLogTextLength)), false);
}

} // namespace turntable
