#pragma once

#include "Module/Cloud/Common/IWaitingConnectionInteractorObserver.h"
#include "Module/Cloud/Common/NetworkRetryManager.h"

#include <mutex>

class NetworkServiceBase;

// Ties a service to the retry manager: waiting started or finished shows or
// hides the waiting dialog. Does nothing once detached from its service.
class NetworkRetryManagerObserver : public INetworkRetryManagerObserver
{
public:
    explicit NetworkRetryManagerObserver(NetworkServiceBase* service) : m_service(service) {}
    void OnWaitingStarted() override;
    void OnWaitingFinished() override;
    void Detach();

private:
    std::mutex m_mutex;
    NetworkServiceBase* m_service;
};

// Ties a service to the waiting dialog's cancel button: sets the retry
// manager's stop flag (every waiting loop ends at its next pass) and runs
// the service's Stop() hook; the service's own stopped flag stays clear.
// Does nothing once detached; detaching waits for a running call.
class WaitingConnectionInteractorObserver : public IWaitingConnectionInteractorObserver
{
public:
    explicit WaitingConnectionInteractorObserver(NetworkServiceBase* service) : m_service(service) {}
    void OnCanceled() override;
    void Detach();

private:
    std::mutex m_mutex;
    NetworkServiceBase* m_service;
};
