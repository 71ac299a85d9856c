#pragma once

#include "Module/Cloud/Common/VexaNetworkStatus.h"

#include <QObject>

#include <mutex>

namespace googleCloudApi {

// The progress and the outcome of one storage upload. Signals come from the
// thread that runs the upload; receivers elsewhere get them queued.
class UploadReply : public QObject
{
    Q_OBJECT
public:
    UploadReply();

    bool IsFinished() const;
    // Meant for after the end.
    VexaNetworkStatus GetStatus() const;

    // Uploader only.
    void SetProgress(float progress);
    // Uploader only: an attempt failed and the next follows a pause, so the
    // user can be told the upload waits for the connection.
    void NotifyRetrying();
    // Uploader only. Sets the status and emits UploadFinished when it is OK,
    // UploadError otherwise, under the lock IsFinished takes, so a waiter
    // that checks IsFinished after connecting cannot miss the end. A reply
    // finishes once: later calls change nothing. A slot connected directly
    // must not call IsFinished.
    void Finish(const VexaNetworkStatus& status);

signals:
    void UploadProgress(float progress);
    void UploadRetrying();
    void UploadError(VexaNetworkStatus errStatus);
    void UploadFinished(VexaNetworkStatus status);

private:
    bool m_finished = false;
    VexaNetworkStatus m_status;
    mutable std::mutex m_lock;
};

} // namespace googleCloudApi
