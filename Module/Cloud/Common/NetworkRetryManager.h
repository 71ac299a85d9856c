#pragma once

#include "Module/Cloud/Common/ThreadPool.h"
#include "Module/Cloud/Common/VexaNetworkStatus.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Told when a waiting retry loop starts and stops showing the waiting
// dialog.
class INetworkRetryManagerObserver
{
public:
    virtual ~INetworkRetryManagerObserver() = default;
    virtual void OnWaitingStarted() = 0;
    virtual void OnWaitingFinished() = 0;
};

// The process-wide loop that retries a request until the connection comes
// back: after a number of failures it announces waiting (the waiting dialog)
// and keeps trying every 300 ms until success, a final status, a 429 when
// asked, its time limit or a stop. One stop flag serves every service:
// stopping one service ends the waiting loop of any other, and the next
// waiting retry clears it.
// It owns a pool of one worker for work queued alongside a waiting loop; a
// stopped loop drops what is still queued there.
class NetworkRetryManager
{
public:
    using Request = std::function<VexaNetworkStatus()>;
    using ResultHandler = std::function<void(const VexaNetworkStatus&)>;

    static NetworkRetryManager& Instance();

    // Observers are held weakly; an expired one is skipped. Removal drops
    // every entry of that observer.
    void AddObserver(const std::weak_ptr<INetworkRetryManagerObserver>& observer);
    void RemoveObserver(const INetworkRetryManagerObserver* observer);

    void Stop();
    void ClearStop();
    bool IsStopped() const;

    // Runs on the caller's thread. onResult receives the final status: the
    // first ok or final one (or 429 with stopOn429), else the last failed
    // one when a stop ended the loop (which also empties the pool's queue).
    // attemptsBeforeWaiting <= 1 announces waiting after the first failure;
    // with no waiting dialog installed (CloudWaitingDialog) the loop ends
    // there instead, as nobody could end the wait. The loop also ends with
    // the last failure once its limit has gone by since its first attempt,
    // checked while an attempt waits as well (see RetryDeadline): with
    // waitLimitMs > 0 that limit, with 0 the request's own time limit (a
    // request is never waited for longer than it would wait for its
    // answer); a request that waits without any limit is retried until a
    // stop. The pause between attempts never holds the application's
    // thread. Does nothing without both functions.
    void RetryLoop(const Request& request, const ResultHandler& onResult, bool stopOn429,
                   int attemptsBeforeWaiting, int waitLimitMs = 0);

    void NotifyWaitingStarted();
    void NotifyWaitingFinished();

    vthread::ThreadPool& Pool() { return m_pool; }

private:
    NetworkRetryManager() = default;
    std::vector<std::shared_ptr<INetworkRetryManagerObserver>> LiveObservers();

    std::atomic<bool> m_stop{false};
    const int m_retryDelayMs = 300;
    std::vector<std::weak_ptr<INetworkRetryManagerObserver>> m_observers;
    std::mutex m_mutex;
    vthread::ThreadPool m_pool{1};
};
