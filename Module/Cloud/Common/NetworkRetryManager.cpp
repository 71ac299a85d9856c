/*
 * Retries a request on the caller's thread until it settles, and tells the registered observers
 * when a wait begins and ends. Each pass of the loop reads the stop flag, runs the request, sorts
 * its status, checks the deadline and pauses. A stop set from another thread is therefore noticed
 * at the start of the next pass, not in the middle of an attempt. The observer list has its own
 * mutex, held only while the list is changed or copied.
 */
#include "Module/Cloud/Common/NetworkRetryManager.h"

#include "Module/Cloud/Common/CloudWaitingDialog.h"
#include "Module/Cloud/Common/RetryDeadline.h"

#include <algorithm>

NetworkRetryManager& NetworkRetryManager::Instance()
{
    static NetworkRetryManager manager;
    return manager;
}

void NetworkRetryManager::AddObserver(const std::weak_ptr<INetworkRetryManagerObserver>& observer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_observers.push_back(observer);
}

void NetworkRetryManager::RemoveObserver(const INetworkRetryManagerObserver* observer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Expired entries are erased together with the matching ones, so a removal also tidies the
    // list. The raw pointer is only compared, never dereferenced.
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [observer](const std::weak_ptr<INetworkRetryManagerObserver>& entry) {
                                         const auto live = entry.lock();
                                         return !live || live.get() == observer;
                                     }),
                      m_observers.end());
}

void NetworkRetryManager::Stop()
{
    m_stop = true;
}

void NetworkRetryManager::ClearStop()
{
    m_stop = false;
}

bool NetworkRetryManager::IsStopped() const
{
    return m_stop;
}

std::vector<std::shared_ptr<INetworkRetryManagerObserver>> NetworkRetryManager::LiveObservers()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The strong references keep each observer alive during the calls made after the mutex is
    // released, even if its owner lets go of it meanwhile.
    std::vector<std::shared_ptr<INetworkRetryManagerObserver>> live;
    for (const auto& entry : m_observers) {
        if (auto observer = entry.lock())
            live.push_back(std::move(observer));
    }
    return live;
}

// Observers are called outside the mutex: showing a dialog may run an event
// loop in which another service registers or unregisters itself.
void NetworkRetryManager::NotifyWaitingStarted()
{
    for (const auto& observer : LiveObservers())
        observer->OnWaitingStarted();
}

void NetworkRetryManager::NotifyWaitingFinished()
{
    for (const auto& observer : LiveObservers())
        observer->OnWaitingFinished();
}

void NetworkRetryManager::RetryLoop(const Request& request, const ResultHandler& onResult, bool stopOn429,
                                    int attemptsBeforeWaiting, int waitLimitMs)
{
    if (!request || !onResult)
        return;
    // The attempts' own waits end by the loop's limit too, so an attempt
    // begun just before it cannot make the loop last up to twice as long.
    const RetryDeadline deadline(waitLimitMs);
    int failures = 0;
    bool waitingShown = false;
    VexaNetworkStatus status;
    // Captures by reference, so it reports the status and the waiting state as they are when it is
    // called.
    const auto finish = [&] {
        if (waitingShown)
            NotifyWaitingFinished();
        onResult(status);
    };
    for (;;) {
        if (m_stop) {
            // When the stop was already set on the first pass, this is the default status, as no
            // attempt has run.
            onResult(status);
            m_pool.Clear();
            NotifyWaitingFinished();
            return;
        }
        status = request();
        if (status.IsOk() || status.IsFinal() || (stopOn429 && status.IsTooManyRequests()))
            return finish();
        ++failures;
        if (deadline.Passed())
            return finish();
        // With attemptsBeforeWaiting 3, failures 1 and 2 only pause; failure 3 announces waiting,
        // and waitingShown keeps later failures from announcing it again.
        if (failures >= attemptsBeforeWaiting && !waitingShown) {
            // Without a waiting dialog nobody could end the wait: give up.
            if (!CloudWaitingDialog::IsInstalled()) {
                onResult(status);
                return;
            }
            NotifyWaitingStarted();
            waitingShown = true;
        }
        RetryDeadline::Pause(m_retryDelayMs);
        // Checked again because the limit may run out during the pause; no new attempt starts
        // after it.
        if (deadline.Passed())
            return finish();
    }
}
