#pragma once

#include "screens/arfactory/removebg/RemoveBGTypes.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vimage {
class IImage;
class IImageArray;
}

namespace removeBG {
class BackRemover;
}

namespace removeBGHelper {

// One background removal over all images of a session: each image is
// encoded as JPEG, sent to the service, its reply kept (and saved in the
// background-removal folder). The first failure stops the run; Resume
// sends the failed and the not yet reached images again. onProgress
// (percent) and onFinished run on a worker thread, under the lock of what
// they report, so they never overlap and onFinished runs once per run.
// Destroying the runner stops and joins it; never destroy it from its own
// callbacks.
class RemoveBGHelper
{
public:
    using Progress = std::function<void(double)>;
    using Finished = std::function<void(bool)>;

    explicit RemoveBGHelper(const QString& apiKey);
    ~RemoveBGHelper();
    RemoveBGHelper(const RemoveBGHelper&) = delete;
    RemoveBGHelper& operator=(const RemoveBGHelper&) = delete;

    // False (and no callback) without images or key.
    bool Start(std::shared_ptr<vimage::IImageArray> images, Progress progress, Finished finished);
    bool Resume();
    // For reading after the run has finished.
    const std::vector<RemoveBGResult>& Results() const { return m_results; }

    // The JPEG of the image with the Image3DView RemoveBGSource options;
    // empty when it does not encode.
    static std::shared_ptr<QByteArray> EncodeJpeg(const vimage::IImage& image);

private:
    bool StartWorkers(std::shared_ptr<vimage::IImageArray> images);
    void LaunchWorkers();
    void JoinWorkers();
    void Worker(int index);
    bool HasResult(int index);
    void ReportFailure(int index, RemoveBGResult result, const QString& text);
    void WriteReplyFile(const QByteArray& data);

    QString m_apiKey;
    std::unique_ptr<removeBG::BackRemover> m_remover;
    RemoveBGParams m_params;
    Progress m_onProgress;
    Finished m_onFinished;
    unsigned m_maxThreads = 1;
    std::vector<std::thread> m_workers;
    std::atomic<int> m_threadCount{0};
    std::atomic<int> m_imageCount{0};
    std::mutex m_inputLock;
    std::shared_ptr<vimage::IImageArray> m_input;
    std::mutex m_resultsLock;
    std::vector<RemoveBGResult> m_results;
    std::mutex m_stopLock;
    std::atomic<bool> m_stopped{false};
    std::mutex m_doneLock;
    std::atomic<int> m_finishedWorkers{0};
    std::mutex m_progressLock;
    std::atomic<int> m_processed{0};
};

} // namespace removeBGHelper
