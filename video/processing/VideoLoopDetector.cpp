#include "video/processing/VideoLoopDetector.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "imageprocessing/VexaImgProc/IImageCache.h"
#include "imageprocessing/VexaImgProc/engine/ImageCacheSet.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "video/processing/CycleSearchSteps.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

constexpr int WorkingWidth = 640;
constexpr char ProgressLabel[] = "#VideoLoopDetection";

cv::Size WorkingSize(int width, int height)
{
    const float scaled = static_cast<float>(height) * WorkingWidth / static_cast<float>(width);
    return {WorkingWidth, std::max(1, static_cast<int>(scaled))};
}

bool ToWorkingGrey(const cv::Mat& frame, const cv::Size& size, cv::Mat& grey)
{
    if (frame.empty() || frame.depth() != CV_8U)
        return false;
    cv::Mat scaled;
    cv::resize(frame, scaled, size, 0, 0, cv::INTER_LINEAR);
    switch (scaled.channels()) {
    case 1:
        grey = scaled;
        return true;
    case 3:
        cv::cvtColor(scaled, grey, cv::COLOR_BGR2GRAY);
        return true;
    case 4:
        cv::cvtColor(scaled, grey, cv::COLOR_BGRA2GRAY);
        return true;
    default:
        return false;
    }
}

} // namespace

namespace vloop {

// Where the frames of one detection come from, read in order from the first
// frame of the range on.
class FrameSource
{
public:
    virtual ~FrameSource() = default;
    // -1 when the source holds no frame.
    virtual int LastFrame() = 0;
    virtual void SeekTo(int frame) = 0;
    // The next frame as 8-bit colour; false when it cannot be read.
    virtual bool ReadNext(cv::Mat& frame) = 0;
    // The working frames' size, from what the source reports or else from
    // the first frame read.
    virtual cv::Size WorkingFrameSize(const cv::Mat& firstFrame) const = 0;
    // The last report: 1.01 after a file, 1.0 after the cache.
    virtual float FinalProgress() const = 0;
};

} // namespace vloop

namespace {

class FileFrames : public vloop::FrameSource
{
public:
    // False when the file does not open or reports no frame width. Only the
    // FFmpeg back end is asked: others read the text as a GStreamer pipeline
    // or an image-name pattern, so a file name could make them build and run
    // whatever it describes.
    bool Open(const std::string& path)
    {
        if (!m_capture.open(path, cv::CAP_FFMPEG))
            return false;
        m_frameCount = static_cast<int>(m_capture.get(cv::CAP_PROP_FRAME_COUNT));
        m_width = static_cast<int>(m_capture.get(cv::CAP_PROP_FRAME_WIDTH));
        m_height = static_cast<int>(m_capture.get(cv::CAP_PROP_FRAME_HEIGHT));
        return m_width > 0;
    }

    int LastFrame() override { return m_frameCount - 1; }
    void SeekTo(int frame) override { m_capture.set(cv::CAP_PROP_POS_FRAMES, frame); }
    bool ReadNext(cv::Mat& frame) override { return m_capture.read(frame) && !frame.empty(); }
    cv::Size WorkingFrameSize(const cv::Mat&) const override { return WorkingSize(m_width, m_height); }
    float FinalProgress() const override { return 1.01f; }

private:
    cv::VideoCapture m_capture;
    int m_frameCount = 0;
    int m_width = 0;
    int m_height = 0;
};

class CacheFrames : public vloop::FrameSource
{
public:
    explicit CacheFrames(std::shared_ptr<VexaImgProc::IImageCache> cache) : m_cache(std::move(cache)) {}

    int LastFrame() override { return m_cache ? static_cast<int>(m_cache->Count()) - 1 : -1; }
    void SeekTo(int frame) override { m_next = frame; }
    bool ReadNext(cv::Mat& frame) override { return m_cache && m_cache->GetImage(m_next++, frame) && !frame.empty(); }
    cv::Size WorkingFrameSize(const cv::Mat& firstFrame) const override
    {
        return WorkingSize(firstFrame.cols, firstFrame.rows);
    }
    float FinalProgress() const override { return 1.0f; }

private:
    std::shared_ptr<VexaImgProc::IImageCache> m_cache;
    int m_next = 0;
};

} // namespace

VideoLoopDetector::VideoLoopDetector() : VideoLoopDetector(nullptr) {}

VideoLoopDetector::VideoLoopDetector(std::shared_ptr<VexaImgProc::IImageCache> previewCache)
    : m_searchWindow(vcv::SearchWindow), m_previewCache(std::move(previewCache))
{
}

VideoLoopDetector::~VideoLoopDetector() = default;

void VideoLoopDetector::Reset()
{
    frameIndices.clear();
    start = -1;
    end = -1;
    forward = false;
    rotation = 0;
    m_searchWindow = vcv::SearchWindow;
}

void VideoLoopDetector::SetProgressCallback(std::function<void(float)> callback)
{
    m_progress = std::move(callback);
}

void VideoLoopDetector::SetRotation(int32_t degrees)
{
    rotation = degrees;
}

void VideoLoopDetector::Report(float fraction) const
{
    if (m_progress)
        m_progress(fraction);
    LogHub::Progress(fraction, ProgressLabel);
}

bool VideoLoopDetector::Detect(const std::string& path, int32_t n, int32_t first, int32_t last, bool detectLoop)
{
    start = -1;
    end = -1;
    if (n < 1)
        return false;
    try {
        if (path.empty()) {
            std::shared_ptr<VexaImgProc::IImageCache> cache = m_previewCache;
            if (!cache)
                cache = VexaImgProc::GetImgProcLib()->Caches().GetCache(VexaImgProc::PreviewImages);
            CacheFrames frames(std::move(cache));
            return DetectIn(frames, n, first, last, detectLoop);
        }
        FileFrames frames;
        return frames.Open(path) && DetectIn(frames, n, first, last, detectLoop);
    } catch (const std::exception&) {
        // The working frames share one size and type, so the image
        // operations have nothing to refuse; a decoder fault or a range too
        // long to hold still ends as a failed detection, not in the owner's
        // thread.
        start = -1;
        end = -1;
        return false;
    }
}

bool VideoLoopDetector::DetectIn(vloop::FrameSource& source, int32_t n, int32_t first, int32_t last,
                                 bool detectLoop)
{
    const int lastFrame = source.LastFrame();
    // Without a frame there is no range to spread the output over.
    if (lastFrame < 0)
        return false;
    if (first < 0 || first > lastFrame)
        first = 0;
    if (last < 0 || last > lastFrame)
        last = lastFrame;
    const int lo = std::min(first, last);
    const int hi = std::max(first, last);
    const int range = hi - lo;
    int total = range + 1;
    std::vector<int32_t> indices(static_cast<size_t>(n));

    if (!detectLoop) {
        const double spacing = static_cast<double>(total) / n;
        for (int k = 0; k < n; ++k)
            indices[static_cast<size_t>(k)] = lo + std::min(range, static_cast<int>(k * spacing));
        frameIndices = std::move(indices);
        start = lo;
        end = lo + range;
        return true;
    }

    std::vector<cv::Mat> working;
    working.reserve(static_cast<size_t>(total));
    source.SeekTo(lo);
    cv::Size size;
    for (int i = 0; i < total; ++i) {
        if (i % 60 == 0)
            Report(static_cast<float>(i) / (2.0f * total));
        cv::Mat frame;
        if (!source.ReadNext(frame))
            break;
        if (working.empty())
            size = source.WorkingFrameSize(frame);
        cv::Mat grey;
        if (!ToWorkingGrey(frame, size, grey))
            break;
        working.push_back(std::move(grey));
    }
    total = static_cast<int>(working.size());
    if (total == 0)
        return false;

    const vcv::FrameAt frames = [&working](int index) { return working[static_cast<size_t>(index)]; };
    int s = vcv::FindMotionStart(frames, total, m_searchWindow, {});
    bool found = s >= 0;
    if (!found)
        s = 0;
    int e = total - 1;
    if (found)
        e = vcv::FindMotionEnd(frames, total, m_searchWindow, {});
    if (s >= e) {
        e = total - 1;
        s = 0;
        found = false;
    }

    const int l = e + 1;
    const int firstCandidate = std::max(l / 2, s + 1);
    const float half = total * 0.5f;
    const auto candidates = vcv::MatchEndCandidates(frames, s, firstCandidate, l, [&](int m) {
        if (m % 60 == 0)
            Report(0.5f + (static_cast<float>(m) - half) * 0.2f / half);
    });
    int chosenEnd = vcv::ChooseEnd(candidates, s, l, l - 1);

    int shift = 0;
    if (found) {
        const int a = l - chosenEnd - 1;
        const auto differences = vcv::SeamDifferences(frames, s, chosenEnd, a, [&](int i) {
            if (i % 60 == 0)
                Report(0.7f + static_cast<float>(i) * 0.15f / static_cast<float>(l - chosenEnd));
        });
        // Where several shifts differ equally little, the smallest wins, as
        // in the cycle finder: a seam that is as good where it is stays.
        shift = vcv::SeamShift(differences);
        s += shift;
        chosenEnd += shift;
    }
    if (s >= chosenEnd) {
        s = 0;
        chosenEnd = total - 1;
        shift = 0;
    }

    const double spacing = static_cast<double>(chosenEnd - s + 1) / n;
    const int steps = spacing == 0.0 ? 0 : static_cast<int>(shift / spacing);
    const vcv::MotionSums sums = vcv::SumMotion(frames, total, s, chosenEnd, n, {});
    switch (rotation) {
    case 0:
        forward = sums.left <= sums.right;
        break;
    case 90:
        forward = sums.down <= sums.up;
        break;
    case 180:
        forward = sums.right <= sums.left;
        break;
    case 270:
        forward = sums.up <= sums.down;
        break;
    default:
        break;
    }

    working.clear();
    working.shrink_to_fit();
    for (int k = 0; k < n; ++k) {
        if (k % 20 == 0)
            Report(0.85f + static_cast<float>(k) * 0.15f / static_cast<float>(n));
        indices[static_cast<size_t>(k)] = lo + std::min(total - 1, static_cast<int>(k * spacing + s));
    }
    Report(source.FinalProgress());

    // The output begins with the frame at the seam; only amounts of 2 or
    // more rotate the list.
    const int r = n - steps - 1;
    if (r >= 2 && r < n)
        std::rotate(indices.begin(), indices.begin() + r, indices.end());
    frameIndices = std::move(indices);
    start = lo + s;
    end = lo + chosenEnd;
    return true;
}
