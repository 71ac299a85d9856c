/*
 * Runs one upload as a blocking call: Upload checks the config, copies the settings into a worker,
 * publishes it in m_running and waits while the worker runs on a thread of its own. Cancel reaches
 * that worker through m_running, so both touch the pointer only under m_mutex.
 */
#include "Module/Cloud/Common/MultiPart/MultiPartUploader.h"

#include "Module/Cloud/Common/MultiPart/MultiPartUploaderPrivate.h"
#include "Sources/Utils/Threads/QueuedCall.h"

#include <QThread>

#include <memory>

namespace multipart {

MultiPartUploader::MultiPartUploader() = default;
MultiPartUploader::~MultiPartUploader() = default;

void MultiPartUploader::SetLogCallback(LogCallback callback) { m_log = std::move(callback); }
void MultiPartUploader::SetReplyFilter(ReplyFilter filter) { m_replyFilter = std::move(filter); }
void MultiPartUploader::SetProgressCallback(ProgressCallback callback) { m_progress = std::move(callback); }
void MultiPartUploader::SetRetryCallback(RetryCallback callback) { m_retry = std::move(callback); }
void MultiPartUploader::SetCreatedCallback(CreatedCallback callback) { m_created = std::move(callback); }
// At least 1 ms: a unit of 0 would make every retry delay 0.
void MultiPartUploader::SetRetryDelayUnit(int milliseconds) { m_retryDelayUnitMs = std::max(1, milliseconds); }

UploadResult MultiPartUploader::Upload(const UploadConfig& config)
{
    UploadResult rejected;
    rejected.errorMessage = internal::MultiPartUploaderPrivate::CheckConfig(config);
    if (!rejected.errorMessage.isEmpty())
        return rejected;

    auto worker = std::make_unique<internal::MultiPartUploaderPrivate>();
    worker->log = m_log;
    worker->replyFilter = m_replyFilter;
    worker->progress = m_progress;
    worker->retry = m_retry;
    worker->created = m_created;
    worker->retryDelayUnitMs = m_retryDelayUnitMs;
    worker->config = config;

    {
        // Test and claim share one lock, so of two simultaneous calls just one starts; the other's
        // worker is dropped unstarted.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_running) {
            rejected.errorMessage = QStringLiteral("Another upload is already running");
            return rejected;
        }
        m_running = worker.get();
    }

    auto thread = std::make_unique<QThread>();
    // Direct, because the QThread object belongs to the calling thread, which is blocked in wait()
    // below: a queued quit would never be delivered and the wait would not end.
    QObject::connect(worker.get(), &internal::MultiPartUploaderPrivate::UploadFinished, thread.get(),
                     &QThread::quit, Qt::DirectConnection);
    QObject::connect(thread.get(), &QThread::started, worker.get(),
                     &internal::MultiPartUploaderPrivate::StartUpload);
    // Finish moves the worker back to this thread before it emits UploadFinished, so it can be
    // deleted here once its own thread has ended.
    worker->ownerThread = QThread::currentThread();
    worker->moveToThread(thread.get());
    thread->start(QThread::InheritPriority);
    thread->wait();

    // Needs no lock, as the thread that wrote it has ended.
    const UploadResult result = worker->result;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = nullptr;
    }
    thread.reset();
    worker.reset();
    return result;
}

void MultiPartUploader::Cancel()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_running)
        return;
    // Set before the call is posted, since OnCancelRequested does nothing while the flag is unset.
    m_running->cancelRequested.store(true);
    // The worker's poll would see the flag within its period; woken now, the
    // upload ends without waiting for it. The worker outlives this call
    // (Upload clears m_running under the lock before deleting it), and an
    // event still queued when it is deleted is dropped with it.
    internal::MultiPartUploaderPrivate* running = m_running;
    vexathread::PostCall(running, [running] { running->OnCancelRequested(); });
}

} // namespace multipart
