#pragma once

#include "Module/Cloud/Common/VexaNetworkStatus.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

// Watches the internet connection while a long upload to an outside service
// runs: once started, it probes the outside probe site in a loop on a thread
// of its own and emits NoConnect with the failing status when the
// connection looks lost: at once for a probe ending in a network error, and
// after three probes in a row that ran out of time (1.5, 2.5 and 3.5 s, each
// followed by a 1 s pause). It keeps probing until stopped, so a receiver
// may hear NoConnect repeatedly. The count of timed-out probes in a row is
// process-wide and survives Stop and Start.
class ConnectChecker : public QObject
{
    Q_OBJECT
public:
    static ConnectChecker& Instance();
    ~ConnectChecker() override;

    // Starts the loop unless it runs already.
    void Start();
    // Ends the loop and returns once it has ended (after a running probe).
    // While it waits it delivers the queued calls of the calling thread, so
    // a NoConnect sent to this thread through a blocking connection cannot
    // deadlock it. Called from the loop's own thread (a receiver connected
    // directly) it only asks the loop to end.
    void Stop();
    bool IsRunning() const;

signals:
    // Declared for receivers of a capacity problem; never emitted.
    void NoCapConnect(VexaNetworkStatus status);
    // Emitted on the loop's thread with the status of the failed probe.
    void NoConnect(VexaNetworkStatus status);

private:
    ConnectChecker();
    bool Run();
    void StopLocked();

    const unsigned m_pauseMs = 1000;
    std::future<bool> m_task;
    bool m_running = false;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<std::thread::id> m_loopThread{};
    mutable std::mutex m_lock;
    // Wakes the pause early on a stop.
    std::mutex m_pauseMutex;
    std::condition_variable m_pauseWake;
};
