#pragma once

#include "Module/Cloud/Common/VexaNetworkStatus.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class NetworkRetryManagerObserver;
class WaitingConnectionInteractorObserver;

// Base of the cloud services: a stop switch with a message that turns every
// later request into the stopped status, a bounded retry, and a waiting
// retry through the process-wide NetworkRetryManager, whose waiting
// notifications this service forwards to the waiting dialog. The service's
// cancel observer is registered with the waiting dialog for its whole life.
class NetworkServiceBase : public QObject
{
    Q_OBJECT
public:
    using Request = std::function<VexaNetworkStatus()>;

    NetworkServiceBase();
    ~NetworkServiceBase() override;

    // Hook run by Stop(message) and by a cancelled waiting dialog: a service
    // cancels its own running work here. The base does nothing. It may run
    // on the GUI thread while the service works on its own.
    virtual void Stop();
    // Sets the stop flag, keeps the message, stops the retry manager (which
    // ends any waiting loop) and runs the hook.
    void Stop(const QString& message);
    // Clears the message and the flag; returns the previous flag.
    bool Resume();
    bool IsStopped() const { return m_stopped; }

    // Code 0, no error, the stop message or "Network service stopped".
    VexaNetworkStatus MakeStoppedStatus() const;

    // Calls the request up to `attempts` times, pausing the retry delay
    // after each failure (without holding the application's thread), and
    // stops early on an ok or final status (then asks the waiting dialog to
    // hide) or when the service is stopped (then the stopped status).
    // All attempts end within overallLimitMs, by default (0) within the
    // first attempt's own time limit (and always within an enclosing
    // loop's). Returns the last status; the empty status for attempts <= 0.
    VexaNetworkStatus RetryRequest(const Request& request, int attempts, int overallLimitMs = 0);
    // Retries through the retry manager until an ok or final status (or 429
    // with stopOn429), its time limit or a stop; announces waiting after
    // attemptsBeforeWaiting failures. The limit is waitLimitMs when > 0,
    // else the request's own time limit (see NetworkRetryManager::RetryLoop).
    // The stopped status when the service was stopped meanwhile.
    VexaNetworkStatus RetryWithWaiting(const Request& request, bool stopOn429, int attemptsBeforeWaiting,
                                       int waitLimitMs = 0);

    // The cancel observer, made on first use, and its registration with the
    // waiting dialog (the constructor registers, the destructor removes).
    std::shared_ptr<WaitingConnectionInteractorObserver> GetWaitingObserver();
    void RegisterWaitingObserver();
    void UnregisterWaitingObserver();

private:
    std::atomic<bool> m_stopped{false};
    mutable std::mutex m_messageMutex;
    QString m_stopMessage;
    const int m_retryDelayMs = 300;
    std::mutex m_observerMutex;
    std::shared_ptr<WaitingConnectionInteractorObserver> m_waitingObserver;
    std::shared_ptr<NetworkRetryManagerObserver> m_retryObserver;
};
