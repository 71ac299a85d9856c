#pragma once

#include "Sources/Utils/Network/NetListeners.h"
#include "Sources/Utils/Network/NetworkListenerList.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class QTcpSocket;

// The server's nodes by peer address, its hub listeners and the flags its
// network devices poll. Sockets belong to the listening server; the
// registry only schedules their deletion when a node leaves.
//
// Lock order where several are held: dataMutex before the client lock.
class ClientRegistry
{
public:
    ClientRegistry();

    // Calls the function with every valid socket; an invalid one is logged
    // and skipped. A socket's validity is asked on its own thread only;
    // from another thread every entry is taken as it stands (a connection
    // that ends leaves the table on its socket's thread). The function runs
    // under the client lock and must not call back into the socket
    // operations of this registry.
    void ApplyToClients(const std::function<void(QTcpSocket*)>& apply);
    // The valid sockets, told as ApplyToClients tells them; each invalid
    // one logs a line.
    std::int64_t GetClientCount();
    QTcpSocket* FindSocketByAddress(const QString& address);
    // A second socket of the same address replaces the first.
    void SetClientSocket(const QString& address, QTcpSocket* socket);
    // Drops the entries of this socket and of every invalid one, then
    // schedules the socket for deletion even when it was never registered.
    void RemoveClient(QTcpSocket* socket);

    void AddListener(const std::shared_ptr<INetworkListener>& listener) { m_listeners.Add(listener); }
    void RemoveListener(const std::shared_ptr<INetworkListener>& listener) { m_listeners.Remove(listener); }
    // Raises one event on every live listener, each with its own copy of
    // the arguments the event takes by value.
    void ForEachListener(const std::function<void(INetworkListener&)>& event) const { m_listeners.ForEach(event); }
    void ClearListeners() { m_listeners.Clear(); }

    // Network device objects of this station; guarded by the server's own
    // device lock, not by the registry.
    std::vector<INetDeviceListener*> netDevices;
    // The nodes of the current file collection, in the order they were
    // added; guarded by transferMutex.
    std::vector<QTcpSocket*> transferSockets;
    // The listener thread takes it for each file step, so it must never be
    // held across a wait for the nodes (dataMutex is).
    std::mutex transferMutex;
    // Held for every relayed command, a whole net shot and the file
    // collection steps.
    std::mutex dataMutex;

    void SetShotInProgress(bool on) { m_shotInProgress = on; }
    bool IsShotInProgress() const { return m_shotInProgress; }
    void SetFramesPaused(bool on) { m_framesPaused = on; }
    bool IsFramesPaused() const { return m_framesPaused; }
    void SetRecordingVideo(bool on) { m_recordingVideo = on; }
    bool IsRecordingVideo() const { return m_recordingVideo; }

private:
    // Polled by the devices' worker threads without a lock; atomics keep
    // that free of data races.
    std::atomic<bool> m_shotInProgress{false};
    std::atomic<bool> m_framesPaused{false};
    std::atomic<bool> m_recordingVideo{false};

    std::mutex m_clientMutex;
    std::unordered_map<QString, QTcpSocket*> m_clients;
    NetworkListenerList m_listeners;
};
