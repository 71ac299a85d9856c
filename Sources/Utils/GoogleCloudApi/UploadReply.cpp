#include "Sources/Utils/GoogleCloudApi/UploadReply.h"

#include <QMetaType>

namespace googleCloudApi {

UploadReply::UploadReply()
{
    static const int registered = qRegisterMetaType<VexaNetworkStatus>("VexaNetworkStatus");
    Q_UNUSED(registered);
}

bool UploadReply::IsFinished() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_finished;
}

VexaNetworkStatus UploadReply::GetStatus() const
{
    // Without the lock: a slot connected directly may read it while Finish
    // holds the lock; the status is written before any signal goes out.
    return m_status;
}

void UploadReply::SetProgress(float progress)
{
    emit UploadProgress(progress);
}

void UploadReply::NotifyRetrying()
{
    emit UploadRetrying();
}

void UploadReply::Finish(const VexaNetworkStatus& status)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_finished)
        return;
    m_finished = true;
    m_status = status;
    if (status.IsOk())
        emit UploadFinished(status);
    else
        emit UploadError(status);
}

} // namespace googleCloudApi
