#include "video/processing/import/MultipleVideoProcessing.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/CvImage.h"
#include "video/arrays/MultipleVideoImageArray.h"
#include "video/arrays/VideoImageArray.h"
#include "video/engine/VideoFragment.h"
#include "video/processing/DetectSequenceDirection.h"
#include "video/processing/import/TurnSearch.h"

#include <QDir>
#include <QTemporaryFile>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace revidovuz {

namespace {

// Wide enough to tell one turn's frames apart, small enough to keep them all.
constexpr int kGreyWidth = 160;
constexpr int kDirectionPairs = 8;

cv::Mat SmallGrey(const std::shared_ptr<vimage::IImage>& image)
{
    const cv::Mat frame = vimage::opencv::ToMat(image.get());
    if (frame.empty() || frame.depth() != CV_8U)
        return {};
    cv::Mat grey;
    if (frame.channels() == 3)
        cv::cvtColor(frame, grey, cv::COLOR_BGR2GRAY);
    else if (frame.channels() == 4)
        cv::cvtColor(frame, grey, cv::COLOR_BGRA2GRAY);
    else if (frame.channels() == 1)
        grey = frame;
    else
        return {};
    const int height = std::max(1, int(std::lround(double(kGreyWidth) * grey.rows / std::max(1, grey.cols))));
    cv::Mat small;
    cv::resize(grey, small, cv::Size(kGreyWidth, height), 0, 0, cv::INTER_AREA);
    return small;
}

} // namespace

MultipleVideoProcessing::MultipleVideoProcessing(IVideoProcessingDelegate* delegate)
    : m_delegate(delegate)
{
}

MultipleVideoProcessing::~MultipleVideoProcessing()
{
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
}

void MultipleVideoProcessing::Start(const VideoProcessingParams& params)
{
    if (m_running || params.fragments.empty())
        return;
    if (m_worker.joinable())
        m_worker.join();
    m_done = false;
    m_running = true;
    m_currentVideo = 0;
    {
        std::lock_guard<std::mutex> lock(m_resultsMutex);
        m_results.clear();
    }
    m_worker = std::thread(&MultipleVideoProcessing::Run, this, params);
}

uint64_t MultipleVideoProcessing::GetResultsCount() const
{
    if (m_running || !m_done)
        return 0;
    std::lock_guard<std::mutex> lock(m_resultsMutex);
    return m_results.size();
}

VideoProcessingResult MultipleVideoProcessing::GetResult(uint64_t index) const
{
    VideoProcessingResult none;
    none.flag = true;
    if (m_running || !m_done)
        return none;
    std::lock_guard<std::mutex> lock(m_resultsMutex);
    return index < m_results.size() ? m_results[size_t(index)] : none;
}

bool MultipleVideoProcessing::AskRetry()
{
    if (m_cancel || !m_delegate)
        return false;
    return m_delegate->OnCacheGenerationFailed() != 0 && !m_cancel;
}

void MultipleVideoProcessing::Report(double fraction)
{
    if (m_delegate && !m_cancel)
        m_delegate->OnVideoProcessingProgress(std::clamp(fraction, 0.0, 1.0));
}

void MultipleVideoProcessing::Run(VideoProcessingParams params)
{
    Report(0.0);
    std::vector<VideoProcessingResult> results;
    if (!VexaImgProc::GetImgProcLib()->Caches().ReopenCaches()) {
        LogHub::Log(QStringLiteral("MultipleVideoProcessing | the engine's caches do not open"), false);
        Finish(Outcome::Failed, {});
        return;
    }
    Outcome outcome = Outcome::Done;
    if (params.detectLoop) {
        const std::vector<int32_t> shares = ShareFrames(std::max(0, params.totalFrames), params.fragments.size());
        for (size_t k = 0; k < params.fragments.size() && outcome == Outcome::Done; ++k) {
            m_currentVideo = int64_t(k);
            VideoProcessingResult result;
            outcome = RunTurn(params, k, shares[k], result);
            results.push_back(std::move(result));
        }
    } else {
        outcome = RunSpread(params, results);
    }
    Finish(outcome, std::move(results));
}

void MultipleVideoProcessing::Finish(Outcome outcome, std::vector<VideoProcessingResult> results)
{
    if (outcome == Outcome::Done) {
        std::lock_guard<std::mutex> lock(m_resultsMutex);
        m_results = std::move(results);
    }
    m_done = outcome == Outcome::Done;
    m_running = false;
    if (!m_delegate || m_cancel)
        return;
    if (outcome == Outcome::Done)
        m_delegate->OnVideoProcessingComplete();
    else if (outcome == Outcome::Failed)
        m_delegate->OnVideoProcessingError();
}

MultipleVideoProcessing::Outcome MultipleVideoProcessing::RunTurn(const VideoProcessingParams& params, size_t piece,
                                                                  int32_t share, VideoProcessingResult& result)
{
    const vvideo::SharedVideoFragment& fragment = params.fragments[piece];
    if (!fragment || !fragment->IsValid())
        return Outcome::Failed;
    const double n = double(params.fragments.size());
    const int32_t first = int32_t(fragment->startFrame);
    const int32_t count = int32_t(fragment->GetFrameCount());

    // The small grey cache: a file of the cache folder, read back for the
    // search.
    // A retry asks the folder again: the operator may have mended it.
    std::unique_ptr<QTemporaryFile> file;
    for (;;) {
        const QString folder = DataPaths::CacheDir();
        file = std::make_unique<QTemporaryFile>(QDir(folder).filePath(QStringLiteral("greycache-XXXXXX.raw")));
        if (file->open())
            break;
        LogHub::Log(QStringLiteral("MultipleVideoProcessing | can't write the frame cache in ") + folder, false);
        if (!AskRetry())
            return Outcome::Declined;
    }
    QTemporaryFile& cache = *file;
    vvideo::VideoImageArrayImp greyFrames(fragment->video, fragment->converter, true, false);
    cv::Size size;
    for (int32_t i = 0; i < count; ++i) {
        if (m_cancel)
            return Outcome::Declined;
        const cv::Mat small = SmallGrey(greyFrames.GetImage(size_t(first + i)));
        if (small.empty() || (i > 0 && small.size() != size))
            return Outcome::Failed;
        size = small.size();
        const qint64 bytes = qint64(small.total());
        while (cache.write(reinterpret_cast<const char*>(small.data), bytes) != bytes) {
            if (!AskRetry())
                return Outcome::Declined;
        }
        if (i % 30 == 0)
            Report((double(piece) + double(i) / std::max(1, count - 1) / 3.0) / n);
    }
    if (!cache.flush() || !cache.seek(0))
        return Outcome::Failed;
    std::vector<cv::Mat> frames;
    frames.reserve(size_t(count));
    const qint64 frameBytes = qint64(size.area());
    for (int32_t i = 0; i < count; ++i) {
        cv::Mat frame(size, CV_8UC1);
        if (cache.read(reinterpret_cast<char*>(frame.data), frameBytes) != frameBytes)
            return Outcome::Failed;
        frames.push_back(frame);
    }

    const int32_t end = FindTurnEnd(frames);
    std::vector<cv::Mat> pairs;
    for (int p = 0; p < kDirectionPairs && end > 1; ++p) {
        const int32_t a = int32_t((int64_t(p) * (end - 1)) / kDirectionPairs);
        pairs.push_back(TurnQuarters(frames[size_t(a)], params.mode));
        pairs.push_back(TurnQuarters(frames[size_t(a + 1)], params.mode));
    }
    result.flag = DetectSequenceDirection(pairs);
    result.firstFrame = first;
    result.lastFrame = first + end - 1;
    result.chosenFrames = SpreadFrames(first, end, share);
    Report((double(piece) + 2.0 / 3.0) / n);
    return CutFrames(params, fragment, result.chosenFrames, double(piece) / n + 2.0 / 3.0 / n, 1.0 / 3.0 / n);
}

MultipleVideoProcessing::Outcome MultipleVideoProcessing::CutFrames(const VideoProcessingParams& params,
                                                                    const vvideo::SharedVideoFragment& fragment,
                                                                    const std::vector<int32_t>& frames, double from,
                                                                    double width)
{
    if (!params.imageProcessor)
        return Outcome::Failed;
    vvideo::VideoImageArrayImp colour(fragment->video, fragment->converter, false, false);
    VexaImgProc::ImageCacheSet& caches = VexaImgProc::GetImgProcLib()->Caches();
    for (size_t i = 0; i < frames.size(); ++i) {
        if (m_cancel)
            return Outcome::Declined;
        const auto processed = params.imageProcessor->Process(colour.GetImage(size_t(frames[i])));
        if (!processed || !caches.AddImage(processed))
            return Outcome::Failed;
        Report(from + width * double(i) / std::max<size_t>(1, frames.size() - 1));
    }
    return Outcome::Done;
}

MultipleVideoProcessing::Outcome MultipleVideoProcessing::RunSpread(const VideoProcessingParams& params,
                                                                    std::vector<VideoProcessingResult>& results)
{
    if (!params.imageProcessor)
        return Outcome::Failed;
    const std::shared_ptr<vimage::IImageArray> joined =
        vvideo::CreateMultipleVideoImageArray(params.fragments, false, false);
    if (!joined)
        return Outcome::Failed;
    const uint64_t total = joined->Count();
    const int32_t n = std::max(0, params.totalFrames);
    results.clear();
    for (const vvideo::SharedVideoFragment& fragment : params.fragments) {
        VideoProcessingResult result;
        result.firstFrame = int32_t(fragment->startFrame);
        result.lastFrame = int32_t(fragment->endFrame);
        result.flag = true;
        results.push_back(result);
    }
    VexaImgProc::ImageCacheSet& caches = VexaImgProc::GetImgProcLib()->Caches();
    for (int32_t i = 0; i < n; ++i) {
        if (m_cancel)
            return Outcome::Declined;
        const uint64_t g = (uint64_t(i) * total) / uint64_t(n);
        const auto processed = params.imageProcessor->Process(joined->GetImage(size_t(g)));
        if (!processed || !caches.AddImage(processed))
            return Outcome::Failed;
        // The joined position back in its piece.
        uint64_t begin = 0;
        for (size_t k = 0; k < params.fragments.size(); ++k) {
            const uint64_t frames = uint64_t(params.fragments[k]->GetFrameCount());
            if (g < begin + frames) {
                m_currentVideo = int64_t(k);
                results[k].chosenFrames.push_back(int32_t(params.fragments[k]->startFrame + int64_t(g - begin)));
                break;
            }
            begin += frames;
        }
        Report(double(i) / std::max(1, n - 1));
    }
    return Outcome::Done;
}

} // namespace revidovuz
