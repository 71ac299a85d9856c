#pragma once

#include "turntable/protocol/ITurntable.h"
#include "turntable/serialport/ICommunicatorThread.h"
#include "turntable/serialport/IDeviceCommunicator.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class QObject;

namespace turntable {

// Finds the turntable among the serial ports: each port in turn gets a
// candidate turntable and a probe interval to answer with its version; the
// first that answers is handed, on the main thread, to the search's
// callback. The port of the last turntable found is probed first.
//
// Candidates are created on the search thread but always destroyed on the
// main thread, where their communicators call back, so none is destroyed
// inside one of its own callbacks. Construct, call and destroy the factory
// on the main thread, which must run an event loop.
class TurntableFactory : public ITurntableDelegateProtected
{
public:
    using Ports = std::vector<vserialport::IDeviceCommunicator::ConnectionInfo>;
    using FoundCallback = std::function<void(std::unique_ptr<ITurntable>)>;

    static const int kPhotomechanics = 1; // the only turntable kind

    explicit TurntableFactory(const std::string& lastDeviceName);
    ~TurntableFactory() override;

    void SetLastDeviceName(const std::string& name);
    const std::string& LastDeviceName() const { return m_lastDeviceName; }

    // Asks a running search to stop and waits for it (at most the rest of its
    // probe interval), then probes the listed ports on a new search thread.
    // Candidates talk through threaded communicators on `thread`, or through
    // plain ones when it is null. `onFound` runs at most once, on the main
    // thread; without it a found turntable is destroyed.
    void StartSearch(vserialport::ICommunicatorThread* thread, FoundCallback onFound);

    // A turntable of `kind` over a new communicator for the port; empty for
    // an unknown kind.
    std::unique_ptr<ITurntable> CreateTurntable(vserialport::ICommunicatorThread* thread,
                                                const vserialport::IDeviceCommunicator::ConnectionInfo& connection,
                                                int kind);

    // The order in which a search visits the ports: last listed first, except
    // that the remembered port, when listed, comes first of all.
    static Ports ProbeOrder(Ports ports, const std::string& lastDeviceName);

    void OnConnected() override;
    void OnDisconnected() override {}
    void OnReply(const std::string& text) override;
    void OnVersionInfo(const std::string& version) override;
    void OnRotationStarted() override {}
    void OnRotationFinished() override {}

private:
    void SearchThread(Ports order, vserialport::ICommunicatorThread* thread);
    void StopSearchThread();
    void OnNewInterface(const vserialport::IDeviceCommunicator::ConnectionInfo& port);
    // Hands a turntable to the main thread for destruction; caller holds m_lock.
    void RetireLocked(std::unique_ptr<ITurntable> turntable);
    // Destroys the retired turntables; main thread only.
    void DestroyRetired();

    std::string m_lastDeviceName;
    std::unique_ptr<ITurntable> m_candidate;
    FoundCallback m_onFound;
    std::shared_ptr<TurntableDelegate> m_selfDelegate;
    std::unordered_map<std::string, bool> m_knownInterfaces;
    std::thread m_searchThread;
    std::mutex m_lock; // guards m_candidate, m_stopRequested and m_retired
    std::condition_variable m_wake;
    bool m_stopRequested = false;
    std::vector<std::unique_ptr<ITurntable>> m_retired;
    std::unique_ptr<QObject> m_mainThreadContext; // target of the queued destructions
    const int m_maxLogTextLength = 100;
    const int m_probeIntervalMs = 2000;
};

} // namespace turntable
