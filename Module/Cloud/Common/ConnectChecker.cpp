/*
 * Runs a probe loop on its own thread and turns failed probes into NoConnect signals. Start and
 * Stop take turns through m_lock, which the loop itself doesn't take; it watches the atomic stop
 * flag instead. The time limit of a probe grows with each timed-out one and returns to its first
 * value after a success, a network error or a signal.
 */
#include "Module/Cloud/Common/ConnectChecker.h"

#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaType>

#include <chrono>
#include <thread>

namespace {

const int kFirstLimitMs = 1500;
const int kLimitGrowthMs = 1000;
const int kTimedOutProbesBeforeSignal = 2;

// Probes in a row that ended without success and without a network error.
std::atomic<int> g_timedOutProbes{0};

void Log(const QString& text)
{
    LogHub::LogCString(text.toLocal8Bit().constData(), false);
}

} // namespace

ConnectChecker& ConnectChecker::Instance()
{
    static ConnectChecker checker;
    return checker;
}

ConnectChecker::ConnectChecker()
{
    // A queued connection copies the status into an event for the receiver's thread, which needs
    // the type to be registered.
    qRegisterMetaType<VexaNetworkStatus>("VexaNetworkStatus");
}

ConnectChecker::~ConnectChecker()
{
    std::lock_guard<std::mutex> lock(m_lock);
    StopLocked();
}

void ConnectChecker::Start()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_running)
        return;
    // Has to be cleared before the launch, or the new loop would see the last stop request and end
    // at once.
    m_stopRequested = false;
    // The async policy is needed: the default one may defer Run until someone waits for the
    // future.
    m_task = std::async(std::launch::async, [this] { return Run(); });
    m_running = true;
}

void ConnectChecker::Stop()
{
    std::lock_guard<std::mutex> lock(m_lock);
    StopLocked();
}

bool ConnectChecker::IsRunning() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_running;
}

// The caller must hold m_lock.
void ConnectChecker::StopLocked()
{
    {
        // Set under the pause mutex so that the request can't fall between the loop's look at the
        // flag and its going to sleep. The wake-up would then be lost and the stop would take the
        // rest of the pause.
        std::lock_guard<std::mutex> pause(m_pauseMutex);
        m_stopRequested = true;
    }
    m_pauseWake.notify_all();
    // Asked from the loop itself (a receiver connected directly): the loop
    // ends at its next check; waiting here would wait for ever.
    if (std::this_thread::get_id() == m_loopThread)
        return;
    if (m_task.valid()) {
        // The loop may be blocked emitting NoConnect to this very thread.
        const bool canDeliver = QCoreApplication::instance() != nullptr;
        while (m_task.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            if (canDeliver)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        }
        // Leaves the future invalid, so a later stop skips the wait.
        m_task.get();
    }
    m_running = false;
}

bool ConnectChecker::Run()
{
    m_loopThread = std::this_thread::get_id();
    int limitMs = kFirstLimitMs;
    while (!m_stopRequested) {
        VexaNetworkStatus status;
        const bool ok = VexaNetworkManager::CheckSpecConnection(status, limitMs, 1);
        if (ok) {
            g_timedOutProbes = 0;
            limitMs = kFirstLimitMs;
        } else {
            Log(QStringLiteral("ConnectChecker | status: %1 attemptCount = %2 timeout = %3")
                    .arg(status.IsOk() ? 1 : 0)
                    .arg(g_timedOutProbes.load())
                    .arg(limitMs));
            // A network error is signalled at once and leaves the count of timed-out probes alone.
            // Other failures are counted: from zero, the limits run 1500, 2500 and 3500 ms, the
            // third failure makes the count 3 > 2, and the signal resets both.
            if (status.NetworkError() != 0) {
                limitMs = kFirstLimitMs;
                Log(QStringLiteral("ConnectChecker | Status: ") + status.Reason());
                Log(QStringLiteral("ConnectChecker | NoConnect is emited"));
                emit NoConnect(status);
            } else {
                limitMs += kLimitGrowthMs;
                if (++g_timedOutProbes > kTimedOutProbesBeforeSignal) {
                    g_timedOutProbes = 0;
                    limitMs = kFirstLimitMs;
                    Log(QStringLiteral("ConnectChecker | Exit by timeout | NoConnect is emited"));
                    emit NoConnect(status);
                }
            }
        }
        if (m_stopRequested)
            break;
        std::unique_lock<std::mutex> pause(m_pauseMutex);
        // With the predicate, a stop requested before the wait returns at once, and a spurious
        // wake-up goes back to sleep.
        m_pauseWake.wait_for(pause, std::chrono::milliseconds(m_pauseMs), [this] { return m_stopRequested.load(); });
    }
    return true;
}
