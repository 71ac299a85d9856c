/*
 * Sends a set of images to the background-removal service from worker threads and collects one
 * result per image. Start resets the state and launches the workers; each walks its own share of
 * the indexes, encodes, sends, checks the reply and stores it under m_resultsLock. The first
 * failure sets m_stopped, which the other workers poll between steps. Resume launches workers over
 * the same input and results, skipping images that already have data. Threads are joined before
 * the shared state is set up again or destroyed.
 */
#include "screens/arfactory/removebg/RemoveBGHelper.h"

#include "screens/arfactory/removebg/BackRemover.h"
#include "screens/arfactory/removebg/RemoveBGOutputMasks.h"

#include "imageprocessing/vimage/IImage.h"
#include "imageprocessing/vimage/IImageArray.h"
#include "imageprocessing/vimagecodecs/LibJpegEncoder.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Threads/AllowedCores.h"
#include "Sources/Utils/vstreams/QtStreams.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>

namespace removeBGHelper {

RemoveBGHelper::RemoveBGHelper(const QString& apiKey)
    : m_apiKey(apiKey)
    , m_remover(std::make_unique<removeBG::BackRemover>())
{
    m_params.size = RemoveBGSizeAuto;
    m_params.format = RemoveBGFormatZip;
    m_params.type = RemoveBGTypeAuto;
    m_params.semitransparency = 0;
}

RemoveBGHelper::~RemoveBGHelper()
{
    // Workers see the flag at their next check and leave; a request already under way is waited
    // for. The join must end before the members the workers use are destroyed.
    m_stopped = true;
    JoinWorkers();
}

bool RemoveBGHelper::Start(std::shared_ptr<vimage::IImageArray> images, Progress progress, Finished finished)
{
    // Waits for a run still going, because its workers read the callbacks replaced below. It does
    // not ask them to stop early.
    JoinWorkers();
    m_onProgress = std::move(progress);
    m_onFinished = std::move(finished);
    return StartWorkers(std::move(images));
}

bool RemoveBGHelper::StartWorkers(std::shared_ptr<vimage::IImageArray> images)
{
    if (!images || images->Count() == 0 || m_apiKey.isEmpty())
        return false;
    JoinWorkers();
    m_stopped = false;
    m_finishedWorkers = 0;
    m_processed = 0;
    {
        std::lock_guard<std::mutex> lock(m_inputLock);
        m_input = images;
    }
    const int count = static_cast<int>(images->Count());
    m_imageCount = count;
    {
        std::lock_guard<std::mutex> lock(m_resultsLock);
        // One empty slot per image. The size stays fixed during the run, so workers can index by
        // image number.
        m_results.assign(static_cast<size_t>(count), RemoveBGResult());
    }
    const unsigned hardware = static_cast<unsigned>(vexathread::AllowedCores());
    int workers = static_cast<int>(std::min(hardware, m_maxThreads));
    // Also covers a core count of 0, so at least one worker runs. With m_maxThreads at 1 the
    // result is a single worker that takes the images in order.
    if (workers < 2)
        workers = 1;
    // No more workers than images, so each has at least one index to start with.
    m_threadCount = std::min(count, workers);
    LaunchWorkers();
    return true;
}

bool RemoveBGHelper::Resume()
{
    {
        std::lock_guard<std::mutex> lock(m_inputLock);
        if (!m_input || m_input->Count() == 0)
            return false;
    }
    // The thread count is still 0 if no Start got as far as launching workers.
    if (m_apiKey.isEmpty() || m_threadCount <= 0)
        return false;
    JoinWorkers();
    m_stopped = false;
    // m_processed and m_results are kept, so progress goes on from where it was: with 4 of 10
    // images done, the next success reports 50 percent.
    m_finishedWorkers = 0;
    LaunchWorkers();
    return true;
}

void RemoveBGHelper::LaunchWorkers()
{
    for (int i = 0; i < m_threadCount; ++i)
        m_workers.emplace_back(&RemoveBGHelper::Worker, this, i);
}

void RemoveBGHelper::JoinWorkers()
{
    for (std::thread& worker : m_workers) {
        if (worker.joinable())
            worker.join();
    }
    m_workers.clear();
}

bool RemoveBGHelper::HasResult(int index)
{
    std::lock_guard<std::mutex> lock(m_resultsLock);
    return m_results[static_cast<size_t>(index)].HasData();
}

// Handles every m_threadCount-th image from index on, so no two workers share one. With 5 images
// and 2 workers, worker 0 takes 0, 2 and 4, worker 1 takes 1 and 3.
void RemoveBGHelper::Worker(int index)
{
    for (int k = index;; k += m_threadCount) {
        if (k >= m_imageCount) {
            std::lock_guard<std::mutex> lock(m_doneLock);
            // Only workers that ran out of images are counted; one that failed or was stopped
            // returns earlier. With 2 workers the first raises the count to 1 and leaves, the
            // second raises it to 2 and reports success.
            m_finishedWorkers += 1;
            // A stopped run has already reported its failure.
            if (m_finishedWorkers == m_threadCount && m_onFinished && !m_stopped)
                m_onFinished(true);
            return;
        }
        // Done in an earlier run; it was counted in m_processed then.
        if (HasResult(k))
            continue;
        std::shared_ptr<vimage::IImage> image;
        {
            std::lock_guard<std::mutex> lock(m_inputLock);
            image = m_input->GetImage(static_cast<size_t>(k));
        }
        if (!image) {
            ReportFailure(k, RemoveBGResult(), QStringLiteral("input image is empty"));
            return;
        }
        if (m_stopped)
            return;
        const std::shared_ptr<QByteArray> bytes = EncodeJpeg(*image);
        if (!bytes || bytes->isEmpty()) {
            ReportFailure(k, RemoveBGResult(), QStringLiteral("can't encode input image"));
            return;
        }
        if (m_stopped)
            return;
        // No lock is held during the request, so other workers can go on meanwhile.
        RemoveBGResult result = m_remover->RemoveBackground(m_apiKey, bytes, m_params);
        if (result.error.code != 200 || !result.HasData()) {
            ReportFailure(k, result, result.error.code == 200 ? QStringLiteral("the service's reply holds no mask") : QString());
            return;
        }
        // A reply the masks cannot be made of fails here, where it can be
        // sent again, rather than as an empty mask at the import.
        QString failure;
        if (m_params.format == RemoveBGFormatZip && !DecodeReplyMask(*result.data, failure)) {
            ReportFailure(k, result, failure);
            return;
        }
        {
            // Counting and reporting under one lock keeps the percentages rising in order. Only
            // successes count: 1 of 3 images gives about 33.3.
            std::lock_guard<std::mutex> lock(m_progressLock);
            m_processed += 1;
            if (m_onProgress)
                m_onProgress(static_cast<double>(static_cast<float>(m_processed) * 100.0f / static_cast<float>(m_imageCount)));
        }
        {
            std::lock_guard<std::mutex> lock(m_resultsLock);
            m_results[static_cast<size_t>(k)] = result;
            WriteReplyFile(*result.data);
        }
    }
}

// Stores the failed result and ends the run. A non-empty text replaces the service's error and
// sets code 0; an empty text leaves the error as the service gave it.
void RemoveBGHelper::ReportFailure(int index, RemoveBGResult result, const QString& text)
{
    if (!text.isEmpty()) {
        result.error.code = 0;
        result.error.title = text;
        result.error.detail.clear();
        // Kept data would count as done and be skipped by Resume.
        result.data.reset();
    }
    {
        std::lock_guard<std::mutex> lock(m_resultsLock);
        m_results[static_cast<size_t>(index)] = result;
    }
    // Checking and setting the flag under the lock lets only the first of several failing workers
    // call m_onFinished.
    std::lock_guard<std::mutex> lock(m_stopLock);
    if (!m_stopped) {
        m_stopped = true;
        if (m_onFinished)
            m_onFinished(false);
    }
}

// Called with m_resultsLock held, so two workers cannot pick the same free name between the check
// and the opening of the file. For a stem S the names tried are S.png, S_1.png, S_2.png and so on.
void RemoveBGHelper::WriteReplyFile(const QByteArray& data)
{
    // The folder is the operator's: it gets the frame's mask image, not the
    // archive the service packed it in. A reply without one is kept as sent.
    QByteArray image;
    QString failure;
    const bool isImage = ReadReplyMaskPng(data, image, failure);
    const QString extension = isImage ? QStringLiteral(".png") : m_params.ReplyExtension();
    // Two replies of one millisecond must not share a file.
    const QString stem = QString::number(QDateTime::currentMSecsSinceEpoch());
    QString path = DataPaths::RemoveBgDir(stem + extension);
    for (int n = 1; QFile::exists(path); ++n)
        path = DataPaths::RemoveBgDir(stem + QLatin1Char('_') + QString::number(n) + extension);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(isImage ? image : data);
}

std::shared_ptr<QByteArray> RemoveBGHelper::EncodeJpeg(const vimage::IImage& image)
{
    const Image3DViewParams& options = Settings::Image3DView();
    const std::shared_ptr<vimage::IImageEncoder> encoder = vimage::libjpeg::CreateJpegEncoder(
        options.RemoveBGSourceQuality, options.RemoveBGSourceOptimize != 0, options.RemoveBGSourceProgressive != 0);
    auto bytes = std::make_shared<QByteArray>();
    const std::shared_ptr<vstreams::IStream> stream = vstreams::MakeMemoryStream(bytes);
    // A failure gives an empty array, never null, which Worker turns into an error for that image.
    if (!encoder || !stream || encoder->Encode(image, stream) == 0)
        return std::make_shared<QByteArray>();
    return bytes;
}

} // namespace removeBGHelper
