#pragma once

#include "Module/Cloud/Common/OrbError.h"
#include "Module/Cloud/Common/ResumableFileUploader.h"
#include "Module/Cloud/Common/ThreadPool.h"
#include "Module/Cloud/Common/UploadFileProvider.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace network {
class NetworkManager;
}

namespace GoogleCloudAPI {

struct FileEntry
{
    QString uploadUrl;
    std::shared_ptr<UploadFileProviderBase> provider;
};

// Each may be empty. They run on pool workers, onProgress and
// onFileStalled also on the request thread. onProgress is called one at a
// time and never with less than before in the same upload; it must not call
// back into the uploader.
struct Callbacks
{
    std::function<void(double total)> onProgress;
    std::function<void(std::shared_ptr<UploadFileProviderBase> provider, uint64_t index, uint64_t count,
                       const orbqApi::OrbError& error)>
        onFileFinished;
    std::function<void(uint64_t index)> onFileStalled;
    std::function<void(uint64_t index)> onFileRetry;
    std::function<void(std::vector<ResumableUploaderResult>& results)> onAllFinished;
};

struct UploadRequest
{
    std::vector<FileEntry> files;
    std::shared_ptr<Callbacks> callbacks;
};

// Uploads a set of files to their resumable sessions in parallel, one file
// uploader per file on a pool worker, all on one request thread.
class ResumableUploader
{
public:
    ResumableUploader(unsigned threadCount, const UploaderConfig& config);
    ~ResumableUploader();
    ResumableUploader(const ResumableUploader&) = delete;
    ResumableUploader& operator=(const ResumableUploader&) = delete;

    // Returns at once. A second Start while files are still running is
    // refused (false); after the end it begins a fresh set.
    bool Start(const UploadRequest& request);
    void Cancel();
    bool IsCanceled() const { return m_canceled.load(); }
    bool IsFinished() const { return !m_running.load(); }
    void Wait();
    bool WaitFor(qint64 timeoutMs);

private:
    struct Task
    {
        FileEntry entry;
        ResumableFileUploader* uploader;
        uint64_t index;
    };

    void RunTask(const Task& task);
    void OnFileDone(const ResumableUploaderResult& result, uint64_t index);
    void OnFileProgress(double fraction, uint64_t index);

    UploaderConfig m_config;
    std::shared_ptr<network::NetworkManager> m_manager;
    std::unique_ptr<vthread::ThreadPool> m_pool;
    UploadRequest m_request;
    FileCallbacks m_fileCallbacks;
    std::vector<std::unique_ptr<ResumableFileUploader>> m_fileUploaders;
    std::vector<double> m_weights;
    std::vector<uint64_t> m_indices; // stable addresses handed out as userData
    std::mutex m_resultsMutex;
    std::vector<ResumableUploaderResult> m_results;
    std::atomic<int64_t> m_finishedCount{0};
    std::mutex m_progressMutex;
    std::vector<double> m_progress;
    double m_reportedProgress = 0.0;
    std::mutex m_completionMutex;
    std::condition_variable m_completion;
    std::mutex m_uploadersMutex; // guards m_fileUploaders against Cancel
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_canceled{false};
};

} // namespace GoogleCloudAPI
