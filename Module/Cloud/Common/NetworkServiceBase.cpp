#include "Module/Cloud/Common/NetworkServiceBase.h"

#include "Module/Cloud/Common/CloudWaitingDialog.h"
#include "Module/Cloud/Common/NetworkRetryManager.h"

#include <QThread>

namespace {

// Forwards the retry manager's waiting notifications to the waiting dialog.
class NetworkRetryManagerObserver : public INetworkRetryManagerObserver
{
public:
    void OnWaitingStarted() override { CloudWaitingDialog::Show(); }
    void OnWaitingFinished() override { CloudWaitingDialog::Hide(); }
};

} // namespace

NetworkServiceBase::NetworkServiceBase()
    : m_retryObserver(std::make_shared<NetworkRetryManagerObserver>())
{
    NetworkRetryManager::Instance().AddObserver(m_retryObserver);
}

NetworkServiceBase::~NetworkServiceBase()
{
    NetworkRetryManager::Instance().RemoveObserver(m_retryObserver.get());
}

void NetworkServiceBase::Stop()
{
}

void NetworkServiceBase::Stop(const QString& message)
{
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

VexaNetworkStatus NetworkServiceBase::RetryRequest(const Request& request, int attempts)
{
    if (m_stopped)
        return MakeStoppedStatus();
    VexaNetworkStatus status;
    for (int attempt = 0; attempt < attempts && request; ++attempt) {
        if (m_stopped)
            return MakeStoppedStatus();
        status = request();
        if (status.IsOk() || status.IsFinal()) {
            CloudWaitingDialog::Hide();
            break;
        }
        if (m_stopped)
            return MakeStoppedStatus();
        QThread::msleep(static_cast<unsigned long>(m_retryDelayMs));
    }
    return status;
}

VexaNetworkStatus NetworkServiceBase::RetryWithWaiting(const Request& request, bool stopOn429,
                                                       int attemptsBeforeWaiting)
{
    if (m_stopped)
        return MakeStoppedStatus();
    NetworkRetryManager& manager = NetworkRetryManager::Instance();
    manager.ClearStop();
    VexaNetworkStatus result;
    manager.RetryLoop(request, [&result](const VexaNetworkStatus& status) { result = status; }, stopOn429,
                      attemptsBeforeWaiting);
    if (m_stopped)
        return MakeStoppedStatus();
    return result;
}
