/*
 * Joins a service's stop switch to two ways of retrying and to the waiting dialog. RetryRequest
 * runs its own loop with a fixed number of attempts, while RetryWithWaiting hands the loop to the
 * shared manager. The manager's notifications come back through m_retryObserver to show or hide
 * the dialog, and a cancel in the dialog arrives through m_waitingObserver. Once m_stopped is set,
 * both retries return the stopped status until Resume clears it.
 */
#include "Module/Cloud/Common/NetworkServiceBase.h"

#include "Module/Cloud/Common/CloudWaitingDialog.h"
#include "Module/Cloud/Common/NetworkRetryManager.h"
#include "Module/Cloud/Common/NetworkServiceObservers.h"
#include "Module/Cloud/Common/RetryDeadline.h"

void NetworkRetryManagerObserver::OnWaitingStarted()
{
    // Held during the dialog call as well, so once Detach has returned this observer shows nothing
    // more.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_service)
        CloudWaitingDialog::Show();
}

void NetworkRetryManagerObserver::OnWaitingFinished()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_service)
        CloudWaitingDialog::Hide();
}

void NetworkRetryManagerObserver::Detach()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_service = nullptr;
}

void WaitingConnectionInteractorObserver::OnCanceled()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_service)
        return;
    // The flag goes up before the hook runs: if the hook makes a running attempt fail, the loop
    // finds the flag on its next pass instead of trying again.
    NetworkRetryManager::Instance().Stop();
    m_service->Stop();
}

void WaitingConnectionInteractorObserver::Detach()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_service = nullptr;
}

NetworkServiceBase::NetworkServiceBase()
    : m_retryObserver(std::make_shared<NetworkRetryManagerObserver>(this))
{
    RegisterWaitingObserver();
    // The manager keeps only a weak pointer; m_retryObserver is what keeps the observer alive.
    NetworkRetryManager::Instance().AddObserver(m_retryObserver);
}

NetworkServiceBase::~NetworkServiceBase()
{
    // Detached first: a cancel arriving on the GUI thread meanwhile finds no
    // service, and one already running is waited for.
    if (m_waitingObserver)
        m_waitingObserver->Detach();
    m_retryObserver->Detach();
    UnregisterWaitingObserver();
    NetworkRetryManager::Instance().RemoveObserver(m_retryObserver.get());
}

std::shared_ptr<WaitingConnectionInteractorObserver> NetworkServiceBase::GetWaitingObserver()
{
    // The lock keeps two first callers from making an observer each. Later calls get the same
    // pointer, so unregistering names the object that was registered.
    std::lock_guard<std::mutex> lock(m_observerMutex);
    if (!m_waitingObserver)
        m_waitingObserver = std::make_shared<WaitingConnectionInteractorObserver>(this);
    return m_waitingObserver;
}

void NetworkServiceBase::RegisterWaitingObserver()
{
    CloudWaitingDialog::RegisterCancelObserver(GetWaitingObserver());
}

void NetworkServiceBase::UnregisterWaitingObserver()
{
    CloudWaitingDialog::UnregisterCancelObserver(GetWaitingObserver());
}

void NetworkServiceBase::Stop()
{
}

void NetworkServiceBase::Stop(const QString& message)
{
    // Flag and message are set before the manager is stopped, so a waiting loop ended by that stop
    // returns this message from RetryWithWaiting, not its last failure.
    m_stopped = true;
    {
        std::lock_guard<std::mutex> lock(m_messageMutex);
        m_stopMessage = message;
    }
    NetworkRetryManager::Instance().Stop();
    Stop();
}

bool NetworkServiceBase::Resume()
{
    {
        std::lock_guard<std::mutex> lock(m_messageMutex);
        m_stopMessage.clear();
    }
    return m_stopped.exchange(false);
}

VexaNetworkStatus NetworkServiceBase::MakeStoppedStatus() const
{
    std::lock_guard<std::mutex> lock(m_messageMutex);
    return VexaNetworkStatus(QVariant(0),
                             m_stopMessage.isEmpty() ? QStringLiteral("Network service stopped") : m_stopMessage, 0);
}

VexaNetworkStatus NetworkServiceBase::RetryRequest(const Request& request, int attempts, int overallLimitMs)
{
    if (m_stopped)
        return MakeStoppedStatus();
    // The attempts together take no longer than one of them may, unless the
    // caller gives them more: without a limit, a peer that takes requests
    // and never answers held the caller for every attempt's whole time limit
    // in turn.
    const RetryDeadline deadline(overallLimitMs);
    VexaNetworkStatus status;
    // With attempts 3 and quick failures inside the limit, this makes three requests and three
    // pauses of 300 ms, the last one just before returning.
    for (int attempt = 0; attempt < attempts && request; ++attempt) {
        if (m_stopped)
            return MakeStoppedStatus();
        status = request();
        if (status.IsOk() || status.IsFinal()) {
            CloudWaitingDialog::Hide();
            break;
        }
        // A stop during the request replaces a failed status only; an ok or final one has already
        // left the loop above.
        if (m_stopped)
            return MakeStoppedStatus();
        if (deadline.Passed())
            break;
        RetryDeadline::Pause(m_retryDelayMs);
        if (deadline.Passed())
            break;
    }
    return status;
}

VexaNetworkStatus NetworkServiceBase::RetryWithWaiting(const Request& request, bool stopOn429,
                                                       int attemptsBeforeWaiting, int waitLimitMs)
{
    if (m_stopped)
        return MakeStoppedStatus();
    NetworkRetryManager& manager = NetworkRetryManager::Instance();
    // A stop flag left from an earlier cancel would end the loop before its first attempt.
    manager.ClearStop();
    VexaNetworkStatus result;
    // Capturing the local by reference works because RetryLoop calls the handler before it
    // returns.
    manager.RetryLoop(request, [&result](const VexaNetworkStatus& status) { result = status; }, stopOn429,
                      attemptsBeforeWaiting, waitLimitMs);
    // Here a stop replaces even a successful result. A cancel from the dialog leaves m_stopped
    // clear, so the caller then gets the loop's last status.
    if (m_stopped)
        return MakeStoppedStatus();
    return result;
}
