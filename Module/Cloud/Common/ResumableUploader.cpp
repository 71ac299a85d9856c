#include "Module/Cloud/Common/ResumableUploader.h"

#include "Module/Cloud/Common/NetworkManager.h"

#include <algorithm>
#include <chrono>

namespace GoogleCloudAPI {

ResumableUploader::ResumableUploader(unsigned threadCount, const UploaderConfig& config)
    : m_config(config)
    , m_manager(std::make_shared<network::NetworkManager>())
    , m_pool(std::make_unique<vthread::ThreadPool>(std::max(threadCount, 1u)))
{
    m_fileCallbacks.progress = [this](double fraction, void* userData) {
        OnFileProgress(fraction, *static_cast<uint64_t*>(userData));
    };
    m_fileCallbacks.stalled = [this](void* userData) {
        const std::shared_ptr<Callbacks> callbacks = m_request.callbacks;
        if (callbacks && callbacks->onFileStalled)
            callbacks->onFileStalled(*static_cast<uint64_t*>(userData));
    };
    m_fileCallbacks.retry = [this](void* userData) {
        const std::shared_ptr<Callbacks> callbacks = m_request.callbacks;
        if (callbacks && callbacks->onFileRetry)
            callbacks->onFileRetry(*static_cast<uint64_t*>(userData));
    };
    m_manager->SetRequestTimeout(static_cast<uint32_t>(std::max<qint64>(config.requestTimeoutMs, 0)));
}

ResumableUploader::~ResumableUploader()
{
    Cancel();
    Wait();
    m_pool.reset();
    {
        std::lock_guard<std::mutex> lock(m_uploadersMutex);
        m_fileUploaders.clear();
    }
    m_manager.reset();
}

bool ResumableUploader::Start(const UploadRequest& request)
{
    if (m_running.load())
        return false;
    m_canceled.store(false);
    m_request = request;
    const size_t count = m_request.files.size();
    if (count == 0)
        return true;

    m_running.store(true);
    double totalSize = 0.0;
    std::vector<double> sizes;
    for (const FileEntry& file : m_request.files) {
        const double size = file.provider ? double(file.provider->GetContentLength()) : 0.0;
        sizes.push_back(size);
        totalSize += size;
    }
    m_weights.clear();
    for (double size : sizes)
        m_weights.push_back(totalSize > 0.0 ? size / totalSize : 0.0);
    {
        std::lock_guard<std::mutex> lock(m_uploadersMutex);
        m_fileUploaders.clear();
        for (size_t i = 0; i < count; ++i) {
            m_fileUploaders.push_back(std::make_unique<ResumableFileUploader>(m_manager));
            m_fileUploaders.back()->SetCancelSource(&m_canceled);
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_resultsMutex);
        m_results.clear();
    }
    m_finishedCount.store(0);
    {
        std::lock_guard<std::mutex> lock(m_progressMutex);
        m_progress.assign(count, 0.0);
        m_reportedProgress = 0.0;
    }
    m_indices.resize(count);
    for (size_t i = 0; i < count; ++i)
        m_indices[i] = i;
    for (size_t i = 0; i < count; ++i) {
        Task task{m_request.files[i], m_fileUploaders[i].get(), i};
        m_pool->Submit([this, task] { RunTask(task); });
    }
    return true;
}

void ResumableUploader::RunTask(const Task& task)
{
    ResumableUploaderResult result;
    if (m_canceled.load()) {
        result.stage = kStageIdle;
        result.code = kUploadCanceled;
    } else {
        const QByteArray data = task.entry.provider ? task.entry.provider->GetData() : QByteArray();
        result = task.uploader->Upload(task.entry.uploadUrl, data, m_config, &m_fileCallbacks,
                                       &m_indices[task.index]);
    }
    OnFileDone(result, task.index);
}

void ResumableUploader::OnFileDone(const ResumableUploaderResult& result, uint64_t index)
{
    const uint64_t count = m_request.files.size();
    {
        std::lock_guard<std::mutex> lock(m_progressMutex);
        if (result.code == kUploadDone && result.stage == kStageData && index < m_progress.size())
            m_progress[index] = 1.0;
    }
    // Recorded before it is told: whatever the callback sets off (another
    // file's start, say) ends after this file in the results too, whose
    // order says which failure was the last.
    {
        std::lock_guard<std::mutex> lock(m_resultsMutex);
        m_results.push_back(result);
    }
    const std::shared_ptr<Callbacks> callbacks = m_request.callbacks;
    if (callbacks && callbacks->onFileFinished) {
        orbqApi::OrbError error;
        if (result.reply)
            error = MakeUploadError(QByteArray(), result.reply->GetStatus());
        callbacks->onFileFinished(m_request.files[index].provider, index, count, error);
    }
    const int64_t finished = ++m_finishedCount;
    if (finished == static_cast<int64_t>(count) && m_running.load()) {
        std::lock_guard<std::mutex> completion(m_completionMutex);
        m_running.store(false);
        std::vector<ResumableUploaderResult> results;
        {
            std::lock_guard<std::mutex> lock(m_resultsMutex);
            results = std::move(m_results);
            m_results.clear();
        }
        if (callbacks && callbacks->onAllFinished)
            callbacks->onAllFinished(results);
        m_completion.notify_all();
    }
}

void ResumableUploader::OnFileProgress(double fraction, uint64_t index)
{
    // Workers report at once: summed and told under one lock, so a total
    // made earlier never arrives after a later one. A file that starts over
    // after a retry does not take the whole back either.
    std::lock_guard<std::mutex> lock(m_progressMutex);
    if (index < m_progress.size())
        m_progress[index] = fraction;
    double total = 0.0;
    if (m_progress.size() == m_weights.size()) {
        for (size_t k = 0; k < m_progress.size(); ++k)
            total += m_weights[k] * m_progress[k];
    }
    m_reportedProgress = std::max(m_reportedProgress, total);
    const std::shared_ptr<Callbacks> callbacks = m_request.callbacks;
    if (callbacks && callbacks->onProgress)
        callbacks->onProgress(m_reportedProgress);
}

void ResumableUploader::Cancel()
{
    m_canceled.store(true);
    std::lock_guard<std::mutex> lock(m_uploadersMutex);
    for (const auto& uploader : m_fileUploaders)
        uploader->Cancel();
}

void ResumableUploader::Wait()
{
    std::unique_lock<std::mutex> lock(m_completionMutex);
    m_completion.wait(lock, [this] { return !m_running.load(); });
}

bool ResumableUploader::WaitFor(qint64 timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_completionMutex);
    return m_completion.wait_for(lock, std::chrono::milliseconds(std::max<qint64>(timeoutMs, 0)),
                                 [this] { return !m_running.load(); });
}

} // namespace GoogleCloudAPI
